/*
 * Checks the floating panels from launch to quit, then the preferences and short-cut dialogs.
 * Commands sent through the application delegate show or hide a panel, and the panel manager keeps
 * a flag for each that says what the next command will do: true means show, false means hide. A
 * shown panel therefore has a false flag, while the dictionary kept between launches holds the
 * opposite, true for shown. Delegate, managers and panels are shared by the tests, so the fixture
 * resets panels, flags and menu marks before and after a test.
 */
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVPanelManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "commands/core/KRVToolPanelController.h"
#include "platform/NotificationCenter.h"
#include "ui/panels/KRVGradientPanelController.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "ui/panels/KRVLayerPanelController.h"
#include "ui/panels/KRVShadowPanelController.h"
#include "ui/panels/KRVShortCutKeyEditPaletteController.h"
#include "ui/panels/KRVUserDefaultsPanelController.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Ties together the names one panel goes by: the key of its flag, the command that toggles it and
// its controller. The controller is given as a function, so the shared object is fetched when a
// test asks for it and not while the table is being initialised.
struct FloatingPanelRow {
    const char* flag;
    const char* command;
    KRVPanelController& (*controller)();
};

const FloatingPanelRow floatingPanelRows[] = {
    {"isShowLayerPanel", "showLayerPanel",
     []() -> KRVPanelController& { return KRVLayerPanelController::sharedLayerPanelController(); }},
    {"isShowInspectorPanel", "showInspectorPanel",
     []() -> KRVPanelController& {
         return KRVInspectorPanelController::sharedInspectorPanelController();
     }},
    {"isShowToolPanel", "showToolPanel",
     []() -> KRVPanelController& { return KRVToolPanelController::sharedToolPanelController(); }},
    {"isShowGradientPanel", "showGradientPanel",
     []() -> KRVPanelController& {
         return KRVGradientPanelController::sharedGradientPanelController();
     }},
    {"isShowShadowPanel", "showShadowPanel",
     []() -> KRVPanelController& {
         return KRVShadowPanelController::sharedShadowPanelController();
     }},
};

// What the window system does when the user clicks the window's close control: a close event
// to the window from outside the program.
void closeByItsControl(QWidget& window)
{
    // A widget has a window handle only once its native window exists, so the panel must have been
    // shown before this is called.
    ASSERT_NE(window.windowHandle(), nullptr);
    QCloseEvent close;
    // The event is delivered before sendEvent returns, so the caller can check the panel's state
    // straight away.
    QCoreApplication::sendEvent(window.windowHandle(), &close);
}

class FloatingPanels : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        KRVMainMenuManager& menus = delegate().mainMenuManager();
        // The menus belong to the shared delegate and may already have been built in this process;
        // building them again would add a second set of items.
        if (!menus.menuItemFromRepresentedObject(QStringLiteral("showLayerPanel")))
            menus.createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList"));
    }
    // A fresh start: every panel closed, every flag clear, as the manager is made.
    void SetUp() override
    {
        // The flag and the menu mark are written after the close, so whatever closing does to them
        // is overwritten and the starting state is the same for all panels.
        for (const auto& row : floatingPanelRows) {
            row.controller().close();
            manager().setIsShowPanel(QLatin1String(row.flag), false);
            if (QAction* item = menuItem(row.command))
                item->setChecked(false);
        }
    }
    void TearDown() override { SetUp(); }

    static KRVAppDelegate& delegate() { return KRVAppDelegate::sharedAppDelegate(); }
    static KRVPanelManager& manager() { return delegate().panelManager(); }
    static QAction* menuItem(const char* command)
    {
        return delegate().mainMenuManager().menuItemFromRepresentedObject(QLatin1String(command));
    }
};

TEST_F(FloatingPanels, FirstLaunchOpensLayerInspectorAndToolPanels)
{
    // The starting preferences stand in for a stored state, as at a launch where nothing has been
    // saved yet.
    manager().setUpPanelManagerFromDictionary(
        KRVAppDelegate::userDefaultDic().value(QStringLiteral("showingPanels")).toMap());
    manager().showPanelAtApplicationDidFinishLaunching(delegate());

    for (const auto& row : floatingPanelRows) {
        SCOPED_TRACE(row.command);
        const bool shown = QLatin1String(row.command) != QLatin1String("showGradientPanel") &&
                           QLatin1String(row.command) != QLatin1String("showShadowPanel");
        EXPECT_EQ(row.controller().isVisible(), shown);
        // A shown panel's flag is clear: the next command hides it.
        EXPECT_EQ(manager().isShowPanel(QLatin1String(row.flag)), !shown);
        ASSERT_NE(menuItem(row.command), nullptr);
        EXPECT_EQ(menuItem(row.command)->isChecked(), shown);
    }
}

