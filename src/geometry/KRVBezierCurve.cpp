#include "geometry/KRVBezierCurve.h"

#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"

#include <algorithm>
#include <cmath>

namespace {

// Calls visit(t) for t = first, first + step, ... while t <= 1, t accumulated by addition as
// the sampled sums and searches have always done. The walk ends as soon as adding step no
// longer moves t forward, so a zero, negative or vanishing step cannot loop for ever.
template <class Visit> void forEachSample(double first, double step, Visit visit)
{
    for (double t = first; t <= 1;) {
        visit(t);
        const double next = t + step;
        if (!(next > t))
            return;
        t = next;
    }
}

// The point at s of a cubic (four points) or a straight segment (two points); reversed reads
// the piece from its end towards its start.
KRVPoint piecePoint(std::span<const KRVPoint> piece, bool isCurve, bool reversed, double s) noexcept
{
    if (isCurve)
        return KRVCurvePointAtParameter(piece.first<4>(), reversed ? 1 - s : s);
    return reversed ? KRVPointAtRatio(s, piece[1], piece[0])
                    : KRVPointAtRatio(s, piece[0], piece[1]);
}

// The finest parameter step the sampled point test takes.
constexpr double minimumSampleStep = 1e-6;

// The sum of a term over the chords between the samples at t = i / n, i = 1 … n, with t in
// single precision; the first chord starts at the curve's first point.
template <class Term>
double sumOverChords(std::span<const KRVPoint, 4> curve, unsigned long n, Term term) noexcept
{
    KRVPoint previous = curve[0];
    double sum = 0;
    for (unsigned long i = 1; i <= n; ++i) {
        const double t = KRVWidenedFloat(static_cast<float>(i) / static_cast<float>(n));
        const KRVPoint sample = KRVCurvePointAtParameter(curve, t);
        sum += term(previous, sample);
        previous = sample;
    }
    return sum;
}

} // namespace

double KRVChordAreaTerm(KRVPoint previous, KRVPoint next) noexcept
{
    const double dx = previous.x - next.x;
    return KRVEqualDoubles(dx, 0) ? 0 : dx * (previous.y + next.y);
}

double KRVCurveChordLength(std::span<const KRVPoint, 4> curve, unsigned long n) noexcept
{
    return sumOverChords(curve, n, KRVDistanceBetweenPoints);
}

double KRVCurveChordArea(std::span<const KRVPoint, 4> curve, unsigned long n) noexcept
{
    return sumOverChords(curve, n, KRVChordAreaTerm);
}

double KRVCurveSweptArea(std::span<const KRVPoint, 4> curve) noexcept
{
    const double d = std::sqrt(15.0) / 10;
    const double nodes[3] = {0.5 - d, 0.5, 0.5 + d};
    const double weights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const KRVPoint p = KRVCurvePointAtParameter(curve, nodes[i]);
        const KRVPoint v = KRVCurveDerivativeAtParameter(curve, nodes[i]);
        sum += weights[i] * (p.x * v.y - p.y * v.x);
    }
    return sum;
}

bool KRVCurveUnderPoint(std::span<const KRVPoint, 4> curve, KRVPoint p, double range, double step,
                        double& ratio) noexcept
{
    // Steps come from code, 0.01 to 0.1; one that would take more than a million chords
    // (or none, or NaN) would never end in practice.
    if (!(step >= minimumSampleStep))
        return false;
    KRVPoint previous = curve[0];
    double t = 0;
    while (t < 1) {
        const double t0 = t;
        t += step;
        const KRVPoint sample = KRVCurvePointAtParameter(curve, t);
        if (KRVPointOnSegment(range, p, previous, sample)) {
            ratio = t0;
            return true;
        }
        previous = sample;
    }
    return false;
}

bool KRVCurveOverRect(std::span<const KRVPoint, 4> curve, KRVRect r) noexcept
{
    KRVPoint previous = curve[0];
    for (float t = 0.1f; t < 1.0f; t = static_cast<float>(t + 0.1f)) {
        const KRVPoint sample = KRVCurvePointAtParameter(curve, KRVWidenedFloat(t));
        if (KRVSegmentCrossesRect(r, previous, sample))
            return true;
        previous = sample;
    }
    return KRVSegmentCrossesRect(r, previous, curve[3]);
}

