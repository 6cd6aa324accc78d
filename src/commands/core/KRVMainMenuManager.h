#pragma once

#include "platform/ApplicationOwned.h"

#include <QMenuBar>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class KRVAppDelegate;
class KRVDrawWindowController;
class KRVDrawingView;
class KRVSelectManager;
class KRVWindowsMenu;
class QAction;
class QMenu;

// The application's main menu: the standard menus (application, File, Edit, line colours,
// Window, which lists the open document windows) with their fixed key equivalents, and the menus of
// tools the bundle's "mainMenuAddNewItemList" adds: an array of {"menuTitle", "menuIndex": the
// place in the menu bar, "menuItemArray": items}, each item {"menuItemTitle": a command name or
// "separatorItem", optional "menuItemArray": a submenu}. A tool's item carries the command
// name as its data and its tag, takes the tool's first short-cut key as its key equivalent and
// is enabled by its tag and the selection when its menu is about to show.
//
// Of the standard items, Page Setup…, Print…, the line colours and the rulers switch at the
// end of the added View menu ("Show Rulers", reading "Hide Rulers" while they show) act on the
// window of the current document (and beep without one); the find items act on the find field of
// the text area edited in place and are disabled while none is; Undo and Redo are enabled
// exactly while there is a step to take back or do again; the spelling items and Hide Others
// are always disabled.
class KRVMainMenuManager {
public:
    KRVMainMenuManager();
    ~KRVMainMenuManager();
    KRVMainMenuManager(const KRVMainMenuManager&) = delete;
    KRVMainMenuManager& operator=(const KRVMainMenuManager&) = delete;

    // The delegate whose managers the menu reads and through which items switch tools.
    KRVAppDelegate* appDelegate() const { return m_appDelegate; }
    void setAppDelegate(KRVAppDelegate* delegate) { m_appDelegate = delegate; }

    // The key texts the standard items use, with the items' untranslated titles, in menu
    // order.
    const std::vector<std::pair<QString, QString>>& menusShortCutKeyDic() const
    {
        return m_menusShortCutKeyDic;
    }
    // The untranslated title of the standard item that uses the key text; null for none.
    QString menuItemNameFromShortCutKey(const QString& key) const;

    // The menu bar; none without a widget application.
    QMenuBar* mainMenu() const { return m_mainMenu.get(); }
    // The standard item of that untranslated title ("Save"), for its window to connect; none
    // for a title of no standard item.
    QAction* standardMenuItem(const QString& title) const;
    // The list of the open document windows in the Window menu; none without a menu bar.
    KRVWindowsMenu* windowsMenu() const { return m_windowsMenu.get(); }

    // Gives every item of the menu bar, and the standard menus' own titles, the translation of
    // its title in "LocalizableMenuName".
    void makeLocalizedStringOfExistingMenu();
    void makeLocalizedStringOfMenu(QMenu& menu);
    // Adds the menus of the bundle's list of that name; false when it is missing or no array.
    bool createNewMenuFromPlistName(const QString& name);
    // Adds the menus: an entry that is no dictionary with a title is skipped, as is an item
    // without a title.
    void createNewMenuFromArray(const QVariantList& menus);
    void createMenuItemToMenu(QMenu& menu, const QVariantMap& dictionary);

    // Key equivalents from the short-cut table, for the items of a menu and its submenus, or
    // of one item; items that stand for no tool keep theirs.
    void setUpMenuKeyEquivalent(QMenu& menu);
    void setUpMenuItemKeyEquivalent(QAction* item);
    void upDateMainMenuKeyEquivalent();

    // The action of every tool item: its show-panel check mark, then the switch.
    void changeCurrentCommandFromMenu(QAction* item);
    // The first item of the menu bar's menus (not of deeper submenus) that stands for the
    // tool; none for none.
    QAction* menuItemFromRepresentedObject(const QString& commandName) const;
    // Whether the item is enabled, by its tag and the selection of the current view of the
    // application's current document (without one, nothing is selected), and then by whether
    // its tool finds something to work on in that selection.
    bool validateMenuItem(const QAction* item) const;
    bool validateMenuItem(const QAction* item, KRVDrawingView* view) const;
    // The check mark of a show-panel item follows the panel manager; other items are left.
    void setUpShowPanelMenuItem(QAction* item) const;

private:
    // What an item's tag asks of the selection: one shape (100s), any (200s), two areas or two
    // open paths (300s), several (401), groups of one class (402), two segments (404).
    static bool selectionRuleOfTag(long tag, const KRVSelectManager& selection);
    void buildStandardMenus();
    void connectApplicationItems();
    void connectDocumentWindowItems();
    void connectWindowItem(QAction* item, std::function<void(KRVDrawWindowController&)> action);
    // Adds "Show Rulers" at the end of the menu.
    void addRulersItem(QMenu& menu);
    void connectFindItems();
    // Undo and Redo are enabled while they have a step to take, the find items while a text
    // area is edited in place.
    void validateStandardItems() const;
    QMenu* addStandardMenu(const QString& title);
    void addStandardItem(QMenu& menu, const QString& title, const QString& key);
    void validateMenu(QMenu& menu) const;
    // The tool items of the menu and of its submenus, by their tags and the view's selection.
    void validateToolItems(QMenu& menu, KRVDrawingView* view) const;

    KRVAppDelegate* m_appDelegate = nullptr;
    std::vector<std::pair<QString, QString>> m_menusShortCutKeyDic;
    // The application's delegate, which holds this manager, outlives the application object.
    pf::ApplicationOwned<QMenuBar> m_mainMenu;
    std::unique_ptr<KRVWindowsMenu> m_windowsMenu;
};
