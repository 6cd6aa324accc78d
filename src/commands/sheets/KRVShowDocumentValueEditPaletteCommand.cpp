/*
 * Hands the document itself to the shared value editor and, when the sheet ends with OK, takes it
 * back from there to refresh the window.
 */
#include "commands/sheets/KRVShowDocumentValueEditPaletteCommand.h"

#include "app/KRVDocument.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVDrawingView.h"
#include "ui/panels/KRVEditSheets.h"
#include "view/KRVDrawWindowController.h"

void KRVShowDocumentValueEditPaletteCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || !view)
        return;
    auto& editor = sharedDocumentValueEditPaletteController();
    editor.setContentObject(document());
    beginEditSheet(editor, view);
}

void KRVShowDocumentValueEditPaletteCommand::sheetDidEnd(int returnCode)
{
    auto& editor = sharedDocumentValueEditPaletteController();
    // The document comes from the editor, so it must be read before the content is set to null.
    // When it is null, OK does no more than Cancel does.
    const std::shared_ptr<KRVDocument> owner = editor.contentObject();
    if (returnCode == 1 && owner) {
        if (KRVDrawWindowController* window = owner->drawWindowController())
            window->refreshCurrentGraphicView();
        owner->setDateOfDocument(std::nullopt);
    }
    editor.orderOut();
    editor.setContentObject(nullptr);
}
