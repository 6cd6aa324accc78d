#pragma once

#include "geometry/KRVPoint.h"

#include <cmath>

// Angles in degrees, counter-clockwise from +x with y up; every angle answered lies in
// [0, 360). Degrees become radians as degrees / 180 * pi, in that order.

// Brought into [0, 360) by whole turns. Magnitudes far beyond a few turns are reduced
// with fmod first, so huge values end; infinities and NaN give NaN.
inline double KRVNormalizeAngle(double degrees) noexcept
{
    if (!(std::abs(degrees) < 360.0 * 1024))
        degrees = std::fmod(degrees, 360.0);
    while (degrees < 0)
        degrees += 360;
    while (degrees >= 360)
        degrees -= 360;
    return degrees;
}

inline double KRVRadiansFromDegrees(double degrees) noexcept
{
    return degrees / 180 * KRVPi;
}

// Direction of p1 → p2. Lines within 1e-5 of vertical are 90 or 270 (two equal points
// give 90); within 1e-5 of horizontal 0 or 180.
inline double KRVAngleOfNSLine(NSPoint p1, NSPoint p2) noexcept
{
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    if (std::abs(dx) < KRVAxisTolerance)
        return p1.y <= p2.y ? 90 : 270;
    if (std::abs(dy) < KRVAxisTolerance)
        return p2.x < p1.x ? 180 : 0;
    const double a = std::abs(std::atan(dy / dx)) * KRVDegreesPerRadian;
    if (dx > 0)
        return dy > 0 ? a : 360 - a;
    return dy > 0 ? 180 - a : 180 + a;
}
inline double KRVAngleOfLine(KRVPoint p1, KRVPoint p2) noexcept
{
    return KRVAngleOfNSLine(KRVPointToNSPoint(p1), KRVPointToNSPoint(p2));
}

inline NSPoint KRVNSPointAtDistanceAndAngle(NSPoint origin, double distance,
                                            double degrees) noexcept
{
    const double a = KRVRadiansFromDegrees(KRVNormalizeAngle(degrees));
    return {origin.x + distance * std::cos(a), origin.y + distance * std::sin(a)};
}
inline KRVPoint KRVPointAtDistanceAndAngle(double distance, double degrees,
                                           KRVPoint origin) noexcept
{
    const NSPoint p = KRVNSPointAtDistanceAndAngle(KRVPointToNSPoint(origin), distance, degrees);
    return {p.x, p.y, 0};
}

// Counter-clockwise sweep from the ray vertex → p2 to the ray vertex → p0.
double KRVAngleAtVertex(KRVPoint p0, KRVPoint vertex, KRVPoint p2) noexcept;
// The same sweep without normalising; with flag clear the complement 360 - sweep, so equal
// directions give 0 with the flag set and 360 without.
double KRVAngleBetweenRays(char flag, KRVPoint p0, KRVPoint vertex, KRVPoint p2) noexcept;
// Direction of the bisector of a corner that is arrived at in direction a1 and left in
// direction a2 (between the reversed arrival and the departure): (0, 90) gives 135.
double KRVBisectorAngle(double a1, double a2) noexcept;
