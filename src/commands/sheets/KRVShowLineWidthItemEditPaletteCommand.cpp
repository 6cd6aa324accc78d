/*
 * Opens the shared line width editor with the manager as its content, then turns an accepted sheet
 * into two posts. Between the two halves the editor alone keeps the manager for the tool.
 */
#include "commands/sheets/KRVShowLineWidthItemEditPaletteCommand.h"

#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/panels/KRVEditSheets.h"
#include "view/KRVSelectManager.h"

void KRVShowLineWidthItemEditPaletteCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || !view)
        return;
    auto& editor = sharedLineWidthItemEditNibController();
    const std::shared_ptr<KRVShape> first =
        view->selectManager() ? view->selectManager()->selectedFirstShape() : nullptr;
    editor.setContentObject(general->lineWidthManager());
    // A view without a selection manager counts as one with nothing selected: both pass null here.
    editor.selectEntryOfItem(first ? first->lineWidthItem() : nullptr);
    beginEditSheet(editor, view);
}

void KRVShowLineWidthItemEditPaletteCommand::sheetDidEnd(int returnCode)
{
    auto& editor = sharedLineWidthItemEditNibController();
    // Copied out first, because the editor is emptied on OK as well as on Cancel and the posts
    // come after that.
    const std::shared_ptr<KRVLineWidthManager> manager = editor.editManager();
    editor.orderOut();
    editor.setContentObject(nullptr);
    if (returnCode != 1)
        return;
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    center.post(QStringLiteral("lineWidthItemsDidChange"), manager);
    center.post(KRVRequestRefreshViewNotification, manager);
}
