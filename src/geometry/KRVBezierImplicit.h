#pragma once

#include "geometry/KRVPoint.h"

#include <span>

// Exact work on one cubic Bezier curve p0, p1, p2, p3 through its implicit equation: the
// cubic f(X, Y) that is 0 on the curve (Sederberg's determinant of the Bezout matrix of the
// curve's lines l_ij), the inversion of a point on the curve to its parameter, the parameters
// of a given tangent direction, the crossings with a line and the foot of a perpendicular.
//
// A line stored as a curve (p1 = p2 = p3) is valid input. Nothing here throws: a divisor of
// 0 (a vertical chord, a line of length 0, three control points in a row) gives values that
// are infinite or not a number, which every caller's range test rejects; where a function
// has a fallback for such input it says so.

// The coefficients of f(X, Y) = x3 X³ + x2y X²Y + xy2 XY² + y3 Y³ + x2 X² + xy XY + y2 Y²
// + x X + y Y + c, named after the monomial they multiply.
struct BOCoefficient {
    double x3 = 0, x2y = 0, xy2 = 0, y3 = 0, x2 = 0, xy = 0, y2 = 0, x = 0, y = 0, c = 0;
};

// f(X, Y): its sign tells the side of the point, 0 on the curve.
double KRVImplicitValue(const BOCoefficient& f, KRVPoint p) noexcept;

BOCoefficient KRVBezierImplicitCoefficients(std::span<const KRVPoint, 4> curve) noexcept;

// The parameter of a point on the curve by Sederberg's inversion t = L1 / (L1 - L2). Where
// that formula has no answer (three control points in a row, a point where both lines
// vanish) the nearest of 20 chords gives a start for Newton's method on x, then on y; a
// Newton result is taken only when its curve point lies within 0.001 of p, otherwise the
// chord's end parameter is the answer.
double KRVBezierInverseParameter(std::span<const KRVPoint, 4> curve, KRVPoint p) noexcept;

// The parameters at which the tangent is parallel to (a, b), the roots of the quadratic
// a y'(t) - b x'(t): 1 with both roots in first and second; 0 when the quadratic coefficient
// is within 1e-9 of 0, with first = 0.5 standing in; -1 when there is no real root (nothing
// written). (1, 0) gives the horizontal tangents, (0, 1) the vertical ones.
int KRVBezierParallelTangentParameters(std::span<const KRVPoint, 4> curve, double& first,
                                       double& second, double a, double b) noexcept;

// The crossings of the curve with the infinite line through a and b as parameters s along
// the line (a + s (b - a)), from the cubic in s that f(a + s (b - a)) makes. With a leading
// coefficient of 0.1 or more every real root of it, in the solver's order; otherwise the
// near-quadratic roots in (0, 1), each refined by Newton on the curve and the line and dropped
// when that does not converge. Answers the count.
int KRVBezierLineCrossParameters(std::span<const KRVPoint, 4> curve, std::span<double, 3> out,
                                 KRVPoint a, KRVPoint b) noexcept;
// The four coefficients k3, k2, k1, k0 of f(a + s (b - a)) in s.
std::array<double, 4> KRVImplicitLineCoefficients(const BOCoefficient& f, KRVPoint a,
                                                  KRVPoint b) noexcept;

// Two roots of a t³ + b t² + c t + d with a small a: those of its quadratic Taylor polynomial
// about the critical point nearest 0, with |discriminant| so that two numbers always come
// out; with a of 0, or without a critical point (b² < 3ac), those of b t² + c t + d. Answers 2.
int KRVNearQuadraticRoots(std::span<double, 2> out, double a, double b, double c,
                          double d) noexcept;

// Roots of x(t) = v (y(t) = v): all real roots of the cubic for a curve, the one ratio
// (v - x0) / (x3 - x0) for a line (isCurve false). Answers the count.
int KRVBezierRootsForX(bool isCurve, std::span<const KRVPoint, 4> curve, std::span<double, 3> out,
                       double v) noexcept;
int KRVBezierRootsForY(bool isCurve, std::span<const KRVPoint, 4> curve, std::span<double, 3> out,
                       double v) noexcept;

// (x'(t), y'(t)), z 0.
KRVPoint KRVBezierDerivative(std::span<const KRVPoint, 4> curve, double t) noexcept;
// (p - B(t)) · B'(t) / |B'(t)|: where p's foot on the tangent at t lies, signed.
double KRVBezierTangentOffset(std::span<const KRVPoint, 4> curve, double t, KRVPoint p) noexcept;
// The parameter of the foot of the perpendicular from p, by bisection of the tangent offset
// on [0, 1] until the bracket is narrower than 1e-5 (ok true) or 30 halvings (ok false); a
// midpoint where the offset is exactly 0 is the answer. Without a sign change the bracket
// closes on 1.
double KRVBezierFootParameter(std::span<const KRVPoint, 4> curve, bool& ok, KRVPoint p) noexcept;

// Whether two implicit equations describe one curve: each record is divided by its
// coefficient of largest size (so a record whose x3 is 0 compares as well as any), and every
// ratio of corresponding coefficients must lie in [lo, hi]. A pair that is 0 in both
// (below 1e-10 of its record's largest) passes. A sign common to the whole record does not
// count: a curve and its reverse may give f and -f.
bool KRVCoefficientsProportional(const BOCoefficient& a, const BOCoefficient& b, double lo,
                                 double hi) noexcept;

// Whether both control points lie strictly within tolerance, measured in y, of the chord's
// line; a vertical chord gives false.
bool KRVBezierIsFlatInY(std::span<const KRVPoint, 4> curve, double tolerance) noexcept;
