/*
 * Lends the view's section to the shared search palette while the sheet is up, then orders the
 * palette out and empties it whatever the return code.
 */
#include "commands/sheets/KRVShowPredicatePaletteCommand.h"

#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "ui/panels/KRVEditSheets.h"

void KRVShowPredicatePaletteCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView* view)
{
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || !view)
        return;
    auto& editor = sharedPredicatePaletteController();
    // A view without a section leaves the palette as it was and begins no sheet.
    if (!view->sectionItem())
        return;
    editor.setContentObject(view->sectionItem());
    beginEditSheet(editor, view);
}

void KRVShowPredicatePaletteCommand::sheetDidEnd(int returnCode)
{
    (void)returnCode;
    auto& editor = sharedPredicatePaletteController();
    editor.orderOut();
    editor.setContentObject(nullptr);
}
