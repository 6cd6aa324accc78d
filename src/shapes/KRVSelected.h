#pragma once

#include "geometry/KRVTolerances.h"

#include <memory>

class KRVCurves;

// The anchor or segment of a spline whose control handles are shown while it is edited or
// created: with equal indexes the one anchor (both its handles), with different ones the
// segment from the first anchor to the second (the first's outgoing and the second's
// incoming handle). The anchor list is the spline's outline or one of its holes, not owned
// here. No list, or KRVNotFound for an index, names nothing. Anchor editing rebuilds the
// record from the lists' selections; the creation tool writes it while it places anchors.
struct KRVSelected {
    std::weak_ptr<KRVCurves> curve;
    unsigned long firstIndex = KRVNotFound;
    unsigned long secondIndex = KRVNotFound;

    std::shared_ptr<KRVCurves> curves() const { return curve.lock(); }
    bool namesNothing() const
    {
        return curve.expired() || firstIndex == KRVNotFound || secondIndex == KRVNotFound;
    }
    bool namesAnchor() const { return !namesNothing() && firstIndex == secondIndex; }
    bool namesSegment() const { return !namesNothing() && firstIndex != secondIndex; }
};
