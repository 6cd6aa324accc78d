/*
 * Locates crossings in two stages: a scan over the chords of two curves picks a pair of rough
 * parameters, then a refinement hops between the two objects along tangent lines until their
 * points coincide. One template does the hopping for two curves, two ellipses or one of each, with
 * evaluation, tangent direction and line crossing passed in as callables. The line crossings are
 * Newton searches that need a start near the wanted root, so the rough parameters stay in use
 * throughout. For two curves a separate Newton polish can tighten the result, and it reads the
 * pair in the order the refinement writes it, second curve first.
 */
#include "geometry/KRVCurveCrossings.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVEllipseEvaluation.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVRootFinding.h"

#include <array>
#include <cmath>

namespace {

constexpr double lineNewtonTolerance = 4e-6;
constexpr double chordStep = 0.05;
// Has to stay half of chordStep: the scan subtracts it from the crossing parameter and uses it to
// reach the middle of a chord, and KRVRefineCrossOfCurves counts on that shift.
constexpr double halfChord = 0.025;
// The ellipse refinements start this far (in turns) before or after the given parameter.
constexpr double ellipseStartOffset = 0.05;
// Counts the passes on both objects together, so each object is evaluated at most 10 times.
constexpr int refinementPasses = 20;
// Two successive points of the refinement agree within this, strictly.
constexpr float agreement = 1e-4f;

KRVPoint ellipsePoint(double a, double b, double rotation, double u, KRVPoint center) noexcept
{
    return {KRVEllipseXAtParameter(a, b, rotation, u, center),
            KRVEllipseYAtParameter(a, b, rotation, u, center), 0};
}

// The alternating tangent-line refinement of two objects 0 and 1. Even passes evaluate object
// 0, odd passes object 1: pointAt(k, s) is object k's point at s, tangentAt(k, s) the
// direction of its tangent line there (radians), and crossWith(k, radians, p) the parameter
// where object k meets the line through p, negative when it misses. params[k] receives the
// parameter on object k, only on success.
template <class PointAt, class TangentAt, class CrossWith>
bool alternateTangents(double start, std::span<double, 2> params, PointAt pointAt,
                       TangentAt tangentAt, CrossWith crossWith)
{
    // Pass 0 has no predecessor, so the marker stands in for one and the comparison below has
    // something to reject.
    KRVPoint previous = KRVNoPoint;
    double s = start, previousS = 0;
    for (int pass = 0; pass < refinementPasses; ++pass) {
        const int current = pass % 2, other = 1 - current;
        const KRVPoint p = pointAt(current, s);
        // Successive points lie on different objects, so agreement means the objects themselves
        // meet here. If it happens on pass 3, s belongs to object 1 and previousS, from pass 2, to
        // object 0.
        if (KRVEqualPointsWithTolerance(agreement, p, previous)) {
            params[current] = s;
            params[other] = previousS;
            return true;
        }
        const double next = crossWith(other, tangentAt(current, s), p);
        // Written as a negation so that NaN ends the search as well as -1. A crossing slightly
        // before the start of a curve, say at -0.01, also counts as a miss, while values above 1
        // go on.
        if (!(next >= 0))
            return false;
        previous = p;
        previousS = s;
        s = next;
    }
    return false;
}

// One value away from 0 is enough to put the limit in force: an empty rectangle at (5, 5) does
// limit, and only one collapsed onto the origin does not.
bool limitInForce(const KRVRect& limit) noexcept
{
    return !(std::abs(limit.origin.x) < KRVDoubleEpsilon &&
             std::abs(limit.origin.y) < KRVDoubleEpsilon &&
             std::abs(limit.size.width) < KRVDoubleEpsilon &&
             std::abs(limit.size.height) < KRVDoubleEpsilon);
}

// Tied to chordStep: 20 steps of 0.05 span the whole parameter range.
constexpr int chords = 20;

// The chord ends 0, 0.05, 0.1, ... accumulated by addition; the last one lands just above 1.
std::array<double, chords + 1> chordParameters() noexcept
{
    std::array<double, chords + 1> params{};
    for (int k = 0; k < chords; ++k)
        params[k + 1] = params[k] + chordStep;
    return params;
}

// Both curves are sampled at the same params, so index k means the same parameter on either one
// and params[k] recovers it from a chord number.
std::array<KRVPoint, chords + 1> chordPoints(std::span<const KRVPoint, 4> curve,
                                             const std::array<double, chords + 1>& params) noexcept
{
    std::array<KRVPoint, chords + 1> points;
    for (int k = 0; k <= chords; ++k)
        points[k] = KRVCurvePointAtParameter(curve, params[k]);
    return points;
}

} // namespace

