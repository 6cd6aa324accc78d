#pragma once

#include <QList>
#include <QMenu>
#include <QPointer>

#include <memory>

class KRVDocument;
class QAction;

// The list of the open document windows at the end of the Window menu, as desktop programs
// keep it: a separator, then one checkable item per document whose window is built, in the
// order the documents opened, titled with the document's name, the document in front checked.
// Choosing an item brings its window to the front (out of the Dock or taskbar when
// minimized).
//
// The list is made again each time the menu is about to show, so it follows documents
// opened, closed and renamed by Save As without hearing of each.
class KRVWindowsMenu {
public:
    // Keeps the list at the end of the menu, after the items it has now.
    explicit KRVWindowsMenu(QMenu& menu);
    ~KRVWindowsMenu();
    KRVWindowsMenu(const KRVWindowsMenu&) = delete;
    KRVWindowsMenu& operator=(const KRVWindowsMenu&) = delete;

    // Makes the list again from the open documents.
    void update();
    // The items of the documents, in menu order.
    QList<QAction*> documentItems() const;
    // Brings the document's window to the front, built and shown when it was not.
    static void bringToFront(const std::shared_ptr<KRVDocument>& document);

private:
    // The menu bar owns the menu, and may go first when the application ends.
    QPointer<QMenu> m_menu;
    QMetaObject::Connection m_showing;
};
