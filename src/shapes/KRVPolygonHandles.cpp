#include "shapes/KRVPolygon.h"

#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/BezierPath.h"
#include "platform/EventPump.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"

#include <array>

namespace {

// The end handles of a line.
constexpr unsigned long polygonNobStart = 9;
constexpr unsigned long polygonNobEnd = 10;

} // namespace

void KRVPolygon::drawHandlesWithReal(double side)
{
    if (!visible())
        return;
    const pf::Color color = KRVHandleColor();
    color.setFill();
    if (shapeCondition() == KRVShapeConditionEditing)
        return;
    if (isLine()) {
        for (unsigned long i = 0; i < 2; ++i)
            pf::BezierPath::fillRect(
                KRVQRectF(KRVSquareRectAroundPoint(m_outLine->pointAtIndex(i), side)));
        return;
    }
    drawHandlesInRect(KRVRectToNSRect(realBounds()), color, side);
}

// Vertex 0 wins where both squares hold the point.
unsigned long KRVPolygon::nobAtInnerPoint(KRVPoint point, double side)
{
    if (!isLine())
        return KRVShape::nobAtInnerPoint(point, side);
    if (KRVPointInRect(m_outLine->pointAtIndex(0), KRVSquareRectAroundPoint(point, side)))
        return polygonNobStart;
    if (KRVPointInRect(m_outLine->pointAtIndex(1), KRVSquareRectAroundPoint(point, side)))
        return polygonNobEnd;
    return KRVNobNone;
}

QList<NSRect> KRVPolygon::addCursorRectWithReal(double side)
{
    if (!isLine())
        return KRVShape::addCursorRectWithReal(side);
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    QList<NSRect> rects;
    for (unsigned long i = 0; i < 2; ++i) {
        const KRVRect square = KRVSquareRectAroundPoint(m_outLine->pointAtIndex(i), side);
        rects.append(section ? section->convertRectToDisplayFromInner(square) : NSRect{});
    }
    return rects;
}

void KRVPolygon::resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                                      KRVDrawingView& view)
{
    if (m_outLine->count() != 2) {
        resizeByMouseDraggedInRect(realBounds(), event, nob, view);
        return;
    }
    dragLineEnd(nob, view);
}

// Every pass replaces the moving end undoably; the pump keeps the whole drag in the undo
// group of the mouse-down, so the drag is one undo step. Without a section the pointer
// cannot be placed and the line stays as it is.
void KRVPolygon::dragLineEnd(unsigned long nob, KRVDrawingView& view)
{
    const std::shared_ptr<KRVVertexes> outline = outLine();
    const unsigned long moving = nob == polygonNobStart ? 0 : 1;
    const KRVPoint fixed = outline->pointAtIndex(1 - moving);
    KRVSnapMark* mark = view.snapMark();

    std::optional<KRVPoint> last;
    quint64 releaseFlags = 0;
    pf::EventPump& pump = pf::EventPump::shared();
    while (const std::optional<pf::Event> event =
               pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask)) {
        if (std::optional<KRVPoint> tracked = trackedPointOfEvent(*event, view)) {
            KRVPoint pointer = *tracked;
            if (event->isShiftDown() && mark)
                pointer = view.snapOnAngle(fixed, pointer);
            outline->replacePointAtIndex(moving, pointer);
            refreshGeometry();
            last = pointer;
        }
        if (event->type == pf::EventType::LeftMouseUp) {
            releaseFlags = event->modifierFlags;
            break;
        }
    }
    if (last) {
        KRVPoint end = *last;
        if (releaseFlags & pf::ControlKeyMask)
            end = KRVMakePoint(fixed.x, last->y);
        else if (releaseFlags & pf::AlternateKeyMask)
            end = KRVMakePoint(last->x, fixed.y);
        outline->replacePointAtIndex(moving, end);
        refreshGeometry();
    }
    view.eraseSnapMarkIfNeeded();
}
