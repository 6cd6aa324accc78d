/*
 * Checks how a Bézier path is turned into polylines, boxed point lists and anchored curves. The
 * conversions with a flatness must leave the process-wide default flatness as they found it, so
 * their tests share a fixture that sets and restores it. The composite-curve conversions take no
 * flatness and read the path element by element. Much of the checking is about where reading
 * stops, which points are left out, and whether the result counts as closed.
 */
#include "curves/KRVPathConversion.h"

#include "VertexesTestSupport.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVValueBoxing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace vertexes_test;

// The first point opens the subpath and the others are joined to it by lines. Repeating the first
// point at the end only adds a line; a close element comes from the flag alone. The tables below
// depend on that difference, since the conversions treat the two cases differently.
pf::BezierPath polyline(std::initializer_list<QPointF> points, bool close = false)
{
    pf::BezierPath path;
    bool first = true;
    for (QPointF p : points) {
        if (first)
            path.moveToPoint(p);
        else
            path.lineToPoint(p);
        first = false;
    }
    if (close)
        path.closePath();
    return path;
}

// Takes the points out of their boxes in order, so that a whole result can be compared with a
// plain list.
std::vector<KRVPoint> unboxed(const QVariantList& values)
{
    std::vector<KRVPoint> points;
    for (const QVariant& value : values)
        points.push_back(KRVPointValue(value));
    return points;
}

// Sets a known default flatness for a test and puts the previous one back.
class ConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default has to be read before it is overwritten, because it is static and would
        // otherwise stay at 0.6 for later tests.
        m_previous = pf::BezierPath::defaultFlatness();
        pf::BezierPath::setDefaultFlatness(0.6);
    }
    void TearDown() override { pf::BezierPath::setDefaultFlatness(m_previous); }

private:
    double m_previous = 0.6;
};

using VertexesWithFlatness = ConversionTest;

TEST_F(VertexesWithFlatness, Outlines)
{
    // A closed outline lists each corner once: both the close and the extra line back to (0, 0)
    // must give these four points, with closure told by the flag alone.
    const std::vector<KRVPoint> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    struct Row {
        const char* name;
        pf::BezierPath path;
        double flatness;
        std::vector<KRVPoint> points;
        bool closed;
    };
    // The flatness also decides which points count as lying on a straight run. With (5, 1e-6)
    // between (0, 0) and (10, 0), a flatness of 0.6 drops the middle point and 0.05 keeps it.
    const std::vector<Row> rows = {
        {"a rectangle closed by a close", polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), 0.6,
         square, true},
        {"the same with a line back to the start first",
         polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true), 0.6, square, true},
        {"a point on a straight run is dropped",
         polyline({{0, 0}, {5, 0}, {10, 0}, {10, 5}}),
         0.6,
         {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}},
         false},
        {"a point barely off the run is dropped at a coarse flatness",
         polyline({{0, 0}, {5, 1e-6}, {10, 0}}),
         0.6,
         {{0, 0, 0}, {10, 0, 0}},
         false},
        {"and kept at a fine one",
         polyline({{0, 0}, {5, 1e-6}, {10, 0}}),
         0.05,
         {{0, 0, 0}, {5, 1e-6, 0}, {10, 0, 0}},
         false},
        {"a line back to the start ends the reading",
         polyline({{0, 0}, {10, 0}, {10, 10}, {0, 0}, {50, 50}}),
         0.6,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
         true},
        {"a later subpath follows the run before it",
         [] {
             // The first run loses (10, 0), which lies on the straight. The move's own point (0,
             // 5) is kept, so both subpaths end up in one open polyline of four points.
             pf::BezierPath p = polyline({{0, 0}, {10, 0}, {20, 0}});
             p.moveToPoint({0, 5});
             p.lineToPoint({10, 5});
             return p;
         }(),
         0.6,
         {{0, 0, 0}, {20, 0, 0}, {0, 5, 0}, {10, 5, 0}},
         false},
        {"an empty path", pf::BezierPath(), 0.6, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<KRVVertexes> v =
            KRVConversionToVertexesWithFlatness(row.path, row.flatness);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->vertexes(), row.points);
        EXPECT_EQ(v->isPathClosed(), row.closed);
        // The conversion gives a free-standing outline that is not yet attached to a shape.
        EXPECT_FALSE(v->shape());
    }
}

