/*
 * Drives shapes the way a script does and checks the outcome from both sides: what the script gets
 * back and what the C++ shape holds. A ScriptedSection carries a test's document; shapes are made
 * in it from a class name and a record of keys, their properties are read and set by path, and
 * commands are run on one reference or a list. Its errorNumber and errorText tell how a request
 * ended, so they are read before the next request replaces them; a request that succeeds sets the
 * number back to 0. The table-driven tests mostly run their rows against one shared section, so
 * the order of rows can matter: a refused row is measured against the state earlier rows left.
 */
#include "ScriptedSection.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVLetter.h"
#include "curves/KRVStrokePath.h"
#include "geometry/GeometryTestSupport.h"
#include "platform/PropertyList.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShadowValue.h"
#include "support/PointExpectations.h"
#include "view/KRVTabViewItem.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using D = KRVScriptDescriptor;

// Pass only shapes that derive from KRVRectangle: the result of the cast is dereferenced at once,
// so a null or unrelated shape would crash instead of failing the test. Circles and ellipses are
// passed here too, and for them the result is the box around the whole curve.
KRVRect rectOf(const std::shared_ptr<KRVShape>& shape)
{
    return std::dynamic_pointer_cast<KRVRectangle>(shape)->rectangle();
}

// The rectangles compared are computed from centres, radii and setters, so they are matched within
// 1e-9 and not exactly. A mismatch is recorded and the test goes on.
void expectRect(const KRVRect& actual, const KRVRect& expected)
{
    EXPECT_TRUE(geometry_test::rectsNear("actual", "expected", actual, expected, 1e-9));
}

} // namespace

// Three sources of attributes are tried in turn: managers that have a current item, managers whose
// current index is -1, and a record whose layer name is not found. The layer used in the last case
// must be the same current layer that a record without a layer name gets.
TEST(ShapeScripting, AShapeMadeWithoutAttributesTakesTheCurrentOnes)
{
    ScriptedSection s;
    EXPECT_FALSE(s.make(QStringLiteral("rect")));
    EXPECT_EQ(s.errorNumber, -10008) << "a rect needs its four values; a refused make adds nothing";
    const auto shape = s.makeRect(0, 0, 1, 1);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->strokeColor(), pf::Color::blackColor());
    EXPECT_EQ(shape->layerItem(), s.layers().currentLayerItem());
    EXPECT_EQ(shape->dashItem(), s.general().dashManager()->currentDashItemWithShape(shape.get()));
    EXPECT_EQ(shape->lineWidthItem(),
              s.general().lineWidthManager()->currentLineWidthItemWithShape(shape.get()));
    // The make must have finished the shape: one still marked as being created would not count as
    // an ordinary shape of the sheet.
    EXPECT_FALSE(shape->isCreating());

    // The managers following the layer: the layer's own.
    s.general().dashManager()->setCurrentIndex(-1);
    s.general().lineWidthManager()->setCurrentIndex(-1);
    // A second shape is needed for this state, because the first was made while both managers
    // still had a current item.
    const auto second = s.makeRect(0, 0, 1, 1);
    ASSERT_TRUE(second);
    // The expected items are read from the layer the shape itself is on, so the check holds
    // whichever dash and line width that layer has.
    EXPECT_EQ(second->dashItem(), second->layerItem()->dashItem());
    EXPECT_EQ(second->lineWidthItem(), second->layerItem()->lineWidthItem());

    // A layer the document does not know: the shape is still filed, on the current layer.
    const auto unknown = s.make(QStringLiteral("rect"), {{"scriptingLayerName", "nowhere"},
                                                         {"xOrigin", 0.0},
                                                         {"yOrigin", 0.0},
                                                         {"widthOfRectangle", 1.0},
                                                         {"heightOfRectangle", 1.0}});
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->layerItem(), s.layers().currentLayerItem());
}

