#pragma once

#include "curves/KRVCurves.h"
#include "geometry/KRVTolerances.h"

#include <memory>

// The anchor or segment of a spline whose control handles are shown while it is edited or
// created: with equal indexes the one anchor (both its handles), with different ones the
// segment from the first anchor to the second (the first's outgoing and the second's
// incoming handle). The anchor list is the spline's outline or one of its holes, not owned
// here. No list, or an index past the list's last anchor (KRVNotFound, or an anchor an undo
// or redo has taken out since), names nothing. Anchor editing rebuilds the
// record from the lists' selections; the creation tool writes it while it places anchors.
struct KRVSelected {
    std::weak_ptr<KRVCurves> curve;
    unsigned long firstIndex = KRVNotFound;
    unsigned long secondIndex = KRVNotFound;

    std::shared_ptr<KRVCurves> curves() const { return curve.lock(); }
    bool namesNothing() const
    {
        const std::shared_ptr<KRVCurves> list = curve.lock();
        return !list || firstIndex >= list->count() || secondIndex >= list->count();
    }
    bool namesAnchor() const { return !namesNothing() && firstIndex == secondIndex; }
    bool namesSegment() const { return !namesNothing() && firstIndex != secondIndex; }
};
