/*
 * Builds the pick tools' context menu on demand and lets its item set the copy flag before asking
 * the running action to stop.
 */
#include "commands/modify/KRVCopyInPickCommand.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "view/KRVCursor.h"

KRVCopyInPickCommand::KRVCopyInPickCommand(QString menuTitle, bool menuFont)
    : m_menuTitle(std::move(menuTitle)), m_menuFont(menuFont)
{
    setCommandCursor(KRVCursor::mouseDragCursor());
}

QMenu* KRVCopyInPickCommand::commandContextMenu(KRVDrawingView*)
{
    // Null comes back while menus cannot be made and none was built earlier.
    if (m_contextMenu.get() || !KRVCanMakeMenus())
        return m_contextMenu.get();
    auto* menu = new QMenu(m_menuTitle);
    if (m_menuFont)
        KRVSetContextMenuFont(*menu);
    KRVAddToolContextMenuItem(*menu, QStringLiteral("copy"), [this] { copyInPick(); });
    m_contextMenu.reset(menu);
    return menu;
}

void KRVCopyInPickCommand::copyInPick()
{
    m_copy = true;
    setStopAction(true);
}
