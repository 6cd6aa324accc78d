#pragma once

#include "geometry/KRVPoint.h"

#include <span>

// Small tests on one cubic and on parameters that the outline boolean engine asks.

// The start value for a parameter search: of t = 0, 0.05, …, 1 the one whose point is
// nearest to p by |dx| + |dy|, the smaller t on a tie. Never a result by itself.
double KRVBezierNearestParameter(std::span<const KRVPoint, 4> curve, KRVPoint p) noexcept;

// Whether the control polygon is straight: p0, c1, c2 and c1, c2, p3 each collinear within
// the tolerance (KRVPointsCollinearWithTolerance).
bool KRVCurveIsStraight(std::span<const KRVPoint, 4> curve, double tolerance) noexcept;

// |a - b| < 0.001: the parameter equality of the engine.
constexpr bool KRVIsNearlyEqual(double a, double b) noexcept
{
    return (a - b < 0.001) && (b - a < 0.001);
}

// The angle mirrored in the x axis (radians): pi for an angle within DBL_EPSILON of 0, 0 for
// one within DBL_EPSILON of pi, otherwise -radians. It is the opposite direction only for
// horizontal and vertical angles, which is where the touch tests ask it.
double KRVNegatedAngle(double radians) noexcept;
