#include "CurveTestSupport.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCurveCrossings.h"
#include "geometry/KRVEllipseEvaluation.h"
#include "geometry/KRVPointGeometry.h"

#include <array>
#include <cmath>

namespace {

using geometry_test::Curve;
using geometry_test::curvePoint;
using geometry_test::ellipsePoint;

using geometry_test::archCurve;
using geometry_test::straightCurve;
// Rises through the top of the arch, bulging right: crosses it once near (0.57, 0.74).
constexpr Curve riserCurve{{{0.5, -1}, {0.6, 0}, {0.6, 1}, {0.5, 2}}};
// Straight and upright through x = 0.4: its chords have no bend (orientation 0).
constexpr Curve postCurve{{{0.4, -1}, {0.4, 0}, {0.4, 1}, {0.4, 2}}};
constexpr KRVRect anywhere{};

TEST(CrossParameterOfCurveAndLine, RootOfTheSignedDistance)
{
    EXPECT_NEAR(KRVCrossParameterOfCurveAndLine(straightCurve, KRVPi / 2, 0.4, {1.5, 7}), 0.5,
                1e-9);
    // The other sense of the same line gives the same root.
    EXPECT_NEAR(KRVCrossParameterOfCurveAndLine(straightCurve, 3 * KRVPi / 2, 0.4, {1.5, 7}), 0.5,
                1e-9);
    // Not clipped to the curve: the line x = 4.5 meets the extension at t = 1.5.
    EXPECT_NEAR(KRVCrossParameterOfCurveAndLine(straightCurve, KRVPi / 2, 1.2, {4.5, 0}), 1.5,
                1e-9);
    // The arch's height 3t(1 - t) reaches 0.5 at (1 -+ sqrt(1/3)) / 2; the start picks one.
    EXPECT_NEAR(KRVCrossParameterOfCurveAndLine(archCurve, 0, 0.1, {0, 0.5}),
                (1 - std::sqrt(1.0 / 3)) / 2, 1e-9);
    EXPECT_NEAR(KRVCrossParameterOfCurveAndLine(archCurve, 0, 0.9, {0, 0.5}),
                (1 + std::sqrt(1.0 / 3)) / 2, 1e-9);
}

TEST(CrossParameterOfCurveAndLine, MissOrFlatSpotGivesMinusOne)
{
    // The arch never reaches y = 2.
    EXPECT_EQ(KRVCrossParameterOfCurveAndLine(archCurve, 0, 0.5, {0, 2}), -1);
    // Started on the arch's flat top, where the distance has no slope.
    EXPECT_EQ(KRVCrossParameterOfCurveAndLine(archCurve, 0, 0.5, {0, 0.5}), -1);
    // A line along the straight curve: the distance is 0 everywhere, with no slope.
    EXPECT_EQ(KRVCrossParameterOfCurveAndLine(straightCurve, 0, 0.5, {0, 0}), -1);
}

TEST(CrossParameterOfEllipseAndLine, TurnParameterOfTheCrossing)
{
    // y = 0.5 meets the ellipse 2 × 1 where sin(theta) = 0.5: u = 1/12.
    EXPECT_NEAR(KRVCrossParameterOfEllipseAndLine(2, 1, 0, 0, 0.1, {0, 0}, {0, 0.5}), 1.0 / 12,
                1e-6);
    // x = 1 (a vertical line, huge slope) meets it where cos(theta) = 0.5: u = 1/6.
    EXPECT_NEAR(KRVCrossParameterOfEllipseAndLine(2, 1, 0, KRVPi / 2, 0.15, {0, 0}, {1, -3}),
                1.0 / 6, 1e-6);
    // y = 3 misses it.
    EXPECT_EQ(KRVCrossParameterOfEllipseAndLine(2, 1, 0, 0, 0.1, {0, 0}, {0, 3}), -1);
}

TEST(ApproximateCrossOfCurves, ChordCrossingAndBends)
{
    std::array<double, 2> t{};
    std::array<long, 2> orientation{};
    ASSERT_TRUE(KRVApproximateCrossOfCurves(archCurve, riserCurve, t, orientation, anywhere));
    // t is the chord estimate less half a chord, on c1 then c2.
    const KRVPoint onArch = curvePoint(archCurve, t[0] + 0.025);
    const KRVPoint onRiser = curvePoint(riserCurve, t[1] + 0.025);
    EXPECT_LT(KRVDistanceBetweenPoints(onArch, onRiser), 0.01);
    // Chord start, curve middle, chord end: the arch turns clockwise over its top, the riser
    // counter-clockwise round its bulge.
    EXPECT_EQ(orientation[0], -1);
    EXPECT_EQ(orientation[1], 1);
}

TEST(ApproximateCrossOfCurves, NoCrossingGivesMinusOnes)
{
    std::array<double, 2> t{5, 5};
    std::array<long, 2> orientation{};
    const Curve farAway{{{10, 10}, {11, 11}, {12, 11}, {13, 10}}};
    EXPECT_FALSE(KRVApproximateCrossOfCurves(archCurve, farAway, t, orientation, anywhere));
    EXPECT_EQ(t, (std::array<double, 2>{-1, -1}));
}

TEST(CrossParametersOfCurves, AnswersTheSecondCurvesParameterFirst)
{
    std::array<double, 2> t{};
    ASSERT_TRUE(KRVCrossParametersOfCurves(archCurve, riserCurve, t, anywhere));
    EXPECT_TRUE(KRVEqualPointsWithTolerance(2e-4f, curvePoint(riserCurve, t[0]),
                                            curvePoint(archCurve, t[1])))
        << t[0] << ", " << t[1];
    // The parameters differ, so the order is visible.
    EXPECT_GT(std::abs(t[0] - t[1]), 0.01);
    EXPECT_FALSE(KRVEqualPointsWithTolerance(2e-4f, curvePoint(archCurve, t[0]),
                                             curvePoint(riserCurve, t[1])));
}

TEST(CrossParametersOfCurves, SwappingTheCurvesSwapsTheAnswers)
{
    std::array<double, 2> t{}, swapped{};
    ASSERT_TRUE(KRVCrossParametersOfCurves(archCurve, riserCurve, t, anywhere));
    ASSERT_TRUE(KRVCrossParametersOfCurves(riserCurve, archCurve, swapped, anywhere));
    EXPECT_NEAR(t[0], swapped[1], 1e-3);
    EXPECT_NEAR(t[1], swapped[0], 1e-3);
}

struct RefineRow {
    const char* name;
    std::array<long, 2> orientation;
};

TEST(RefineCrossOfCurves, EveryOrientationStartsNearTheCrossing)
{
    std::array<double, 2> approximate{};
    std::array<long, 2> found{};
    ASSERT_TRUE(KRVApproximateCrossOfCurves(archCurve, riserCurve, approximate, found, anywhere));
    const RefineRow rows[] = {
        {"(-1, 1)", {-1, 1}}, {"(-1, -1)", {-1, -1}}, {"(1, -1)", {1, -1}},
        {"(1, 1)", {1, 1}},   {"no bend", {0, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::array<double, 2> out{};
        ASSERT_TRUE(
            KRVRefineCrossOfCurves(archCurve, riserCurve, approximate, row.orientation, out));
        EXPECT_TRUE(KRVEqualPointsWithTolerance(2e-4f, curvePoint(riserCurve, out[0]),
                                                curvePoint(archCurve, out[1])));
    }
}

TEST(RefineCrossOfCurves, TangentMissingTheOtherCurveFailsAndLeavesOutAlone)
{
    const Curve farAway{{{10, 10}, {11, 11}, {12, 11}, {13, 10}}};
    const std::array<double, 2> t{0.475, 0.475};
    const std::array<long, 2> orientation{-1, -1};
    std::array<double, 2> out{42, 43};
    EXPECT_FALSE(KRVRefineCrossOfCurves(archCurve, farAway, t, orientation, out));
    EXPECT_EQ(out, (std::array<double, 2>{42, 43}));
}

TEST(CrossParametersOfCurves, StraightPieceWithoutBendIsRefinedToo)
{
    std::array<double, 2> t{};
    ASSERT_TRUE(KRVCrossParametersOfCurves(archCurve, postCurve, t, anywhere));
    EXPECT_TRUE(KRVEqualPointsWithTolerance(2e-4f, curvePoint(postCurve, t[0]),
                                            curvePoint(archCurve, t[1])));
    EXPECT_NEAR(KRVCurveXAtParameter(archCurve, t[1]), 0.4, 1e-4);
}

// The search answers to about a ten-thousandth; the polish takes the crossing to the last
// bits, so that a cut there lies on a straight piece's line. Where the two run together it
// cannot choose and leaves the answer alone.
TEST(PolishCrossParametersOfCurves, TakesACrossingToFullPrecision)
{
    for (const auto& [name, other] :
         {std::pair{"a straight post", postCurve}, std::pair{"a bent riser", riserCurve}}) {
        SCOPED_TRACE(name);
        std::array<double, 2> t{};
        ASSERT_TRUE(KRVCrossParametersOfCurves(archCurve, other, t, anywhere));
        KRVPolishCrossParametersOfCurves(archCurve, other, t);
        const KRVPoint onArch = curvePoint(archCurve, t[1]), onOther = curvePoint(other, t[0]);
        EXPECT_NEAR(onArch.x, onOther.x, 1e-14);
        EXPECT_NEAR(onArch.y, onOther.y, 1e-14);
    }
    std::array<double, 2> t{};
    ASSERT_TRUE(KRVCrossParametersOfCurves(archCurve, postCurve, t, anywhere));
    KRVPolishCrossParametersOfCurves(archCurve, postCurve, t);
    EXPECT_DOUBLE_EQ(KRVCurveXAtParameter(postCurve, t[0]), 0.4);
    EXPECT_NEAR(KRVCurveXAtParameter(archCurve, t[1]), 0.4, 1e-15);

    std::array<double, 2> along{0.3, 0.3};
    KRVPolishCrossParametersOfCurves(postCurve, postCurve, along);
    EXPECT_EQ(along, (std::array<double, 2>{0.3, 0.3}));
}

struct LimitRow {
    const char* name;
    KRVRect limit;
    bool found;
};

TEST(CrossParametersOfCurves, LimitRect)
{
    const LimitRow rows[] = {
        {"all zeros searches everywhere", {}, true},
        {"within DBL_EPSILON of zero is no limit either", {{1e-17, 0}, {0, 1e-17}}, true},
        {"around the crossing", {{0.5, 0.6}, {0.2, 0.2}}, true},
        {"away from the crossing", {{5, 5}, {1, 1}}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::array<double, 2> t{42, 42};
        EXPECT_EQ(KRVCrossParametersOfCurves(archCurve, riserCurve, t, row.limit), row.found);
        if (!row.found) {
            EXPECT_EQ(t, (std::array<double, 2>{42, 42}));
        }
    }
}

TEST(CrossParametersOfCurves, DisjointCurvesLeaveTAlone)
{
    std::array<double, 2> t{42, 43};
    const Curve farAway{{{10, 10}, {11, 11}, {12, 11}, {13, 10}}};
    EXPECT_FALSE(KRVCrossParametersOfCurves(archCurve, farAway, t, anywhere));
    EXPECT_EQ(t, (std::array<double, 2>{42, 43}));
}

TEST(RefineCrossOfEllipses, AlternatingTangents)
{
    // Unit circles about (0, 0) and (1, 0) meet at 60 and 120 degrees of their turns.
    std::array<double, 2> out{};
    ASSERT_TRUE(KRVRefineCrossOfEllipses(out, 1, 1, 0, 0.17, 1, 1, 0, 0.33, {0, 0}, {1, 0}));
    EXPECT_NEAR(out[0], 1.0 / 6, 1e-3);
    EXPECT_NEAR(out[1], 1.0 / 3, 1e-3);
    EXPECT_TRUE(KRVEqualPointsWithTolerance(2e-4f, ellipsePoint(1, 1, 0, out[0], {0, 0}),
                                            ellipsePoint(1, 1, 0, out[1], {1, 0})));
}

TEST(RefineCrossOfCurveAndEllipse, EllipseParameterFirst)
{
    // The straight curve from (-2, 0.5) to (2, 0.5) meets the unit circle at 30 degrees.
    const Curve line{{{-2, 0.5}, {-2.0 / 3, 0.5}, {2.0 / 3, 0.5}, {2, 0.5}}};
    const double crossingT = (std::sqrt(0.75) + 2) / 4;
    for (unsigned long type : {0ul, 1ul, 2ul, 7ul}) {
        SCOPED_TRACE(type);
        std::array<double, 2> out{};
        ASSERT_TRUE(KRVRefineCrossOfCurveAndEllipse(line, type, out, 1, 1, 0, 0.08, 0.7, {0, 0}));
        EXPECT_NEAR(out[0], 1.0 / 12, 1e-3);
        EXPECT_NEAR(out[1], crossingT, 1e-3);
    }
}

} // namespace
