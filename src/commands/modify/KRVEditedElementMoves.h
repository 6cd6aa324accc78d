#pragma once

#include "geometry/KRVPoint.h"

class KRVDrawingView;

// Moves the selected points of every line of the polygon, or the selected anchors (with their
// handles) of every curve of the spline, edited in the view by the offset, each undoably, and
// rebuilds the bounds. Any other edited shape, or none, stays as it is.
void KRVMoveEditedElements(KRVDrawingView& view, KRVSize offset);
