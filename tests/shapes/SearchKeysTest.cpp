/*
 * Checks the values that shapes return through valueForKey for the string keys that search
 * conditions use, such as typeOfShape, colorOfFill and nameOfHatch. Small builders make the
 * polygons, circles and hatched boxes, key() does the lookup, and each test compares the resulting
 * QVariant with the expected one. An invalid QVariant plays the part of nil, for a key that does
 * not apply to the shape; it is kept apart from a valid but empty text and from the number 0. One
 * test also runs a KRVSearchPredicate to show what nil means for a condition.
 */
#include "PolygonTestSupport.h"
#include "ShapeTestSupport.h"

#include "annotations/KRVLetter.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSearchPredicate.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

using shapetest::BoxShape;

namespace {

// The number of points is what matters to the kind test: two must read as a line, three as a
// polygon.
std::shared_ptr<KRVPolygon> polygonOf(const std::vector<KRVPoint>& points)
{
    auto shape = std::make_shared<KRVPolygon>();
    shape->setOutLine(polygontest::vertexes(points, false));
    return shape;
}

// Being a template, it can give the same stretched rectangle to a KRVCircle and a KRVEllipseArc,
// which must answer with different kinds.
template <class Circle> std::shared_ptr<Circle> circleOf(double width, double height)
{
    auto shape = std::make_shared<Circle>();
    shape->setRectangle({{0, 0, 0}, {width, height}});
    return shape;
}

std::shared_ptr<KRVHatchItem> hatchNamed(const QString& name)
{
    auto hatch = KRVHatchItem::make();
    hatch->setHatchName(name);
    return hatch;
}

// An empty name leaves the shape without a hatch item at all, rather than with an item whose name
// is empty. The group test relies on this for its unhatched children.
std::shared_ptr<KRVShape> hatchedBox(const QString& hatch)
{
    auto shape = BoxShape::make(QRectF(0, 0, 1, 1));
    if (!hatch.isEmpty())
        shape->setHatchItem(hatchNamed(hatch));
    return shape;
}

// The name is looked up at run time, so a misspelt key still compiles and shows only in the value
// that comes back.
QVariant key(const KRVShape& shape, const char* name)
{
    return shape.valueForKey(QLatin1String(name));
}

} // namespace

