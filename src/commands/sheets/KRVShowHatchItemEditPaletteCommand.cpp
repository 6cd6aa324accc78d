/*
 * Fills the shared hatch editor, settles which hatch is chosen in its list and begins the sheet;
 * the sheet's end posts in the manager's name. The choice is made in the editor's own list, so the
 * manager has to be handed over first.
 */
#include "commands/sheets/KRVShowHatchItemEditPaletteCommand.h"

#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/panels/KRVEditSheets.h"
#include "view/KRVSelectManager.h"

void KRVShowHatchItemEditPaletteCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                              KRVDrawingView* view)
{
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || !view)
        return;
    auto& editor = sharedHatchItemEditNibController();
    const std::shared_ptr<KRVShape> first =
        view->selectManager() ? view->selectManager()->selectedFirstShape() : nullptr;
    editor.setContentObject(general->hatchManager());
    auto& items = editor.itemsController();
    // An empty list has no entry 0 to fall back on, so nothing is chosen then.
    if (!items.arrangedObjects().empty()) {
        const std::shared_ptr<KRVHatchItem> hatch = first ? first->hatchItem() : nullptr;
        if (hatch)
            items.setSelectedObject(hatch);
        else
            items.setSelectionIndex(0);
        // Asked of the list, not of the shape, so that the fallback entry is refreshed too.
        if (const std::shared_ptr<KRVHatchItem> chosen = items.selectedObjectAs<KRVHatchItem>())
            chosen->doChangeValue();
    }
    beginEditSheet(editor, view);
}

void KRVShowHatchItemEditPaletteCommand::sheetDidEnd(int returnCode)
{
    auto& editor = sharedHatchItemEditNibController();
    const std::shared_ptr<KRVHatchManager> manager = editor.editManager();
    editor.orderOut();
    if (returnCode == 1) {
        pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
        center.post(KRVHatchItemsDidChangeNotification, manager);
        center.post(KRVHatchItemPropetiesDidChangeNotification, manager);
    }
    // Emptied only after the posts, so the editor still has its content while they are sent.
    editor.setContentObject(nullptr);
}
