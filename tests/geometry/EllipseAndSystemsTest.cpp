/*
 * Checks ellipse evaluation with the parameter given in turns, and the polynomial and
 * trigonometric equations used for crossing two shapes. The ellipse rows compare points and
 * tangent angles at quarter turns. The system tests use mostly distinct coefficients with simple
 * parameters, so that each expected sum shows which array entry multiplies which power, sine or
 * cosine.
 */
#include "CurveTestSupport.h"

#include "geometry/KRVCrossSystems.h"
#include "geometry/KRVEllipseEvaluation.h"

#include <array>

namespace {

using geometry_test::ellipsePoint;

struct EllipseRow {
    const char* name;
    double a, b, rotation, u;
    KRVPoint center;
    KRVPoint point;
    double tangent;
};

TEST(EllipseEvaluation, PointsAndTangentsInTurns)
{
    // One turn is u = 1, while rotation and tangent are in radians. At u = 0.25 the tangent points
    // towards negative x and reads as pi; at u = 0.5 it points down and reads as -pi / 2, not 3 pi
    // / 2.
    const EllipseRow rows[] = {
        {"start of the major axis", 2, 1, 0, 0, {0, 0}, {2, 0}, KRVPi / 2},
        {"a quarter turn is the minor axis", 2, 1, 0, 0.25, {0, 0}, {0, 1}, KRVPi},
        {"half a turn", 2, 1, 0, 0.5, {0, 0}, {-2, 0}, -KRVPi / 2},
        {"turned a quarter", 2, 1, KRVPi / 2, 0, {0, 0}, {0, 2}, KRVPi},
        {"moved centre", 2, 1, 0, 0.25, {5, -3}, {5, -2}, KRVPi},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_POINT_NEAR(ellipsePoint(row.a, row.b, row.rotation, row.u, row.center), row.point);
        EXPECT_NEAR(KRVEllipseTangentAngle(row.a, row.b, row.rotation, row.u), row.tangent, 1e-12);
    }
}

TEST(CrossSystems, CoefficientsInTheirPlaces)
{
    const std::array<double, 6> curveLine{1, 2, 3, 4, 5, 6};
    // The cubic part at 2 is 1 * 8 + 2 * 4 + 3 * 2 + 4, and the line part at 3 is 5 * 3 + 6. The
    // slope is the line's factor 5.
    EXPECT_EQ(KRVCurveLineSystemValue(curveLine, 2, 3), 8 + 8 + 6 + 4 + 15 + 6);
    EXPECT_EQ(KRVCurveLineSystemSlope(curveLine), 5);

    const std::array<double, 8> curveCurve{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(KRVCurveCurveSystemValue(curveCurve, 1, 2), 1 + 2 + 3 + 4 + 40 + 24 + 14 + 8);
    // The slope belongs to the second cubic, 5, 6, 7, 8, at 2: 3 * 5 * 4 + 2 * 6 * 2 + 7.
    EXPECT_EQ(KRVCurveCurveSystemSlope(curveCurve, 2), 60 + 24 + 7);
    EXPECT_EQ(KRVCubicSlopeFromCoefficients(1, 2, 3, 2), 12 + 8 + 3);

    // u = 0.25 is the angle pi / 2: cos 0, sin 1.
    const std::array<double, 9> curveEllipse{1, 1, 1, 1, 2, 3, 4, 5, 6};
    EXPECT_NEAR(KRVCurveEllipseSystemValue(curveEllipse, 1, 0.25), 4 + 3 + 4, 1e-12);
    EXPECT_NEAR(KRVCurveEllipseSystemSlope(curveEllipse, 0.25), 5, 1e-12);

    const std::array<double, 7> ellipseLine{2, 3, 4, 5, 6, 7, 8};
    // At u = 0 the cosine is 1 and the sine 0, so 3 drops out: 2 + 4 from the ellipse, 5 * 2 + 6
    // from the line. The entries 7 and 8 serve the slope, where only 8 remains.
    EXPECT_NEAR(KRVEllipseLineSystemValue(ellipseLine, 0, 2), 2 + 4 + 10 + 6, 1e-12);
    EXPECT_NEAR(KRVEllipseLineSystemSlope(ellipseLine, 0), 8, 1e-12);
    EXPECT_EQ(KRVEllipseLineSystemLineSlope(ellipseLine), 5);

    const std::array<double, 10> ellipseEllipse{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The two parameters select different terms: 0 keeps the cosine factor 1, and 0.25 keeps the
    // sine factor 5; the constants 3 and 6 always count.
    EXPECT_NEAR(KRVEllipseEllipseSystemValue(ellipseEllipse, 0, 0.25), 1 + 3 + 5 + 6, 1e-12);
    EXPECT_NEAR(KRVEllipseEllipseSystemSlope(ellipseEllipse, 0), 8, 1e-12);
    EXPECT_NEAR(KRVEllipseEllipseSystemSecondSlope(ellipseEllipse, 0.25), 9, 1e-12);
}

} // namespace
