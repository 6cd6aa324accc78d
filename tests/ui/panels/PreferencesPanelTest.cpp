/*
 * Drives the preferences panel over the application's stored settings. Opening it copies chosen
 * settings into a working dictionary, the widgets edit that copy, and a button code ends the
 * session: 1 writes, -1 cancels, and 0 stands for the original settings. The tests then read the
 * stored values, and also ask the code that depends on them: letters with placeholders, the choice
 * of boolean engine and the external tool. Since the panel reads the settings as it opens, a test
 * stores its values before calling open().
 */
#include "annotations/KRVLetter.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "boolean/KRVGLCommand.h"
#include "boolean/KRVGLOperationController.h"
#include "platform/PlainArchiver.h"
#include "platform/UserDefaults.h"
#include "resources/KRVSectionManager.h"
#include "resources/SectionFixtures.h"
#include "support/UserDefaultsGuard.h"
#include "ui/panels/KRVUserDefaultsPanelController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString showKeyDefault = QStringLiteral("showKeyWhenEntryIsBlank");

// The panel over the application's preferences (put back afterwards), its copy made of a
// few settings, preset lists and the font collection.
struct PreferencesPanel : ::testing::Test {
    // Declared first, so it is in place before the constructor changes a setting and is destroyed
    // last, after the panel.
    tralm::test::UserDefaultsGuard guard;
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    KRVUserDefaultsPanelController panel{defaults};

    PreferencesPanel()
    {
        defaults.setObject(QVariantList{"A", "B"}, QStringLiteral("letterStr"));
        defaults.setObject(QVariantList{10.0, 20.0}, QStringLiteral("moveValue"));
        defaults.setObject(QStringLiteral("AllFonts"), QStringLiteral("fontCollection"));
        defaults.setBool(false, showKeyDefault);
        // A colour is stored as archived data, not as a colour object, and colorForKey turns it
        // back.
        defaults.setObject(
            pf::PlainArchiver::archivedData(QVariant::fromValue(pf::Color::blueColor())),
            QStringLiteral("gridColor"));
    }
    // Copies the values stored at the moment of the call. A setting not named in keys is absent
    // from the copy, which the engine test relies on.
    void open(const QStringList& keys)
    {
        QVariantMap dictionary;
        for (const QString& key : keys)
            dictionary.insert(key, defaults.objectForKey(key));
        panel.setEditDictionary(dictionary);
        panel.window().show();
    }
};

TEST_F(PreferencesPanel, OkWritesEveryKeyOfTheCopy)
{
    open({"letterStr", "moveValue", "fontCollection", "gridColor", "strokeByArrowKey"});
    // In the copy, a list entry is a small map under the list's own key, so "A" becomes
    // {letterStr: "A"}. OK turns the entries back into plain values.
    EXPECT_EQ(panel.temporaryDict()->value("letterStr"),
              (QVariantList{QVariantMap{{"letterStr", "A"}}, QVariantMap{{"letterStr", "B"}}}));
    // The panel holds the collection as an index: "AllFonts" is 1, and "UserFonts" is 0, as a
    // later test shows.
    EXPECT_EQ(panel.fontCollectionNum(), 1u);
    panel.window().findChild<QLineEdit*>("strokeByArrowKey")->setText("2.5");
    panel.buttonAction(1);
    EXPECT_EQ(defaults.arrayForKey("letterStr"), (QVariantList{"A", "B"}));
    EXPECT_EQ(defaults.arrayForKey("moveValue"), (QVariantList{10.0, 20.0}));
    EXPECT_EQ(defaults.stringForKey("fontCollection"), QStringLiteral("AllFonts"));
    EXPECT_EQ(defaults.colorForKey("gridColor"), pf::Color::blueColor()) << "kept as data";
    EXPECT_EQ(defaults.doubleForKey("strokeByArrowKey"), 2.5);
}

TEST_F(PreferencesPanel, AddedEntriesAreStoredWhenTheyHaveAValue)
{
    open({"letterStr", "moveValue"});
    panel.window().activateWindow();
    // The focus is examined below, so the test waits until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel.window()));
    // The distance is added first and the letter second, so the letter's cell is the one open for
    // typing when OK is pressed.
    panel.addNewValue("moveValue");
    panel.addNewValue("letterStr");
    QTableWidget& letters = panel.table("letterStr");
    // Polled, because the cell editor may get the focus a little after the call returns.
    QTRY_VERIFY_WITH_TIMEOUT(letters.isAncestorOf(panel.window().focusWidget()), 10000);
    auto* field = qobject_cast<QLineEdit*>(panel.window().focusWidget());
    ASSERT_TRUE(field) << "the new row opens for typing";
    field->setText("ABC");
    // OK takes the text still being typed; the distance added and left empty is dropped.
    panel.buttonAction(1);
    EXPECT_EQ(defaults.arrayForKey("letterStr"), (QVariantList{"A", "B", "ABC"}));
    EXPECT_EQ(defaults.arrayForKey("moveValue"), (QVariantList{10.0, 20.0}));
}

