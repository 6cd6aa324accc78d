#pragma once

#include "geometry/KRVPoint.h"

#include <cmath>

// Points and tangents of an ellipse with half axes a and b, turned by rotation radians about
// its centre. Its parameter u is in turns: the angle is theta = 2 pi u, and
//     E(u) = centre + (a cos(rot) cos(theta) - b sin(rot) sin(theta),
//                      a sin(rot) cos(theta) + b cos(rot) sin(theta)).

inline constexpr double KRVRadiansPerTurn = 6.283185307179586;

inline double KRVEllipseXAtParameter(double a, double b, double rotation, double u,
                                     KRVPoint center) noexcept
{
    const double theta = KRVRadiansPerTurn * u;
    return center.x + a * std::cos(rotation) * std::cos(theta) -
           b * std::sin(rotation) * std::sin(theta);
}
inline double KRVEllipseYAtParameter(double a, double b, double rotation, double u,
                                     KRVPoint center) noexcept
{
    const double theta = KRVRadiansPerTurn * u;
    return center.y + a * std::sin(rotation) * std::cos(theta) +
           b * std::cos(rotation) * std::sin(theta);
}

// dE/dtheta: the direction of increasing u, scaled by the speed per radian.
inline NSPoint KRVEllipseDerivativeAtParameter(double a, double b, double rotation,
                                               double u) noexcept
{
    const double theta = KRVRadiansPerTurn * u;
    const double cr = std::cos(rotation), sr = std::sin(rotation);
    const double ct = std::cos(theta), st = std::sin(theta);
    return {-a * cr * st - b * sr * ct, b * cr * ct - a * sr * st};
}

// Radians, the direction of increasing u.
inline double KRVEllipseTangentAngle(double a, double b, double rotation, double u) noexcept
{
    const NSPoint d = KRVEllipseDerivativeAtParameter(a, b, rotation, u);
    return std::atan2(d.y, d.x);
}
