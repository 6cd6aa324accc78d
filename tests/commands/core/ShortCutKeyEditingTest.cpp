/*
 * Opens the short-cut key editor, types a key for a tool and checks whether the change reaches the
 * key table, the menus and the stored preferences, or none of them when the key is taken. The work
 * inside the dialog is passed to whileOpen as steps, which run while the command that opened it is
 * still waiting. Manager, menus, editor and preferences are shared by the whole application, so
 * the fixture saves the tables before a test and puts them back afterwards.
 */
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "platform/EventPump.h"
#include "platform/UserDefaults.h"
#include "ui/panels/KRVShortCutKeyEditPaletteController.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The short-cut key editor as the Panels menu opens it, on the application's short-cut
// manager, driven by real key presses in its key field.
class ShortCutKeyEditing : public ::testing::Test {
protected:
    // The menus are built once for all tests, and only if the tool's item is missing, so that
    // items built earlier are not added twice.
    static void SetUpTestSuite()
    {
        KRVMainMenuManager& menus = delegate().mainMenuManager();
        if (!menus.menuItemFromRepresentedObject(QStringLiteral("offsetCopy")))
            menus.createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList"));
    }
    // Keeps copies of both tables, since the editor changes the manager's own.
    void SetUp() override
    {
        saved = manager().shortCutDic();
        savedList = manager().commandList();
    }
    void TearDown() override
    {
        // The tables go back first, because the recording and the menu update after them work from
        // the manager's state. In the other order the edited key would stay in the preferences and
        // the menus.
        manager().setShortCutDic(saved);
        manager().commandList() = savedList;
        manager().recordShortCutManagerToPlistName(QString());
        delegate().mainMenuManager().upDateMainMenuKeyEquivalent();
    }

    static KRVAppDelegate& delegate() { return KRVAppDelegate::sharedAppDelegate(); }
    static KRVShortCutManager& manager() { return delegate().shortCutManager(); }
    static KRVShortCutKeyEditPaletteController& editor()
    {
        return KRVShortCutKeyEditPaletteController::sharedShortCutKeyEditPaletteController();
    }
    static QVariant storedTable()
    {
        // Reads the preferences and not the manager, so a change that was made in memory but not
        // stored shows up.
        return pf::UserDefaults::standardUserDefaults().objectForKey(
            QStringLiteral("shortCutKeys"));
    }
    // The index in the command list also serves as the row in the editor's table, which holds only
    // while the table lists the commands in that order. An unknown name gives -1.
    static int rowOf(const QString& commandName)
    {
        const auto& list = manager().commandList();
        const auto found = std::find_if(list.begin(), list.end(), [&](const auto& command) {
            return command.commandName == commandName;
        });
        return found == list.end() ? -1 : int(found - list.begin());
    }
    // Opens the editor through its command and runs the steps while it is shown.
    static void whileOpen(const std::function<void()>& steps)
    {
        // The timer is set before the editor opens, because opening it does not return until the
        // dialog closes; the steps then run from the dialog's own event loop. A failed ASSERT in
        // the steps leaves only the steps, so the lines after them still close the window.
        QTimer::singleShot(0, [steps] {
            QDialog& window = editor().window();
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            steps();
            // An accepted key has closed the window by now. After a refusal it is still open and
            // would hold up the test for good if it were not dismissed here.
            if (window.isVisible())
                window.reject();
        });
        delegate().changeCurrentCommandToCommandName(QStringLiteral("showShortCutKeyEditPalette"));
    }
    // Chooses the tool and gives the key field the focus; whether it took it.
    static bool editKeyOf(const QString& commandName)
    {
        // Returns false for an unknown tool without touching the table. Otherwise the row is
        // selected before the field gets the focus, because the field edits the key of the
        // selected row.
        const int row = rowOf(commandName);
        if (row < 0)
            return false;
        editor().commandTable().selectRow(row);
        QLineEdit& field = editor().shortCutKeyText();
        field.setFocus();
        return field.hasFocus();
    }
    // Clicks OK as a user does: the click takes the focus from the key field first.
    static void clickOK()
    {
        // The ampersand that marks a mnemonic is removed, so a button labelled "&OK" is found as
        // well.
        for (QPushButton* button : editor().window().findChildren<QPushButton*>())
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("OK")) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no OK button";
    }
    // Gives an empty string both for a tool without an entry and for an entry without a key.
    static QString storedKeyOf(const QString& commandName)
    {
        for (const QVariant& value : storedTable().toList()) {
            const QVariantMap entry = value.toMap();
            if (entry.value(QStringLiteral("commandName")).toString() == commandName)
                return entry.value(QStringLiteral("shortCutKey")).toString();
        }
        return {};
    }

    std::vector<KRVShortCutManager::Entry> saved;
    std::vector<KRVShortCutManager::ShortCutCommand> savedList;
};