double KRVCrossParameterOfCurveAndLine(std::span<const KRVPoint, 4> curve, double lineRadians,
                                       double t0, KRVPoint linePoint) noexcept
{
    // Working with cosine and sine instead of a slope keeps vertical lines ordinary. Turning the
    // direction by half a turn flips the sign of all four coefficients and leaves the roots alone.
    const double c = std::cos(lineRadians), s = std::sin(lineRadians);
    const double x0 = curve[0].x - linePoint.x, y0 = curve[0].y - linePoint.y;
    const double x1 = curve[1].x - linePoint.x, y1 = curve[1].y - linePoint.y;
    const double x2 = curve[2].x - linePoint.x, y2 = curve[2].y - linePoint.y;
    const double x3 = curve[3].x - linePoint.x, y3 = curve[3].y - linePoint.y;
    // The signed distance of B(t) from the line, (B_y - L.y) cos - (B_x - L.x) sin, in powers
    // of t.
    const double a3 = (-y0 + 3 * y1 - 3 * y2 + y3) * c - (-x0 + 3 * x1 - 3 * x2 + x3) * s;
    const double a2 = (3 * y0 - 6 * y1 + 3 * y2) * c - (3 * x0 - 6 * x1 + 3 * x2) * s;
    const double a1 = (3 * y1 - 3 * y0) * c - (3 * x1 - 3 * x0) * s;
    // The distance at t = 0. For control heights 0, 1, 2, 3 and a horizontal line through height
    // 1, the relative heights are -1, 0, 1, 2, which gives a3 = a2 = 0, a1 = 3, a0 = -1 and the
    // root t = 1/3.
    const double a0 = y0 * c - x0 * s;
    bool ok = true;
    // A line can meet the cubic up to three times; t0 steers which of the roots is found.
    const double t = KRVSolveCubicNewton(ok, a3, a2, a1, a0, t0, lineNewtonTolerance);
    // A flat spot (zero slope) sends Newton's method to infinity or NaN: no crossing either.
    if (!ok || !std::isfinite(t))
        return -1;
    return t;
}

double KRVCrossParameterOfEllipseAndLine(double a, double b, double rotation, double lineRadians,
                                         double u0, KRVPoint center, KRVPoint linePoint) noexcept
{
    const double slope = std::tan(lineRadians);
    const double cr = std::cos(rotation), sr = std::sin(rotation);
    // Putting the ellipse point into y - L.y = slope (x - L.x) leaves a sine term, a cosine term
    // and a constant that sum to 0. Dividing all three by 100 does not move the roots. With a =
    // 200, b = 100, no rotation, center (0, 0) and a horizontal line at y = 50 they are 1, 0 and
    // -0.5, so the sine is 0.5 and u is 1/12 or 5/12 of a turn, whichever u0 leads to.
    const double sinFactor = (slope * sr + cr) * b / 100;
    const double cosFactor = (sr - cr * slope) * a / 100;
    const double constant = (center.y - linePoint.y - (center.x - linePoint.x) * slope) / 100;
    return KRVSolveSinCosEquation(sinFactor, cosFactor, constant, u0, lineNewtonTolerance);
}

