#pragma once

#include <memory>

class KRVCurves;

// What one press on an edited spline picked for dragging: the anchor list and the anchor, and
// whether a control handle of it (controlIndex 1 incoming, 2 outgoing) or the anchor itself is
// to follow the mouse. A fresh record names nothing to drag.
struct KRVEditAnchor {
    enum DragPart : long { DragNothing = 0, DragControl = 1, DragAnchor = 2 };

    std::shared_ptr<KRVCurves> curve;
    long anchorIndex = -1;
    long dragPart = DragNothing;
    long controlIndex = 0;
};
