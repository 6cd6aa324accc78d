/*
 * Opens the section editor and, after OK, brings what depends on the section up to date. The tool
 * keeps the section itself, because the steps after the sheet work on it once the editor has been
 * emptied.
 */
#include "commands/sheets/KRVShowSectionItemEditPaletteCommand.h"

#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/panels/KRVEditSheets.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

void KRVShowSectionItemEditPaletteCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || !view)
        return;
    auto& editor = sharedSectionItemEditNibController();
    m_sectionItem = view->sectionItem();
    if (!m_sectionItem)
        return;
    editor.setContentObject(m_sectionItem);
    beginEditSheet(editor, view);
}

void KRVShowSectionItemEditPaletteCommand::sheetDidEnd(int returnCode)
{
    auto& editor = sharedSectionItemEditNibController();
    editor.orderOut();
    editor.setContentObject(nullptr);
    if (returnCode != 1 || !m_sectionItem)
        return;
    postCoordinateValueDidChange();
    m_sectionItem->setTransform();
    // Comes after the transforms are rebuilt, since a redraw before that would still use the old
    // ones.
    if (const std::shared_ptr<KRVTabViewItem>& tab = m_sectionItem->tabViewItem())
        tab->refreshGraphicView();
    // The window is reached through the section's own manager, as the tool has no document outside
    // a run. If either link is missing, the tab bar is left alone.
    const std::shared_ptr<KRVGeneralManager> general = m_sectionItem->generalManager();
    if (KRVDrawWindowController* window = general ? general->drawWindowController() : nullptr)
        window->sectionTabView().fitSegments();
}

void KRVShowSectionItemEditPaletteCommand::postCoordinateValueDidChange()
{
    pf::NotificationCenter::defaultCenter().post(KRVCoordinateValueDidChangeNotification,
                                                 m_sectionItem);
}
