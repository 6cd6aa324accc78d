#pragma once

#include "geometry/KRVPoint.h"

#include <span>

// The parameter at which a cubic reaches a coordinate: Newton's method on x(t) - x (or
// y(t) - y) in power form from t0, tolerance 4e-6, at most 20 steps. On success ok is left as
// the caller set it and t is answered unclamped; a failed search sets ok to false and
// answers 0.
double KRVBezierParameterForX(std::span<const KRVPoint, 4> curve, bool& ok, double x,
                              double t0) noexcept;
double KRVBezierParameterForY(std::span<const KRVPoint, 4> curve, bool& ok, double y,
                              double t0) noexcept;
