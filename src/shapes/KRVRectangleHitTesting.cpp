#include "shapes/KRVRectangle.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPathCoordinates.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "geometry/KRVValueBoxing.h"
#include "platform/IndexSet.h"
#include "platform/KeyValueCoding.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

#include <array>
#include <cmath>

namespace {

// The edges of a rectangle run p0–p1, p1–p2, p2–p3 and p3–p0 (left, top, right and bottom of
// the unturned shape): edge i starts at corner i and the last one closes the ring at p0.
// Element records, edge snapping and the outline hit all walk them in this order, so the
// earlier edge wins at a shared corner.
constexpr unsigned long rectangleEdgeCount = 4;

constexpr unsigned long rectangleEdgeEnd(unsigned long edge) noexcept
{
    return (edge + 1) % rectangleEdgeCount;
}

// The highlight search offers straight edges only when the mark's highlight type has this bit.
constexpr quint64 rectangleHighlightsLines = 0x1;

// The place on edge i nearest the centre of the snap rect, when the edge passes through it.
// The segment test takes a coordinate that is no number for a touch, so a snap rect or a
// rectangle of no numbers would hand the mark a point of no numbers to snap the pointer to.
KRVPoint rectangleEdgePointInRect(const KRVFourPoints& corners, unsigned long edge, KRVRect rect)
{
    const KRVPoint found =
        KRVNearestPointOfSegmentInRect(corners[edge], corners[rectangleEdgeEnd(edge)], rect);
    return std::isfinite(found.x) && std::isfinite(found.y) ? found : KRVNoPoint;
}

// Hands edge i to the mark as a straight element, with the point found on it last, and answers
// the mark's crossing with the element recorded before it.
KRVPoint rectangleEdgeToMark(KRVShape* shape, const KRVFourPoints& corners, unsigned long edge,
                             KRVPoint found, KRVRect rect, KRVSnapReceiver& mark)
{
    const std::array<KRVPoint, 4> points{corners[edge], corners[rectangleEdgeEnd(edge)], KRVNoPoint,
                                         found};
    return mark.snappedObject(shape, nullptr, points.data(), edge, 0, rect, KRVSnappedTypeLine);
}

} // namespace

bool KRVRectangle::isUnderPoint(KRVPoint point, double range)
{
    // A rounded outline is measured on its path, arcs included. A path whose distance is no
    // number (a NaN radius) would never be hit; the corner frame below still finds the edges.
    if (isRoundedRect()) {
        if (const std::optional<pf::BezierPath> path = bezierPathWithRatio(1.0f)) {
            const double distance = KRVDistanceFromPoint(*path, KRVPointToNSPoint(point));
            if (!std::isnan(distance))
                return range > distance;
        }
    }

    // Measured in the rectangle's own frame, where its edges are axis-parallel.
    const KRVPoint q = KRVTransformPoint(invertTransform(), point);
    const double halfWidth = rectWidth() / 2, halfHeight = rectHeight() / 2;
    const KRVFourPoints local{
        KRVMakePoint(-halfWidth, -halfHeight), KRVMakePoint(-halfWidth, halfHeight),
        KRVMakePoint(halfWidth, halfHeight), KRVMakePoint(halfWidth, -halfHeight)};
    // Built from the corners, so that a rectangle left with a negative size keeps its outline.
    const KRVRect reach = KRVInsetRect(KRVRectFromPoints(local[0], local[2]), -range, -range);
    if (!KRVPointInRect(q, reach))
        return false;
    for (unsigned long edge = 0; edge < rectangleEdgeCount; ++edge) {
        if (KRVPointOnSegment(range, q, local[edge], local[rectangleEdgeEnd(edge)]))
            return true;
    }
    return false;
}

bool KRVRectangle::isElementOverRect(KRVRect rect)
{
    return KRVQuadIntersectsRect(p(), rect);
}

