/*
 * Checks the fit of one cubic Bézier curve to a row of samples, and the pieces that join two
 * offset edges at a corner. The guide curve supplies the directions in which the controls leave
 * their ends, the samples supply the end points, and the fit chooses how far out the controls lie.
 * The guide is also written to when a control sits on its end, so tests hand over a copy and keep
 * the original for comparison. Corner pieces go into room provided by the caller, whose size is
 * checked first.
 */
#include "CurveTestSupport.h"

#include "geometry/KRVCurveFitting.h"
#include "geometry/KRVPointGeometry.h"

#include <cmath>
#include <vector>

namespace {

using geometry_test::Curve;
using geometry_test::curvePoint;

// The curve's points at i / (count - 1), the parameter accumulated as the fit does.
std::vector<KRVPoint> samplesOf(const Curve& c, int count)
{
    std::vector<KRVPoint> points;
    // For 21 samples the step is 0.05. Adding it up repeatedly can leave the last parameter a
    // rounding error away from 1.
    const double step = 1.0 / (count - 1);
    double u = 0;
    for (int i = 0; i < count; ++i, u += step)
        points.push_back(curvePoint(c, u));
    return points;
}

// Needs at least one point, since an empty list would divide 0 by 0. The mean's z is set to 0
// whatever the points carry.
KRVPoint meanOf(const std::vector<KRVPoint>& points)
{
    KRVPoint sum;
    for (const KRVPoint& p : points)
        sum.x += p.x, sum.y += p.y;
    return {sum.x / points.size(), sum.y / points.size(), 0};
}

// Looks at x and y only, so a non-finite z would go unnoticed.
bool isFinite(const Curve& c)
{
    for (const KRVPoint& p : c)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

struct ExactRow {
    const char* name;
    Curve target;
};

TEST(FitCurveToPoints, RecoversACubicWhoseControlsLieAlongTheGuide)
{
    const ExactRow rows[] = {
        {"S-curve", {{{0, 0}, {1, 1}, {2.5, -1}, {3, 0}}}},
        {"asymmetric arch", {{{0, 0}, {0.5, 4}, {6, 3}, {7, -1}}}},
        {"loop-free hook", {{{2, 1}, {8, 1}, {9, 6}, {4, 7}}}},
    };
    for (const ExactRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The samples sit at equal parameter steps, so the target curve itself passes through them
        // and the best error is 0 up to rounding.
        const std::vector<KRVPoint> points = samplesOf(row.target, 21);
        // The guide has the target's directions, but its own end points are not used.
        Curve guide = row.target;
        // Moving all four points by the same amount keeps every direction but puts the guide's
        // ends away from the samples, so a fit that used them would miss the target.
        for (KRVPoint& p : guide)
            p.x += 5, p.y -= 3;
        Curve fitted;
        const double error = KRVFitCurveToPoints(guide, points, fitted);
        EXPECT_LT(error, 1e-9);
        for (int i = 0; i < 4; ++i)
            EXPECT_POINT_NEAR(fitted[i], row.target[i]);
    }
}

TEST(FitCurveToPoints, StartsAndEndsOnTheSamplesAndKeepsTheirMean)
{
    // A quarter circle of radius 10 sampled at 31 points, with z on the ends.
    std::vector<KRVPoint> points;
    // One sample every 3 degrees, from (10, 0) to (0, 10).
    for (int i = 0; i <= 30; ++i) {
        const double a = KRVPi / 2 * i / 30;
        points.push_back({10 * std::cos(a), 10 * std::sin(a), 0});
    }
    // Distinct heights show that the end samples are copied whole, z included, while the inner
    // controls are given z = 0.
    points.front().z = 4;
    points.back().z = 7;
    // The guide starts upwards from (12, 0) and ends at (0, 12) coming from the right. Its size
    // differs from the arc's, so only its directions fit.
    Curve guide{{{12, 0}, {12, 5}, {5, 12}, {0, 12}}};
    Curve fitted;
    const double error = KRVFitCurveToPoints(guide, points, fitted);
    EXPECT_EQ(fitted[0], points.front());
    EXPECT_EQ(fitted[3], points.back());
    EXPECT_EQ(fitted[1].z, 0);
    EXPECT_EQ(fitted[2].z, 0);
    // Controls straight up from the start and straight left from the end.
    EXPECT_NEAR(fitted[1].x, 10, 1e-12);
    EXPECT_NEAR(fitted[2].y, 10, 1e-12);
    // The curve is sampled at the same accumulated parameters as the data, because the means agree
    // only when both sums run over matching parameters.
    std::vector<KRVPoint> onCurve;
    double u = 0;
    for (std::size_t i = 0; i < points.size(); ++i, u += 1.0 / 30)
        onCurve.push_back(curvePoint(fitted, u));
    EXPECT_POINT_NEAR(meanOf(onCurve), meanOf(points));
    // A cubic cannot follow a circle exactly, so the error must be small but not 0.
    EXPECT_GT(error, 0);
    EXPECT_LT(error, 0.1);
}

struct DegenerateRow {
    const char* name;
    Curve guide;
    bool replacesFirst, replacesSecond;
};

TEST(FitCurveToPoints, ReplacesControlsLyingOnTheirEndsInTheGuide)
{
    // The first row has z = 9 on its control: the height neither prevents the replacement nor is
    // changed by it. The second and last rows bracket the limit of 1e-5, with offsets of 5e-6 and
    // 2e-5.
    const DegenerateRow rows[] = {
        {"first control on the start", {{{0, 0, 0}, {0, 0, 9}, {8, 8}, {10, 0}}}, true, false},
        {"first control within 1e-5", {{{0, 0}, {5e-6, -5e-6}, {8, 8}, {10, 0}}}, true, false},
        {"second control on the end", {{{0, 0}, {2, 8}, {10, 0}, {10, 0}}}, false, true},
        {"both controls on their ends", {{{0, 0}, {0, 0}, {10, 5}, {10, 5}}}, true, true},
        {"control 2e-5 away stays", {{{0, 0}, {2e-5, 0}, {8, 8}, {10, 0}}}, false, false},
    };
    for (const DegenerateRow& row : rows) {
        SCOPED_TRACE(row.name);
        Curve guide = row.guide;
        Curve expected = row.guide;
        if (row.replacesFirst) {
            const Curve& g = row.guide;
            // The weights are those of a cubic Bézier at 0.05: 0.95³, 3 · 0.95² · 0.05, 3 · 0.95 ·
            // 0.05² and 0.05³. In the first row x becomes 0.007125 · 8 + 0.000125 · 10 = 0.05825.
            expected[1].x =
                0.857375 * g[0].x + 0.135375 * g[1].x + 0.007125 * g[2].x + 0.000125 * g[3].x;
            expected[1].y =
                0.857375 * g[0].y + 0.135375 * g[1].y + 0.007125 * g[2].y + 0.000125 * g[3].y;
        }
        if (row.replacesSecond) {
            // Weighted with the already replaced first control.
            const Curve& g = expected;
            // The same weights in reverse order, for the point at 0.95. The order of the two
            // blocks matters when both controls are replaced, as g now refers to the updated
            // curve.
            expected[2].x =
                0.000125 * g[0].x + 0.007125 * g[1].x + 0.135375 * g[2].x + 0.857375 * g[3].x;
            expected[2].y =
                0.000125 * g[0].y + 0.007125 * g[1].y + 0.135375 * g[2].y + 0.857375 * g[3].y;
        }
        const std::vector<KRVPoint> points = samplesOf(row.guide, 11);
        Curve fitted;
        KRVFitCurveToPoints(guide, points, fitted);
        for (int i = 0; i < 4; ++i) {
            // The comparison is exact, so adding up the terms above in another order could fail in
            // the last bit.
            EXPECT_EQ(guide[i].x, expected[i].x) << "point " << i;
            EXPECT_EQ(guide[i].y, expected[i].y) << "point " << i;
            EXPECT_EQ(guide[i].z, expected[i].z) << "point " << i;
        }
        EXPECT_TRUE(isFinite(fitted));
    }
    // The replacement is the guide's own point at 0.05.
    Curve guide{{{0, 0}, {0, 0}, {8, 8}, {10, 0}}};
    // The call rewrites guide[1], so the curve to evaluate at 0.05 has to be saved beforehand.
    const Curve original = guide;
    Curve fitted;
    KRVFitCurveToPoints(guide, samplesOf(original, 5), fitted);
    EXPECT_POINT_NEAR(guide[1], curvePoint(original, 0.05));
}

struct ParallelRow {
    const char* name;
    Curve guide;
    std::vector<KRVPoint> points;
    double firstDistance, secondDistance; // of the controls from their ends
};

// Regression: parallel end directions made the 2 × 2 system singular, and its NaN (or
// rounding-driven) controls went on into the offset outline.
TEST(FitCurveToPoints, ParallelEndDirectionsStillGiveADefinedFit)
{
    const Curve straight{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
    const Curve uTurn{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}};
    const Curve skewedUTurn{{{0, 0}, {0, 4}, {10, 12}, {10, 0}}};
    // With two samples nothing between the ends says how far the controls should go. They are
    // expected a third of the distance out, 3 / 3 = 1, along the guide's directions. The straight
    // row has the same spacing, and the U-turn must get back its own control distance of 10.
    const ParallelRow rows[] = {
        {"straight guide, evenly spaced samples", straight, samplesOf(straight, 7), 1, 1},
        {"U-turn", uTurn, samplesOf(uTurn, 15), 10, 10},
        {"two samples only", {{{0, 0}, {1, 1}, {2, 1}, {3, 0}}}, {{0, 0}, {3, 0}}, 1, 1},
    };
    for (const ParallelRow& row : rows) {
        SCOPED_TRACE(row.name);
        Curve guide = row.guide;
        Curve fitted;
        const double error = KRVFitCurveToPoints(guide, row.points, fitted);
        ASSERT_TRUE(isFinite(fitted));
        EXPECT_LT(error, 1e-9);
        EXPECT_NEAR(KRVDistanceBetweenPoints(fitted[0], fitted[1]), row.firstDistance, 1e-9);
        EXPECT_NEAR(KRVDistanceBetweenPoints(fitted[3], fitted[2]), row.secondDistance, 1e-9);
    }
    // An unequal U-turn cannot be told from the equal one by the sums: a defined, finite fit
    // whose error tells the caller to split.
    Curve guide = skewedUTurn;
    // The controls lie 4 and 12 from their ends. Both point the same way, and 4 + 12 equals 8 + 8,
    // so an even split looks just as good to sums taken over the whole curve. No control positions
    // are checked for that reason, only the range of the error.
    Curve fitted;
    const double error = KRVFitCurveToPoints(guide, samplesOf(skewedUTurn, 15), fitted);
    ASSERT_TRUE(isFinite(fitted));
    EXPECT_GT(error, 0.1);
    EXPECT_LT(error, 5);
}

TEST(FitCurveToPoints, FewSamples)
{
    const Curve original{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}};
    Curve guide = original;
    Curve fitted;
    // Without samples the guide is handed back as the fit, with error 0.
    EXPECT_EQ(KRVFitCurveToPoints(guide, std::span<const KRVPoint>(), fitted), 0);
    EXPECT_EQ(fitted, original);

    const KRVPoint single[] = {{5, 6, 1}};
    // One sample leaves no length to fit, so all four points collapse onto it.
    EXPECT_EQ(KRVFitCurveToPoints(guide, single, fitted), 0);
    for (const KRVPoint& p : fitted)
        EXPECT_POINT_NEAR(p, single[0]);
}

// The expected list holds just the points that the type writes: two for bevel and round, five for
// miter. The start and end themselves are not among them.
struct CornerRow {
    const char* name;
    unsigned long type;
    bool left;
    KRVPoint center, start, end;
    std::vector<KRVPoint> expected;
};

TEST(MakeOffsetCornerCurve, BevelRoundAndMiterPieces)
{
    // The usual control distance for an arc, 4/3 · tan(angle / 4) · radius; a quarter of 90
    // degrees is π / 8.
    const double k = 4.0 / 3 * std::tan(KRVPi / 8) * 10; // 5.5228 for 90 degrees, radius 10
    ASSERT_NEAR(k, 5.5228, 5e-5);
    // The left offset of a path that runs north to the origin and turns east; the right
    // offset of one that turns west.
    const KRVPoint origin{0, 0};
    // Straight pieces are divided at 0.33 and 0.67, not at exact thirds: the bevel over a length
    // of 3 gives 0.99 and 2.01. A miter places its middle point where the end tangents cross,
    // (-10, 10) on the left, and divides both legs in the same way.
    const CornerRow rows[] = {
        {"bevel", KRVBevelCorner, true, origin, {0, 0}, {3, 0}, {{0.99, 0}, {2.01, 0}}},
        {"round, left side", KRVRoundCorner, true, origin, {-10, 0}, {0, 10}, {{-10, k}, {-k, 10}}},
        {"round, right side", KRVRoundCorner, false, origin, {10, 0}, {0, 10}, {{10, k}, {k, 10}}},
        {"miter, left side",
         KRVMiterCorner,
         true,
         origin,
         {-10, 0},
         {0, 10},
         {{-10, 3.3}, {-10, 6.7}, {-10, 10}, {-6.7, 10}, {-3.3, 10}}},
        {"miter, right side",
         KRVMiterCorner,
         false,
         origin,
         {10, 0},
         {0, 10},
         {{10, 3.3}, {10, 6.7}, {10, 10}, {6.7, 10}, {3.3, 10}}},
    };
    for (const CornerRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The filler value makes any slot that the call did not write recognisable afterwards.
        std::vector<KRVPoint> result(5, KRVPoint{-99, -99, -99});
        EXPECT_TRUE(KRVMakeOffsetCornerCurve(result, row.type, row.left, 10, row.center, row.start,
                                             row.end));
        for (std::size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_POINT_NEAR(result[i], row.expected[i]) << "point " << i;
        // Bevel and round must leave the last three slots alone, even though the room is larger.
        for (std::size_t i = row.expected.size(); i < 5; ++i)
            EXPECT_EQ(result[i], (KRVPoint{-99, -99, -99})) << "point " << i;
    }
}

TEST(MakeOffsetCornerCurve, UnknownTypeWritesNothingAndShortRoomIsRefused)
{
    std::vector<KRVPoint> result(5, KRVPoint{-99, -99, -99});
    const std::vector<KRVPoint> untouched = result;
    // An unknown type still reports success; false is kept for too little room.
    EXPECT_TRUE(KRVMakeOffsetCornerCurve(result, 7, true, 10, {0, 0}, {-10, 0}, {0, 10}));
    EXPECT_EQ(result, untouched);
    // A miter needs five slots and a bevel two. Each call gets one fewer and must refuse before
    // writing anything, which the final comparison confirms.
    EXPECT_FALSE(KRVMakeOffsetCornerCurve(std::span(result).first(4), KRVMiterCorner, true, 10,
                                          {0, 0}, {-10, 0}, {0, 10}));
    EXPECT_FALSE(KRVMakeOffsetCornerCurve(std::span(result).first(1), KRVBevelCorner, true, 10,
                                          {0, 0}, {-10, 0}, {0, 10}));
    EXPECT_EQ(result, untouched);
}

// Regression: when the tangents at the two ends are parallel (the path reverses) they have
// no crossing, and the miter was built around the no-point value 1e54 away.
TEST(MakeOffsetCornerCurve, MiterWithParallelTangentsJoinsTheEndsStraight)
{
    std::vector<KRVPoint> result(5);
    // The ends lie opposite each other about the centre, so both tangents are vertical and never
    // meet.
    EXPECT_TRUE(
        KRVMakeOffsetCornerCurve(result, KRVMiterCorner, true, 10, {0, 0}, {-10, 0}, {10, 0}));
    // The midpoint (0, 0) stands in for the missing crossing, and each half is divided as usual:
    // -10 + 0.33 · 10 = -6.7 and -10 + 0.67 · 10 = -3.3.
    const std::vector<KRVPoint> expected{{-6.7, 0}, {-3.3, 0}, {0, 0}, {3.3, 0}, {6.7, 0}};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_POINT_NEAR(result[i], expected[i]) << "point " << i;
}

} // namespace