TEST_F(ShortCutKeyEditing, AKeyPressedAndAcceptedIsTakenEverywhere)
{
    const QString tool = QStringLiteral("offsetCopy");
    ASSERT_GE(rowOf(tool), 0);
    // Q must be free at the start: a key that belongs to another tool would be refused, and the
    // test would fail for the wrong reason.
    ASSERT_TRUE(manager().commandNameForShortCutKey(QStringLiteral("Q")).isEmpty());
    const struct {
        const char* name;
        std::function<void()> accept;
    } rows[] = {
        {"return", [] { QTest::keyClick(&editor().shortCutKeyText(), Qt::Key_Return); }},
        {"OK clicked", clickOK},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        whileOpen([&] {
            ASSERT_TRUE(editKeyOf(tool));
            QTest::keyClick(&editor().shortCutKeyText(), Qt::Key_Q);
            EXPECT_EQ(editor().shortCutKeyText().text(), QStringLiteral("Q"));
            row.accept();
            // Column 1 of the table shows the key. It can be read after the window has closed,
            // since the editor is a shared object that is kept.
            EXPECT_EQ(editor().commandTable().item(rowOf(tool), 1)->text(), QStringLiteral("Q"));
        });
        EXPECT_EQ(manager().commandNameForShortCutKey(QStringLiteral("Q")), tool);
        // A made-up key press checks the way from typing to the tool, which is separate from
        // looking up the key's name.
        pf::Event typed;
        typed.type = pf::EventType::KeyDown;
        typed.keyCode = Qt::Key_Q;
        EXPECT_EQ(manager().commandNameFromKeyEvent(typed, nullptr), tool) << "typing Q runs it";
        QAction* item = delegate().mainMenuManager().menuItemFromRepresentedObject(tool);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_Q));
        EXPECT_EQ(storedKeyOf(tool), QStringLiteral("Q"));
        // The framework calls these two once per test, not per row. Without them the second row
        // would start with Q already given to the tool and would pass even if clicking OK did
        // nothing. SetUp saves the restored tables again for the final TearDown.
        TearDown();
        SetUp();
    }
}

// A key of another tool is refused on OK: the window stays open with the message, and
// neither the table, the menus nor the preferences change.
TEST_F(ShortCutKeyEditing, AKeyOfAnotherToolIsRefused)
{
    const QString tool = QStringLiteral("offsetCopy");
    // The select tool supplies a key that is in use, whatever it is set to; the test needs it to
    // have one.
    const QString selectKey = manager().shortCutKeyFromCommandName(QStringLiteral("select"));
    ASSERT_FALSE(selectKey.isEmpty());
    const QString keyBefore = manager().shortCutKeyFromCommandName(tool);
    const auto tableBefore = manager().shortCutDic().size();
    const QVariant storedBefore = storedTable();
    whileOpen([&] {
        ASSERT_TRUE(editKeyOf(tool));
        QLineEdit& field = editor().shortCutKeyText();
        // Takes the first key of the sequence without its modifiers. The ASSERT after it makes
        // sure that the field then holds exactly the select tool's key, as the clash would not
        // arise otherwise.
        QTest::keyClick(&field, KRVShortCutManager::keySequenceFromShortCutKey(selectKey)[0].key());
        ASSERT_EQ(field.text(), selectKey);
        clickOK();
        EXPECT_TRUE(editor().window().isVisible()) << "OK only beeps";
        EXPECT_EQ(editor().message(),
                  QStringLiteral("key %1 is used by command 'Select'").arg(selectKey));
        EXPECT_EQ(editor().commandTable().item(rowOf(tool), 1)->text(), keyBefore);
    });
    // Checked again after the dialog has been dismissed, so a change made only on closing would be
    // noticed. The key must still lead to the select tool, and the table must not have gained or
    // lost an entry.
    EXPECT_EQ(manager().commandNameForShortCutKey(selectKey), QStringLiteral("select"));
    EXPECT_EQ(manager().shortCutKeyFromCommandName(tool), keyBefore);
    EXPECT_EQ(manager().shortCutDic().size(), tableBefore);
    EXPECT_EQ(storedTable(), storedBefore);
}

} // namespace
