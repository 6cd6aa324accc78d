#pragma once

#include "geometry/KRVEllipseEvaluation.h"

#include <cmath>

// Roots of one-variable functions by Newton's method and by bisection: the sine-cosine
// equation of an ellipse parameter (in turns) and the cubic of a curve parameter.

// a sin(2πt) + b cos(2πt) + c, and its slope per radian a cos(2πt) - b sin(2πt).
inline double KRVSinCosFunction(double a, double b, double c, double t) noexcept
{
    return a * std::sin(KRVRadiansPerTurn * t) + b * std::cos(KRVRadiansPerTurn * t) + c;
}
inline double KRVSinCosSlope(double a, double b, double t) noexcept
{
    return a * std::cos(KRVRadiansPerTurn * t) - b * std::sin(KRVRadiansPerTurn * t);
}
// a t³ + b t² + c t + d and 3a t² + 2b t + c.
constexpr double KRVCubicFunction(double a, double b, double c, double d, double t) noexcept
{
    return a * t * t * t + b * t * t + c * t + d;
}
constexpr double KRVCubicSlope(double a, double b, double c, double t) noexcept
{
    return 3 * a * t * t + 2 * b * t + c;
}

// A root t (in turns) of a sin(2πt) + b cos(2πt) + c = 0 by Newton's method from t0: the
// answer after the first step (in radians) of at most tolerance. The 20th step answers -1
// whether or not it converged; so do steps that run into NaN.
double KRVSolveSinCosEquation(double a, double b, double c, double t0, double tolerance) noexcept;
// A root of a t³ + b t² + c t + d = 0 by Newton's method from t0: the answer after the first
// step of at most tolerance. The 20th step sets ok to false and answers 0, whether or not it
// converged; on success ok is not touched.
double KRVSolveCubicNewton(bool& ok, double a, double b, double c, double d, double t0,
                           double tolerance) noexcept;

// Bisection of a function on [lo, hi] that changes sign there: halves the interval while
// its width is at least epsilon and answers the midpoint of the last interval. An end or a
// midpoint where the function is exactly 0 is answered at once, and the halving stops when no
// double lies between the ends any more (epsilon 0 or below the spacing of the numbers).
double KRVBisectSinCos(double a, double b, double c, double lo, double hi, double epsilon) noexcept;
// The same for the cubic, except that it does not stop for lack of doubles: the 101st halving
// answers -1.
double KRVBisectCubic(double a, double b, double c, double d, double lo, double hi,
                      double epsilon) noexcept;

namespace KRVRootFindingDetail {
// The bisection above. With maxHalvings >= 0 the halving goes on until the width is below
// epsilon or the halving after maxHalvings is reached, which answers NaN; with a negative
// maxHalvings it stops when the ends have no double between them.
template <class Function>
double bisect(Function f, double lo, double hi, double epsilon, long maxHalvings) noexcept
{
    const double fLo = f(lo);
    if (fLo == 0)
        return lo;
    if (f(hi) == 0)
        return hi;
    const bool loIsNegative = fLo < 0;
    long halvings = 0;
    while (std::abs(hi - lo) >= epsilon) {
        if (maxHalvings >= 0 && ++halvings > maxHalvings)
            return NAN;
        const double mid = (lo + hi) / 2;
        if (maxHalvings < 0 && (mid == lo || mid == hi))
            break;
        const double fMid = f(mid);
        if (fMid == 0)
            return mid;
        if ((fMid < 0) != loIsNegative)
            hi = mid;
        else
            lo = mid;
    }
    return (lo + hi) / 2;
}
} // namespace KRVRootFindingDetail
