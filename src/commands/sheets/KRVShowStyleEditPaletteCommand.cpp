/*
 * Opens the shared style editor on the style manager and, after OK, puts the current index back in
 * range before anyone is told of the change.
 */
#include "commands/sheets/KRVShowStyleEditPaletteCommand.h"

#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVDrawingView.h"
#include "ui/panels/KRVEditSheets.h"

void KRVShowStyleEditPaletteCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView* view)
{
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || !view)
        return;
    auto& editor = sharedStyleEditNibController();
    editor.setContentObject(general->styleManager());
    beginEditSheet(editor, view);
}

void KRVShowStyleEditPaletteCommand::sheetDidEnd(int returnCode)
{
    auto& editor = sharedStyleEditNibController();
    const std::shared_ptr<KRVStyleManager> manager = editor.editManager();
    editor.orderOut();
    editor.setContentObject(nullptr);
    if (returnCode != 1 || !manager)
        return;
    // Styles may have been deleted in the sheet: with 3 left and a current index of 4, the index
    // becomes 2. This precedes the post, so observers find a corrected index.
    if (manager->currentIndex() >= manager->stylesCount())
        manager->setCurrentIndex(manager->stylesCount() - 1);
    pf::NotificationCenter::defaultCenter().post(KRVStylesDidChangeNotification, manager);
}