TEST_F(FloatingPanels, QuittingWithOnlyTheShadowPanelReopensOnlyIt)
{
    // All flags say "show next", which is the state of five hidden panels. The command then shows
    // the shadow panel alone, and that turns its flag to false.
    for (const auto& row : floatingPanelRows)
        manager().setIsShowPanel(QLatin1String(row.flag), true);
    delegate().changeCurrentCommandToCommandName(QStringLiteral("showShadowPanel"));
    ASSERT_TRUE(KRVShadowPanelController::sharedShadowPanelController().isVisible());

    QVariantMap stored;
    manager().recordPanelManagerToDictionary(stored);
    for (const auto& row : floatingPanelRows) {
        SCOPED_TRACE(row.flag);
        const bool shown = QLatin1String(row.flag) == QLatin1String("isShowShadowPanel");
        // Recording inverts the flags: the shadow panel's false is stored as true, and the true of
        // the four hidden panels as false.
        EXPECT_EQ(stored.value(QLatin1String(row.flag)), QVariant(shown));
    }

    // Stands in for a restart. Panels are closed and flags cleared, so only the stored dictionary
    // can bring the shadow panel back.
    SetUp();
    manager().setUpPanelManagerFromDictionary(stored);
    manager().showPanelAtApplicationDidFinishLaunching(delegate());
    for (const auto& row : floatingPanelRows) {
        SCOPED_TRACE(row.flag);
        EXPECT_EQ(row.controller().isVisible(),
                  QLatin1String(row.flag) == QLatin1String("isShowShadowPanel"));
    }
}

TEST_F(FloatingPanels, ClosedByItsControlTheLayerPanelTakesTwoCommandsToShow)
{
    // The flag goes true, then false once the command has shown the panel. The close control
    // leaves it false, so the next command still means "hide": it changes nothing on screen but
    // turns the flag to true, and only the command after that shows the panel.
    manager().setIsShowLayerPanel(true);
    delegate().changeCurrentCommandToCommandName(QStringLiteral("showLayerPanel"));
    KRVPanelController& layers = KRVLayerPanelController::sharedLayerPanelController();
    ASSERT_TRUE(layers.isVisible());
    closeByItsControl(layers.window());
    EXPECT_FALSE(layers.isVisible());
    EXPECT_FALSE(manager().isShowLayerPanel());

    delegate().changeCurrentCommandToCommandName(QStringLiteral("showLayerPanel"));
    EXPECT_FALSE(layers.isVisible());
    delegate().changeCurrentCommandToCommandName(QStringLiteral("showLayerPanel"));
    EXPECT_TRUE(layers.isVisible());
}

TEST_F(FloatingPanels, GradientPanelFollowsTheGradientsAndItsCloseControl)
{
    auto& gradients = KRVGradientPanelController::sharedGradientPanelController();
    manager().setIsShowGradientPanel(true);
    delegate().changeCurrentCommandToCommandName(QStringLiteral("showGradientPanel"));
    EXPECT_TRUE(gradients.isVisible());
    // The panel is tied to the gradient manager while it is shown, and closing it has to break
    // that tie as well as clear the menu mark.
    EXPECT_EQ(gradients.contentObject(), &delegate().gradientManager());
    EXPECT_TRUE(menuItem("showGradientPanel")->isChecked());

    closeByItsControl(gradients.window());
    EXPECT_FALSE(gradients.isVisible());
    EXPECT_EQ(gradients.contentObject(), nullptr);
    EXPECT_FALSE(menuItem("showGradientPanel")->isChecked());
    // Unlike the layer panel, this one sets its flag back to true when its control closes it, so a
    // single command is enough to show it again.
    EXPECT_TRUE(manager().isShowGradientPanel());
}

// The fault: the gradient panel, open at quit, was closed at the next launch. Quitting closes
// every window of the application, and the gradient and shadow panels took that for their
// close control. Every panel shown at quit is recorded as shown.
TEST_F(FloatingPanels, QuittingRecordsEveryShownPanelAsShown)
{
    for (const auto& row : floatingPanelRows) {
        // With the flag true the command shows the panel; with the cleared flag left by SetUp it
        // would hide it.
        manager().setIsShowPanel(QLatin1String(row.flag), true);
        delegate().changeCurrentCommandToCommandName(QLatin1String(row.command));
        ASSERT_TRUE(row.controller().isVisible()) << row.command;
    }

    // What the application does with its windows as it quits.
    QApplication::closeAllWindows();
    QVariantMap stored;
    // Recording comes after the windows have closed, so nothing is visible any more. The stored
    // values can be true only if closing this way left the flags as they were.
    manager().recordPanelManagerToDictionary(stored);
    for (const auto& row : floatingPanelRows) {
        SCOPED_TRACE(row.flag);
        EXPECT_FALSE(row.controller().isVisible());
        EXPECT_TRUE(stored.value(QLatin1String(row.flag)).toBool());
    }
}

