#pragma once

#include "geometry/KRVPoint.h"

#include <QVariantList>

#include <span>

// How near a point lies to a cubic Bezier curve: by refining the control polygon, or by
// chords through curve points.

// Replaces every cubic of a chain of boxed KRVPoint values (p0, c1, c2, p3 = next p0, ...)
// by its two halves at t = 0.5, depth times: one cubic becomes 2 (7 points) after depth 1,
// 4 (13 points) after depth 2. The new points have z 0. With n points the cubics start at
// n - 4, n - 7, ... down to 0, so points in front that do not complete a cubic are left
// alone. A depth below 1 changes nothing.
void KRVSubdivideCurvePointValues(QVariantList& points, int depth);

// Whether some segment of the control polygon halved twice (13 points) lies within range of
// p, inclusive.
bool KRVPointNearCurve(double range, KRVPoint p, KRVPoint p0, KRVPoint c1, KRVPoint c2,
                       KRVPoint p3);

// The smallest distance from p to the ten chords between the curve points at t = 0, 0.1, ...,
// 0.9 and the end point; the largest finite double when no distance is a number.
double KRVDistanceFromNSPointToCurve(std::span<const NSPoint, 4> curve, NSPoint p) noexcept;
