#include "annotations/KRVLeaderShape.h"

#include "curves/KRVVertexes.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/BezierPath.h"
#include "platform/EventPump.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"

void KRVLeaderShape::drawHandlesWithReal(double side)
{
    if (!visible() || shapeCondition() == KRVShapeConditionEditing)
        return;
    KRVHandleColor().setFill();
    for (const KRVPoint& vertex : m_vertexes->vertexes())
        pf::BezierPath::fillRect(KRVQRectF(KRVSquareRectAroundPoint(vertex, side)));
    if (drawsTextOriginHandle() && !isFollowingLine() && KRVIsFoundPoint(numOrigin()))
        pf::BezierPath::fillRect(KRVQRectF(KRVSquareRectAroundPoint(numOrigin(), side)));
}

// Vertex 0 first, then P, then Q: with two vertexes P is vertex 0 and nob 9 wins.
unsigned long KRVLeaderShape::nobAtInnerPoint(KRVPoint point, double side)
{
    const KRVRect square = KRVSquareRectAroundPoint(point, side);
    const unsigned long n = vertexCount();
    if (n > 0 && KRVPointInRect(vertexAt(0), square))
        return firstVertexNob;
    if (n >= 2 && KRVPointInRect(lastSegmentStart(), square))
        return lastSegmentNob;
    if (n > 0 && KRVPointInRect(lastSegmentEnd(), square))
        return lastVertexNob;
    return extraNobAtInnerPoint(point, side);
}

unsigned long KRVLeaderShape::extraNobAtInnerPoint(KRVPoint, double)
{
    return KRVNobNone;
}

QList<NSRect> KRVLeaderShape::addCursorRectWithReal(double side)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    QList<NSRect> rects;
    for (const KRVPoint& vertex : m_vertexes->vertexes()) {
        const KRVRect square = KRVSquareRectAroundPoint(vertex, side);
        rects.append(section ? section->convertRectToDisplayFromInner(square) : NSRect{});
    }
    return rects;
}

void KRVLeaderShape::resetValueByMousePoint(KRVPoint point)
{
    const unsigned long n = vertexCount();
    if (n < 2)
        return;
    const KRVPoint p = vertexAt(n - 2);
    KRVPoint q = vertexAt(n - 1);
    q.x += point.x - p.x;
    q.y += point.y - p.y;
    m_vertexes->replacePointAtIndex(n - 2, point);
    m_vertexes->replacePointAtIndex(n - 1, q);
}

KRVPoint KRVLeaderShape::angleSnapStart(unsigned long nob) const
{
    const unsigned long n = vertexCount();
    switch (nob) {
    case firstVertexNob:
        return vertexAt(1);
    case lastVertexNob:
        return lastSegmentStart();
    case lastSegmentNob:
        return n >= 3 ? vertexAt(n - 3) : KRVNoPoint;
    default:
        return KRVNoPoint;
    }
}

void KRVLeaderShape::dragNobToPoint(unsigned long nob, KRVPoint point, bool, KRVDrawingView&)
{
    const unsigned long n = vertexCount();
    if (n == 0)
        return;
    if (nob == firstVertexNob)
        m_vertexes->replacePointAtIndex(0, point);
    else if (nob == lastVertexNob)
        m_vertexes->replacePointAtIndex(n - 1, point);
    else if (nob == lastSegmentNob)
        resetValueByMousePoint(point);
}

// Each step edits the list undoably; the pump keeps the whole drag in the undo group of the
// mouse-down, so the drag is one undo step.
void KRVLeaderShape::resizeByMouseDragged(const pf::Event&, unsigned long nob, KRVDrawingView& view)
{
    if (nob == KRVNobNone)
        return;
    KRVSnapMark* mark = view.snapMark();
    pf::EventPump& pump = pf::EventPump::shared();
    while (const std::optional<pf::Event> event =
               pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask)) {
        if (std::optional<KRVPoint> tracked = trackedPointOfEvent(*event, view)) {
            KRVPoint pointer = *tracked;
            const KRVPoint start = angleSnapStart(nob);
            if (event->isShiftDown() && mark && KRVIsFoundPoint(start))
                pointer = view.snapOnAngle(start, pointer);
            dragNobToPoint(nob, pointer, event->isShiftDown(), view);
            clearCacheStringRect();
            makeRealBounds();
            didChangeBounds();
        }
        if (event->type == pf::EventType::LeftMouseUp)
            break;
    }
    view.eraseSnapMarkIfNeeded();
}