// One shape goes through the whole table. After the first row its line width has code 5, and the
// rows that follow are refused or concern the dash, so that width must last to the end of the
// loop. The later part covers attributes that are null and lists of the wrong length for the
// shadow size.
TEST(ShapeScripting, CodesOfLineWidthAndDashAndTheShadowSize)
{
    ScriptedSection s;
    const auto shape = s.makeRect(0, 0, 10, 10);
    ASSERT_TRUE(shape);
    // The path can be kept for the whole test, as neither a line width nor a dash changes the list
    // the rectangle is filed under. A change of geometry can do so for a circle, whose path has to
    // be taken again.
    const QString path = ScriptedSection::pathOf(*shape);
    KRVLineWidthManager& widths = *s.general().lineWidthManager();

    // A new drawing has the predefined line widths and dashes only: a code that none of its
    // items carries is refused, naming the codes there are, and the shape keeps its own (it was
    // left without a line width, or given dash 2 for any code).
    const char* const widthCodes =
        "code is out of range: scriptingLineWidthCode takes the codes 1 to 9, not %1.";
    const char* const dashCodes =
        "code is out of range: scriptingDashCode takes the codes 1 to 15, not %1.";
    // A null refusal means that the code is accepted. Otherwise it is the expected error text with
    // %1 still open: code 16 for a dash ends the text with "1 to 15, not 16."
    struct Row {
        const char* name;
        const char* key;
        qint32 code;
        const char* refusal;
    } rows[] = {
        {"a line width code of the drawing is used", "scriptingLineWidthCode", 5, nullptr},
        {"line width 10 is no SXF width", "scriptingLineWidthCode", 10, widthCodes},
        {"line width 99", "scriptingLineWidthCode", 99, widthCodes},
        {"line width 0", "scriptingLineWidthCode", 0, widthCodes},
        {"line width -5", "scriptingLineWidthCode", -5, widthCodes},
        {"line width 11, a user's width the drawing has not", "scriptingLineWidthCode", 11,
         widthCodes},
        {"a dash code of the drawing is used", "scriptingDashCode", 3, nullptr},
        {"dash 16 is no SXF line type", "scriptingDashCode", 16, dashCodes},
        {"dash 99", "scriptingDashCode", 99, dashCodes},
        {"dash 0", "scriptingDashCode", 0, dashCodes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString key = path + QLatin1Char('/') + QLatin1String(row.key);
        // Both items are held before the set, whichever of the two the row is about, so a refused
        // line width code that disturbed the dash would show as well, and the other way round.
        const auto lineWidth = shape->lineWidthItem();
        const auto dash = shape->dashItem();
        const D before = s.get(key);
        s.set(key, D::integer(row.code));
        if (!row.refusal) {
            EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
            // Reading the code back matters as much as the error number: a set that answered
            // success but stored another item would fail here.
            EXPECT_EQ(s.get(key).int32Value(), row.code);
            continue;
        }
        // A refusal is checked in three ways: the error and its text, the identity of the items
        // the shape holds, and the value a script reads afterwards.
        EXPECT_EQ(s.errorNumber, -10007);
        EXPECT_EQ(s.errorText, QString::fromLatin1(row.refusal).arg(row.code));
        EXPECT_EQ(shape->lineWidthItem(), lineWidth);
        EXPECT_EQ(shape->dashItem(), dash);
        EXPECT_EQ(s.get(key), before);
    }
    // The first row set code 5 and no later row may have replaced it. The comparison is with the
    // manager's own item, so the shape must share that item and not hold a lookalike.
    EXPECT_EQ(shape->lineWidthItem(), widths.lineWidthItemFromSxfCode(5));

    // A make given such a code adds nothing.
    const auto count = s.section->shapes().size();
    // The four values of the rectangle are all given, so the one reason to refuse this record is
    // its line width code. That is why -10007 is expected and not the -10008 of an incomplete
    // record.
    EXPECT_FALSE(s.make(QStringLiteral("rect"), {{"scriptingLineWidthCode", 10},
                                                 {"xOrigin", 0.0},
                                                 {"yOrigin", 0.0},
                                                 {"widthOfRectangle", 1.0},
                                                 {"heightOfRectangle", 1.0}}));
    EXPECT_EQ(s.errorNumber, -10007);
    EXPECT_EQ(s.section->shapes().size(), count);

    // A shape without an item still answers a number, but not the same one for both keys: -1 for
    // the dash and LONG_MAX for the line width. The second is read straight from the shape and as
    // a 64-bit number, since where long has 64 bits the value would not fit the 32-bit read used
    // for the dash.
    shape->setDashItem(nullptr);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingDashCode")).int32Value(), -1);
    shape->setLineWidthItem(nullptr);
    EXPECT_EQ(shape->valueForKey(QStringLiteral("scriptingLineWidthCode")).toLongLong(), LONG_MAX);

    const NSSize before = shape->shadowValue()->shadowSize();
    shape->setValueForKey(QVariantList{3.0}, QStringLiteral("scriptingShadowSize"));
    EXPECT_EQ(shape->shadowValue()->shadowSize().width, before.width) << "one item is ignored";
    // Only the first two items count, as width and height: 3, 4, 5 gives a size of 3 by 4 and the
    // 5 is dropped. A list of one item changes nothing, so two is the least that has an effect.
    shape->setValueForKey(QVariantList{3.0, 4.0, 5.0}, QStringLiteral("scriptingShadowSize"));
    EXPECT_EQ(shape->shadowValue()->shadowSize().width, 3.0);
    EXPECT_EQ(shape->shadowValue()->shadowSize().height, 4.0);
}

// The list a shape is filed under is worked out from its present geometry, and a path contains the
// name of that list. A path taken before such a change therefore names the wrong list afterwards.
TEST(ShapeScripting, TheElementKeyFollowsTheGeometryAndAGroupChildIsSpecifiedInItsGroup)
{
    ScriptedSection s;
    const auto circle = s.make(QStringLiteral("circle"),
                               {{"xCenter", 0.0}, {"yCenter", 0.0}, {"scriptingRadius", 5.0}});
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->containerProperty(), QStringLiteral("circles"));
    const QString asCircle = ScriptedSection::pathOf(*circle);
    EXPECT_TRUE(asCircle.contains(QStringLiteral("/circles[")));

    // The circle was made with radius 5. A vertical radius of 3 makes the two radii differ, so the
    // same object leaves the circles and joins the ellipses.
    s.set(asCircle + QStringLiteral("/verticalRadius"), D::real(3));
    EXPECT_EQ(circle->containerProperty(), QStringLiteral("ellipses"));
    // The path is asked for again after the change, because the one held in asCircle still says
    // circles.
    const QString asEllipse = ScriptedSection::pathOf(*circle);
    EXPECT_TRUE(asEllipse.contains(QStringLiteral("/ellipses[")));
    // Both counts are checked: the shape must have left the one list as well as entered the other,
    // and must not be counted in both.
    EXPECT_EQ(s.countOfShapes(QStringLiteral("circles")), 0);
    EXPECT_EQ(s.countOfShapes(QStringLiteral("ellipses")), 1);

    // The group is wired by hand: the parent link and the child flag are both set before the
    // container is asked for. The local pointer keeps the group alive while the circle refers to
    // it.
    auto group = std::make_shared<KRVGroup>();
    group->setSectionItem(s.section);
    circle->setParents(group);
    circle->setIsChild(true);
    EXPECT_EQ(circle->container(), group);
    // A child's specifier must lead through its group, so the container is identified by the
    // group's own ID under the key groups and not by the sheet.
    const auto reference = circle->objectSpecifier();
    ASSERT_TRUE(reference.containerSpecifier);
    EXPECT_EQ(reference.containerSpecifier->uniqueID, group->uniqueID());
    EXPECT_EQ(reference.containerSpecifier->key, QStringLiteral("groups"));
}

