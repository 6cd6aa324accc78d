#include "view/KRVGraphicView.h"

#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/CursorStack.h"
#include "platform/EventPump.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVShape.h"
#include "view/KRVClipView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"

namespace {

bool moveIsDragCopyCursorCurrent()
{
    const std::optional<QCursor> current = pf::CursorStack::currentCursor();
    return current && pf::CursorStack::isSameCursor(*current, QCursor(Qt::DragCopyCursor));
}

} // namespace

void KRVGraphicView::selectShapesMoveToSize(KRVSize size)
{
    const std::optional<KRVSelectManager::ShapeList>& shapes = m_selectManager->selectedShapes();
    if (!shapes)
        return;
    // A copy: a shape's move may reach observers that change the selection.
    const KRVSelectManager::ShapeList moved = *shapes;
    for (const std::shared_ptr<KRVShape>& shape : moved)
        if (shape)
            shape->moveBySize(size);
}

bool KRVGraphicView::selectedShapesMoveBymouseDragged(const pf::Event& event)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const auto toInner = [&](NSPoint p) {
        return section ? section->convertPointToInnerFromDisplay(KRVMakePoint(p.x, p.y))
                       : KRVPoint{};
    };
    setIsMoving(true);
    setIsDragging(true);
    const double zoom = static_cast<float>(zoomFactor());

    NSRect imageRect;
    makeDraggingImageToRect(imageRect);
    const NSPoint p0 = convertPointFromWindow(event.locationInWindow);
    const KRVPoint q0 = toInner(p0);
    const NSPoint offset{p0.x - imageRect.origin.x, p0.y - imageRect.origin.y};

    // Shift keeps the end on the angles the snap mark offers from the press.
    const auto locate = [&](const pf::Event& e) {
        NSPoint p = convertPointFromWindow(e.locationInWindow);
        if (e.isShiftDown() && section) {
            const KRVPoint constrained = m_snapMark->snapOnAngle(q0, toInner(p));
            p = section->convertPointToDisplayFromInner(constrained);
        }
        return p;
    };

    NSRect previous = imageRect;
    bool periodicStarted = false;
    std::optional<pf::Event> autoscrollEvent;
    NSPoint p = p0;
    const auto moveImage = [&] {
        const NSRect moved =
            moveDraggingImageWithCurPoint(p, imageRect.origin, p0, 1 / zoomFactor());
        setNeedsDisplayInRect(
            KRVIntersectionOfDisplayRects(visibleRect(), KRVUnionOfDisplayRects(previous, moved)));
        previous = moved;
    };

    pf::EventPump& pump = pf::EventPump::shared();
    const pf::EventMask mask = pf::LeftMouseUpOrDraggedMask |
                               pf::eventMask(pf::EventType::FlagsChanged) |
                               pf::eventMask(pf::EventType::Periodic);
    std::optional<pf::Event> up;
    for (;;) {
        const std::optional<pf::Event> next = pump.nextEventMatchingMask(mask);
        if (!next)
            break; // the application is quitting, or a script ran out: nothing moves
        if (next->type == pf::EventType::FlagsChanged)
            continue;
        if (next->type == pf::EventType::Periodic) {
            if (autoscrollEvent) {
                autoscrollWithEvent(*autoscrollEvent);
            }
            setIgnoreDragging(true);
            moveImage();
            continue;
        }
        p = locate(*next);
        if (next->type == pf::EventType::LeftMouseUp) {
            up = next;
            break;
        }
        if ((next->modifierFlags & pf::AlternateKeyMask) && !moveIsDragCopyCursorCurrent())
            pf::CursorStack::push(QCursor(Qt::DragCopyCursor));
        moveImage();
        if (!KRVNSPointInNSRect(p, visibleRect())) {
            if (!periodicStarted)
                pump.startPeriodicEvents(autoscrollDelaySeconds, autoscrollPeriodSeconds);
            periodicStarted = true;
            autoscrollEvent = next;
        } else if (periodicStarted) {
            pump.stopPeriodicEvents();
            periodicStarted = false;
            autoscrollEvent.reset();
        }
    }

    bool moved = false;
    if (up && KRVDistanceBetweenNSPoints(p0, p) >= shortestDrag) {
        const KRVPoint q1 = toInner(p);
        if (up->modifierFlags & pf::AlternateKeyMask) {
            // The copies stay where the shapes were, stacked as the shapes are.
            const KRVSelectManager::ShapeList shapes =
                m_selectManager->selectedShapesInDrawingOrder();
            for (const std::shared_ptr<KRVShape>& shape : shapes) {
                const std::shared_ptr<KRVSectionItem> home = shape ? shape->sectionItem() : nullptr;
                if (!home || !home->shapeManager())
                    continue;
                const std::shared_ptr<KRVShape> copy = shape->copy();
                copy->makeRealBounds();
                home->shapeManager()->addShape(copy);
            }
        }
        selectShapesMoveToSize({q1.x - q0.x, q1.y - q0.y});
        const NSRect after{{p.x - offset.x, p.y - offset.y}, imageRect.size};
        const double margin = 2 / zoom;
        setNeedsDisplayInRect(
            KRVInsetDisplayRect(KRVUnionOfDisplayRects(imageRect, after), -margin, -margin));
        moved = true;
    }
    if (periodicStarted)
        pump.stopPeriodicEvents();
    setDraggingImage(QImage());
    setDraggingImageTransform(std::nullopt);
    setIsMoving(false);
    setIsDragging(false);
    setCreatingShapes(std::nullopt);
    if (moveIsDragCopyCursorCurrent())
        pf::CursorStack::pop();
    didChangeCursorRects();
    // The picture was drawn over the section: the old place needs the section again.
    setNeedsDisplayInRect(previous);
    return moved;
}
