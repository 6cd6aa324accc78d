/*
 * Reads small SVG documents held in strings and checks what the importer makes of them: page
 * mapping, layers, shapes, attributes, clips, masks and filters. Typically a test builds the
 * source, hands it to SVGImportRead or SVGFileReader, and asserts that the read succeeded before
 * it touches a result. It then either asks one element by id for its shape, which comes back in
 * file units, or looks at the shapes placed in the section, which are in page millimetres with y
 * pointing up. Tables of rows run through one loop, where SCOPED_TRACE names the row that failed.
 */
#include "SVGImportFixture.h"

#include "annotations/KRVLetter.h"
#include "curves/KRVVertexes.h"
#include "exchange/svg/import/SVGParse_filter.h"
#include "exchange/svg/import/SVGParse_polyline.h"
#include "exchange/svg/import/SVGParse_svg.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShadowValue.h"
#include "support/PointExpectations.h"

#include <QPointF>

#include <algorithm>
#include <vector>

namespace {

// Millimetres in one file unit, 25.4 / 72: the importer counts 72 units to the inch, so a width of
// 100 becomes 35.28 mm.
constexpr double A = 0.35277777777778;

// The cast is to a reference, so a root of another type throws std::bad_cast at once instead of
// carrying a null pointer on.
SVGParse_svg& rootOf(const SVGImportRead& read)
{
    return dynamic_cast<SVGParse_svg&>(*read.delegate->rootSVG());
}

// Takes a file point to page coordinates through the root element's transform, with no shape
// involved, so the page mapping can be checked apart from the geometry. The transform is planar,
// hence z is 0.
KRVPoint mapped(SVGImportRead& read, QPointF filePoint)
{
    const QPointF p = rootOf(read).transformWithGeneral(*read.general).transformPoint(filePoint);
    return {p.x(), p.y(), 0};
}

// Asks the element itself, before the root's page mapping is applied: a rect at (10, 20) still has
// its origin there. Null is a valid answer, given for an element that draws nothing.
std::shared_ptr<KRVShape> shapeOf(SVGImportRead& read, const QString& id)
{
    return read.graphic(id).shapeWithGeneral(*read.general);
}

// Imported shapes land in the document's second section, hence index 1. Unlike the results of
// shapeOf, these have been through the page mapping and have their layers. The list is returned by
// value, but its pointers share the shapes with the document.
std::vector<std::shared_ptr<KRVShape>> sectionShapes(const SVGImportRead& read)
{
    return read.general->sectionManager()->items()[1]->shapes();
}

// For tests that need their own size, view box or namespaces on the root element. Both texts go in
// with one arg call, which does not scan inserted text again, so a percent sign in the attributes
// cannot be mistaken for a place marker.
QString svgRoot(const QString& attributes, const QString& body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' %1>%2</svg>")
        .arg(attributes, body);
}

// With a size given, the page's middle is the section's origin and y turns from down to up. On the
// 210 x 297 mm page the file's top left corner (0, 0) therefore lands at (-105, 148.5).
TEST(SVGImportPage, ThePageMapsOntoTheSectionAndSetsTheSheet)
{
    // The paper size is compared only in rows with sheet type 9; the A4 row leaves it at zero.
    struct Row {
        const char* name;
        const char* attributes;
        QPointF filePoint;
        KRVPoint expected;
        long sheetType;
        NSSize paper;
    };
    // In the second row the scale is 100 / 200 = 0.5, and (200, 0) lies 100 units right of the
    // view box's middle and 50 above it, which gives (50 * A, 25 * A). With a size in percent the
    // 200 x 100 view box is the page itself, so the same point lands twice as far out. Without a
    // size nothing is centred: (10, 20) only changes its scale and the sign of y.
    const Row rows[] = {
        {"a size in millimetres without view box",
         "width='210mm' height='297mm'",
         {0, 0},
         {-105, 148.5, 0},
         9,
         {210, 297}},
        {"a view box scales by the page width over its own",
         "width='100' height='50' "
         "viewBox='0 0 200 100'",
         {200, 0},
         {100 * 0.5 * A, 50 * 0.5 * A, 0},
         9,
         {100 * A, 50 * A}},
        {"the view box's middle lands on the origin",
         "width='100' height='50' "
         "viewBox='0 0 200 100'",
         {100, 50},
         {0, 0, 0},
         9,
         {100 * A, 50 * A}},
        {"a view box of zero width is ignored",
         "width='100' height='50' viewBox='0 0 0 100'",
         {50, 25},
         {0, 0, 0},
         9,
         {100 * A, 50 * A}},
        {"a size in percent takes the view box's size",
         "width='100%' height='100%' "
         "viewBox='0 0 200 100'",
         {200, 0},
         {100 * A, 50 * A, 0},
         9,
         {200 * A, 100 * A}},
        {"no size gives an A4 sheet", "", {10, 20}, {10 * A, -20 * A, 0}, 4, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row needs a read of its own, since both the mapping and the sheet come from the
        // root element. The body stays empty because neither depends on a shape.
        SVGImportRead read(svgRoot(QString::fromLatin1(row.attributes), {}));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        expectPoint(mapped(read, row.filePoint), row.expected);
        const std::shared_ptr<KRVFormItem> form = read.general->formItem();
        EXPECT_EQ(form->sheetType(), row.sheetType);
        if (row.sheetType == 9) {
            EXPECT_NEAR(form->paperWidth(), row.paper.width, 1e-4);
            EXPECT_NEAR(form->paperHeight(), row.paper.height, 1e-4);
        }
    }
}

// Here the data is read as one group for a document that already exists. With the view box in
// force the scale would be 0.5, and the rect's corner would land at (-25 * A, 12.5 * A) with sides
// of 5 * A; the expected origin and sides of 10 * A rule that out.
TEST(SVGImportPage, ADroppedFileIgnoresTheViewBox)
{
    QString error;
    // An untouched document from the template plays the one the file is dropped on.
    const auto general = SVGFileReader::generalManagerFromNewFileTemplate(nullptr, error);
    ASSERT_TRUE(general) << error.toStdString();
    // The rect's lower left corner is the file point (50, 25): the page middle without the
    // view box.
    const auto group =
        SVGFileReader::readGroupFromData(svgRoot("width='100' height='50' viewBox='0 0 200 100'",
                                                 "<rect x='50' y='15' width='10' height='10'/>")
                                             .toUtf8(),
                                         *general, error);
    ASSERT_TRUE(group) << error.toStdString();
    const auto* members = dynamic_cast<KRVGroup*>(group.get());
    ASSERT_TRUE(members);
    // The rect must sit directly in the returned group, so that the group's bounds checked below
    // are the rect's own.
    ASSERT_EQ(members->children().size(), 1u);
    expectPoint(group->realBounds().origin, {0, 0, 0}, 1e-9);
    expectPoint({group->realBounds().size.width, group->realBounds().size.height, 0},
                {10 * A, 10 * A, 0}, 1e-9);
}

// The same body is read twice, and only the Inkscape attributes on the root differ. In the plain
// file a top-level group with an id hands its children to a layer of that name and disappears as a
// group, while the group without an id stays one. In the editor's file all three groups stay
// groups.
TEST(SVGImportLayers, GroupsWithIdsBecomeLayersUnlessAnEditorWroteTheFile)
{
    const QString body =
        QStringLiteral("<g id='L1'><rect width='1' height='1'/><rect width='2' height='2'/></g>"
                       "<g id='L2'><circle r='1'/></g><g><rect width='1' height='1'/></g>"
                       "<rect width='3' height='3'/>");
    {
        SVGImportRead read(svgRoot("width='100' height='100'", body));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        const auto& layers = read.general->layerManager()->items();
        // Two layers from the file and at least one from the template; the indexes below rely on
        // this.
        ASSERT_GE(layers.size(), 3u);
        // The layer list runs opposite to the file: L2 comes later in the file but stands first,
        // and the template's layer follows both.
        EXPECT_EQ(layers[0]->layerName(), QStringLiteral("L2"));
        EXPECT_EQ(layers[1]->layerName(), QStringLiteral("L1"));
        // This layer's name comes from the template, so the expected texts are built from it
        // rather than written out.
        const std::shared_ptr<KRVLayerItem> first = layers[2];
        QStringList placed;
        for (const auto& shape : sectionShapes(read))
            placed << shape->classNameForCoder() + QStringLiteral(" on ") +
                          shape->layerItem()->layerName();
        // Drawing order follows the layers; what matters is where each shape went.
        QStringList expected{"KRVRectangle on L1", "KRVRectangle on L1", "KRVCircle on L2",
                             "KRVGroup on " + first->layerName(),
                             "KRVRectangle on " + first->layerName()};
        // With both lists sorted, the comparison is about pairs of class and layer, and it still
        // counts duplicates such as the two rectangles on L1.
        placed.sort();
        expected.sort();
        EXPECT_EQ(placed.join(u','), expected.join(u','));
    }
    {
        SVGImportRead read(svgRoot("width='100' height='100' "
                                   "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' "
                                   "inkscape:version='1.0'",
                                   body));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        QStringList classes;
        for (const auto& shape : sectionShapes(read))
            classes << shape->classNameForCoder();
        // Nothing is sorted here: the three groups and the loose rect must also come in the order
        // of the file.
        EXPECT_EQ(classes, (QStringList{"KRVGroup", "KRVGroup", "KRVGroup", "KRVRectangle"}));
    }
}

// A second layer named 0 would show up in the sorted names, and a rect sent elsewhere would show
// up in the sorted pairs. The name "back" is not in the template, so that layer is added.
TEST(SVGImportLayers, AGroupNamedAfterALayerTheDocumentHasFillsThatLayer)
{
    // The form this program writes: one group per layer, the first layer last, and the
    // template's layer "0" among them.
    const QString file = QStringLiteral(
        "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" x=\"0.0\" y=\"0.0\" "
        "width=\"210mm\" height=\"297mm\" viewBox=\"0.0, 0.0, 595.276, 841.89\">\n"
        "<g id=\"back\">\n<circle cx=\"100\" cy=\"100\" r=\"5\"/>\n</g>"
        "<g id=\"0\">\n<rect x=\"10\" y=\"10\" width=\"20\" height=\"10\"/>\n"
        "<rect x=\"40\" y=\"10\" width=\"20\" height=\"10\"/>\n</g>\n</svg>");
    SVGImportRead read(file);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    QStringList names;
    for (const auto& layer : read.general->layerManager()->items())
        names << layer->layerName();
    names.sort();
    EXPECT_EQ(names, (QStringList{"0", "back"}));
    QStringList placed;
    for (const auto& shape : sectionShapes(read))
        placed << shape->classNameForCoder() + QStringLiteral(" on ") +
                      shape->layerItem()->layerName();
    placed.sort();
    EXPECT_EQ(placed, (QStringList{"KRVCircle on back", "KRVRectangle on 0", "KRVRectangle on 0"}));
}

// Dissolving a group into a layer must not lose its transform, so the children take it over. The
// clipPath stands after the group that uses it, which means its id can only be resolved once the
// later element has been parsed.
TEST(SVGImportLayers, AGroupThatBecomesALayerStillMovesItsChildren)
{
    SVGImportRead read(svgRoot("width='100' height='100'",
                               "<g id='L' transform='translate(10,0)'>"
                               "<rect x='50' y='40' width='10' height='10'/></g>"
                               "<g id='C' transform='translate(10,0)' clip-path='url(#c)'>"
                               "<rect width='5' height='5'/></g>"
                               "<clipPath id='c'><rect width='4' height='4'/></clipPath>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto shapes = sectionShapes(read);
    // Two shapes, not three: the rect of L and the clip group of C. The rect inside the clipPath
    // is not drawn on its own.
    ASSERT_EQ(shapes.size(), 2u);
    // File (60, 50) is the rect's lower left corner after the move: 10 right of the middle.
    expectPoint(shapes[0]->realBounds().origin, {10 * A, 0, 0}, 1e-9);
    // A clipped group stays whole on its layer.
    const auto* clipped = dynamic_cast<KRVGroup*>(shapes[1].get());
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->drawMode(), KRVGroupDrawModeClip);
    EXPECT_EQ(clipped->layerItem()->layerName(), QStringLiteral("C"));
}

// The first child asks for a language that cannot match, and the second has an empty
// requiredExtensions, which counts as not met. The circle has no condition, so it is taken, and
// the rect after it is left out although it would apply too.
TEST(SVGImportLayers, ASwitchDrawsOnlyItsFirstChildThatApplies)
{
    SVGImportRead read(svgRoot("width='100' height='100'",
                               "<switch><rect systemLanguage='zz-nowhere' width='1' height='1'/>"
                               "<rect requiredExtensions='' width='2' height='2'/>"
                               "<circle r='3'/><rect width='4' height='4'/></switch>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto shapes = sectionShapes(read);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(dynamic_cast<KRVCircle*>(shapes[0].get()));
}

// The shapes are fetched by id and are in file units, so positions and sizes equal the attribute
// values. Corner radii are the exception: they are already page lengths and carry the factor A.
TEST(SVGImportShapes, BasicShapesGiveTheirGeometry)
{
    SVGImportRead read(svgDocument(
        "<rect id='r' x='10' y='20' width='30' height='40'/>"
        "<rect id='rx' width='30' height='40' rx='5'/>"
        "<rect id='big' width='30' height='40' rx='50' ry='60'/>"
        "<g transform='scale(2 3)'><rect id='scaled' width='30' height='40' rx='5'/></g>"
        "<circle id='c' cx='5' cy='6' r='2'/><ellipse id='e' cx='5' cy='6' rx='2' ry='3'/>"
        "<line id='l' x1='1' y1='2' x2='3' y2='4'/>"
        "<polyline id='pl' points='1,2 3,4 5,6'/><polygon id='pg' points='1 2 3 4 5 6'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto rect = std::dynamic_pointer_cast<KRVRectangle>(shapeOf(read, "r"));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->rectangle(), (KRVRect{{10, 20, 0}, {30, 40}}));
    EXPECT_EQ(rect->radiusOfX(), 0);
    // Corner radii are lengths on the page: moving the rectangle there leaves them alone.
    const auto rounded = std::dynamic_pointer_cast<KRVRectangle>(shapeOf(read, "rx"));
    EXPECT_NEAR(rounded->radiusOfX(), 5 * A, 1e-12);
    EXPECT_NEAR(rounded->radiusOfY(), 5 * A, 1e-12); // ry defaults to rx
    // A radius cannot exceed half its side: rx 50 is cut to 30 / 2 = 15, and ry 60 to 40 / 2 = 20.
    const auto clamped = std::dynamic_pointer_cast<KRVRectangle>(shapeOf(read, "big"));
    EXPECT_NEAR(clamped->radiusOfX(), 15 * A, 1e-12);
    EXPECT_NEAR(clamped->radiusOfY(), 20 * A, 1e-12);
    // The group's scale goes into the radii axis by axis: 5 * 2 = 10 across and, with ry taken
    // from rx, 5 * 3 = 15 down.
    const auto scaled = std::dynamic_pointer_cast<KRVRectangle>(shapeOf(read, "scaled"));
    EXPECT_NEAR(scaled->radiusOfX(), 10 * A, 1e-12);
    EXPECT_NEAR(scaled->radiusOfY(), 15 * A, 1e-12);
    const auto circle = std::dynamic_pointer_cast<KRVCircle>(shapeOf(read, "c"));
    ASSERT_TRUE(circle);
    // A circle is held by its bounding box: centre 5 less radius 2 gives x 3, centre 6 less 2
    // gives y 4, and each side is twice the radius.
    EXPECT_EQ(circle->rectangle(), (KRVRect{{3, 4, 0}, {4, 4}}));
    const auto ellipse = std::dynamic_pointer_cast<KRVCircle>(shapeOf(read, "e"));
    EXPECT_EQ(ellipse->rectangle(), (KRVRect{{3, 3, 0}, {4, 6}}));
    struct Row {
        const char* id;
        std::vector<KRVPoint> points;
        bool closed;
    };
    // Line, polyline and polygon end up in the same class and differ in their vertexes and the
    // closed flag. A closed outline does not repeat its first point, so the polygon's three points
    // stay three vertexes.
    for (const Row& row : {Row{"l", {{1, 2, 0}, {3, 4, 0}}, false},
                           Row{"pl", {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}, false},
                           Row{"pg", {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}, true}}) {
        SCOPED_TRACE(row.id);
        const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(shapeOf(read, row.id));
        ASSERT_TRUE(polygon);
        expectPoints(polygon->outLine()->vertexes(), row.points);
        EXPECT_EQ(polygon->outLine()->isPathClosed(), row.closed);
    }
}

// An element that draws nothing gives a null shape rather than an empty one. The ellipse has only
// rx, and its missing ry is not filled in from it. The rect inHidden has no display property of
// its own; it is hidden through its parent, even when asked directly.
TEST(SVGImportShapes, SizesThatDrawNothingMakeNoShape)
{
    SVGImportRead read(svgDocument("<rect id='w0' width='0' height='5'/>"
                                   "<rect id='neg' width='-3' height='5'/>"
                                   "<circle id='r0' r='0'/><ellipse id='ry0' rx='3'/>"
                                   "<rect id='hidden' width='3' height='3' display='none'/>"
                                   "<g style='display:none'><rect id='inHidden' width='3' "
                                   "height='3'/></g>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    for (const char* id : {"w0", "neg", "r0", "ry0", "hidden", "inHidden"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(shapeOf(read, id));
    }
    // The hidden group must not leave an empty group behind in the section either.
    EXPECT_TRUE(sectionShapes(read).empty());
}

// Numbers are read in pairs until one cannot be read, and the pairs complete by then are kept.
// 1e400 is beyond the range of a double, so that row ends after (1, 2) and never reaches 5,6. In
// 10-20-30-40 the minus signs both end one number and start the next, without a separator.
TEST(SVGImportShapes, PointsTextsSplitAtAnyWhiteSpaceAndByTheNumberGrammar)
{
    struct Row {
        const char* name;
        const char* text;
        std::vector<KRVPoint> points;
    };
    const Row rows[] = {
        {"pairs with commas", "10,20 30,40", {{10, 20, 0}, {30, 40, 0}}},
        {"line feeds and tabs separate", "10\n20\n30\t40", {{10, 20, 0}, {30, 40, 0}}},
        {"a sign starts a number", "10-20-30-40", {{10, -20, 0}, {-30, -40, 0}}},
        {"a last x without y is dropped", "1 2 3", {{1, 2, 0}}},
        {"a refused number ends the list", "1,2 1e400,0 5,6", {{1, 2, 0}}},
        {"garbage gives nothing", "abc", {}},
        {"empty gives nothing", "", {}},
    };
    // The empty document is here only to supply the manager that pointsFromString takes.
    SVGImportRead read(svgDocument({}));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString unit;
        expectPoints(
            SVGParse_polyline::pointsFromString(QString::fromLatin1(row.text), *read.manager, unit),
            row.points);
    }
}

TEST(SVGImportAttributes, PresentationPropertiesReachTheShape)
{
    // An absent stroke is std::nullopt, while fill='none' is an empty KRVFill. The two need
    // different handling because a fill that is not given at all is black.
    struct Row {
        const char* name;
        const char* attributes;
        KRVFill fill;
        std::optional<pf::Color> stroke;
    };
    const pf::Color black(0, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    // The general opacity is only the fallback for each paint: with opacity 0.5 and fill-opacity
    // 0.8 the fill's alpha is 0.8, not the product 0.4. Values out of range are cut to 0 and 1, so
    // 7 gives an opaque fill and -2 a fully transparent stroke, which still counts as a stroke.
    const Row rows[] = {
        {"nothing given: black fill, no stroke", "", black, std::nullopt},
        {"fill none and a red stroke", "fill='none' stroke='red'", KRVFill(), pf::Color(1, 0, 0)},
        {"opacity sets both alphas", "fill='#00ff00' stroke='blue' opacity='0.5'",
         green.withAlphaComponent(0.5), blue.withAlphaComponent(0.5)},
        {"fill-opacity wins over opacity", "fill='#00ff00' opacity='0.5' fill-opacity='0.8'",
         green.withAlphaComponent(0.8), std::nullopt},
        {"a percentage is a fraction", "fill='#00ff00' opacity='50%'",
         green.withAlphaComponent(0.5), std::nullopt},
        {"opacities are clamped",
         "fill='#00ff00' fill-opacity='7' stroke='blue' "
         "stroke-opacity='-2'",
         green, blue.withAlphaComponent(0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SVGImportRead read(svgDocument(QStringLiteral("<rect id='r' width='1' height='1' %1/>")
                                           .arg(QString::fromLatin1(row.attributes))));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        const auto shape = shapeOf(read, "r");
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->fillColor(), row.fill);
        EXPECT_EQ(shape->strokeColor(), row.stroke);
        // No row gives a stroke-width, so the shape must share the document's first width item,
        // even when it has no stroke.
        EXPECT_EQ(shape->lineWidthItem(),
                  read.general->lineWidthManager()->lineWidthItemAtIndex(0));
    }
}

// The same two paths are read into three kinds of document. The wide path comes first in the file,
// so a width carried over from the element before would show up on the plain one.
TEST(SVGImportAttributes, AnAbsentWidthNeverTakesTheWidthOfTheElementBefore)
{
    const QString body = QStringLiteral("<path id='wide' d='M0 0 L10 0' stroke='black' "
                                        "stroke-width='10'/>"
                                        "<path id='plain' d='M0 5 L10 5' stroke='black'/>");
    // Opened as a new drawing: the wide path gets a width of its own, the plain one the
    // template's first width.
    SVGImportRead read(svgDocument(body));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto first = read.general->lineWidthManager()->lineWidthItemAtIndex(0);
    ASSERT_TRUE(first);
    EXPECT_NEAR(shapeOf(read, "wide")->lineWidthItem()->lineWidth(), 10 * 25.4 / 72, 1e-9);
    // Pointers are compared here: the plain path must share the template's item, not hold another
    // one of equal width.
    EXPECT_EQ(shapeOf(read, "plain")->lineWidthItem(), first);

    // Into a document with widths of its own: the nearest one, and its first one.
    QString error;
    const auto general = SVGFileReader::generalManagerFromNewFileTemplate(nullptr, error);
    ASSERT_TRUE(general) << error.toStdString();
    const auto widths = general->lineWidthManager();
    // The template's widths have to go first, or one of them could be picked instead of the two
    // added below.
    while (!widths->items().empty())
        widths->removeLineWidthItemAtIndex(0);
    // The wide path's 10 units are 3.53 mm, which is 0.03 away from 3.5 but 3.4 away from 0.13.
    // Since 0.13 is added first, it is also the one a path without a width takes.
    for (const double widthMm : {0.13, 3.5}) {
        auto item = std::make_shared<KRVLineWidthItem>();
        item->setLineWidth(widthMm);
        widths->addLineWidthItem(item);
    }
    // The third argument makes the read use this document, with the widths just set, instead of a
    // new one.
    SVGImportRead into(svgDocument(body), {}, general);
    ASSERT_TRUE(into.ok) << into.error.toStdString();
    EXPECT_DOUBLE_EQ(shapeOf(into, "wide")->lineWidthItem()->lineWidth(), 3.5);
    EXPECT_DOUBLE_EQ(shapeOf(into, "plain")->lineWidthItem()->lineWidth(), 0.13);

    // Into a document without widths: the wide path's width is added, the plain path has
    // none rather than the one just added.
    const auto bare = SVGFileReader::generalManagerFromNewFileTemplate(nullptr, error);
    ASSERT_TRUE(bare) << error.toStdString();
    while (!bare->lineWidthManager()->items().empty())
        bare->lineWidthManager()->removeLineWidthItemAtIndex(0);
    SVGImportRead empty(svgDocument(body), {}, bare);
    ASSERT_TRUE(empty.ok) << empty.error.toStdString();
    EXPECT_TRUE(shapeOf(empty, "wide")->lineWidthItem());
    EXPECT_FALSE(shapeOf(empty, "plain")->lineWidthItem()) << "the document had no first width";
}

// The text's fill goes into the letter's stroke colour, so red is expected there and not the blue
// of the stroke attribute.
TEST(SVGImportAttributes, ALetterTakesFontAnchorAndSpacing)
{
    SVGImportRead read(svgDocument("<text id='t' fill='red' stroke='blue' font-family='Arial' "
                                   "font-size='12' text-anchor='end' letter-spacing='2' "
                                   "kerning='3'>x</text>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto shape = std::make_shared<KRVLetter>();
    KRVLetter& letter = *shape;
    letter.setAttributesFromSVGGraphic(read.graphic("t"), *read.general);
    EXPECT_EQ(letter.strokeColor(), pf::Color(1, 0, 0));
    EXPECT_EQ(letter.fontName(), QStringLiteral("Arial"));
    // The size is divided by A rather than multiplied: 12 * 72 / 25.4 = 34.0157.
    EXPECT_NEAR(letter.fontSize(), 34.0157, 1e-4);
    EXPECT_EQ(letter.stringPlacement(), 3u);
    // With both attributes present, kerning='3' decides; the letter-spacing of 2 shows neither
    // here nor in the expansion.
    EXPECT_EQ(letter.kerning(), 3.0f);
    EXPECT_EQ(letter.expansion(), 0.0f);
}

// From the outside in, an element with both attributes is a mask group holding a clip group
// holding the content. In both kinds of group the content is the first child, and the clip outline
// or the mask is the last.
TEST(SVGImportClipping, ClipAndMaskWrapTheirShapes)
{
    SVGImportRead read(svgDocument(
        "<clipPath id='c'><rect width='4' height='4'/></clipPath>"
        "<clipPath id='moved' transform='translate(10,0)'><rect width='4' height='4'/></clipPath>"
        "<mask id='m'><rect width='6' height='6'/><circle r='2'/></mask>"
        "<g id='g' clip-path='url(#c)' mask='url(#m)'><rect width='1' height='1'/>"
        "<rect width='2' height='2'/></g>"
        "<rect id='r' width='1' height='1' clip-path='url(#c)' mask='url(#m)'/>"
        "<rect id='unknown' width='1' height='1' clip-path='url(#nothing)'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();

    // A group and a shape are wrapped alike: the clip group inside the mask group, the
    // clip's own outline never drawn as content.
    for (const char* id : {"g", "r"}) {
        SCOPED_TRACE(id);
        const auto masked = std::dynamic_pointer_cast<KRVGroup>(shapeOf(read, id));
        ASSERT_TRUE(masked);
        EXPECT_EQ(masked->drawMode(), KRVGroupDrawModeMask);
        ASSERT_EQ(masked->children().size(), 2u);
        const auto clipped = std::dynamic_pointer_cast<KRVGroup>(masked->children()[0]);
        ASSERT_TRUE(clipped);
        EXPECT_EQ(clipped->drawMode(), KRVGroupDrawModeClip);
        ASSERT_EQ(clipped->children().size(), 2u);
        // Child 1 is the outline of clipPath c, a plain rectangle; child 0 is what gets clipped.
        EXPECT_TRUE(dynamic_cast<KRVRectangle*>(clipped->children()[1].get()));
        // The mask's two shapes, shown only inside its region.
        const auto region = std::dynamic_pointer_cast<KRVGroup>(masked->children()[1]);
        ASSERT_TRUE(region);
        EXPECT_EQ(region->drawMode(), KRVGroupDrawModeClip);
        // The region's first child gathers the mask's rect and circle in one group, which is why
        // two shapes are counted there.
        const auto content = std::dynamic_pointer_cast<KRVGroup>(region->children().front());
        ASSERT_TRUE(content);
        EXPECT_EQ(content->children().size(), 2u);
    }

    // A clipPath can be asked for its shape by id too, and its own transform is part of the
    // answer: the rect starts at 10, not 0.
    const auto moved = std::dynamic_pointer_cast<KRVRectangle>(shapeOf(read, "moved"));
    ASSERT_TRUE(moved);
    expectPoint(moved->realBounds().origin, {10, 0, 0}, 1e-9);
    // A reference to an id the file does not have is dropped, so the rect comes back with no group
    // around it.
    EXPECT_TRUE(dynamic_cast<KRVRectangle*>(shapeOf(read, "unknown").get()));
}

// Following such a reference without a stop would recurse forever. The inner reference is dropped
// while the outer one still counts, so r is clipped once and s is masked once.
TEST(SVGImportClipping, AClipOrMaskNamingItselfGivesNoClipAndTheReadEnds)
{
    SVGImportRead read(
        svgDocument("<clipPath id='c'><rect width='4' height='4' clip-path='url(#c)'/></clipPath>"
                    "<mask id='m'><g mask='url(#m)'><rect width='4' height='4'/></g></mask>"
                    "<rect id='r' width='1' height='1' clip-path='url(#c)'/>"
                    "<rect id='s' width='1' height='1' mask='url(#m)'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto clipped = std::dynamic_pointer_cast<KRVGroup>(shapeOf(read, "r"));
    ASSERT_TRUE(clipped);
    // The clip's own rect is not clipped again by itself.
    EXPECT_TRUE(dynamic_cast<KRVRectangle*>(clipped->children().back().get()));
    const auto masked = std::dynamic_pointer_cast<KRVGroup>(shapeOf(read, "s"));
    ASSERT_TRUE(masked);
    const auto region = std::dynamic_pointer_cast<KRVGroup>(masked->children().back());
    ASSERT_TRUE(region);
    const auto maskGroup = std::dynamic_pointer_cast<KRVGroup>(region->children().front());
    ASSERT_TRUE(maskGroup);
    // Masking a second time would make this a mask group; normal mode shows that the inner url(#m)
    // added nothing.
    EXPECT_EQ(maskGroup->drawMode(), KRVGroupDrawModeNormal);
}

// The chain of primitives becomes a single shadow value: the blur gives the radius, the offset the
// size and the flood the colour.
TEST(SVGImportFilters, PrimitivesFoldIntoOneShadow)
{
    SVGImportRead read(svgDocument(
        "<defs><filter id='f'><feGaussianBlur stdDeviation='3'/><feOffset dx='2' dy='4'/>"
        "<feFlood flood-color='black'/><feComposite in2='x' operator='in'/></filter>"
        "<filter id='offsetOnly'><feOffset dx='1' dy='1'/></filter></defs>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto* filter = dynamic_cast<SVGParse_filter*>(read.manager->svgFilterWithKey("f"));
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->shadow()->shadowBlurRadius(), 3);
    EXPECT_EQ(filter->shadow()->shadowSize(), (NSSize{2, 4}));
    EXPECT_EQ(filter->shadow()->shadowColor(), pf::Color(0, 0, 0));
    EXPECT_EQ(filter->shadow()->shadowType(), 0u);
    const auto* offsetOnly =
        dynamic_cast<SVGParse_filter*>(read.manager->svgFilterWithKey("offsetOnly"));
    ASSERT_TRUE(offsetOnly);
    // A default shadow is built for comparison, so the test follows the defaults of the class
    // instead of repeating them. A filter with only an offset must leave blur and colour as they
    // are there.
    const KRVShadowValue defaults;
    EXPECT_EQ(offsetOnly->shadow()->shadowBlurRadius(), defaults.shadowBlurRadius());
    EXPECT_EQ(offsetOnly->shadow()->shadowColor(), defaults.shadowColor());
}

} // namespace

TEST(SVGImportAttributes, AFileOpenedAsANewDrawingKeepsItsOwnWidths)
{
    // The template lists the standard widths; a file opened on its own must not have its
    // 10-unit stroke drawn at the nearest of them (2 mm) but at its own 3.53 mm; a stroke
    // without a width takes the first, 0.13 mm.
    QString error;
    const std::shared_ptr<KRVGeneralManager> general = SVGFileReader::readNewDocumentFromData(
        svgDocument("<path d='M0 0 L10 0' stroke='black' stroke-width='10'/>"
                    "<path d='M0 5 L10 5' stroke='black'/>")
            .toUtf8(),
        QStringLiteral("/x.svg"), nullptr, error);
    ASSERT_TRUE(general) << error.toStdString();
    const auto& shapes = general->sectionManager()->items()[1]->shapes();
    ASSERT_EQ(shapes.size(), 2u);
    std::vector<double> widths;
    // A shape without a width item counts as 0, so it fails the checks below instead of
    // dereferencing null here.
    for (const auto& shape : shapes)
        widths.push_back(shape->lineWidthItem() ? shape->lineWidthItem()->lineWidth() : 0);
    // Sorting by width frees the checks from the order of the shapes in the section.
    std::sort(widths.begin(), widths.end());
    EXPECT_NEAR(widths[0], 0.13, 1e-6) << "no width given: the first";
    EXPECT_NEAR(widths[1], 10 * 25.4 / 72, 1e-6);
}
