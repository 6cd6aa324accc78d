/*
 * Checks the helpers for cubic curves given by four control points: evaluation, derivatives, least
 * bend, sampled sums, area, splitting and the comparison of two pieces. Expected values come from
 * curves simple enough to work out by hand, or from a second route to the same result, such as
 * differences of points, sums of short chords or the original curve retraced by its halves. Many
 * cases sit in row tables, whose loops name the failing row through SCOPED_TRACE.
 */
#include "CurveTestSupport.h"

#include "geometry/KRVBezierCurve.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using geometry_test::archCurve;
using geometry_test::Curve;
using geometry_test::curvePoint;
using geometry_test::straightCurve;

// B'' = (0, 36t - 18): the bend vanishes at 0.5.
constexpr Curve sCurve{{{0, 0}, {1, 1}, {2, -1}, {3, 0}}};

TEST(CurveEvaluation, BernsteinPointsWithoutClamping)
{
    EXPECT_EQ(KRVCurveXAtParameter(straightCurve, 0.5), 1.5);
    EXPECT_EQ(KRVCurveYAtParameter(straightCurve, 0.5), 0);
    EXPECT_POINT_NEAR(curvePoint(archCurve, 0.5), KRVMakePoint(0.5, 0.75));
    EXPECT_EQ(curvePoint(archCurve, 0), archCurve[0]);
    EXPECT_EQ(curvePoint(archCurve, 1), archCurve[3]);
    // Parameters beyond the ends extrapolate the polynomial.
    EXPECT_NEAR(KRVCurveXAtParameter(straightCurve, 2), 6, 1e-12);
    EXPECT_NEAR(KRVCurveXAtParameter(straightCurve, -1), -3, 1e-12);
}

TEST(CurveEvaluation, EveryFormGivesBitIdenticalPoints)
{
    const Curve c{{{0.3, -1.7}, {2.9, 4.1}, {-3.3, 0.7}, {5.5, 2.2}}};
    const std::array<NSPoint, 4> ns{{{0.3, -1.7}, {2.9, 4.1}, {-3.3, 0.7}, {5.5, 2.2}}};
    for (double t : {0.0, 0.1, 0.33, 0.5, 0.66, 0.9, 1.0}) {
        SCOPED_TRACE(t);
        const double x = KRVCurveXAtParameter(c, t), y = KRVCurveYAtParameter(c, t);
        EXPECT_EQ(KRVCurveXOfPoints(t, c[0], c[1], c[2], c[3]), x);
        EXPECT_EQ(KRVCurveYOfPoints(t, c[0], c[1], c[2], c[3]), y);
        EXPECT_EQ(KRVNSCurveXAtParameter(ns, t), x);
        EXPECT_EQ(KRVNSCurveYAtParameter(ns, t), y);
    }
}

struct TangentRow {
    const char* name;
    Curve curve;
    double t;
    double radians;
};

