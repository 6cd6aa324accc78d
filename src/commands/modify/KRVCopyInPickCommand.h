#pragma once

#include "commands/core/KRVCommand.h"
#include "platform/AffineTransform.h"
#include "platform/ApplicationOwned.h"

#include <QMenu>

// What the tools that map the selection by points picked with the mouse share: a context menu
// with the one item "copy", which switches the running pick to copy mode and ends it at once,
// and the working transform. The menu is made on first use and kept.
class KRVCopyInPickCommand : public KRVCommand {
public:
    QMenu* commandContextMenu(KRVDrawingView* view) override;

protected:
    // The menu's title, and whether it takes the context menus' font.
    KRVCopyInPickCommand(QString menuTitle, bool menuFont);

    // The menu's item: copy mode, and the running pick ends.
    void copyInPick();

    pf::AffineTransform m_baseform;
    // Leave mapped copies; off at the start of every action.
    bool m_copy = false;

private:
    QString m_menuTitle;
    bool m_menuFont;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
