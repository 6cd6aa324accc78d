/*
 * Checks the text and structure of the SVG files that SVGArchiveManager writes. A typical test
 * builds an ExportDocument, adds shapes, exports the document to bytes and then searches the text,
 * parses it with xmllint or runs Python assertions on the element tree. Expected coordinates come
 * from one mapping: a section millimetre is 72 / 25.4 points, the section's origin is the paper
 * centre (297.638, 420.945), and y is flipped. Since adding or adopting a shape resets its stroke
 * and fill, tests set colours after that step.
 */
#include "SVGExportSupport.h"

#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "exchange/svg/export/SVGExportLosses.h"
#include "exchange/svg/import/SVGFileReader.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPicture.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"

#include "curves/CurvesTestSupport.h"

#include <QRegularExpression>

#include <cmath>

using namespace svgexport;

namespace {

std::shared_ptr<KRVRectangle> rectangle(KRVRect r, double angle = 0)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setRectangle(r);
    shape->setRotationAngle(angle);
    return shape;
}

std::shared_ptr<KRVVertexes> vertexes(const std::vector<KRVPoint>& points, bool closed)
{
    auto line = std::make_shared<KRVVertexes>();
    line->vertexes() = points;
    line->setIsPathClosed(closed);
    return line;
}

// The flag applies to the outline alone; holes are closed whatever it says.
std::shared_ptr<KRVPolygon> polygon(const std::vector<KRVPoint>& points, bool closed,
                                    const std::vector<std::vector<KRVPoint>>& holes = {})
{
    auto shape = std::make_shared<KRVPolygon>();
    shape->setOutLine(vertexes(points, closed));
    for (const std::vector<KRVPoint>& hole : holes)
        shape->addInsideLine(vertexes(hole, true));
    return shape;
}

// The colours stand at the two ends, positions 0 and 1. The type is set last and may be radial or
// pattern, so one helper serves the different kinds of definition.
std::shared_ptr<KRVGradient> twoStopGradient(pf::Color from, pf::Color to,
                                             unsigned long type = KRVGradient::Linear)
{
    std::shared_ptr<KRVGradient> gradient = KRVGradient::make();
    gradient->setStops({{from, 0, 0.5}, {to, 1, 0.5}});
    gradient->setGradientType(type);
    return gradient;
}

// Python's ElementTree reads the file from standard input into `root`, with `ns` the SVG
// namespace prefix ("{http://www.w3.org/2000/svg}") and `ids` every id attribute in document
// order; then the checks run.
::testing::AssertionResult pythonAccepts(const QByteArray& svg, const QString& checks)
{
    // The checks are appended to this prelude and run at the top level of the script, so their
    // lines must start without indentation and can use root, ns and ids directly.
    const QString script =
        QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                       "root = ET.fromstring(sys.stdin.buffer.read())\n"
                       "ns = '{http://www.w3.org/2000/svg}'\n"
                       "ids = [e.get('id') for e in root.iter() if e.get('id') is not None]\n") +
        checks;
    // A failed assert or a parse error ends Python with a nonzero exit code, and its traceback on
    // the error output becomes the failure message.
    const tralm::test::ProcessResult run = tralm::test::runPython(script, svg);
    if (run.exitCode == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << run.err.toStdString() << run.out.toStdString();
}

} // namespace

TEST(SVGExport, EmptyDocumentIsTheHeaderTheSheetAndTheEnd)
{
    ExportDocument doc;
    // The whole file is compared, so the document's two layers, which hold no shapes, must leave
    // no group behind. The view box is the sheet in points: 210 × 72 / 25.4 = 595.276 and 297 × 72
    // / 25.4 = 841.89.
    const QString expected =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                       "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                       "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
                       "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" "
                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" x=\"0.0\" y=\"0.0\" "
                       "width=\"210mm\" height=\"297mm\" viewBox=\"0.0, 0.0, 595.276, 841.89\">\n"
                       "\n</svg>");
    const QByteArray data = doc.exportData();
    EXPECT_EQ(QString::fromUtf8(data), expected);
    EXPECT_TRUE(xmllintAccepts(data));
}

TEST(SVGExport, MissingHeaderDefaultsAreAnErrorAndTheCollectorIsGone)
{
    ExportDocument doc;
    QVariantMap defaults = bundleDefaults();
    // One missing entry is enough to fail the export, and the message has to name the key.
    defaults.remove(QStringLiteral("svg_doc_type"));
    QString error;
    EXPECT_FALSE(SVGArchiveManager::archiveToDataInSVGType(doc.general, defaults, error));
    EXPECT_TRUE(error.contains(QStringLiteral("svg_doc_type"))) << error.toStdString();
    // The general manager refers to the archive manager during an export; that reference must be
    // cleared on the failing path too, or later code would believe an export is still running.
    EXPECT_FALSE(doc.general->svgArchiveManager());

    // The same document must export normally after the failure.
    error.clear();
    EXPECT_TRUE(SVGArchiveManager::archiveToDataInSVGType(doc.general, bundleDefaults(), error));
    EXPECT_FALSE(doc.general->svgArchiveManager()) << "hangs on the manager only while writing";
}

