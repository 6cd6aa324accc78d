#include "geometry/KRVSegmentCrossings.h"

#include "geometry/KRVBezierCurve.h"

#include <cmath>

namespace {
constexpr double snapTolerance = 1e-6;
constexpr double chordStep = 0.05;
constexpr double lineOverhang = 0.005;

double snappedParameter(double v) noexcept
{
    if (std::abs(v) < snapTolerance)
        return 0;
    if (std::abs(v - 1) < snapTolerance)
        return 1;
    return v;
}
} // namespace

bool KRVLineSegmentsCrossParameters(std::span<double, 2> out, double sineTolerance, KRVPoint a1,
                                    KRVPoint a2, KRVPoint b1, KRVPoint b2) noexcept
{
    const double ax = a2.x - a1.x, ay = a2.y - a1.y;
    const double bx = b2.x - b1.x, by = b2.y - b1.y;
    const double den = ax * by - ay * bx;
    const double lengths = std::hypot(ax, ay) * std::hypot(bx, by);
    // Written so that a not-a-number also counts as parallel.
    if (!(std::abs(den) > sineTolerance * lengths)) {
        out[0] = out[1] = -1;
        return false;
    }
    const double ex = b1.x - a1.x, ey = b1.y - a1.y;
    const double s = snappedParameter((ex * by - ey * bx) / den);
    const double w = snappedParameter((ex * ay - ey * ax) / den);
    out[0] = s;
    out[1] = w;
    return s >= 0 && s <= 1 && w >= 0 && w <= 1;
}

bool KRVCrossLineWithBezierChord(std::span<const KRVPoint, 4> curve, std::span<double, 2> out,
                                 double t, KRVPoint a1, KRVPoint a2) noexcept
{
    const KRVPoint c1 = KRVCurvePointAtParameter(curve, t);
    const KRVPoint c2 = KRVCurvePointAtParameter(curve, t + chordStep);
    double sw[2];
    KRVLineSegmentsCrossParameters(sw, KRVParallelSineTolerance, a1, a2, c1, c2);
    const double s = sw[0], w = sw[1];
    if (!(w >= 0 && w <= 1))
        return false;
    if (!(std::abs(s) < lineOverhang || (s > 0 && s < 1) || std::abs(s - 1) < lineOverhang))
        return false;
    out[1] = s;
    out[0] = t + chordStep * w;
    return true;
}
