#pragma once

#include "platform/ApplicationOwned.h"

#include <QMenu>
#include <QString>
#include <QVariantList>

#include <map>
#include <memory>

class KRVCommandManager;
class KRVDrawingView;
class QAction;
namespace pf {
struct Event;
}

// The context menus of the graphic and layout views. The general menus come from the
// bundle's "contextMenuList": an array of {"menuName": the menu's name and title,
// "menuItemList": command names in order, "separator" for a line}; the views use the names
// "create", "create_shift", "edit", "edit_selected_1" and "edit_selected_2_area". Choosing an
// item switches to its tool by name.
//
// Which menu a click opens: that of the shape edited in place (its element menu), else that
// of the running tool (with Cancel at its end while the tool tracks the mouse: Cancel ends
// the tracking and drops what the tool was drawing), else a general menu by the selection
// and the Shift key. The items of
// the general menus and of the element menus of polygons ("polygonContextMenu") and splines
// ("splineContextMenu") are enabled by tag when the menu is about to show.
class KRVContextMenuManager {
public:
    KRVContextMenuManager();
    ~KRVContextMenuManager();
    KRVContextMenuManager(const KRVContextMenuManager&) = delete;
    KRVContextMenuManager& operator=(const KRVContextMenuManager&) = delete;

    // The registry whose tags the items take; set it before the menus are built.
    KRVCommandManager* commandManager() const { return m_commandManager; }
    void setCommandManager(KRVCommandManager* manager) { m_commandManager = manager; }

    // Builds the menus from the bundle's property list of that name; false when it is missing
    // or no array (no menus then).
    bool setUpContextMenuFromPlistName(const QString& name);
    // Builds the menus from the entries: an entry that is no dictionary with a name is
    // skipped, an item that is no string too; a later menu of one name replaces the earlier.
    void setUpContextMenuFromArray(const QVariantList& menus);
    // The general menu of that name; none when there is no such menu.
    QMenu* contextMenuNamed(const QString& name) const;

    // The view's entry for a secondary click: the menu to show at once, none for no menu.
    // The view is remembered as the current view.
    QMenu* contextMenuWithEvent(const pf::Event& event, KRVDrawingView* view);

    // The action of the general menus' items.
    void contextMenuAction(const QAction* item);
    // A running tool's own menu asks for the tool to run again in the view, without an event.
    void actionCurrentCommandFromCommandContextMenuAtView(KRVDrawingView* view);

    // Whether the item is enabled, in the current view of the application's current document
    // (every item is, without one).
    bool validateMenuItem(const QAction* item) const;
    bool validateMenuItem(const QAction* item, KRVDrawingView* view) const;
    // Enables the items of a general or element menu.
    void validateMenu(QMenu& menu) const;

    KRVDrawingView* currentView() const { return m_currentView; }
    void setCurrentView(KRVDrawingView* view) { m_currentView = view; }

private:
    // The running tool's menu, with Cancel at its end while the tool tracks the mouse.
    QMenu* runningToolMenu(QMenu* toolMenu);

    KRVCommandManager* m_commandManager = nullptr;
    KRVDrawingView* m_currentView = nullptr;
    // The application's delegate, which holds this manager, outlives the application object.
    std::map<QString, pf::ApplicationOwned<QMenu>> m_contextMenuDic;
    // The menu of a tracking tool without a menu of its own: Cancel alone. Its Cancel and a
    // separator are lent to the tool's own menu while that shows.
    pf::ApplicationOwned<QMenu> m_trackingMenu;
    QAction* m_trackingSeparator = nullptr;
    QAction* m_cancelTrackingItem = nullptr;
};
