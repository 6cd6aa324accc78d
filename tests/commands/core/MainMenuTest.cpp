/*
 * Checks the application's menu bar: where its items stand, which keys they carry, when they are
 * enabled and what choosing them does. The MainMenu fixture adds one small menu to a private
 * application and looks its items up by tool name. Most MainMenuWalk tests load the bundle's tool
 * menus instead, calling makeLocalizedStringOfExistingMenu before createNewMenuFromPlistName, then
 * descend through the bar recursively and hold what they meet against a rule or against the
 * bundle's list of commands. Enabling is tested by putting shapes into a SelectingView and asking
 * validateMenuItem about an item, which it judges by the item's tag or tool.
 */
#include "../../app/AppTestSupport.h"
#include "CommandTestSupport.h"
#include "MenuTestSupport.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVText.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "commands/core/KRVContextMenuManager.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVPanelManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "platform/Bundle.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

#include <map>

using namespace menutest;

namespace {

// Builds one entry in the map form that createNewMenuFromArray takes. A submenu goes under
// "menuItemArray", the same key a top-level menu uses for its items, so entries nest to any depth.
QVariantMap mainMenuItem(const char* name, QVariantList submenu = {})
{
    QVariantMap entry{{"menuItemTitle", QString::fromUtf8(name)}};
    // A plain item has no "menuItemArray" key at all, rather than one with an empty list.
    if (!submenu.isEmpty())
        entry.insert(QStringLiteral("menuItemArray"), submenu);
    return entry;
}

// The application's managers over preferences of their own, with one added menu of tools.
struct MainMenu : ::testing::Test {
    apptest::PrivateDelegate app;
    // Bound from app, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    KRVMainMenuManager& menus = app->mainMenuManager();

    MainMenu()
    {
        // Index 1 puts Draw second in the bar, ahead of File. The last map has an index but no
        // title, and would stand at 2 if it were not skipped. Among the items are tools with and
        // without keys, a separator, panel tools and a submenu, and the tests below rely on these
        // names.
        menus.createNewMenuFromArray({
            QVariantMap{{"menuTitle", "Draw"},
                        {"menuIndex", 1},
                        {"menuItemArray",
                         QVariantList{mainMenuItem("createRectangleByMouse"),
                                      mainMenuItem("createRectangleByNumber"),
                                      mainMenuItem("separatorItem"),
                                      mainMenuItem("subtractWithRemainOperation"),
                                      mainMenuItem("makeStringsLarger"), mainMenuItem("command"),
                                      mainMenuItem("showShortCutKeyEditPalette"),
                                      mainMenuItem("showLayerPanel"), mainMenuItem("noKeyTool"),
                                      mainMenuItem("nested", {mainMenuItem("deepTool")})}}},
            QVariantMap{{"menuIndex", 2}},
        });
    }

