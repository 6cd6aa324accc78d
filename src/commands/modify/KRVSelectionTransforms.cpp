/*
 * Provides what the transforming tools have in common: finding the point to work about and
 * applying a finished transform to the selection. KRVOriginOfPalette chooses between the middle of
 * the selection and a click, for which KRVPickPointInView runs its own event loop.
 * KRVTransformSelectedShapes then maps either the shapes themselves or fresh copies. Events become
 * section points through KRVSectionPointOfEvent, so that moves and clicks snap alike.
 */
#include "commands/modify/KRVSelectionTransforms.h"

#include "commands/core/KRVCommand.h"
#include "platform/AffineTransform.h"
#include "platform/CursorStack.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/palettes/KRVTransformByNumberPaletteController.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"

KRVPoint KRVSectionPointOfEvent(const pf::Event& event, KRVDrawingView& view, bool snapped)
{
    const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
    if (!section)
        return KRVPoint();
    // The point passes from window to view and from there to section coordinates, and snapping
    // comes last because the mark is given the section point.
    const NSPoint shown = view.convertPointFromWindow(event.locationInWindow);
    const KRVPoint inner = section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    KRVSnapMark* mark = snapped ? view.snapMark() : nullptr;
    return mark ? mark->snappedPointAtPoint(inner, view) : inner;
}

// A selection without a list counts as an empty one. Bounds with origin (2, 4) and size 6 by 2
// give the middle (5, 5).
KRVPoint KRVCenterOfSelectedShapes(const KRVSelectManager& selection)
{
    const KRVRect r = KRVGeneralManager::transformBoundsForShapes(
        selection.selectedShapes().value_or(KRVSelectManager::ShapeList()));
    return KRVMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

void KRVTransformSelectedShapes(KRVCommand& command, KRVDrawingView& view,
                                const pf::AffineTransform& transform, unsigned long mode, bool copy)
{
    const KRVSelectManager* selection = view.selectManager();
    if (!selection || !selection->selectedShapes())
        return;
    // Copied: adding the copies may make them the selection. In drawing order, so that the
    // copies stack as the shapes do.
    const KRVSelectManager::ShapeList shapes = selection->selectedShapesInDrawingOrder();
    std::vector<std::shared_ptr<KRVShape>> copies;
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (!shape)
            continue;
        // The pause covers both the copying and the mapping of one shape, and ends with this
        // block. In the other branch no pause is held, so the change to the original can be
        // registered for undo.
        if (copy) {
            // A new shape: only its insertion is undoable.
            const pf::UndoRegistrationPause pause(shape->undoManager());
            std::shared_ptr<KRVShape> made = shape->copy();
            if (!made)
                continue;
            made->transformate(transform, mode);
            copies.push_back(std::move(made));
        } else {
            shape->transformate(transform, mode);
        }
    }
    // The two ways finish differently: copies still have to be added to the drawing, while shapes
    // changed in place only need their move announced.
    if (copy)
        command.setUpShapes(copies, &view);
    else
        command.postSelectedShapeMoveingDidChange();
}

// Runs a loop of its own until a left click or the end of input, and both ways out pass through
// the same cleanup of cursor and snap mark.
std::optional<KRVPoint> KRVPickPointInView(KRVCommand& command, KRVDrawingView& view,
                                           const QCursor& cursor)
{
    using pf::EventType;
    const pf::EventMask mask =
        pf::eventMask(EventType::LeftMouseDown) | pf::eventMask(EventType::MouseMoved) |
        pf::eventMask(EventType::Periodic) | pf::eventMask(EventType::ScrollWheel) |
        pf::eventMask(EventType::OtherMouseDown);
    pf::CursorStack::push(cursor);
    std::optional<KRVPoint> picked;
    for (bool done = false; !done;) {
        // No event means that input has ended; the loop stops with picked still empty, which is
        // how the caller learns that there was no click.
        const std::optional<pf::Event> next = pf::EventPump::shared().nextEventMatchingMask(mask);
        if (!next)
            break;
        switch (next->type) {
        case EventType::LeftMouseDown:
            // Autoscrolling may still be running from an earlier move, so its periodic events are
            // stopped before the pick ends.
            command.stopPeriodicEventsAtView(&view);
            picked = KRVSectionPointOfEvent(*next, view, true);
            // A break inside the switch leaves only the switch, so this flag is what ends the
            // loop.
            done = true;
            break;
        case EventType::MouseMoved:
            // The snap mark follows the pointer.
            KRVSectionPointOfEvent(*next, view, true);
            // This may start the periodic events that the next case turns into scrolling, so the
            // view can go on scrolling while the pointer rests.
            command.occurPeriodicEventsIfNeeded(
                *next, view.convertPointFromWindow(next->locationInWindow), &view);
            break;
        case EventType::Periodic:
            command.doAutoscrollEventAtView(&view);
            break;
        case EventType::ScrollWheel:
            command.scrollWheel(*next, &view);
            break;
        case EventType::OtherMouseDown:
            command.otherMouseDown(*next, &view);
            break;
        default:
            break;
        }
    }
    // The cursor pushed above is taken off only if it is still the current one.
    pf::CursorStack::popIfCurrent(cursor);
    if (KRVSnapMark* mark = view.snapMark())
        mark->eraseSnapMarkIfNeeded();
    return picked;
}

std::optional<KRVPoint> KRVOriginOfPalette(const KRVTransformByNumberPaletteController& palette,
                                           KRVCommand& command, KRVDrawingView& view,
                                           const QCursor& cursor)
{
    // When the palette asks for a clicked point, the selection's middle is not used as a fallback:
    // an ended pick gives no origin, and the calling command stops.
    if (palette.originIsMouseDownPoint())
        return KRVPickPointInView(command, view, cursor);
    const KRVSelectManager* selection = view.selectManager();
    return selection ? std::optional(KRVCenterOfSelectedShapes(*selection)) : std::nullopt;
}
