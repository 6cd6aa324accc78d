/*
 * Computes sweeps at a vertex and corner bisectors from directions in degrees.
 */
#include "geometry/KRVAngles.h"

double KRVAngleAtVertex(KRVPoint p0, KRVPoint vertex, KRVPoint p2) noexcept
{
    const double a0 = KRVAngleOfLine(vertex, p0), a2 = KRVAngleOfLine(vertex, p2);
    // The added turn avoids a negative difference: 10 and 350 give 20.
    return KRVNormalizeAngle(a0 < a2 ? a0 + 360 - a2 : a0 - a2);
}

double KRVAngleBetweenRays(char flag, KRVPoint p0, KRVPoint vertex, KRVPoint p2) noexcept
{
    const double a0 = KRVAngleOfLine(vertex, p0), a2 = KRVAngleOfLine(vertex, p2);
    const double sweep = (a0 < a2 ? a0 + 360 : a0) - a2;
    return flag ? sweep : 360 - sweep;
}

double KRVBisectorAngle(double a1, double a2) noexcept
{
    // For (0, 90), c is 270, and half of the remaining 90 plus 90 is 135.
    const double c = KRVNormalizeAngle(180 - a1 + a2);
    return KRVNormalizeAngle((360 - c) * 0.5 + a2);
}