    // Asks the manager afresh at each call, so a test sees the item as it is now. The result is
    // null when the manager finds no item for the name.
    QAction* tool(const char* name) const
    {
        return menus.menuItemFromRepresentedObject(QString::fromLatin1(name));
    }
};

TEST_F(MainMenu, AddedMenusStandAtTheirPlaceWithTheToolsKeys)
{
    // Index 0 is the menu that was there before, 1 is Draw and 2 is File. The size is asserted
    // first because the next lines index up to 2.
    const QList<QAction*> bar = menus.mainMenu()->actions();
    ASSERT_GE(bar.size(), 3);
    EXPECT_EQ(bar[1]->text(), QStringLiteral("Draw"));
    EXPECT_EQ(bar[2]->text(), QStringLiteral("File")) << "the menu without a title is skipped";

    // The array given to the fixture holds no keys, so these come from what the application
    // already knows of each tool. The empty sequence in the last row stands for an item without a
    // short-cut.
    const struct {
        const char* tool;
        QKeySequence keys;
    } rows[] = {
        {"createRectangleByMouse", QKeySequence(Qt::Key_4)},
        {"createRectangleByNumber", QKeySequence(Qt::Key_5)},
        {"subtractWithRemainOperation", QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_S)},
        {"makeStringsLarger", QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {"noKeyTool", QKeySequence()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool);
        // The assertion ends the test on a missing item, before the next line would read through a
        // null pointer.
        ASSERT_TRUE(tool(row.tool));
        EXPECT_EQ(tool(row.tool)->shortcut(), row.keys);
    }
    // The fixture's entries carry no tag either: the manager supplies 400 for this tool, and a
    // tool it has no tag for gets 0.
    EXPECT_EQ(KRVMenuItemTag(tool("showShortCutKeyEditPalette")), 400);
    EXPECT_EQ(KRVMenuItemTag(tool("noKeyTool")), 0);
}

// A function key once came back as its last character: F5 claimed the key 5, which is another
// tool's short-cut.
TEST_F(MainMenu, ChangedKeysReachTheItemsOnUpdate)
{
    KRVShortCutManager& keys = app->shortCutManager();
    keys.setUpCommandListFromArray({QVariantMap{
        {"commandName", "createRectangleByMouse"}, {"tag", 1}, {"enableShortCut", true}}});
    // Writes into the manager's own entry. Neither this nor adjustShortCutDic touches the menu, so
    // the item keeps 4 until upDateMainMenuKeyEquivalent copies the new key over.
    keys.commandList()[0].shortCutKey = QStringLiteral("F5");
    keys.adjustShortCutDic();
    EXPECT_EQ(tool("createRectangleByMouse")->shortcut(), QKeySequence(Qt::Key_4))
        << "until the menu is updated";
    menus.upDateMainMenuKeyEquivalent();
    EXPECT_EQ(tool("createRectangleByMouse")->shortcut(), QKeySequence(Qt::Key_F5));
    // This tool is not in the array set up above, and the update must still leave its key as it
    // was.
    EXPECT_EQ(tool("createRectangleByNumber")->shortcut(), QKeySequence(Qt::Key_5));
}

// The lookup covers the items directly in the bar's menus and does not enter submenus: "nested" is
// found, while "deepTool" inside it gives null just as an unknown name does. A separator cannot be
// found by its entry's name either.
TEST_F(MainMenu, ItemsAreFoundOneLevelDeepOnly)
{
    ASSERT_TRUE(tool("nested"));
    EXPECT_TRUE(tool("nested")->menu());
    EXPECT_EQ(tool("deepTool"), nullptr);
    EXPECT_EQ(tool("separatorItem"), nullptr);
    EXPECT_EQ(tool("unknown"), nullptr);
}

// The key table maps a key text, such as "⌘S", to the title of the standard item that owns it.
// Modifiers are part of the text, with shift written before command, so a bare "S" belongs to no
// item and yields a null string.
TEST_F(MainMenu, StandardItemsKeepTheirKeysAndRefuseThemToTools)
{
    EXPECT_EQ(menus.menuItemNameFromShortCutKey(QStringLiteral("⌘S")), QStringLiteral("Save"));
    EXPECT_EQ(menus.menuItemNameFromShortCutKey(QStringLiteral("⇧⌘S")), QStringLiteral("Save As…"));
    EXPECT_TRUE(menus.menuItemNameFromShortCutKey(QStringLiteral("S")).isNull());
    // An exact count: giving a standard item a key, or taking one away, means changing this number
    // too.
    EXPECT_EQ(menus.menusShortCutKeyDic().size(), 29u);
    for (const auto& [key, title] : menus.menusShortCutKeyDic()) {
        SCOPED_TRACE(title.toStdString());
        const QAction* standard = menus.standardMenuItem(title);
        ASSERT_TRUE(standard);
        // The table and the items have to agree after the key text is converted to a Qt sequence.
        // The check for an empty sequence below matters because a text that converts to nothing
        // would otherwise match an item that has no key.
        EXPECT_EQ(standard->shortcut(), KRVShortCutManager::keySequenceFromShortCutKey(key));
        EXPECT_FALSE(standard->shortcut().isEmpty());
    }
    // The item is looked up by its plain title but carries a doubled "&", since Qt takes a single
    // one as the mark of a mnemonic and would not show it.
    EXPECT_EQ(menus.standardMenuItem(QStringLiteral("LineColor W&B"))->text(),
              QStringLiteral("LineColor W&&B"));
}

TEST_F(MainMenu, ChoosingAnItemSwitchesTheToolAndSetsItsPanelsCheckMark)
{
    // The item carries only the name of its tool, and the manager makes that tool the current
    // command. The name read back below shows that the right one was chosen.
    menus.changeCurrentCommandFromMenu(tool("command"));
    ASSERT_TRUE(app->commandManager().currentCommand());
    EXPECT_EQ(app->commandManager().currentCommand()->commandName(), QStringLiteral("command"));

    QAction* layers = tool("showLayerPanel");
    ASSERT_TRUE(layers->isCheckable());
    // The check mark is not bound to the panel's state: it is brought up to date by this call.
    // That is why it is called again after the panel flag changes, before the mark is read a
    // second time.
    menus.setUpShowPanelMenuItem(layers);
    EXPECT_TRUE(layers->isChecked()) << "the layer panel shows by default";
    app->panelManager().setIsShowPanel(QStringLiteral("isShowLayerPanel"), false);
    menus.setUpShowPanelMenuItem(layers);
    EXPECT_FALSE(layers->isChecked());
}

// Convert ▸ Text to Letters chosen for a text of the Text tool did nothing and said nothing: that
// text is one line of letters already. The item is unavailable unless a text area is selected.
TEST_F(MainMenu, TextToLettersIsUnavailableWithoutATextArea)
{
    SelectingView view;
    QObject owner;
    QAction* item = KRVMakeCommandMenuItem(QStringLiteral("convertTextToLetters"),
                                           &app->commandManager(), &owner);
    // The tool has to exist, or the rows that expect a disabled item could pass for the wrong
    // reason.
    ASSERT_TRUE(app->commandManager().commandFromName(QStringLiteral("convertTextToLetters")));
    const auto letter = std::make_shared<KRVLetter>();
    const auto textArea = std::make_shared<KRVText>();
    // KRVLetter is the text of the Text tool and KRVText the text area. The third and fifth rows
    // both select two shapes and differ in the outcome, so it is the kind of shape that decides
    // and not the number. One text area is enough, even beside a plain text.
    const struct {
        const char* name;
        KRVSelectManager::ShapeList selection;
        bool enabled;
    } rows[] = {
        {"nothing selected", {}, false},
        {"a text of the Text tool", {letter}, false},
        {"a text and a rectangle", {letter, area()}, false},
        {"a text area", {textArea}, true},
        {"a text and a text area", {letter, textArea}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view.select(row.selection);
        EXPECT_EQ(menus.validateMenuItem(item, &view), row.enabled);
    }
}

// How many connections the item's triggered signal has beyond the menus that show it: a menu
// hears each of its items, to close when one is chosen.
int ownReceivers(const QAction& item)
{
    // QObject::receivers is protected. Named through a derived struct it can be reached, and the
    // member pointer has the type of QObject itself, so it applies to an object that is no Peek.
    // No Peek is ever created.
    struct Peek : QObject {
        static int count(const QObject& object, const char* signal)
        {
            return (object.*(&Peek::receivers))(signal);
        }
    };
    int menus = 0;
    // The objects an action was added to may also be other widgets, for which the cast gives null
    // and adds 0. Each menu adds 1 for its own connection.
    for (const QObject* holder : item.associatedObjects())
        menus += qobject_cast<const QMenu*>(holder) != nullptr;
    // An item in one menu with one handler has 2 receivers, less 1 menu, which leaves 1. The
    // result is 0 when only menus listen.
    return Peek::count(item, SIGNAL(triggered(bool))) - menus;
}

// The whole main menu as the application builds it, the standard menus and the tool menus of
// the bundle, each validated as when it shows. An item without an action is an enabled item
// without a submenu that nothing but its menus hears when it is chosen. The item of a tool
// that is not built yet has one: it beeps.
TEST(MainMenuWalk, NoEnabledItemIsWithoutAnAction)
{
    {
        // Tries the measure on a known case first: one menu alone must give 0, and one added
        // handler 1. If a menu connected to its items in some other number, this would fail here
        // and not as a puzzling result in the walk.
        QMenu menu;
        QAction* idle = menu.addAction(QStringLiteral("idle"));
        EXPECT_EQ(ownReceivers(*idle), 0) << "the measure sees past the menu";
        QObject::connect(idle, &QAction::triggered, &menu, [] {});
        EXPECT_EQ(ownReceivers(*idle), 1);
    }

    apptest::PrivateDelegate app;
    KRVMainMenuManager& menus = app->mainMenuManager();
    menus.makeLocalizedStringOfExistingMenu();
    ASSERT_TRUE(menus.createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList")));
    BeepCounter counter;
    QStringList walked;
    bool toolWalked = false;
    // A lambda cannot name itself, so it is handed to itself as the second argument to recurse.
    const auto walk = [&](QMenu& menu, const auto& self) -> void {
        // Has to come before the actions are read, because handlers of this signal may change
        // which items are there or enabled.
        emit menu.aboutToShow();
        for (QAction* item : menu.actions()) {
            if (item->isSeparator())
                continue;
            // Such an item opens its submenu, so it needs no handler of its own and only its
            // contents are checked.
            if (item->menu()) {
                self(*item->menu(), self);
                continue;
            }
            // A disabled item cannot be chosen, so it may lack an action.
            if (!item->isEnabled())
                continue;
            SCOPED_TRACE(item->text().toStdString());
            walked.append(item->text());
            EXPECT_GT(ownReceivers(*item), 0) << "an enabled item without an action";
            const QString tool = KRVCommandNameOfMenuItem(item);
            toolWalked = toolWalked || !tool.isEmpty();
            // Only items whose tool the command manager cannot supply are triggered. Triggering
            // the others would start real work in the middle of the walk.
            if (!tool.isEmpty() && !app->commandManager().commandFromName(tool)) {
                // The counter runs through the whole walk, so the beep is measured as a difference
                // for this item alone.
                const int before = counter.beeps;
                item->trigger();
                EXPECT_EQ(counter.beeps, before + 1) << "a tool not built yet beeps";
            }
        }
    };
    for (QAction* top : menus.mainMenu()->actions())
        if (top->menu())
            walk(*top->menu(), walk);
    // Guards against a walk that passes because it met nothing. Since disabled items are never
    // added to the list, this also shows that these were enabled.
    for (const char* title :
         {"About Tralm", "Save", "Page Setup…", "Lines in Black and White", "Minimize"})
        EXPECT_TRUE(walked.contains(QString::fromUtf8(title))) << title;
    EXPECT_TRUE(toolWalked) << "the bundle's tool menus were walked";
}

// What a menu shows of a key text: a menu draws it as it draws a title, an "&" being the sign of
// a mnemonic and "&&" a shown "&".
QString shownKeyText(const QString& drawn)
{
    // Turns "&&" into "&" and drops a lone "&". For "&&" the first character sees the second,
    // which is appended while the index moves past it, so the pair counts once. The test for the
    // end comes before the look ahead, so a trailing "&" reads nothing beyond the text.
    QString shown;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        if (drawn[i] != u'&')
            shown += drawn[i];
        else if (i + 1 < drawn.size() && drawn[i + 1] == u'&')
            shown += drawn[++i];
    }
    return shown;
}

// The menu's description of an item, as it hands it to the style to draw.
struct MenuItemPeek : QMenu {
    static QStyleOptionMenuItem optionOf(const QMenu& menu, const QAction* item)
    {
        using Init = void (QMenu::*)(QStyleOptionMenuItem*, const QAction*) const;
        // The function is protected in QMenu, so it is named through the derived struct. Its
        // pointer type belongs to QMenu, which lets it be called on an ordinary menu that is no
        // MenuItemPeek.
        const Init init = &MenuItemPeek::initStyleOption;
        QStyleOptionMenuItem option;
        (menu.*init)(&option, item);
        return option;
    }
};

// Draw ▸ Dimensions ▸ Diameter Dimension showed no key: its key "&" was drawn as the sign of a
// mnemonic. Every item of the main menu with a key shows it as the key reads.
TEST(MainMenuWalk, EveryItemWithAKeyShowsIt)
{
    apptest::PrivateDelegate app;
    KRVMainMenuManager& menus = app->mainMenuManager();
    menus.makeLocalizedStringOfExistingMenu();
    ASSERT_TRUE(menus.createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList")));
    QStringList keys;
    // The return type is spelled out because the ASSERT below needs a function returning void.
    // When it fails, it leaves only the current call, and the walk goes on with the menu above.
    const auto walk = [&](QMenu& menu, const auto& self) -> void {
        for (QAction* item : menu.actions()) {
            // There is no skip after the descent: an item that opens a submenu is still checked if
            // it has a key.
            if (item->menu())
                self(*item->menu(), self);
            if (item->shortcut().isEmpty())
                continue;
            SCOPED_TRACE(item->text().toStdString());
            const QString key = item->shortcut().toString(QKeySequence::NativeText);
            const QString drawn = MenuItemPeek::optionOf(menu, item).text;
            // The option's text holds the title, a tab and then the key text. No tab means that
            // the menu draws no key at all.
            const qsizetype tab = drawn.indexOf(u'\t');
            ASSERT_GE(tab, 0) << "no key text";
            // For the key "&" the drawn text has to be "&&", which reads back as "&". A single one
            // would read back as an empty text and fail.
            EXPECT_EQ(shownKeyText(drawn.mid(tab + 1)), key);
            keys.append(key);
        }
    };
    for (QAction* top : menus.mainMenu()->actions())
        if (top->menu())
            walk(*top->menu(), walk);
    // Makes sure the walk met the keys most likely to go wrong, "&" among them, and did not pass
    // by finding no keys.
    for (const char* key : {"&", "%", "Ctrl+Shift+Z", "Alt+Shift+S", "Backspace"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key;
}

// The command names of the items of the menu and its submenus, each with the title of the
// menu bar's menu it is in.
void collectMenuTools(const QMenu& menu, const QString& topTitle, QMap<QString, QString>& tools)
{
    // Fills the map from tool name to top menu title. Submenus pass the same title down, so a tool
    // deep in Draw is still filed under "Draw". A tool that occurs twice keeps the title visited
    // last, as insert replaces the earlier value.
    for (const QAction* item : menu.actions()) {
        const QString name = KRVCommandNameOfMenuItem(item);
        // An item that opens a submenu is not counted as a way to reach a tool, even if it carries
        // a command name.
        if (!name.isEmpty() && !item->menu())
            tools.insert(name, topTitle);
        if (item->menu())
            collectMenuTools(*item->menu(), topTitle, tools);
    }
}

// The three-point arcs, two of the dimensions, Split and the cut along a line were once on no
// menu: a tool only in a pop-out of the tool panel or on no panel at all is one a user does not
// find. Every tool of the registry is on a menu, save the few below that the user reaches
// another way.
TEST(MainMenuWalk, EveryToolOfTheRegistryIsOnAMenu)
{
    // Each exception gives its reason, which is printed when the row no longer holds. The checks
    // below work both ways: a tool listed here must still be in the registry and must not be on a
    // menu, so putting one on a menu means removing its row.
    const std::map<QString, const char*> offMenu{
        {"command", "the base of every tool, with no work of its own"},
        {"grabHandMoveViewOnOtherMouse", "the middle mouse button runs it under any tool"},
        {"moveToAboveByArrowKey", "the arrow keys"},
        {"moveToBelowByArrowKey", "the arrow keys"},
        {"moveToLeftByArrowKey", "the arrow keys"},
        {"moveToRightByArrowKey", "the arrow keys"},
        {"editPolygonAddElement", "the element menu of the polygon edited in place"},
        {"editPolygonClose", "the element menu of the polygon edited in place"},
        {"editPolygonDivideElement", "the element menu of the polygon edited in place"},
        {"editPolygonMoveElementByDistanceAndDirection",
         "the element menus of the polygon and spline edited in place"},
        {"editPolygonMoveElementByMouse",
         "the element menus of the polygon and spline edited in place"},
        {"editPolygonMoveElementByNumber",
         "the element menus of the polygon and spline edited in place"},
        {"editSplineAddElement", "the element menu of the spline edited in place"},
        {"editSplineDivideElement", "the element menu of the spline edited in place"},
        {"moveElementByNumber", "the element menus' Move Points by Numbers does its work"},
        {"createSectionItem", "the section menu and button beside the sheet tabs"},
        {"removeSectionItem", "the section menu and button beside the sheet tabs"},
        {"selectSection", "the select tool picks sections in the layout view"},
        {"showUserDefaultsPanel", "Preferences… of the application menu"},
        {"testViewImage", "keeps a picture of the window that nothing shows"},
        {"cutLineBasedOnSelectShape", "a press with it changes nothing"},
    };

    apptest::PrivateDelegate app;
    KRVMainMenuManager& menus = app->mainMenuManager();
    menus.makeLocalizedStringOfExistingMenu();
    ASSERT_TRUE(menus.createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList")));
    QMap<QString, QString> onMenu;
    for (QAction* top : menus.mainMenu()->actions())
        if (top->menu())
            collectMenuTools(*top->menu(), top->text(), onMenu);

    QString error;
    const QVariantList registry =
        pf::Bundle::propertyList(QStringLiteral("commandClassList"), error).toList();
    // An empty list would let the loop below pass without checking a thing, so the test stops here
    // and prints the error from reading it.
    ASSERT_FALSE(registry.isEmpty()) << error.toStdString();
    QStringList registered;
    for (const QVariant& entry : registry) {
        const QString name = entry.toMap().value(QStringLiteral("commandName")).toString();
        registered.append(name);
        SCOPED_TRACE(name.toStdString());
        const auto off = offMenu.find(name);
        if (off == offMenu.end())
            EXPECT_TRUE(onMenu.contains(name)) << "on no menu";
        else
            EXPECT_FALSE(onMenu.contains(name))
                << "on a menu, though listed as reached by " << off->second;
        // Holds for the exceptions as well: being off the menus does not excuse a tool from being
        // built.
        EXPECT_TRUE(app->commandManager().commandFromName(name)) << "built";
    }
    // The loop above sees only registered names, so a stale exception would go unnoticed without
    // this. The next loop does the same for menu items that name no registered tool.
    for (const auto& [name, reason] : offMenu)
        EXPECT_TRUE(registered.contains(name)) << name.toStdString() << " is no longer a tool";
    for (const auto& name : onMenu.keys())
        EXPECT_TRUE(registered.contains(name)) << name.toStdString() << " is on a menu, not a tool";

    // Each in the menu of its kind.
    const struct {
        const char* tool;
        const char* menu;
    } rows[] = {
        {"createArcByMouseThreePoints", "Draw"},
        {"createArcByMouseTwoPointsAndRadius", "Draw"},
        {"createStraightDimensionVorHByMouse", "Draw"},
        {"createStraightDimensionOnRightAngleByMouse", "Draw"},
        {"splitShapes", "Modify"},
        {"cutoffOperation", "Modify"},
        {"equalisedZoomFactor", "View"},
        {"displayOnlyCurrentLayer", "View"},
        {"showPartItemEditPalette", "Panels"},
        {"showPredicatePalette", "Panels"},
        {"showShortCutKeyEditPalette", "Panels"},
        {"showValuesInAdvanceEditPalette", "Panels"},
        {"showDocumentValueEditPalette", "Panels"},
    };
    // For a tool on no menu, value gives an empty string, which matches none of the titles, so a
    // missing tool fails here too.
    for (const auto& row : rows)
        EXPECT_EQ(onMenu.value(QString::fromLatin1(row.tool)), QString::fromLatin1(row.menu))
            << row.tool;
}

// Items once read "LineColor ByLayer", and the element menus showed command names. Every
// title of the main menu, of the general context menus, of the element menus of the shapes
// edited in place and of the tools' own menus reads as words; so does every tool's name.
TEST(MainMenuWalk, EveryTitleReadsAsWords)
{
    apptest::PrivateDelegate app;
    KRVMainMenuManager& menus = app->mainMenuManager();
    menus.makeLocalizedStringOfExistingMenu();
    ASSERT_TRUE(menus.createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList")));
    // The text of an item is checked before its submenu is entered, so the titles of submenus are
    // covered as well.
    const auto check = [](const QMenu& menu, const auto& self) -> void {
        for (const QAction* item : menu.actions()) {
            if (item->isSeparator())
                continue;
            EXPECT_TRUE(readsAsWords(item->text()))
                << menu.title().toStdString() << ": \"" << item->text().toStdString() << '"';
            if (item->menu())
                self(*item->menu(), self);
        }
    };
    for (QAction* top : menus.mainMenu()->actions()) {
        EXPECT_TRUE(readsAsWords(top->text())) << top->text().toStdString();
        if (top->menu())
            check(*top->menu(), check);
    }

    QString error;
    for (const QVariant& entry :
         pf::Bundle::propertyList(QStringLiteral("contextMenuList"), error).toList()) {
        const QString name = entry.toMap().value(QStringLiteral("menuName")).toString();
        SCOPED_TRACE(name.toStdString());
        // These menus are built by name from the bundle's list, so a name added there is checked
        // without a change here.
        const QMenu* menu = app->contextMenuManager().contextMenuNamed(name);
        ASSERT_TRUE(menu);
        check(*menu, check);
    }
    for (const QMenu* elements : {std::make_shared<KRVPolygon>()->contextMenu(nullptr),
                                  std::make_shared<KRVSpline>()->contextMenu(nullptr)}) {
        ASSERT_TRUE(elements);
        check(*elements, check);
    }

    for (const QVariant& entry :
         pf::Bundle::propertyList(QStringLiteral("commandClassList"), error).toList()) {
        const QString name = entry.toMap().value(QStringLiteral("commandName")).toString();
        SCOPED_TRACE(name.toStdString());
        // The command name is an identifier and not a title, so what is checked is its entry in
        // the table of command names.
        const QString title =
            pf::StringTable::localizedString(name, QStringLiteral("LocalizableCommandName"));
        EXPECT_TRUE(readsAsWords(title)) << title.toStdString();
        // A tool that cannot be built or has no menu of its own is passed over here. The registry
        // test above is the one that fails for a tool that is not built.
        if (const auto command = app->commandManager().commandFromName(name))
            if (const QMenu* own = command->commandContextMenu(nullptr))
                check(*own, check);
    }
}

TEST(MainMenuWalk, ItemsWithNothingToActOnAreDisabledOrBeep)
{
    // A manager on its own, with no application delegate created in this test, so there is no
    // window for the items to work on.
    KRVMainMenuManager menus;
    for (const char* title : {"Show Spelling and Grammar", "Check Spelling", "Hide Others"})
        EXPECT_FALSE(menus.standardMenuItem(QString::fromUtf8(title))->isEnabled()) << title;

    // The rest depends on there being no current document, so one left open stops the test here
    // with a clear message.
    ASSERT_FALSE(KRVApplicationCurrentDocument()) << "a document left open by another test";
    for (const char* title : {"Find...", "Find Next", "Jump to Selection"})
        EXPECT_FALSE(menus.standardMenuItem(QString::fromUtf8(title))->isEnabled()) << title;
    // An added View menu brings the rulers switch, which acts on the current window too.
    menus.createNewMenuFromArray({QVariantMap{{"menuTitle", "View"}}});
    for (const char* title :
         {"Page Setup…", "Print…", "LineColor ByLayer", "LineColor W&B", "Show Rulers"}) {
        SCOPED_TRACE(title);
        // A new counter for each title, so exactly one beep has to come from this item. A disabled
        // action ignores trigger, so the beep also shows that the item is enabled.
        BeepCounter counter;
        menus.standardMenuItem(QString::fromUtf8(title))->trigger();
        EXPECT_EQ(counter.beeps, 1) << "no document window to act on";
    }
}

TEST(MainMenuValidation, ItemsAreEnabledByTagAndSelection)
{
    KRVMainMenuManager menus;
    SelectingView view;
    auto group = std::make_shared<KRVGroup>();
    auto spline = std::make_shared<KRVSpline>();
    // In these rows 150 takes one shape but not two, and 250 needs a selection. Tag 401 takes two
    // shapes of different kinds, while 350, 402 and 404 want a pair that matches: two areas, two
    // groups, two segments. Mixed pairs with a group are given in both orders, so that a check of
    // only the first or only the last shape would fail. Tags 99, 400, 403 and 500 do not depend on
    // the selection.
    const struct {
        const char* name;
        long tag;
        KRVSelectManager::ShapeList selection;
        bool enabled;
    } rows[] = {
        {"99, nothing selected", 99, {}, true},
        {"150, one shape", 150, {area()}, true},
        {"150, two shapes", 150, {area(), area()}, false},
        {"250, nothing selected", 250, {}, false},
        {"250, two shapes", 250, {area(), area()}, true},
        {"350, two areas", 350, {area(), area()}, true},
        {"350, two open polylines", 350, {openPolyline(), openPolyline()}, true},
        {"350, two open splines", 350, {spline, std::make_shared<KRVSpline>()}, true},
        {"350, a polyline and a spline", 350, {openPolyline(), spline}, false},
        {"350, three areas", 350, {area(), area(), area()}, false},
        {"401, one shape", 401, {area()}, false},
        {"401, two shapes", 401, {area(), segment()}, true},
        {"402, two groups", 402, {group, std::make_shared<KRVGroup>()}, true},
        {"402, a group and a rectangle", 402, {group, std::make_shared<KRVRectangle>()}, false},
        {"402, a rectangle and a group", 402, {std::make_shared<KRVRectangle>(), group}, false},
        {"402, nothing selected", 402, {}, false},
        {"404, two segments", 404, {segment(), segment()}, true},
        {"404, a segment and a polyline", 404, {segment(), openPolyline()}, false},
        {"400, nothing selected", 400, {}, true},
        {"403, nothing selected", 403, {}, true},
        {"500, nothing selected", 500, {}, true},
    };
    // One action serves all rows and only its tag changes, so the answer has to come from the tag
    // it has at the time of the call.
    QAction action;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view.select(row.selection);
        KRVSetMenuItemTag(&action, row.tag);
        EXPECT_EQ(menus.validateMenuItem(&action, &view), row.enabled);
    }

    // Without a document nothing is selected.
    KRVSetMenuItemTag(&action, 250);
    // A null view is a valid argument: it counts as an empty selection, which refuses 250 but
    // leaves 500 enabled.
    EXPECT_FALSE(menus.validateMenuItem(&action, nullptr));
    KRVSetMenuItemTag(&action, 500);
    EXPECT_TRUE(menus.validateMenuItem(&action, nullptr));
}

} // namespace