// A panel floats over the document windows as a tool window; kept on top of every window it
// covered the buttons of the open and print dialogs, which must come above it.
TEST_F(FloatingPanels, PanelsAreToolWindowsThatDialogsCanCover)
{
    for (const auto& row : floatingPanelRows) {
        SCOPED_TRACE(row.command);
        const QWidget& window = row.controller().window();
        EXPECT_EQ(window.windowType(), Qt::Tool);
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Showing a panel must not make it the active window, so the keyboard stays with the
        // window the user was working in.
        EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    }
}

TEST_F(FloatingPanels, PreferencesPostOnlyWhenConfirmed)
{
    // The posted lists are compared in order: OK has to ask for the refresh before it announces
    // the changed preferences, and Cancel must post neither.
    const struct {
        const char* name;
        int code;
        QStringList posted;
    } rows[] = {
        {"OK", 1, {"requestRefreshView", "userDefaultsDidChange"}},
        {"Cancel", -1, {}},
    };
    auto& panel = KRVUserDefaultsPanelController::sharedUserDefaultsPanelController();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared ahead of the tokens and so destroyed after them, because the observers append
        // to this list by reference.
        QStringList posted;
        std::vector<pf::ObserverToken> tokens;
        for (const char* name : {"requestRefreshView", "userDefaultsDidChange"})
            tokens.push_back(pf::NotificationCenter::defaultCenter().observe(
                QLatin1String(name), {},
                [&posted, name](const pf::Notification&) { posted.append(QLatin1String(name)); }));
        bool hadCopy = false;
        // The command does not return until the panel is done, so the button press is queued
        // beforehand and runs in the event loop that the open panel keeps going.
        QTimer::singleShot(0, [&] {
            // The working copy exists only while the panel is open. It is looked at here, before
            // the button ends the panel, and must be gone afterwards for OK and Cancel alike.
            hadCopy = panel.temporaryDict().has_value();
            // OK writes every key of the working copy; an empty copy keeps the test's
            // preferences as they are.
            panel.setEditDictionary(QVariantMap());
            panel.buttonAction(row.code);
        });
        delegate().changeCurrentCommandToCommandName(QStringLiteral("showUserDefaultsPanel"));
        EXPECT_TRUE(hadCopy);
        EXPECT_EQ(posted, row.posted);
        EXPECT_FALSE(panel.temporaryDict().has_value());
    }
}

// A key accepted in the short-cut editor reaches the menus also when the editor is cancelled:
// a menu must not show a key that now switches to another tool.
TEST_F(FloatingPanels, ShortCutEditorRefreshesTheMenusAfterCancel)
{
    const auto& list = delegate().shortCutManager().commandList();
    // Not all tools need have a menu item, so the test takes the first in the list that has one;
    // without an item there would be no shown key to compare.
    const auto entry = std::find_if(list.begin(), list.end(), [](const auto& command) {
        return menuItem(command.commandName.toUtf8().constData()) != nullptr;
    });
    ASSERT_NE(entry, list.end()) << "a tool with a menu item";
    // The position in the command list is used as the row of the editor's table, so the two must
    // keep the same order.
    const int row = int(entry - list.begin());
    // Name and key are copied out first, because accepting a new key can change the entry they
    // come from.
    const QByteArray tool = entry->commandName.toUtf8();
    const QString oldKey = entry->shortCutKey;
    auto& editor = KRVShortCutKeyEditPaletteController::sharedShortCutKeyEditPaletteController();
    // Runs the editor once: selects the tool's row, enters the key, then leaves by Cancel. As with
    // the preferences, these steps are queued first because the command returns only when the
    // editor has closed.
    const auto setKey = [&](const QString& key) {
        QTimer::singleShot(0, [&editor, row, key] {
            editor.commandTable().selectRow(row);
            EXPECT_TRUE(editor.controlTextShouldEndEditing(key));
            editor.buttonAction(false);
        });
        delegate().changeCurrentCommandToCommandName(QStringLiteral("showShortCutKeyEditPalette"));
    };
    setKey(QStringLiteral("F7"));
    EXPECT_EQ(menuItem(tool.constData())->shortcut(), QKeySequence(Qt::Key_F7));
    // The short-cut manager is shared and the fixture does not reset it, so the old key is put
    // back here; otherwise F7 would stay assigned for later tests.
    setKey(oldKey);
}

} // namespace
