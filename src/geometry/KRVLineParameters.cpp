/*
 * Plane computations on x and y for lines given by two points and for directions in radians. Each
 * function works from its arguments alone and keeps no state.
 */
#include "geometry/KRVLineParameters.h"

#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVTolerances.h"

#include <cmath>

bool KRVInfiniteLinesCrossParameters(double& s, double& u, double tolerance, KRVPoint a0,
                                     KRVPoint a1, KRVPoint b0, KRVPoint b1) noexcept
{
    const double ax = a1.x - a0.x, ay = a1.y - a0.y;
    const double bx = b1.x - b0.x, by = b1.y - b0.y;
    const double denominator = ax * by - ay * bx;
    // The negated >= also sends a NaN determinant into this branch, which a plain < would let
    // through.
    if (!(std::abs(denominator) >= tolerance)) {
        s = u = -1;
        return false;
    }
    const double dx = b0.x - a0.x, dy = b0.y - a0.y;
    // Cramer's rule. For (0,0)-(4,0) and (1,-1)-(1,1) the determinant is 8, s = 2 / 8 = 0.25 and u
    // = 4 / 8 = 0.5.
    s = (dx * by - dy * bx) / denominator;
    u = (dx * ay - dy * ax) / denominator;
    return true;
}

double KRVParameterOfPointOnLine(KRVPoint a, KRVPoint b, KRVPoint p) noexcept
{
    if ((p.x - a.x) * (b.x - a.x) < 0 || (p.y - a.y) * (b.y - a.y) < 0)
        return -1;
    return KRVDistanceBetweenPoints(p, a) / KRVDistanceBetweenPoints(b, a);
}

double KRVOppositeAngle(double radians) noexcept
{
    return radians >= 0 ? radians - KRVPi : radians + KRVPi;
}

KRVPoint KRVPointAtAngleFromPoint(double radians, double distance, KRVPoint o) noexcept
{
    return {o.x + distance * std::cos(radians), o.y + distance * std::sin(radians), o.z};
}

int KRVSideOfCorner(double back, double out, double direction, double tolerance) noexcept
{
    const auto turn = [](double a) {
        // remainder answers within -pi … pi; the negative half is lifted by a full turn.
        const double r = std::remainder(a, 2 * KRVPi);
        return r < 0 ? r + 2 * KRVPi : r;
    };
    const double toOut = turn(out - back), toDirection = turn(direction - back);
    // The second test catches a direction just clockwise of the way back, whose turn is close to 2
    // pi instead of 0.
    if (toDirection < tolerance || 2 * KRVPi - toDirection < tolerance ||
        std::abs(toDirection - toOut) < tolerance)
        return 0;
    return toDirection < toOut ? 1 : -1;
}
