#pragma once

#include "geometry/KRVPoint.h"

#include <span>

// Crossings of cubic Bezier curves (parameters in [0, 1]), rotated ellipses (parameters in
// turns, see KRVEllipseEvaluation.h) and straight lines (a point and a direction in radians).
// A failed search answers -1, or false for the searches that answer a pair.

// The parameter near t0 where the curve meets the line through linePoint at lineRadians:
// Newton's method on the curve's signed distance from the line, a cubic in t, to a step of
// at most 4e-6. Not clipped to [0, 1]; -1 when Newton's method does not converge. The
// direction's sense does not matter.
double KRVCrossParameterOfCurveAndLine(std::span<const KRVPoint, 4> curve, double lineRadians,
                                       double t0, KRVPoint linePoint) noexcept;
// The ellipse parameter (turns) near u0 where the ellipse meets the line through linePoint at
// lineRadians, by Newton's method on the sine-cosine equation of the line's slope (a vertical
// line gives a huge but finite slope); -1 when it does not converge.
double KRVCrossParameterOfEllipseAndLine(double a, double b, double rotation, double lineRadians,
                                         double u0, KRVPoint center, KRVPoint linePoint) noexcept;

// The first crossing of two curves: the chords of both, 20 per curve in steps of 0.05, are
// crossed pair by pair (c1's chords in the outer loop); the first crossing found that lies in
// limit (inclusive; a limit whose origin and size are all within DBL_EPSILON of 0 is no
// limit) wins. t[0] on c1 and t[1] on c2 become the chord parameters of the crossing minus
// 0.025, and orientation[k] the turn code of the chord start, the curve point in the middle
// of the chord and the chord end. Without a crossing t becomes (-1, -1) and the answer false.
bool KRVApproximateCrossOfCurves(std::span<const KRVPoint, 4> c1, std::span<const KRVPoint, 4> c2,
                                 std::span<double, 2> t, std::span<long, 2> orientation,
                                 KRVRect limit) noexcept;
// Refines an approximate crossing by alternating tangent lines: the tangent of c1 is crossed
// with c2, the tangent there with c1, and so on, each crossing searched from the approximate
// parameter, until two successive points agree within the single-precision 1e-4 (strict), for
// at most 20 passes. On success out[0] is the parameter on c2 and out[1] the one on c1; on
// failure (no agreement, or a tangent that misses the other curve) out is left alone.
bool KRVRefineCrossOfCurves(std::span<const KRVPoint, 4> c1, std::span<const KRVPoint, 4> c2,
                            std::span<const double, 2> t, std::span<const long, 2> orientation,
                            std::span<double, 2> out) noexcept;
// Both steps above. On success t[0] is the parameter on c2 and t[1] the one on c1 (the order
// callers read); on failure t is left alone.
bool KRVCrossParametersOfCurves(std::span<const KRVPoint, 4> c1, std::span<const KRVPoint, 4> c2,
                                std::span<double, 2> t, KRVRect limit) noexcept;
// Takes a crossing found above (t[0] on c2, t[1] on c1, as they answer) to full precision by
// Newton's method on c1(t[1]) = c2(t[0]). A step is kept only while both parameters stay in
// [0, 1] and the two points come closer; where the curves run (nearly) together no step is
// taken and t stays as it was.
void KRVPolishCrossParametersOfCurves(std::span<const KRVPoint, 4> c1,
                                      std::span<const KRVPoint, 4> c2,
                                      std::span<double, 2> t) noexcept;

// The alternating tangent-line refinement for two ellipses, starting on ellipse 1 at
// u1 - 0.05; each tangent is crossed with the other ellipse from its given parameter. out[0] on
// ellipse 1, out[1] on ellipse 2; left alone on failure.
bool KRVRefineCrossOfEllipses(std::span<double, 2> out, double a1, double b1, double rotation1,
                              double u1, double a2, double b2, double rotation2, double u2,
                              KRVPoint center1, KRVPoint center2) noexcept;
// The same for a curve and an ellipse, starting on the ellipse at u0 - 0.05 for types 1 and 2
// and at u0 + 0.05 otherwise; the ellipse's tangents are crossed with the curve from t0, the
// curve's with the ellipse from u0. out[0] on the ellipse, out[1] on the curve; left alone
// on failure.
bool KRVRefineCrossOfCurveAndEllipse(std::span<const KRVPoint, 4> curve, unsigned long type,
                                     std::span<double, 2> out, double a, double b, double rotation,
                                     double u0, double t0, KRVPoint center) noexcept;
