#pragma once

#include "geometry/KRVPoint.h"

#include <span>

// The parameter at which a cubic reaches a given x (or y), by Newton's method on
// x(t) - x written in power form, from t0 to a step of at most 4e-6 within 20 steps. On
// success the parameter is answered as found (not clamped to [0, 1]) and ok is left as the
// caller set it; otherwise ok becomes false and the answer is 0. A step that is not a number
// (a zero slope) counts as a failure.
double KRVBezierParameterForX(std::span<const KRVPoint, 4> curve, bool& ok, double x,
                              double t0) noexcept;
double KRVBezierParameterForY(std::span<const KRVPoint, 4> curve, bool& ok, double y,
                              double t0) noexcept;
