#pragma once

#include "geometry/KRVPoint.h"
#include "shapes/KRVSnappedShape.h"

// The elements shapes record while one snap search runs. The first element recorded is kept;
// an element of another shape recorded after it is crossed with it, and the crossing inside
// the search range is the answer. Nothing else is kept, so each element costs at most one
// crossing computation, and two elements of the same shape never cross (a rectangle's corner
// comes from its corner snap, not from its edges).
//
// The snap mark owns its stack and clears it at the end of a search; after a highlight search
// the first element stays until the next search, for the highlight path and the tools that
// pick it.
class KRVSnappedStack {
public:
    // Both slots empty.
    void clearSnappedShapes();
    // The slots that hold an object: 0, 1 or 2.
    unsigned long snappedCount() const;

    const KRVSnappedShape& snappedShape1() const { return m_shape1; }
    // Never filled by the stack itself: it is cleared and counted with the first.
    const KRVSnappedShape& snappedShape2() const { return m_shape2; }
    const KRVSnappedShape* snappedShape1Ptr() const { return &m_shape1; }
    const KRVSnappedShape* snappedShape2Ptr() const { return &m_shape2; }

    // Records the element: the first of a search is kept and answers KRVNoPoint; an element
    // of another shape while one is kept answers its crossing with the kept one inside the
    // range (or KRVNoPoint) and is not kept; anything else answers KRVNoPoint.
    KRVPoint setNewSnappedShape(const KRVSnappedShape& element, KRVRect range);
    // The crossing of the first element with the new one inside the range, by their types
    // (KRVSnappedType…); KRVNoPoint for none and for a type outside the four.
    static KRVPoint hasCrossWith(const KRVSnappedShape& first, const KRVSnappedShape& added,
                                 KRVRect range);

private:
    KRVSnappedShape m_shape1;
    KRVSnappedShape m_shape2;
};
