#pragma once

#include <span>

// Real roots of a t³ + b t² + c t + d = 0 in closed form (Cardano), for the boolean engines,
// which keep the roots in [0, 1] themselves.
//
// Roots go into roots[0 …] in the order found and the count (0 to 3) is answered. Three real
// roots are taken through complex cube roots, and a root counts only when the imaginary parts
// that make it up cancel to below 4e-7, so rounding can drop one. A double root is reported
// twice. When a is 0, or so small against the others that b / a, c / a or d / a overflow, the
// lower-degree equation is solved instead (a double root of a quadratic twice as well; an
// equation without unknown has no roots). Coefficients that are not finite give no roots.
int KRVSolveCubicEquation(std::span<double, 3> roots, double a, double b, double c, double d);

// |x| < 4e-7.
bool KRVIsNearZeroForCubic(double x) noexcept;
bool KRVIsNearZeroExtended(long double x) noexcept;

// The same method carried out in extended precision, tracing its cube roots and candidates to
// the debug log category tralm.geometry.cubic. extendedRoots receives the roots unrounded,
// roots the same rounded to double.
int KRVSolveCubicEquationExtended(std::span<double, 3> roots,
                                  std::span<long double, 3> extendedRoots, double a, double b,
                                  double c, double d);
