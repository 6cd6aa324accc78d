/*
 * Coarse checks that keep no state: a scan of 21 curve points, two collinearity tests on
 * overlapping control point triples, and an angle negation with two special cases.
 */
#include "geometry/KRVCurveSampling.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVLineGeometry.h"

#include <cfloat>
#include <cmath>

double KRVBezierNearestParameter(std::span<const KRVPoint, 4> curve, KRVPoint p) noexcept
{
    const auto gap = [&](double t) {
        return std::abs(p.x - KRVCurveXAtParameter(curve, t)) +
               std::abs(p.y - KRVCurveYAtParameter(curve, t));
    };
    double best = 0;
    double bestGap = gap(0);
    for (int i = 1; i <= 20; ++i) {
        const double t = i * 0.05;
        const double g = gap(t);
        // Gaps of 5, 3 and 3 at t = 0, 0.05 and 0.1 keep 0.05, because an equal gap does not
        // replace the best.
        if (g < bestGap) {
            best = t;
            bestGap = g;
        }
    }
    return best;
}

bool KRVCurveIsStraight(std::span<const KRVPoint, 4> curve, double tolerance) noexcept
{
    return KRVPointsCollinearWithTolerance(tolerance, curve[0], curve[1], curve[2]) &&
           KRVPointsCollinearWithTolerance(tolerance, curve[1], curve[2], curve[3]);
}

double KRVNegatedAngle(double radians) noexcept
{
    if (std::abs(radians) < DBL_EPSILON)
        return KRVPi;
    if (std::abs(radians - KRVPi) < DBL_EPSILON)
        return 0;
    // An angle of -pi also ends here and gives pi.
    return -radians;
}
