#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "ui/panels/KRVShortCutKeyEditPaletteController.h"

#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>

namespace {

// The editor on a short-cut manager over preferences of its own, listing three tools.
struct ShortCutEditor : ::testing::Test {
    QTemporaryDir directory;
    pf::UserDefaults defaults{directory.filePath(QStringLiteral("preferences.ini"))};
    KRVShortCutManager manager{defaults};
    KRVMainMenuManager mainMenu;
    KRVShortCutKeyEditPaletteController editor;

    ShortCutEditor()
    {
        KRVAppDelegate::initializeUserDefault(defaults);
        manager.setUpShortCutFromPlistName(QString());
        manager.setUpCommandListFromArray({
            QVariantMap{{"commandName", "select"}, {"tag", 1}, {"enableShortCut", true}},
            QVariantMap{{"commandName", "measurement"}, {"tag", 2}, {"enableShortCut", true}},
            QVariantMap{
                {"commandName", "moveToLeftByArrowKey"}, {"tag", 3}, {"enableShortCut", true}},
        });
        editor.setEditManager(&manager, &mainMenu);
    }

    void selectTool(int row) { editor.commandTable().selectRow(row); }
    // Shows the window with the key field in editing; whether the field took the focus.
    bool editKeyField()
    {
        QDialog& window = editor.window();
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        editor.shortCutKeyText().setFocus();
        return editor.shortCutKeyText().hasFocus();
    }
};

TEST_F(ShortCutEditor, KeysOfOtherToolsAndOfStandardItemsAreRefused)
{
    selectTool(1);
    EXPECT_EQ(editor.shortCutKeyText().text(), QStringLiteral("Y"));

    EXPECT_FALSE(editor.controlTextShouldEndEditing(QStringLiteral("X")));
    EXPECT_EQ(editor.message(), QStringLiteral("key X is used by command 'Select'"));
    EXPECT_FALSE(editor.isWarningIconHidden());
    EXPECT_FALSE(editor.controlTextShouldEndEditing(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(editor.message(), QStringLiteral("key Ctrl+S is used by menu 'Save'"));
    EXPECT_EQ(manager.commandNameForShortCutKey(QStringLiteral("Y")), QStringLiteral("measurement"))
        << "a refusal changes nothing";

    EXPECT_TRUE(editor.controlTextShouldEndEditing(QStringLiteral("Y"))) << "its own key";
    EXPECT_TRUE(editor.controlTextShouldEndEditing(QStringLiteral("Alt+Y")));
    EXPECT_TRUE(editor.message().isEmpty());
    EXPECT_TRUE(editor.isWarningIconHidden());
    EXPECT_EQ(manager.commandNameForShortCutKey(QStringLiteral("⌥Y")),
              QStringLiteral("measurement"));
    EXPECT_TRUE(manager.commandNameForShortCutKey(QStringLiteral("Y")).isEmpty());
}

// The arrow-key move has three keys: emptying its field takes away the one shown.
TEST_F(ShortCutEditor, AnEmptyKeyTakesTheShownKeyAway)
{
    selectTool(2);
    EXPECT_EQ(editor.shortCutKeyText().text(), QStringLiteral("Left"));
    EXPECT_TRUE(editor.controlTextShouldEndEditing(QString()));
    EXPECT_EQ(manager.shortCutKeysForCommandName(QStringLiteral("moveToLeftByArrowKey")),
              (QStringList{"⇧←", "⌥←"}));
    EXPECT_TRUE(manager.commandList()[2].shortCutKey.isEmpty());
}

TEST_F(ShortCutEditor, WithNoToolSelectedEverythingPasses)
{
    editor.commandTable().clearSelection();
    const auto before = manager.shortCutDic().size();
    EXPECT_TRUE(editor.controlTextShouldEndEditing(QStringLiteral("X")));
    EXPECT_TRUE(editor.controlTextShouldEndEditing(QString()));
    EXPECT_EQ(manager.shortCutDic().size(), before);
}

// Key presses in the key field show as the menus write keys; Backspace edits and Return
// confirms.
TEST_F(ShortCutEditor, KeyPressesInTheFieldAreRecordedAsKeyTexts)
{
    selectTool(1);
    QDialog& window = editor.window();
    QLineEdit& field = editor.shortCutKeyText();
    ASSERT_TRUE(editKeyField());

    QTest::keyClick(&field, Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(field.text(), QStringLiteral("Alt+Shift+S"));
    QTest::keyClick(&field, Qt::Key_F5);
    EXPECT_EQ(field.text(), QStringLiteral("F5"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("F")) << "backspace edits the text";

    QTest::keyClick(&field, Qt::Key_X);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_TRUE(field.hasFocus()) << "a refused key keeps the field in editing";
    EXPECT_FALSE(editor.message().isEmpty());

    QTest::keyClick(&field, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("Ctrl+K"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_FALSE(field.hasFocus());
    EXPECT_EQ(manager.commandNameForShortCutKey(QStringLiteral("⌘K")),
              QStringLiteral("measurement"));
    window.hide();
}

// By keyboard alone: typing a tool's name chooses it in the list, Tab goes on to its key
// field, a key press and Return give the tool that key.
TEST_F(ShortCutEditor, TheKeyboardReachesTheKeyFieldFromTheList)
{
    QDialog& window = editor.window();
    QTableWidget& table = editor.commandTable();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    table.setFocus();
    ASSERT_TRUE(table.hasFocus());

    QTest::keyClicks(&table, QStringLiteral("Meas"));
    EXPECT_EQ(table.currentRow(), 1);
    QTest::keyClick(&table, Qt::Key_Tab);
    QLineEdit& field = editor.shortCutKeyText();
    EXPECT_TRUE(field.hasFocus()) << "Tab stayed in the list";
    QTest::keyClick(&field, Qt::Key_9, Qt::AltModifier);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(manager.commandNameForShortCutKey(QStringLiteral("⌥9")),
              QStringLiteral("measurement"));
    window.hide();
}

// Cancel with a refused key in the field drops that text and keeps the tool's own key.
TEST_F(ShortCutEditor, CancelAfterARefusedKeyKeepsTheOldKey)
{
    selectTool(1);
    QDialog& window = editor.window();
    QLineEdit& field = editor.shortCutKeyText();
    ASSERT_TRUE(editKeyField());
    field.setText(QStringLiteral("X"));

    editor.buttonAction(false);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(field.text(), QStringLiteral("Y"));
    EXPECT_TRUE(editor.message().isEmpty());
    EXPECT_EQ(manager.commandNameForShortCutKey(QStringLiteral("Y")),
              QStringLiteral("measurement"));
    EXPECT_EQ(manager.commandList()[1].shortCutKey, QStringLiteral("Y"));
}

// A short-cut manager over preferences of its own, listing the tools of the bundle's registry.
struct ShortCutEditorList : ::testing::Test {
    QTemporaryDir directory;
    pf::UserDefaults defaults{directory.filePath(QStringLiteral("preferences.ini"))};
    KRVShortCutManager manager{defaults};
    bool listed = false;

    ShortCutEditorList()
    {
        KRVAppDelegate::initializeUserDefault(defaults);
        manager.setUpShortCutFromPlistName(QString());
        listed = manager.setUpCommandListFromPlistName(QStringLiteral("commandClassList"));
    }
};

// A tool the application gives a key must be offered in the editor, or its key could be
// neither changed nor freed for another tool.
TEST_F(ShortCutEditorList, EveryToolWithAKeyIsOffered)
{
    ASSERT_TRUE(listed);
    QString error;
    const QVariantList registry =
        pf::Bundle::propertyList(QStringLiteral("commandClassList"), error).toList();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    std::set<QString> tools, offered;
    for (const QVariant& entry : registry)
        tools.insert(entry.toMap().value(QStringLiteral("commandName")).toString());
    for (const auto& command : manager.commandList())
        offered.insert(command.commandName);
    ASSERT_FALSE(manager.shortCutDic().empty());
    for (const auto& entry : manager.shortCutDic())
        if (tools.count(entry.commandName))
            EXPECT_TRUE(offered.count(entry.commandName))
                << entry.commandName.toStdString() << " has the key "
                << entry.shortCutKey.toStdString() << " but is not offered";
}

// Every tool the editor offers shows an icon drawn for it, none the stand-in "Peace", and no
// two tools of different icon names look the same.
TEST_F(ShortCutEditorList, EveryOfferedToolShowsAnIconOfItsOwn)
{
    ASSERT_TRUE(listed);
    KRVMainMenuManager mainMenu;
    KRVShortCutKeyEditPaletteController editor;
    editor.setEditManager(&manager, &mainMenu);

    const QSize size(24, 24);
    const QImage peace =
        QPixmap::fromImage(pf::Bundle::image(QStringLiteral("Peace"))).scaled(size).toImage();
    std::map<QString, QImage> drawings;
    ASSERT_EQ(std::size_t(editor.commandTable().rowCount()), manager.commandList().size());
    for (std::size_t row = 0; row < manager.commandList().size(); ++row) {
        const auto& command = manager.commandList()[row];
        SCOPED_TRACE(command.commandName.toStdString());
        EXPECT_TRUE(
            QFileInfo(pf::Bundle::path(QStringLiteral("images/%1.svg").arg(command.iconName)))
                .isFile())
            << "drawn as \"" << command.iconName.toStdString() << ".svg\"";
        const QImage shown =
            editor.commandTable().item(int(row), 0)->icon().pixmap(size).scaled(size).toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_NE(shown, peace);
        drawings.emplace(command.iconName, shown);
    }
    for (auto first = drawings.cbegin(); first != drawings.cend(); ++first)
        for (auto second = std::next(first); second != drawings.cend(); ++second)
            EXPECT_NE(first->second, second->second)
                << first->first.toStdString() << " looks like " << second->first.toStdString();
}

} // namespace

// The fault: the editor showed keys in another platform's signs ("⇧8") where the menus, the
// tool tips and the guide write "Shift+8". Every key shows as the menus write it and reads
// back as the key it is.
TEST_F(ShortCutEditor, KeysShowAsTheMenusWriteThem)
{
    const struct {
        const char* key;
        const char* shown;
    } rows[] = {
        {"⇧8", "Shift+8"}, {"⌥⇧S", "Alt+Shift+S"}, {"⌘K", "Ctrl+K"},   {"^A", "Meta+A"},
        {"Y", "Y"},        {"F5", "F5"},           {"⌫", "Backspace"}, {"⇧←", "Shift+Left"},
        {"!", "!"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        const QString key = QString::fromUtf8(row.key);
        EXPECT_EQ(KRVShortCutManager::shownShortCutKey(key), QString::fromUtf8(row.shown));
        EXPECT_EQ(KRVShortCutManager::shortCutKeyFromShownKey(QString::fromUtf8(row.shown)), key);
    }
    EXPECT_EQ(KRVShortCutManager::shortCutKeyFromShownKey(QStringLiteral("no key")),
              QStringLiteral("no key"))
        << "a text that names no key stays as typed";

    manager.commandList()[1].shortCutKey = QStringLiteral("⇧8");
    editor.setEditManager(&manager, &mainMenu);
    EXPECT_EQ(editor.commandTable().item(1, 1)->text(), QStringLiteral("Shift+8"));
    selectTool(1);
    EXPECT_EQ(editor.shortCutKeyText().text(), QStringLiteral("Shift+8"));
    EXPECT_TRUE(editor.controlTextShouldEndEditing(QStringLiteral("Shift+9")));
    EXPECT_EQ(manager.commandNameForShortCutKey(QStringLiteral("⇧9")),
              QStringLiteral("measurement"));
    EXPECT_EQ(editor.commandTable().item(1, 1)->text(), QStringLiteral("Shift+9"));
}