TEST_F(VertexesWithFlatness, ACircleIsFlattenedWithTheGivenFlatnessAndTheDefaultRestored)
{
    const pf::BezierPath circle = pf::BezierPath::bezierPathWithOvalInRect({-10, -10, 20, 20});
    // This 0.3 differs from the fixture's 0.6 and from both flatnesses passed below. Finding it
    // again afterwards shows that the conversion restores the value it found and not some fixed
    // one.
    pf::BezierPath::setDefaultFlatness(0.3);
    const auto coarse = KRVConversionToVertexesWithFlatness(circle, 1.0);
    const auto fine = KRVConversionToVertexesWithFlatness(circle, 0.01);
    EXPECT_EQ(pf::BezierPath::defaultFlatness(), 0.3);
    EXPECT_TRUE(coarse->isPathClosed());
    EXPECT_TRUE(fine->isPathClosed());
    EXPECT_GT(fine->count(), 2 * coarse->count());
    EXPECT_EQ(fine->pointAtIndex(0), (KRVPoint{10, 0, 0})) << "starts at the path's start";
    for (KRVPoint p : fine->vertexes()) {
        const double r = std::hypot(p.x, p.y);
        // The circle has radius 10 about the origin, so the distance from the origin is the radius
        // itself. The tolerance is the flatness of 0.01 with a little room.
        EXPECT_NEAR(r, 10, 0.011);
    }
    EXPECT_NE(fine->pointAtIndex(fine->lastIndex()), fine->pointAtIndex(0))
        << "the start is not repeated";

    const QVariantList points = KRVConversionToPointsWithFlatness(circle, 0.01);
    EXPECT_EQ(pf::BezierPath::defaultFlatness(), 0.3);
    // The point list keeps the return to the start that the outline leaves out, so it must come
    // out longer.
    EXPECT_GT(points.size(), qsizetype(fine->count()));
}

using PointConversions = ConversionTest;

TEST_F(PointConversions, ElementPoints)
{
    // Without flattening, a curve gives its two control points and then its end, and the close
    // gives the start again: one point for the move, three for the curve and one for the close.
    pf::BezierPath curve;
    curve.moveToPoint({0, 0});
    curve.curveToPoint({3, 0}, {1, 1}, {2, 1});
    curve.closePath();
    EXPECT_EQ(unboxed(KRVConversionToPoints(curve)),
              (std::vector<KRVPoint>{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {0, 0, 0}}));

    // The path comes back to its start at the third point and then goes on to (5, 5), which shows
    // whether a conversion stops at the return.
    const pf::BezierPath returning = polyline({{0, 0}, {10, 0}, {0, 0}, {5, 5}});
    EXPECT_EQ(unboxed(KRVConversionToPoints(returning)),
              (std::vector<KRVPoint>{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {5, 5, 0}}))
        << "no stop without flattening";
    // Here the returning point itself stays in the list, unlike in the outline conversion, which
    // drops it and sets the closed flag instead.
    EXPECT_EQ(unboxed(KRVConversionToPointsWithFlatness(returning, 0.6)),
              (std::vector<KRVPoint>{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}))
        << "the flattened points stop at the return to the start";

    EXPECT_EQ(unboxed(KRVConversionToPointsWithFlatness(polyline({{0, 0}, {10, 0}, {10, 10}}, true),
                                                        0.6)),
              (std::vector<KRVPoint>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}))
        << "a close adds the start";
    EXPECT_TRUE(KRVConversionToPoints(pf::BezierPath()).isEmpty());
    EXPECT_TRUE(KRVConversionToPointsWithFlatness(pf::BezierPath(), 0.6).isEmpty());
}