// For each class the record's keys are turned into geometry and then checked on the C++ shape.
// Centre and radii become a box: centre (0, 0) with radius 5 gives origin (-5, -5) and size 10 by
// 10. Some shapes are then changed through a key, to show which values follow.
TEST(ShapeScripting, RectCircleArcAndEllipseArcAreMadeFromTheirKeys)
{
    ScriptedSection s;
    const auto rect = s.makeRect(10, 20, 30, 40);
    ASSERT_TRUE(rect);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    expectRect(rectOf(rect), KRVMakeRect(10, 20, 30, 40));
    s.set(ScriptedSection::pathOf(*rect) + QStringLiteral("/widthOfRectangle"), D::real(50));
    expectRect(rectOf(rect), KRVMakeRect(10, 20, 50, 40));
    // The bounds are checked beside the rectangle, so a setter that changed the one and left the
    // other as it was would be caught.
    expectRect(rect->realBounds(), KRVMakeRect(10, 20, 50, 40));

    const auto circle = s.make(QStringLiteral("circle"),
                               {{"xCenter", 0.0}, {"yCenter", 0.0}, {"scriptingRadius", 5.0}});
    ASSERT_TRUE(circle);
    expectRect(rectOf(circle), KRVMakeRect(-5, -5, 10, 10));
    EXPECT_EQ(circle->valueForKey(QStringLiteral("scriptingRadius")).toDouble(), 5);
    // The centre of a circle does not move with its setter.
    s.set(ScriptedSection::pathOf(*circle) + QStringLiteral("/xCenter"), D::real(7));
    expectRect(rectOf(circle), KRVMakeRect(-5, -5, 10, 10));

    const auto ellipse = s.make(
        QStringLiteral("ellipse"),
        {{"xCenter", 0.0}, {"yCenter", 0.0}, {"horizontalRadius", 5.0}, {"verticalRadius", 3.0}});
    ASSERT_TRUE(ellipse);
    // The radii are half sizes: 5 and 3 about (0, 0) give the origin (-5, -3) and the size 10 by
    // 6.
    expectRect(rectOf(ellipse), KRVMakeRect(-5, -3, 10, 6));
    EXPECT_EQ(ellipse->valueForKey(QStringLiteral("horizontalRadius")).toDouble(), 5);
    EXPECT_EQ(ellipse->valueForKey(QStringLiteral("verticalRadius")).toDouble(), 3);
    // A new vertical radius keeps the centre and the horizontal radius: the top of the range moves
    // from -3 to -2 and the height falls from 6 to 4, while x and width stay.
    ellipse->setValueForKey(2.0, QStringLiteral("verticalRadius"));
    expectRect(rectOf(ellipse), KRVMakeRect(-5, -2, 10, 4));

    const auto ellipseArc = std::dynamic_pointer_cast<KRVEllipseArc>(
        s.make(QStringLiteral("ellipse arc"), {{"xCenter", 0.0},
                                               {"yCenter", 0.0},
                                               {"horizontalRadius", 5.0},
                                               {"verticalRadius", 3.0},
                                               {"scriptingSAngle", 30.0},
                                               {"scriptingEAngle", 120.0}}));
    ASSERT_TRUE(ellipseArc);
    // The rectangle of an ellipse arc is that of the whole ellipse and not of the piece between 30
    // and 120 degrees, so it equals the one the full ellipse with the same radii had.
    expectRect(ellipseArc->rectangle(), KRVMakeRect(-5, -3, 10, 6));
    EXPECT_TRUE(ellipseArc->clockwise());
    EXPECT_EQ(ellipseArc->containerProperty(), QStringLiteral("ellipseArcs"));

    const auto arc = std::dynamic_pointer_cast<KRVArc>(
        s.make(QStringLiteral("arc"), {{"xCenter", 1.0},
                                       {"yCenter", 2.0},
                                       {"scriptingRadius", 4.0},
                                       {"scriptingSAngle", 0.0},
                                       {"scriptingEAngle", 90.0}}));
    ASSERT_TRUE(arc);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_TRUE(arc->clockwise()) << "clockwise unless the record says otherwise";
    expectPoint(arc->centerOPoint(), KRVMakePoint(1, 2));
    EXPECT_NEAR(arc->radius(), 4, 1e-9);
    // At angle 0 the start point lies one radius to the right of the centre: (1 + 4, 2) = (5, 2).
    expectPoint(arc->startOPoint(), KRVMakePoint(5, 2));
    // Unlike that of a circle, the centre of an arc does follow its setter: x goes from 1 to 3 and
    // y stays 2.
    s.set(ScriptedSection::pathOf(*arc) + QStringLiteral("/xCenter"), D::real(3));
    expectPoint(arc->centerOPoint(), KRVMakePoint(3, 2));

    // A record that lacks a key of the class: -10008, and nothing is added.
    const auto partial = s.make(QStringLiteral("arc"), {{"xCenter", 1.0}});
    EXPECT_EQ(s.errorNumber, -10008);
    EXPECT_FALSE(partial);
}

// The refusal names the class made and every key its record lacks, in the order the class
// reads them.
TEST(ShapeScripting, AMakeThatLacksValuesNamesTheClassAndWhatItLacks)
{
    // The field missing holds the part of the error text that varies: article, class name and
    // absent keys. One key stands alone, two are joined by "and", and longer lists take commas
    // before the final "and". The article follows the class name, as in "an arc" and "a rect".
    struct Row {
        const char* className;
        QVariantMap properties;
        const char* missing;
    } rows[] = {
        {"rect", {}, "a rect needs xOrigin, yOrigin, widthOfRectangle and heightOfRectangle"},
        {"rect",
         {{"xOrigin", 0.0}, {"yOrigin", 0.0}, {"widthOfRectangle", 3.0}},
         "a rect needs heightOfRectangle"},
        {"shape",
         {{"xOrigin", 0.0}, {"yOrigin", 0.0}},
         "a shape needs widthOfRectangle and heightOfRectangle"},
        {"ellipse",
         {{"xCenter", 0.0}, {"yCenter", 0.0}},
         "an ellipse needs horizontalRadius and verticalRadius"},
        {"arc",
         {{"xCenter", 1.0}},
         "an arc needs yCenter, scriptingRadius, scriptingSAngle and "
         "scriptingEAngle"},
        {"polygon", {{"xCoordinate", QVariantList{0.0, 1.0, 2.0}}}, "a polygon needs yCoordinate"},
        {"string", {{"xOrigin", 0.0}, {"yOrigin", 0.0}}, "a string needs scriptingContent"},
        {"straight dim",
         {{"xFirst", 0.0}, {"yFirst", 0.0}, {"xSecond", 9.0}, {"ySecond", 0.0}},
         "a straight dim needs xThird, yThird and scriptingDistance"},
    };
    for (const Row& row : rows) {
        // The expected text labels the row, as the class name alone would not do: rect occurs
        // twice.
        SCOPED_TRACE(row.missing);
        // Each row gets a section of its own, so neither an error nor a shape from one row can
        // reach the next.
        ScriptedSection s;
        const auto before = s.section->shapes().size();
        EXPECT_FALSE(s.make(QLatin1String(row.className), row.properties));
        EXPECT_EQ(s.errorNumber, -10008);
        // The text is compared whole and word for word, so a change to its wording has to be made
        // here as well.
        EXPECT_EQ(s.errorText, QStringLiteral("your properties is insufficiency: %1.")
                                   .arg(QLatin1String(row.missing)));
        EXPECT_EQ(s.section->shapes().size(), before);
    }
}

