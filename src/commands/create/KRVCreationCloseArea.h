#pragma once

#include "geometry/KRVPoint.h"

// The square around the first point of an outline under creation in which a click closes the
// outline, and the cursor that tells the user a click would: the creation-on-snap cursor,
// pushed on the cursor stack while the mouse is inside once enough points are fixed, popped
// when it leaves. Whatever way the loop ends, the area pops what it pushed: the stack holds
// afterwards what it held before.
class KRVCreationCloseArea {
public:
    KRVCreationCloseArea() = default;
    ~KRVCreationCloseArea();
    KRVCreationCloseArea(const KRVCreationCloseArea&) = delete;
    KRVCreationCloseArea& operator=(const KRVCreationCloseArea&) = delete;

    const KRVRect& rect() const { return m_rect; }
    void setRect(KRVRect rect) { m_rect = rect; }
    // Edges included.
    bool contains(KRVPoint p) const;

    // The cursor feedback of a mouse move to p with count points fixed: the creation-on-snap
    // cursor shows with a count above 1 and p inside, and goes otherwise.
    void judgeClosePoint(KRVPoint p, unsigned long count);
    // Takes back the cursor the area pushed, if any.
    void restoreCursor();

private:
    KRVRect m_rect;
    bool m_pushed = false;
};
