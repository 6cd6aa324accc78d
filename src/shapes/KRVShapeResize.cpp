#include "shapes/KRVShape.h"

#include "platform/AffineTransform.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"

namespace {

struct ResizeAnchor {
    KRVPoint anchor;
    int quadrant = 0;
};

// The fixed point of a handle's drag, on the box at the start, and the side of it the handle
// lies on.
ResizeAnchor resizeAnchorOfHandle(KRVRect box, unsigned long nob)
{
    const double minX = box.origin.x;
    const double minY = box.origin.y;
    const double maxX = minX + box.size.width;
    const double maxY = minY + box.size.height;
    switch (nob) {
    case KRVNobMinXMaxY:
        return {KRVMakePoint(maxX, minY), -1};
    case KRVNobMaxXMaxY:
        return {KRVMakePoint(minX, minY), 1};
    case KRVNobMinXMinY:
        return {KRVMakePoint(maxX, maxY), -2};
    case KRVNobMaxXMinY:
        return {KRVMakePoint(minX, maxY), 2};
    case KRVNobMidXMaxY:
        return {KRVMakePoint(minX, minY), 1};
    case KRVNobMinXMidY:
        return {KRVMakePoint(maxX, maxY), -2};
    case KRVNobMaxXMidY:
        return {KRVMakePoint(minX, minY), 1};
    case KRVNobMidXMinY:
        return {KRVMakePoint(minX, maxY), 2};
    default:
        return {};
    }
}

} // namespace

std::optional<KRVPoint> KRVShape::trackedPointOfEvent(const pf::Event& event, KRVDrawingView& view)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return std::nullopt;
    const NSPoint display = view.convertPointFromWindow(event.locationInWindow);
    const KRVPoint pointer =
        section->convertPointToInnerFromDisplay(KRVMakePoint(display.x, display.y));
    return view.snappedPointAtPoint(pointer);
}

// Each step scales the shape from its current box to the pointer, so the steps compose to the
// size the pointer shows. The drag is recorded once, as the shape's geometry at the press, taken
// at the first step that scales: the steps themselves register nothing. Recorded at each step,
// a group of many vertices would keep a copy of all of them for every mouse event of the drag.
// Undo puts back that geometry exactly and registers the geometry at the release as the redo.
// The pump keeps the drag in the undo group of the mouse-down.
void KRVShape::resizeByMouseDraggedInRect(KRVRect box, const pf::Event&, unsigned long nob,
                                          KRVDrawingView& view)
{
    if (nob < KRVNobMinXMaxY || nob > KRVNobMidXMinY)
        return;
    ResizeAnchor start = resizeAnchorOfHandle(box, nob);
    KRVSnapMark* mark = view.snapMark();
    bool recorded = false;
    pf::EventPump& pump = pf::EventPump::shared();
    while (const std::optional<pf::Event> event =
               pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask)) {
        // Without a section the shape keeps its size until the button goes up.
        if (const std::optional<KRVPoint> tracked = trackedPointOfEvent(*event, view)) {
            const KRVPoint pointer = *tracked;
            const KRVRect current = realBounds();
            const double currentMaxX = current.origin.x + current.size.width;
            const double currentMaxY = current.origin.y + current.size.height;
            KRVPoint dragged = pointer;
            switch (nob) {
            case KRVNobMidXMaxY:
            case KRVNobMidXMinY:
                dragged = KRVMakePoint(currentMaxX, pointer.y);
                break;
            case KRVNobMinXMidY:
                dragged = KRVMakePoint(pointer.x, current.origin.y);
                break;
            case KRVNobMaxXMidY:
                dragged = KRVMakePoint(pointer.x, currentMaxY);
                break;
            default:
                if (event->isShiftDown() && mark)
                    dragged = view.snapOnRect(box, start.anchor, pointer);
                break;
            }
            dragged.z = 0;

            double scaleX = 1;
            double scaleY = 1;
            if (resizeRect(current, scaleX, scaleY, start.anchor, dragged, start.quadrant)) {
                pf::AffineTransform scaling;
                scaling.translateXBy(-start.anchor.x, -start.anchor.y);
                pf::AffineTransform scale;
                scale.scaleXBy(scaleX, scaleY);
                scaling.appendTransform(scale);
                pf::AffineTransform back;
                back.translateXBy(start.anchor.x, start.anchor.y);
                scaling.appendTransform(back);
                if (!recorded) {
                    registerGeometryRestore();
                    recorded = true;
                }
                const pf::UndoRegistrationPause pause(undoManager());
                transformate(scaling, KRVTransformModeScaling);
                makeRealBounds();
            }
        }
        if (event->type == pf::EventType::LeftMouseUp)
            break;
    }
    makeRealBounds();
    view.eraseSnapMarkIfNeeded();
}
