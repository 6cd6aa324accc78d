#include "commands/modify/KRVEditPolygonMoveElementByNumberCommand.h"

#include "commands/modify/KRVEditedElementMoves.h"
#include "ui/palettes/KRVElementMovePaletteController.h"
#include "ui/palettes/KRVModalPaletteController.h"

void KRVEditPolygonMoveElementByNumberCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    if (!view)
        return;
    KRVElementMovePaletteController& palette =
        KRVElementMovePaletteController::sharedElementMovePaletteController();
    const long code = palette.runModal();
    if (code == KRVNumericPaletteController::cancelCode ||
        code == KRVModalPaletteController::windowGoneCode)
        return;
    KRVSize offset;
    palette.getDistance(offset);
    KRVMoveEditedElements(*view, offset);
}