bool KRVRectangle::isElementUnderPoint(KRVPoint point, double range, QVariantMap& record)
{
    const KRVFourPoints& corners = p();
    for (unsigned long edge = 0; edge < rectangleEdgeCount; ++edge) {
        const unsigned long end = rectangleEdgeEnd(edge);
        if (!KRVPointOnSegment(range, point, corners[edge], corners[end]))
            continue;
        record[KRVElementStartPointKey] = KRVValueWithPoint(corners[edge]);
        record[KRVElementEndPointKey] = KRVValueWithPoint(corners[end]);
        record[KRVElementStartIndexKey] = QVariant::fromValue(qint64(edge));
        record[KRVElementEndIndexKey] = QVariant::fromValue(qint64(end));
        record[KRVElementShapeTypeKey] = KRVElementShapeTypeLine;
        record[KRVElementObjectKey] = pf::objectVariant(sharedShape());
        return true;
    }
    return false;
}

bool KRVRectangle::isElementInRect(KRVRect rect, QVariantMap& record)
{
    // The bounds of the turned corners decide, as for the circle. For an unturned rectangle
    // they are the rectangle itself; for a turned one the unturned rectangle would select
    // corners lying outside the rect and miss a shape the rect holds whole.
    const KRVRect& bounds = realBounds();
    if (!KRVRectsOverlapOrTouch(rect, bounds))
        return false;

    const bool fullContain = KRVContainsRect(rect, bounds);
    pf::IndexSet selected;
    if (fullContain) {
        selected.addIndexesInRange(0, rectangleEdgeCount);
    } else {
        const KRVFourPoints& corners = p();
        for (unsigned long i = 0; i < rectangleEdgeCount; ++i) {
            if (KRVPointInRect(corners[i], rect))
                selected.addIndex(i);
        }
    }
    record[KRVElementIsFullContainKey] = fullContain;
    record[KRVElementSelectedIndexesKey] = QVariant::fromValue(selected);
    record[KRVElementShapeTypeKey] = KRVElementShapeTypeLine;
    record[KRVElementObjectKey] = pf::objectVariant(sharedShape());
    return true;
}

bool KRVRectangle::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    const KRVFourPoints& corners = p();

    if (snapMask & KRVSnapMaskCorner) {
        for (const KRVPoint& corner : corners) {
            if (KRVPointInRect(corner, rect)) {
                mark.setSnappedPoint(corner, KRVSnapKindCorner);
                return true;
            }
        }
    }
    if (snapMask & KRVSnapMaskMiddle) {
        for (unsigned long edge = 0; edge < rectangleEdgeCount; ++edge) {
            const KRVPoint middle = KRVMidPoint(corners[edge], corners[rectangleEdgeEnd(edge)]);
            if (KRVPointInRect(middle, rect)) {
                mark.setSnappedPoint(middle, KRVSnapKindMiddle);
                return true;
            }
        }
    }
    if (snapMask & KRVSnapMaskCenter) {
        const KRVPoint centre = KRVMidPoint(corners[0], corners[2]);
        if (KRVPointInRect(centre, rect)) {
            mark.setSnappedPoint(centre, KRVSnapKindCenter);
            return true;
        }
    }
    // Every edge through the rect is recorded, also when it crosses nothing recorded before:
    // the mark may take the point on the first one (surfaceSnappedPoint) or cross it with a
    // shape asked later.
    if (snapMask & (KRVSnapMaskCrossing | KRVSnapMaskOnLine)) {
        for (unsigned long edge = 0; edge < rectangleEdgeCount; ++edge) {
            const KRVPoint found = rectangleEdgePointInRect(corners, edge, rect);
            if (KRVEqualPoints(found, KRVNoPoint))
                continue;
            const KRVPoint crossing = rectangleEdgeToMark(this, corners, edge, found, rect, mark);
            if (!KRVEqualPoints(crossing, KRVNoPoint)) {
                mark.setSnappedPoint(crossing, KRVSnapKindCrossing);
                return true;
            }
        }
    }
    if ((snapMask & KRVSnapMaskHighlight) && (mark.highlightType() & rectangleHighlightsLines)) {
        for (unsigned long edge = 0; edge < rectangleEdgeCount; ++edge) {
            const KRVPoint found = rectangleEdgePointInRect(corners, edge, rect);
            if (KRVEqualPoints(found, KRVNoPoint))
                continue;
            rectangleEdgeToMark(this, corners, edge, found, rect, mark);
            mark.setSnappedPoint(KRVNoPoint, KRVSnapKindHighlight);
            return true;
        }
    }
    return false;
}

KRVPoint KRVRectangle::surfaceSnappedPoint(const KRVSnappedShape& record) const
{
    return record.p[3];
}
