/*
 * Lets the user drag a rectangle over a view with selected shapes and leaves it displayed, without
 * changing the selection. The selection is checked before tracking starts, so a beep comes at once
 * and not after a drag.
 */
#include "commands/core/KRVSelectElementOfShapesCommand.h"

#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"

namespace {

// Screen points a side must reach for the rectangle to stay.
constexpr double selectElementSmallestSide = 2;

} // namespace

KRVSelectElementOfShapesCommand::KRVSelectElementOfShapesCommand()
{
    setCommandCursor(KRVCursor::selectElementCursor());
}

void KRVSelectElementOfShapesCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                           KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    if (!event)
        return;
    const double zoom = static_cast<float>(view->zoomFactor());
    bool fullContain = false;
    const NSRect rect = view->rectRubberBandWithEvent(*event, fullContain);
    if (trackingCancelled())
        return;
    // The band is in view units, so the zoom turns its sides into screen points. At zoom 4, 0.4 by
    // 0.3 gives 1.6 by 1.2 and is dropped; 0.4 by 0.6 gives 1.6 by 2.4 and stays, as one long side
    // is enough.
    if (rect.size.width * zoom < selectElementSmallestSide &&
        rect.size.height * zoom < selectElementSmallestSide)
        return;
    view->setIsRubberBandVisible(true);
    view->startTimerToDrawRubberBandRect();
}
