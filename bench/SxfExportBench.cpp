// The shape export of an SXF write: 100,000 mixed shapes, 5,000 of them filled, dispatched to
// their feature records, and the filled ones' composite curves with their elements, in ms.
// Then a whole document of 100,000 shapes (10,000 of them dimensions and texts) written as a
// file of either form, in seconds, with the file's size in bytes.

#include "annotations/KRVLetter.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/SXF_IO_Main.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "ui/panels/KRVMacToWindowsChangeFontNameController.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace bench_SxfExport {

// Builds shapes from their index alone and takes them through the SXF export at two depths.
// dispatchAndCurves works inside the callback of a write run and only turns shapes into records,
// without handing them to the writer. writeDocument calls SXFWriteFile for the complete file, with
// annotations in place of every tenth shape. Both first link the managers to one general manager,
// then file a section and set up its shape manager, and add the shapes last. The kind follows from
// i % 6 and the place from a grid 500 wide, so each run sees the same document.
std::shared_ptr<KRVShape> shapeAt(int i)
{
    // The division is done in whole numbers before it becomes a double, which gives the row: shape
    // 1234 lies at x 234, y 2.
    const double x = i % 500, y = i / 500;
    switch (i % 6) {
    case 0: {
        auto rectangle = std::make_shared<KRVRectangle>();
        rectangle->setRectangle({{x, y, 0}, {5, 3}});
        return rectangle;
    }
    case 1: {
        auto line = std::make_shared<KRVVertexes>();
        line->vertexes() = {{x, y, 0}, {x + 4, y, 0}, {x + 4, y + 3, 0}, {x + 1, y + 4, 0}};
        line->setIsPathClosed(true);
        auto polygon = std::make_shared<KRVPolygon>();
        polygon->setOutLine(line);
        return polygon;
    }
    case 2: {
        auto circle = std::make_shared<KRVCircle>();
        // Circles and ellipses in turn: i = 2 gives 4 by 4 and i = 8, which divides by 4, gives 4
        // by 2.
        circle->setRectangle({{x, y, 0}, {4, i % 4 == 0 ? 2.0 : 4.0}});
        return circle;
    }
    case 3: {
        auto arc = std::make_shared<KRVArc>();
        // Start and end both lie 3 from the centre, one along x and one along y, so they agree on
        // a radius of 3.
        arc->setCenterOPoint({x, y, 0});
        arc->setStartOPoint({x + 3, y, 0});
        arc->setEndOPoint({x, y + 3, 0});
        return arc;
    }
    case 4: {
        auto curves = std::make_shared<KRVCurves>();
        for (int k = 0; k < 4; ++k)
            curves->appendAnchor(KRVAnchor::anchorWithPoint({x + k, y + (k % 2), 0}));
        auto spline = std::make_shared<KRVSpline>();
        spline->setOutCurve(curves);
        return spline;
    }
    default: {
        auto marker = std::make_shared<KRVMarker>();
        marker->setCenterOPoint({x, y, 0});
        return marker;
    }
    }
}

// A general manager with the managers a write reads.
struct Managers {
    // Only the managers that the benchmarks add layers and sections to are kept by name. The
    // others are linked in the constructor and reached through general afterwards.
    std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    std::shared_ptr<KRVLayerManager> layers = KRVLayerManager::make();
    std::shared_ptr<KRVSectionManager> sections = std::make_shared<KRVSectionManager>();

    Managers()
    {
        const std::shared_ptr<KRVManager> managers[] = {layers,
                                                        std::make_shared<KRVColorManager>(),
                                                        KRVLineWidthManager::make(),
                                                        KRVDashManager::make(),
                                                        std::make_shared<KRVFontManager>(),
                                                        sections};
        for (const std::shared_ptr<KRVManager>& manager : managers) {
            manager->setGeneral(general);
            general->setManager(manager);
        }
    }
};