bool KRVApproximateCrossOfCurves(std::span<const KRVPoint, 4> c1, std::span<const KRVPoint, 4> c2,
                                 std::span<double, 2> t, std::span<long, 2> orientation,
                                 KRVRect limit) noexcept
{
    const bool limited = limitInForce(limit);
    const std::array<double, chords + 1> params = chordParameters();
    const std::array<KRVPoint, chords + 1> points1 = chordPoints(c1, params);
    const std::array<KRVPoint, chords + 1> points2 = chordPoints(c2, params);
    // The parameter of the crossing x on the chord from `from` to `to` that starts at lower,
    // less half a chord.
    const auto chordParameter = [](double lower, KRVPoint x, KRVPoint from, KRVPoint to) {
        // A crossing a quarter of the way along the chord that starts at 0.3 gives 0.3 + 0.0125 -
        // 0.025 = 0.2875.
        return lower +
               KRVDistanceBetweenPoints(x, from) / KRVDistanceBetweenPoints(to, from) * chordStep -
               halfChord;
    };
    for (int i = 0; i < chords; ++i) {
        const KRVPoint a1 = points1[i], a2 = points1[i + 1];
        const KRVRect box1 = KRVRectFromPoints(a1, a2);
        for (int j = 0; j < chords; ++j) {
            const KRVPoint b1 = points2[j], b2 = points2[j + 1];
            // Comparing boxes first spares most of the up to 400 chord pairs the exact crossing.
            // Touching has to count, because the box of a horizontal or vertical chord has no
            // area.
            if (!KRVRectsOverlapOrTouch(box1, KRVRectFromPoints(b1, b2)))
                continue;
            const KRVPoint x = KRVCrossPointOfSegments(a1, a2, b1, b2);
            // The limit is tested against the crossing of the chords, which can lie slightly off
            // the crossing of the curves themselves.
            if (KRVEqualPoints(x, KRVNoPoint) || (limited && !KRVPointInRect(x, limit)))
                continue;
            // The sign records on which side of its chord the curve bulges; the refinement chooses
            // its starting side from it.
            orientation[0] =
                KRVOrientationOfPoints(a1, KRVCurvePointAtParameter(c1, params[i] + halfChord), a2);
            t[0] = chordParameter(params[i], x, a1, a2);
            orientation[1] =
                KRVOrientationOfPoints(b1, KRVCurvePointAtParameter(c2, params[j] + halfChord), b2);
            t[1] = chordParameter(params[j], x, b1, b2);
            return true;
        }
    }
    // Only t is reset here; orientation keeps whatever the caller had in it.
    t[0] = t[1] = -1;
    return false;
}

bool KRVRefineCrossOfCurves(std::span<const KRVPoint, 4> c1, std::span<const KRVPoint, 4> c2,
                            std::span<const double, 2> t, std::span<const long, 2> orientation,
                            std::span<double, 2> out) noexcept
{
    // The start on c1 and the tangent offsets follow the chord orientations. The offsets do
    // not change any crossing (a line is the same either way round). A chord whose middle
    // curve point lies on it (orientation 0, a straight piece) has no rule of its own: the
    // search starts where the chord crossing lies.
    double start = t[0] + halfChord;
    std::array<double, 2> offsets{0, 0};
    if (orientation[0] == -1 && orientation[1] == 1) {
        // With t[0] = 0.2875 from a chord crossing at 0.3125, this starts at 0.2625, a full chord
        // step before the crossing. The branches that add halfChord start at 0.3125, on the
        // crossing itself.
        start = t[0] - halfChord;
    } else if (orientation[0] == -1 && orientation[1] == -1) {
        start = t[0] + halfChord;
        offsets = {KRVPi, 0};
    } else if (orientation[0] == 1 && orientation[1] == -1) {
        start = t[0] + halfChord;
        offsets = {KRVPi, KRVPi};
    } else if (orientation[0] == 1 && orientation[1] == 1) {
        start = t[0] - halfChord;
        offsets = {0, KRVPi};
    }
    const std::array<std::span<const KRVPoint, 4>, 2> curves{c1, c2};
    std::array<double, 2> params{};
    const bool found = alternateTangents(
        start, params, [&](int k, double s) { return KRVCurvePointAtParameter(curves[k], s); },
        [&](int k, double s) { return KRVCurveTangentAngle(curves[k], s) + offsets[k]; },
        [&](int k, double radians, KRVPoint p) {
            // Each search begins again at t[k], not at the last parameter reached, which helps
            // keep Newton's method on the same one of several possible crossings.
            return KRVCrossParameterOfCurveAndLine(curves[k], radians, t[k], p);
        });
    if (found) {
        // The order turns round here: params is indexed by object, with c1 as object 0, while out
        // puts c2 first.
        out[0] = params[1];
        out[1] = params[0];
    }
    return found;
}