double KRVTangentAngleOfCurvePoints(double t, KRVPoint p0, KRVPoint c1, KRVPoint c2,
                                    KRVPoint p3) noexcept
{
    const double s = 1 - t;
    const double a = s * s, b = 2 * t * s, c = t * t;
    const double dx = 3 * (a * (c1.x - p0.x) + b * (c2.x - c1.x) + c * (p3.x - c2.x));
    const double dy = 3 * (a * (c1.y - p0.y) + b * (c2.y - c1.y) + c * (p3.y - c2.y));
    return std::atan2(dy, dx);
}

double KRVSecondDerivativeLengthOfCurvePoints(double t, KRVPoint p0, KRVPoint c1, KRVPoint c2,
                                              KRVPoint p3) noexcept
{
    const double s = 1 - t;
    const double x = 6 * s * (p0.x - 2 * c1.x + c2.x) + 6 * t * (c1.x - 2 * c2.x + p3.x);
    const double y = 6 * s * (p0.y - 2 * c1.y + c2.y) + 6 * t * (c1.y - 2 * c2.y + p3.y);
    return std::sqrt(x * x + y * y);
}

bool KRVCurveParameterOfLeastBend(std::span<const KRVPoint, 4> curve, double& t,
                                  double step) noexcept
{
    t = 0;
    double best = KRVCurveSecondDerivativeLength(curve, 0);
    if (step > 0) {
        forEachSample(step, step, [&](double s) {
            const double bend = KRVCurveSecondDerivativeLength(curve, s);
            if (bend < best) {
                t = s;
                best = bend;
            }
        });
    }
    return t >= 0.01 && t <= 0.99;
}

double KRVSumOfHermiteBlend(double a, double b, double step) noexcept
{
    double sum = 0;
    forEachSample(0, step, [&](double t) {
        sum += a * (2 * t * t * t - 3 * t * t + 1) + b * (3 - 2 * t) * t * t;
    });
    return sum;
}

double KRVSumOfFirstControlWeight(double a, double step) noexcept
{
    double sum = 0;
    forEachSample(0, step, [&](double t) { sum += 3 * (1 - t) * (1 - t) * t * a; });
    return sum;
}

double KRVSumOfSecondControlWeight(double a, double step) noexcept
{
    double sum = 0;
    forEachSample(0, step, [&](double t) { sum += 3 * (1 - t) * t * t * a; });
    return sum;
}

bool KRVSplitCurveAtParameter(std::span<KRVPoint, 7> points, double t) noexcept
{
    if (!std::isfinite(t))
        return false;
    // Only parameters near [0, 1] can come within FLT_EPSILON of an end; testing the others
    // in float would convert values beyond the float range.
    if (std::abs(t) < 2) {
        const float single = static_cast<float>(t);
        if (KRVEqualFloats(single, 0) || KRVEqualFloats(single, 1))
            return false;
    }
    const KRVPoint p0 = points[0], c1 = points[1], c2 = points[2], p3 = points[3];
    const KRVPoint m01 = KRVPointAtRatio(t, p0, c1);
    const KRVPoint m12 = KRVPointAtRatio(t, c1, c2);
    const KRVPoint m23 = KRVPointAtRatio(t, c2, p3);
    points[1] = m01;
    points[2] = KRVPointAtRatio(t, m01, m12);
    points[3] = {KRVCurveXOfPoints(t, p0, c1, c2, p3), KRVCurveYOfPoints(t, p0, c1, c2, p3), p3.z};
    points[4] = KRVPointAtRatio(t, m12, m23);
    points[5] = m23;
    points[6] = p3;
    return true;
}

bool KRVCurvePiecesCoincide(std::span<const KRVPoint> a, bool aIsCurve, std::span<const KRVPoint> b,
                            bool bIsCurve, bool reversed) noexcept
{
    if (a.size() < (aIsCurve ? 4u : 2u) || b.size() < (bIsCurve ? 4u : 2u))
        return false;
    double largest = 0;
    // Eleven samples; the last one lands just below or above 1 after ten additions of 0.1.
    for (double s = 0; s < 1.05; s += 0.1) {
        const double d = KRVDistanceBetweenPoints(piecePoint(a, aIsCurve, false, s),
                                                  piecePoint(b, bIsCurve, reversed, s));
        if (!(d <= largest)) // a NaN distance stays and makes the pieces differ
            largest = d;
    }
    const double chord = KRVDistanceBetweenPoints(a[0], a[aIsCurve ? 3 : 1]);
    return largest / std::max(1.0, chord) < 0.01;
}
