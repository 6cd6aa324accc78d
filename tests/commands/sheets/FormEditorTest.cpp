/*
 * Works the paper form sheet through its own choices and text fields and checks what reaches the
 * form. The helpers find a control by its key and act on it as a user would, while the fixture
 * opens the sheet on a form and closes it again. The sheet edits a copy: buttonAction(true) checks
 * the field being typed in and writes the copy to the form, and buttonAction(false) drops it. The
 * controller is shared, so the tests depend on the fixture's clean-up.
 */
#include "../core/CommandTestSupport.h"

#include "commands/sheets/KRVShowFormItemEditPaletteCommand.h"
#include "platform/UndoManager.h"
#include "resources/KRVFormItem.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVUIntegerTextField.h"
#include "ui/panels/KRVEditSheets.h"

#include <QComboBox>
#include <QDialog>

#include <gtest/gtest.h>

using commandtest::ViewDocument;

namespace {

KRVFormItemEditNibController& formSheet()
{
    return sharedFormItemEditNibController();
}

// The assertion leaves only this helper when the key is unknown; the calling test goes on.
void chooseForm(const char* key, int row)
{
    QComboBox* choice = formSheet().choice(QString::fromLatin1(key));
    ASSERT_TRUE(choice) << key;
    choice->setCurrentIndex(row);
    // QComboBox emits activated only when a user picks an entry, not when setCurrentIndex is
    // called, so the signal is sent by hand.
    emit choice->activated(row);
}

// Looks among the number fields first and then among the count fields, so callers need not know
// which kind a key has. The result is null if neither has it.
KRVTextField* formField(const char* key)
{
    KRVTextField* field = formSheet().numberField(QString::fromLatin1(key));
    return field ? field : formSheet().countField(QString::fromLatin1(key));
}

// Setting the text does not commit it; ending the editing does. The helper expects the field to
// accept the value, so refused input has to be tested on the field itself.
void enterForm(const char* key, const QString& text)
{
    KRVTextField* field = formField(key);
    ASSERT_TRUE(field) << key;
    field->setText(text);
    EXPECT_TRUE(field->textShouldEndEditing()) << key;
}

// An unknown key gives an empty string, so the comparison in the test fails instead of a null
// pointer being used.
QString shownText(const char* key)
{
    KRVTextField* field = formField(key);
    return field ? field->text() : QString();
}

// The form sheet opened by its command on a drawing with an A4 landscape form of one page.
struct FormSheetTest : ::testing::Test {
    ViewDocument doc;
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    KRVShowFormItemEditPaletteCommand command;

