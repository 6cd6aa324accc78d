/*
 * Tests a spline against points and rects and finds its snap points, asking the lists of
 * allCurves() in turn and stopping at the first that answers. Results leave through the caller's
 * record or through the mark, and the return value says whether there is one. Selection by rect
 * works on the outline alone and writes that list's selected indexes, so it is a query with a side
 * effect. surfaceSnappedPoint goes the other way and turns a kept curve segment and parameter back
 * into a point.
 */
#include "shapes/KRVSpline.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVRectGeometry.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

#include <array>

namespace {

// The parameter step of the segment search under a point.
constexpr double splineElementSearchStep = 0.01;
// The highlight search offers straight segments only when the mark's highlight type has this
// bit.
constexpr quint64 splineHighlightsLines = 0x1;

} // namespace

bool KRVSpline::isUnderPoint(KRVPoint point, double range)
{
    for (const std::shared_ptr<KRVCurves>& curve : allCurves()) {
        if (curve->isUnderKRVPoint(point, range))
            return true;
    }
    return false;
}

bool KRVSpline::isElementOverRect(KRVRect rect)
{
    for (const std::shared_ptr<KRVCurves>& curve : allCurves()) {
        if (curve->isElementOverRect(rect))
            return true;
    }
    return false;
}

bool KRVSpline::isElementUnderPoint(KRVPoint point, double range, QVariantMap& record)
{
    for (const std::shared_ptr<KRVCurves>& curve : allCurves()) {
        // The list fills the record with the element; the shape is added only on a hit.
        if (curve->isElementUnderKRVPoint(point, range, splineElementSearchStep, &record)) {
            record.insert(KRVElementObjectKey, pf::objectVariant(sharedShape()));
            return true;
        }
    }
    return false;
}

// A rect that holds the whole spline reports every outline anchor and leaves the outline's
// selection alone; otherwise the selection becomes the anchors in the rect.
bool KRVSpline::isElementInRect(KRVRect rect, QVariantMap& record)
{
    // Touching is enough to go on. A rect clear of the bounds leaves here, before the outline's
    // selection is cleared.
    if (!KRVRectsOverlapOrTouch(rect, realBounds()))
        return false;
    pf::IndexSet indexes;
    const bool full = KRVContainsRect(rect, realBounds());
    if (full) {
        indexes = pf::IndexSet::fromRange(0, m_outCurve->count());
    } else {
        // Cleared before the search, so the old selection is gone even when no anchor lies in the
        // rect and the answer is false.
        m_outCurve->clearSelectedIndexes();
        if (!m_outCurve->selectedIndexesWithRect(rect))
            return false;
        indexes = m_outCurve->selectedIndexes();
    }
    record.insert(KRVElementIsFullContainKey, full);
    record.insert(KRVElementSelectedIndexesKey, QVariant::fromValue(indexes));
    record.insert(KRVElementShapeTypeKey, KRVElementShapeTypeCurve);
    record.insert(KRVElementObjectKey, pf::objectVariant(sharedShape()));
    return true;
}

bool KRVSpline::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    const KRVCurvesArray curves = allCurves();
    // The kinds of snap are tried one after the other over all lists, so a corner of a hole wins
    // over a middle of the outline.
    if (snapMask & KRVSnapMaskCorner) {
        for (const std::shared_ptr<KRVCurves>& curve : curves) {
            const KRVPoint anchor = curve->anchorSnapInRect(rect);
            if (KRVIsFoundPoint(anchor)) {
                mark.setSnappedPoint(anchor, KRVSnapKindCorner);
                return true;
            }
        }
    }
    if (snapMask & KRVSnapMaskMiddle) {
        for (const std::shared_ptr<KRVCurves>& curve : curves) {
            const KRVPoint middle = curve->middleSnapInRect(rect);
            if (KRVIsFoundPoint(middle)) {
                mark.setSnappedPoint(middle, KRVSnapKindMiddle);
                return true;
            }
        }
    }
    // The mark keeps each segment as a curve and answers its crossing with an element kept
    // before in this search, or the point on it.
    if (snapMask & (KRVSnapMaskCrossing | KRVSnapMaskOnLine)) {
        for (const std::shared_ptr<KRVCurves>& curve : curves) {
            std::array<KRVPoint, 4> points{KRVNoPoint, KRVNoPoint, KRVNoPoint, KRVNoPoint};
            double parameter = 0;
            const unsigned long index = curve->snappedPointAtRect(rect, points, parameter);
            if (index == static_cast<unsigned long>(KRVNotFound))
                continue;
            // Without a found point the search goes on with the next list, whose segment can then
            // cross one the mark has kept from this pass.
            const KRVPoint found = mark.snappedObject(this, curve.get(), points.data(), index,
                                                      parameter, rect, KRVSnappedTypeCurve);
            if (KRVIsFoundPoint(found)) {
                mark.setSnappedPoint(found, KRVSnapKindCrossing);
                return true;
            }
        }
    }
    if ((snapMask & KRVSnapMaskHighlight) && (mark.highlightType() & splineHighlightsLines)) {
        for (const std::shared_ptr<KRVCurves>& curve : curves) {
            std::array<KRVPoint, 2> ends{KRVNoPoint, KRVNoPoint};
            const unsigned long index = curve->highlightedPointAtRect(rect, ends);
            if (index == static_cast<unsigned long>(KRVNotFound))
                continue;
            // The mark is handed four points; a straight segment fills the first two and the
            // others stay KRVNoPoint.
            const std::array<KRVPoint, 4> points{ends[0], ends[1], KRVNoPoint, KRVNoPoint};
            mark.snappedObject(this, curve.get(), points.data(), index, 0, rect,
                               KRVSnappedTypeLine);
            // A highlight answers true without a place: the mark gets the kind, and KRVNoPoint for
            // the point.
            mark.setSnappedPoint(KRVNoPoint, KRVSnapKindHighlight);
            return true;
        }
    }
    return false;
}

KRVPoint KRVSpline::surfaceSnappedPoint(const KRVSnappedShape& record) const
{
    // Both ends of the segment, 0 and 1, are accepted. The range is tested as a negated whole so
    // that a NaN parameter is refused as well.
    if (record.objType != KRVSnappedTypeCurve || !(record.para >= 0 && record.para <= 1))
        return KRVNoPoint;
    return KRVCurvePointAtParameter(record.p, record.para);
}
