#pragma once

#include <span>

// One equation of a two-equation crossing system in power-basis form, and its slopes, for
// Newton iterations: a and b are curve parameters, u and v ellipse parameters in turns (they
// enter as angles 2 pi u and 2 pi v). The coefficients c0, c1, ... are the caller's.

// c0 a³ + c1 a² + c2 a + c3 + c4 b + c5
double KRVCurveLineSystemValue(std::span<const double, 6> c, double a, double b) noexcept;
// c4
double KRVCurveLineSystemSlope(std::span<const double, 6> c) noexcept;

// c0 a³ + c1 a² + c2 a + c3 + c4 b³ + c5 b² + c6 b + c7
double KRVCurveCurveSystemValue(std::span<const double, 8> c, double a, double b) noexcept;
// 3 c4 b² + 2 c5 b + c6
double KRVCurveCurveSystemSlope(std::span<const double, 8> c, double b) noexcept;

// c0 a³ + c1 a² + c2 a + c3 + c4 cos(2 pi u) + c5 sin(2 pi u) + c6
double KRVCurveEllipseSystemValue(std::span<const double, 9> c, double a, double u) noexcept;
// c7 sin(2 pi u) + c8 cos(2 pi u)
double KRVCurveEllipseSystemSlope(std::span<const double, 9> c, double u) noexcept;

// c0 cos(2 pi u) + c1 sin(2 pi u) + c2 + c3 v + c4
double KRVEllipseLineSystemValue(std::span<const double, 7> c, double u, double v) noexcept;
// c5 sin(2 pi u) + c6 cos(2 pi u)
double KRVEllipseLineSystemSlope(std::span<const double, 7> c, double u) noexcept;
// c3
double KRVEllipseLineSystemLineSlope(std::span<const double, 7> c) noexcept;

// c0 cos(2 pi u) + c1 sin(2 pi u) + c2 + c3 cos(2 pi v) + c4 sin(2 pi v) + c5
double KRVEllipseEllipseSystemValue(std::span<const double, 10> c, double u, double v) noexcept;
// c6 sin(2 pi u) + c7 cos(2 pi u)
double KRVEllipseEllipseSystemSlope(std::span<const double, 10> c, double u) noexcept;
// c8 sin(2 pi v) + c9 cos(2 pi v)
double KRVEllipseEllipseSystemSecondSlope(std::span<const double, 10> c, double v) noexcept;

// 3 x t² + 2 y t + z: the slope of the cubic part of a curve equation.
constexpr double KRVCubicSlopeFromCoefficients(double x, double y, double z, double t) noexcept
{
    return 3 * x * t * t + 2 * y * t + z;
}
