/*
 * Keeps a list of document windows in a menu with no list of its own: a property on each added
 * action marks it, so update can delete the old items and documentItems can find the present ones.
 * Items hold their documents weakly, and choosing one goes through bringToFront, which ignores a
 * document that is gone.
 */
#include "commands/core/KRVWindowsMenu.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"

#include <QAction>
#include <QMenu>

namespace {

// Marks the items of the list, which the menu's own items lack.
constexpr const char* windowsMenuDocumentProperty = "windowsMenuDocument";

bool windowsMenuIsListItem(const QAction* item)
{
    // An action without the property gives an invalid variant, which reads as false.
    return item->property(windowsMenuDocumentProperty).toBool();
}

} // namespace

KRVWindowsMenu::KRVWindowsMenu(QMenu& menu) : m_menu(&menu)
{
    m_showing = QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this] { update(); });
}

KRVWindowsMenu::~KRVWindowsMenu()
{
    // The connection's context is the menu, which can outlive this object, while the lambda uses
    // this.
    QObject::disconnect(m_showing);
}

void KRVWindowsMenu::update()
{
    if (!m_menu)
        return;
    // actions() returns a list of its own, so deleting items, which removes them from the menu,
    // does not disturb the loop.
    for (QAction* item : m_menu->actions())
        if (windowsMenuIsListItem(item))
            delete item;

    KRVDocumentController& documents = KRVDocumentController::sharedDocumentController();
    const std::shared_ptr<KRVDocument> front = documents.currentDocument();
    bool first = true;
    for (const std::shared_ptr<KRVDocument>& document : documents.documents()) {
        const KRVDrawWindowController* controller = document->drawWindowController();
        if (!controller || !controller->isWindowLoaded())
            continue;
        // Added only with the first item, so no separator is left alone, and marked so that the
        // next update deletes it too.
        if (first) {
            m_menu->addSeparator()->setProperty(windowsMenuDocumentProperty, true);
            first = false;
        }
        // Menus show "&" as a mnemonic sign unless doubled.
        QAction* item =
            m_menu->addAction(document->displayName().replace(u'&', QStringLiteral("&&")));
        item->setProperty(windowsMenuDocumentProperty, true);
        item->setCheckable(true);
        item->setChecked(document == front);
        QObject::connect(item, &QAction::triggered, item,
                         [weak = std::weak_ptr<KRVDocument>(document), item] {
                             // Choosing the front window leaves it checked, as it stays in front.
                             item->setChecked(true);
                             bringToFront(weak.lock());
                         });
    }
}

QList<QAction*> KRVWindowsMenu::documentItems() const
{
    QList<QAction*> items;
    if (!m_menu)
        return items;
    for (QAction* item : m_menu->actions())
        if (windowsMenuIsListItem(item) && !item->isSeparator())
            items.append(item);
    return items;
}

void KRVWindowsMenu::bringToFront(const std::shared_ptr<KRVDocument>& document)
{
    KRVDrawWindowController* controller = document ? document->drawWindowController() : nullptr;
    if (!controller)
        return;
    KRVDrawWindow* window = controller->window();
    // Clears the minimized flag alone, so a window that was also maximized comes back maximized.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    controller->showWindow();
}
