#include "platform/Menu.h"

#include <QAction>
#include <QStyleOptionMenuItem>

namespace pf {

void Menu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    // Only the key text the menu added after the title; a title that brings its own tab
    // brings its own key text, written for the menu.
    if (!option || !action || action->text().contains(u'\t') || action->shortcut().isEmpty())
        return;
    const qsizetype tab = option->text.lastIndexOf(u'\t');
    if (tab < 0)
        return;
    QString key = option->text.mid(tab + 1);
    option->text = option->text.left(tab + 1) + key.replace(u'&', QStringLiteral("&&"));
}

} // namespace pf