TEST(SVGExport, RectanglesArePlacedOnThePaperAndPainted)
{
    // setUp runs on a shape that is already in the document, because adding it would overwrite the
    // stroke and fill chosen here.
    struct Row {
        const char* name;
        std::function<void(KRVRectangle&)> setUp;
        QString expected; // a piece of the file
    };
    // The rectangle starts at the paper centre, x 297.638. Its 10 by 5 mm become 28.3465 by
    // 14.1732 points, and since SVG places a rectangle by its upper edge, y is 420.945 - 14.1732 =
    // 406.772. The 0.25 mm stroke is 0.708661 points wide.
    const std::vector<Row> rows = {
        {"no fill, black 0.25 mm solid stroke", [](KRVRectangle&) {},
         QStringLiteral("<rect x=\"297.638\" y=\"406.772\" width=\"28.3465\" height=\"14.1732\" "
                        "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.708661\"/>")},
        {"stroke alpha 0.5 adds the stroke opacity",
         [](KRVRectangle& r) { r.setStrokeColor(pf::Color(1, 0, 0, 0.5)); },
         QStringLiteral(" fill=\"none\" stroke=\"#ff0000\" stroke-width=\"0.708661\" "
                        "stroke-opacity=\"0.5\"/>")},
        {"fill alpha adds the fill opacity",
         [](KRVRectangle& r) { r.setFillColor(pf::Color(0, 0, 1, 0.25)); },
         QStringLiteral(" fill=\"#0000ff\" fill-opacity=\"0.25\" stroke=\"#000000\"")},
        {"a gradient fill refers to its definition, without opacity",
         [](KRVRectangle& r) {
             // The second stop is half transparent, but that belongs to the gradient's definition:
             // the expected text has no fill-opacity between fill and stroke.
             r.setFillColor(twoStopGradient(pf::Color(1, 0, 0), pf::Color(0, 0, 1, 0.5)));
         },
         QStringLiteral(" fill=\"url(#Gradient-0)\" stroke=\"#000000\"")},
        {"no stroke colour", [](KRVRectangle& r) { r.setStrokeColor(std::nullopt); },
         QStringLiteral(" fill=\"none\" stroke=\"none\"/>")},
        {"round caps, bevel joins",
         [](KRVRectangle& r) {
             // Cap style 1 is written as round and join style 2 as bevel. The first row shows that
             // the default styles add no attributes.
             r.setLineCapStyle(1);
             r.setLineJoinStyle(2);
         },
         QStringLiteral(" stroke-width=\"0.708661\" stroke-linecap=\"round\" "
                        "stroke-linejoin=\"bevel\"/>")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new document for each row, so the numbering of definitions starts again and the
        // gradient row can expect Gradient-0.
        ExportDocument doc;
        auto shape = doc.add(rectangle({{0, 0, 0}, {10, 5}}));
        {
            const pf::UndoRegistrationPause pause(&doc.undo());
            row.setUp(*shape);
        }
        const QByteArray data = doc.exportData();
        EXPECT_TRUE(QString::fromUtf8(data).contains(row.expected)) << data.toStdString();
        EXPECT_TRUE(xmllintAccepts(data));
    }
}

TEST(SVGExport, ATurnedRectangleIsWrittenInAGroupTurnedAboutItsCorner)
{
    ExportDocument doc;
    doc.add(rectangle({{0, 0, 0}, {10, 5}}, 30));
    const QString text = doc.exportText();
    // The shape's turn of 30 degrees is written as 330 because y points down in SVG, which
    // reverses the sense of rotation. The rectangle itself starts at 0,0 and the translation
    // carries its position.
    const QRegularExpression turned(
        QStringLiteral("<g transform=\"translate\\(([-0-9.e]+) ([-0-9.e]+)\\) rotate\\(330\\)\">\n"
                       "<rect x=\"0\" y=\"0\" width=\"28.3465\" height=\"14.1732\"[^>]*/>\n</g>"));
    const QRegularExpressionMatch match = turned.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    // The upper-left corner (-5, 2.5) from the centre (5, 2.5), turned by 30 degrees.
    const double a = 30 * M_PI / 180;
    // With 30 degrees x is 5 - 4.330 - 1.25 = -0.580 and y is 2.5 - 2.5 + 2.165 = 2.165, so the
    // corner lies near (295.994, 414.808) on the page.
    const double x = 5 - 5 * std::cos(a) - 2.5 * std::sin(a);
    const double y = 2.5 - 5 * std::sin(a) + 2.5 * std::cos(a);
    const double k = 72 / 25.4;
    EXPECT_NEAR(match.captured(1).toDouble(), 297.638 + x * k, 1e-3);
    EXPECT_NEAR(match.captured(2).toDouble(), 420.945 - y * k, 1e-3);
}

TEST(SVGExport, SectionScaleShrinksShapesAndSectionsShareTheirLayersGroup)
{
    ExportDocument doc;
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        doc.section->setRatio_x(2);
        doc.section->setRatio_y(2);
        // Called after both ratios are set, so that the section's transform takes them in.
        doc.section->setTransform();
    }
    // At ratio 2 the 10 mm line is only 14.173 points long and ends at 297.638 + 14.173 = 311.811;
    // the second section keeps full size, so its 10 mm give 28.3465.
    doc.add(polygon({{0, 0, 0}, {10, 0, 0}}, false));
    auto second = KRVSectionItem::makeWithSectionManager(doc.sections);
    doc.sections->addSectionItem(second);
    second->shapeManager()->setUpWithSectionManager(doc.sections);
    auto other = rectangle({{0, 0, 0}, {10, 5}});
    doc.adopt(*other);
    // adopt has just assigned the document's first section, so the second one must be set
    // afterwards, before the shape goes into that section's store.
    other->setSectionItem(second);
    second->shapeManager()->addShape(other);

    // The later sheet lies lowest, as on the printed page.
    const QString text = doc.exportText();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<g id=\"front\">\n<rect x=\"297.638\" y=\"406.772\" width=\"28.3465\" "
        "height=\"14.1732\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.708661\"/>\n"
        "<line x1=\"297.638\" y1=\"420.945\" x2=\"311.811\" y2=\"420.945\" ")))
        << text.toStdString();
    // Both sections have a shape on the front layer, yet the layer's name is an id and may occur
    // only once, so they share one group.
    EXPECT_EQ(text.count(QStringLiteral("<g id=\"front\">")), 1);
}