void dispatchAndCurves(benchmark::State& state)
{
    const Managers m;
    const auto& general = m.general;
    const auto& layers = m.layers;
    const auto& sections = m.sections;
    std::vector<std::shared_ptr<KRVLayerItem>> layerItems;
    for (const char* name : {"A", "B", "C", "D"}) {
        layerItems.push_back(KRVLayerItem::makeWithName(name, layers));
        layers->addLayerItem(layerItems.back());
    }
    const auto section = KRVSectionItem::makeWithSectionManager(sections);
    sections->addSectionItem(section);
    section->shapeManager()->setUpWithSectionManager(sections);
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (int i = 0; i < 100000; ++i) {
        std::shared_ptr<KRVShape> shape = shapeAt(i);
        shape->setLayerItem(layerItems[std::size_t(i % 4)]);
        shape->setStrokeColor(pf::Color((i % 40) / 40.0, 0.5, 0.25));
        // Every twentieth shape filled: rectangles, circles and splines in turn.
        if (i % 20 == 0)
            shape->setFillColor(pf::Color(0.5, (i % 7) / 7.0, 0.5));
        shapes.push_back(shape);
    }
    section->addShapes(shapes);

    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tralm-sxf-export-bench-" + std::to_string(::getpid()) + ".sfc"))
                                 .string();
    // archiveShape needs the SXF_IO_Main of a running write, so the benchmark loop sits inside the
    // callback. What the run does before it calls back stays outside the time. The captures are
    // references, which means that the run has to finish while the locals of this function are
    // alive.
    SXF_IO_Main main([&](SXF_IO_Main& run, sxf::Writer&) -> std::optional<sxf::Error> {
        general->clearUsedItemsDictionary();
        // Gathered once before the loop, so this pass is not timed. Every twentieth of 100,000
        // shapes is filled, hence the 5,000 expected here; a change to the fill rule above changes
        // that number too.
        const QVariantList filled =
            general->usedItemsDictionaryOfShapes().value("KRVCompositeCurveArray").toList();
        if (filled.size() != 5000)
            state.SkipWithError("the filled shapes were not numbered");
        for (auto _ : state) {
            long features = 0;
            for (const std::shared_ptr<KRVShape>& shape : shapes) {
                std::optional<sxf::Feature> feature = KRVShape::archiveShape(*shape, run);
                features += feature ? 1 : 0;
                benchmark::DoNotOptimize(feature);
            }
            for (const QVariant& value : filled) {
                const auto shape = pf::objectFromVariant<KRVShape>(value);
                // Curve numbers start at -1 and rise until archiveCompositeCurve refuses one. The
                // number of curves is not known beforehand, and each attempt gets a record set to
                // zero.
                for (long count = -1;; ++count) {
                    Ccurve_Org_StructDF record{};
                    if (!shape->archiveCompositeCurve(record, *general, count))
                        break;
                    // Starts at zero for each curve and is not advanced in this loop, which ends
                    // only when archiveCompositeCurveElement gives nothing back.
                    int elements = 0;
                    while (auto element = shape->archiveCompositeCurveElement(count, run, elements))
                        benchmark::DoNotOptimize(element);
                }
            }
            if (features != long(shapes.size()))
                state.SkipWithError("a shape gave no feature");
        }
        return std::nullopt;
    });
    // This call starts the run and so the timed loop above; constructing main only stores the
    // callback. The path is needed for the run even though the callback leaves its writer unused.
    main.sxf_io_mainOnPath(path, "", "", "", "", 0, 0, SXF_IO_Main::writeFlag, 0, general);
    std::filesystem::remove(path);
}
BENCHMARK(dispatchAndCurves)->Unit(benchmark::kMillisecond);

std::shared_ptr<KRVShape> annotationAt(int i)
{
    const double x = i % 500, y = i / 500;
    // The caller passes only numbers ending in 9, so this test splits them evenly: 9, 29, 49
    // become dimensions and 19, 39, 59 become texts, 5,000 of each.
    if (i % 20 == 9) {
        auto dimension = std::make_shared<KRVStraightDimension>();
        auto style = KRVStraightDimensionStyle::make();
        // Dimension and style are given to each other, so both calls are needed to complete the
        // pair.
        style->setDimension(dimension);
        dimension->setDimensionStyle(style);
        dimension->setPoint0({x, y, 0});
        dimension->setPoint1({x + 10, y, 0});
        dimension->setPoint2({x, y - 2, 0});
        // Set by hand to agree with the points: point 1 lies 10 to the right of point 0 at the
        // same height, which makes the distance 10 and the angle 0.
        dimension->setDistance(10);
        dimension->setAngle(0);
        return dimension;
    }
    auto letter = std::make_shared<KRVLetter>();
    letter->setLine(QStringLiteral("text %1").arg(i));
    letter->setOrigin({x, y, 0});
    return letter;
}

// A document of 100,000 shapes, every tenth a dimension or a text, written as SFC (0) or
// Part 21 (1).
void writeDocument(benchmark::State& state)
{
    const Managers m;
    const auto& general = m.general;
    const auto& layers = m.layers;
    const auto& sections = m.sections;
    const auto layer = KRVLayerItem::makeWithName("A", layers);
    layers->addLayerItem(layer);
    const auto section = KRVSectionItem::makeWithSectionManager(sections);
    section->setSectionName("S");
    sections->addSectionItem(section);
    section->shapeManager()->setUpWithSectionManager(sections);
    // The sheet that places the section.
    general->setFormItem(std::make_shared<KRVFormItem>());
    sections->addSectionItem(KRVLayoutSectionItem::makeWithSectionManager(sections));
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (int i = 0; i < 100000; ++i) {
        // Numbers ending in 9 are odd, so the annotations replace polygons, arcs and markers,
        // while the rectangles, circles and splines all remain.
        std::shared_ptr<KRVShape> shape = i % 10 == 9 ? annotationAt(i) : shapeAt(i);
        shape->setLayerItem(layer);
        shape->setStrokeColor(pf::Color::blackColor());
        shapes.push_back(shape);
    }
    section->addShapes(shapes);
    const auto form = sxf::Form(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tralm-sxf-write-bench-" + std::to_string(::getpid()) +
                               (state.range(0) ? ".p21" : ".sfc")))
                                 .string();
    // The texts' fonts bring up the font-name palette before the font table: confirm it.
    auto& fontNames = KRVMacToWindowsChangeFontNameController::
        sharedMacToWindowsChangeFontNamePaletteController();
    // A timer fires only while an event loop runs, and the write below blocks this function. The
    // click therefore comes from the loop that runs while the palette is open. The visibility test
    // keeps the timer from pressing the button at other moments, and the wait of about 10 ms
    // counts in the time.
    QTimer confirm;
    QObject::connect(&confirm, &QTimer::timeout, [&fontNames] {
        if (fontNames.window().isVisible())
            fontNames.okButton().click();
    });
    confirm.start(10);
    for (auto _ : state) {
        if (const auto error = SXFWriteFile(path, form, {"a", "b", "c", ""}, general)) {
            state.SkipWithError(error->text().c_str());
            break;
        }
    }
    // With an error code these calls do not throw when a failed write has left no file. file_size
    // then returns the largest value of its type, but such a run is already marked as skipped.
    std::error_code ignored;
    state.counters["bytes"] = double(std::filesystem::file_size(path, ignored));
    std::filesystem::remove(path, ignored);
}
BENCHMARK(writeDocument)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace bench_SxfExport