// The corner keys must give the corners after the turn, although the shape is made and stored as
// an upright rectangle with an angle.
TEST(ShapeScripting, ARotatedRectAnswersItsTurnedCorners)
{
    ScriptedSection s;
    const auto rect = std::dynamic_pointer_cast<KRVRectangle>(s.makeRect(0, 0, 4, 2));
    ASSERT_TRUE(rect);
    rect->setValueForKey(90.0, QStringLiteral("scriptingRotationAngle"));
    const char* keys[4][2] = {{"xP0", "yP0"}, {"xP1", "yP1"}, {"xP2", "yP2"}, {"xP3", "yP3"}};
    // Comparing the keys with these accessors shows only that the two agree. The check after the
    // loop ties them to real numbers: corner (0, 0) lies (-2, -1) from the centre (2, 1), a turn
    // by 90 degrees makes that (1, -2), and the corner lands on (3, -1).
    const KRVPoint corners[4] = {rect->pAt0(), rect->pAt1(), rect->pAt2(), rect->pAt3()};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectPoint(KRVMakePoint(rect->valueForKey(QLatin1String(keys[i][0])).toDouble(),
                                 rect->valueForKey(QLatin1String(keys[i][1])).toDouble()),
                    corners[i]);
    }
    // Turned by 90 degrees about its centre (2, 1): corner 0 is no corner of the bounds.
    expectPoint(corners[0], KRVMakePoint(3, -1));
}

