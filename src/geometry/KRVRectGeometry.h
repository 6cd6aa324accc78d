#pragma once

#include "geometry/KRVPoint.h"

#include <QVariantList>

#include <algorithm>
#include <span>

// Rects: builders, unions, insets, bounds of point sets and the tests of points, segments,
// rects and quadrilaterals against a rect. Every rect built here has its origin at the
// minimum corner, a non-negative size and origin z 0 (KRVInsetRect excepted). Membership
// is inclusive: a point on an edge is inside.

inline KRVRect KRVRectFromPoints(KRVPoint p1, KRVPoint p2) noexcept
{
    return {{std::min(p1.x, p2.x), std::min(p1.y, p2.y), 0},
            {std::abs(p2.x - p1.x), std::abs(p2.y - p1.y)}};
}
// Minima and maxima narrowed to float, sizes subtracted in single precision.
NSRect KRVNSRectFromPoints(NSPoint p1, NSPoint p2) noexcept;

constexpr KRVRect KRVSquareRectAroundPoint(KRVPoint p, double side) noexcept
{
    return {{p.x - side / 2, p.y - side / 2, 0}, {side, side}};
}
constexpr KRVRect KRVRectAroundPoint(KRVPoint center, KRVSize size) noexcept
{
    return {{center.x - size.width * 0.5, center.y - size.height * 0.5, 0}, size};
}
// The half sizes are taken in single precision.
inline NSRect KRVNSRectAroundPoint(NSPoint p, float width, float height) noexcept
{
    const double halfWidth = KRVWidenedFloat(width * 0.5f);
    const double halfHeight = KRVWidenedFloat(height * 0.5f);
    return {{p.x - halfWidth, p.y - halfHeight}, {KRVWidenedFloat(width), KRVWidenedFloat(height)}};
}
inline NSRect KRVSquareNSRectAroundPoint(NSPoint p, float side) noexcept
{
    return KRVNSRectAroundPoint(p, side, side);
}
inline NSRect KRVSquareNSRectAtXY(double x, double y, float side) noexcept
{
    return KRVSquareNSRectAroundPoint({x, y}, side);
}
// r with its edges on whole device pixels at scale; scale 0 leaves r unchanged. Like the
// platform's integral rect, an empty scaled rect gives the zero rect.
NSRect KRVIntegralNSRectAtScale(float scale, NSRect r) noexcept;

// The smallest rect holding both; a rect of zero size is not skipped, its origin counts.
KRVRect KRVUnionRect(KRVRect a, KRVRect b) noexcept;
NSRect KRVUnionOfNSRects(NSRect a, NSRect b) noexcept;
// The union as redraw requests unite display rects: an empty rect (no width or
// no height) counts as nothing, so the other is answered.
NSRect KRVUnionOfDisplayRects(NSRect a, NSRect b) noexcept;

