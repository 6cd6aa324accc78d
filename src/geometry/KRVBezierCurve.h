#pragma once

#include "geometry/KRVPoint.h"

#include <array>
#include <cmath>
#include <span>

// One cubic Bezier curve p0, c1, c2, p3 (curve[0..3]) and its parameter t: points, tangent
// directions, bends, the split at t and the comparison of two pieces. z is never read.
//
// Curve points are always evaluated in the Bernstein form
//     B(t) = (1-t)³ p0 + 3 (1-t)² t c1 + 3 (1-t) t² c2 + t³ p3
// (never by de Casteljau), so every caller gets bit-identical points for the same t. Nothing
// clamps t to [0, 1]: outside it the polynomial is extrapolated. Tangent directions are
// radians from atan2, in (-pi, pi].

// The four points of one curve, p0, c1, c2, p3.
using KRVBezierSegment = std::array<KRVPoint, 4>;

namespace KRVBezierCurveDetail {
constexpr double bernstein(double t, double v0, double v1, double v2, double v3) noexcept
{
    const double s = 1 - t;
    return s * s * s * v0 + 3 * s * s * t * v1 + 3 * s * t * t * v2 + t * t * t * v3;
}
} // namespace KRVBezierCurveDetail

constexpr double KRVCurveXOfPoints(double t, KRVPoint p0, KRVPoint c1, KRVPoint c2,
                                   KRVPoint p3) noexcept
{
    return KRVBezierCurveDetail::bernstein(t, p0.x, c1.x, c2.x, p3.x);
}
constexpr double KRVCurveYOfPoints(double t, KRVPoint p0, KRVPoint c1, KRVPoint c2,
                                   KRVPoint p3) noexcept
{
    return KRVBezierCurveDetail::bernstein(t, p0.y, c1.y, c2.y, p3.y);
}
constexpr double KRVCurveXAtParameter(std::span<const KRVPoint, 4> curve, double t) noexcept
{
    return KRVCurveXOfPoints(t, curve[0], curve[1], curve[2], curve[3]);
}
constexpr double KRVCurveYAtParameter(std::span<const KRVPoint, 4> curve, double t) noexcept
{
    return KRVCurveYOfPoints(t, curve[0], curve[1], curve[2], curve[3]);
}
// The point at t, z 0.
constexpr KRVPoint KRVCurvePointAtParameter(std::span<const KRVPoint, 4> curve, double t) noexcept
{
    return {KRVCurveXAtParameter(curve, t), KRVCurveYAtParameter(curve, t), 0};
}
constexpr double KRVNSCurveXAtParameter(std::span<const NSPoint, 4> curve, double t) noexcept
{
    return KRVBezierCurveDetail::bernstein(t, curve[0].x, curve[1].x, curve[2].x, curve[3].x);
}
constexpr double KRVNSCurveYAtParameter(std::span<const NSPoint, 4> curve, double t) noexcept
{
    return KRVBezierCurveDetail::bernstein(t, curve[0].y, curve[1].y, curve[2].y, curve[3].y);
}

// Sampled measures of one curve: the chords between the points at t = i / n, i = 0 … n,
// with t taken in single precision (the stored measures were made so); the first chord
// starts at p0 itself. The length sums the chords; the area sums, over each chord that is
// not vertical, (x0 - x1)(y0 + y1): twice the signed area between the chords and the x axis.
double KRVCurveChordLength(std::span<const KRVPoint, 4> curve, unsigned long n) noexcept;
double KRVCurveChordArea(std::span<const KRVPoint, 4> curve, unsigned long n) noexcept;
// The area term of one chord from previous to next; 0 for a vertical one.
double KRVChordAreaTerm(KRVPoint previous, KRVPoint next) noexcept;
// Twice the signed area the curve sweeps about the origin, the integral of x dy - y dx over
// t in [0, 1], exactly (three-point Gauss, exact for its fifth-degree integrand): summed
// round a closed ring it gives twice the ring's area, positive counter-clockwise.
double KRVCurveSweptArea(std::span<const KRVPoint, 4> curve) noexcept;

// Whether p lies within range of the curve sampled by t += step from 0 while t < 1. With
// step 0.1 the sum stays just below 1, so an eleventh chord ending past p3 (the polynomial
// runs on beyond its end) is tested too. On a hit the parameter at the chord's start goes
// into ratio. A step below 1e-6 (a million chords), or not a number, finds nothing.
bool KRVCurveUnderPoint(std::span<const KRVPoint, 4> curve, KRVPoint p, double range, double step,
                        double& ratio) noexcept;
// Whether a chord of the curve crosses an edge of r: chords at the floats nearest 0.1 … 0.9,
// then to p3. A curve wholly inside r is not over it.
bool KRVCurveOverRect(std::span<const KRVPoint, 4> curve, KRVRect r) noexcept;

