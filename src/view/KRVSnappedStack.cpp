/*
 * Remembers the first element recorded in a snap search and finds where later elements of other
 * shapes cross it. setNewSnappedShape stores or compares an element, and hasCrossWith picks the
 * intersection routine by the two element types. clearSnappedShapes has to run before a new
 * search, or the old element would stay in the first slot and be crossed with the new ones.
 */
#include "view/KRVSnappedStack.h"

#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "view/KRVSnapMark.h"

void KRVSnappedStack::clearSnappedShapes()
{
    m_shape1 = KRVSnappedShape{};
    m_shape2 = KRVSnappedShape{};
}

unsigned long KRVSnappedStack::snappedCount() const
{
    // A slot counts as filled by its object pointer alone, so an element recorded without an
    // object leaves the slot free for the next one.
    return (m_shape1.object ? 1 : 0) + (m_shape2.object ? 1 : 0);
}

// Returns a point only when a crossing lies in the range. Later elements are not stored: after A,
// both B and C are compared with A, but never with each other.
KRVPoint KRVSnappedStack::setNewSnappedShape(const KRVSnappedShape& element, KRVRect range)
{
    const unsigned long count = snappedCount();
    if (count == 0) {
        m_shape1 = element;
        return KRVNoPoint;
    }
    // Elements of the same object are not crossed, so two sides of one shape give no crossing
    // here.
    if (count == 1 && element.object != m_shape1.object)
        return hasCrossWith(m_shape1, element, range);
    return KRVNoPoint;
}

// Each routine expects its operands in a fixed order, whichever was recorded first: the line
// before the circle, but the ellipse or spline before the line, and the ellipse before the spline.
// That is why first and added change places in some cases.
KRVPoint KRVSnappedStack::hasCrossWith(const KRVSnappedShape& first, const KRVSnappedShape& added,
                                       KRVRect range)
{
    using Mark = KRVSnapMark;
    switch (first.objType) {
    case KRVSnappedTypeLine:
        switch (added.objType) {
        case KRVSnappedTypeLine: {
            const KRVPoint crossing =
                KRVCrossPointOfSegments(first.p[0], first.p[1], added.p[0], added.p[1]);
            // The segment routine takes no range, so the check is made here; the other routines
            // receive the range themselves.
            return KRVPointInRect(crossing, range) ? KRVMakePoint(crossing.x, crossing.y)
                                                   : KRVNoPoint;
        }
        case KRVSnappedTypeCircle:
            return Mark::intersectionSnappedLineCircle(first, added, range);
        case KRVSnappedTypeEllipse:
            return Mark::intersectionSnappedEllipseLine(added, first, range);
        case KRVSnappedTypeCurve:
            return Mark::intersectionSnappedSplineLine(added, first, range);
        }
        break;
    case KRVSnappedTypeCircle:
        switch (added.objType) {
        case KRVSnappedTypeLine:
            return Mark::intersectionSnappedLineCircle(added, first, range);
        case KRVSnappedTypeCircle:
            return Mark::intersectionSnappedCircleCircle(first, added, range);
        // A circle is an ellipse with equal axes, so it shares the ellipse routines when paired
        // with an ellipse or a curve.
        case KRVSnappedTypeEllipse:
            return Mark::intersectionSnappedEllipseEllipse(first, added, range);
        case KRVSnappedTypeCurve:
            return Mark::intersectionSnappedEllipseSpline(first, added, range);
        }
        break;
    case KRVSnappedTypeEllipse:
        switch (added.objType) {
        case KRVSnappedTypeLine:
            return Mark::intersectionSnappedEllipseLine(first, added, range);
        case KRVSnappedTypeCircle:
        case KRVSnappedTypeEllipse:
            return Mark::intersectionSnappedEllipseEllipse(first, added, range);
        case KRVSnappedTypeCurve:
            return Mark::intersectionSnappedEllipseSpline(first, added, range);
        }
        break;
    case KRVSnappedTypeCurve:
        switch (added.objType) {
        case KRVSnappedTypeLine:
            return Mark::intersectionSnappedSplineLine(first, added, range);
        case KRVSnappedTypeCircle:
        case KRVSnappedTypeEllipse:
            return Mark::intersectionSnappedEllipseSpline(added, first, range);
        case KRVSnappedTypeCurve:
            return Mark::intersectionSnappedSplineSpline(first, added, range);
        }
        break;
    }
    // Reached when either element has a type not listed above, such as the default 0.
    return KRVNoPoint;
}
