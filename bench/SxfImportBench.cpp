// The SXF import on a drawing of 100,000 feature records: lines, polylines and texts, and
// 1,000 colour-filled areas, each bounded by a composite curve of its own, turned into shapes
// of a new document's layout sheet. Reading the file is the library's and measured in
// SxfBench; this is the step after it, in ms.
//
// readDocument reads a whole file of the same 100,000 records and 1,000 curves, in either form,
// into a new document's general manager: tables, curves, the sheet and the shapes, in seconds,
// to set beside the native forms' read of a document of 100,000 shapes in DocumentFilesBench.

#include "exchange/sxf/KRVCompositeCurveManager.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/KRVSxfImport.h"
#include "exchange/sxf/lib/Writer.h"
#include "platform/Bundle.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVSectionManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace bench_SxfImport {

constexpr int recordCount = 100000;
constexpr int areaCount = 1000;

sxf::Feature featureAt(int i)
{
    const double x = i * 0.125;
    if (i % 100 == 99) {
        const int curve = i / 100 + 1;
        Fill_area_style_colour_StructDF fill{1, 2, curve, 0, {}};
        return {"FILL_AREA_STYLE_COLOUR", fill};
    }
    switch (i % 3) {
    case 0:
        return {"LINE", Line_StructDF{1, 1, 1, 1, x, 0, x + 10, 5}};
    case 1:
        return {"POLYLINE",
                Polyline_StructDF{1, 2, 3, 4, 5, {x, x + 1, x + 2, x + 3, x}, {0, 1, 0, 1, 0}}};
    default: {
        Text_StructDF text{};
        text.layer = text.color = text.font = 1;
        std::strcpy(text.text, "\x8f\xac\x8d\x5c\x91\xa2\x95\xa8\x90\x7d 12.5");
        text.text_x = x;
        text.height = 3.5;
        text.width = 20;
        text.angle = 30;
        text.base_point = text.direction = 1;
        return {"TEXT", text};
    }
    }
}

sxf::Feature boundaryAt(int i)
{
    const double x = i * 20.0;
    return {"POLYLINE",
            Polyline_StructDF{1, 1, 1, 1, 5, {x, x + 10, x + 10, x, x}, {0, 0, 10, 10, 0}}};
}

void importRecords(benchmark::State& state)
{
    QFile file(pf::Bundle::path(QStringLiteral("newFile.plist")));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no new-document template");
        return;
    }
    const QByteArray newFile = file.readAll();
    std::vector<sxf::Feature> features;
    features.reserve(recordCount);
    for (int i = 0; i < recordCount; ++i)
        features.push_back(featureAt(i));
    // Each run reads into a new document; making it, and dropping the one before, is not timed.
    std::shared_ptr<KRVGeneralManager> general;
    std::shared_ptr<KRVLayoutSectionItem> layout;
    for (auto _ : state) {
        state.PauseTiming();
        layout.reset();
        general = KRVGeneralManager::make();
        QString error;
        if (!general->setUpManagersWithData(newFile, error)) {
            state.SkipWithError("the template does not set up");
            break;
        }
        // The file's layer, which the read takes from its table before the features.
        const auto layers = general->layerManager();
        layers->addLayerItem(KRVLayerItem::makeWithName(QStringLiteral("0"), layers));
        layout = std::dynamic_pointer_cast<KRVLayoutSectionItem>(
            KRVLayoutSectionItem::makeWithSectionManager(general->sectionManager()));
        state.ResumeTiming();
        const auto curves = general->compositeCurveManager();
        for (int i = 0; i < areaCount; ++i) {
            curves->newCurve(Ccurve_Org_StructDF{1, 1, 1, 1});
            curves->appendPiece(boundaryAt(i));
        }
        for (const sxf::Feature& feature : features) {
            const auto shapeClass = KRVSxfShapeClassOfFeature(feature.name);
            benchmark::DoNotOptimize(
                KRVUnArchiverFromSXFStructToLayout(feature.record, layout, shapeClass->className,
                                                   nullptr, shapeClass->unArchiveType, *general));
        }
        if (layout->shapes().size() != std::size_t(recordCount)) {
            state.SkipWithError("shapes missing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(importRecords)->Unit(benchmark::kMillisecond);

// The file of the records, written once for each form.
std::string drawingFile(const QTemporaryDir& folder, sxf::Form form)
{
    const std::string path =
        folder.filePath(form == sxf::Form::SFC ? "drawing.sfc" : "drawing.p21").toStdString();
    sxf::Writer writer;
    if (writer.open(path, form, {"bench", "bench", "bench", "1"}))
        return {};
    Layer_StructDF layer{};
    std::strcpy(layer.name, "0");
    layer.flag = 1;
    bool ok = !writer.writeTable(layer);
    for (const char* name : {"black", "red", "green", "blue", "yellow"}) {
        Predefined_Colour_StructDF colour{};
        std::strcpy(colour.name, name);
        ok = ok && !writer.writeTable(colour);
    }
    for (const char* name : {"continuous", "dashed", "dashed dotted"}) {
        Predefined_Linetype_StructDF type{};
        std::strcpy(type.name, name);
        ok = ok && !writer.writeTable(type);
    }
    for (const double width : {0.13, 0.18, 0.25, 0.35})
        ok = ok && !writer.writeTable(Line_Width_StructDF{width});
    Text_Font_StructDF font{};
    std::strcpy(font.name, "Gothic");
    ok = ok && !writer.writeTable(font);
    for (int i = 0; i < areaCount && ok; ++i) {
        ok = !writer.writeAssembly(Ccurve_Org_StructDF{1, 1, 1, 1}) &&
             !writer.writeFeature("POLYLINE", boundaryAt(i).record);
    }
    Sheet_StructDF sheet{};
    std::strcpy(sheet.name, "A1");
    sheet.width = 841;
    sheet.height = 594;
    ok = ok && !writer.writeAssembly(sheet);
    for (int i = 0; i < recordCount && ok; ++i) {
        const sxf::Feature feature = featureAt(i);
        ok = !writer.writeFeature(feature.name, feature.record);
    }
    return ok && !writer.close() ? path : std::string();
}

void readDocument(benchmark::State& state)
{
    const auto form = sxf::Form(state.range(0));
    QFile file(pf::Bundle::path(QStringLiteral("newFile.plist")));
    QTemporaryDir folder;
    const std::string path = file.open(QIODevice::ReadOnly) ? drawingFile(folder, form) : "";
    if (path.empty()) {
        state.SkipWithError("the drawing cannot be written");
        return;
    }
    const QByteArray newFile = file.readAll();
    std::shared_ptr<KRVGeneralManager> general;
    for (auto _ : state) {
        state.PauseTiming();
        general = KRVGeneralManager::make();
        QString error;
        if (!general->setUpManagersWithData(newFile, error)) {
            state.SkipWithError("the template does not set up");
            break;
        }
        state.ResumeTiming();
        KRVSxfDocumentRead read({true, false});
        if (const auto failed = read.readFile(path, int(form), general)) {
            state.SkipWithError(failed->text().c_str());
            break;
        }
        const auto sections = general->sectionManager()->items();
        if (sections.empty() || sections[0]->shapes().size() != std::size_t(recordCount)) {
            state.SkipWithError("shapes missing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(readDocument)
    ->Arg(int(sxf::Form::SFC))
    ->Arg(int(sxf::Form::Part21))
    ->ArgName("form")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace bench_SxfImport