// atan2 of B'(t) = 3 ((1-t)² (c1 - p0) + 2 t (1-t) (c2 - c1) + t² (p3 - c2)); 0 where the
// derivative vanishes (a control point on its end point, at that end).
double KRVTangentAngleOfCurvePoints(double t, KRVPoint p0, KRVPoint c1, KRVPoint c2,
                                    KRVPoint p3) noexcept;
inline double KRVCurveTangentAngle(std::span<const KRVPoint, 4> curve, double t) noexcept
{
    return KRVTangentAngleOfCurvePoints(t, curve[0], curve[1], curve[2], curve[3]);
}

// B'(t) = 3 ((1-t)² (c1 - p0) + 2 t (1-t) (c2 - c1) + t² (p3 - c2)) and
// B''(t) = 6 (1-t) (p0 - 2 c1 + c2) + 6 t (c1 - 2 c2 + p3) as vectors, z 0.
constexpr KRVPoint KRVCurveDerivativeAtParameter(std::span<const KRVPoint, 4> curve,
                                                 double t) noexcept
{
    const double u = 1 - t;
    const auto at = [&](double KRVPoint::*axis) {
        return 3 * (u * u * (curve[1].*axis - curve[0].*axis) +
                    2 * t * u * (curve[2].*axis - curve[1].*axis) +
                    t * t * (curve[3].*axis - curve[2].*axis));
    };
    return {at(&KRVPoint::x), at(&KRVPoint::y), 0};
}
constexpr KRVPoint KRVCurveSecondDerivativeAtParameter(std::span<const KRVPoint, 4> curve,
                                                       double t) noexcept
{
    const auto at = [&](double KRVPoint::*axis) {
        return 6 * (1 - t) * (curve[0].*axis - 2 * curve[1].*axis + curve[2].*axis) +
               6 * t * (curve[1].*axis - 2 * curve[2].*axis + curve[3].*axis);
    };
    return {at(&KRVPoint::x), at(&KRVPoint::y), 0};
}

// |B''(t)| with B''(t) = 6 (1-t) (p0 - 2 c1 + c2) + 6 t (c1 - 2 c2 + p3).
double KRVSecondDerivativeLengthOfCurvePoints(double t, KRVPoint p0, KRVPoint c1, KRVPoint c2,
                                              KRVPoint p3) noexcept;
inline double KRVCurveSecondDerivativeLength(std::span<const KRVPoint, 4> curve, double t) noexcept
{
    return KRVSecondDerivativeLengthOfCurvePoints(t, curve[0], curve[1], curve[2], curve[3]);
}

// Where to split a curve so that its halves bend least: t becomes the first of the samples
// 0, step, 2 step, ... (accumulated by addition, while at most 1) with the smallest |B''|, and
// stays 0 when no later sample is strictly smaller. True when t lies in [0.01, 0.99]; the
// caller splits at 0.5 otherwise. A step that is not positive samples only 0.
bool KRVCurveParameterOfLeastBend(std::span<const KRVPoint, 4> curve, double& t,
                                  double step) noexcept;

// Sums over the samples t = 0, step, 2 step, ... while t <= 1 (t accumulated by addition; a
// step that is not positive samples only t = 0):
//   a (2t³ - 3t² + 1) + b (3 - 2t) t²,   3 (1-t)² t a,   3 (1-t) t² a.
double KRVSumOfHermiteBlend(double a, double b, double step) noexcept;
double KRVSumOfFirstControlWeight(double a, double step) noexcept;
double KRVSumOfSecondControlWeight(double a, double step) noexcept;

constexpr double KRVDotProductOfNSVectors(const NSPoint& a, const NSPoint& b) noexcept
{
    return a.x * b.x + a.y * b.y;
}
inline double KRVLengthOfVector(std::span<const double, 2> v) noexcept
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1]);
}
constexpr double KRVSquaredLengthOfNSVector(const NSPoint& v) noexcept
{
    return v.x * v.x + v.y * v.y;
}

// Splits the cubic in points[0..3] at t into points[0..3] (0 to t) and points[3..6] (t to 1).
// points[3] is B(t) and keeps the old end point's z, points[6] is the old end point with its
// z, the new control points have z 0. Refused (false, points unchanged) when t in single
// precision lies within FLT_EPSILON of 0 or of 1, where one half would have no length, and
// when t is not a finite number.
bool KRVSplitCurveAtParameter(std::span<KRVPoint, 7> points, double t) noexcept;

// Whether two pieces lie on each other. A piece is a cubic of four points when its flag is
// set, else the straight segment of its first two points. Eleven samples s = 0, 0.1, ... are
// compared, b read from its end backwards when reversed is set; they coincide when the
// largest distance over max(1, chord of a) is below 0.01. A piece with fewer points than its
// kind needs coincides with nothing.
bool KRVCurvePiecesCoincide(std::span<const KRVPoint> a, bool aIsCurve, std::span<const KRVPoint> b,
                            bool bIsCurve, bool reversed) noexcept;