bool KRVCrossParametersOfCurves(std::span<const KRVPoint, 4> c1, std::span<const KRVPoint, 4> c2,
                                std::span<double, 2> t, KRVRect limit) noexcept
{
    // Local results keep the caller's t untouched when either stage fails. Note that approximate
    // holds c1 first, whereas t comes back with c2 first.
    std::array<double, 2> approximate{};
    std::array<long, 2> orientation{};
    if (!KRVApproximateCrossOfCurves(c1, c2, approximate, orientation, limit))
        return false;
    return KRVRefineCrossOfCurves(c1, c2, approximate, orientation, t);
}

void KRVPolishCrossParametersOfCurves(std::span<const KRVPoint, 4> c1,
                                      std::span<const KRVPoint, 4> c2,
                                      std::span<double, 2> t) noexcept
{
    // Takes its arguments in the order of t, the parameter on c2 before the one on c1.
    const auto apart = [&](double on2, double on1) {
        const KRVPoint p = KRVCurvePointAtParameter(c1, on1), q = KRVCurvePointAtParameter(c2, on2);
        return std::hypot(p.x - q.x, p.y - q.y);
    };
    double gap = apart(t[0], t[1]);
    // A gap of exactly 0 leaves nothing to improve, and a NaN gap fails the test as well.
    for (int step = 0; step < 8 && gap > 0; ++step) {
        const KRVPoint p = KRVCurvePointAtParameter(c1, t[1]);
        const KRVPoint q = KRVCurvePointAtParameter(c2, t[0]);
        const KRVPoint d1 = KRVCurveDerivativeAtParameter(c1, t[1]);
        const KRVPoint d2 = KRVCurveDerivativeAtParameter(c2, t[0]);
        // c1(t1 + a) - c2(t2 + b) = 0 to first order: a d1 - b d2 = q - p.
        const double determinant = d2.x * d1.y - d1.x * d2.y;
        const double scale = std::hypot(d1.x, d1.y) * std::hypot(d2.x, d2.y);
        // The determinant over scale is the sine of the angle between the tangents, so this stops
        // at nearly parallel curves. The negated test also catches a zero derivative and NaN.
        if (!(std::abs(determinant) > 1e-9 * scale))
            return;
        const double rx = q.x - p.x, ry = q.y - p.y;
        // Cramer's rule for the two equations. With d1 = (1, 0), d2 = (0, 1) and q - p = (0.1,
        // -0.2) the determinant is -1, a is 0.1 and b is 0.2, and both points move to p + (0.1,
        // 0).
        const double a = (d2.x * ry - d2.y * rx) / determinant;
        const double b = (d1.x * ry - d1.y * rx) / determinant;
        const double on1 = t[1] + a, on2 = t[0] + b;
        // A step past either end is dropped whole, not clamped, since moving only one parameter
        // would break the pair.
        if (!(on1 >= 0 && on1 <= 1 && on2 >= 0 && on2 <= 1))
            return;
        const double closer = apart(on2, on1);
        // Demanding a strict gain ends the loop once rounding stops the progress, so t always
        // holds the best pair so far.
        if (!(closer < gap))
            return;
        t[0] = on2;
        t[1] = on1;
        gap = closer;
    }
}

