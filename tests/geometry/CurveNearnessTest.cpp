/*
 * Checks subdivision of boxed Bezier point lists and the nearness of a point to a cubic. The
 * subdivision tests box control points into a list that KRVSubdivideCurvePointValues rewrites in
 * place, then compare the joints with the curve evaluated directly. The nearness tests ask either
 * a yes or no question for a range or for a distance to a chain of chords, so they pin what those
 * approximations may differ by as well as the exact hits.
 */
#include "CurveTestSupport.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCurveNearness.h"
#include "geometry/KRVValueBoxing.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using geometry_test::archCurve;
using geometry_test::boxed;
using geometry_test::Curve;

TEST(SubdivideCurvePointValues, TwoHalvingsGiveThirteenPointsThroughTheMiddle)
{
    QVariantList points = boxed({archCurve[0], archCurve[1], archCurve[2], archCurve[3]});
    // Each halving turns one cubic into two that share a joint, so depth 2 gives 1, 2, then 4
    // cubics and 3 * 4 + 1 = 13 points. Every third point is on the curve: index 3 is t = 0.25,
    // index 6 is t = 0.5.
    KRVSubdivideCurvePointValues(points, 2);
    ASSERT_EQ(points.size(), 13);
    EXPECT_POINT_NEAR(KRVPointValue(points[6]), KRVMakePoint(KRVCurveXAtParameter(archCurve, 0.5),
                                                             KRVCurveYAtParameter(archCurve, 0.5)));
    EXPECT_POINT_NEAR(
        KRVPointValue(points[3]),
        KRVMakePoint(KRVCurveXAtParameter(archCurve, 0.25), KRVCurveYAtParameter(archCurve, 0.25)));
    EXPECT_EQ(KRVPointValue(points[0]), archCurve[0]);
    EXPECT_EQ(KRVPointValue(points[12]), archCurve[3]);
}

TEST(SubdivideCurvePointValues, EveryCubicOfAChainIsHalved)
{
    // The shared joint carries z = 7 and must come out unchanged at index 6, while points made by
    // halving have z 0. The coordinates are halves, which doubles hold exactly, so the comparison
    // below can be exact.
    QVariantList points = boxed({{0, 0}, {1, 0}, {2, 0}, {3, 0, 7}, {3, 1}, {3, 2}, {3, 3}});
    KRVSubdivideCurvePointValues(points, 1);
    ASSERT_EQ(points.size(), 13);
    const KRVPoint expected[] = {{0, 0},   {0.5, 0},  {1, 0},   {1.5, 0}, {2, 0},
                                 {2.5, 0}, {3, 0, 7}, {3, 0.5}, {3, 1},   {3, 1.5},
                                 {3, 2},   {3, 2.5},  {3, 3}};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(KRVPointValue(points[i]), expected[i]) << i;
}

TEST(SubdivideCurvePointValues, DepthBelowOneAndShortListsAreLeftAlone)
{
    // Four points are one whole cubic, so only the depth stops the work here; three points cannot
    // form a cubic, whatever the depth.
    const QVariantList original = boxed({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    for (int depth : {0, -1}) {
        QVariantList points = original;
        KRVSubdivideCurvePointValues(points, depth);
        EXPECT_EQ(points.size(), 4) << depth;
    }
    QVariantList three = boxed({{0, 0}, {1, 0}, {2, 0}});
    KRVSubdivideCurvePointValues(three, 2);
    EXPECT_EQ(three.size(), 3);
}

struct NearRow {
    const char* name;
    KRVPoint p;
    double range;
    bool near;
};

TEST(PointNearCurve, RefinedControlPolygonWithinRange)
{
    // The range is inclusive: the point 0.25 left of the start (0, 0) is near at 0.25 but not at
    // 0.2499, and a range of 0 still accepts the end point itself.
    const NearRow rows[] = {
        {"on the curve's middle", {0.5, 0.75}, 1e-9, true},
        {"on the end point", {1, 0}, 0, true},
        {"inside the arch", {0.5, 0.4}, 0.2, false},
        {"far away", {5, 5}, 1, false},
        {"exactly range below the flat start", {-0.25, 0}, 0.25, true},
        {"just beyond range", {-0.25, 0}, 0.2499, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVPointNearCurve(row.range, row.p, archCurve[0], archCurve[1], archCurve[2],
                                    archCurve[3]),
                  row.near);
    }
}

TEST(DistanceFromNSPointToCurve, TenChords)
{
    const std::array<NSPoint, 4> straight{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
    EXPECT_EQ(KRVDistanceFromNSPointToCurve(straight, {3, 0}), 0);
    EXPECT_EQ(KRVDistanceFromNSPointToCurve(straight, {0, 0}), 0);
    EXPECT_DOUBLE_EQ(KRVDistanceFromNSPointToCurve(straight, {1.5, 2}), 2);
    // Beyond the start the distance is to the end point, 4, although the point lies on the
    // extended line.
    EXPECT_DOUBLE_EQ(KRVDistanceFromNSPointToCurve(straight, {-4, 0}), 4);

    // The chords cut inside the arch: a curve point between two samples is measured to its
    // chord.
    const std::array<NSPoint, 4> arch{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    // With ten chords the samples are at multiples of 0.1, so t = 0.55 is midway between two of
    // them, where the arch stands about 0.0075 off its chord. The point at t = 0.5 is itself a
    // sample and gives 0.
    const NSPoint between{KRVNSCurveXAtParameter(arch, 0.55), KRVNSCurveYAtParameter(arch, 0.55)};
    EXPECT_EQ(KRVDistanceFromNSPointToCurve(arch, {0.5, 0.75}), 0);
    const double d = KRVDistanceFromNSPointToCurve(arch, between);
    EXPECT_GT(d, 0);
    EXPECT_LT(d, 0.01);
}

TEST(DistanceFromNSPointToCurve, NaNPointGivesTheLargestDouble)
{
    const std::array<NSPoint, 4> straight{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
    // Comparisons with NaN are false, so no chord counts as nearer; the huge result then fails any
    // ordinary range check.
    EXPECT_EQ(KRVDistanceFromNSPointToCurve(straight, {NAN, 0}),
              std::numeric_limits<double>::max());
}

} // namespace
