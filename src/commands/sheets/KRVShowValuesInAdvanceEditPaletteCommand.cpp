/*
 * Lends the manager of preset values to the shared editor while the sheet is up. Both ways of
 * ending the sheet are treated alike: the editor is ordered out and emptied, and nothing is
 * posted.
 */
#include "commands/sheets/KRVShowValuesInAdvanceEditPaletteCommand.h"

#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "shapes/KRVDrawingView.h"
#include "ui/panels/KRVEditSheets.h"

void KRVShowValuesInAdvanceEditPaletteCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || !view)
        return;
    auto& editor = sharedValuesInAdvanceEditPaletteController();
    editor.setContentObject(general->valuesInAdvanceManager());
    beginEditSheet(editor, view);
}

void KRVShowValuesInAdvanceEditPaletteCommand::sheetDidEnd(int returnCode)
{
    (void)returnCode;
    auto& editor = sharedValuesInAdvanceEditPaletteController();
    editor.orderOut();
    editor.setContentObject(nullptr);
}
