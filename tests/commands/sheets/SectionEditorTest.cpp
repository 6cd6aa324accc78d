/*
 * Edits a section and its grid through the section sheet and checks naming rules, what OK writes
 * back and when the document counts as changed. The fixture opens the sheet on "Plan", beside a
 * second section "Detail", and collects alerts instead of showing them. Edits go to copies, which
 * buttonAction(true) checks and writes back and buttonAction(false) discards. The sheet's
 * controller is shared, so the fixture's destructor always ends it.
 */
#include "../core/CommandTestSupport.h"

#include "app/KRVDocumentController.h"
#include "commands/sheets/KRVShowSectionItemEditPaletteCommand.h"
#include "platform/UndoManager.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVUIntegerTextField.h"
#include "ui/panels/KRVEditSheets.h"
#include "view/KRVGrid.h"
#include "view/KRVSectionTabView.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

using commandtest::ViewDocument;

namespace {

KRVSectionItemEditNibController& sectionSheet()
{
    return sharedSectionItemEditNibController();
}

// A value typed into a field and confirmed there, as Tab does.
void enterSection(const char* key, const QString& text)
{
    // A key may belong to a number field or a count field, so both are tried. If neither has it,
    // the assertion leaves this helper but not the calling test.
    KRVTextField* field = sectionSheet().numberField(QString::fromLatin1(key));
    if (!field)
        field = sectionSheet().countField(QString::fromLatin1(key));
    ASSERT_TRUE(field) << key;
    field->setText(text);
    EXPECT_TRUE(field->textShouldEndEditing()) << key;
}

// A drawing of two sheets, "Plan" (shown in the view) and "Detail", with the section sheet
// opened on "Plan" by its command and the alerts it shows kept.
struct SectionSheetTest : ::testing::Test {
    ViewDocument doc;
    // Needs doc.sections, so it has to stay declared after doc: members are initialised in the
    // order of their declaration.
    std::shared_ptr<KRVSectionItem> detail = KRVSectionItem::makeWithSectionManager(doc.sections);
    KRVShowSectionItemEditPaletteCommand command;
    std::vector<pf::Alert> alerts;
    // Answers an alert at once with its first button, so no test waits for a user. It is declared
    // after alerts and therefore destroyed before the vector its callback fills.
    pf::AlertPresenterScope presenter{[this](const pf::Alert& alert) {
        alerts.push_back(alert);
        return pf::Alert::FirstButtonReturn;
    }};

