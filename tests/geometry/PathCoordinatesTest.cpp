/*
 * Checks three ways of reading a Bezier path: listing its coordinates, converting it to a Qt path
 * and measuring a point's distance from it. The conversion closes the last subpath and gives no
 * result for an empty path or a coordinate that is not finite, so callers must test the optional
 * before using it. The distance works on the path as drawn, without adding a closing line.
 */
#include "GeometryTestSupport.h"

#include "geometry/KRVPathCoordinates.h"

#include <cmath>
#include <limits>

namespace {

pf::BezierPath openPolyline()
{
    pf::BezierPath path;
    path.moveToPoint({0, 0});
    path.lineToPoint({10, 0});
    path.lineToPoint({10, 10});
    return path;
}

std::vector<double> doubles(const QVariantList& list)
{
    std::vector<double> values;
    for (const QVariant& v : list) {
        EXPECT_EQ(v.typeId(), QMetaType::Double);
        values.push_back(v.toDouble());
    }
    return values;
}

TEST(CoordinatesToX, MovesAndCurvePointsOnly)
{
    pf::BezierPath path;
    path.moveToPoint({0, 0.5});
    path.lineToPoint({1, 1.5});
    // The end point is the first argument, yet the lists receive the control points first: 2, 3,
    // then 4. Each y is its x plus 0.5, so exchanged lists would be noticed.
    path.curveToPoint({4, 4.5}, {2, 2.5}, {3, 3.5});
    path.closePath();
    path.moveToPoint({7, 7.5});
    // Appends to what the lists already hold.
    QVariantList xs{QVariant(-1.0)}, ys{QVariant(-2.0)};
    KRVCoordinatesToX(path, xs, ys);
    EXPECT_EQ(doubles(xs), (std::vector<double>{-1, 0, 2, 3, 4, 7}));
    EXPECT_EQ(doubles(ys), (std::vector<double>{-2, 0.5, 2.5, 3.5, 4.5, 7.5}));
}

TEST(CoordinatesToX, OvalGivesItsMoveAndFourCurves)
{
    QVariantList xs, ys;
    KRVCoordinatesToX(pf::BezierPath::bezierPathWithOvalInRect({-5, -5, 10, 10}), xs, ys);
    // One move plus four curves of three points each: 1 + 4 * 3 = 13. The move is at the rightmost
    // point, (5, 0).
    EXPECT_EQ(xs.size(), 13);
    EXPECT_EQ(ys.size(), 13);
    EXPECT_DOUBLE_EQ(xs[0].toDouble(), 5);
    EXPECT_DOUBLE_EQ(ys[0].toDouble(), 0);
}

// Whether every subpath of the Qt path ends on its first point.
bool lastSubpathClosed(const QPainterPath& path)
{
    // Ends up as the index of the last move, so only the last subpath is judged.
    int start = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isMoveTo())
            start = i;
    }
    // Needs at least one element; an empty path would be read at index -1.
    const QPointF first = path.elementAt(start), last = path.elementAt(path.elementCount() - 1);
    // A lone move would trivially equal itself, so a closed subpath must have more than one
    // element.
    return path.elementCount() - start > 1 && first == last;
}

TEST(QuartzPath, OpenPolylineComesBackClosed)
{
    const std::optional<QPainterPath> path = KRVQuartzPath(openPolyline());
    ASSERT_TRUE(path);
    EXPECT_TRUE(lastSubpathClosed(*path));
    // The move and two lines gain a closing line back to (0, 0), which makes four elements.
    EXPECT_EQ(path->elementCount(), 4);
    EXPECT_EQ(path->fillRule(), Qt::WindingFill);
    EXPECT_TRUE(path->contains(QPointF(8, 2)));
}

TEST(QuartzPath, ElementsAreCopiedInOrder)
{
    pf::BezierPath source = pf::BezierPath::bezierPathWithOvalInRect({0, 0, 4, 2});
    source.appendBezierPathWithRect({10, 10, 1, 1});
    const std::optional<QPainterPath> path = KRVQuartzPath(source);
    ASSERT_TRUE(path);
    // The rect appended last already returns to its start, so closing it must add no element.
    EXPECT_EQ(*path, source.toQPainterPath());
}