// Shapes go out as text and come back from it. The offset must apply to the record alone, and an
// apostrophe in a font name must survive the trip in both directions.
TEST(ShapeScripting, GetPropertyMovesTheRecordAndNotTheShapeAndKeepsQuotedFontNames)
{
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 10, 5);
    ASSERT_TRUE(rect);
    // The offset is an argument of the command. The bounds checked next show that the source shape
    // stays at x = 0, and the shape made from the text further down shows that the record was
    // moved.
    const D answer = s.run(QStringLiteral("getProperty"), s.ref(ScriptedSection::pathOf(*rect)),
                           {{QStringLiteral("offsetX"), D::real(10)}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    expectRect(rect->realBounds(), KRVMakeRect(0, 0, 10, 5));
    const QString text = answer.stringValue().value_or(QString());
    EXPECT_FALSE(text.contains(QLatin1Char('"')));

    // The letter is put together without a make request, so its section, layer and font are set
    // and its bounds computed before it is filed with the shape manager, where its path can then
    // be used.
    auto letter = std::make_shared<KRVLetter>();
    letter->setSectionItem(s.section);
    letter->setLayerItem(s.layers().currentLayerItem());
    letter->setFontName(QStringLiteral("O'Neil"));
    letter->makeRealBounds();
    s.section->shapeManager()->addShape(letter);
    const QString letterText =
        s.run(QStringLiteral("getProperty"), s.ref(ScriptedSection::pathOf(*letter)))
            .stringValue()
            .value_or(QString());
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();

    // Both records go into one parenthesised list, so a single command has to make two shapes. The
    // count is taken first to tell where the new ones begin.
    const auto before = s.section->shapes().size();
    s.run(QStringLiteral("makeShapeWithText"), s.ref(s.sectionPath()),
          {{QStringLiteral("withProperties"),
            D::text(QStringLiteral("(%1, %2)").arg(text, letterText))}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const auto shapes = s.section->shapes();
    // This has to stop the test on failure, since the two new shapes are reached by index just
    // below.
    ASSERT_EQ(shapes.size(), before + 2);
    // The original x of 0 plus the offset of 10 gives 10, while y and the size are those of the
    // source. New shapes are appended in the order of their records, so the rectangle comes before
    // the letter.
    expectRect(shapes[before]->realBounds(), KRVMakeRect(10, 0, 10, 5));
    const auto copy = std::dynamic_pointer_cast<KRVLetter>(shapes[before + 1]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->fontName(), QStringLiteral("O'Neil"));
}

// Regression: read through getProperty, a diameter dimension of -60 said 60 at 225 degrees
// with arrows of scale -0.32, a part over a circle of width -12 was turned half round and an
// empty letter at 195 degrees stood at 90, while their properties said otherwise: the record
// was made from a copy moved by a transform, which makes the values again from corners.
TEST(ShapeScripting, TheShapeTextFormSaysWhatThePropertiesSayAtEdgeValues)
{
    // Each row makes a shape with an unusual value, writes it as text, makes a second shape from
    // that text and compares the two key by key. No offset is passed, so positions have to agree
    // as well.
    ScriptedSection s;
    // For shapes built in C++ and not by a make request. The section and the layer are set before
    // the bounds are computed, and the shape is filed last; it is returned so that a row can hand
    // it straight on.
    const auto addToSheet = [&s](const std::shared_ptr<KRVShape>& shape) {
        shape->setSectionItem(s.section);
        shape->setLayerItem(s.layers().currentLayerItem());
        shape->makeRealBounds();
        s.section->shapeManager()->addShape(shape);
        return shape;
    };
    // The field make is a function and not a finished shape, so a shape is built only when its row
    // runs. The keys are those whose values must be the same on the original and on its copy.
    struct Row {
        const char* name;
        std::function<std::shared_ptr<KRVShape>()> make;
        QStringList keys;
    } rows[] = {
        {"a diameter dimension of a negative diameter",
         [&s] {
             const auto dimension =
                 s.make(QStringLiteral("diameter dim"), {{"xCenter", 0.0},
                                                         {"yCenter", 0.0},
                                                         {"scriptingDiameter", 60.0},
                                                         {"scriptingDirection", 45.0},
                                                         {"scriptingArrow1Scale", 0.32},
                                                         {"scriptingArrow2Scale", 0.32}});
             // As a record of the text form may give it: scripts refuse it.
             std::dynamic_pointer_cast<KRVDiameterDimension>(dimension)->setDiameter(-60);
             return dimension;
         },
         {"scriptingDiameter", "scriptingDirection", "scriptingArrow1Scale", "scriptingArrow2Scale",
          "xCenter", "yCenter"}},
        {"a part over a circle of negative width",
         [&] {
             // The circle is marked as a child and added to a named part item, and that item is
             // filed in the document's part manager before a part refers to it. The negative width
             // is deliberate: the part has to answer the same angle and bounds after its trip
             // through text.
             auto circle = std::make_shared<KRVCircle>();
             circle->setIsChild(true);
             circle->setRectangle(KRVMakeRect(0, 0, -12, 12));
             auto item = std::make_shared<KRVPartItem>();
             item->setPartName(QStringLiteral("knob"));
             item->addShape(circle);
             s.general().partItemManager()->addPartItem(item);
             auto part = std::make_shared<KRVPart>();
             part->setPartItem(item);
             part->setPosition_x(20);
             return addToSheet(part);
         },
         {"scriptingRotationAngle", "scriptingBounds"}},
        {"an empty letter turned",
         [&] {
             // No content is ever set, so the letter is empty and its angle of 195 degrees cannot
             // be worked out again from the extent of any text.
             auto letter = std::make_shared<KRVLetter>();
             letter->setStringAngle(195);
             letter->setOrigin(KRVMakePoint(5, 5));
             return addToSheet(letter);
         },
         {"scriptingStringAngle", "scriptingContent", "xOrigin", "yOrigin"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<KRVShape> shape = row.make();
        ASSERT_TRUE(shape);
        ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        const QString text =
            s.run(QStringLiteral("getProperty"), s.ref(ScriptedSection::pathOf(*shape)))
                .stringValue()
                .value_or(QString());
        ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        // The count is taken after the original was filed, so one more shape means exactly the
        // copy, and the last shape in the list is that copy.
        const auto before = s.section->shapes().size();
        s.run(QStringLiteral("makeShapeWithText"), s.ref(s.sectionPath()),
              {{QStringLiteral("withProperties"), D::text(QStringLiteral("(%1)").arg(text))}});
        ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        ASSERT_EQ(s.section->shapes().size(), before + 1);
        const std::shared_ptr<KRVShape> made = s.section->shapes().back();
        // Both sides are read through the script interface and compared with each other, not with
        // fixed numbers. A value the shape normalises when it is set therefore does not disturb
        // the test, but one that changes on the way through text does.
        for (const QString& key : row.keys) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(s.get(ScriptedSection::pathOf(*made) + QLatin1Char('/') + key),
                      s.get(ScriptedSection::pathOf(*shape) + QLatin1Char('/') + key));
        }
    }
}

// The gradient leaves as binary data and may come in as data or in either of two other forms.
// Whatever cannot be read as a gradient is refused and leaves the fill alone.
TEST(ShapeScripting, TheFillGradientTravelsAsPropertyListDataAndBadDataIsRefused)
{
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 10, 5);
    ASSERT_TRUE(rect);
    const QString path = ScriptedSection::pathOf(*rect) + QStringLiteral("/scriptingFillGradient");
    // A new rectangle has no gradient as its fill, so the key answers null and not empty data.
    EXPECT_TRUE(s.get(path).isNull());

    const auto gradient = KRVGradient::make();
    gradient->setLinerAngle(30);
    const QVariantList array = gradient->arrayOfArchiveGradient();
    QString error;
    const QByteArray data = pf::PropertyList::write(array, pf::PropertyListFormat::Binary, error);
    const QByteArray xml = pf::PropertyList::write(array, pf::PropertyListFormat::Xml, error);
    // Data as it comes now, and the forms older scripts sent: binary property-list bytes in a
    // 'cfst', and the XML form as a text.
    struct Taken {
        const char* name;
        D value;
    } taken[] = {
        {"data", D::typedData(D::typeData, data)},
        {"binary property list in a cfst", D::typedData(D::typeCFString, data)},
        {"XML property list as a text", D::text(QString::fromUtf8(xml))},
    };
    for (const Taken& row : taken) {
        SCOPED_TRACE(row.name);
        // The fill is put back to a plain colour before each row; otherwise a row whose set did
        // nothing could pass on the gradient the row before it left.
        rect->setFillColor(pf::Color::whiteColor());
        s.set(path, row.value);
        ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        const D answer = s.get(path);
        EXPECT_EQ(answer.descriptorType(), D::typeData) << "data, never a text";
        // The answer is parsed and compared as a value and not byte for byte: one row sends XML
        // while the answer is expected to hold the same array whichever form was sent.
        EXPECT_EQ(pf::PropertyList::read(answer.data(), error), QVariant(array));
    }

    // This is the gradient left by the last accepted row. The refused rows do not reset the fill,
    // because each of them has to leave exactly this one in place.
    const KRVFill kept = rect->fillColor();
    // An empty text means that only the error number is checked. The rows fail at different
    // depths: data cut in half, a property list that is readable but holds a dictionary instead of
    // an array, two stray bytes, and a list where data is wanted.
    struct Row {
        const char* name;
        D value;
        const char* text;
    } rows[] = {
        {"cut short", D::typedData(D::typeData, data.left(data.size() / 2)), ""},
        {"no array",
         D::typedData(D::typeData, pf::PropertyList::write(QVariantMap{{"a", 1}},
                                                           pf::PropertyListFormat::Binary, error)),
         ""},
        {"two bytes", D::typedData(D::typeData, QByteArray("\x01\x02", 2)),
         "scriptingFillGradient takes the data of a gradient, as reading it gives; these 2 bytes "
         "hold none."},
        {"a list", D::list({D::integer(1), D::integer(2)}),
         "scriptingFillGradient takes data, not the list (1, 2)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.set(path, row.value);
        EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCoercionFailed);
        if (*row.text)
            EXPECT_EQ(s.errorText, QLatin1String(row.text));
        EXPECT_TRUE(rect->fillColor() == kept);
    }
}

// Measures are checked against hand-made formulas. The selection commands are then run so that
// each has to change the state the one before it left: off, on, off, on, off.
TEST(ShapeScripting, TheShapeCommandsMeasureAndSelect)
{
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 10, 5);
    ASSERT_TRUE(rect);
    const D shape = s.ref(ScriptedSection::pathOf(*rect));
    // A rectangle of 10 by 5 has the area 50 and the perimeter 2 * (10 + 5) = 30.
    EXPECT_NEAR(*s.run(QStringLiteral("area"), shape).doubleValue(), 50, 1e-9);
    EXPECT_NEAR(*s.run(QStringLiteral("perimeter"), shape).doubleValue(), 30, 1e-9);
    // Round corners are measured as drawn: a laser's cut length.
    const auto rounded = s.make(QStringLiteral("rect"), {{"xOrigin", 0},
                                                         {"yOrigin", 0},
                                                         {"widthOfRectangle", 177},
                                                         {"heightOfRectangle", 57},
                                                         {"scriptingXRadius", 6.5},
                                                         {"scriptingYRadius", 6.5}});
    ASSERT_TRUE(rounded);
    const D roundedShape = s.ref(ScriptedSection::pathOf(*rounded));
    // Each rounded corner replaces a square of side 6.5 by a quarter circle, so the four together
    // lose (4 - pi) * 6.5 * 6.5, about 36.27. From 177 * 57 = 10089 that leaves about 10052.73.
    EXPECT_NEAR(*s.run(QStringLiteral("area"), roundedShape).doubleValue(),
                177 * 57 - (4 - M_PI) * 6.5 * 6.5, 1e-9);
    // Rounding takes two lengths of 6.5 off the straight edges at each of four corners, 52 in all,
    // and adds one full circle of radius 6.5, about 40.84. So 468 becomes about 456.84.
    EXPECT_NEAR(*s.run(QStringLiteral("perimeter"), roundedShape).doubleValue(),
                2 * (177 + 57) - 8 * 6.5 + 2 * M_PI * 6.5, 1e-9);

    EXPECT_EQ(s.get(ScriptedSection::pathOf(*rect) + QStringLiteral("/scriptingIsSelected"))
                  .booleanValue(),
              false);
    s.run(QStringLiteral("replaceSelectedShapes"), shape);
    EXPECT_TRUE(rect->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    s.run(QStringLiteral("removeFromSelectedShapes"), shape);
    EXPECT_FALSE(rect->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    s.run(QStringLiteral("addToSelectedShapes"), shape);
    EXPECT_TRUE(rect->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    // Clearing is sent to the sheet and names no shape, unlike the three commands before it, which
    // are sent to the shape they act on.
    s.run(QStringLiteral("clearSelectedShapes"), s.ref(s.sectionPath()));
    EXPECT_FALSE(rect->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());

    // The bounds come as a list of four texts, in the order x, y, width, height. The whole numbers
    // carry no decimal point, so "10.0" would not match.
    EXPECT_EQ(s.get(ScriptedSection::pathOf(*rect) + QStringLiteral("/scriptingBounds")),
              D::list({D::text("0"), D::text("0"), D::text("10"), D::text("5")}));
    // Commands for shapes refuse other objects.
    s.run(QStringLiteral("area"), s.ref(s.sectionPath()));
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCantHandleClass);
}

// A shape command sent to a list of shapes, or to a whole list such as a sheet's rects, acts
// on each and answers the list of their answers; a list it cannot take whole is refused whole.
TEST(ShapeScripting, AShapeCommandSentToAListActsOnEachShape)
{
    ScriptedSection s;
    const auto small = s.makeRect(0, 0, 10, 5);
    const auto large = s.makeRect(20, 0, 4, 25);
    ASSERT_TRUE(small && large);
    // The two shapes have different areas, 10 * 5 = 50 and 4 * 25 = 100, so the answers also show
    // that their order is that of the references.
    const D both =
        D::list({s.ref(ScriptedSection::pathOf(*small)), s.ref(ScriptedSection::pathOf(*large))});
    const D areas = s.run(QStringLiteral("area"), both);
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    // The count has to be right before the items are read. Items are numbered from 1, not from 0.
    ASSERT_EQ(areas.count(), 2);
    EXPECT_NEAR(*areas.itemAt(1).doubleValue(), 50, 1e-9);
    EXPECT_NEAR(*areas.itemAt(2).doubleValue(), 100, 1e-9);

    s.run(QStringLiteral("addToSelectedShapes"), both);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_TRUE(small->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    EXPECT_TRUE(large->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    // A path that ends in the name of the list, with no single shape picked out, stands for all
    // the rectangles of the sheet, so both lose their selection.
    s.run(QStringLiteral("removeFromSelectedShapes"), s.ref(s.sectionPath() + "/rects"));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_FALSE(small->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    EXPECT_FALSE(large->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());

    // Regression: a replace sent to the two left only the second selected.
    s.run(QStringLiteral("replaceSelectedShapes"), both);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_TRUE(small->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    EXPECT_TRUE(large->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    // A replace sent to one shape still drops what was selected before: the small one goes
    // although the command does not mention it.
    s.run(QStringLiteral("replaceSelectedShapes"), s.ref(ScriptedSection::pathOf(*large)));
    EXPECT_FALSE(small->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    EXPECT_TRUE(large->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    // Nothing may be left selected here, because the rows below prove a refusal by finding the
    // small shape unselected.
    s.run(QStringLiteral("removeFromSelectedShapes"), both);

    // In each row the good shape comes first and the bad item second. A command that acted on the
    // items as it went would have selected the small shape before it met the error, so all the
    // items have to be checked before the first is touched.
    struct Row {
        const char* name;
        D list;
        int error;
    } rows[] = {
        {"a sheet in the list",
         D::list({s.ref(ScriptedSection::pathOf(*small)), s.ref(s.sectionPath())}),
         KRVScriptCommand::errorCantHandleClass},
        {"a shape that is not there",
         D::list({s.ref(ScriptedSection::pathOf(*small)),
                  s.ref(s.sectionPath() + "/rects[id:SSO-0-0]")}),
         KRVScriptCommand::errorNoSuchObject},
        {"a text in the list", D::list({s.ref(ScriptedSection::pathOf(*small)), D::text("x")}),
         KRVScriptCommand::errorCoercionFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.run(QStringLiteral("addToSelectedShapes"), row.list);
        EXPECT_EQ(s.errorNumber, row.error);
        EXPECT_FALSE(small->valueForKey(QStringLiteral("scriptingIsSelected")).toBool());
    }
}

// A script's change is drawn again where the shape was and where it is now, on its sheet's tab
// and on the layout tab, which shows every sheet.
// The fault: a hatch set by a script read back, but the shape went on drawing (and printing)
// the lines of the hatch it was first drawn with.
TEST(ShapeScripting, AHatchSetByAScriptIsTheOneDrawn)
{
    // The drawn lines are compared by value with those the named hatch gives for the same shape,
    // since reading the hatch name back cannot show what is drawn.
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 60, 40);
    ASSERT_TRUE(rect);
    const QString path = ScriptedSection::pathOf(*rect);
    // Turns strokes into painter paths, because comparing the shared pointers would only compare
    // identities. A null stroke becomes an empty path instead of being skipped, so that the
    // positions in the two lists still correspond.
    const auto lines = [](const QList<std::shared_ptr<KRVStrokePath>>& strokes) {
        QList<QPainterPath> paths;
        for (const auto& stroke : strokes) {
            QPainterPath drawn;
            if (stroke) {
                for (const pf::PathChunks::Chunk& chunk : stroke->convertedStrokePath().chunks())
                    drawn.addPath(chunk.path);
            }
            paths.append(drawn);
        }
        return paths;
    };
    // Asks the hatch itself for its lines within the bounds of the rectangle, which serves as the
    // expected result. An unknown name records a failure and gives an empty list, so the missing
    // item is not dereferenced.
    const auto linesOf = [&](const QString& name) {
        const auto hatch = s.general().hatchManager()->hatchItemFromName(name);
        EXPECT_TRUE(hatch) << name.toStdString();
        return hatch
                   ? lines(hatch->hatchPathInRect(KRVRectToNSRect(rect->realBounds()), rect.get()))
                   : QList<QPainterPath>();
    };
    // The two hatches must differ in what they draw here, or the last check could not tell a new
    // hatch from an old one.
    ASSERT_NE(linesOf(QStringLiteral("Concrete")), linesOf(QStringLiteral("Cross-hatch")));

    s.set(path + QStringLiteral("/scriptingHatchName"), D::text(QStringLiteral("Concrete")));
    // This read is a needed step and not just a check: it makes the shape produce its lines for
    // the first hatch, so that any lines it holds on to are in place when the hatch changes.
    // Without it the last comparison could pass even if old lines were kept.
    ASSERT_EQ(lines(rect->hatchPaths()), linesOf(QStringLiteral("Concrete")));
    s.set(path + QStringLiteral("/scriptingHatchName"), D::text(QStringLiteral("Cross-hatch")));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingHatchName")).stringValue(),
              QStringLiteral("Cross-hatch"));
    EXPECT_EQ(lines(rect->hatchPaths()), linesOf(QStringLiteral("Cross-hatch")));
}

// Redraw requests are collected from the tabs of the sheet and of the layout, and each change has
// to ask for the area the shape covered as well as the one it covers now.
TEST(ShapeScripting, AScriptsChangeRedrawsTheShapesOldAndNewPlaceOnEveryTab)
{
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 10, 5);
    ASSERT_TRUE(rect);
    const auto layout = s.general().sectionManager()->layoutSectionItem();
    // The layout must be a different section from the sheet; otherwise both lists would record the
    // same tab and the layout checks would prove nothing.
    ASSERT_TRUE(layout && layout != s.section);
    ASSERT_TRUE(s.section->tabViewItem() && layout->tabViewItem());
    std::vector<NSRect> onSheet;
    std::vector<NSRect> onLayout;
    QObject::connect(s.section->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect,
                     [&](NSRect rect) { onSheet.push_back(rect); });
    QObject::connect(layout->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect,
                     [&](NSRect rect) { onLayout.push_back(rect); });
    // One single request has to contain the wanted area. Several smaller ones that cover it only
    // together do not count.
    const auto covered = [](const std::vector<NSRect>& redrawn, NSRect wanted) {
        return std::any_of(redrawn.begin(), redrawn.end(),
                           [&](NSRect r) { return KRVDisplayRectContainsRect(r, wanted); });
    };
    const QString path = ScriptedSection::pathOf(*rect);

    s.set(path + "/scriptingHasShadow", D::boolean(true));
    s.set(path + "/scriptingShadowSize", D::list({D::text("30"), D::text("30")}));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    // Taken while the shadow of 30 by 30 is still on, because afterwards the drawing bounds no
    // longer include the area that has to be cleared.
    const NSRect withShadow = rect->drawingBounds();
    // The requests caused by setting up the shadow are dropped, so that what follows is owed to
    // the next change alone. The same is done before the width changes.
    onSheet.clear();
    onLayout.clear();
    s.set(path + "/scriptingHasShadow", D::boolean(false));
    ASSERT_FALSE(rect->hasShadow());
    EXPECT_TRUE(covered(onSheet, withShadow));
    EXPECT_TRUE(covered(onLayout, withShadow));

    // The extent before the widening from 10 to 50, kept because the bounds read after the set
    // describe only the new place.
    const NSRect small = rect->drawingBounds();
    onSheet.clear();
    onLayout.clear();
    s.set(path + "/widthOfRectangle", D::text("50"));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_TRUE(covered(onLayout, small));
    EXPECT_TRUE(covered(onLayout, rect->drawingBounds()));
    EXPECT_TRUE(covered(onSheet, rect->drawingBounds()));
}

// Kinds that draw no shadow refuse one: a shadow set on a text, a dimension, a leader note or a
// part used to answer success and read false, while its type and blur read back as set and were
// then lost in one native form and kept in the other.
TEST(ShapeScripting, AShadowIsRefusedByTheKindsThatDrawNone)
{
    // Each kind is tried with five shadow settings. All have to be refused with the old value
    // still readable, and the same settings are then given to a rectangle, which takes them.
    ScriptedSection s;
    // The block record below names this part item, so it has to be filed in the document under
    // that name before the block is made.
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(QStringLiteral("hinge"));
    const auto member = std::make_shared<KRVRectangle>();
    member->setIsChild(true);
    item->addShape(member);
    member->setRectangle(KRVMakeRect(0, 0, 8, 40));
    s.general().partItemManager()->addPartItem(item);
    // Each record holds enough keys for the make to succeed, so that the refusals tested come from
    // the shadow settings and not from an incomplete shape.
    const struct {
        const char* className;
        QVariantMap record;
    } kinds[] = {
        {"string",
         {{"scriptingContent", QStringLiteral("Plan")}, {"xOrigin", 0.0}, {"yOrigin", 0.0}}},
        {"label",
         {{"xCoordinate", QVariantList{10.0, 40.0, 60.0}},
          {"yCoordinate", QVariantList{160.0, 180.0, 180.0}},
          {"scriptingContent", QStringLiteral("NOTE")}}},
        {"straight dim",
         {{"xFirst", 0.0},
          {"yFirst", 0.0},
          {"xSecond", 100.0},
          {"ySecond", 0.0},
          {"xThird", 100.0},
          {"yThird", 20.0},
          {"scriptingDistance", 10.0}}},
        {"block",
         {{"scriptingBlockName", QStringLiteral("hinge")}, {"xOrigin", 2.0}, {"yOrigin", 0.0}}},
        {"marker", {{"xOrigin", 5.0}, {"yOrigin", 5.0}}},
    };
    // Shared by the kinds that refuse and the rectangle that accepts. That the rectangle takes
    // each value shows that the values are valid and that a refusal is due to the kind of shape.
    const struct {
        const char* key;
        D value;
    } settings[] = {
        {"scriptingHasShadow", D::boolean(true)},
        {"scriptingShadowType", D::integer(3)},
        {"scriptingShadowBlurRadius", D::real(2.5)},
        {"scriptingShadowSize", D::list({D::real(3), D::real(4)})},
        {"scriptingShadowColor",
         *D::list({D::integer(65535), D::integer(0), D::integer(0)}).coerced(D::typeRGBColor)},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.className);
        const auto shape = s.make(QLatin1String(kind.className), kind.record);
        ASSERT_TRUE(shape) << s.errorText.toStdString();
        const QString path = ScriptedSection::pathOf(*shape);
        for (const auto& setting : settings) {
            SCOPED_TRACE(setting.key);
            const QString key = path + QLatin1Char('/') + QLatin1String(setting.key);
            const D before = s.get(key);
            s.set(key, setting.value);
            EXPECT_EQ(s.errorNumber, -10007);
            // Only the end of the text is compared, as its beginning differs with the kind of
            // shape. The key in it must be the one just set.
            EXPECT_TRUE(
                s.errorText.endsWith(QStringLiteral(" draws no shadow: %1 cannot be set on it.")
                                         .arg(QLatin1String(setting.key))))
                << s.errorText.toStdString();
            EXPECT_EQ(s.get(key), before);
        }
        EXPECT_FALSE(shape->hasShadow());
        // Off is what such a shape has: no error.
        s.set(path + QStringLiteral("/scriptingHasShadow"), D::boolean(false));
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    }

    // A rectangle takes each.
    const auto rect = s.makeRect(0, 0, 10, 10);
    const QString path = ScriptedSection::pathOf(*rect);
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.key);
        s.set(path + QLatin1Char('/') + QLatin1String(setting.key), setting.value);
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    }
    EXPECT_TRUE(rect->hasShadow());
    // These are the values from the settings table. They must have reached the shape's shadow
    // itself and not just been answered with success.
    EXPECT_EQ(rect->shadowValue()->shadowType(), 3u);
    EXPECT_EQ(rect->shadowValue()->shadowBlurRadius(), 2.5);
}

// The colour with alpha takes the four numbers rgb(r, g, b, a) gives, and reads them back; what
// is not four whole numbers from 0 to 65535 is refused and the fill stays.
TEST(ShapeScripting, AFillColourWithAlphaTakesFourNumbersAndReadsThemBack)
{
    // One colour is set and checked through the script and on the C++ fill. It then stays in place
    // as the value that each refused setting must leave unchanged.
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 10, 10);
    const QString key =
        ScriptedSection::pathOf(*rect) + QStringLiteral("/scriptingFillColorWithAlpha");
    const auto numbers = [](std::initializer_list<qint32> values) {
        QList<D> items;
        for (const qint32 value : values)
            items.append(D::integer(value));
        return D::list(items);
    };
    // An item that cannot be read as a whole number becomes -1, which lies outside the range of a
    // component, so it cannot be mistaken for a right answer.
    const auto readBack = [&] {
        QList<qint64> components;
        const D answer = s.get(key);
        for (const D& item : answer.listItems())
            components.append(item.int64Value().value_or(-1));
        return components;
    };
    // Four different numbers are used, so components that changed places would show. They are
    // about 0.2, 0.4, 0.6 and 0.5 of 65535.
    s.set(key, numbers({13107, 26214, 39321, 32768}));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(readBack(), (QList<qint64>{13107, 26214, 39321, 32768}));
    const KRVFill fill = rect->fillColor();
    // A fill can also hold something other than a colour, such as a gradient, and std::get would
    // throw on that, so the test stops here first.
    ASSERT_TRUE(std::holds_alternative<pf::Color>(fill));
    // 32768 / 65535 is about 0.5000076. The tolerance of 1e-12 is tight enough to tell this from
    // exactly one half and from an alpha rounded to fewer steps.
    EXPECT_NEAR(std::get<pf::Color>(fill).alphaComponent(), 32768 / 65535.0, 1e-12);

    // The rows break the rule in different ways: too few numbers, too many, one above the range,
    // one below it, a fraction, and a colour value that has no alpha. A fraction is refused even
    // though 0.5 and 1 would make sense on a scale from 0 to 1.
    const struct {
        const char* name;
        D value;
    } refused[] = {
        {"three numbers", numbers({0, 0, 0})},
        {"five numbers", numbers({0, 0, 0, 0, 0})},
        {"a component past 65535", numbers({70000, 0, 0, 65535})},
        {"a negative component", numbers({0, -1, 0, 65535})},
        {"a part of a number", D::list({D::real(0.5), D::real(0), D::real(0), D::real(1)})},
        {"an RGB colour", *numbers({65535, 0, 0}).coerced(D::typeRGBColor)},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        s.set(key, row.value);
        EXPECT_EQ(s.errorNumber, -1700);
        EXPECT_EQ(readBack(), (QList<qint64>{13107, 26214, 39321, 32768}));
    }
}
