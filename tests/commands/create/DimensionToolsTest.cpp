/*
 * Drives the dimension tools with scripted mouse gestures and checks the dimension that lands in
 * the section, or the beep and the unchanged document when a tool refuses. A gesture is queued
 * first, then run() sends the opening press and the tool's own loop consumes the queue, so
 * everything after the press has to be posted before run(). Tools that start from an existing
 * shape read it from the view's snap mark, which a test therefore fills before the press.
 * Callbacks queued among the events look at the shape under creation while the loop is still
 * running. Other tests skip the loop and call a tool's geometry directly with hand-made snap
 * records.
 */
#include "CreationTestSupport.h"
#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "commands/create/KRVCreateAngleDimensionByMouseCommand.h"
#include "commands/create/KRVCreateDiameterDimensionByMouseCommand.h"
#include "commands/create/KRVCreateRadiusDimensionByMouseCommand.h"
#include "commands/create/KRVCreateStraightDimensionByMouseCommand.h"
#include "commands/create/KRVCreateStraightDimensionOnRightAngleByMouseCommand.h"
#include "commands/create/KRVCreateStraightDimensionVorHByMouseCommand.h"
#include "curves/KRVVertexes.h"
#include "platform/CursorStack.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using pf::EventType;

// Puts a ready shape into the first layer and the section as if it had been drawn earlier. The
// geometry must be set before the call, since the bounds are computed here, ahead of the shape
// joining the section.
template <class Shape>
std::shared_ptr<Shape> addShape(CreationDocument& doc, std::shared_ptr<Shape> shape)
{
    shape->setLayerItem(doc.layers[0]);
    shape->setSectionItem(doc.section);
    shape->makeRealBounds();
    doc.section->addShapes({shape});
    // Forgets the undo step of the setup itself. Tests count undo steps, or expect none after a
    // refusal, and a leftover step from here would be taken for the tool's work.
    doc.undo().removeAllActions();
    return shape;
}

// The document's current dimension style, whose settings a new dimension takes: without one
// a dimension has no lines and so no extent.
void addCurrentStyle(CreationDocument& doc)
{
    auto styles = KRVStyleManager::make();
    styles->setGeneral(doc.general);
    doc.general->setManager(styles);
    // The manager is handed a dimension that carries its style, so the two are tied to each other
    // in both directions before the pair is added and then made current.
    auto dimension = std::make_shared<KRVStraightDimension>();
    auto style = std::make_shared<KRVStraightDimensionStyle>();
    style->setDimension(dimension);
    style->setStyleName(QStringLiteral("S"));
    dimension->setDimensionStyle(style);
    styles->addDimensionWithStyle(dimension);
    styles->setCurrentIndex(0);
}

// An open two-point polygon serves as the line, so its single edge is what the highlight search
// can find.
std::shared_ptr<KRVPolygon> addLine(CreationDocument& doc, KRVPoint a, KRVPoint b)
{
    auto line = std::make_shared<KRVPolygon>();
    line->outLine()->appendPoint(a);
    line->outLine()->appendPoint(b);
    return addShape(doc, line);
}

// The rectangle frames the figure: equal sides give a true circle, while unequal ones, such as 30
// by 20, give an ellipse held by the same class.
std::shared_ptr<KRVCircle> addCircle(CreationDocument& doc, KRVRect rect)
{
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle(rect);
    return addShape(doc, circle);
}

// The three clicks of a straight dimension: the press at p0 (run()), a click at p1, the
// moves and the click that place the line at `place`.
void threeClicks(CreationDocument& doc, KRVPoint p0, KRVPoint p1, KRVPoint place)
{
    // The queue starts with the release that belongs to run()'s press at p0. The presses at p1 and
    // at the final place follow as the second and third clicks.
    doc.queue(EventType::LeftMouseUp, p0);
    doc.move(p1);
    doc.click(p1);
    doc.move(place);
    doc.click(place);
}

