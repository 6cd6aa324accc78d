#include "../../app/AppTestSupport.h"
#include "CommandTestSupport.h"
#include "MenuTestSupport.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVPanelManager.h"
#include "commands/core/KRVShortCutManager.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace menutest;

namespace {

QVariantMap mainMenuItem(const char* name, QVariantList submenu = {})
{
    QVariantMap entry{{"menuItemTitle", QString::fromUtf8(name)}};
    if (!submenu.isEmpty())
        entry.insert(QStringLiteral("menuItemArray"), submenu);
    return entry;
}

// The application's managers over preferences of their own, with one added menu of tools.
struct MainMenu : ::testing::Test {
    apptest::PrivateDelegate app;
    KRVMainMenuManager& menus = app->mainMenuManager();

    MainMenu()
    {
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

    QAction* tool(const char* name) const
    {
        return menus.menuItemFromRepresentedObject(QString::fromLatin1(name));
    }
};

TEST_F(MainMenu, AddedMenusStandAtTheirPlaceWithTheToolsKeys)
{
    const QList<QAction*> bar = menus.mainMenu()->actions();
    ASSERT_GE(bar.size(), 3);
    EXPECT_EQ(bar[1]->text(), QStringLiteral("Draw"));
    EXPECT_EQ(bar[2]->text(), QStringLiteral("File")) << "the menu without a title is skipped";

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
        ASSERT_TRUE(tool(row.tool));
        EXPECT_EQ(tool(row.tool)->shortcut(), row.keys);
    }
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
    keys.commandList()[0].shortCutKey = QStringLiteral("F5");
    keys.adjustShortCutDic();
    EXPECT_EQ(tool("createRectangleByMouse")->shortcut(), QKeySequence(Qt::Key_4))
        << "until the menu is updated";
    menus.upDateMainMenuKeyEquivalent();
    EXPECT_EQ(tool("createRectangleByMouse")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(tool("createRectangleByNumber")->shortcut(), QKeySequence(Qt::Key_5));
}

TEST_F(MainMenu, ItemsAreFoundOneLevelDeepOnly)
{
    ASSERT_TRUE(tool("nested"));
    EXPECT_TRUE(tool("nested")->menu());
    EXPECT_EQ(tool("deepTool"), nullptr);
    EXPECT_EQ(tool("separatorItem"), nullptr);
    EXPECT_EQ(tool("unknown"), nullptr);
}

TEST_F(MainMenu, StandardItemsKeepTheirKeysAndRefuseThemToTools)
{
    EXPECT_EQ(menus.menuItemNameFromShortCutKey(QStringLiteral("⌘S")), QStringLiteral("Save"));
    EXPECT_EQ(menus.menuItemNameFromShortCutKey(QStringLiteral("⇧⌘S")), QStringLiteral("Save As…"));
    EXPECT_TRUE(menus.menuItemNameFromShortCutKey(QStringLiteral("S")).isNull());
    EXPECT_EQ(menus.menusShortCutKeyDic().size(), 29u);
    for (const auto& [key, title] : menus.menusShortCutKeyDic()) {
        SCOPED_TRACE(title.toStdString());
        const QAction* standard = menus.standardMenuItem(title);
        ASSERT_TRUE(standard);
        EXPECT_EQ(standard->shortcut(), KRVShortCutManager::keySequenceFromShortCutKey(key));
        EXPECT_FALSE(standard->shortcut().isEmpty());
    }
    EXPECT_EQ(menus.standardMenuItem(QStringLiteral("LineColor W&B"))->text(),
              QStringLiteral("LineColor W&&B"));
}

TEST_F(MainMenu, ChoosingAnItemSwitchesTheToolAndSetsItsPanelsCheckMark)
{
    menus.changeCurrentCommandFromMenu(tool("command"));
    ASSERT_TRUE(app->commandManager().currentCommand());
    EXPECT_EQ(app->commandManager().currentCommand()->commandName(), QStringLiteral("command"));

    QAction* layers = tool("showLayerPanel");
    ASSERT_TRUE(layers->isCheckable());
    menus.setUpShowPanelMenuItem(layers);
    EXPECT_TRUE(layers->isChecked()) << "the layer panel shows by default";
    app->panelManager().setIsShowPanel(QStringLiteral("isShowLayerPanel"), false);
    menus.setUpShowPanelMenuItem(layers);
    EXPECT_FALSE(layers->isChecked());
}

// How many connections the item's triggered signal has beyond the menus that show it: a menu
// hears each of its items, to close when one is chosen.
int ownReceivers(const QAction& item)
{
    struct Peek : QObject {
        static int count(const QObject& object, const char* signal)
        {
            return (object.*(&Peek::receivers))(signal);
        }
    };
    int menus = 0;
    for (const QObject* holder : item.associatedObjects())
        menus += qobject_cast<const QMenu*>(holder) != nullptr;
    return Peek::count(item, SIGNAL(triggered(bool))) - menus;
}

// The whole main menu as the application builds it, the standard menus and the tool menus of
// the bundle, each validated as when it shows. An item without an action is an enabled item
// without a submenu that nothing but its menus hears when it is chosen. The item of a tool
// that is not built yet has one: it beeps.
TEST(MainMenuWalk, NoEnabledItemIsWithoutAnAction)
{
    {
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
    const auto walk = [&](QMenu& menu, const auto& self) -> void {
        emit menu.aboutToShow();
        for (QAction* item : menu.actions()) {
            if (item->isSeparator())
                continue;
            if (item->menu()) {
                self(*item->menu(), self);
                continue;
            }
            if (!item->isEnabled())
                continue;
            SCOPED_TRACE(item->text().toStdString());
            walked.append(item->text());
            EXPECT_GT(ownReceivers(*item), 0) << "an enabled item without an action";
            const QString tool = KRVCommandNameOfMenuItem(item);
            toolWalked = toolWalked || !tool.isEmpty();
            if (!tool.isEmpty() && !app->commandManager().commandFromName(tool)) {
                const int before = counter.beeps;
                item->trigger();
                EXPECT_EQ(counter.beeps, before + 1) << "a tool not built yet beeps";
            }
        }
    };
    for (QAction* top : menus.mainMenu()->actions())
        if (top->menu())
            walk(*top->menu(), walk);
    for (const char* title : {"About Tralm", "Save", "Page Setup…", "LineColor W&&B", "Minimize"})
        EXPECT_TRUE(walked.contains(QString::fromUtf8(title))) << title;
    EXPECT_TRUE(toolWalked) << "the bundle's tool menus were walked";
}

TEST(MainMenuWalk, ItemsWithNothingToActOnAreDisabledOrBeep)
{
    KRVMainMenuManager menus;
    for (const char* title : {"Show Spelling and Grammar", "Check Spelling", "Hide Others"})
        EXPECT_FALSE(menus.standardMenuItem(QString::fromUtf8(title))->isEnabled()) << title;

    ASSERT_FALSE(KRVApplicationCurrentDocument()) << "a document left open by another test";
    for (const char* title : {"Find...", "Find Next", "Jump to Selection"})
        EXPECT_FALSE(menus.standardMenuItem(QString::fromUtf8(title))->isEnabled()) << title;
    // An added View menu brings the rulers switch, which acts on the current window too.
    menus.createNewMenuFromArray({QVariantMap{{"menuTitle", "View"}}});
    for (const char* title :
         {"Page Setup…", "Print…", "LineColor ByLayer", "LineColor W&B", "Show Rulers"}) {
        SCOPED_TRACE(title);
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
    QAction action;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view.select(row.selection);
        KRVSetMenuItemTag(&action, row.tag);
        EXPECT_EQ(menus.validateMenuItem(&action, &view), row.enabled);
    }

    // Without a document nothing is selected.
    KRVSetMenuItemTag(&action, 250);
    EXPECT_FALSE(menus.validateMenuItem(&action, nullptr));
    KRVSetMenuItemTag(&action, 500);
    EXPECT_TRUE(menus.validateMenuItem(&action, nullptr));
}

} // namespace