    FormSheetTest()
    {
        // The form is fully linked to the document before the command runs, because the sheet
        // copies it on opening.
        form->setGeneral(doc.general);
        doc.general->setFormItem(form);
        command.actionCommandWithEvent(nullptr, &doc.view);
    }
    // Also runs after tests that have closed the sheet themselves. Ending it here covers a test
    // that stopped halfway.
    ~FormSheetTest() override
    {
        formSheet().endSheet(-1);
        formSheet().orderOut();
    }
};

TEST_F(FormSheetTest, OKWritesEveryValueOfTheCopy)
{
    EXPECT_EQ(formSheet().window().windowTitle(), QStringLiteral("Paper Form"))
        << "named as the Panels menu names it";
    // The user size is chosen before the paper fields are filled, since they take typing only for
    // that size.
    chooseForm("sheetType", 5); // a user size
    chooseForm("orient", 0);
    enterForm("numOfHeight", QStringLiteral("2"));
    enterForm("numOfWidth", QStringLiteral("3"));
    chooseForm("printOrder", 1);
    enterForm("paperWidth", QStringLiteral("300"));
    enterForm("paperHeight", QStringLiteral("200"));
    EXPECT_EQ(form->sheetType(), KRVFormItem::A4) << "the copy is edited, not the form";
    formSheet().buttonAction(true);

    EXPECT_FALSE(formSheet().isSheetRunning());
    EXPECT_EQ(form->sheetType(), KRVFormItem::UserSize);
    EXPECT_EQ(form->orient(), 0);
    EXPECT_EQ(form->numOfHeight(), 2);
    EXPECT_EQ(form->numOfWidth(), 3);
    EXPECT_EQ(form->printOrder(), 1);
    EXPECT_FLOAT_EQ(form->paperWidth(), 300);
    EXPECT_FLOAT_EQ(form->paperHeight(), 200);
    EXPECT_EQ(form->paperSizeFromType(int(form->sheetType()), int(form->orient())).width, 300);
}

// No helper ends the editing here, so buttonAction has to do it. The text "wide" is no number and
// holds the sheet open; after the correction to 420 the same button closes it.
TEST_F(FormSheetTest, AValueStillBeingTypedIsTakenAndARefusedOneKeepsTheSheetOpen)
{
    chooseForm("sheetType", 5); // a user size, which takes typing
    KRVRealTextField* field = formSheet().numberField(QStringLiteral("paperWidth"));
    // In Qt a widget gets the keyboard focus only in the active window, so the window is activated
    // first.
    formSheet().window().activateWindow();
    field->setFocus();
    field->setText(QStringLiteral("wide"));
    formSheet().buttonAction(true);
    EXPECT_TRUE(formSheet().isSheetRunning());
    EXPECT_FLOAT_EQ(form->paperWidth(), form->copy()->paperWidth());

    field->setText(QStringLiteral("420"));
    formSheet().buttonAction(true);
    EXPECT_FALSE(formSheet().isSheetRunning());
    EXPECT_FLOAT_EQ(form->paperWidth(), 420);
}

TEST_F(FormSheetTest, CancelLeavesTheFormAsItWas)
{
    // Read from the form before any edit, so the test does not depend on the default page count.
    const long pages = form->numOfHeight();
    chooseForm("sheetType", 0);
    enterForm("numOfHeight", QStringLiteral("4"));
    formSheet().buttonAction(false);
    EXPECT_FALSE(formSheet().isSheetRunning());
    EXPECT_EQ(form->sheetType(), KRVFormItem::A4);
    EXPECT_EQ(form->numOfHeight(), pages);
}

// Follows the paper through three choices: A4 landscape is 297 by 210, A3 portrait 297 by 420, and
// a user size not given yet takes over 297 by 420. Only the height is then typed, so the width
// stays 297.
TEST_F(FormSheetTest, ThePaperFieldsShowTheSheetChosenAndTakeTypingOnlyForAUserSize)
{
    EXPECT_EQ(shownText("paperWidth"), "297") << "A4 landscape, no user size given";
    EXPECT_EQ(shownText("paperHeight"), "210");
    EXPECT_FALSE(formField("paperWidth")->isEnabled());

    chooseForm("orient", 0);
    chooseForm("sheetType", 3);
    EXPECT_EQ(shownText("paperWidth"), "297") << "A3 portrait";
    EXPECT_EQ(shownText("paperHeight"), "420");

    // A user size not given yet starts from the paper shown, and can then be typed.
    chooseForm("sheetType", 5);
    EXPECT_TRUE(formField("paperWidth")->isEnabled());
    EXPECT_EQ(shownText("paperWidth"), "297");
    EXPECT_EQ(shownText("paperHeight"), "420");
    // 500.25 has an exact binary form, so it passes through single precision unchanged and can be
    // compared as a double below.
    enterForm("paperHeight", QStringLiteral("500.25"));
    formSheet().buttonAction(true);
    EXPECT_FLOAT_EQ(form->paperWidth(), 297);
    EXPECT_FLOAT_EQ(form->paperHeight(), 500.25f);
    const NSSize paper = form->paperSizeFromType(int(form->sheetType()), int(form->orient()));
    EXPECT_DOUBLE_EQ(paper.height, 500.25);
}

// The stored width is single precision: 210.1f widened to a double is about 210.1000061, and the
// field must still show 210.1.
TEST_F(FormSheetTest, AUserSizeShowsInTheFieldsNumberForm)
{
    // The sheet opened by the fixture already holds its own copy, so it is closed, the form is
    // changed, and the sheet is opened anew to read the new values.
    formSheet().buttonAction(false);
    form->setSheetType(KRVFormItem::UserSize);
    form->setPaperWidth(210.1f);
    form->setPaperHeight(99.5f);
    command.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(shownText("paperWidth"), "210.1") << "no single-precision digits";
    EXPECT_EQ(shownText("paperHeight"), "99.5");
    EXPECT_TRUE(formField("paperHeight")->isEnabled());

    chooseForm("sheetType", 1);
    EXPECT_EQ(shownText("paperWidth"), "841") << "A1 landscape";
    chooseForm("sheetType", 5);
    EXPECT_EQ(shownText("paperWidth"), "210.1") << "the user size given is kept";
}

// Two kinds of bad input are kept apart. A fraction, a negative number or a word is refused, while
// a whole number out of range is accepted and moved to the nearest limit: 0 becomes 1 and 500
// becomes 127.
TEST_F(FormSheetTest, PageCountsAreWholeNumbersTheStoredFormCanHold)
{
    formSheet().buttonAction(false);
    form->setNumOfHeight(3);
    command.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(shownText("numOfHeight"), "3");

    KRVTextField* across = formField("numOfWidth");
    for (const char* refused : {"3.4", "-2", "two"}) {
        SCOPED_TRACE(refused);
        // Set directly and not through enterForm, which expects the field to accept its text.
        across->setText(QString::fromLatin1(refused));
        EXPECT_FALSE(across->textShouldEndEditing());
    }
    const struct {
        const char* name;
        const char* typed;
        long pages;
    } rows[] = {
        {"none is one", "0", 1},
        {"a signed byte at most", "500", 127},
        {"too many digits for any number", "99999999999999999999999", 127},
        {"in range", "12", 12},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        enterForm("numOfWidth", QString::fromLatin1(row.typed));
        EXPECT_EQ(shownText("numOfWidth"), QString::number(row.pages));
        // The sheet stays open for all rows, so the value is read from the copy being edited and
        // not from the form.
        EXPECT_EQ(formSheet().editItem()->numOfWidth(), row.pages);
    }
}

} // namespace
