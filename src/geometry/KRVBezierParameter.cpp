/*
 * Solves a cubic Bezier for the parameter at a given coordinate: the four control values of one
 * axis become power-form coefficients, and the shared Newton solver does the search.
 */
#include "geometry/KRVBezierParameter.h"

#include "geometry/KRVRootFinding.h"

namespace {
constexpr double parameterNewtonTolerance = 4e-6;

double bezierParameterForValue(double v0, double v1, double v2, double v3, bool& ok, double v,
                               double t0) noexcept
{
    const double a = -v0 + 3 * v1 - 3 * v2 + v3;
    const double b = 3 * v0 - 6 * v1 + 3 * v2;
    const double c = 3 * v1 - 3 * v0;
    // Folding v into the constant term makes the answer a root: values 0, 1, 2, 3 give a = b = 0
    // and c = 3, so v = 1.5 solves 3t - 1.5 = 0 at t = 0.5.
    return KRVSolveCubicNewton(ok, a, b, c, v0 - v, t0, parameterNewtonTolerance);
}
} // namespace

double KRVBezierParameterForX(std::span<const KRVPoint, 4> curve, bool& ok, double x,
                              double t0) noexcept
{
    return bezierParameterForValue(curve[0].x, curve[1].x, curve[2].x, curve[3].x, ok, x, t0);
}

double KRVBezierParameterForY(std::span<const KRVPoint, 4> curve, bool& ok, double y,
                              double t0) noexcept
{
    return bezierParameterForValue(curve[0].y, curve[1].y, curve[2].y, curve[3].y, ok, y, t0);
}
