#pragma once

#include <QRect>

class QScreen;

// The rectangle (screen coordinates, y down) of the same size moved into the visible frame:
// left by what passes the right edge, else right onto the left edge; down onto the top edge,
// else up by what passes the bottom. One larger than the frame ends on its right and top edges.
QRect KRVRectInVisibleFrame(const QRect& visibleFrame, const QRect& rect);
// The same within the screen's available geometry; no screen leaves the rectangle alone.
QRect KRVRectInVisibleFrame(const QScreen* screen, const QRect& rect);