// The fault: the layout's own shapes came first, lowest, and each sheet over the sheets
// before it; the printed page draws the sheets from the last to the first and the layout's
// own shapes over them all.
TEST(SVGExport, SheetsAndTheLayoutsOwnShapesStackAsThePagePrintsThem)
{
    ExportDocument doc;
    const auto layout = KRVLayoutSectionItem::makeWithSectionManager(doc.sections);
    // The layout goes in at the front and the second sheet at the end, giving the order layout,
    // first sheet, second sheet.
    doc.sections->insertSectionItem(layout, 0);
    auto second = KRVSectionItem::makeWithSectionManager(doc.sections);
    doc.sections->addSectionItem(second);
    for (const auto& section : {layout, second})
        section->shapeManager()->setUpWithSectionManager(doc.sections);
    const struct {
        std::shared_ptr<KRVSectionItem> section;
        pf::Color fill;
    } shapes[] = {
        {layout, pf::Color(0, 1, 0)},
        {doc.section, pf::Color(1, 0, 0)},
        {second, pf::Color(0, 0, 1)},
    };
    // The rectangles share position and size, so only their order decides which colour is seen.
    // Section and fill follow adopt because it sets both to its own values.
    for (const auto& [section, fill] : shapes) {
        auto shape = rectangle({{0, 0, 0}, {10, 5}});
        doc.adopt(*shape);
        shape->setSectionItem(section);
        shape->setFillColor(fill);
        section->shapeManager()->addShape(shape);
    }
    // The iteration runs in document order and SVG paints later elements on top: blue from the
    // last sheet lies lowest, then red, then the layout's green.
    EXPECT_TRUE(pythonAccepts(
        doc.exportData(),
        QStringLiteral("fills = [e.get('fill') for e in root.iter(ns + 'rect')]\n"
                       "assert fills == ['#0000ff', '#ff0000', '#00ff00'], fills\n")));
}