TEST(CompositeCurvePathToVertexes, ElementByElement)
{
    struct Row {
        const char* name;
        pf::BezierPath path;
        std::vector<KRVPoint> points;
        bool closed;
    };
    // No point is dropped for lying on a straight run here, and curves are not flattened. What
    // matters is how each kind of element is read and whether it ends the reading.
    const std::vector<Row> rows = {
        {"a line onto the start closes and stops",
         polyline({{0, 0}, {10, 0}, {10, 10}, {0, 0}, {20, 20}}),
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
         true},
        {"a close closes and reading goes on",
         [] {
             // After the close, the move to (50, 50) adds no point, but the line that follows adds
             // its end (60, 50). The result therefore has four points and still counts as closed.
             pf::BezierPath p = polyline({{0, 0}, {10, 0}, {10, 10}}, true);
             p.moveToPoint({50, 50});
             p.lineToPoint({60, 50});
             return p;
         }(),
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {60, 50, 0}},
         true},
        {"a move onto the start closes and stops",
         [] {
             // The line added after the close starts from (0, 0) again, so the path holds a move
             // onto the start. Reading ends there and (5, 5) is never reached.
             pf::BezierPath p = polyline({{0, 0}, {10, 0}, {10, 10}}, true);
             p.lineToPoint({5, 5}); // after an implicit move back to the start
             return p;
         }(),
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
         true},
        {"a curve gives its three points",
         [] {
             // The control points (1, 1) and (2, 1) become ordinary vertexes, placed before the
             // end (3, 0).
             pf::BezierPath p;
             p.moveToPoint({0, 0});
             p.curveToPoint({3, 0}, {1, 1}, {2, 1});
             return p;
         }(),
         {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}},
         false},
        {"a later move is passed over",
         [] {
             // The point of the second move is lost and its line's end follows (10, 0) directly.
             // The flattening conversion above keeps such a point.
             pf::BezierPath p = polyline({{0, 0}, {10, 0}});
             p.moveToPoint({50, 50});
             p.lineToPoint({60, 50});
             return p;
         }(),
         {{0, 0, 0}, {10, 0, 0}, {60, 50, 0}},
         false},
        {"an empty path", pf::BezierPath(), {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto v = KRVConversionToVertexesOfCompositeCurvePath(row.path);
        EXPECT_EQ(v->vertexes(), row.points);
        EXPECT_EQ(v->isPathClosed(), row.closed);
    }
}

std::vector<KRVPoint> anchorPoints(const KRVCurves& curves)
{
    return curves_test::anchorPoints(curves);
}

