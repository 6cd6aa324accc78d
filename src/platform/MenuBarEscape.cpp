#include "platform/MenuBarEscape.h"

#include "platform/ApplicationFilter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace pf {

namespace {

// A menu of a menu bar shown by itself: no other menu is open, so it is no submenu now.
bool isOpenFromMenuBar(const QMenu& menu)
{
    const QList<QObject*> holders = menu.menuAction()->associatedObjects();
    if (std::none_of(holders.begin(), holders.end(),
                     [](const QObject* holder) { return qobject_cast<const QMenuBar*>(holder); }))
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.begin(), windows.end(), [&menu](const QWidget* window) {
        return window != &menu && window->isVisible() && qobject_cast<const QMenu*>(window);
    });
}

class EscapeClosesMenuBarMenus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || !menu->isVisible() || !isOpenFromMenuBar(*menu))
            return false;
        // Closed as a click outside closes it: the focus goes back where it was.
        menu->close();
        return true;
    }
};

} // namespace

void installEscapeClosesMenuBarMenus()
{
    installApplicationFilterOnce<EscapeClosesMenuBarMenus>();
}

} // namespace pf