// Measures (0, 0) to (10, 10), so the horizontal and the vertical distance are both 10 and only
// the angle and the end points tell which one was made. The side of the midpoint (5, 5) on which
// the cursor lies decides.
TEST(DimensionToolsTest, HorizontalOrVerticalFollowsTheCursorSector)
{
    // In each row point0 is the measured point where the dimension starts and point2 is that point
    // carried out to the cursor's line. For the cursor (5, 20) the start is (10, 10), and keeping
    // x while taking the cursor's y gives (10, 20).
    const struct {
        const char* name;
        KRVPoint cursor;
        unsigned long code;
        double angle;
        KRVPoint point0;
        KRVPoint point2;
    } rows[] = {
        {"above: horizontal from the right point", {5, 20, 0}, 1, 180, {10, 10, 0}, {10, 20, 0}},
        {"right: vertical from the lower point", {20, 5, 0}, 0, 90, {0, 0, 0}, {20, 0, 0}},
        {"below: horizontal from the left point", {5, -10, 0}, 3, 0, {0, 0, 0}, {0, -10, 0}},
        {"left: vertical from the upper point", {-10, 5, 0}, 2, 270, {10, 10, 0}, {-10, 10, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        KRVCreateStraightDimensionVorHByMouseCommand tool;
        threeClicks(doc, {0, 0, 0}, {10, 10, 0}, row.cursor);
        doc.run(tool, {0, 0, 0});

        // (5, 5) is the midpoint of the two clicked points. The cursor (5, 20) lies 15 straight
        // above it, which is code 1, and (20, 5) lies 15 to the right, which is code 0.
        EXPECT_EQ(tool.directionFromPoint({5, 5, 0}, row.cursor), row.code);
        const auto dimension = creationtest::onlyShape<KRVStraightDimension>(doc);
        ASSERT_TRUE(dimension);
        EXPECT_NEAR(dimension->distance(), 10, 1e-9);
        EXPECT_NEAR(dimension->angle(), row.angle, 1e-9);
        expectPoint(dimension->point0(), row.point0);
        expectPoint(dimension->point2(), row.point2);
        // Counting the steps undoes them all, so this comes after the checks on the sheet. The
        // dimension itself stays readable because the test holds a shared pointer to it.
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

// With equal x the horizontal distance would be zero, so the cursor's height must not matter. For
// x = 4 the cursor (5, 50) is 45 above the midpoint and only 1 to its right, yet the answer is 0,
// the vertical dimension on the right. One unit to the left gives 2.
TEST(DimensionToolsTest, PointsOneAboveTheOtherGiveOnlyVerticalDimensions)
{
    KRVCreateStraightDimensionVorHByMouseCommand tool;
    for (const double x : {4.0, -4.0}) {
        SCOPED_TRACE(x);
        tool.setMeasuredPoints({x, 0, 0}, {x, 10, 0});
        EXPECT_EQ(tool.directionFromPoint({x, 5, 0}, {x + 1, 50, 0}), 0u);
        EXPECT_EQ(tool.directionFromPoint({x, 5, 0}, {x - 1, -50, 0}), 2u);
    }
}

TEST(DimensionToolsTest, StraightDimensionSwapsItsPointsOnTheOtherSide)
{
    const struct {
        const char* name;
        KRVPoint cursor;
        KRVPoint point0;
        double angle;
        KRVPoint point2;
    } rows[] = {
        {"clockwise side keeps the order", {5, -5, 0}, {0, 0, 0}, 0, {0, -5, 0}},
        {"counter-clockwise side swaps them", {5, 5, 0}, {10, 0, 0}, 180, {10, 5, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        KRVCreateStraightDimensionByMouseCommand tool;
        // Empty until the queued callback has run. An empty optional equals neither true nor
        // false, so the checks below also fail if the loop ended before reaching the callback.
        std::optional<bool> visibleAfterSecondClick;
        std::optional<bool> visibleAfterMove;
        doc.queue(EventType::LeftMouseUp, {0, 0, 0});
        doc.move({10, 0, 0});
        doc.click({10, 0, 0});
        // Runs between the second click and the next move. The dimension is already under creation
        // but must stay hidden, as no cursor position has placed its line yet.
        doc.during([&] { visibleAfterSecondClick = doc.drawing.creating->front()->visible(); });
        doc.move(row.cursor);
        doc.during([&] { visibleAfterMove = doc.drawing.creating->front()->visible(); });
        // Return ends nothing: the third click does.
        doc.returnKey();
        // Comes after the Return on purpose: had Return ended the loop, this click would not have
        // been part of the gesture.
        doc.click(row.cursor);
        doc.run(tool, {0, 0, 0});

        EXPECT_EQ(visibleAfterSecondClick, false);
        EXPECT_EQ(visibleAfterMove, true);
        const auto dimension = creationtest::onlyShape<KRVStraightDimension>(doc);
        ASSERT_TRUE(dimension);
        EXPECT_NEAR(dimension->distance(), 10, 1e-9);
        EXPECT_NEAR(dimension->angle(), row.angle, 1e-9);
        expectPoint(dimension->point0(), row.point0);
        expectPoint(dimension->point2(), row.point2);
        EXPECT_EQ(dimension->shapeCondition(), 32u);
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

// No move comes between the clicks, so the step that normally reveals the dimension is missing.
// The third click at (5, -5) has to both place the line and make the dimension visible, otherwise
// a hidden shape would stay in the section.
TEST(DimensionToolsTest, ThreeClicksWithoutAMoveStillShowTheDimension)
{
    CreationDocument doc;
    KRVCreateStraightDimensionByMouseCommand tool;
    doc.queue(EventType::LeftMouseUp, {0, 0, 0});
    doc.click({10, 0, 0});
    doc.click({5, -5, 0});
    doc.run(tool, {0, 0, 0});
    const auto dimension = creationtest::onlyShape<KRVStraightDimension>(doc);
    ASSERT_TRUE(dimension);
    EXPECT_TRUE(dimension->visible());
    expectPoint(dimension->point2(), {0, -5, 0});
}

// Picks the square's bottom edge at (40, 0) and measures its distance to (60, -30). The foot of
// the perpendicular is (60, 0), not the pressed point, which gives the distance 30.
TEST(DimensionToolsTest, RightAngleDimensionMeasuresFromThePickedEdge)
{
    // The point (60, -30) stands 30 below the bottom edge; the direction from the foot to it
    // is 270 whichever way the edge runs, and 450 (not 90) swapped.
    const struct {
        const char* name;
        KRVPoint place;
        double angle;
        KRVPoint point0;
    } rows[] = {
        {"line on the clockwise side", {40, -15, 0}, 270, {60, 0, 0}},
        {"line on the other side: swapped, unnormalised", {80, -15, 0}, 450, {60, -30, 0}},
    };
    // Seen from the foot downwards, x = 40 lies on the clockwise side and keeps the foot as
    // point0. With x = 80 the points swap and 180 is added to 270. The check compares raw angles,
    // so 450 must not be folded to 90.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        auto square = std::make_shared<KRVPolygon>();
        for (const KRVPoint p :
             {KRVPoint{0, 0, 0}, KRVPoint{0, 100, 0}, KRVPoint{100, 100, 0}, KRVPoint{100, 0, 0}})
            square->outLine()->appendPoint(p);
        // Closing the path is what creates the bottom edge, which runs from the last point (100,
        // 0) back to the first (0, 0). Without it the press at (40, 0) would have no edge under
        // it.
        square->outLine()->setIsPathClosed(true);
        addShape(doc, square);
        KRVCreateStraightDimensionOnRightAngleByMouseCommand tool;
        // No mouse move comes before the press, so the edge is highlighted by hand. This has to
        // happen before run(), where the tool takes the picked edge.
        doc.drawing.snapMark()->highlightPathAtPoint({40, 0, 0}, doc.drawing, 1);
        threeClicks(doc, {40, 0, 0}, {60, -30, 0}, row.place);
        doc.run(tool, {40, 0, 0});

        const auto shapes = doc.shapes();
        ASSERT_EQ(shapes.size(), 2u);
        // The square was added first and is shapes[0], so the new dimension is the second shape.
        const auto dimension = std::dynamic_pointer_cast<KRVStraightDimension>(shapes[1]);
        ASSERT_TRUE(dimension);
        EXPECT_NEAR(dimension->distance(), 30, 1e-9);
        EXPECT_NEAR(dimension->angle(), row.angle, 1e-9);
        expectPoint(dimension->point0(), row.point0);
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

// A press that picks no polygon or rectangle edge must beep once and change nothing, even though a
// whole three-click gesture is waiting. Events the refused tool does not take are discarded with
// the row's document, so they cannot reach the next row.
TEST(DimensionToolsTest, RightAngleDimensionBeepsOffAnyPolygonOrRectangle)
{
    const struct {
        const char* name;
        KRVPoint pressed;
    } rows[] = {{"empty space", {300, 300, 0}}, {"a circle", {150, 220, 0}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        addCircle(doc, {{130, 200, 0}, {40, 40}});
        KRVCreateStraightDimensionOnRightAngleByMouseCommand tool;
        commandtest::BeepCounter beeps;
        doc.drawing.snapMark()->highlightPathAtPoint(row.pressed, doc.drawing, 1);
        threeClicks(doc, row.pressed, {320, 330, 0}, {330, 330, 0});
        doc.run(tool, row.pressed);
        EXPECT_EQ(beeps.beeps, 1);
        // Looks at the whole run and not just its end: a shape that was shown for a moment and
        // then withdrawn would also fail here.
        EXPECT_FALSE(doc.drawing.everCreating);
        EXPECT_EQ(doc.shapes().size(), 1u);
        EXPECT_FALSE(doc.undo().canUndo());
        // Registration must be on again after the refusal. If it stayed off, later edits to the
        // document could not be undone.
        EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
    }
}

// Calls the two static checks directly with hand-made picks, without a document or loop. A true
// circle serves both dimensions, an arc only the radius, an ellipse and an ellipse arc only the
// diameter, and a line or an empty pick neither.
TEST(DimensionToolsTest, RadiusAndDiameterTakeOnlyTheirShapes)
{
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{0, 0, 0}, {20, 20}});
    circle->makeRealBounds();
    auto ellipse = std::make_shared<KRVCircle>();
    ellipse->setRectangle({{0, 0, 0}, {30, 20}});
    ellipse->makeRealBounds();
    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint({5, 5, 0});
    // From the centre (5, 5) to this start the offsets are 3 and 4, so the expected radius is 5.
    // The end point lies at the same distance.
    arc->setStartOPoint({8, 9, 0});
    arc->setEndOPoint({0, 10, 0});
    arc->makeRealBounds();
    auto ellipseArc = std::make_shared<KRVEllipseArc>();
    ellipseArc->setRectangle({{0, 0, 0}, {40, 20}});
    ellipseArc->makeRealBounds();
    auto line = std::make_shared<KRVPolygon>();
    line->outLine()->appendPoint({0, 0, 0});
    line->outLine()->appendPoint({10, 0, 0});
    line->makeRealBounds();
    // The rows hold plain pointers, while the shared pointers above keep the shapes alive for the
    // whole test.
    const struct {
        const char* name;
        KRVShape* shape;
        std::optional<double> radius; // none: refused
        std::optional<double> diameter;
        KRVPoint center;
    } rows[] = {
        {"a circle 20 wide", circle.get(), 10.0, 20.0, {10, 10, 0}},
        {"an ellipse: the width as diameter", ellipse.get(), std::nullopt, 30.0, {15, 10, 0}},
        {"an arc: centre to start", arc.get(), 5.0, std::nullopt, {5, 5, 0}},
        {"an ellipse arc", ellipseArc.get(), std::nullopt, 40.0, {20, 10, 0}},
        {"a line", line.get(), std::nullopt, std::nullopt, {}},
        {"no shape", nullptr, std::nullopt, std::nullopt, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVSnappedShape picked;
        picked.object = row.shape;
        KRVRadiusDimension radius;
        EXPECT_EQ(KRVCreateRadiusDimensionByMouseCommand::createRadiusDimension(radius, picked),
                  row.radius.has_value());
        if (row.radius) {
            EXPECT_NEAR(radius.radius(), *row.radius, 1e-9);
            expectPoint(radius.centerOPoint(), row.center);
        }
        KRVDiameterDimension diameter;
        EXPECT_EQ(
            KRVCreateDiameterDimensionByMouseCommand::createDiameterDimension(diameter, picked),
            row.diameter.has_value());
        if (row.diameter) {
            EXPECT_NEAR(diameter.diameter(), *row.diameter, 1e-9);
            expectPoint(diameter.centerOPoint(), row.center);
        }
    }
}

// The circle's centre is (10, 10) and its radius 10, and the cursor only turns the dimension. At
// (10, 40) it is straight above the centre, giving 90, and at (-10, 10) straight to the left,
// giving 180. The cursor's own distance, 30 or 20, must not change the radius.
TEST(DimensionToolsTest, RadiusDimensionTurnsTowardsTheCursor)
{
    CreationDocument doc;
    addCurrentStyle(doc);
    addCircle(doc, {{0, 0, 0}, {20, 20}});
    KRVCreateRadiusDimensionByMouseCommand tool;
    // The highlight search under the press, as a move over the circle makes it.
    doc.drawing.snapMark()->highlightPathAtPoint({20, 10, 0}, doc.drawing, 24);
    // Stops here if the search found nothing, since the tool would then have no circle to work on
    // and the later checks would fail for the wrong reason.
    ASSERT_TRUE(doc.drawing.snapMark()->snappedStack().snappedShape1().object);
    commandtest::BeepCounter beeps;
    std::optional<double> angleWhileMoving;
    doc.queue(EventType::LeftMouseUp, {20, 10, 0});
    doc.move({10, 40, 0});
    // Queued between the two moves, so it reads the angle of the first one before the second
    // replaces it.
    doc.during([&] {
        angleWhileMoving =
            std::dynamic_pointer_cast<KRVRadiusDimension>(doc.drawing.creating->front())->angle();
    });
    doc.move({-10, 10, 0});
    doc.click({-10, 10, 0});
    doc.run(tool, {20, 10, 0});

    EXPECT_EQ(beeps.beeps, 0);
    EXPECT_EQ(angleWhileMoving, 90);
    const auto shapes = doc.shapes();
    ASSERT_EQ(shapes.size(), 2u);
    const auto dimension = std::dynamic_pointer_cast<KRVRadiusDimension>(shapes[1]);
    ASSERT_TRUE(dimension);
    EXPECT_DOUBLE_EQ(dimension->radius(), 10);
    expectPoint(dimension->centerOPoint(), {10, 10, 0});
    EXPECT_DOUBLE_EQ(dimension->angle(), 180);
    EXPECT_EQ(doc.undoSteps(), 1);
}

// Covers both refusals: nothing under the press, and a shape of the circle class whose sides are
// 30 and 20, which has no single radius.
TEST(DimensionToolsTest, RadiusToolBeepsWithoutACircle)
{
    for (const bool onEllipse : {false, true}) {
        SCOPED_TRACE(onEllipse ? "an ellipse" : "nothing picked");
        CreationDocument doc;
        addCircle(doc, {{0, 0, 0}, {30, 20}});
        KRVCreateRadiusDimensionByMouseCommand tool;
        commandtest::BeepCounter beeps;
        if (onEllipse) {
            KRVSnappedShape picked;
            picked.object = doc.shapes()[0].get();
            picked.objType = KRVSnappedTypeCircle;
            // Places the ellipse on the snap mark without a search. The record says circle type
            // although the sides differ, so the tool has to look at the shape itself to refuse it.
            // The small rectangle surrounds the press point (30, 10), the ellipse's rightmost
            // point.
            doc.drawing.snapMark()->snappedObject(picked.object, nullptr, picked.p.data(), 0, 0,
                                                  {{29, 9, 0}, {2, 2}}, picked.objType);
        }
        // Taken before the run, so a cursor that the tool pushed and did not pop on its refusal
        // shows up as a different depth.
        const int cursors = pf::CursorStack::depth();
        doc.move({40, 40, 0});
        doc.click({40, 40, 0});
        doc.run(tool, {30, 10, 0});
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(pf::CursorStack::depth(), cursors);
        EXPECT_FALSE(doc.drawing.creating);
        EXPECT_EQ(doc.shapes().size(), 1u);
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
    }
}

// A record of a straight edge from a to b, as the highlight search leaves it.
KRVSnappedShape edgeRecord(KRVShape* shape, KRVPoint a, KRVPoint b)
{
    // The record keeps a plain pointer, so the shape must outlive it. The order of a and b is
    // kept, which lets a test run the same edge in either direction.
    KRVSnappedShape record;
    record.object = shape;
    record.objType = KRVSnappedTypeLine;
    record.p[0] = a;
    record.p[1] = b;
    return record;
}

// The picked point chooses which arm of an edge counts, and the two arms then give the sector.
// Picks at (5, 5) and (5, -5) point to 45 and 315 degrees, so the sector starts at 315 and spans
// 90 across zero.
TEST(DimensionToolsTest, AngleToolPicksTheArmsAndTheSector)
{
    // Has no points of its own and only fills the records' shape pointer, so the expected centres
    // and angles must come from the edge ends in the records.
    KRVPolygon any;
    // An edge from a to b, picked at the point.
    struct Pick {
        KRVPoint a, b, at;
    };
    const struct {
        const char* name;
        Pick first, second;
        KRVPoint center;
        double startAngle;
        double angle;
    } rows[] = {
        {"an X picked on its upper-right arms",
         {{-10, -10, 0}, {10, 10, 0}, {5, 5, 0}},
         {{-10, 10, 0}, {10, -10, 0}, {5, -5, 0}},
         {0, 0, 0},
         315,
         90},
        {"an X picked on its left arms",
         {{-10, -10, 0}, {10, 10, 0}, {-5, -5, 0}},
         {{-10, 10, 0}, {10, -10, 0}, {-5, 5, 0}},
         {0, 0, 0},
         135,
         90},
        {"an L sharing its first end",
         {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
         {{0, 0, 0}, {0, 10, 0}, {0, 5, 0}},
         {0, 0, 0},
         0,
         90},
        {"an L sharing the second end",
         {{10, 0, 0}, {0, 0, 0}, {5, 0, 0}},
         {{0, 10, 0}, {0, 0, 0}, {0, 5, 0}},
         {0, 0, 0},
         0,
         90},
        {"edges meeting beyond their ends: the farther ends",
         {{2, 0, 0}, {10, 0, 0}, {3, 0, 0}},
         {{0, 10, 0}, {0, 2, 0}, {0, 3, 0}},
         {0, 0, 0},
         0,
         90},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVCreateAngleDimensionByMouseCommand tool;
        // The first line has to be set before the second, because setLine2 completes the pair. Its
        // result is asserted before the centre and the angles are read.
        tool.setLine1(row.first.at, edgeRecord(&any, row.first.a, row.first.b));
        ASSERT_TRUE(tool.setLine2(row.second.at, edgeRecord(&any, row.second.a, row.second.b)));
        expectPoint(tool.center(), row.center);
        EXPECT_NEAR(tool.startAngle(), row.startAngle, 1e-9);
        EXPECT_NEAR(tool.angle(), row.angle, 1e-9);
    }

    // Inside the two directions the inner angle; elsewhere the rest, from the second one.
    KRVCreateAngleDimensionByMouseCommand tool;
    // The same crossing as in the first row: the centre is (0, 0) and the inner sector runs from
    // 315 to 405.
    tool.setLine1({5, 5, 0}, edgeRecord(&any, {-10, -10, 0}, {10, 10, 0}));
    ASSERT_TRUE(tool.setLine2({5, -5, 0}, edgeRecord(&any, {-10, 10, 0}, {10, -10, 0})));
    KRVAngleDimension dimension;
    // The cursor's distance from the centre becomes the radius. (10, 0) is 10 away in direction 0,
    // the same as 360, which lies inside the sector.
    tool.setObjectValue(dimension, {10, 0, 0});
    EXPECT_DOUBLE_EQ(dimension.radius(), 10);
    EXPECT_NEAR(dimension.startAngle(), 315, 1e-9);
    EXPECT_NEAR(dimension.angle(), 90, 1e-9);
    // (-4, 3) is 5 away in a direction of about 143 degrees, outside the sector. The dimension
    // then covers the remaining 360 - 90 = 270 degrees, starting where the inner sector ends: 315
    // + 90 = 405, left unnormalised.
    tool.setObjectValue(dimension, {-4, 3, 0});
    EXPECT_DOUBLE_EQ(dimension.radius(), 5);
    EXPECT_NEAR(dimension.startAngle(), 405, 1e-9);
    EXPECT_NEAR(dimension.angle(), 270, 1e-9);
}

// The first two lines cross at (50, 50) and the third runs parallel to the first, 120 above it.
// One tool object is used three times in a row, so data kept from the successful use would show up
// in the refused ones.
TEST(DimensionToolsTest, AngleToolDimensionsCrossingLinesAndRefusesParallelOnes)
{
    CreationDocument doc;
    addCurrentStyle(doc);
    addLine(doc, {0, 0, 0}, {100, 100, 0});
    addLine(doc, {0, 100, 0}, {100, 0, 0});
    addLine(doc, {0, 120, 0}, {100, 220, 0});
    KRVCreateAngleDimensionByMouseCommand tool;
    commandtest::BeepCounter beeps;
    // The press picks the first edge, the band ends on the second: each highlighted there.
    const auto use = [&](KRVPoint press, KRVPoint bandEnd, KRVPoint place) {
        doc.drawing.snapMark()->highlightPathAtPoint(press, doc.drawing, 1);
        // Takes the place of the user's drag. It writes the band's end through the reference and
        // moves the highlight to the second edge, which must happen during the run because the
        // first edge has to be highlighted at the press. The end point is captured by value, since
        // the callback stays in the view after this call.
        doc.drawing.onLineRubberBand = [&doc, bandEnd](KRVPoint&, KRVPoint& end) {
            end = bandEnd;
            doc.drawing.snapMark()->highlightPathAtPoint(bandEnd, doc.drawing, 1);
        };
        doc.move(place);
        doc.click(place);
        doc.run(tool, press);
    };

    // The picks lie at 225 and 315 degrees from the crossing. The place (50, 30) is 20 straight
    // below it, at 270, so the inner sector of 90 is dimensioned with radius 20.
    use({25, 25, 0}, {75, 25, 0}, {50, 30, 0});
    EXPECT_EQ(beeps.beeps, 0);
    EXPECT_FALSE(doc.drawing.creating);
    ASSERT_EQ(doc.shapes().size(), 4u);
    const auto dimension = std::dynamic_pointer_cast<KRVAngleDimension>(doc.shapes()[3]);
    ASSERT_TRUE(dimension);
    expectPoint(dimension->centerOPoint(), {50, 50, 0});
    EXPECT_NEAR(dimension->radius(), 20, 1e-9);
    EXPECT_NEAR(dimension->startAngle(), 225, 1e-9);
    EXPECT_NEAR(dimension->angle(), 90, 1e-9);

    // Parallel edges after that use: nothing of it is made again.
    doc.undo().removeAllActions();
    // (25, 145) lies on the third line, which is parallel to the first, so there is no crossing to
    // serve as a centre. The count of four shapes is the three lines and the earlier dimension.
    use({25, 25, 0}, {25, 145, 0}, {50, 100, 0});
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(doc.shapes().size(), 4u);
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
    EXPECT_FALSE(doc.drawing.creating);

    // A band ending on no edge.
    use({25, 25, 0}, {300, 300, 0}, {50, 100, 0});
    // The counter is not reset between uses, so 2 means exactly one more beep for this attempt.
    EXPECT_EQ(beeps.beeps, 2);
    EXPECT_EQ(doc.shapes().size(), 4u);
}

} // namespace
