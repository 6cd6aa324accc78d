/*
 * Duplicates the view's selected shapes, one copy of each, and hands all the copies to setUpShapes
 * together; without a view it ends at once.
 */
#include "commands/modify/KRVOffsetCopyCommand.h"

#include "commands/modify/KRVSelectionMoves.h"
#include "shapes/KRVDrawingView.h"

void KRVOffsetCopyCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                KRVDrawingView* view)
{
    if (!view)
        return;
    const std::vector<std::shared_ptr<KRVShape>> shapes = KRVSelectedShapesOfView(*view);
    if (shapes.empty())
        return;
    setUpShapes(KRVMovedCopies(shapes, offset(), 1, KRVCopyOrder::ShapeByShape), view);
}