TEST(CompositeCurvePathToCurves, CornerOutlines)
{
    // The last point lies about 0.007 from the start, inside the limit of 0.01, so it closes the
    // path and gets no anchor of its own.
    const auto nearStart = KRVConversionToCurvesOfCompositeCurvePath(
        polyline({{0, 0}, {10, 0}, {10, 10}, {0.005, 0.005}}));
    EXPECT_EQ(anchorPoints(*nearStart),
              (std::vector<KRVPoint>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    EXPECT_TRUE(nearStart->isPathClosed()) << "within 0.01 of the start";
    EXPECT_FALSE(nearStart->isSmoothEnd());
    for (const auto& a : nearStart->curves()) {
        EXPECT_TRUE(a->isCorner());
        EXPECT_FALSE(a->isBreak());
    }

    // At 0.011 from the start the last point is just beyond the limit, so it stays as a fourth
    // anchor and the path remains open.
    const auto notNear = KRVConversionToCurvesOfCompositeCurvePath(
        polyline({{0, 0}, {10, 0}, {10, 10}, {0.011, 0}}));
    EXPECT_EQ(notNear->count(), 4u);
    EXPECT_FALSE(notNear->isPathClosed());

    const auto closed =
        KRVConversionToCurvesOfCompositeCurvePath(polyline({{0, 0}, {10, 0}, {10, 10}}, true));
    EXPECT_EQ(closed->count(), 3u);
    EXPECT_TRUE(closed->isPathClosed());

    // Neither later move gives an anchor: the first lands 0.005 from the last point (10, 0), and
    // the second ends the path with nothing drawn from it. Three anchors remain.
    pf::BezierPath trailing = polyline({{0, 0}, {10, 0}});
    trailing.moveToPoint({10.005, 0}); // near the last point
    trailing.lineToPoint({20, 0});
    trailing.moveToPoint({30, 30}); // the last element
    EXPECT_EQ(anchorPoints(*KRVConversionToCurvesOfCompositeCurvePath(trailing)),
              (std::vector<KRVPoint>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));

    const auto empty = KRVConversionToCurvesOfCompositeCurvePath(pf::BezierPath());
    EXPECT_EQ(empty->count(), 0u);
    EXPECT_FALSE(empty->isPathClosed());
}

TEST(CompositeCurvePathToCurves, AFullCircleEndsSmoothlyOnItsFirstAnchor)
{
    const pf::BezierPath circle = pf::BezierPath::bezierPathWithOvalInRect({-10, -10, 20, 20});
    // Element 0 is the move, so element 4 is the last of the four arcs. It fills the array with
    // its first control point, its second control point and its end.
    std::array<QPointF, 3> last{};
    ASSERT_EQ(circle.elementAtIndex(4, last), pf::BezierPath::ElementType::CurveTo);

    // The last arc ends on the first anchor, so four arcs need four anchors and not five. Its
    // control points are split: the first becomes control 2 of the last anchor, the second control
    // 1 of the first anchor.
    const auto curves = KRVConversionToCurvesOfCompositeCurvePath(circle);
    ASSERT_EQ(curves->count(), 4u);
    // A path closed by a curve is marked by the smooth end, while the closed flag stays false;
    // code that asks whether an outline is closed has to look at both.
    EXPECT_TRUE(curves->isSmoothEnd());
    EXPECT_FALSE(curves->isPathClosed());
    EXPECT_EQ(curves->anchorAtIndex(3)->control2Point(), (KRVPoint{last[0].x(), last[0].y(), 0}));
    EXPECT_EQ(curves->anchorAtIndex(0)->control1Point(), (KRVPoint{last[1].x(), last[1].y(), 0}));
    for (const auto& a : curves->curves())
        EXPECT_FALSE(a->isBreak()) << "every point lies between its control points";
    // The exact circle has an area of about 314.16; the tolerance leaves room for arcs that only
    // approximate it.
    EXPECT_NEAR(curves->areaOfCurves(), KRVPi * 100, 0.5);
}

TEST(CompositeCurvePathToCurves, AnAnchorBetweenCurvesThatTurnsIsABreak)
{
    // At (10, 10) the controls (5, 10) and (15, 10) lie on opposite sides, so the curve runs
    // straight through. At (20, 0) the controls (20, 5) and (20, 10) both lie above the point, so
    // the direction reverses and the anchor is a break.
    pf::BezierPath path;
    path.moveToPoint({0, 0});
    path.curveToPoint({10, 10}, {0, 5}, {5, 10});
    path.curveToPoint({20, 0}, {15, 10}, {20, 5});  // leaves (10, 10) straight on
    path.curveToPoint({30, 0}, {20, 10}, {30, 10}); // leaves (20, 0) turning back up
    const auto curves = KRVConversionToCurvesOfCompositeCurvePath(path);
    ASSERT_EQ(curves->count(), 4u);
    EXPECT_FALSE(curves->anchorAtIndex(0)->isBreak()) << "control 1 on the point";
    EXPECT_FALSE(curves->anchorAtIndex(1)->isBreak());
    EXPECT_TRUE(curves->anchorAtIndex(2)->isBreak());
    EXPECT_FALSE(curves->anchorAtIndex(3)->isBreak());
    EXPECT_EQ(curves->anchorAtIndex(1)->control1Point(), (KRVPoint{5, 10, 0}));
    EXPECT_EQ(curves->anchorAtIndex(1)->control2Point(), (KRVPoint{15, 10, 0}));
    // Nothing leaves the last anchor, so its second control point rests on the anchor itself.
    EXPECT_EQ(curves->anchorAtIndex(3)->control2Point(), (KRVPoint{30, 0, 0}));
}

} // namespace
