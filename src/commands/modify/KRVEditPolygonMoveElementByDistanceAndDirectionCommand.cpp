#include "commands/modify/KRVEditPolygonMoveElementByDistanceAndDirectionCommand.h"

#include "annotations/KRVDimension.h"
#include "commands/modify/KRVEditedElementMoves.h"
#include "commands/modify/KRVSelectionMoves.h"
#include "commands/modify/KRVSelectionTransforms.h"
#include "geometry/KRVAngles.h"
#include "platform/CursorStack.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "view/KRVCursor.h"
#include "view/KRVSnapMark.h"

namespace {

bool givesDirection(const KRVShape* shape)
{
    return dynamic_cast<const KRVPolygon*>(shape) || dynamic_cast<const KRVRectangle*>(shape) ||
           dynamic_cast<const KRVDimension*>(shape) || dynamic_cast<const KRVSpline*>(shape);
}

} // namespace

KRVEditPolygonMoveElementByDistanceAndDirectionCommand::
    KRVEditPolygonMoveElementByDistanceAndDirectionCommand()
{
    setCommandCursor(KRVCursor::pointedHandCursor());
}

std::optional<pf::Event>
KRVEditPolygonMoveElementByDistanceAndDirectionCommand::waitForClick(KRVDrawingView& view)
{
    using pf::EventType;
    const pf::EventMask mask =
        pf::eventMask(EventType::LeftMouseDown) | pf::eventMask(EventType::MouseMoved) |
        pf::eventMask(EventType::KeyDown) | pf::eventMask(EventType::ScrollWheel) |
        pf::eventMask(EventType::OtherMouseDown);
    // The element under the pointer itself, never under a snapped point.
    const auto pick = [this, &view](const pf::Event& event) {
        if (KRVSnapMark* mark = view.snapMark())
            mark->highlightPathAtPoint(KRVSectionPointOfEvent(event, view, false), view,
                                       quint64(highlightType()));
    };
    for (;;) {
        const std::optional<pf::Event> next = pf::EventPump::shared().nextEventMatchingMask(mask);
        if (!next)
            return next;
        if (next->type == EventType::LeftMouseDown) {
            // What lies under the click, whether or not a move came before it.
            pick(*next);
            return next;
        }
        switch (next->type) {
        case EventType::MouseMoved:
            pick(*next);
            break;
        case EventType::KeyDown:
            keyDown(*next, &view);
            break;
        case EventType::ScrollWheel:
            scrollWheel(*next, &view);
            break;
        case EventType::OtherMouseDown:
            otherMouseDown(*next, &view);
            break;
        default:
            break;
        }
    }
}

void KRVEditPolygonMoveElementByDistanceAndDirectionCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    if (!view)
        return;
    const QCursor& hand = KRVCursor::pointedHandCursor();
    pf::CursorStack::push(hand);
    if (waitForClick(*view)) {
        const KRVSnapMark* mark = view->snapMark();
        const KRVSnappedShape* element = mark ? &mark->snappedStack().snappedShape1() : nullptr;
        if (!element || !givesDirection(element->object)) {
            reportInStatusLine(view, KRVNoStraightEdgeUnderPointer);
        } else if (const std::optional<KRVSize> offset =
                       KRVAskMoveAlongDirection(KRVAngleOfLine(element->p[0], element->p[1]))) {
            KRVMoveEditedElements(*view, *offset);
        }
    }
    pf::CursorStack::popIfCurrent(hand);
}
