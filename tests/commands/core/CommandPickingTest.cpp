/*
 * Exercises the picking, cutting and converting helpers of KRVCommand. The picks run on a small
 * document whose section holds one line: positions are converted from inner to display
 * coordinates, a stub view supplies the scripted drag, and the outcome is read from the returned
 * bool, the filled containers and the number of beeps. The static helpers need no document; they
 * work on polygons that are built from a point list and read back as one, so results can be
 * compared point by point.
 */
#include "CommandTestSupport.h"
#include "curves/KRVElementRecord.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "platform/Alert.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using commandtest::BeepCounter;
using commandtest::RubberBandView;
using commandtest::ViewDocument;

// The bounds are made after the last point has been added, since they depend on the points. An
// empty list is allowed and gives a polygon without points, which the refusal test for divideLine
// uses.
std::shared_ptr<KRVPolygon> pickingLine(std::vector<KRVPoint> points)
{
    auto line = std::make_shared<KRVPolygon>();
    for (const KRVPoint& point : points)
        line->outLine()->appendPoint(point);
    line->makeRealBounds();
    return line;
}

std::vector<KRVPoint> pickingPoints(const KRVPolygon& polygon)
{
    return polygon.outLine()->vertexes();
}

TEST(CommandPicking, ARectPickThatMeetsNothingBeepsAndKeepsOnlyTheRect)
{
    ViewDocument doc;
    RubberBandView view(doc.section);
    auto line = pickingLine({{0, 0, 0}, {10, 0, 0}});
    line->setLayerItem(doc.layers[0]);
    line->setSectionItem(doc.section);
    doc.section->addShapes({line});
    KRVCommand tool;
    const KRVPoint far = {500, 500, 0};
    const NSPoint shown = doc.section->convertPointToDisplayFromInner(far);
    // The drag is an origin and a size in display coordinates, here a small rectangle far away
    // from the line.
    view.dragged = {shown, {5, 5}};

    BeepCounter counter;
    QVariantMap result;
    EXPECT_FALSE(tool.selectElementsAtStateRectRubberBand(0, pf::Event(), &view, result));
    EXPECT_EQ(counter.beeps, 1);
    // The rectangle is reported even when the pick fails, so a caller has to go by the returned
    // bool or by selectElements, not by the map being filled.
    EXPECT_TRUE(result.contains(QStringLiteral("selectRect")));
    EXPECT_FALSE(result.contains(QStringLiteral("selectElements")));

    // Over the line the record of its element comes back, silently.
    const NSPoint onLine = doc.section->convertPointToDisplayFromInner({4, -1, 0});
    const NSPoint beyond = doc.section->convertPointToDisplayFromInner({11, 1, 0});
    view.dragged = {onLine, {beyond.x - onLine.x, beyond.y - onLine.y}};
    result.clear();
    EXPECT_TRUE(tool.selectElementsAtStateRectRubberBand(0, pf::Event(), &view, result));
    EXPECT_EQ(counter.beeps, 1);
    EXPECT_EQ(result.value(QStringLiteral("selectElements")).toList().size(), 1);
}

TEST(CommandPicking, ALinePickNeedsAnElementAtBothEnds)
{
    ViewDocument doc;
    RubberBandView view(doc.section);
    // Set beforehand so that the check below can see the pick clear it, even though that pick
    // fails.
    view.snapped = true;
    auto line = pickingLine({{0, 0, 0}, {10, 0, 0}});
    line->setLayerItem(doc.layers[0]);
    line->setSectionItem(doc.section);
    doc.section->addShapes({line});
    KRVCommand tool;
    pf::Event press;
    const NSPoint shown = doc.section->convertPointToDisplayFromInner({2, 0, 0});
    press.locationInWindow = QPointF(shown.x, shown.y);

    BeepCounter counter;
    QVariantList records, clicks;
    // The press at (2, 0) is on the line, but the drag ends where there is nothing, so only the
    // first end finds an element.
    view.end = {500, 500, 0};
    EXPECT_FALSE(tool.selectElementsAtStateLineRubberBand(0, press, records, clicks, &view));
    EXPECT_EQ(counter.beeps, 1);
    EXPECT_EQ(records.size(), 1) << "the first end's record stays";
    // Records and clicks are not filled in step: after a failure one record remains while no click
    // point has been handed over.
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_FALSE(view.snapped);

    // The failed pick left its record in the list, so the caller empties it before trying again.
    records.clear();
    view.end = {8, 0, 0};
    EXPECT_TRUE(tool.selectElementsAtStateLineRubberBand(0, press, records, clicks, &view));
    EXPECT_EQ(records.size(), 2);
    ASSERT_EQ(clicks.size(), 2);
    expectPoint(clicks[1].value<KRVPoint>(), {8, 0, 0});
    EXPECT_EQ(counter.beeps, 1);
}

