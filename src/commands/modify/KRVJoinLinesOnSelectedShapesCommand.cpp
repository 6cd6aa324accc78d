/*
 * Checks that exactly two lines are selected, finds where their infinite lines cross and moves one
 * end of each there.
 */
#include "commands/modify/KRVJoinLinesOnSelectedShapesCommand.h"

#include "commands/modify/KRVMeetingLines.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVSelectManager.h"

void KRVJoinLinesOnSelectedShapesCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                               KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || selection->countOfSelectedShapes() != 2) {
        pf::beep();
        return;
    }
    const std::shared_ptr<KRVPolygon> lines[] = {KRVLineOf(selection->selectedFirstShape()),
                                                 KRVLineOf(selection->selectedSecondShape())};
    if (!lines[0] || !lines[1]) {
        pf::beep();
        return;
    }
    // Computed once, before either line changes, so both ends land on the same point. Lines
    // (0,0)-(4,0) and (5,1)-(5,6) cross at (5,0), and the ends (4,0) and (5,1) move there.
    const std::optional<KRVPoint> crossing = KRVLineCrossing(*lines[0], *lines[1]);
    if (!crossing)
        return;
    for (const std::shared_ptr<KRVPolygon>& line : lines)
        KRVMoveNearerEndOfLine(*line, *crossing);
}
