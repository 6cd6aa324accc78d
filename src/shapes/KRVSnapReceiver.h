#pragma once

#include "geometry/KRVPoint.h"

#include <QtGlobal>

class KRVOutline;
class KRVShape;
class KRVSnappedStack;

// What a shape asked to snap (KRVShape::snappedPointAtRect) reports to: the snap mark of the
// view, or the part item whose shapes a placed part asks on the mark's behalf.
class KRVSnapReceiver {
public:
    virtual ~KRVSnapReceiver() = default;

    // The point a shape found and its snap kind (1 end point, 2 middle, 3 crossing, 4 centre,
    // 12 an element recorded for highlighting).
    virtual void setSnappedPoint(KRVPoint point, quint64 snappedType) = 0;
    // Records an element near the pointer (points: four, or null for none) and answers its
    // crossing with the element recorded first in this search, or KRVNoPoint.
    virtual KRVPoint snappedObject(KRVShape* object, const KRVOutline* subObject,
                                   const KRVPoint* points, unsigned long index, double para,
                                   KRVRect range, unsigned long objType) = 0;
    // The highlight type of the current highlight search; shapes test single bits of it.
    virtual quint64 highlightType() const = 0;
    // The snapped stack the reports end at: the snap mark's own; none for a receiver that
    // keeps none.
    virtual KRVSnappedStack* snappedStackOfReports() { return nullptr; }

protected:
    KRVSnapReceiver() = default;
    KRVSnapReceiver(const KRVSnapReceiver&) = default;
    KRVSnapReceiver& operator=(const KRVSnapReceiver&) = default;
};
