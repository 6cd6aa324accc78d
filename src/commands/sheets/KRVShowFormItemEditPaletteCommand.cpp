/*
 * Edits the paper form in the shared editor and, on OK, has the document and then the tool
 * announce the change. The action remembers the document, since the editor is given only the form
 * item and the sheet ends after the run is over.
 */
#include "commands/sheets/KRVShowFormItemEditPaletteCommand.h"

#include "app/KRVDocument.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVDrawingView.h"
#include "ui/panels/KRVEditSheets.h"

void KRVShowFormItemEditPaletteCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                             KRVDrawingView* view)
{
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || !view)
        return;
    auto& editor = sharedFormItemEditNibController();
    editor.setContentObject(general->formItem());
    m_document = document();
    beginEditSheet(editor, view);
}

void KRVShowFormItemEditPaletteCommand::sheetDidEnd(int returnCode)
{
    auto& editor = sharedFormItemEditNibController();
    editor.setContentObject(nullptr);
    editor.orderOut();
    if (returnCode != 1)
        return;
    // The reference is weak: a document closed under the sheet is skipped, while the two posts
    // below still go out.
    if (const std::shared_ptr<KRVDocument> owner = m_document.lock())
        owner->shouldChangePrintInfo(std::nullopt);
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    center.post(KRVPrintInfoDidChangeNotification, this);
    center.post(KRVRequestRefreshViewNotification, this);
}
