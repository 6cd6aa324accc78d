/*
 * Turns shape records in OpenStep property-list text into shapes, checks what was read, and writes
 * shapes back as text. The tests that read records build their own TextFormDocument, pass text to
 * its readText, and narrow the resulting KRVShape with as<T>() to look at its fields. Binary
 * values such as names, images and archives go into records as hex data made by hexOf or pngHex,
 * or typed in by hand. Beyond the good records, the tests cover refused ones, nesting depth,
 * flags, and the lookup from script name to class. One test also changes the import manager held
 * by the application delegate, which outlives the test, and puts the old one back.
 */
#include "ShapeTextFormSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "app/KRVAppDelegate.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/ImageIO.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVBaseShape.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShadowValue.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

#include <QImage>

#include <climits>
#include <functional>
#include <stdexcept>

namespace {

using textform::TextFormDocument;

// Throws instead of using an ASSERT macro, because those macros return without a value and so work
// only in functions returning void. GoogleTest reports the exception as a failure of the running
// test. The reference borrows from the shared pointer, so it is good only while something still
// owns the shape.
template <class T> T& as(const std::shared_ptr<KRVShape>& shape)
{
    // A null shape also gives a null result here, so it ends in the same exception as a shape of
    // the wrong class.
    T* typed = dynamic_cast<T*>(shape.get());
    if (!typed)
        throw std::runtime_error("the shape is not of the expected class");
    return *typed;
}

// Writes bytes as a property-list data literal: the two bytes of "ab" become <6162>. Names in
// these records are given as data in this form.
QString hexOf(const QByteArray& bytes)
{
    return QStringLiteral("<%1>").arg(QString::fromLatin1(bytes.toHex()));
}

QString pngHex(const QImage& image)
{
    QString error;
    return hexOf(pf::pngData(image, error));
}

// Each record is read, checked, written, read back and written again: the two texts are the
// same, so that what a script reads of a shape makes the same shape again.
TEST(ShapeTextForm, RecordsOfEveryClassReadAndWriteBackTheSame)
{
    TextFormDocument doc;
    const std::shared_ptr<KRVLayerItem> current = doc.layers().currentLayerItem();
    ASSERT_TRUE(current);
    // One record with its expectations. The check receives the shape just read and the dictionary
    // that shape writes, so it can test both directions.
    struct Row {
        const char* name;
        QString record;
        std::function<void(const std::shared_ptr<KRVShape>&, const QVariantMap& written)> check;
    };
    // The size of 3 by 2 is what the pattern image row compares after decoding, and unequal sides
    // would show a swap of width and height.
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const Row rows[] = {
        {"a bare rect", QStringLiteral("{class = rect;}"),
         [&](const auto& shape, const QVariantMap& written) {
             // An ASSERT inside a check returns only from that lambda, so the loop still goes on
             // to write this row's shape and read it again.
             ASSERT_TRUE(dynamic_cast<KRVRectangle*>(shape.get()));
             // The record names no layer, so the shape takes the document's current one.
             EXPECT_EQ(shape->layerItem(), current);
             EXPECT_EQ(shape->layerName(), current->layerName());
             EXPECT_FALSE(shape->strokeColor());
             EXPECT_TRUE(KRVFillIsNil(shape->fillColor()));
             // Without a gFlags entry the shape keeps the flags a newly made rectangle has, which
             // is why the expected value comes from a fresh object and not from a constant.
             EXPECT_EQ(shape->gFlags(), std::make_shared<KRVRectangle>()->gFlags());
             EXPECT_EQ(written.value("class"), "rect");
         }},
        {"circle", QStringLiteral("{class = circle; rectangle = \"{1, 2, 10, 10}\";}"),
         [](const auto& shape, const QVariantMap& written) {
             // The sides are equal, 10 by 10, so this is a circle. The next row differs only in
             // its height of 4 and is written as "ellipse" although its record says circle: the
             // written class follows the geometry, not the name that was read.
             EXPECT_FALSE(as<KRVCircle>(shape).isEllipse());
             EXPECT_EQ(written.value("class"), "circle");
         }},
        {"ellipse written as circle reads as an ellipse",
         QStringLiteral("{class = circle; rectangle = \"{1, 2, 10, 4}\";}"),
         [](const auto& shape, const QVariantMap& written) {
             EXPECT_TRUE(as<KRVCircle>(shape).isEllipse());
             EXPECT_EQ(written.value("class"), "ellipse");
         }},
        {"two vertexes make a line, with the vertex list's defaults",
         QStringLiteral("{class = polygon; outsideLine = {vertexes_points = (\"{0, 0, 0}\", "
                        "\"{5, 5, 0}\");};}"),
         [&](const auto& shape, const QVariantMap& written) {
             // The record says polygon but has two vertexes, so it is written as "line". The
             // stroke, line width and dash come from defaults, the latter two being the items at
             // index 0 of the document's managers.
             const KRVVertexes& outline = *as<KRVPolygon>(shape).outLine();
             EXPECT_EQ(outline.count(), 2u);
             EXPECT_EQ(outline.strokeColor(), pf::Color::blackColor());
             EXPECT_TRUE(outline.canDrawStroke());
             EXPECT_EQ(outline.lineWidthItem(),
                       doc.general()->lineWidthManager()->lineWidthItemAtIndex(0));
             EXPECT_EQ(outline.dashItem(), doc.general()->dashManager()->dashItemAtIndex(0));
             EXPECT_EQ(written.value("class"), "line");
             EXPECT_FALSE(written.contains("insideLines"));
         }},
        {"polygon with a hole",
         QStringLiteral("{class = line; outsideLine = {vertexes_closedPath = 1; vertexes_points = "
                        "(\"{0,0,0}\", \"{9,0,0}\", \"{9,9,0}\");}; insideLines = "
                        "({vertexes_points = (\"{1,1,0}\", \"{2,1,0}\", \"{2,2,0}\"); "
                        "vertexes_canStroke = 0;});}"),
         [](const auto& shape, const QVariantMap& written) {
             // The reverse of the row above: the record says line, but three outer vertexes and a
             // hole make it write "polygon".
             const KRVPolygon& polygon = as<KRVPolygon>(shape);
             ASSERT_TRUE(polygon.hasInside());
             EXPECT_FALSE(polygon.insideLines()->at(0)->canDrawStroke());
             // The hole's vertex list must refer back to the polygon that owns it, not just be
             // stored in it.
             EXPECT_EQ(polygon.insideLines()->at(0)->shape(), shape);
             EXPECT_EQ(written.value("class"), "polygon");
         }},
        {"\"shape\" makes a base shape", QStringLiteral("{class = shape;}"),
         [](const auto& shape, const QVariantMap& written) {
             EXPECT_TRUE(dynamic_cast<KRVBaseShape*>(shape.get()));
             EXPECT_EQ(written.value("class"), "shape");
         }},
        {"an unknown name makes a base shape", QStringLiteral("{class = Rect;}"),
         [](const auto& shape, const QVariantMap&) {
             EXPECT_TRUE(dynamic_cast<KRVBaseShape*>(shape.get()));
         }},
        {"a spline without flags is open",
         QStringLiteral("{class = spline; outsideLine = {curves = ({curveP = \"{1, 2, 0}\"; "
                        "control1 = \"{0, 2, 0}\"; control2 = \"{2, 2, 0}\"; isBreak = 1;}, "
                        "{curveP = \"{5, 5, 0}\";});};}"),
         [](const auto& shape, const QVariantMap&) {
             // With no flags in the record, the curve is neither closed nor smooth at its end.
             const KRVCurves& outline = *as<KRVSpline>(shape).outCurve();
             ASSERT_EQ(outline.count(), 2u);
             EXPECT_FALSE(outline.isPathClosed());
             EXPECT_FALSE(outline.isSmoothEnd());
             EXPECT_TRUE(outline.anchorAtIndex(0)->isBreak());
             // The second anchor gives only curveP = {5, 5, 0}. Its missing control point becomes
             // the zero point and does not fall back to the anchor's own position.
             EXPECT_EQ(outline.anchorAtIndex(1)->control1Point(), KRVPoint{});
         }},
        {"nested groups keep their children in order, on the current layer",
         QStringLiteral("{class = group; group_name = <2d31>; group_children = ("
                        "{class = rect; layerName = <6e6f6e65>;}, {class = group; "
                        "group_children = ({class = marker;}, {class = circle;}); "
                        "group_name = <696e6e6572>;});}"),
         [&](const auto& shape, const QVariantMap& written) {
             // Clip, draw mode and blend mode are absent from the record, so they read as false
             // and zero.
             const KRVGroup& group = as<KRVGroup>(shape);
             EXPECT_FALSE(group.isClip());
             EXPECT_EQ(group.drawMode(), 0u);
             EXPECT_EQ(group.blendMode(), 0u);
             ASSERT_EQ(group.children().size(), 2u);
             // Order matters here: the rectangle comes first and the inner group second, and the
             // same holds for the marker and circle one level down.
             EXPECT_TRUE(dynamic_cast<KRVRectangle*>(group.children()[0].get()));
             EXPECT_TRUE(group.children()[0]->isChild());
             const KRVGroup& inner = as<KRVGroup>(group.children()[1]);
             EXPECT_EQ(inner.groupName(), "inner");
             ASSERT_EQ(inner.children().size(), 2u);
             EXPECT_TRUE(dynamic_cast<KRVMarker*>(inner.children()[0].get()));
             EXPECT_TRUE(dynamic_cast<KRVCircle*>(inner.children()[1].get()));
             // The outer group's name in the record is not written back, while the inner group
             // keeps the name "inner" on reading.
             EXPECT_FALSE(written.contains("group_name"));
             const QVariantMap child = written.value("group_children").toList().at(0).toMap();
             // The first child's record does carry a layerName, yet the child is written without
             // one.
             EXPECT_FALSE(child.contains("layerName"));
         }},
        {"the ellipse arc's own rectangle and angle decide",
         QStringLiteral("{class = \"ellipse arc\"; rectangle = \"{0, 0, 4, 2}\"; "
                        "rect_rotationAngle = 10; eArc_rect = \"{1, 1, 8, 3}\"; "
                        "eArc_rotationAngle = 30; eArc_startAngle = 15; eArc_endAngle = 75;}"),
         [](const auto& shape, const QVariantMap& written) {
             // The record gives two rectangles and two angles that disagree. The eArc_ values win:
             // the width is 8, not 4, and the rotation is 30, not 10.
             const KRVEllipseArc& arc = as<KRVEllipseArc>(shape);
             EXPECT_EQ(arc.rectangle().size.width, 8);
             EXPECT_EQ(arc.rotationAngle(), 30);
             EXPECT_EQ(arc.startAngle(), 15);
             // On writing, both keys get the same rectangle, so the disagreement does not survive
             // a round trip.
             EXPECT_EQ(written.value("rectangle"), written.value("eArc_rect"));
         }},
        {"a gradient of only its type",
         QStringLiteral("{class = rect; fillColor = {gradient_type = 1;};}"),
         [](const auto& shape, const QVariantMap& written) {
             // The fill is kept in a named local because get_if returns a pointer into it, which
             // must stay valid for the checks below.
             const KRVFill fill = shape->fillColor();
             const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
             // Two conditions are needed: the first is null when the fill holds another
             // alternative, the second when it holds a gradient pointer that is empty.
             ASSERT_TRUE(gradient && *gradient);
             EXPECT_EQ((*gradient)->gradientType(), 1u);
             EXPECT_EQ((*gradient)->countOfValues(), 0);
             EXPECT_EQ((*gradient)->gradientAlpha(), 0);
             EXPECT_EQ((*gradient)->rPosition().x, 0);
             EXPECT_EQ((*gradient)->sPoint().y, 0);
             EXPECT_TRUE((*gradient)->patternImage().isNull());
             // A gradient without a pattern image still writes the key, with the largest 64-bit
             // integer in place of image data. The round trip below then has to read that number
             // as no image.
             EXPECT_EQ(written.value("fillColor").toMap().value("gradient_pImage"),
                       QVariant(qint64(LLONG_MAX)));
         }},
        {"a gradient with stops and a pattern image",
         QStringLiteral("{class = rect; fillColor = {gradient_values = ((\"( 1, 0, 0, 1 )\", "
                        "0), (\"( 0, 0, 1, 1 )\", 1, 0.25)); gradient_pImage = %1; "
                        "gradient_alpha = 0.5;};}")
             .arg(pngHex(picture)),
         [](const auto& shape, const QVariantMap&) {
             const KRVFill fill = shape->fillColor();
             const auto& gradient = std::get<std::shared_ptr<KRVGradient>>(fill);
             ASSERT_EQ(gradient->countOfValues(), 2);
             // The ratio is the third item of a stop. The first stop has only two items and gets
             // 0.5; the second gives 0.25 itself.
             EXPECT_EQ(gradient->objectInValuesAtIndex(0)->ratio(), 0.5);
             EXPECT_EQ(gradient->objectInValuesAtIndex(1)->ratio(), 0.25);
             EXPECT_EQ(gradient->patternImage().size(), QSize(3, 2));
         }},
        {"a rectangle to six decimals, its angle in single precision, radii by %g",
         QStringLiteral("{class = rect; rectangle = \"{1.1234567, 2, 3.5, 4}\"; "
                        "rect_rotationAngle = 0.1; rect_x_radius = 1.23456789; "
                        "rect_y_radius = 2;}"),
         [](const auto& shape, const QVariantMap& written) {
             const KRVRectangle& rect = as<KRVRectangle>(shape);
             // Only closeness is asked for, since coordinates are written with six decimals:
             // 1.1234567 becomes 1.123457. Rounding happens on the first write, so the second
             // write gives the same text.
             EXPECT_NEAR(rect.rectangle().origin.x, 1.1234567, 1e-6);
             // 0.1 has no exact binary form, and its float and double values differ. Comparing
             // with double(0.1f) shows that the angle passed through single precision.
             EXPECT_EQ(rect.rotationAngle(), double(0.1f));
             EXPECT_EQ(written.value("rectangle"), "{1.123457, 2.000000, 3.500000, 4.000000}");
             // %g keeps six significant digits, not six decimals, so 1.23456789 becomes "1.23457",
             // whereas a coordinate would have kept one digit more.
             EXPECT_EQ(written.value("rect_x_radius"), "1.23457");
         }},
        {"a shadow, colours and flags",
         QStringLiteral("{class = arc; strokeColor = \"( 1, 0, 0, 1 )\"; fillColor = \"( 0, 1, "
                        "0, 0.5 )\"; shadow = (\"{2, -3}\", 4, \"( 0, 0, 0, 1 )\", 1); "
                        "arc_points = (\"{0,0,0}\", \"{5,0,0}\", \"{0,5,0}\", \"{1,1,0}\", "
                        "\"{9,9,9}\"); arc_clockwise = YES; gFlags = 4227858433;}"),
         [](const auto& shape, const QVariantMap&) {
             // The record's gFlags, 4227858433, is above the largest signed 32-bit integer,
             // 2147483647, but fits in 32 unsigned bits.
             const KRVArc& arc = as<KRVArc>(shape);
             EXPECT_TRUE(arc.clockwise());
             // Points count from zero, so pAt3 is the fourth entry, {1,1,0}, and not the fifth,
             // {9,9,9}.
             EXPECT_EQ(arc.pAt3(), (KRVPoint{1, 1, 0}));
             EXPECT_TRUE(arc.hasShadow());
             EXPECT_EQ(arc.shadowValue()->shadowSize().height, -3);
             EXPECT_EQ(arc.shadowValue()->shadowType(), 1u);
             EXPECT_EQ(arc.strokeColor(), pf::Color(1, 0, 0, 1));
             EXPECT_EQ(std::get<pf::Color>(arc.fillColor()).alphaComponent(), 0.5);
         }},
        {"marker",
         QStringLiteral("{class = marker; marker_centerPoint = \"{3, 4, 0}\"; "
                        "marker_code = 5; marker_scale = 2.5; "
                        "marker_rotationAngle = 45;}"),
         [](const auto& shape, const QVariantMap&) {
             const KRVMarker& marker = as<KRVMarker>(shape);
             EXPECT_EQ(marker.markerCode(), 5);
             // 2.5 is exact in binary, so plain equality works in single precision. The same goes
             // for the 0.5 values in the image and text rows.
             EXPECT_EQ(marker.markerScale(), 2.5f);
         }},
        {"image",
         QStringLiteral("{class = image; rectangle = \"{0, 0, 30, 20}\"; image_value = "
                        "%1; image_vertically_flipped = 1; image_fraction = 0.5;}")
             .arg(pngHex(picture)),
         [](const auto& shape, const QVariantMap&) {
             const KRVImage& image = as<KRVImage>(shape);
             ASSERT_TRUE(image.image());
             EXPECT_TRUE(image.flippedVertically());
             EXPECT_EQ(image.fraction(), 0.5f);
         }},
        {"one-line text",
         QStringLiteral("{class = string; string = <e6969ce5ad97>; "
                        "string_origin = \"{1, 2, 0}\"; sString_fontName = "
                        "Osaka; sString_fontSize = 5; sString_kerning = 0.5;}"),
         [](const auto& shape, const QVariantMap&) {
             const KRVLetter& letter = as<KRVLetter>(shape);
             // The string entry is UTF-8 data: six bytes in the record make two characters of
             // three bytes each.
             EXPECT_EQ(letter.line(), QString::fromUtf8("\xe6\x96\x9c\xe5\xad\x97"));
             EXPECT_EQ(letter.origin(), (KRVPoint{1, 2, 0}));
             EXPECT_EQ(letter.fontName(), "Osaka");
             EXPECT_EQ(letter.kerning(), 0.5f);
         }},
        {"text area",
         QStringLiteral("{class = \"text area\"; rectangle = \"{0, 0, 40, 20}\"; "
                        "text_width_inset = 1.5; text_hight_inset = 2;}"),
         [](const auto& shape, const QVariantMap& written) {
             const KRVText& text = as<KRVText>(shape);
             // The inset's key is spelled text_hight_inset, and that spelling is the one the
             // reader takes, so it is part of the format.
             EXPECT_EQ(text.insetHeight(), 2);
             // The record has no text_contents, yet an empty text area still writes archived data
             // under that key.
             EXPECT_TRUE(written.value("text_contents").toByteArray().size() > 0);
         }},
        {"a dimension that shows the user's text keeps it",
         QStringLiteral("{class = \"straight dim\"; gFlags = %1; dim_str = <6162>; "
                        "sDim_points = (\"{0,0,0}\", \"{10,0,0}\", \"{10,5,0}\", \"{0,5,0}\"); "
                        "sDim_distance = 5;}")
             .arg(std::make_shared<KRVStraightDimension>()->gFlags() |
                  KRVShape::isNumberStringFlag),
         [](const auto& shape, const QVariantMap& written) {
             // The record's gFlags are a new dimension's flags plus isNumberStringFlag, so only
             // that bit differs from the default. With it set, dim_str is the text shown: <6162>
             // gives "ab", and it is written back as data.
             const KRVStraightDimension& dim = as<KRVStraightDimension>(shape);
             EXPECT_TRUE(dim.isNumberString());
             EXPECT_EQ(dim.currentString(), "ab");
             EXPECT_EQ(written.value("dim_str"), QByteArray("ab"));
         }},
        {"a measured dimension reads the text into the number string and measures",
         QStringLiteral(
             "{class = \"straight dim\"; dim_str = <3939>; dim_str_origin = \"{1e54, "
             "1e54, 0}\"; sDim_points = (\"{0,0,0}\", \"{10,0,0}\", \"{10,5,0}\", "
             "\"{0,5,0}\"); dim_style = {dimStyle_className = KRVStraightDimensionStyle; "
             "dimStyle_name = <6d696e65>; dimStyle_dsFlags = 12345;};}"),
         [](const auto& shape, const QVariantMap& written) {
             // No gFlags here, so the dimension measures. The text <3939> still lands in the
             // number string as "99", but the text shown comes from the geometry and must differ
             // from it.
             const KRVStraightDimension& dim = as<KRVStraightDimension>(shape);
             EXPECT_FALSE(dim.isNumberString());
             EXPECT_EQ(dim.numberString(), "99");
             EXPECT_NE(dim.currentString(), "99");
             // A very large origin such as 1e54 is finite, so it is kept as given and not refused
             // or clamped.
             EXPECT_EQ(dim.numOrigin().x, 1e54);
             const auto style =
                 std::dynamic_pointer_cast<KRVStraightDimensionStyle>(dim.dimensionStyle());
             ASSERT_TRUE(style);
             EXPECT_EQ(style->styleName(), "mine");
             EXPECT_EQ(style->dsFlags(), 12345);
             // The style refers back to the dimension that holds it, so a style made from a record
             // has to be attached and not merely stored.
             EXPECT_EQ(style->dimension().get(), &dim);
             // The flags are an integer in the style but are written as text, hence the comparison
             // with "12345".
             EXPECT_EQ(written.value("dim_style").toMap().value("dimStyle_dsFlags"), "12345");
         }},
        {"angle dimension",
         QStringLiteral("{class = \"angle dim\"; aDim_radius = 5; "
                        "aDim_startAngle = 10; aDim_angle = 60; "
                        "aDim_centerPoint = \"{1, 1, 0}\";}"),
         [](const auto& shape, const QVariantMap&) {
             const KRVAngleDimension& dim = as<KRVAngleDimension>(shape);
             EXPECT_EQ(dim.angle(), 60);
             EXPECT_EQ(dim.centerOPoint(), (KRVPoint{1, 1, 0}));
             // The record has no dim_style, and the dimension must have a style all the same.
             EXPECT_TRUE(dim.dimensionStyle());
         }},
        {"leader note and its style's name",
         QStringLiteral("{class = label; leader_vertexes = {vertexes_points = (\"{0,0,0}\", "
                        "\"{5,5,0}\");}; dim_style = {dimStyle_className = KRVLeaderNoteStyle; "
                        "lStyle_name = <6e6f7465>; lStyle_arrow_1_code = 3;};}"),
         [](const auto& shape, const QVariantMap&) {
             const KRVLeaderNote& note = as<KRVLeaderNote>(shape);
             EXPECT_EQ(note.vertexes()->count(), 2u);
             // A leader note's style takes its name from lStyle_name, and a balloon's from
             // bStyle_name, while the straight dimension above uses dimStyle_name.
             EXPECT_EQ(note.dimensionStyle()->styleName(), "note");
             EXPECT_EQ(note.dimensionStyle()->arrow1StyleCode(), 3);
         }},
        {"balloon and its style's name",
         QStringLiteral("{class = balloon; balloon_radius = 4; balloon_vertexes = "
                        "{vertexes_points = (\"{0,0,0}\", \"{4,4,0}\");}; dim_style = "
                        "{dimStyle_className = KRVBalloonStyle; bStyle_name = <6261>;};}"),
         [](const auto& shape, const QVariantMap&) {
             const KRVBalloon& balloon = as<KRVBalloon>(shape);
             EXPECT_EQ(balloon.radius(), 4);
             EXPECT_TRUE(std::dynamic_pointer_cast<KRVBalloonStyle>(balloon.dimensionStyle()));
             EXPECT_EQ(balloon.dimensionStyle()->styleName(), "ba");
         }},
        {"a part's y ratio only under its capital key",
         QStringLiteral("{class = block; part_item = <6e6f6e65>; part_x_ratio = 2; "
                        "part_y_ratio = 3; part_angle = 30;}"),
         [](const auto& shape, const QVariantMap& written) {
             const KRVPart& part = as<KRVPart>(shape);
             // A part_item that matches nothing in the document leaves the part without an item
             // but does not refuse the record.
             EXPECT_FALSE(part.partItem());
             EXPECT_EQ(part.ratio_x(), 2.0f);
             // The lowercase part_y_ratio = 3 is ignored, so the ratio stays 1, while the
             // lowercase part_x_ratio = 2 is read. The y ratio is written under Part_y_ratio, and
             // a change to either key's case would change what existing records mean.
             EXPECT_EQ(part.ratio_y(), 1.0f);
             EXPECT_EQ(written.value("Part_y_ratio"), 1.0f);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const std::shared_ptr<KRVShape> shape = doc.readText(row.record, error);
        // Failing here ends the whole test, so the rows after this one are not run.
        ASSERT_TRUE(shape) << error.toStdString();
        const QVariantMap written = shape->dictionaryOfArchiveShapeWithGeneral(doc.general().get());
        row.check(shape, written);
        const QString text = doc.writeText(*shape);
        const std::shared_ptr<KRVShape> again = doc.readText(text, error);
        ASSERT_TRUE(again) << error.toStdString();
        // The second text is compared with the first one written, not with the row's record,
        // because writing adds defaults and may change the class, as when circle becomes ellipse.
        EXPECT_EQ(doc.writeText(*again).toStdString(), text.toStdString());
    }
}

// A record whose style class is no style class still gives the dimension a style of its kind,
// without which it could not be drawn.
TEST(ShapeTextForm, AStyleOfAnyOtherClassGivesTheStyleOfTheDimensionsKind)
{
    TextFormDocument doc;
    // KRVDimensionStyle is the telling case: it is a style and can be constructed, but it is not
    // the straight kind that this dimension needs.
    for (const char* className : {"QObject", "KRVShape", "KRVDimensionStyle"}) {
        SCOPED_TRACE(className);
        QString error;
        const auto shape = doc.readText(
            QStringLiteral("{class = \"straight dim\"; dim_style = {dimStyle_className = %1;};}")
                .arg(QLatin1StringView(className)),
            error);
        ASSERT_TRUE(shape) << error.toStdString();
        const auto& dim = as<KRVStraightDimension>(shape);
        EXPECT_TRUE(std::dynamic_pointer_cast<KRVStraightDimensionStyle>(dim.dimensionStyle()));
        EXPECT_EQ(dim.dimensionStyle()->dimension().get(), &dim);
    }
}

// Archived data inside a record are outside bytes: data that is not the archive of a format
// text or of a text leaves the new style's formatter and an empty text area.
TEST(ShapeTextForm, ArchivedDataThatIsNoFormatOrTextLeavesTheDefaults)
{
    TextFormDocument doc;
    // The bytes begin with the header of a binary property list, so a test of the header alone
    // would let them through; it is the content after it that cannot be unarchived.
    const QString garbage = hexOf(QByteArrayLiteral("bplist00 not an archive"));
    QString error;
    const auto dim =
        doc.readText(QStringLiteral("{class = \"straight dim\"; dim_style = {dimStyle_className = "
                                    "KRVStraightDimensionStyle; dimStyle_numFormatter = %1;};}")
                         .arg(garbage),
                     error);
    ASSERT_TRUE(dim) << error.toStdString();
    const auto style =
        std::dynamic_pointer_cast<KRVDimensionStyle>(as<KRVDimension>(dim).dimensionStyle());
    // The expected formatter comes from a newly constructed style, so the check follows the
    // default if that changes.
    EXPECT_EQ(style->numberFormatter(), KRVDimensionStyle().numberFormatter());

    const auto text = doc.readText(
        QStringLiteral("{class = \"text area\"; text_contents = %1;}").arg(garbage), error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_TRUE(as<KRVText>(text).contents().string().isEmpty());
}

// The selected and child bits of "gFlags" are the making context's: a top-level shape whose
// record sets them is still listed by its section, unselected, and can be deleted.
TEST(ShapeTextForm, FlagsOfTheMakingContextStayAsTheyAre)
{
    TextFormDocument doc;
    QString error;
    // The flags start from a new rectangle's own value, so the selected and child bits are the
    // only difference from the default.
    const auto shape =
        doc.readText(QStringLiteral("{class = rect; rectangle = \"{0, 0, 5, 5}\"; gFlags = %1;}")
                         .arg(std::make_shared<KRVRectangle>()->gFlags() |
                              KRVShape::isSelectedFlag | KRVShape::isChildFlag),
                     error);
    ASSERT_TRUE(shape) << error.toStdString();
    EXPECT_FALSE(shape->isSelected());
    EXPECT_FALSE(shape->isChild());
    // Reading does not list the shape in the section; adding it is a separate step. The count of 1
    // afterwards also shows that the template's section starts empty.
    doc.section->shapeManager()->addShape(shape);
    EXPECT_EQ(shape->sectionItem(), doc.section);
    EXPECT_EQ(doc.section->shapes().size(), 1u);
    shape->removeFromSectionItem();
    EXPECT_TRUE(doc.section->shapes().empty());
}

// A malformed record is refused whole, with a reason, and leaves the document as it was.
TEST(ShapeTextForm, MalformedRecordsAreRefusedWhole)
{
    TextFormDocument doc;
    // One pixel beyond the side limit and only one pixel high, so the picture has few pixels in
    // all and it is the length of a side that gets it refused.
    QImage wide(pf::maxDecodedImageSide + 1, 1, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    const QString widePng = pngHex(wide);
    // The faults are of several kinds: a wrong type, such as an array for a rectangle; a shadow of
    // three items where four are read above; a layer name as plain text instead of data; a number
    // out of range, since 1e999 exceeds what a double can hold; and bytes that are no image. Some
    // sit inside a child or a curve, where the outer record must be refused too.
    const QString records[] = {
        QStringLiteral("{class = rect; rectangle = (1, 2, 3, 4);}"),
        QStringLiteral("{class = rect; rect_x_radius = {a = 1;};}"),
        QStringLiteral("{class = rect; shadow = (\"{1, 1}\", 2, \"( 0, 0, 0, 1 )\");}"),
        QStringLiteral("{class = rect; fillColor = <00ff>;}"),
        QStringLiteral("{class = rect; layerName = walls;}"),
        QStringLiteral("{class = rect; gFlags = (1);}"),
        QStringLiteral("{class = (rect);}"),
        QStringLiteral("{class = group; group_children = ({class = rect;}, text);}"),
        QStringLiteral("{class = group; group_children = ({class = rect; hatchName = x;});}"),
        QStringLiteral("{class = spline; outsideLine = {curves = ({curveP = (1);});};}"),
        QStringLiteral("{class = polygon; insideLines = (1);}"),
        QStringLiteral("{class = rect; rectangle = \"{1e999, 0, 1, 1}\";}"),
        QStringLiteral("{class = image; image_value = <0102>;}"),
        QStringLiteral("{class = image; image_value = %1;}").arg(widePng),
        QStringLiteral("{class = rect; fillColor = {gradient_pImage = %1;};}").arg(widePng),
        QStringLiteral("{class = \"straight dim\"; dim_style = dim;}"),
    };
    const long hatches = long(doc.general()->hatchManager()->items().size());
    // Clears whatever making the document may have left to undo, so that canUndo at the end speaks
    // only of the refused records.
    doc.document->undoManager()->removeAllActions();
    for (const QString& record : records) {
        // Shortened because the records that embed the wide picture carry its whole hex text.
        SCOPED_TRACE(record.left(120).toStdString());
        // Declared anew for each record, so a reason left by an earlier one cannot satisfy the
        // check below.
        QString error;
        EXPECT_FALSE(doc.readText(record, error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(long(doc.general()->hatchManager()->items().size()), hatches);
    EXPECT_FALSE(doc.document->undoManager()->canUndo());
}

// A hatch that only the document of the last copy knows is copied into the document once,
// however many shapes of the record use it; a refused record copies nothing.
TEST(ShapeTextForm, AHatchOfTheLastCopiedDocumentIsCopiedOnce)
{
    TextFormDocument doc;
    TextFormDocument copied;
    auto hatch = std::make_shared<KRVHatchItem>();
    hatch->setHatchName(QStringLiteral("only there"));
    copied.general()->hatchManager()->addHatchItem(hatch);
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    // The import manager belongs to the shared delegate and outlives this test, so the old one is
    // kept to be put back.
    const std::shared_ptr<KRVGeneralManager> before = delegate.importGeneral();
    delegate.setImportGeneral(copied.general());
    const QString name = hexOf(QByteArrayLiteral("only there"));
    const long count = long(doc.general()->hatchManager()->items().size());
    QString error;

    // The hatch name is good and the rectangle is not. The count must stay the same, so copying
    // the hatch has to wait until the whole record is accepted.
    EXPECT_FALSE(doc.readText(
        QStringLiteral("{class = rect; hatchName = %1; rectangle = (1);}").arg(name), error));
    EXPECT_EQ(long(doc.general()->hatchManager()->items().size()), count);

    // QString::arg replaces every %1, so both children name the same hatch within one record. The
    // single rectangle read next uses it again when the document already has its copy.
    const auto group = doc.readText(
        QStringLiteral("{class = group; group_children = ({class = rect; hatchName = %1;}, "
                       "{class = circle; hatchName = %1;});}")
            .arg(name),
        error);
    const auto single =
        doc.readText(QStringLiteral("{class = rect; hatchName = %1;}").arg(name), error);
    // Restored before the ASSERTs, which return early on failure and would otherwise leave the
    // delegate pointing at this test's document.
    delegate.setImportGeneral(before);
    ASSERT_TRUE(group && single) << error.toStdString();
    // Three shapes over two reads use the hatch, and the document gains exactly one.
    ASSERT_EQ(long(doc.general()->hatchManager()->items().size()), count + 1);
    const auto added =
        doc.general()->hatchManager()->hatchItemFromName(QStringLiteral("only there"));
    // Compares pointers: the document must hold its own copy, not share the object of the other
    // document.
    EXPECT_NE(added, hatch);
    EXPECT_EQ(as<KRVGroup>(group).children()[0]->hatchItem(), added);
    EXPECT_EQ(as<KRVGroup>(group).children()[1]->hatchItem(), added);
    EXPECT_EQ(single->hatchItem(), added);
}

// Groups nest as deep as a property list can, and no deeper.
TEST(ShapeTextForm, GroupsNestAsDeepAsThePropertyListGoes)
{
    TextFormDocument doc;
    // Builds from the inside out: depth 0 is a bare rectangle, and each step wraps the text in one
    // group. A step adds a dictionary and an array, so depth 200 means 401 nested containers.
    const auto nested = [](int depth) {
        QString text = QStringLiteral("{class = rect;}");
        for (int i = 0; i < depth; ++i)
            text = QStringLiteral("{class = group; group_children = (%1);}").arg(text);
        return text;
    };
    QString error;
    std::shared_ptr<KRVShape> shape = doc.readText(nested(200), error);
    ASSERT_TRUE(shape) << error.toStdString();
    int depth = 0;
    while (const auto* group = dynamic_cast<const KRVGroup*>(shape.get())) {
        ASSERT_EQ(group->children().size(), 1u);
        // The assignment takes hold of the child before it lets go of the outer group, so walking
        // down while releasing each level is sound. The group pointer must not be used after this
        // line.
        shape = group->children()[0];
        ++depth;
    }
    // The walk stops at the innermost rectangle, which is no group, so the count equals the number
    // of groups that were read.
    EXPECT_EQ(depth, 200);
    // This text has maxDepth groups around the rectangle, so its dictionaries alone already nest
    // one deeper than the limit, without counting the arrays.
    EXPECT_FALSE(doc.readText(nested(pf::PropertyList::maxDepth), error));
    EXPECT_FALSE(error.isEmpty());
}

// The lookup returns a function that makes the object, so the test calls it and asks the result
// for its coder name. Case and spaces count: "Rect", "rect " and the empty name do not find the
// rectangle and give "KRVShape" instead. Different names may share a class, as "ellipse" gives
// KRVCircle.
TEST(ShapeTextForm, ScriptClassNamesComparedExactly)
{
    struct Row {
        const char* script;
        const char* className;
    };
    for (const Row& row :
         {Row{"rect", "KRVRectangle"}, Row{"ellipse", "KRVCircle"}, Row{"line", "KRVPolygon"},
          Row{"text area", "KRVText"}, Row{"block", "KRVPart"}, Row{"Rect", "KRVShape"},
          Row{"rect ", "KRVShape"}, Row{"", "KRVShape"}}) {
        SCOPED_TRACE(row.script);
        EXPECT_EQ(
            KRVShape::classFromScriptName(QString::fromUtf8(row.script))()->classNameForCoder(),
            QLatin1StringView(row.className));
    }
}

} // namespace
