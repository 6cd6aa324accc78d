/*
 * Evaluates single equations of a crossing system, and their slopes, directly from coefficient
 * spans. Each equation is a sum of one part per shape: a cubic, a linear term for a line, or a
 * cosine and sine pair for an ellipse. Nothing is stored or checked here, so the coefficient order
 * and signs are the caller's contract.
 */
#include "geometry/KRVCrossSystems.h"

#include "geometry/KRVEllipseEvaluation.h"

#include <cmath>

namespace {

// Highest power first, with c3 the constant term.
double cubicPart(double c0, double c1, double c2, double c3, double a) noexcept
{
    return c0 * a * a * a + c1 * a * a + c2 * a + c3;
}

} // namespace

double KRVCurveLineSystemValue(std::span<const double, 6> c, double a, double b) noexcept
{
    return cubicPart(c[0], c[1], c[2], c[3], a) + c[4] * b + c[5];
}

double KRVCurveLineSystemSlope(std::span<const double, 6> c) noexcept
{
    return c[4];
}

double KRVCurveCurveSystemValue(std::span<const double, 8> c, double a, double b) noexcept
{
    // The parts are added, so a difference of two curves needs the second curve's coefficients
    // already negated.
    return cubicPart(c[0], c[1], c[2], c[3], a) + cubicPart(c[4], c[5], c[6], c[7], b);
}

// Slope along b alone; the slope along a comes from the same helper with c[0], c[1] and c[2].
double KRVCurveCurveSystemSlope(std::span<const double, 8> c, double b) noexcept
{
    return KRVCubicSlopeFromCoefficients(c[4], c[5], c[6], b);
}

double KRVCurveEllipseSystemValue(std::span<const double, 9> c, double a, double u) noexcept
{
    const double theta = KRVRadiansPerTurn * u;
    return cubicPart(c[0], c[1], c[2], c[3], a) + c[4] * std::cos(theta) + c[5] * std::sin(theta) +
           c[6];
}

double KRVCurveEllipseSystemSlope(std::span<const double, 9> c, double u) noexcept
{
    const double theta = KRVRadiansPerTurn * u;
    // No factor of 2 pi is applied. With c[7] = -c[4] and c[8] = c[5] this is the slope per radian
    // of theta, not per turn of u.
    return c[7] * std::sin(theta) + c[8] * std::cos(theta);
}

double KRVEllipseLineSystemValue(std::span<const double, 7> c, double u, double v) noexcept
{
    const double theta = KRVRadiansPerTurn * u;
    // The last two coefficients, c[5] and c[6], serve only the slope along u.
    return c[0] * std::cos(theta) + c[1] * std::sin(theta) + c[2] + c[3] * v + c[4];
}

double KRVEllipseLineSystemSlope(std::span<const double, 7> c, double u) noexcept
{
    const double theta = KRVRadiansPerTurn * u;
    return c[5] * std::sin(theta) + c[6] * std::cos(theta);
}

double KRVEllipseLineSystemLineSlope(std::span<const double, 7> c) noexcept
{
    return c[3];
}

double KRVEllipseEllipseSystemValue(std::span<const double, 10> c, double u, double v) noexcept
{
    const double theta = KRVRadiansPerTurn * u, phi = KRVRadiansPerTurn * v;
    return c[0] * std::cos(theta) + c[1] * std::sin(theta) + c[2] + c[3] * std::cos(phi) +
           c[4] * std::sin(phi) + c[5];
}

double KRVEllipseEllipseSystemSlope(std::span<const double, 10> c, double u) noexcept
{
    const double theta = KRVRadiansPerTurn * u;
    return c[6] * std::sin(theta) + c[7] * std::cos(theta);
}

double KRVEllipseEllipseSystemSecondSlope(std::span<const double, 10> c, double v) noexcept
{
    const double phi = KRVRadiansPerTurn * v;
    return c[8] * std::sin(phi) + c[9] * std::cos(phi);
}