TEST_F(PreferencesPanel, ANumberCellRefusingItsTextKeepsThePanelOpen)
{
    open({"moveValue"});
    panel.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel.window()));
    // Comes before setFocus, as a widget on a page that is not showing cannot take the focus.
    panel.toolbarItemSelected("valuesInAdvanced");
    QTableWidget& moves = panel.table("moveValue");
    moves.setFocus();
    moves.setCurrentCell(0, 0);
    moves.editItem(moves.item(0, 0));
    auto* field = qobject_cast<QLineEdit*>(panel.window().focusWidget());
    ASSERT_TRUE(field);
    // The cell editor is still open with this text, so OK has to deal with it first: it refuses,
    // the window stays and nothing is stored.
    field->setText("x1");
    panel.buttonAction(1);
    EXPECT_TRUE(panel.window().isVisible());
    EXPECT_EQ(defaults.arrayForKey("moveValue"), (QVariantList{10.0, 20.0}));
    panel.buttonAction(-1);
}

TEST_F(PreferencesPanel, CancelAndOriginalSettingsStoreNothing)
{
    for (int code : {-1, 0}) {
        SCOPED_TRACE(code);
        // The copy is made afresh from the stored settings, so the deletion of the first pass does
        // not reach the second.
        open({"letterStr", "fontCollection"});
        // Called once before the test selects a row and once with row 0 selected; neither may
        // touch the stored list.
        panel.removeSelectedValues("letterStr");
        panel.table("letterStr").selectRow(0);
        panel.removeSelectedValues("letterStr");
        panel.setFontCollectionNum(0);
        panel.buttonAction(code);
        EXPECT_EQ(defaults.arrayForKey("letterStr"), (QVariantList{"A", "B"}));
        EXPECT_EQ(defaults.stringForKey("fontCollection"), QStringLiteral("AllFonts"));
    }
}

TEST_F(PreferencesPanel, AnUnknownCollectionOpensAsTheFirst)
{
    defaults.setObject(QStringLiteral("Gone"), QStringLiteral("fontCollection"));
    open({"fontCollection"});
    // A name that is not among the collections falls back to index 0. OK then writes the name at
    // that index, so "Gone" is replaced by "UserFonts".
    EXPECT_EQ(panel.fontCollectionNum(), 0u);
    panel.buttonAction(1);
    EXPECT_EQ(defaults.stringForKey("fontCollection"), QStringLiteral("UserFonts"));
}

// Letters showing a blank "$$" value measure again when the setting that decides how they
// read changes, and before the original settings come back.
TEST_F(PreferencesPanel, PlaceholderLettersFollowTheBlankValueSetting)
{
    SectionDocument doc;
    doc.document->setDocumentValuesDic(QVariantMap{{"fileOrganization", QString()}});
    auto letter = std::make_shared<KRVLetter>();
    letter->setLayerItem(doc.addLayers({"notes"}).front());
    letter->setSectionItem(doc.section);
    {
        // Keeps the setting of the text out of the document's undo stack, as it is preparation and
        // not an edit.
        const pf::UndoRegistrationPause pause(&doc.undo());
        letter->setLine(QStringLiteral("$$Org"));
    }
    letter->makeRealBounds();
    doc.section->addShapes({letter});
    // The panel is handed no document, so this one is registered with the shared controller. It is
    // removed at the end because the controller outlives the test.
    auto& documents = KRVDocumentController::sharedDocumentController();
    documents.addDocument(doc.document);
    // The starting point: the value is blank and the setting is off, so the letter has no width.
    // The growth below means nothing unless this holds.
    ASSERT_EQ(letter->realBounds().size.width, 0.0);

    open({showKeyDefault});
    panel.window().findChild<QCheckBox*>(showKeyDefault)->setChecked(true);
    panel.buttonAction(1);
    EXPECT_TRUE(defaults.boolForKey(showKeyDefault));
    EXPECT_GT(letter->realBounds().size.width, 0.0);

    // Stored directly, so the panel opens with the box already off and there is no edit to undo;
    // the letter must still measure again on code 0 and return to zero width.
    defaults.setBool(false, showKeyDefault);
    open({showKeyDefault});
    panel.buttonAction(0);
    EXPECT_EQ(letter->realBounds().size.width, 0.0);
    documents.removeDocument(doc.document);
}