TEST(CurveTangentAngle, DirectionOfIncreasingParameter)
{
    // The last row has P1 on P0, so the derivative 3(P1 - P0) at 0 is the zero vector and the
    // angle falls back to 0.
    const TangentRow rows[] = {
        {"straight at 0", straightCurve, 0, 0},
        {"straight at 0.3", straightCurve, 0.3, 0},
        {"straight at 1", straightCurve, 1, 0},
        {"arch leaves upwards", archCurve, 0, KRVPi / 2},
        {"arch runs right at the top", archCurve, 0.5, 0},
        {"arch arrives downwards", archCurve, 1, -KRVPi / 2},
        {"straight run backwards", {{{3, 0}, {2, 0}, {1, 0}, {0, 0}}}, 0.5, KRVPi},
        {"control point on the start: no direction at 0", {{{0, 0}, {0, 0}, {1, 1}, {2, 0}}}, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(KRVCurveTangentAngle(row.curve, row.t), row.radians, 1e-12);
        const Curve& c = row.curve;
        EXPECT_EQ(KRVTangentAngleOfCurvePoints(row.t, c[0], c[1], c[2], c[3]),
                  KRVCurveTangentAngle(row.curve, row.t));
    }
}

TEST(CurveSecondDerivative, LengthOfTheBend)
{
    // By the formula at sCurve the length is |36t - 18|: 18 at 0, 0 at 0.5 and 18 at 1. The
    // straight curve runs at constant speed and so has no second derivative.
    EXPECT_NEAR(KRVCurveSecondDerivativeLength(sCurve, 0), 18, 1e-12);
    EXPECT_NEAR(KRVCurveSecondDerivativeLength(sCurve, 0.5), 0, 1e-12);
    EXPECT_NEAR(KRVCurveSecondDerivativeLength(sCurve, 1), 18, 1e-12);
    EXPECT_EQ(KRVCurveSecondDerivativeLength(straightCurve, 0.7), 0);
    const Curve& c = archCurve;
    EXPECT_EQ(KRVSecondDerivativeLengthOfCurvePoints(0.25, c[0], c[1], c[2], c[3]),
              KRVCurveSecondDerivativeLength(archCurve, 0.25));
}

// The derivatives as vectors agree with the tangent angle, the bend's length and differences
// of points along the curve.
TEST(CurveDerivatives, VectorsAlongTheCurve)
{
    for (const double t : {0.0, 0.3, 0.5, 1.0}) {
        SCOPED_TRACE(t);
        const KRVPoint d1 = KRVCurveDerivativeAtParameter(archCurve, t);
        const KRVPoint d2 = KRVCurveSecondDerivativeAtParameter(archCurve, t);
        EXPECT_NEAR(std::atan2(d1.y, d1.x), KRVCurveTangentAngle(archCurve, t), 1e-12);
        EXPECT_NEAR(std::hypot(d2.x, d2.y), KRVCurveSecondDerivativeLength(archCurve, t), 1e-12);
        const double h = 1e-5;
        // At t = 0 and 1 one of the two samples lies beyond the end, which works because
        // evaluation extrapolates. The central difference of a cubic is off by a multiple of h
        // squared, which is 1e-10, well inside the tolerance of 1e-8.
        const KRVPoint before = curvePoint(archCurve, t - h), after = curvePoint(archCurve, t + h);
        EXPECT_NEAR(d1.x, (after.x - before.x) / (2 * h), 1e-8);
        EXPECT_NEAR(d1.y, (after.y - before.y) / (2 * h), 1e-8);
    }
    EXPECT_EQ(KRVCurveDerivativeAtParameter(straightCurve, 0.4), (KRVPoint{3, 0, 0}));
}

TEST(CurveParameterOfLeastBend, SymmetricSCurveBendsLeastInTheMiddle)
{
    double t = -1;
    EXPECT_TRUE(KRVCurveParameterOfLeastBend(sCurve, t, 0.05));
    // Repeated steps of 0.05 need not hit 0.5 to the last bit, hence the tolerance.
    EXPECT_NEAR(t, 0.5, 1e-15);
}

// The parameter t is written even when inside is false, which says that t is too close to an end
// to split there.
struct LeastBendRow {
    const char* name;
    Curve curve;
    double step;
    double t;
    bool inside;
};

TEST(CurveParameterOfLeastBend, EndsAndTiesAreNotSplitPoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // B'' = (0, -36 + 30t): least at the end, which lies outside [0.01, 0.99].
    const Curve bendsLeastAtTheEnd{{{0, 0}, {1, 3}, {2, 0}, {3, -4}}};
    // With step 0.5 the second row samples bends of 36, 21 and 6, so 1 wins but lies outside the
    // allowed range. A step that cannot advance leaves just the sample at 0, where sCurve bends by
    // 18.
    const LeastBendRow rows[] = {
        {"straight: every bend is 0, the first is kept", straightCurve, 0.05, 0, false},
        {"least at the end", bendsLeastAtTheEnd, 0.5, 1, false},
        {"zero step samples only 0", sCurve, 0, 0, false},
        {"negative step samples only 0", sCurve, -0.05, 0, false},
        {"NaN step samples only 0", sCurve, nan, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        double t = -1;
        EXPECT_EQ(KRVCurveParameterOfLeastBend(row.curve, t, row.step), row.inside);
        EXPECT_EQ(t, row.t);
    }
}

TEST(SampledSums, SamplesFromZeroWhileAtMostOne)
{
    // Step 0.5 samples 0, 0.5 and 1.
    EXPECT_DOUBLE_EQ(KRVSumOfHermiteBlend(1, 0, 0.5), 1 + 0.5 + 0);
    EXPECT_DOUBLE_EQ(KRVSumOfHermiteBlend(0, 1, 0.5), 0 + 0.5 + 1);
    // At 0.5 the weight 3t(1 - t)² is 0.375, and it is 0 at both ends, so the factor 2 gives 0.75;
    // the second weight mirrors it.
    EXPECT_DOUBLE_EQ(KRVSumOfFirstControlWeight(2, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(KRVSumOfSecondControlWeight(2, 0.5), 0.75);
    // 0.1 added ten times stays just below 1, so eleven samples.
    EXPECT_DOUBLE_EQ(KRVSumOfHermiteBlend(1, 1, 0.1), 11);
    // A step that cannot move forward samples t = 0 only instead of looping for ever.
    for (double step : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(step);
        // At t = 0 the first value has weight 1 and the second 0, so the 5 must not show; both
        // control weights are 0 there.
        EXPECT_EQ(KRVSumOfHermiteBlend(1, 5, step), 1);
        EXPECT_EQ(KRVSumOfFirstControlWeight(1, step), 0);
        EXPECT_EQ(KRVSumOfSecondControlWeight(1, step), 0);
    }
}

TEST(SweptArea, ExactRoundAClosedRingOfCubics)
{
    // A ring of four cubics about (cx, cy) bulging like a circle of radius 2, counter-clockwise.
    const auto ring = [](double cx, double cy) {
        // Distance of a control point from its end along the tangent, scaled with the radius 2.
        const double k = 2 * 0.5522847498307936;
        std::vector<KRVBezierSegment> pieces;
        for (int q = 0; q < 4; ++q) {
            // Each quarter is the first one turned by q times 90 degrees and then shifted, so it
            // starts where the one before ended and the ring closes.
            const double c = std::cos(q * M_PI / 2), s = std::sin(q * M_PI / 2);
            const auto at = [&](double x, double y) {
                return KRVPoint{cx + c * x - s * y, cy + s * x + c * y, 0};
            };
            pieces.push_back({at(2, 0), at(2, k), at(k, 2), at(0, 2)});
        }
        return pieces;
    };
    const auto sums = [](const std::vector<KRVBezierSegment>& pieces) {
        double swept = 0, chords = 0;
        for (const auto& piece : pieces) {
            // A single piece's share is not the enclosed area; the sum round a closed ring gives
            // twice that area, positive when counter-clockwise.
            swept += KRVCurveSweptArea(piece);
            chords += KRVCurveChordArea(piece, 20000);
        }
        return std::pair{swept, chords};
    };
    // The chord sums close in on the same twice the area as their chords shorten.
    const auto [swept, chords] = sums(ring(0, 0));
    EXPECT_NEAR(swept, chords, 1e-6);
    // Cubics only come near a circle, so pi times 2 squared is met to 0.01, while the two sums
    // above agree far more closely.
    EXPECT_NEAR(swept / 2, 4 * M_PI, 0.01);
    // Moved far away, the ring sweeps the same area.
    EXPECT_NEAR(sums(ring(1000, -500)).first, swept, 1e-7);
    // A straight piece is its chord: the unit square, counter-clockwise, twice its area.
    const auto line = [](KRVPoint a, KRVPoint b) { return KRVBezierSegment{a, a, b, b}; };
    EXPECT_NEAR(KRVCurveSweptArea(line({0, 0}, {1, 0})) + KRVCurveSweptArea(line({1, 0}, {1, 1})) +
                    KRVCurveSweptArea(line({1, 1}, {0, 1})) +
                    KRVCurveSweptArea(line({0, 1}, {0, 0})),
                2, 1e-15);
}

TEST(SplitCurveAtParameter, HalvesOfTheStraightCurve)
{
    // The curve goes in through the first four slots; the split fills all seven, with slot 3
    // shared as the end of one half and the start of the other.
    std::array<KRVPoint, 7> points{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
    ASSERT_TRUE(KRVSplitCurveAtParameter(points, 0.5));
    const std::array<KRVPoint, 7> expected{
        {{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0}, {2, 0}, {2.5, 0}, {3, 0}}};
    EXPECT_EQ(points, expected);
}

TEST(SplitCurveAtParameter, HalvesRetraceTheCurveAndKeepTheEndPointsZ)
{
    const Curve c{{{0.3, -1.7, 4}, {2.9, 4.1, 4}, {-3.3, 0.7, 4}, {5.5, 2.2, 9}}};
    const double t = 0.37;
    std::array<KRVPoint, 7> points{{c[0], c[1], c[2], c[3]}};
    ASSERT_TRUE(KRVSplitCurveAtParameter(points, t));

    // The joint is the Bernstein point itself, not a de Casteljau blend.
    EXPECT_EQ(points[3].x, KRVCurveXAtParameter(c, t));
    EXPECT_EQ(points[3].y, KRVCurveYAtParameter(c, t));
    EXPECT_EQ(points[0], c[0]);
    EXPECT_EQ(points[6], c[3]);
    // The joint takes its z from the last point, 9 rather than 4, and the four new control points
    // get z = 0.
    EXPECT_EQ(points[3].z, 9);
    for (int i : {1, 2, 4, 5})
        EXPECT_EQ(points[i].z, 0) << i;

    const Curve first{{points[0], points[1], points[2], points[3]}};
    const Curve second{{points[3], points[4], points[5], points[6]}};
    for (double s : {0.0, 0.2, 0.5, 0.8, 1.0}) {
        SCOPED_TRACE(s);
        // A half runs over its own 0 to 1: s = 0.5 is parameter 0.185 of the whole in the first
        // half and 0.685 in the second.
        EXPECT_POINT_NEAR(curvePoint(first, s), curvePoint(c, s * t));
        EXPECT_POINT_NEAR(curvePoint(second, s), curvePoint(c, t + s * (1 - t)));
    }
}

struct SplitRefusalRow {
    const char* name;
    double t;
    bool splits;
};

TEST(SplitCurveAtParameter, RefusesParametersAtTheEndsInSinglePrecision)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Refused are values closer than FLT_EPSILON (about 1.19e-7) to 0 or 1, and values that are
    // not finite. Other values outside 0 to 1 are accepted, so a caller that wants a point inside
    // the curve must check the range itself.
    const SplitRefusalRow rows[] = {
        {"0", 0, false},
        {"1", 1, false},
        {"1e-8", 1e-8, false},
        {"-1e-8", -1e-8, false},
        {"0.99999999 is 1 in float", 0.99999999, false},
        {"1 + 1e-8", 1 + 1e-8, false},
        {"FLT_EPSILON itself is far enough", FLT_EPSILON, true},
        {"1 - FLT_EPSILON is far enough", 1 - static_cast<double>(FLT_EPSILON), true},
        {"beyond the end extrapolates", 2, true},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
        {"infinity", inf, false},
        {"huge but finite", 1e300, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::array<KRVPoint, 7> before{{{0, 0, 1}, {1, 2, 1}, {2, 2, 1}, {3, 0, 1}}};
        std::array<KRVPoint, 7> points = before;
        EXPECT_EQ(KRVSplitCurveAtParameter(points, row.t), row.splits);
        // A refusal must leave the array alone, so the caller still has its curve; for accepted
        // rows only the answer is looked at.
        if (!row.splits) {
            EXPECT_EQ(points, before);
        }
    }
}

// The flags say whether a list is a cubic of four points or a segment of two, and whether b is
// read from its far end.
struct CoincideRow {
    const char* name;
    std::vector<KRVPoint> a;
    bool aIsCurve;
    std::vector<KRVPoint> b;
    bool bIsCurve;
    bool reversed;
    bool coincide;
};

TEST(CurvePiecesCoincide, SampledDistanceAgainstTheChord)
{
    const std::vector<KRVPoint> segment{{0, 0}, {10, 0}};
    const std::vector<KRVPoint> backwards{{10, 0}, {0, 0}};
    // Control points at thirds give constant speed, so this cubic matches the segment at equal
    // parameters.
    const std::vector<KRVPoint> evenCubic{{0, 0}, {10.0 / 3, 0}, {20.0 / 3, 0}, {10, 0}};
    const std::vector<KRVPoint> evenCubicBackwards{{10, 0}, {20.0 / 3, 0}, {10.0 / 3, 0}, {0, 0}};
    // At t = 0.5 this cubic is at x = 1.625 while the segment is at 5, so comparing at equal
    // parameters tells them apart although both trace the same line.
    const std::vector<KRVPoint> unevenCubic{{0, 0}, {0, 0}, {1, 0}, {10, 0}};
    // The offsets bracket a limit of about 0.01 of the chord, with a chord below 1 taken as 1:
    // 0.009 passes and 0.011 fails on a chord of 0.5, where an unadjusted share would be 0.005. On
    // a chord of 100 the limit is about 1, so 0.5 passes.
    const CoincideRow rows[] = {
        {"reversed segment, read reversed", segment, false, backwards, false, true, true},
        {"reversed segment, read forwards", segment, false, backwards, false, false, false},
        {"segment and the same cubic", segment, false, evenCubic, true, false, true},
        {"cubic and its reverse", evenCubic, true, evenCubicBackwards, true, true, true},
        {"same trace, other speed", segment, false, unevenCubic, true, false, false},
        {"long pieces: 0.5 apart over 100",
         {{0, 0}, {100, 0}},
         false,
         {{0, 0.5}, {100, 0.5}},
         false,
         false,
         true},
        {"short pieces: the chord counts as 1",
         {{0, 0}, {0.5, 0}},
         false,
         {{0, 0.009}, {0.5, 0.009}},
         false,
         false,
         true},
        {"short pieces: 0.011 apart",
         {{0, 0}, {0.5, 0}},
         false,
         {{0, 0.011}, {0.5, 0.011}},
         false,
         false,
         false},
        {"a curve needs four points", {{0, 0}, {10, 0}}, true, segment, false, false, false},
        {"NaN points coincide with nothing",
         segment,
         false,
         {{0, 0}, {NAN, 0}},
         false,
         false,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVCurvePiecesCoincide(row.a, row.aIsCurve, row.b, row.bIsCurve, row.reversed),
                  row.coincide);
    }
}

} // namespace
