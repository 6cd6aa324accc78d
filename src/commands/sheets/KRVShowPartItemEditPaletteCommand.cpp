/*
 * Lends the part manager to the shared part editor for as long as the sheet is up. The return code
 * is ignored because nothing is posted from here: OK and Cancel both just order the editor out and
 * empty it.
 */
#include "commands/sheets/KRVShowPartItemEditPaletteCommand.h"

#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVDrawingView.h"
#include "ui/panels/KRVEditSheets.h"

void KRVShowPartItemEditPaletteCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                             KRVDrawingView* view)
{
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || !view)
        return;
    auto& editor = sharedPartItemEditNibController();
    editor.setContentObject(general->partItemManager());
    beginEditSheet(editor, view);
}

void KRVShowPartItemEditPaletteCommand::sheetDidEnd(int returnCode)
{
    (void)returnCode;
    auto& editor = sharedPartItemEditNibController();
    editor.orderOut();
    editor.setContentObject(nullptr);
}
