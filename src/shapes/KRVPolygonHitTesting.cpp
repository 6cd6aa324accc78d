#include "shapes/KRVPolygon.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/IndexSet.h"
#include "platform/KeyValueCoding.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

#include <array>

namespace {

// The highlight search offers straight segments only when the mark's highlight type has
// this bit.
constexpr quint64 polygonHighlightsLines = 0x1;

} // namespace

bool KRVPolygon::isUnderPoint(KRVPoint point, double range)
{
    for (const std::shared_ptr<KRVVertexes>& line : allLines()) {
        if (line->isUnderKRVPoint(point, range))
            return true;
    }
    return false;
}

bool KRVPolygon::isElementOverRect(KRVRect rect)
{
    for (const std::shared_ptr<KRVVertexes>& line : allLines()) {
        if (line->isElementOverRect(rect))
            return true;
    }
    return false;
}

bool KRVPolygon::isElementUnderPoint(KRVPoint point, double range, QVariantMap& record)
{
    for (const std::shared_ptr<KRVVertexes>& line : allLines()) {
        if (line->isElementUnderKRVPoint(point, range, &record)) {
            record[KRVElementObjectKey] = pf::objectVariant(sharedShape());
            return true;
        }
    }
    return false;
}

// The outline's extent stands in for the real bounds, which are the zero rect below two
// vertexes: an empty outline has nothing to select, and a one-point outline is selected by a
// rect about its point, not by one about the origin.
bool KRVPolygon::isElementInRect(KRVRect rect, QVariantMap& record)
{
    const std::optional<KRVRect> extent = outlineExtent();
    if (!extent || !KRVRectsOverlapOrTouch(rect, *extent))
        return false;
    const std::shared_ptr<KRVVertexes>& outline = outLine();
    pf::IndexSet selected;
    bool fullContain = KRVContainsRect(rect, *extent);
    if (fullContain) {
        selected.addIndexesInRange(0, outline->count());
    } else {
        outline->clearSelectedIndexes();
        if (!outline->selectedIndexesWithRect(rect))
            return false;
        selected = outline->selectedIndexes();
    }
    record[KRVElementIsFullContainKey] = fullContain;
    record[KRVElementSelectedIndexesKey] = QVariant::fromValue(selected);
    record[KRVElementShapeTypeKey] = KRVElementShapeTypeLine;
    record[KRVElementObjectKey] = pf::objectVariant(sharedShape());
    return true;
}

bool KRVPolygon::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    const KRVVertexesArray lines = allLines();

    if (snapMask & KRVSnapMaskCorner) {
        for (const std::shared_ptr<KRVVertexes>& line : lines) {
            const KRVPoint vertex = line->vertexSnapInRect(rect);
            if (KRVIsFoundPoint(vertex)) {
                mark.setSnappedPoint(vertex, KRVSnapKindCorner);
                return true;
            }
        }
    }
    if (snapMask & KRVSnapMaskMiddle) {
        for (const std::shared_ptr<KRVVertexes>& line : lines) {
            const KRVPoint middle = line->middleSnapInRect(rect);
            if (KRVIsFoundPoint(middle)) {
                mark.setSnappedPoint(middle, KRVSnapKindMiddle);
                return true;
            }
        }
    }
    // Each list's first segment through the rect is recorded with the mark, also when it
    // crosses nothing recorded before: the mark may take the point on it later
    // (surfaceSnappedPoint) or cross it with a shape asked after this one.
    std::array<KRVPoint, 4> points;
    if (snapMask & (KRVSnapMaskCrossing | KRVSnapMaskOnLine)) {
        for (const std::shared_ptr<KRVVertexes>& line : lines) {
            const unsigned long index = line->snappedPointAtRect(rect, points);
            if (index == KRVNotFound)
                continue;
            const KRVPoint crossing = mark.snappedObject(this, line.get(), points.data(), index, 0,
                                                         rect, KRVSnappedTypeLine);
            if (KRVIsFoundPoint(crossing)) {
                mark.setSnappedPoint(crossing, KRVSnapKindCrossing);
                return true;
            }
        }
    }
    if ((snapMask & KRVSnapMaskHighlight) && (mark.highlightType() & polygonHighlightsLines)) {
        for (const std::shared_ptr<KRVVertexes>& line : lines) {
            const unsigned long index = line->snappedPointAtRect(rect, points);
            if (index == KRVNotFound)
                continue;
            mark.snappedObject(this, line.get(), points.data(), index, 0, rect, KRVSnappedTypeLine);
            mark.setSnappedPoint(KRVNoPoint, KRVSnapKindHighlight);
            return true;
        }
    }
    return false;
}

KRVPoint KRVPolygon::surfaceSnappedPoint(const KRVSnappedShape& record) const
{
    return record.p[3];
}