TEST(SearchKeys, TheKindNamesTheClassAndItsForm)
{
    struct Row {
        const char* name;
        std::shared_ptr<KRVShape> shape;
        const char* kind;
    };
    // The class alone does not settle the kind. A KRVCircle of 10 by 10 is a "circle" but one of
    // 10 by 20 an "ellipse", while a KRVEllipseArc of 10 by 20 keeps its own kind. The spline has
    // no points here and must still answer "spline", so its kind cannot depend on a point count.
    const Row rows[] = {
        {"two points make a line", polygonOf({{0, 0, 0}, {5, 5, 0}}), "line"},
        {"three points a polygon", polygonOf({{0, 0, 0}, {5, 5, 0}, {9, 0, 0}}), "polygon"},
        {"a round circle", circleOf<KRVCircle>(10, 10), "circle"},
        {"a stretched circle an ellipse", circleOf<KRVCircle>(10, 20), "ellipse"},
        {"an ellipse arc stays one", circleOf<KRVEllipseArc>(10, 20), "ellipse arc"},
        {"a rectangle", std::make_shared<KRVRectangle>(), "rect"},
        {"a text area", std::make_shared<KRVText>(), "text area"},
        {"a string", std::make_shared<KRVLetter>(), "string"},
        {"a group", std::make_shared<KRVGroup>(), "group"},
        {"a part", std::make_shared<KRVPart>(), "block"},
        {"a straight dimension", std::make_shared<KRVStraightDimension>(), "straight dim"},
        {"a spline never asks for a line", std::make_shared<KRVSpline>(), "spline"},
        {"a class of no kind", BoxShape::make(), "shape"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(key(*row.shape, "typeOfShape"), QVariant(QString::fromLatin1(row.kind)));
    }
}

TEST(SearchKeys, ColoursAnswerTheirTextFormOrAFixedString)
{
    auto shape = BoxShape::make(QRectF(0, 0, 1, 1));
    // A box starts with a black stroke and no fill, so only the stroke has to be cleared to test
    // both missing colours.
    shape->setStrokeColor(std::nullopt);
    EXPECT_EQ(key(*shape, "colorOfFill"), QVariant(QString())) << "no fill";
    EXPECT_EQ(key(*shape, "colorOfStroke"), QVariant(QString())) << "no stroke colour";
    // A missing colour is an empty text and not nil. The difference counts in a search, because
    // nil is equal to nothing, not even to an empty text.
    EXPECT_TRUE(key(*shape, "colorOfFill").isValid());

    shape->setFillColor(pf::Color::redColor());
    shape->setStrokeColor(pf::Color(0, 0, 1, 0.5));
    // The text form has red, green, blue and alpha in that order, each with two decimals, so an
    // alpha of 0.5 reads 0.50.
    EXPECT_EQ(key(*shape, "colorOfFill"), QVariant(QStringLiteral("( 1.00, 0.00, 0.00, 1.00 )")));
    EXPECT_EQ(key(*shape, "colorOfStroke"), QVariant(QStringLiteral("( 0.00, 0.00, 1.00, 0.50 )")));

    // A gradient has no single colour to write out, so the key answers the same fixed text for it.
    shape->setFillColor(KRVGradient::make());
    EXPECT_EQ(key(*shape, "colorOfFill"), QVariant(QStringLiteral("-1")));
}

TEST(SearchKeys, NumbersKeepTheirForms)
{
    auto shape = BoxShape::make(QRectF(0, 0, 4, 3));
    // The real bounds are set to 4.25 by 3.5 while the box itself is 4 by 3, so the two size keys
    // pass only if they read the stored real bounds.
    shape->setRealBounds({{0, 0, 0}, {4.25, 3.5}});
    auto width = std::make_shared<KRVLineWidthItem>();
    width->setLineWidthCode(3);
    auto dash = std::make_shared<KRVDashItem>();
    dash->setDashCode(7);
    shape->setLineWidthItem(width);
    shape->setDashItem(dash);
    EXPECT_EQ(key(*shape, "codeOfLineWidth"), QVariant::fromValue(qint32(3)));
    EXPECT_EQ(key(*shape, "codeOfDash"), QVariant::fromValue(qint32(7)));
    EXPECT_EQ(key(*shape, "boundsOfWidth"), QVariant(4.25));
    EXPECT_EQ(key(*shape, "boundsOfHeight"), QVariant(3.5));

    // Without an item the codes are 0 and not nil. Nil is kept for shapes to which the key does
    // not apply, as the next test shows.
    shape->setLineWidthItem(nullptr);
    shape->setDashItem(nullptr);
    EXPECT_EQ(key(*shape, "codeOfLineWidth"), QVariant::fromValue(qint32(0)));
    EXPECT_EQ(key(*shape, "codeOfDash"), QVariant::fromValue(qint32(0)));

    auto letter = std::make_shared<KRVLetter>();
    letter->setFontSize(2.1);
    // 2.1 has no exact binary form: as a float it is about 2.0999999, which differs from the
    // double 2.1. The check therefore holds only for a size rounded to single precision.
    EXPECT_EQ(key(*letter, "sizeOfFont"), QVariant::fromValue(float(2.1)));
}

TEST(SearchKeys, KeysThatDoNotApplyAreNil)
{
    auto letter = std::make_shared<KRVLetter>();
    // The string does carry a dash item, so the nil it answers for codeOfDash comes from the kind
    // of shape and not from a missing item.
    letter->setDashItem(std::make_shared<KRVDashItem>());
    auto group = std::make_shared<KRVGroup>();
    auto part = std::make_shared<KRVPart>();
    auto box = BoxShape::make();
    struct Row {
        const char* name;
        std::shared_ptr<KRVShape> shape;
        const char* key;
    };
    const Row rows[] = {
        {"a string has no line width", letter, "codeOfLineWidth"},
        {"a string has no dash", letter, "codeOfDash"},
        {"a group has no line width", group, "codeOfLineWidth"},
        {"a part has no dash", part, "codeOfDash"},
        {"a plain shape has no text", box, "contentOfString"},
        {"a plain shape has no font", box, "nameOfFont"},
        {"a plain shape has no part", box, "nameOfPartItem"},
        {"a string has no part", letter, "nameOfPartItem"},
        {"a plain shape has no arrow", box, "styleOfArrow1"},
        {"a dimension without a style has no arrow scale", std::make_shared<KRVStraightDimension>(),
         "scaleOfArrow1"},
        {"no hatch", box, "nameOfHatch"},
        {"no layer", box, "nameOfLayer"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The returned value is printed on failure, since a wrongly valid result is easier to
        // trace when its text is known.
        EXPECT_FALSE(key(*row.shape, row.key).isValid())
            << key(*row.shape, row.key).toString().toStdString();
    }

    // So a condition on a dash code never takes a string, whatever the code.
    for (const qint32 code : {0, 1}) {
        // Code 0 is the telling case. Shapes that merely lack a dash item answer 0, so a string
        // that did the same would match "equal to 0"; its nil matches neither 0 nor 1.
        const KRVSearchPredicate predicate(
            KRVSearchPredicate::Compound::All,
            {{QStringLiteral("codeOfDash"), KRVSearchPredicate::Operator::Equal,
              QVariant::fromValue(code)}});
        EXPECT_FALSE(predicate.evaluate(*letter)) << code;
    }
}

TEST(SearchKeys, TextsNamesAndTheDimensionStyle)
{
    auto letter = std::make_shared<KRVLetter>();
    letter->setLine(QStringLiteral("Room 12"));
    letter->setFontName(QStringLiteral("Helvetica"));
    EXPECT_EQ(key(*letter, "contentOfString"), QVariant(QStringLiteral("Room 12")));
    EXPECT_EQ(key(*letter, "nameOfFont"), QVariant(QStringLiteral("Helvetica")));

    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(QStringLiteral("door"));
    auto part = std::make_shared<KRVPart>();
    // The part has no name of its own for this key; the answer comes from the item it refers to.
    part->setPartItem(item);
    EXPECT_EQ(key(*part, "nameOfPartItem"), QVariant(QStringLiteral("door")));

    auto dimension = std::make_shared<KRVStraightDimension>();
    auto style = std::make_shared<KRVStraightDimensionStyle>();
    style->setArrow1StyleCode(5);
    style->setArrow1Scale(1.5f);
    // Both arrow keys read through the style. Without one the scale is nil, as a row of the
    // previous test checks.
    dimension->setDimensionStyle(style);
    EXPECT_EQ(key(*dimension, "styleOfArrow1"), QVariant::fromValue(qint32(5)));
    EXPECT_EQ(key(*dimension, "scaleOfArrow1"), QVariant::fromValue(1.5f));
    // The expected text is taken from currentString(), so this pins where the key gets its text,
    // not how a dimension is formatted.
    EXPECT_EQ(key(*dimension, "contentOfString"), QVariant(dimension->currentString()));
}

TEST(SearchKeys, AGroupListsEachHatchNameOnceInChildOrder)
{
    struct Row {
        const char* name;
        QStringList hatches; // "" for a child without one
        const char* expected;
    };
    // Each name is followed by a comma and a space, the last one too. For A, B, B the list grows
    // to "A, " and then "A, B, ", and the second B adds nothing. For AB, A the names must be
    // compared whole: looking for "A" inside the text "AB, " would find it and lose the second
    // name.
    const Row rows[] = {
        {"no hatched children", {QString(), QString()}, ""},
        {"one of A, two of B", {"A", "B", "B"}, "A, B, "},
        {"a name inside an earlier one is its own (regression)", {"AB", "A"}, "AB, A, "},
        {"unhatched children are passed over", {QString(), "C", QString(), "A"}, "C, A, "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto group = std::make_shared<KRVGroup>();
        for (const QString& hatch : row.hatches)
            group->addChild(hatchedBox(hatch));
        // A group answers with a string here, unlike a plain shape without a hatch, whose
        // nameOfHatch is nil.
        EXPECT_EQ(key(*group, "nameOfHatch"), QVariant(QString::fromLatin1(row.expected)));
    }
}