    SectionSheetTest()
    {
        doc.section->setSectionName(QStringLiteral("Plan"));
        detail->setSectionName(QStringLiteral("Detail"));
        doc.sections->addSectionItem(detail);
        // Only the tab of "Plan" is put in the window, which is why a later test expects a single
        // label.
        doc.window.sectionTabView().addTabViewItem(doc.section->tabViewItem());
        // Clears the change count after the names and the second section are set, so any mark a
        // test finds later comes from the sheet.
        doc.document->updateChangeCount(pf::UndoManager::Change::Cleared);
        command.actionCommandWithEvent(nullptr, &doc.view);
    }
    // The body runs before the members are destroyed, so the sheet is closed while the document
    // and the alert list still exist.
    ~SectionSheetTest() override
    {
        sectionSheet().endSheet(-1);
        sectionSheet().orderOut();
    }
    // Only fills the field. The name is checked when the sheet is accepted.
    void rename(const QString& name) { sectionSheet().titleField().setText(name); }
    bool isOpen() const { return sectionSheet().isSheetRunning(); }
};

// The rows run one after another on one fixture. A refused name leaves the sheet open with "Plan"
// unchanged, and the next row goes on from there. "detail" passes beside "Detail" because names
// are compared with regard to case.
TEST_F(SectionSheetTest, TheNameMustBeFilledAndNoOtherSectionsName)
{
    const struct {
        const char* name;
        QString typed;
        const char* alert; // none: accepted
    } rows[] = {
        {"a blank name", QString(), "name field is blank"},
        {"another section's name", QStringLiteral("Detail"), "this name is already used"},
        {"a name differing only in case", QStringLiteral("detail"), nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied for each row, so that the count of one below belongs to this row alone.
        alerts.clear();
        if (!isOpen())
            command.actionCommandWithEvent(nullptr, &doc.view);
        rename(row.typed);
        sectionSheet().buttonAction(true);
        EXPECT_EQ(isOpen(), row.alert != nullptr);
        if (row.alert) {
            ASSERT_EQ(alerts.size(), 1U);
            EXPECT_EQ(alerts[0].messageText, row.alert);
            EXPECT_EQ(doc.section->sectionName(), "Plan");
        } else {
            EXPECT_TRUE(alerts.empty());
            EXPECT_EQ(doc.section->sectionName(), row.typed);
        }
    }
}

// The edited section must be left out of the search for duplicates, or its own name would count as
// already used. Writing back equal values must not mark the document either.
TEST_F(SectionSheetTest, KeepingTheOwnNameIsAcceptedAndMarksNothing)
{
    sectionSheet().buttonAction(true);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(doc.document->isDocumentEdited());
}

TEST_F(SectionSheetTest, TheNameIsCheckedAmongTheEditedDocumentsSectionsOnly)
{
    // Another drawing in front, whose sheet is called "Elevation".
    commandtest::ViewDocument other;
    other.section->setSectionName(QStringLiteral("Elevation"));
    // Makes the other document current, so a check that asked the current document for its
    // sections would find "Elevation" there and refuse the name.
    KRVDocumentController::sharedDocumentController().setCurrentDocument(other.document);
    rename(QStringLiteral("Elevation"));
    sectionSheet().buttonAction(true);
    // Reset before the expectations, because the document controller is shared and other is
    // destroyed at the end of this test.
    KRVDocumentController::sharedDocumentController().setCurrentDocument(nullptr);
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(doc.section->sectionName(), "Elevation");
}

TEST_F(SectionSheetTest, OKWritesTheCopiesBackAndRelabelsTheTab)
{
    // Taken before the edits, to show further down that typing has not reached the section.
    const double originX = doc.section->originPoint().x;
    rename(QStringLiteral("Ground"));
    enterSection("originX", QStringLiteral("10"));
    enterSection("angle", QStringLiteral("30"));
    enterSection("ratio_x", QStringLiteral("50"));
    enterSection("spacing", QStringLiteral("5"));
    // The box is found by its object name. Using setChecked fixes the final state, whatever the
    // box showed before.
    sectionSheet()
        .contentArea()
        .findChild<QCheckBox*>(QStringLiteral("showGrid"))
        ->setChecked(true);
    EXPECT_EQ(doc.section->originPoint().x, originX) << "the copy is edited, not the section";
    sectionSheet().buttonAction(true);

    EXPECT_FALSE(isOpen());
    EXPECT_EQ(doc.section->sectionName(), "Ground");
    EXPECT_DOUBLE_EQ(doc.section->originPoint().x, 10);
    EXPECT_DOUBLE_EQ(doc.section->angle(), 30);
    EXPECT_FLOAT_EQ(doc.section->ratio_x(), 50);
    // The grid belongs to the section's tab view item and not to the section, so OK has two
    // objects to write back.
    const KRVGrid& grid = *doc.section->tabViewItem()->grid();
    EXPECT_DOUBLE_EQ(grid.spacing(), 5);
    EXPECT_TRUE(grid.showGrid());
    EXPECT_EQ(doc.window.sectionTabView().segmentLabels(), QStringList({"Ground"}));
    EXPECT_FALSE(sectionSheet().contentObject());
}

// Changes one value per row, so each of them has to mark the document without help from another.
// Earlier edits stay in the section, and only the change mark is reset.
TEST_F(SectionSheetTest, TheOriginAndTheGridAloneMarkTheDocumentChanged)
{
    const struct {
        const char* name;
        std::function<void()> edit;
    } rows[] = {
        {"origin y", [] { enterSection("originY", QStringLiteral("-4")); }},
        {"grid spacing", [] { enterSection("spacing", QStringLiteral("7")); }},
        {"sub-grid divisions", [] { enterSection("numOfDivide", QStringLiteral("5")); }},
        {"grid shown",
         [] {
             // A click flips the box, so this row makes a change from either state.
             sectionSheet()
                 .contentArea()
                 .findChild<QCheckBox*>(QStringLiteral("showGrid"))
                 ->click();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!isOpen())
            command.actionCommandWithEvent(nullptr, &doc.view);
        // Cleared after the sheet is open, so that neither opening it nor the row before can
        // account for the mark.
        doc.document->updateChangeCount(pf::UndoManager::Change::Cleared);
        row.edit();
        sectionSheet().buttonAction(true);
        EXPECT_FALSE(isOpen());
        EXPECT_TRUE(doc.document->isDocumentEdited());
    }
}

TEST_F(SectionSheetTest, CancelLeavesTheSectionAndItsGridAsTheyWere)
{
    const KRVGrid& grid = *doc.section->tabViewItem()->grid();
    // A snapshot of the grid's archived values, while grid itself refers to the live object.
    // Comparing the two later covers every archived value, not only the width typed below.
    const QVariantList gridBefore = grid.arrayOfArchiveGrid();
    rename(QStringLiteral("Ground"));
    // These entries are confirmed in their fields, so Cancel has to drop values that were already
    // accepted there.
    enterSection("positionX", QStringLiteral("12"));
    enterSection("gridWidth", QStringLiteral("3"));
    sectionSheet().buttonAction(false);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(doc.section->sectionName(), "Plan");
    EXPECT_DOUBLE_EQ(doc.section->positionX(), 0);
    EXPECT_EQ(grid.arrayOfArchiveGrid(), gridBefore);
    EXPECT_FALSE(doc.document->isDocumentEdited());
}

TEST_F(SectionSheetTest, ANumberStillBeingTypedCountsAndARefusedOneKeepsTheSheetOpen)
{
    KRVRealTextField* field = sectionSheet().numberField(QStringLiteral("ratio_y"));
    sectionSheet().window().activateWindow();
    // The focus makes this the field still being edited, which buttonAction has to finish before
    // it may close the sheet.
    field->setFocus();
    field->setText(QStringLiteral("0"));
    sectionSheet().buttonAction(true);
    EXPECT_TRUE(isOpen()) << "a ratio of 0 is refused";
    // The refused text can be corrected in place: 0 held the sheet open, and 20 lets the same
    // button close it and write the ratio.
    field->setText(QStringLiteral("20"));
    sectionSheet().buttonAction(true);
    EXPECT_FALSE(isOpen());
    EXPECT_FLOAT_EQ(doc.section->ratio_y(), 20);
}

} // namespace