// Display rects as the platform treats them. Empty: no positive width or no positive height
// (NaN included). Containment: b is not empty and lies in a, edges included. Overlap: see
// KRVRectsOverlapOrTouch below. Inset: negative insets grow the rect.
bool KRVDisplayRectIsEmpty(NSRect r) noexcept;
bool KRVDisplayRectContainsRect(NSRect a, NSRect b) noexcept;
bool KRVDisplayRectsOverlap(NSRect a, NSRect b) noexcept;
NSRect KRVInsetDisplayRect(NSRect r, double dx, double dy) noexcept;
// The common part of two display rects; the zero rect when they do not overlap (touching
// edges included) or either is empty.
NSRect KRVIntersectionOfDisplayRects(NSRect a, NSRect b) noexcept;
KRVRect KRVUnionRectAndPoint(KRVRect r, KRVPoint p) noexcept;
NSRect KRVUnionNSRectAndNSPoint(NSPoint p, NSRect r) noexcept;
// Keeps r's origin z; negative insets grow the rect, large ones give a negative size.
constexpr KRVRect KRVInsetRect(KRVRect r, double dx, double dy) noexcept
{
    return {{r.origin.x + dx, r.origin.y + dy, r.origin.z},
            {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}
// Bounds of a point set. Callers pass at least one point; none gives the zero rect.
KRVRect KRVBoundsOfPoints(const KRVPoint* points, unsigned int count) noexcept;
NSRect KRVBoundsOfNSPoints(const NSPoint* points, unsigned int count) noexcept;
// The same over boxed KRVPoint values (boxed NSPoint values for the NS twin); elements of
// another kind are passed over.
KRVRect KRVBoundsOfPointValues(const QVariantList& values);
NSRect KRVBoundsOfNSPointValues(const QVariantList& values);

// Smaller of the width and height quotients a / b, each narrowed to float.
float KRVFitScaleOfRect(NSRect a, NSRect b) noexcept;
// How far r sticks out past the right edge (≥ 0) and below the bottom (≤ 0) of bounds.
NSSize KRVOverhangOfRectInRect(NSRect bounds, NSRect r) noexcept;
inline bool KRVNSRectSmallerThan(float limit, NSRect r) noexcept
{
    const double widened = KRVWidenedFloat(limit);
    return r.size.height <= widened || r.size.width <= widened;
}
constexpr bool KRVRectSmallerThan(double limit, KRVRect r) noexcept
{
    return r.size.height <= limit || r.size.width <= limit;
}

// The platform's test for a point in a display rect: the minimum edges belong to the rect,
// the maximum edges do not, so rects that tile a plane share no point.
constexpr bool KRVNSPointInNSRect(NSPoint p, NSRect r) noexcept
{
    return r.origin.x <= p.x && p.x < r.origin.x + r.size.width && r.origin.y <= p.y &&
           p.y < r.origin.y + r.size.height;
}

constexpr bool KRVPointInRect(KRVPoint p, KRVRect r) noexcept
{
    return r.origin.x <= p.x && p.x <= r.origin.x + r.size.width && r.origin.y <= p.y &&
           p.y <= r.origin.y + r.size.height;
}
// Two rules decide whether rects meet, each named by what it does with touching edges:
//   KRVRectsOverlapOrTouch   model rects (hit tests, curve boxes): rects that only touch
//                            meet, and a rect of zero size meets what it touches;
//   KRVDisplayRectsOverlap   display rects (redraw and selection areas), as the platform
//                            intersects them: an empty rect (no width or no height) meets
//                            nothing and rects that only touch do not meet.
constexpr bool KRVRectsOverlapOrTouch(KRVRect a, KRVRect b) noexcept
{
    return !(a.origin.y > b.origin.y + b.size.height || b.origin.y > a.origin.y + a.size.height ||
             a.origin.x > b.origin.x + b.size.width || b.origin.x > a.origin.x + a.size.width);
}
// Every corner of b lies in a.
bool KRVContainsRect(KRVRect a, KRVRect b) noexcept;
// Whether ab meets an edge of r (left, top, right, bottom); a segment wholly inside r does not.
bool KRVSegmentCrossesRect(KRVRect r, KRVPoint a, KRVPoint b) noexcept;
// The single-precision twin, with r's edge coordinates narrowed to float.
bool KRVNSSegmentCrossesNSRect(NSPoint a, NSPoint b, NSRect r) noexcept;
// relation 3: both ends in r, 1: only a, 2: only b, 0: neither (then the answer is whether
// ab crosses the diagonal from r's minimum to its maximum corner).
bool KRVSegmentRelationToRect(int& relation, KRVRect r, KRVPoint a, KRVPoint b) noexcept;
// Whether a quadrilateral has a corner in r or an edge through it; a rect wholly inside the
// quadrilateral is not reported.
bool KRVQuadIntersectsRect(std::span<const KRVPoint, 4> quad, KRVRect r) noexcept;
