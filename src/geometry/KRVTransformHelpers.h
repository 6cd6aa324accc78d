#pragma once

#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"

// Affine transforms applied to the value records, and the geometry that is defined through
// a transform (rotated bounds, corners of a transformed rect).
//
// The transforms are the platform's (pf::AffineTransform): translate, rotate and scale
// prepend, so the operation added last applies to points first; angles are degrees
// counter-clockwise.

// z of the result is 0.
KRVPoint KRVTransformPoint(const pf::AffineTransform& transform, KRVPoint p) noexcept;
KRVSize KRVTransformSize(const pf::AffineTransform& transform, KRVSize s) noexcept;
// Origin and size mapped separately; not normalised, so under a turn or a mirror the size
// may be negative and the result need not enclose the mapped rect.
KRVRect KRVTransformRect(const pf::AffineTransform& transform, KRVRect r) noexcept;
// A rect of the mapped size (narrowed to float) centred on the mapped centre of r.
NSRect KRVTransformNSRect(const pf::AffineTransform& transform, NSRect r) noexcept;
// How many corners of r the transform maps into frame (inclusive): 0 none, 2 all, 1 some.
int KRVCornersOfTransformedRectInRect(const pf::AffineTransform& transform, KRVRect frame,
                                      KRVRect r) noexcept;
// Bounds of r's corners turned by degrees counter-clockwise about center; origin z 0.
KRVRect KRVBoundsOfRotatedRect(double degrees, KRVRect r, KRVPoint center) noexcept;
NSRect KRVBoundsOfRotatedNSRect(double degrees, NSPoint center, NSRect r) noexcept;

// The small turn the offsets and the boolean operations give a figure about a centre before
// they work on it, and take back afterwards: edges that run along the axes give their
// crossing and overlap searches degenerate cases (equal coordinates, vertical chords). The
// angle is in degrees, a little over three; its digits only resemble pi.
inline constexpr double KRVDegeneracyTurnDegrees = 3.141596;
// Turns by KRVDegeneracyTurnDegrees counter-clockwise about center.
pf::AffineTransform KRVTransformFromCenter(KRVPoint center);
