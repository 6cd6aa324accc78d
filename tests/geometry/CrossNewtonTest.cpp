#include "CurveTestSupport.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCrossNewton.h"
#include "geometry/KRVEllipseEvaluation.h"

#include <array>
#include <cmath>

namespace {

using geometry_test::Curve;
using geometry_test::curvePoint;
using geometry_test::ellipsePoint;

using geometry_test::archCurve;
constexpr Curve centredStraightCurve{{{-2, 0}, {-2.0 / 3, 0}, {2.0 / 3, 0}, {2, 0}}};

TEST(CurveLineCrossNewton, ConvergesOntoTheCrossing)
{
    // The arch's height is 3u(1 - u): it meets y = 0.5 at u = (1 - sqrt(1/3)) / 2.
    std::array<double, 2> uv{0.3, 0.2};
    ASSERT_TRUE(KRVCurveLineCrossNewton(archCurve, uv, 10, {0, 0.5}, {1, 0.5}));
    EXPECT_NEAR(uv[0], (1 - std::sqrt(1.0 / 3)) / 2, 1e-12);
    EXPECT_POINT_NEAR(curvePoint(archCurve, uv[0]), KRVMakePoint(uv[1], 0.5));
}

struct StepLimitRow {
    const char* name;
    std::array<double, 2> start;
    unsigned long maxSteps;
};

TEST(CurveLineCrossNewton, RunningOutOfStepsFailsEvenOnTheCrossing)
{
    const double u = (1 - std::sqrt(1.0 / 3)) / 2;
    const double v = KRVCurveXAtParameter(archCurve, u);
    const StepLimitRow rows[] = {
        {"one step from the exact crossing", {u, v}, 1},
        {"no steps allowed", {u, v}, 0},
        {"too few steps from afar", {0.9, 0.9}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::array<double, 2> uv = row.start;
        EXPECT_FALSE(KRVCurveLineCrossNewton(archCurve, uv, row.maxSteps, {0, 0.5}, {1, 0.5}));
        EXPECT_EQ(uv, (std::array<double, 2>{-1, -1}));
    }
}

TEST(CurveLineCrossNewton, ParallelTangentFailsInsteadOfAnsweringNaN)
{
    // The straight curve runs along the line: the Jacobian is singular.
    std::array<double, 2> uv{0.5, 0.5};
    EXPECT_FALSE(KRVCurveLineCrossNewton(centredStraightCurve, uv, 10, {-5, 0}, {5, 0}));
    EXPECT_EQ(uv, (std::array<double, 2>{-1, -1}));
}

TEST(CurveCurveCrossNewton, ConvergesOntoTheCrossing)
{
    const Curve wave{{{0.5, -1}, {0.6, 0}, {0.4, 1}, {0.5, 2}}};
    double t1 = 0.45, t2 = 0.55;
    ASSERT_TRUE(KRVCurveCurveCrossNewton(archCurve, wave, t1, t2, 10));
    EXPECT_POINT_NEAR(curvePoint(archCurve, t1), curvePoint(wave, t2));
    EXPECT_GT(t1, 0.4);
    EXPECT_LT(t1, 0.6);

    double s1 = 0.45, s2 = 0.55;
    EXPECT_FALSE(KRVCurveCurveCrossNewton(archCurve, wave, s1, s2, 1));
    EXPECT_EQ(s1, -1);
    EXPECT_EQ(s2, -1);
}

TEST(CurveEllipseCrossNewton, AngleStepsMoveTheTurnParameter)
{
    // The straight curve from (-2, 0) to (2, 0) leaves the unit circle at (1, 0): t = 0.75, u = 0.
    std::array<double, 2> tu{0.7, 0.05};
    ASSERT_TRUE(KRVCurveEllipseCrossNewton(centredStraightCurve, tu, 10, 1, 1, 0, {0, 0}));
    EXPECT_NEAR(tu[0], 0.75, 1e-12);
    EXPECT_NEAR(tu[1], 0, 1e-12);
}

TEST(EllipseLineCrossNewton, ConvergesOntoTheCrossing)
{
    // Major axis turned upright about (1, 1): the vertical line through the centre meets the
    // ellipse at (1, 3), u = 0, v = 0.8 of the way from (1, -5) to (1, 5).
    std::array<double, 2> uv{0.02, 0.7};
    ASSERT_TRUE(KRVEllipseLineCrossNewton(uv, 10, 2, 1, KRVPi / 2, {1, 1}, {1, -5}, {1, 5}));
    EXPECT_NEAR(uv[0], 0, 1e-12);
    EXPECT_NEAR(uv[1], 0.8, 1e-12);
}

TEST(EllipseEllipseCrossNewton, ConvergesOntoTheCrossing)
{
    // Unit circles about (0, 0) and (1, 0) meet at 60 and 120 degrees of their turns.
    std::array<double, 2> uv{0.15, 0.35};
    ASSERT_TRUE(KRVEllipseEllipseCrossNewton(uv, 10, 1, 1, 0, 1, 1, 0, {0, 0}, {1, 0}));
    EXPECT_NEAR(uv[0], 1.0 / 6, 1e-12);
    EXPECT_NEAR(uv[1], 1.0 / 3, 1e-12);
    EXPECT_POINT_NEAR(ellipsePoint(1, 1, 0, uv[0], {0, 0}), ellipsePoint(1, 1, 0, uv[1], {1, 0}));

    std::array<double, 2> apart{0.1, 0.4};
    EXPECT_FALSE(KRVEllipseEllipseCrossNewton(apart, 10, 1, 1, 0, 1, 1, 0, {0, 0}, {5, 0}));
    EXPECT_EQ(apart, (std::array<double, 2>{-1, -1}));
}

} // namespace