TEST(SVGExport, PolygonsSplinesAndArcsChooseTheirElements)
{
    struct Row {
        const char* name;
        std::function<std::shared_ptr<KRVShape>()> make;
        QString expected;
    };
    // The points 0, 10 mm to the right and 10 mm up from there become 297.638, 325.984 and
    // 392.598, the last being 420.945 - 28.3465.
    const std::vector<Row> rows = {
        {"two points: a line",
         [] {
             // The path is marked closed, but two points still give a line element, written
             // without a fill.
             return polygon({{0, 0, 0}, {10, 0, 0}}, true);
         },
         QStringLiteral("<line x1=\"297.638\" y1=\"420.945\" x2=\"325.984\" y2=\"420.945\" "
                        "stroke=\"#000000\"")},
        {"closed: a polygon",
         [] {
             return polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
         },
         QStringLiteral("<polygon points=\"297.638 420.945,325.984 420.945,325.984 392.598\" "
                        "fill=\"none\" stroke=")},
        {"open: a polyline",
         [] {
             return polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
         },
         QStringLiteral("<polyline points=\"297.638 420.945,325.984 420.945,325.984 392.598\"")},
        {"holes: one path filled by the even-odd rule",
         [] {
             // The hole is closed by the helper and shares one path with the outline; the even-odd
             // rule leaves it empty whichever way its points run.
             return polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true,
                            {{{3, 3, 0}, {7, 3, 0}, {7, 7, 0}}});
         },
         QStringLiteral("\" fill=\"none\" fill-rule=\"evenodd\" stroke=\"#000000\"")},
        {"a spline with holes: even-odd too",
         [] {
             auto spline = std::make_shared<KRVSpline>();
             spline->setOutCurve(
                 curves_test::cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}));
             spline->addInsideCurve(
                 curves_test::cornerCurves({{3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}}));
             return spline;
         },
         QStringLiteral("\" fill=\"none\" fill-rule=\"evenodd\" stroke=\"#000000\"")},
        {"a filled and stroked arc: a group of the sector and the curve",
         [] {
             // Start and end both lie 10 mm from the centre, at right angles. The sector's path
             // begins at the centre, hence the expected 297.638,420.945.
             auto arc = std::make_shared<KRVArc>();
             arc->setCenterOPoint({0, 0, 0});
             arc->setStartOPoint({10, 0, 0});
             arc->setEndOPoint({0, 10, 0});
             return arc;
         },
         QStringLiteral("<g>\n<path d=\"M297.638,420.945 ")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExportDocument doc;
        std::shared_ptr<KRVShape> shape;
        {
            const pf::UndoRegistrationPause pause(&doc.undo());
            shape = row.make();
        }
        doc.add(shape);
        // The arc gets its fill only now because add cleared it. With both a fill and a stroke it
        // needs two elements, which the checks below look for.
        if (std::dynamic_pointer_cast<KRVArc>(shape)) {
            const pf::UndoRegistrationPause pause(&doc.undo());
            shape->setFillColor(pf::Color(0, 1, 0));
        }
        const QByteArray data = doc.exportData();
        const QString text = QString::fromUtf8(data);
        EXPECT_TRUE(text.contains(row.expected)) << text.toStdString();
        EXPECT_TRUE(xmllintAccepts(data));
        if (std::dynamic_pointer_cast<KRVArc>(shape)) {
            // The sector is filled without a stroke and the curve stroked without a fill; stroking
            // the sector would also draw the two radii.
            EXPECT_TRUE(text.contains(QStringLiteral("fill=\"#00ff00\"/>\n<path d=\"")));
            EXPECT_TRUE(text.contains(QStringLiteral("\" fill=\"none\" stroke=\"#000000\" "
                                                     "stroke-width=\"0.708661\"/>\n</g>")));
        }
    }
}

// Two clip groups and two mask groups on a shown layer, one of each on a hidden layer.
struct ClipsAndMasks : ExportDocument {
    // Holds the four groups on the shown layer; those made on the hidden layer are left to the
    // section's store alone.
    std::vector<std::shared_ptr<KRVGroup>> groups;

    ClipsAndMasks() : ExportDocument({QStringLiteral("shown"), QStringLiteral("hidden")})
    {
        // Clips and masks alternate, so the test can tell that each kind is numbered on its own
        // while the groups are numbered together.
        for (unsigned long mode : {KRVGroupDrawModeClip, KRVGroupDrawModeMask, KRVGroupDrawModeClip,
                                   KRVGroupDrawModeMask})
            groups.push_back(makeGroup(mode, 0));
        layers[1]->setIsVisible(false);
        makeGroup(KRVGroupDrawModeClip, 1);
        makeGroup(KRVGroupDrawModeMask, 1);
    }

