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

KRVFormItemEditNibController& editor()
{
    return sharedFormItemEditNibController();
}

void choose(const char* key, int row)
{
    QComboBox* choice = editor().choice(QString::fromLatin1(key));
    ASSERT_TRUE(choice) << key;
    choice->setCurrentIndex(row);
    emit choice->activated(row);
}

void enter(const char* key, const QString& text)
{
    KRVRealTextField* field = editor().numberField(QString::fromLatin1(key));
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
        editor().endSheet(-1);
        editor().orderOut();
    }
};

TEST_F(FormSheetTest, OKWritesEveryValueOfTheCopy)
{
    choose("sheetType", 5); // a user size
    choose("orient", 0);
    enter("numOfHeight", QStringLiteral("2"));
    enter("numOfWidth", QStringLiteral("3.4"));
    choose("printOrder", 1);
    enter("paperWidth", QStringLiteral("300"));
    enter("paperHeight", QStringLiteral("200"));
    EXPECT_EQ(form->sheetType(), KRVFormItem::A4) << "the copy is edited, not the form";
    editor().buttonAction(true);

    EXPECT_FALSE(editor().isSheetRunning());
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
    KRVRealTextField* field = editor().numberField(QStringLiteral("paperWidth"));
    editor().window().activateWindow();
    field->setFocus();
    field->setText(QStringLiteral("wide"));
    editor().buttonAction(true);
    EXPECT_TRUE(editor().isSheetRunning());
    EXPECT_FLOAT_EQ(form->paperWidth(), form->copy()->paperWidth());

    field->setText(QStringLiteral("420"));
    editor().buttonAction(true);
    EXPECT_FALSE(editor().isSheetRunning());
    EXPECT_FLOAT_EQ(form->paperWidth(), 420);
}

TEST_F(FormSheetTest, CancelLeavesTheFormAsItWas)
{
    const long pages = form->numOfHeight();
    choose("sheetType", 0);
    enter("numOfHeight", QStringLiteral("4"));
    editor().buttonAction(false);
    EXPECT_FALSE(editor().isSheetRunning());
    EXPECT_EQ(form->sheetType(), KRVFormItem::A4);
    EXPECT_EQ(form->numOfHeight(), pages);
}

} // namespace