TEST(QuartzPath, OnlyTheLastSubpathIsClosed)
{
    pf::BezierPath source = openPolyline();
    source.moveToPoint({20, 0});
    source.lineToPoint({30, 0});
    source.lineToPoint({30, 10});
    const std::optional<QPainterPath> path = KRVQuartzPath(source);
    ASSERT_TRUE(path);
    // Three elements for each polyline plus one closing line, 3 + 3 + 1 = 7. The first polyline
    // still ends at (10, 10), and the added line returns to the second one's start.
    EXPECT_EQ(path->elementCount(), 7);
    EXPECT_EQ(path->elementAt(2), QPointF(10, 10));
    EXPECT_EQ(path->elementAt(6), QPointF(20, 0));
}

TEST(QuartzPath, EmptyOrNotANumberGivesNone)
{
    EXPECT_FALSE(KRVQuartzPath(pf::BezierPath()));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    pf::BezierPath nanLine = openPolyline();
    nanLine.lineToPoint({nan, 3});
    EXPECT_FALSE(KRVQuartzPath(nanLine));

    pf::BezierPath nanControl = openPolyline();
    // Only a control point holds the NaN here; the end point is finite, so checking end points
    // alone would miss it.
    nanControl.curveToPoint({0, 0}, {1, nan}, {2, 2});
    EXPECT_FALSE(KRVQuartzPath(nanControl));

    pf::BezierPath infiniteMove;
    infiniteMove.moveToPoint({inf, 0});
    EXPECT_FALSE(KRVQuartzPath(infiniteMove));
}

struct PathDistanceRow {
    const char* name;
    pf::BezierPath path;
    NSPoint p;
    double distance;
};

TEST(DistanceFromPoint, NearestPiece)
{
    pf::BezierPath closed = openPolyline();
    closed.closePath();
    // Outside the square the nearest point is the corner (0, 10), 4 and 3 away, hence 5. For the
    // open polyline both lines are 10 from (0, 10); the closing diagonal passes at 10 / sqrt(2) =
    // sqrt(50), about 7.07.
    const PathDistanceRow rows[] = {
        {"inside the square, nearest edge",
         pf::BezierPath::bezierPathWithRect({0, 0, 10, 10}),
         {5, 3},
         3},
        {"outside the square", pf::BezierPath::bezierPathWithRect({0, 0, 10, 10}), {-4, 13}, 5},
        {"open polyline: no closing line", openPolyline(), {0, 10}, 10},
        {"closed polyline: the closing line counts", closed, {0, 10}, std::sqrt(50.0)},
        {"on a curve's end point",
         pf::BezierPath::bezierPathWithOvalInRect({-5, -5, 10, 10}),
         {0, 5},
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(KRVDistanceFromPoint(row.path, row.p), row.distance, 1e-12);
    }
}

TEST(DistanceFromPoint, CurvesAreMeasuredToTheirChords)
{
    const pf::BezierPath circle = pf::BezierPath::bezierPathWithOvalInRect({-5, -5, 10, 10});
    const double d = KRVDistanceFromPoint(circle, {0, 0});
    // A chord lies inside the arc, so the centre is nearer than the radius 5. A chord spanning an
    // angle t is 5 * cos(t / 2) away, so 4.9 allows spans up to about 23 degrees.
    EXPECT_LT(d, 5);
    EXPECT_GT(d, 4.9);
}

TEST(DistanceFromPoint, NothingToMeasureGivesTheLargestDouble)
{
    EXPECT_EQ(KRVDistanceFromPoint(pf::BezierPath(), {5, 3}), 1.7976931348623157e308);
    // A move draws nothing, so even a point lying exactly on it has no distance to measure.
    pf::BezierPath moveOnly;
    moveOnly.moveToPoint({1, 1});
    EXPECT_EQ(KRVDistanceFromPoint(moveOnly, {1, 1}), std::numeric_limits<double>::max());
}

} // namespace
