/*
 * Pans a graphic view in a loop of its own: the action does not return until the button is
 * released. Each drag event shifts the clip view, then the scroll bars and the display follow. The
 * drag flag and the dissolve point are set before the loop and cleared after it.
 */
#include "commands/view/KRVGrabHandMoveViewCommand.h"

#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVTabViewItem.h"

KRVGrabHandMoveViewCommand::KRVGrabHandMoveViewCommand()
{
    setCommandCursor(QCursor(Qt::OpenHandCursor));
}

void KRVGrabHandMoveViewCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                      KRVDrawingView* view)
{
    auto* graphic = dynamic_cast<KRVGraphicView*>(view);
    KRVClipView* clip = graphic ? graphic->clipView() : nullptr;
    if (!clip || !event)
        return;
    graphic->setDissolvePoint(graphic->visibleRect().origin);
    graphic->setIsDragging(true);
    // The start is never moved on: the view's coordinates move with each step, so the
    // distance from it is always the step still to make.
    const NSPoint start = graphic->convertPointFromWindow(event->locationInWindow);
    using pf::EventType;
    // Both buttons are listened for, so one loop serves a pan begun with either.
    const pf::EventMask mask =
        pf::eventMask(EventType::LeftMouseUp) | pf::eventMask(EventType::LeftMouseDragged) |
        pf::eventMask(EventType::OtherMouseUp) | pf::eventMask(EventType::OtherMouseDragged);
    for (;;) {
        const std::optional<pf::Event> next = pf::EventPump::shared().nextEventMatchingMask(mask);
        // A missing event ends the loop like a release, so the drag state below is still cleared.
        if (!next || next->type == EventType::LeftMouseUp || next->type == EventType::OtherMouseUp)
            break;
        // With the press at x = 100 and the mouse now at 110, the step is 10. Once the view has
        // moved, the same mouse position converts to 100 again, so the next step counts from zero.
        const NSPoint current = graphic->convertPointFromWindow(next->locationInWindow);
        clip->translateOriginToPoint({current.x - start.x, current.y - start.y});
        if (KRVScrollView* scroll = graphic->scrollView())
            scroll->updateScrollBars();
        graphic->setNeedsDisplay();
    }
    graphic->setDissolvePoint(NSPoint());
    graphic->setIsDragging(false);
    graphic->setNeedsDisplay();
}