bool KRVRefineCrossOfEllipses(std::span<double, 2> out, double a1, double b1, double rotation1,
                              double u1, double a2, double b2, double rotation2, double u2,
                              KRVPoint center1, KRVPoint center2) noexcept
{
    struct Ellipse {
        // u0 is where every Newton search on this ellipse begins; the refinement itself starts
        // elsewhere, at u1 - ellipseStartOffset.
        double a, b, rotation, u0;
        KRVPoint center;
        // Half a turn leaves the tangent of an angle unchanged, so this alters the direction's
        // sense but not the line being crossed.
        double offset;
    };
    const std::array<Ellipse, 2> ellipses{
        {{a1, b1, rotation1, u1, center1, 0}, {a2, b2, rotation2, u2, center2, KRVPi}}};
    std::array<double, 2> params{};
    const bool found = alternateTangents(
        u1 - ellipseStartOffset, params,
        [&](int k, double s) {
            const Ellipse& e = ellipses[k];
            return ellipsePoint(e.a, e.b, e.rotation, s, e.center);
        },
        [&](int k, double s) {
            const Ellipse& e = ellipses[k];
            return KRVEllipseTangentAngle(e.a, e.b, e.rotation, s) + e.offset;
        },
        [&](int k, double radians, KRVPoint p) {
            const Ellipse& e = ellipses[k];
            return KRVCrossParameterOfEllipseAndLine(e.a, e.b, e.rotation, radians, e.u0, e.center,
                                                     p);
        });
    if (found) {
        // Unlike the curve pair, the results keep the order of the objects.
        out[0] = params[0];
        out[1] = params[1];
    }
    return found;
}

bool KRVRefineCrossOfCurveAndEllipse(std::span<const KRVPoint, 4> curve, unsigned long type,
                                     std::span<double, 2> out, double a, double b, double rotation,
                                     double u0, double t0, KRVPoint center) noexcept
{
    // Object 0 is the ellipse, object 1 the curve.
    double start = u0 + ellipseStartOffset;
    // These values, with the start after u0, serve every type other than 0, 1 and 2. For u0 = 0.25
    // that start is 0.3, against 0.2 for types 1 and 2.
    std::array<double, 2> offsets{KRVPi, KRVPi};
    switch (type) {
    case 2:
        start = u0 - ellipseStartOffset;
        offsets = {0, 0};
        break;
    case 1:
        start = u0 - ellipseStartOffset;
        offsets = {0, KRVPi};
        break;
    case 0:
        offsets = {KRVPi, 0};
        break;
    default:
        break;
    }
    std::array<double, 2> params{};
    const bool found = alternateTangents(
        start, params,
        [&](int k, double s) {
            return k == 0 ? ellipsePoint(a, b, rotation, s, center)
                          : KRVCurvePointAtParameter(curve, s);
        },
        [&](int k, double s) {
            return (k == 0 ? KRVEllipseTangentAngle(a, b, rotation, s)
                           : KRVCurveTangentAngle(curve, s)) +
                   offsets[k];
        },
        [&](int k, double radians, KRVPoint p) {
            // k names the object being crossed, so the ellipse is met here by a tangent of the
            // curve, and the curve below by a tangent of the ellipse.
            return k == 0
                       ? KRVCrossParameterOfEllipseAndLine(a, b, rotation, radians, u0, center, p)
                       : KRVCrossParameterOfCurveAndLine(curve, radians, t0, p);
        });
    if (found) {
        out[0] = params[0];
        out[1] = params[1];
    }
    return found;
}
