#include "../core/CommandTestSupport.h"

#include "commands/sheets/KRVShowFormItemEditPaletteCommand.h"
#include "platform/UndoManager.h"
#include "resources/KRVFormItem.h"
#include "ui/controls/KRVRealTextField.h"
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

void chooseForm(const char* key, int row)
{
    QComboBox* choice = formSheet().choice(QString::fromLatin1(key));
    ASSERT_TRUE(choice) << key;
    choice->setCurrentIndex(row);
    emit choice->activated(row);
}

void enterForm(const char* key, const QString& text)
{
    KRVRealTextField* field = formSheet().numberField(QString::fromLatin1(key));
    ASSERT_TRUE(field) << key;
    field->setText(text);
    EXPECT_TRUE(field->textShouldEndEditing()) << key;
}

// The form sheet opened by its command on a drawing with an A4 landscape form of one page.
struct FormSheetTest : ::testing::Test {
    ViewDocument doc;
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    KRVShowFormItemEditPaletteCommand command;

    FormSheetTest()
    {
        form->setGeneral(doc.general);
        doc.general->setFormItem(form);
        command.actionCommandWithEvent(nullptr, &doc.view);
    }
    ~FormSheetTest() override
    {
        formSheet().endSheet(-1);
        formSheet().orderOut();
    }
};

TEST_F(FormSheetTest, OKWritesEveryValueOfTheCopy)
{
    chooseForm("sheetType", 5); // a user size
    chooseForm("orient", 0);
    enterForm("numOfHeight", QStringLiteral("2"));
    enterForm("numOfWidth", QStringLiteral("3.4"));
    chooseForm("printOrder", 1);
    enterForm("paperWidth", QStringLiteral("300"));
    enterForm("paperHeight", QStringLiteral("200"));
    EXPECT_EQ(form->sheetType(), KRVFormItem::A4) << "the copy is edited, not the form";
    formSheet().buttonAction(true);

    EXPECT_FALSE(formSheet().isSheetRunning());
    EXPECT_EQ(form->sheetType(), KRVFormItem::UserSize);
    EXPECT_EQ(form->orient(), 0);
    EXPECT_EQ(form->numOfHeight(), 2);
    EXPECT_EQ(form->numOfWidth(), 3) << "pages are whole";
    EXPECT_EQ(form->printOrder(), 1);
    EXPECT_FLOAT_EQ(form->paperWidth(), 300);
    EXPECT_FLOAT_EQ(form->paperHeight(), 200);
    EXPECT_EQ(form->paperSizeFromType(int(form->sheetType()), int(form->orient())).width, 300);
}

TEST_F(FormSheetTest, AValueStillBeingTypedIsTakenAndARefusedOneKeepsTheSheetOpen)
{
    KRVRealTextField* field = formSheet().numberField(QStringLiteral("paperWidth"));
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
    const long pages = form->numOfHeight();
    chooseForm("sheetType", 0);
    enterForm("numOfHeight", QStringLiteral("4"));
    formSheet().buttonAction(false);
    EXPECT_FALSE(formSheet().isSheetRunning());
    EXPECT_EQ(form->sheetType(), KRVFormItem::A4);
    EXPECT_EQ(form->numOfHeight(), pages);
}

} // namespace
