/*
 * Runs a modal event loop over the drawing view and turns left clicks into calls of add. Scrolling
 * and the other buttons are passed on to the command, so the view stays usable between clicks. The
 * hand cursor is pushed before the loop and popped after it, on every way out.
 */
#include "commands/modify/KRVEditedShapeClicks.h"

#include "commands/core/KRVCommand.h"
#include "commands/modify/KRVSelectionTransforms.h"
#include "platform/CursorStack.h"
#include "platform/EventPump.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVCursor.h"

namespace {

// The element search of the shape edited in the view.
constexpr long editedShapeScope = 2;

} // namespace

void KRVAddElementsByClicks(KRVCommand& command, KRVDrawingView& view,
                            const std::function<bool(const QVariantMap&, KRVPoint)>& add)
{
    using pf::EventType;
    // Left button releases are taken as well and dropped in the default case.
    const pf::EventMask mask =
        pf::eventMask(EventType::LeftMouseDown) | pf::eventMask(EventType::LeftMouseUp) |
        pf::eventMask(EventType::ScrollWheel) | pf::eventMask(EventType::OtherMouseDown);
    const QCursor& hand = KRVCursor::pointedHandCursor();
    pf::CursorStack::push(hand);
    for (bool done = false; !done;) {
        const std::optional<pf::Event> next = pf::EventPump::shared().nextEventMatchingMask(mask);
        if (!next)
            break;
        switch (next->type) {
        case EventType::ScrollWheel:
            command.scrollWheel(*next, &view);
            break;
        case EventType::OtherMouseDown:
            command.otherMouseDown(*next, &view);
            break;
        case EventType::LeftMouseDown: {
            const KRVPoint point = KRVSectionPointOfEvent(*next, view, false);
            QVariantMap record;
            // The order matters: add runs only once the search has found an element and filled the
            // record. A break would leave just the switch, so done is what ends the loop.
            done = !command.selectElementAtState(editedShapeScope, point, &*next, record, &view) ||
                   !add(record, point);
            break;
        }
        default:
            break;
        }
    }
    pf::CursorStack::popIfCurrent(hand);
}