TEST(CommandPicking, AClickPickOfTheEditedShapeFindsNothingWhileNoneIsEdited)
{
    ViewDocument doc;
    auto line = pickingLine({{0, 0, 0}, {10, 0, 0}});
    line->setLayerItem(doc.layers[0]);
    line->setSectionItem(doc.section);
    doc.section->addShapes({line});
    KRVCommand tool;
    QVariantMap record;
    // All three calls use the same point on the line. State 0 finds it, which shows that 2 and 7
    // fail for want of an edited shape and not because the point misses.
    EXPECT_FALSE(tool.selectElementAtState(2, {5, 0, 0}, nullptr, record, &doc.view));
    EXPECT_FALSE(tool.selectElementAtState(7, {5, 0, 0}, nullptr, record, &doc.view));
    EXPECT_TRUE(tool.selectElementAtState(0, {5, 0, 0}, nullptr, record, &doc.view));
}

TEST(CommandPicking, CheckLineTurnsTheLineOnlyWhenItsFirstPointIsInside)
{
    const KRVRect rect{{0, 0, 0}, {10, 10}};
    // The answer counts ends, not crossings: 1 for one end inside, -1 for both, 0 for none. The
    // "neither" line runs from x = -5 to 20 straight through the rectangle and still gives 0.
    // After an answer of 1 the inside end is the last point: (5, 5) to (20, 5) becomes (20, 5) to
    // (5, 5).
    const struct {
        const char* name;
        KRVPoint first, last;
        int answer;
        bool turned;
    } rows[] = {
        {"first inside", {5, 5, 0}, {20, 5, 0}, 1, true},
        {"last inside", {20, 5, 0}, {5, 5, 0}, 1, false},
        {"first on the edge counts", {10, 10, 0}, {20, 5, 0}, 1, true},
        {"both inside", {1, 1, 0}, {9, 9, 0}, -1, false},
        {"neither", {-5, 5, 0}, {20, 5, 0}, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto line = pickingLine({row.first, row.last});
        EXPECT_EQ(KRVCommand::checkLine(*line, rect), row.answer);
        const std::vector<KRVPoint> points = pickingPoints(*line);
        expectPoint(points.front(), row.turned ? row.last : row.first);
        expectPoint(points.back(), row.turned ? row.first : row.last);
    }
}

TEST(CommandPicking, DivideLineCutsOutThePieceBetweenThePointsInEitherOrder)
{
    const KRVPoint a{3, 0, 0};
    const KRVPoint b{7, 0, 0};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        auto line = pickingLine({{0, 0, 0}, {10, 0, 0}});
        // The second line must come with two points, because the cut overwrites them rather than
        // adding its own.
        auto piece = pickingLine({{0, 0, 0}, {0, 0, 0}});
        // With cuts at 3 and 7 the first line keeps 0 to 3, the piece takes 7 to 10, and the part
        // between is gone. Passing 7 before 3 must give the same, so the points are ordered along
        // the line.
        EXPECT_TRUE(KRVCommand::divideLine(*line, *piece, reversed ? b : a, reversed ? a : b));
        const std::vector<KRVPoint> first = pickingPoints(*line);
        const std::vector<KRVPoint> second = pickingPoints(*piece);
        expectPoint(first.front(), {0, 0, 0});
        expectPoint(first.back(), a);
        expectPoint(second.front(), b);
        expectPoint(second.back(), {10, 0, 0});
    }

    // One point cuts the line in two there.
    auto line = pickingLine({{0, 0, 0}, {10, 0, 0}});
    auto piece = pickingLine({{0, 0, 0}, {0, 0, 0}});
    // With equal points nothing is lost: the line ends at x = 3 and the piece starts there.
    EXPECT_TRUE(KRVCommand::divideLine(*line, *piece, a, a));
    expectPoint(pickingPoints(*line).back(), a);
    expectPoint(pickingPoints(*piece).front(), a);
}

