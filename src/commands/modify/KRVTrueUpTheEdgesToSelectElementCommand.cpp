/*
 * Extends or trims the selected lines to the line through the segment under the pointer. The
 * target is read from the view's snap mark, not from the event, so the highlight search must have
 * run first. Each selected line is then handled by itself, and shapes that are not lines are
 * passed over.
 */
#include "commands/modify/KRVTrueUpTheEdgesToSelectElementCommand.h"

#include "commands/modify/KRVMeetingLines.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"

KRVTrueUpTheEdgesToSelectElementCommand::KRVTrueUpTheEdgesToSelectElementCommand()
{
    setCommandCursor(KRVCursor::pointedHandCursor());
}

void KRVTrueUpTheEdgesToSelectElementCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    // The segment the view's highlight search found under the pointer before the press.
    const KRVSnapMark* mark = view->snapMark();
    const KRVSnappedShape* segment = mark ? &mark->snappedStack().snappedShape1() : nullptr;
    // Only a straight segment that belongs to an object can be a target; otherwise the status line
    // says so and nothing moves.
    if (!segment || !segment->object || segment->objType != KRVSnappedTypeLine) {
        reportInStatusLine(view, KRVNoStraightEdgeUnderPointer);
        return;
    }
    // The target's ends are held by value, so the target stays fixed for the whole loop, even if
    // the segment belongs to a line that is moved.
    const KRVPoint p0 = segment->p[0], p1 = segment->p[1];
    // Copied: the moves announce changes that may touch the selection.
    const KRVSelectManager::ShapeList shapes = *selection->selectedShapes();
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        const std::shared_ptr<KRVPolygon> line = KRVLineOf(shape);
        if (!line)
            continue;
        const KRVPoint first = line->outLine()->pointAtIndex(0);
        const KRVPoint last = line->outLine()->pointAtIndex(1);
        const std::optional<KRVPoint> crossing = KRVLineCrossing(p0, p1, first, last);
        // Without a crossing there is no point to move to, and the line keeps both ends.
        if (crossing)
            KRVMoveNearerEndOfLine(*line, *crossing);
    }
}
