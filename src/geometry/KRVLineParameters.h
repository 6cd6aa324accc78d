#pragma once

#include "geometry/KRVPoint.h"

// Parameters on straight lines and directions in radians, for the boolean engines.

// The crossing of the infinite lines a0-a1 and b0-b1: a0 + s (a1 - a0) = b0 + u (b1 - b0),
// s and u not limited to [0, 1]. When the determinant is below tolerance in size (parallel
// lines, a line of length 0) both are -1 and the answer is false.
bool KRVInfiniteLinesCrossParameters(double& s, double& u, double tolerance, KRVPoint a0,
                                     KRVPoint a1, KRVPoint b0, KRVPoint b1) noexcept;

// -1 when p lies behind a in x or in y (seen from b); otherwise |p - a| / |b - a|, not limited
// to 1. A line of length 0 gives a value that is not finite.
double KRVParameterOfPointOnLine(KRVPoint a, KRVPoint b, KRVPoint p) noexcept;

// The opposite direction: angle - pi from 0 up, angle + pi below.
double KRVOppositeAngle(double radians) noexcept;

// o + distance (cos, sin) of the angle, with o's z.
KRVPoint KRVPointAtAngleFromPoint(double radians, double distance, KRVPoint o) noexcept;

// Where a direction lies against the corner a path makes at a point, arriving back along
// `back` and leaving along `out` (radians): 1 in the angle swept counter-clockwise from the way
// back to the way out, -1 in the other one, 0 within tolerance of either way. Angles are
// compared modulo a full turn.
int KRVSideOfCorner(double back, double out, double direction, double tolerance) noexcept;