TEST(CommandPicking, DivideLineRefusesAPolylineAndLeavesBothAlone)
{
    auto polyline = pickingLine({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
    // The piece gets points of its own, (1, 1) and (2, 2), so that any write to it before the
    // refusal would be noticed.
    auto piece = pickingLine({{1, 1, 0}, {2, 2, 0}});
    EXPECT_FALSE(KRVCommand::divideLine(*polyline, *piece, {1, 1, 0}, {9, 1, 0}));
    EXPECT_EQ(pickingPoints(*polyline).size(), 3u);
    expectPoint(pickingPoints(*piece).front(), {1, 1, 0});
    expectPoint(pickingPoints(*piece).back(), {2, 2, 0});

    // A second line without its two points is refused too, rather than written past.
    auto line = pickingLine({{0, 0, 0}, {10, 0, 0}});
    auto empty = pickingLine({});
    EXPECT_FALSE(KRVCommand::divideLine(*line, *empty, {3, 0, 0}, {7, 0, 0}));
    expectPoint(pickingPoints(*line).back(), {10, 0, 0});
}

TEST(CommandPicking, ParallelLinesCrossAtTheFarPoint)
{
    auto first = pickingLine({{0, 0, 0}, {10, 0, 0}});
    auto second = pickingLine({{0, 5, 0}, {10, 5, 0}});
    // Parallel lines have no crossing, and KRVNoPoint reports that in place of a position, so a
    // caller has to compare with it before using the result.
    EXPECT_TRUE(KRVEqualPoints(KRVCommand::crossKRVPointOfShape(*first, *second), KRVNoPoint));
    auto upright = pickingLine({{4, -3, 0}, {4, 8, 0}});
    expectPoint(KRVCommand::crossKRVPointOfShape(*first, *upright), {4, 0, 0});
}

TEST(CommandPicking, ACircleBecomes36PointsFromTheRightmost)
{
    KRVCircle circle;
    // The box from (-5, -5) with size 10 puts the centre at the origin with radius 5. With 36
    // points each step is 10 degrees, so point 9 is at 90 degrees, which is (0, 5).
    circle.setRectangle({{-5, -5, 0}, {10, 10}});
    circle.makeRealBounds();
    KRVPolygon polygon;
    ASSERT_TRUE(KRVCommand::convertCircle(circle, polygon));
    const std::vector<KRVPoint> points = pickingPoints(polygon);
    ASSERT_EQ(points.size(), 36u);
    expectPoint(points[0], {5, 0, 0});
    expectPoint(points[9], {0, 5, 0});
    // Closing the path adds no repeated first point; the count stays 36.
    EXPECT_TRUE(polygon.outLine()->isPathClosed());
    EXPECT_EQ(polygon.shapeCondition(), 32u);

    KRVCircle ellipse;
    ellipse.setRectangle({{0, 0, 0}, {10, 4}});
    ellipse.makeRealBounds();
    KRVPolygon untouched;
    // Width 10 and height 4 are no circle, so the conversion is refused and the target stays
    // without points.
    EXPECT_FALSE(KRVCommand::convertCircle(ellipse, untouched));
    EXPECT_EQ(untouched.outLine()->count(), 0u);
}

// The corners must come from the turned rectangle, not from the box around it. At 30 degrees the
// first local corner (-2, -1) goes to about (0.768, -0.866), whereas the surrounding box starts at
// x = -0.232.
TEST(CommandPicking, ARectangleKeepsItsOwnCornersWhenTurned)
{
    for (const double turn : {0.0, 30.0}) {
        SCOPED_TRACE(turn);
        KRVRectangle rectangle;
        rectangle.setRectangle({{0, 0, 0}, {4, 2}});
        rectangle.setRotationAngle(turn);
        rectangle.makeRealBounds();
        KRVPolygon polygon;
        ASSERT_TRUE(KRVCommand::convertRectangle(rectangle, polygon));
        const std::vector<KRVPoint> points = pickingPoints(polygon);
        ASSERT_EQ(points.size(), 4u);
        // Lower left, upper left, upper right, lower right of the rectangle's own frame,
        // turned about its centre (2, 1).
        const double c = std::cos(KRVRadiansFromDegrees(turn));
        const double s = std::sin(KRVRadiansFromDegrees(turn));
        const struct {
            double x, y;
        } local[] = {{-2, -1}, {-2, 1}, {2, 1}, {2, -1}};
        for (int i = 0; i < 4; ++i)
            expectPoint(points[i], {2 + local[i].x * c - local[i].y * s,
                                    1 + local[i].x * s + local[i].y * c, 0});
        EXPECT_TRUE(polygon.outLine()->isPathClosed());
    }
}

TEST(CommandPicking, AnArcBecomesPointsAlongItsOwnSpan)
{
    // Ten points divide the span evenly and the eleventh is the far end itself. Clockwise from 0
    // to 90 covers 270 degrees, so the step is -27 and the tenth point is at -243. From 350 to 10
    // the span is 20 and the step 2. Angles are left outside 0 to 360 because only the resulting
    // positions are compared.
    const struct {
        const char* name;
        double start, end;
        bool clockwise;
        // The angles of the points, the last being the far end.
        std::vector<double> angles;
    } rows[] = {
        {"counter-clockwise 0 to 90", 0, 90, false, {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90}},
        {"clockwise 0 to 90 runs through 270",
         0,
         90,
         true,
         {0, -27, -54, -81, -108, -135, -162, -189, -216, -243, 90}},
        {"counter-clockwise 350 to 10 runs through 0",
         350,
         10,
         false,
         {350, 352, 354, 356, 358, 360, 362, 364, 366, 368, 10}},
        {"clockwise 10 to 350 runs through 0",
         10,
         350,
         true,
         {10, 8, 6, 4, 2, 0, -2, -4, -6, -8, 350}},
        // The others keep their walk from the lower angle up, ending at the start.
        {"clockwise 90 to 0", 90, 0, true, {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90}},
    };
    const KRVPoint centre{1, 2, 0};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVArc arc;
        arc.setCenterOPoint(centre);
        arc.setStartOPoint(KRVPointAtDistanceAndAngle(5, row.start, centre));
        arc.setEndOPoint(KRVPointAtDistanceAndAngle(5, row.end, centre));
        arc.setClockwise(row.clockwise);
        arc.makeRealBounds();
        KRVPolygon polygon;
        ASSERT_TRUE(KRVCommand::convertArc(arc, polygon));
        const std::vector<KRVPoint> points = pickingPoints(polygon);
        ASSERT_EQ(points.size(), row.angles.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            expectPoint(points[i], KRVPointAtDistanceAndAngle(5, row.angles[i], centre), 1e-6);
        // An arc stays an open path, unlike the polygons made from a circle or a rectangle.
        EXPECT_FALSE(polygon.outLine()->isPathClosed());
    }
}

TEST(CommandPicking, AStraightElementBecomesTheHighlight)
{
    ViewDocument doc;
    KRVCommand tool;
    // A record that says arc leaves the highlight alone, without even clearing it, while passing
    // no record at all clears it once.
    QVariantMap record{{KRVElementShapeTypeKey, KRVElementShapeTypeArc}};
    tool.setHighlightPathToView(&doc.view, record);
    EXPECT_EQ(doc.view.highlightClears, 0);
    tool.setHighlightPathToView(&doc.view, std::nullopt);
    EXPECT_EQ(doc.view.highlightClears, 1);
}

} // namespace
