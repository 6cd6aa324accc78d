/*
 * Supplies the default start and end of an editing session, the hand-over to the edit palette, and
 * the drag loop and removal that shape classes build on. Starting and ending mirror each other:
 * both set the shape's condition, then the view's editing shape, and report the change last. The
 * drag loop takes events itself until the button is released, so a caller's code after it runs
 * once the drag is over.
 */
#include "shapes/KRVShape.h"

#include "platform/EventPump.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "ui/palettes/KRVEditPaletteController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVTabViewItem.h"

void KRVShape::startEditingWithEvent(const pf::Event*, KRVGraphicView& view)
{
    setShapeCondition(KRVShapeConditionEditing);
    view.setEditingShape(sharedShape());
    didChange();
}

void KRVShape::startEditingWithEventWithModifierFlags(const pf::Event*, KRVGraphicView&) {}

bool KRVShape::editWithEvent(const pf::Event&, KRVGraphicView&)
{
    return false;
}

void KRVShape::endEditingInView(KRVGraphicView& view)
{
    setShapeCondition(KRVShapeConditionNormal);
    view.setEditingShape(nullptr);
    didChange();
}

void KRVShape::startEditingInPalette(KRVGraphicView& view)
{
    // Only this shape's own session is dropped; if the view is editing another shape, that one
    // stays.
    if (view.editingShape().get() == this)
        view.setEditingShape(nullptr);
    KRVEditPaletteController::startEditingShape(sharedShape(), view);
}

void KRVShape::startEditingSelectionWithEvent(const pf::Event*, KRVGraphicView& view)
{
    KRVEditPaletteController::startEditingSelection(view);
}

void KRVShape::trackEditingDrag(KRVDrawingView& view,
                                const std::function<void(const pf::Event&)>& dragged,
                                const std::function<void()>& keyPressed)
{
    // Key presses are asked for only when there is a handler, so the call to keyPressed below
    // never meets an empty function.
    pf::EventMask mask = pf::LeftMouseUpOrDraggedMask | pf::eventMask(pf::EventType::Periodic);
    if (keyPressed)
        mask |= pf::eventMask(pf::EventType::KeyDown);
    pf::EventPump& pump = pf::EventPump::shared();
    while (const std::optional<pf::Event> event = pump.nextEventMatchingMask(mask)) {
        if (event->type == pf::EventType::LeftMouseUp)
            break;
        if (event->type == pf::EventType::Periodic) {
            // Periodic events let the view scroll while the pointer rests; they do not reach the
            // dragged callback.
            view.doAutoscrollEvent();
        } else if (event->type == pf::EventType::KeyDown) {
            keyPressed();
        } else {
            dragged(*event);
            view.occurPeriodicEventsIfNeeded(*event,
                                             view.convertPointFromWindow(event->locationInWindow));
        }
    }
    // Periodic events started during the drag would go on after the loop if they were not stopped
    // here.
    if (view.autoscrollEvent())
        view.stopPeriodicEvents();
}

void KRVShape::removeFromSectionItem()
{
    // Held: leaving the section ends the editing, which lets the view's reference go.
    const std::shared_ptr<KRVShape> self = sharedShape();
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (section && section->shapeManager())
        section->shapeManager()->removeShape(self);
}
