/*
 * Tests the sheet that edits a document's preset lists. It merges the application's values and the
 * document's own into working lists of value and tick, where a tick means that the document keeps
 * the value. OK writes the ticked entries to the manager's "_user" lists, and Cancel leaves the
 * manager as it was. The fixture keeps a snapshot of the storage for comparison.
 */
#include "resources/KRVValuesInAdvanceManager.h"
#include "resources/SectionFixtures.h"
#include "ui/panels/KRVValuesInAdvanceEditPaletteController.h"

#include <QAbstractItemDelegate>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Editor = KRVValuesInAdvanceEditPaletteController;

// A document's preset manager with application and document lists of two kinds, and the
// editor's sheet open on it.
struct PresetSheet : SectionDocument, ::testing::Test {
    std::shared_ptr<KRVValuesInAdvanceManager> manager =
        std::make_shared<KRVValuesInAdvanceManager>();
    Editor editor;
    KRVValuesInAdvanceManager::Storage before;

    PresetSheet()
    {
        manager->setGeneral(general);
        // Keys ending in "_user" hold the document's entries, the plain ones the application's.
        // The "7" is text among numbers, and the document's values are out of order, to test
        // conversion and sorting.
        manager->setStrageDic({
            {"letterStr", {"A", "B"}},
            {"letterStr_user", {"d2", "d1"}},
            {"moveValue", {5.0, 20.0}},
            {"moveValue_user", {"7", 100.0, 1.5}},
        });
        before = manager->storageDic();
        editor.setContentObject(manager);
        editor.beginSheet(nullptr, [](int) {});
    }
    ~PresetSheet() override
    {
        // The sheet ends and lets go of the manager before the members are destroyed.
        editor.orderOut();
        editor.setContentObject(nullptr);
    }
    QVariantList stored(const QString& key) const { return manager->storageDic().value(key); }
    void tick(const QString& key, int row, bool on)
    {
        // Column 1 carries the tick; the value is in column 0.
        editor.table(key).item(row, 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    void select(const QString& key, std::initializer_list<int> rows)
    {
        QTableWidget& list = editor.table(key);
        // Cleared first, since the loop adds rows to whatever is already selected.
        list.clearSelection();
        for (int row : rows)
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(PresetSheet, WorkingListsPutTheApplicationFirstAndNumbersLargestFirst)
{
    const Editor::Lists lists = editor.temporaryDict();
    EXPECT_EQ(lists.value("letterStr"),
              (std::vector<Editor::Entry>{{"A", false}, {"B", false}, {"d2", true}, {"d1", true}}));
    // Sorted by numeric value across both sources, with the text "7" between 20 and 5 and still
    // text at this stage. Letters keep their stored order.
    EXPECT_EQ(lists.value("moveValue"),
              (std::vector<Editor::Entry>{
                  {100.0, true}, {20.0, false}, {"7", true}, {5.0, false}, {1.5, true}}));
    EXPECT_TRUE(lists.value("balloonStr").empty());
}

TEST_F(PresetSheet, OkWithoutChangesKeepsTheDocumentEntries)
{
    editor.buttonAction(true);
    EXPECT_EQ(stored("letterStr_user"), (QVariantList{"d2", "d1"}));
    // The document's list comes back in working order and with "7" as a number. This rewriting
    // alone does not count as a change to the document.
    EXPECT_EQ(stored("moveValue_user"), (QVariantList{100.0, 7.0, 1.5}));
    EXPECT_EQ(stored("moveValue_user").at(1).typeId(), QMetaType::Double) << "stored as numbers";
    EXPECT_EQ(stored("letterStr"), before.value("letterStr")) << "application list untouched";
    EXPECT_TRUE(stored("balloonStr_user").isEmpty());
    EXPECT_EQ(document->changeCount(), 0);
}

TEST_F(PresetSheet, TicksDecideWhatTheDocumentKeeps)
{
    tick("letterStr", 0, true); // "A", already an application value
    // Rows 0, 2 and 4 are 100, 7 and 1.5, the document's own values, so its list ends up empty.
    tick("moveValue", 0, false);
    tick("moveValue", 2, false);
    tick("moveValue", 4, false);
    editor.buttonAction(true);
    EXPECT_EQ(stored("letterStr_user"), (QVariantList{"A", "d2", "d1"}));
    EXPECT_TRUE(stored("moveValue_user").isEmpty());
}

TEST_F(PresetSheet, DeletingNeedsTheFirstSelectedEntryToBeTheDocuments)
{
    struct Case {
        const char* name;
        std::initializer_list<int> rows;
        std::vector<Editor::Entry> left;
    };
    // Row 1 is the application's "B", so nothing goes, not even "d2" beside it. Rows 2 and 3 start
    // with the document's "d2", so both go.
    const Case cases[] = {
        {"starting at an application entry",
         {1, 2},
         {{"A", false}, {"B", false}, {"d2", true}, {"d1", true}}},
        {"starting at a document entry", {2, 3}, {{"A", false}, {"B", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the working lists again from the manager, so one case's deletion does not affect
        // the next.
        editor.setContentObject(manager);
        select("letterStr", c.rows);
        editor.deleteSelectedEntries("letterStr");
        EXPECT_EQ(editor.temporaryDict().value("letterStr"), c.left);
    }
    // Mixed: a document entry first, then an application one.
    editor.setContentObject(manager);
    select("moveValue", {0, 1});
    editor.deleteSelectedEntries("moveValue");
    // The first selected entry decides for the whole selection: 100 is the document's, so the
    // application's 20 goes with it and three of five rows remain.
    EXPECT_EQ(editor.table("moveValue").rowCount(), 3);
    EXPECT_GT(document->changeCount(), 0) << "a deletion edits the document";
}

TEST_F(PresetSheet, CancelLeavesTheListsAlone)
{
    tick("letterStr", 2, false);
    select("letterStr", {3});
    editor.deleteSelectedEntries("letterStr");
    editor.buttonAction(false);
    // An unticked "d2" and a deleted "d1" were pending, and neither may reach the storage.
    EXPECT_EQ(manager->storageDic(), before);
}

// A number cell refuses text that is not a number; a value still being typed counts on OK.
TEST_F(PresetSheet, NumberCellsTakeOnlyNumbers)
{
    QDialog& window = editor.window();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableWidget& list = editor.table("moveValue");
    list.setFocus();
    list.setCurrentCell(0, 0);
    list.editItem(list.item(0, 0));
    auto* field = qobject_cast<QLineEdit*>(window.focusWidget());
    ASSERT_TRUE(field);
    // Setting the text from code bypasses the validator that would stop such typing, so the
    // refusal on OK can be tested.
    field->setText(QStringLiteral("abc"));
    EXPECT_FALSE(field->hasAcceptableInput());
    editor.buttonAction(true);
    EXPECT_TRUE(editor.isSheetRunning()) << "the refused text keeps the sheet open";

    // The same cell editor is still open after the refusal. Its row held 100, so 42.5 takes that
    // place, followed by 7 and 1.5; the unticked 20 and 5 stay out.
    field->setText(QStringLiteral("42.5"));
    editor.buttonAction(true);
    EXPECT_FALSE(editor.isSheetRunning());
    EXPECT_EQ(stored("moveValue_user"), (QVariantList{42.5, 7.0, 1.5}));
}

} // namespace
