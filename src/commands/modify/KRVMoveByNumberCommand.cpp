/*
 * Moves or copies the selection by distances typed into a modal palette. The view's timer decides
 * which palette opens: the element one while it runs, otherwise the one that also gives a copy
 * count. Cancelling either ends the command before anything is changed. Applying the answer to
 * whole shapes is kept apart in moveSelectedShapes, which needs no palette.
 */
#include "commands/modify/KRVMoveByNumberCommand.h"

#include "commands/modify/KRVSelectionMoves.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "ui/palettes/KRVElementMovePaletteController.h"
#include "ui/palettes/KRVMovePaletteController.h"
#include "view/KRVSelectManager.h"

void KRVMoveByNumberCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                  KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    if (view->isTimerDoing()) {
        moveElementByNumberWithEvent(event, view);
        return;
    }
    KRVMovePaletteController& palette = KRVMovePaletteController::sharedMovePaletteController();
    if (palette.runModal() == KRVNumericPaletteController::cancelCode)
        return;
    KRVSize distance;
    int copies = 0;
    palette.getDistance(distance, copies);
    moveSelectedShapes(*view, distance, copies);
}

void KRVMoveByNumberCommand::moveSelectedShapes(KRVDrawingView& view, KRVSize distance, long copies)
{
    const std::vector<std::shared_ptr<KRVShape>> shapes = KRVSelectedShapesOfView(view);
    // For a distance of (10, 0), a count of 0 moves the shapes by 10, while a count of 3 leaves
    // them in place and puts copies at 10, 20 and 30.
    if (copies == 0)
        KRVMoveShapesBySize(shapes, distance);
    else
        setUpShapes(KRVMovedCopies(shapes, distance, copies, KRVCopyOrder::GenerationByGeneration),
                    &view);
    postSelectedShapeMoveingDidChange();
}

void KRVMoveByNumberCommand::moveElementByNumberWithEvent(const pf::Event*, KRVDrawingView* view)
{
    if (!view)
        return;
    const KRVRect rect = KRVElementRectOfView(*view);
    KRVElementMovePaletteController& palette =
        KRVElementMovePaletteController::sharedElementMovePaletteController();
    // Cancelled: the rectangle stays for another tool.
    if (palette.runModal() == KRVNumericPaletteController::cancelCode)
        return;
    KRVSize distance;
    // This palette gives a distance and no copy count, so elements are moved, not copied.
    palette.getDistance(distance);
    if (checkTheDistance() < 0)
        return;
    KRVMoveElementsInRect(*this, *view, distance, rect);
}
