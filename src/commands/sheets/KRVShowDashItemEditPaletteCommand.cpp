/*
 * Runs the shared dash editor in two halves: the action fills it and begins the sheet, and the
 * sheet's end takes the manager back, empties the editor and posts the changes. The editor itself
 * carries the manager from one half to the other, so the tool keeps no state of its own.
 */
#include "commands/sheets/KRVShowDashItemEditPaletteCommand.h"

#include "platform/NotificationCenter.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/panels/KRVEditSheets.h"
#include "view/KRVSelectManager.h"

void KRVShowDashItemEditPaletteCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                             KRVDrawingView* view)
{
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || !view)
        return;
    auto& editor = sharedDashItemEditNibController();
    const std::shared_ptr<KRVShape> first =
        view->selectManager() ? view->selectManager()->selectedFirstShape() : nullptr;
    editor.setContentObject(general->dashManager());
    editor.selectEntryOfItem(first ? first->dashItem() : nullptr);
    beginEditSheet(editor, view);
}

void KRVShowDashItemEditPaletteCommand::sheetDidEnd(int returnCode)
{
    auto& editor = sharedDashItemEditNibController();
    // Taken before the editor is emptied, so that the posts below still have the manager to name
    // as their sender.
    const std::shared_ptr<KRVDashManager> manager = editor.editManager();
    editor.orderOut();
    editor.setContentObject(nullptr);
    if (returnCode != 1)
        return;
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    center.post(KRVDashItemsDidChangeNotification, manager);
    center.post(KRVRequestRefreshViewNotification, manager);
}