// The engine the boolean commands run on is chosen in the window; until the user chooses,
// the application's default holds and the window shows it.
TEST_F(PreferencesPanel, TheBooleanEngineChosenIsTheOneTheCommandsRead)
{
    const QString key = QStringLiteral("defaultGLOperation");
    KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    // A scope guard, so the application's default is put back even when a failed assertion leaves
    // the test early.
    const auto restore =
        qScopeGuard([&app, kept = app.applicationDefault()] { app.setApplicationDefault(kept); });
    // Index 0 is the outline engine, stored as true, and index 1 the other, stored as false. With
    // true as the default, the box opens on 0, choosing 1 stores false, and the commands stop
    // using the outline engine. The second pass runs the mirror case.
    for (const bool applicationChoice : {true, false}) {
        SCOPED_TRACE(applicationChoice);
        app.setApplicationDefault({{key, applicationChoice}});
        // A value kept from the pass before would hide the application's default.
        defaults.removeObjectForKey(key);
        // Not stored: the preferences' copy has no such key.
        open({"letterStr"});
        // Found once and used across the later openings, so the panel has to keep its widgets
        // between them.
        auto* engines = panel.window().findChild<QComboBox*>(key);
        ASSERT_TRUE(engines);
        EXPECT_EQ(engines->currentIndex(), applicationChoice ? 0 : 1);
        EXPECT_EQ(KRVGLCommand::usesOutlineEngine(), applicationChoice);

        engines->setCurrentIndex(applicationChoice ? 1 : 0);
        panel.buttonAction(-1);
        EXPECT_FALSE(defaults.objectForKey(key).isValid()) << "Cancel stores nothing";

        open({"letterStr"});
        engines->setCurrentIndex(applicationChoice ? 1 : 0);
        panel.buttonAction(1);
        EXPECT_EQ(defaults.objectForKey(key), QVariant(!applicationChoice));
        EXPECT_EQ(KRVGLCommand::usesOutlineEngine(), !applicationChoice);

        // Stored, it shows, and choosing again changes it back.
        open({key});
        EXPECT_EQ(engines->currentIndex(), applicationChoice ? 1 : 0);
        engines->setCurrentIndex(applicationChoice ? 0 : 1);
        panel.buttonAction(1);
        EXPECT_EQ(KRVGLCommand::usesOutlineEngine(), applicationChoice);
    }
}

// The external boolean tool is typed as a program and its arguments, quoted where a word has
// spaces, and stored as the list of words the tool is run with (no shell reads the line).
TEST_F(PreferencesPanel, TheExternalToolFieldStoresTheProgramAndItsArgumentsAsWords)
{
    const QString key = QStringLiteral("externalBooleanTool");
    // A row holds the value as stored, the text the field shows for it and the words the tool is
    // run with. In the shown text a quote inside a word is written as three quotes, so a word that
    // is one quote alone appears as five: three for itself and two around it.
    const struct {
        const char* name;
        QVariant stored;
        const char* shown;
        QStringList words;
    } rows[] = {
        {"a program alone",
         QStringList{"/usr/local/bin/booltool"},
         "/usr/local/bin/booltool",
         {"/usr/local/bin/booltool"}},
        {"words with spaces and quotes",
         QStringList{"/opt/my tools/bool", "--mode", "a b", "say \"hi\"", "\""},
         R"("/opt/my tools/bool" --mode "a b" "say """hi"""" """"")",
         {"/opt/my tools/bool", "--mode", "a b", "say \"hi\"", "\""}},
        {"a single path as older settings keep it",
         QString("/opt/my tools/bool"),
         R"("/opt/my tools/bool")",
         {"/opt/my tools/bool"}},
        {"what a shell would read is only words",
         QStringList{"tool;", "rm", "$(x)", "|", "y"},
         "tool; rm $(x) | y",
         {"tool;", "rm", "$(x)", "|", "y"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        defaults.setObject(row.stored, key);
        open({key});
        auto* field = panel.window().findChild<QLineEdit*>(key);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), QString::fromUtf8(row.shown));
        // Read from the stored setting while the panel is open. A setting kept as a single string
        // is one word even with a space in it.
        EXPECT_EQ(KRVGLOperationController::externalTool(), row.words);

        // Typed again as shown, with one more argument: the words read back.
        field->setText(field->text() + QStringLiteral(" last"));
        panel.buttonAction(1);
        // Shown text plus one word must split into the old words plus that word, so quoting and
        // splitting have to be exact opposites. The single string is stored as a list from here
        // on.
        const QStringList typed = row.words + QStringList{"last"};
        EXPECT_EQ(defaults.objectForKey(key).toStringList(), typed);
        EXPECT_EQ(KRVGLOperationController::externalTool(), typed);
    }

    // Emptied, no tool is set.
    open({key});
    // The last row left a tool stored, so the key must really be removed; blanks alone make no
    // words.
    panel.window().findChild<QLineEdit*>(key)->setText(QStringLiteral("  "));
    panel.buttonAction(1);
    EXPECT_FALSE(defaults.objectForKey(key).isValid());
    EXPECT_TRUE(KRVGLOperationController::externalTool().isEmpty());
}

} // namespace
