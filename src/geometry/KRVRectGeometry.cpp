/*
 * Builds bounds, unions and intersections of rects and tests how points, segments and quads lie to
 * them. The model and platform versions share templates or convert to NSRect and back, which drops
 * z. Bounds and plain unions let a rect or point of no extent count by its position, whereas the
 * display-rect functions treat a rect without positive width and height as nothing. The crossing
 * tests rest on the segment intersection routines and on KRVPointInRect, whose rules for borders
 * they take over.
 */
#include "geometry/KRVRectGeometry.h"

#include "geometry/KRVLineGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// std::min and std::max keep their first argument when a comparison fails, so a NaN coordinate in
// p leaves the bounds as they were.
template <class Point>
void growBounds(double& minX, double& minY, double& maxX, double& maxY, const Point& p) noexcept
{
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

template <class Point> NSRect boundsOf(const Point* points, unsigned int count) noexcept
{
    // Must come before points[0] is read; no points give the zero rect.
    if (count == 0)
        return {};
    // Starting from the first point, not from 0, keeps the origin out of the bounds.
    double minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (unsigned int i = 1; i < count; ++i)
        growBounds(minX, minY, maxX, maxY, points[i]);
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

template <class Point> NSRect boundsOfValues(const QVariantList& values)
{
    const QMetaType wanted = QMetaType::fromType<Point>();
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const QVariant& value : values) {
        if (value.metaType() != wanted)
            continue;
        const Point& p = *static_cast<const Point*>(value.constData());
        // The first point of the wanted type sets all four limits. If none is found they stay 0
        // and the result is the zero rect.
        if (!any) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            any = true;
        } else {
            growBounds(minX, minY, maxX, maxY, p);
        }
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

// Expects sizes that are not negative, since origin plus size is taken as the maximum corner. A
// zero rect still counts by its origin: united with (5, 5) size 1 × 1 it gives (0, 0) size 6 × 6.
NSRect unionOf(NSRect a, NSRect b) noexcept
{
    const double minX = std::min(a.origin.x, b.origin.x);
    const double minY = std::min(a.origin.y, b.origin.y);
    const double maxX = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double maxY = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

// The corners in the order the rect and point unions take them.
template <class Point> std::array<Point, 5> cornersAndPoint(NSRect r, Point p) noexcept
{
    // All four corners go in, so a rect with a negative size still gets proper bounds.
    const double x = r.origin.x, y = r.origin.y;
    const double maxX = x + r.size.width, maxY = y + r.size.height;
    return {Point{x, y}, Point{x, maxY}, Point{maxX, y}, Point{maxX, maxY}, p};
}

// True when ab meets one of the edges left, top, right, bottom of the rect spanned by
// (x, y) and (maxX, maxY).
template <class Point, class Intersect>
bool crossesEdges(Point a, Point b, double x, double y, double maxX, double maxY,
                  Intersect intersect) noexcept
{
    // Only the outline is tested; a segment wholly inside the rect meets no edge and gives false.
    const Point c0{x, y}, c1{x, maxY}, c2{maxX, maxY}, c3{maxX, y};
    return intersect(a, b, c0, c1) || intersect(a, b, c1, c2) || intersect(a, b, c2, c3) ||
           intersect(a, b, c3, c0);
}

} // namespace

NSRect KRVNSRectFromPoints(NSPoint p1, NSPoint p2) noexcept
{
    // The corners are narrowed before they are subtracted, so the size matches the float corners.
    // For x values 16777216 and 16777217 both become 16777216 and the width is 0.
    const float minX = static_cast<float>(std::min(p1.x, p2.x));
    const float minY = static_cast<float>(std::min(p1.y, p2.y));
    const float maxX = static_cast<float>(std::max(p1.x, p2.x));
    const float maxY = static_cast<float>(std::max(p1.y, p2.y));
    return {{KRVWidenedFloat(minX), KRVWidenedFloat(minY)},
            {KRVWidenedFloat(maxX - minX), KRVWidenedFloat(maxY - minY)}};
}

NSRect KRVIntegralNSRectAtScale(float scale, NSRect r) noexcept
{
    // Guards the divisions by scale at the end.
    if (scale == 0)
        return r;
    const double x = r.origin.x * scale, y = r.origin.y * scale;
    const double w = r.size.width * scale, h = r.size.height * scale;
    // Tested after scaling, so a negative scale turns a rect of positive size into the zero rect,
    // as does a NaN size.
    if (!(w > 0 && h > 0))
        return {};
    // Rounds outward to whole units at the given scale, then scales back. With scale 2, x = 0.3
    // and width 1, the range 0.6 to 2.6 grows to 0 to 3, giving x = 0 and width 1.5.
    const double minX = std::floor(x), minY = std::floor(y);
    const double maxX = std::ceil(x + w), maxY = std::ceil(y + h);
    return {{minX / scale, minY / scale}, {(maxX - minX) / scale, (maxY - minY) / scale}};
}

KRVRect KRVUnionRect(KRVRect a, KRVRect b) noexcept
{
    return KRVRectFromNSRect(unionOf(KRVRectToNSRect(a), KRVRectToNSRect(b)));
}

NSRect KRVUnionOfNSRects(NSRect a, NSRect b) noexcept
{
    return unionOf(a, b);
}

KRVRect KRVUnionRectAndPoint(KRVRect r, KRVPoint p) noexcept
{
    const auto points = cornersAndPoint(KRVRectToNSRect(r), KRVMakePoint(p.x, p.y));
    return KRVBoundsOfPoints(points.data(), static_cast<unsigned int>(points.size()));
}

NSRect KRVUnionNSRectAndNSPoint(NSPoint p, NSRect r) noexcept
{
    const auto points = cornersAndPoint(r, p);
    return KRVBoundsOfNSPoints(points.data(), static_cast<unsigned int>(points.size()));
}

KRVRect KRVBoundsOfPoints(const KRVPoint* points, unsigned int count) noexcept
{
    return KRVRectFromNSRect(boundsOf(points, count));
}

NSRect KRVBoundsOfNSPoints(const NSPoint* points, unsigned int count) noexcept
{
    return boundsOf(points, count);
}

KRVRect KRVBoundsOfPointValues(const QVariantList& values)
{
    return KRVRectFromNSRect(boundsOfValues<KRVPoint>(values));
}

NSRect KRVBoundsOfNSPointValues(const QVariantList& values)
{
    return boundsOfValues<NSPoint>(values);
}

float KRVFitScaleOfRect(NSRect a, NSRect b) noexcept
{
    const float byWidth = static_cast<float>(a.size.width / b.size.width);
    const float byHeight = static_cast<float>(a.size.height / b.size.height);
    // The smaller ratio makes b fit into a both ways: a of 100 × 50 and b of 200 × 200 give 0.5
    // and 0.25, so 0.25.
    return std::min(byWidth, byHeight);
}

NSSize KRVOverhangOfRectInRect(NSRect bounds, NSRect r) noexcept
{
    // Only the right and the lower side are measured. For bounds (0, 0) size 100 × 100 and r at
    // (90, -20) size 30 × 50 the answer is (20, -20); a side that does not stick out gives 0.
    const double right = (r.origin.x + r.size.width) - (bounds.origin.x + bounds.size.width);
    return {std::max(0.0, right), std::min(0.0, r.origin.y - bounds.origin.y)};
}

bool KRVContainsRect(KRVRect a, KRVRect b) noexcept
{
    // A rect is convex, so b lies in a when its four corners do.
    const double x = b.origin.x, y = b.origin.y;
    const double maxX = x + b.size.width, maxY = y + b.size.height;
    return KRVPointInRect({x, y}, a) && KRVPointInRect({x, maxY}, a) &&
           KRVPointInRect({maxX, y}, a) && KRVPointInRect({maxX, maxY}, a);
}

bool KRVSegmentCrossesRect(KRVRect r, KRVPoint a, KRVPoint b) noexcept
{
    return crossesEdges(a, b, r.origin.x, r.origin.y, r.origin.x + r.size.width,
                        r.origin.y + r.size.height, KRVSegmentsIntersect);
}

bool KRVNSSegmentCrossesNSRect(NSPoint a, NSPoint b, NSRect r) noexcept
{
    return crossesEdges(a, b, KRVRoundedToFloat(r.origin.x), KRVRoundedToFloat(r.origin.y),
                        KRVRoundedToFloat(r.origin.x + r.size.width),
                        KRVRoundedToFloat(r.origin.y + r.size.height), KRVNSSegmentsIntersect);
}

bool KRVSegmentRelationToRect(int& relation, KRVRect r, KRVPoint a, KRVPoint b) noexcept
{
    if (KRVPointInRect(a, r)) {
        // The codes tell which ends lie inside: 1 for a alone, 2 for b alone, 3 for both and 0 for
        // neither.
        relation = KRVPointInRect(b, r) ? 3 : 1;
        return true;
    }
    if (KRVPointInRect(b, r)) {
        relation = 2;
        return true;
    }
    // Set before the last test, so relation has a value also when the answer is false.
    relation = 0;
    const KRVPoint minCorner{r.origin.x, r.origin.y, 0};
    const KRVPoint maxCorner{r.origin.x + r.size.width, r.origin.y + r.size.height, 0};
    return KRVSegmentsIntersect(a, b, minCorner, maxCorner);
}

bool KRVQuadIntersectsRect(std::span<const KRVPoint, 4> quad, KRVRect r) noexcept
{
    // Needed beside the side tests, because a small quad inside the rect can miss both diagonals.
    for (const KRVPoint& corner : quad) {
        if (KRVPointInRect(corner, r))
            return true;
    }
    const double x = r.origin.x, y = r.origin.y;
    const double maxX = x + r.size.width, maxY = y + r.size.height;
    // With no corner inside, a side that passes through the rect enters by one edge and leaves by
    // another, and so meets at least one diagonal. Two tests for each side thus do the work of
    // four edge tests.
    const KRVPoint rising0{x, y, 0}, rising1{maxX, maxY, 0};
    const KRVPoint falling0{x, maxY, 0}, falling1{maxX, y, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        const KRVPoint& a = quad[i];
        const KRVPoint& b = quad[(i + 1) % 4];
        if (KRVSegmentsIntersect(a, b, rising0, rising1) ||
            KRVSegmentsIntersect(a, b, falling0, falling1))
            return true;
    }
    return false;
}

NSRect KRVUnionOfDisplayRects(NSRect a, NSRect b) noexcept
{
    // Leaving out an empty rect keeps its origin from stretching the union. When both are empty
    // the answer is b as it stands.
    if (KRVDisplayRectIsEmpty(a))
        return b;
    if (KRVDisplayRectIsEmpty(b))
        return a;
    return KRVUnionOfNSRects(a, b);
}

bool KRVDisplayRectIsEmpty(NSRect r) noexcept
{
    // The negated comparisons make negative and NaN sizes count as empty along with 0.
    return !(r.size.width > 0) || !(r.size.height > 0);
}

bool KRVDisplayRectContainsRect(NSRect a, NSRect b) noexcept
{
    // Shared edges count as contained. An empty b is contained in nothing, while a needs no test
    // of its own, since it must be at least as large as b.
    return !KRVDisplayRectIsEmpty(b) && a.origin.x <= b.origin.x && a.origin.y <= b.origin.y &&
           b.origin.x + b.size.width <= a.origin.x + a.size.width &&
           b.origin.y + b.size.height <= a.origin.y + a.size.height;
}

bool KRVDisplayRectsOverlap(NSRect a, NSRect b) noexcept
{
    // The strict comparisons leave out rects that merely touch. The empty tests are still needed:
    // a rect of width 0 at x = 5 would pass the x comparisons against one from 0 to 10.
    return !KRVDisplayRectIsEmpty(a) && !KRVDisplayRectIsEmpty(b) &&
           a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

NSRect KRVInsetDisplayRect(NSRect r, double dx, double dy) noexcept
{
    // Negative insets enlarge the rect. Too large an inset is not clamped: width 10 with dx = 6
    // gives -2, which KRVDisplayRectIsEmpty reports as empty.
    return {{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}

NSRect KRVIntersectionOfDisplayRects(NSRect a, NSRect b) noexcept
{
    if (KRVDisplayRectIsEmpty(a) || KRVDisplayRectIsEmpty(b))
        return {};
    const double minX = std::max(a.origin.x, b.origin.x);
    const double minY = std::max(a.origin.y, b.origin.y);
    const double maxX = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double maxY = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    // Rects that touch or lie apart give the zero rect, not a strip of zero or negative size.
    if (!(maxX > minX) || !(maxY > minY))
        return {};
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}