    // A group of a 10 mm square clipped or masked by a 4 mm square whose fill is a gradient.
    std::shared_ptr<KRVGroup> makeGroup(unsigned long mode, std::size_t layer)
    {
        auto group = std::make_shared<KRVGroup>();
        auto content = rectangle({{0, 0, 0}, {10, 10}});
        auto last = rectangle({{2, 2, 0}, {4, 4}});
        adopt(*content, layer);
        adopt(*last, layer);
        adopt(*group, layer);
        const pf::UndoRegistrationPause pause(&undo());
        last->setFillColor(twoStopGradient(pf::Color(1, 1, 1), pf::Color(0, 0, 0)));
        group->setChildren({content, last});
        group->setDrawMode(mode);
        group->makeRealBounds();
        section->shapeManager()->addShape(group);
        return group;
    }
};

TEST(SVGExport, ClipAndMaskGroupsAreDefinedInCollectionOrderAndHiddenLayersNotAtAll)
{
    ClipsAndMasks doc;
    const QByteArray data = doc.exportData();
    const QString text = QString::fromUtf8(data);
    EXPECT_TRUE(xmllintAccepts(data));
    // Definitions come before the layers. Only two gradients appear although four shown groups
    // have one: a clip uses just the outline of its square, so its fill needs no definition, while
    // a mask is painted with it. The hidden layer adds neither a group nor a definition.
    EXPECT_TRUE(pythonAccepts(data, QStringLiteral(R"(
assert ids == ['Gradient-0', 'Gradient-1', 'Clip-0', 'Clip-1', 'Mask-0', 'Mask-1',
               'shown', 'Group-0', 'Group-1', 'Group-2', 'Group-3'], ids
groups = [g for g in root.iter(ns + 'g') if g.get('id', '').startswith('Group-')]
assert [g.get('clip-path') or g.get('mask') for g in groups] == \
    ['url(#Clip-0)', 'url(#Mask-0)', 'url(#Clip-1)', 'url(#Mask-1)']
# Each group shows its content only; the last member stands in its definition.
assert all(len(list(g)) == 1 for g in groups)
clips = list(root.iter(ns + 'clipPath'))
assert all(len(list(c)) == 1 and c[0].tag == ns + 'path' for c in clips)
masks = list(root.iter(ns + 'mask'))
assert all(len(list(m)) == 1 and m[0].tag == ns + 'rect' for m in masks)
assert [m[0].get('fill') for m in masks] == ['url(#Gradient-0)', 'url(#Gradient-1)']
)"))) << text.toStdString();
}

TEST(SVGExport, LayersAreWrittenInTheOrderTheViewDrawsThem)
{
    ExportDocument doc({QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")});
    for (std::size_t layer = 0; layer < 3; ++layer)
        doc.add(rectangle({{0, 0, 0}, {10, 5}}), layer);
    const QString text = doc.exportText();
    const qsizetype top = text.indexOf(QStringLiteral("<g id=\"top\">"));
    const qsizetype middle = text.indexOf(QStringLiteral("<g id=\"middle\">"));
    const qsizetype bottom = text.indexOf(QStringLiteral("<g id=\"bottom\">"));
    // indexOf gives -1 for a missing group. Checking the bottom one is enough, since the two
    // comparisons below then force the others above it.
    ASSERT_GE(bottom, 0);
    EXPECT_LT(bottom, middle);
    EXPECT_LT(middle, top) << "the first layer is drawn last, on top";
}

TEST(SVGExport, ANewDocumentReadBackKeepsOneLayerOfItsName)
{
    QString error;
    const auto blank = SVGFileReader::generalManagerFromNewFileTemplate(nullptr, error);
    ASSERT_TRUE(blank) << error.toStdString();
    ASSERT_EQ(blank->layerManager()->layerItemCount(), 1);
    // The name is read from the template instead of written here, so the test holds whatever the
    // template calls its layer.
    const QString layerName = blank->layerManager()->layerItemAtIndex(0)->layerName();
    ExportDocument doc({layerName});
    doc.add(rectangle({{0, 0, 0}, {10, 5}}));
    const auto read = SVGFileReader::readNewDocumentFromData(doc.exportData(), {}, nullptr, error);
    ASSERT_TRUE(read) << error.toStdString();
    // A reader that added the file's layer beside the template's own would give two layers here.
    ASSERT_EQ(read->layerManager()->layerItemCount(), 1);
    const auto layer = read->layerManager()->layerItemAtIndex(0);
    EXPECT_EQ(layer->layerName(), layerName);
    const auto shapes = read->sectionManager()->items()[1]->shapes();
    ASSERT_EQ(shapes.size(), 1u);
    // Compares the pointers, so the shape must sit on the document's own layer object and not on a
    // second one with an equal name.
    EXPECT_EQ(shapes[0]->layerItem(), layer);
}

TEST(SVGExport, ExportChangesNothingInTheDocument)
{
    ExportDocument doc;
    auto group = std::make_shared<KRVGroup>();
    auto member = rectangle({{0, 0, 0}, {10, 10}});
    doc.adopt(*member);
    doc.adopt(*group);
    std::shared_ptr<KRVGradient> shared = twoStopGradient(pf::Color(1, 0, 0), pf::Color(0, 1, 0));
    // The rectangles differ in place and width and share one gradient object, so a single
    // definition could not run across both.
    auto left = rectangle({{-50, 0, 0}, {10, 10}});
    auto right = rectangle({{50, 0, 0}, {30, 10}});
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        group->setChildren({member});
        group->setGroupName(QStringLiteral("doors"));
        group->makeRealBounds();
    }
    doc.section->shapeManager()->addShape(group);
    doc.add(left);
    doc.add(right);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        left->setFillColor(shared);
        right->setFillColor(shared);
    }
    // Building the document may have left undo steps. They are cleared and the change count noted,
    // so that whatever shows up later was caused by the export.
    doc.undo().endEventGroup();
    doc.undo().removeAllActions();
    const long changes = doc.document->changeCount();

    const QByteArray data = doc.exportData();
    // Ends the event group as was done before the export, so that canUndo is asked in the same
    // state.
    doc.undo().endEventGroup();

    EXPECT_EQ(group->groupName(), QStringLiteral("doors"));
    // The gradient gets its id in the file without a name being left on the shared object; the
    // section's transform for the export must likewise be gone.
    EXPECT_TRUE(shared->svgName().isEmpty());
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_EQ(doc.document->changeCount(), changes);
    EXPECT_FALSE(doc.section->svgTransform());
    // One definition for each shape the gradient fills, each across its own shape.
    EXPECT_TRUE(pythonAccepts(data, QStringLiteral(R"(
grads = list(root.iter(ns + 'linearGradient'))
assert [g.get('id') for g in grads] == ['Gradient-0', 'Gradient-1'], ids
assert grads[0].get('x1') != grads[1].get('x1')
fills = [r.get('fill') for r in root.iter(ns + 'rect')]
assert 'url(#Gradient-0)' in fills and 'url(#Gradient-1)' in fills, fills
)")));
}

TEST(SVGExport, APartPlacedTwiceClipsAtBothPlacesWithUniqueIds)
{
    ExportDocument doc;
    // The definition: a 10 mm square clipped by a 4 mm square, drawn at the origin.
    auto item = std::make_shared<KRVPartItem>();
    // The small square is the last child and therefore the clip. The group is marked as a child
    // because it belongs to the definition and not directly to a section.
    auto clip = std::make_shared<KRVGroup>();
    auto content = rectangle({{0, 0, 0}, {10, 10}});
    auto clipShape = rectangle({{2, 2, 0}, {4, 4}});
    doc.adopt(*content);
    doc.adopt(*clipShape);
    doc.adopt(*clip);
    std::vector<std::shared_ptr<KRVPart>> parts;
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        clip->setChildren({content, clipShape});
        clip->setDrawMode(KRVGroupDrawModeClip);
        clip->makeRealBounds();
        clip->setIsChild(true);
        item->addShape(clip);
        // Both parts refer to the same definition, so an id taken from the definition itself would
        // be written twice. The parts receive section and layer directly, without adopt.
        for (double x : {100.0, -60.0}) {
            auto part = std::make_shared<KRVPart>();
            part->setSectionItem(doc.section);
            part->setLayerItem(doc.layers[0]);
            part->setPartItem(item);
            part->setPosition_x(x);
            part->setPosition_y(20);
            part->makeRealBounds();
            parts.push_back(part);
        }
    }
    for (const auto& part : parts)
        doc.section->shapeManager()->addShape(part);

    // The sorted left edges should be about 297.638 - 170.079 = 127.559 for the part at -60 and
    // 297.638 + 283.465 = 581.102 for the one at 100.
    const QByteArray data = doc.exportData();
    EXPECT_TRUE(xmllintAccepts(data));
    // The definition's bounds are the clip square's, so each clip square starts at its
    // part's position: x = 297.638 + position × 72 / 25.4.
    EXPECT_TRUE(pythonAccepts(data, QStringLiteral(R"(
import re
assert len(ids) == len(set(ids)), ids
assert 'group' not in ids
clips = list(root.iter(ns + 'clipPath'))
assert len(clips) == 2
def left(d):
    return min(float(x) for x, y in re.findall(r'(-?[0-9.e]+),(-?[0-9.e]+)', d))
starts = sorted(left(c[0].get('d')) for c in clips)
assert abs(starts[0] - (297.638 - 60 * 72 / 25.4)) < 1e-2, starts
assert abs(starts[1] - (297.638 + 100 * 72 / 25.4)) < 1e-2, starts
)"))) << data.toStdString();
}

TEST(SVGExport, NamesAreEscapedAndCharactersXmlCannotHoldAreDropped)
{
    struct Row {
        const char* name;
        QString layer;
        QString written; // the id as a reader gets it back
    };
    // XML 1.0 has no way to write U+0001 or half of a surrogate pair, so these are dropped, while
    // a complete pair is kept. In the last row the unnamed group takes Group-0 and the layer of
    // that name has to give way with a suffix.
    const std::vector<Row> rows = {
        {"reserved characters", QStringLiteral("a<&\"b"), QStringLiteral("a<&\"b")},
        {"a control character", QStringLiteral("a") + QChar(0x0001) + QStringLiteral("b"),
         QStringLiteral("ab")},
        {"a character beyond the basic plane", QString::fromUcs4(U"x\U0001F600y"),
         QString::fromUcs4(U"x\U0001F600y")},
        {"an unpaired surrogate", QStringLiteral("c") + QChar(0xD800) + QStringLiteral("d"),
         QStringLiteral("cd")},
        {"a name equal to a generated id", QStringLiteral("Group-0"), QStringLiteral("Group-0-1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExportDocument doc({row.layer});
        auto group = std::make_shared<KRVGroup>();
        auto member = rectangle({{0, 0, 0}, {10, 10}});
        doc.adopt(*member);
        doc.adopt(*group);
        {
            const pf::UndoRegistrationPause pause(&doc.undo());
            // The group stays without a name, so it receives a generated id, which the last row
            // needs for its clash.
            group->setChildren({member});
        }
        doc.section->shapeManager()->addShape(group);
        const QByteArray data = doc.exportData();
        EXPECT_TRUE(xmllintAccepts(data)) << data.toStdString();
        // The ids end with the layer and then the group inside it, so ids[-2] is the layer. The
        // expected name travels as hexadecimal UTF-8, ab as 6162, so that quotes and characters
        // beyond ASCII need no escaping in the script.
        EXPECT_TRUE(pythonAccepts(
            data, QStringLiteral("assert ids[-2] == sys.argv[1], ids\n")
                      .replace(QStringLiteral("sys.argv[1]"),
                               QStringLiteral("bytes.fromhex('%1').decode()")
                                   .arg(QString::fromLatin1(row.written.toUtf8().toHex())))));
    }
}

TEST(SVGExport, PatternFillsAreTiledAndStopAlphaIsKept)
{
    ExportDocument doc;
    auto patterned = doc.add(rectangle({{0, 0, 0}, {20, 10}}));
    auto faded = doc.add(rectangle({{30, 0, 0}, {20, 10}}));
    QImage tile(4, 4, QImage::Format_ARGB32);
    tile.fill(Qt::red);
    // The stops are of no use to a pattern; the helper is used for its type, and the tile supplies
    // the picture.
    auto pattern = twoStopGradient(pf::Color(0, 0, 0), pf::Color(1, 1, 1), KRVGradient::Pattern);
    pattern->setPatternImage(tile);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        patterned->setFillColor(pattern);
        // The first stop's alpha of 0.25 must appear as its stop-opacity, while the opaque last
        // stop writes no such attribute.
        faded->setFillColor(
            twoStopGradient(pf::Color(1, 0, 0, 0.25), pf::Color(0, 0, 1), KRVGradient::Radial));
    }
    const QByteArray data = doc.exportData();
    EXPECT_TRUE(xmllintAccepts(data));
    // Patterns and gradients share one numbering, so the radial fill is Gradient-1. The tile is
    // embedded as PNG data, which keeps the file independent of other files.
    EXPECT_TRUE(pythonAccepts(data, QStringLiteral(R"(
patterns = list(root.iter(ns + 'pattern'))
assert len(patterns) == 1 and patterns[0].get('id') == 'Gradient-0'
assert patterns[0].get('width') == '4' and patterns[0].get('patternUnits') == 'userSpaceOnUse'
image = patterns[0].find(ns + 'image')
assert image.get('{http://www.w3.org/1999/xlink}href').startswith('data:image/png;base64,')
radial = list(root.iter(ns + 'radialGradient'))
assert len(radial) == 1 and radial[0].get('id') == 'Gradient-1'
stops = list(radial[0])
assert stops[0].get('stop-opacity') == '0.25' and stops[-1].get('stop-opacity') is None
)"))) << data.toStdString();
}

// A definition that places itself (through a damaged file or a script) would place copies
// of itself without end.
TEST(SVGExport, ADefinitionPlacingItselfIsPlacedOnce)
{
    ExportDocument doc;
    auto item = std::make_shared<KRVPartItem>();
    auto square = rectangle({{0, 0, 0}, {10, 10}});
    doc.adopt(*square);
    auto inner = std::make_shared<KRVPart>();
    auto outer = std::make_shared<KRVPart>();
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        square->setIsChild(true);
        item->addShape(square);
        // Closes the loop: the inner part refers to the definition that holds it after addShape.
        // Its offset of 20 mm would set any further copy beside the first.
        inner->setPartItem(item);
        inner->setPosition_x(20);
        inner->setIsChild(true);
        item->addShape(inner);
        outer->setSectionItem(doc.section);
        outer->setLayerItem(doc.layers[0]);
        outer->setPartItem(item);
        outer->makeRealBounds();
    }
    doc.section->shapeManager()->addShape(outer);
    const QByteArray data = doc.exportData();
    EXPECT_TRUE(xmllintAccepts(data));
    // The outer part draws the definition's square once. When the export meets the same definition
    // again inside itself it must stop, or a second rectangle would follow.
    EXPECT_EQ(QString::fromUtf8(data).count(QStringLiteral("<rect ")), 1) << data.toStdString();
    // The definition and the part in it own each other: undone by hand, or both outlive the test.
    const pf::UndoRegistrationPause pause(&doc.undo());
    inner->setPartItem(nullptr);
}

// What the view draws and the file cannot keep is counted shape by shape, members of groups
// included; a shape the file keeps whole counts nothing. The counts read as sentences with
// the number in agreement.
TEST(SVGExport, WhatTheFileDoesNotKeepIsCountedAndTold)
{
    ExportDocument doc;
    doc.add(rectangle({{0, 0, 0}, {10, 10}}));
    auto hatched = doc.add(rectangle({{20, 0, 0}, {10, 10}}));
    // Placed on the second layer, so the counting has to go beyond the first.
    auto shadowed = doc.add(rectangle({{40, 0, 0}, {10, 10}}), 1);
    auto blend = std::make_shared<KRVGroup>();
    // Only the upper member gets a hatch below. It makes the second of the two hatches expected,
    // which a count of top-level shapes alone would miss.
    auto under = rectangle({{0, 20, 0}, {10, 10}});
    auto over = rectangle({{5, 25, 0}, {10, 10}});
    doc.adopt(*under);
    doc.adopt(*over);
    doc.adopt(*blend);
    QImage pixels(4, 4, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    QString error;
    auto image = std::make_shared<KRVImage>();
    image->setImage(KRVPicture::pictureWithImage(pixels, error));
    image->setRectangle({{60, 0, 0}, {8, 8}});
    doc.add(image);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        hatched->setHatchItem(KRVHatchItem::make());
        over->setHatchItem(KRVHatchItem::make());
        shadowed->setHasShadow(true);
        // Children and mode are set before the bounds are made and the group is stored; adopt had
        // already given it its section and layer.
        blend->setChildren({under, over});
        blend->setDrawMode(KRVGroupDrawModeBlend);
        blend->makeRealBounds();
        doc.section->shapeManager()->addShape(blend);
        image->setFlippedVertically(true);
    }

    SVGExportLosses losses;
    ASSERT_TRUE(
        SVGArchiveManager::archiveToDataInSVGType(doc.general, bundleDefaults(), losses, error))
        << error.toStdString();
    // Fields not set here keep their defaults, so the comparison also fails if the export reports
    // a loss of some other kind.
    SVGExportLosses expected;
    expected.hatches = 2;
    expected.shadows = 1;
    expected.blendModes = 1;
    expected.mirroredImages = 1;
    EXPECT_EQ(losses, expected);
    // One line for each kind of loss that occurred, without a line break after the last. Two
    // hatches take the plural and the single losses the singular.
    EXPECT_EQ(SVGDescribeLosses(losses),
              QStringLiteral("2 hatches left out\n1 shadow left out\n"
                             "1 blending group written as a plain group\n"
                             "1 mirrored image written unmirrored"));

    ExportDocument plain;
    plain.add(rectangle({{0, 0, 0}, {10, 10}}));
    // The same losses object is passed again with the counts of the first export still in it, so
    // the export must reset it instead of adding to it.
    ASSERT_TRUE(
        SVGArchiveManager::archiveToDataInSVGType(plain.general, bundleDefaults(), losses, error));
    EXPECT_TRUE(losses.isEmpty());
    // With nothing lost the description is an empty text, not a sentence saying so.
    EXPECT_TRUE(SVGDescribeLosses(losses).isEmpty());
}
