/*
 * Runs the hatch editing sheet on a document and checks what reaches its hatches, its shapes and
 * the notification centre. open() sends the command that shows the sheet; a test then selects a
 * hatch through itemsController(), edits it with the fields, pop-ups and part list, and ends with
 * buttonAction(), true for OK and false for Cancel. Edits go into the hatch at once and survive
 * Cancel, while OK gives the selected hatch to the selected shapes and posts the two
 * notifications. The editor is one shared object, so state left in it carries over to the next
 * test.
 */
#include "../controls/ResourceListSupport.h"

#include "commands/sheets/KRVShowHatchItemEditPaletteCommand.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "shapes/KRVDrawingView.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/panels/KRVEditSheets.h"
#include "ui/panels/KRVHatchItemEditNibController.h"
#include "ui/panels/KRVHatchView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QComboBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string_view>

using resourcelists::ResourceDocument;

namespace {

// Gives each test a document of its own around the shared editor. Members are built in the order
// declared, and hatches and view are read from doc, so doc has to come first. tokens follows posts
// and is therefore destroyed before it, which matters because the observers write into posts.
struct HatchEditorTest : ::testing::Test {
    ResourceDocument doc;
    std::shared_ptr<KRVHatchManager> hatches = doc.general->hatchManager();
    KRVHatchItemEditNibController& editor = sharedHatchItemEditNibController();
    KRVShowHatchItemEditPaletteCommand command;
    KRVDrawingView* view = doc.document->drawWindowController()->currentView();
    std::vector<std::string> posts;
    std::vector<pf::ObserverToken> tokens;

    HatchEditorTest()
    {
        // Starts from an empty list, so the sizes and the sorted names in the tests count just the
        // hatches they add.
        hatches->items().clear();
        for (const char* name : {"hatchItemsDidChange", "hatchItemPropetiesDidChange"})
            tokens.push_back(pf::NotificationCenter::defaultCenter().observe(
                QString::fromLatin1(name), {}, [this](const pf::Notification& note) {
                    // Names are kept in order of arrival, so a test can check the sequence as well
                    // as the number.
                    posts.push_back(note.name.toStdString());
                }));
    }
    // The body runs before the members are destroyed, so the shared editor drops its sheet and its
    // content while the document still exists. This also covers a test that a failed ASSERT ends
    // with the sheet open.
    ~HatchEditorTest() override
    {
        editor.endSheet(-1);
        editor.setContentObject(nullptr);
    }
    // Puts the hatch straight into the manager without going through the sheet. The hatch already
    // has one part, which the tests of parts rely on.
    std::shared_ptr<KRVHatchItem> addHatch(const QString& name)
    {
        auto item = KRVHatchItem::make();
        item->setHatchName(name);
        item->setManager(hatches);
        hatches->addHatchItem(item);
        return item;
    }
    // Forgets earlier posts first, so that posts holds what happened from the opening of the sheet
    // onwards.
    void open()
    {
        posts.clear();
        command.actionCommandWithEvent(nullptr, view);
    }
    // Chooses the entry standing for the item, as a click on it does.
    static void choose(QComboBox& popUp, const pf::ObjectPointer& item)
    {
        // Stays −1 if no entry stands for the item. The ASSERT below then leaves this helper
        // before an invalid index is set, but the calling test goes on.
        int index = -1;
        for (int entry = 0; entry < popUp.count(); ++entry)
            if (pf::objectFromVariant(popUp.itemData(entry, KRVItemPopUpButton::itemRole)) == item)
                index = entry;
        ASSERT_GE(index, 0) << "an entry for the item";
        popUp.setCurrentIndex(index);
        // Qt emits activated only when the user picks an entry, not on setCurrentIndex(), so the
        // signal is sent by hand.
        emit popUp.activated(index);
    }
    // Reads the object behind the current entry, not its text, so entries that look alike are
    // still told apart.
    static pf::ObjectPointer shownItem(const QComboBox& popUp)
    {
        return pf::objectFromVariant(popUp.currentData(KRVItemPopUpButton::itemRole));
    }
    // Draws the hatch view into an image of its present size, so that two states of the preview
    // can be compared by their pixels.
    QImage preview()
    {
        QImage image(editor.hatchView().size(), QImage::Format_ARGB32);
        editor.hatchView().render(&image);
        return image;
    }
};

// The shapes start out differently, one with a hatch and one with none, so undo has to bring back
// a separate old value for each.
TEST_F(HatchEditorTest, OkGivesTheHatchToEverySelectedShapeAsOneUndoStep)
{
    const auto brick = addHatch(QStringLiteral("brick"));
    const auto old = addHatch(QStringLiteral("old"));
    auto a = doc.rectangle();
    auto b = doc.rectangle();
    doc.addToSheet({a, b});
    a->setHatchItem(old);
    ASSERT_TRUE(view && view->selectManager());
    view->selectManager()->replaceSelectedShapes({a, b});
    // Drops the undo steps of the setup, leaving OK's change as the one to undo.
    doc.document->undoManager()->removeAllActions();

    open();
    editor.itemsController().setSelectedObject(brick);
    editor.buttonAction(true);
    EXPECT_EQ(a->hatchItem(), brick);
    EXPECT_EQ(b->hatchItem(), brick);
    EXPECT_EQ(posts,
              (std::vector<std::string>{"hatchItemsDidChange", "hatchItemPropetiesDidChange"}));

    // A single undo must restore both shapes; with one step per shape, the first or the second
    // would still have the brick hatch.
    doc.document->undoManager()->undo();
    EXPECT_EQ(a->hatchItem(), old);
    EXPECT_EQ(b->hatchItem(), nullptr);
}

// Cancel does not roll back: the added hatch and the new name are in the manager already. What it
// holds back is the posts, and the document counts as edited because the list did change.
TEST_F(HatchEditorTest, CancelKeepsTheListEditsPostsNothingAndTheDocumentStaysChanged)
{
    const auto first = addHatch(QStringLiteral("first"));
    open();
    editor.itemsController().add();
    ASSERT_EQ(hatches->items().size(), 2U);
    editor.itemsController().setSelectedObject(first);
    editor.hatchNameField().setText(QStringLiteral("renamed"));
    // setText() does not emit editingFinished, so the test does, as leaving the field would.
    emit editor.hatchNameField().editingFinished();
    editor.buttonAction(false);

    EXPECT_EQ(hatches->items().size(), 2U);
    EXPECT_EQ(first->hatchName(), "renamed");
    EXPECT_TRUE(posts.empty());
    EXPECT_TRUE(doc.document->isDocumentEdited());
}

// The check leaves out the hatch being edited, otherwise leaving the field with the name unchanged
// would raise the alert. On a clash the hatch keeps its old name while the field keeps the typed
// one for correction.
TEST_F(HatchEditorTest, ANameAnotherHatchHasIsRefused)
{
    addHatch(QStringLiteral("brick"));
    const auto stone = addHatch(QStringLiteral("stone"));
    open();
    editor.itemsController().setSelectedObject(stone);

    EXPECT_TRUE(editor.hatchNameShouldEndEditing(QStringLiteral("stone"))) << "its own name";
    EXPECT_TRUE(doc.alerts.empty());
    editor.hatchNameField().setText(QStringLiteral("brick"));
    emit editor.hatchNameField().editingFinished();
    // Exactly one alert: accepting its own name above added none.
    ASSERT_EQ(doc.alerts.size(), 1U);
    EXPECT_EQ(doc.alerts[0].informativeText, "this name is already used");
    EXPECT_EQ(stone->hatchName(), "stone");
    EXPECT_EQ(editor.hatchNameField().text(), "brick") << "the field keeps the editing";
}

TEST_F(HatchEditorTest, PartsListAddsWithCodeOneAndKeepsTheLastPart)
{
    const auto item = addHatch(QStringLiteral("h"));
    open();
    KRVHatchPartArrayController& parts = editor.itemPartsController();
    ASSERT_EQ(parts.arrangedObjects().size(), 1U);
    EXPECT_FALSE(parts.canRemove());
    EXPECT_FALSE(editor.removePartButton().isEnabled());
    // Called although canRemove() is false, to show that the controller itself refuses and not
    // just the disabled button.
    parts.remove();
    EXPECT_EQ(item->hatchParts().size(), 1U);

    parts.add();
    ASSERT_EQ(item->hatchParts().size(), 2U);
    const auto made = item->hatchParts().back();
    // The new part must point back to its hatch and take the line width and dash that this
    // document's managers hold under code 1, not copies of them.
    EXPECT_EQ(made->hatch(), item);
    EXPECT_EQ(made->lineWidthItem(), doc.general->lineWidthManager()->lineWidthItemFromSxfCode(1));
    EXPECT_EQ(made->dashItem(), doc.general->dashManager()->dashItemFromSxfCode(1));
    EXPECT_EQ(parts.selectedObject(), made);
    EXPECT_TRUE(editor.removePartButton().isEnabled());

    editor.itemsController().clearSelection();
    EXPECT_FALSE(editor.addPartButton().isEnabled());
    // With no hatch selected there is nothing to own a part. The call goes past the disabled
    // button, so the controller has to ignore it too.
    parts.add();
    EXPECT_EQ(item->hatchParts().size(), 2U) << "no hatch selected: no part";
}

TEST_F(HatchEditorTest, ThePreviewFollowsTheSelectionAndTheLabelItsScale)
{
    const auto item = addHatch(QStringLiteral("h"));
    item->hatchPartAtIndex(0)->setHatchPitch(10);
    open();
    EXPECT_EQ(editor.hatchView().editHatchItem(), item);
    EXPECT_EQ(editor.magnificationField().text(),
              KRVHatchItemEditNibController::magnificationText(editor.hatchView().viewScale()));

    struct Row {
        double m;
        const char* text;
    };
    // The label gives the inverse of the magnification: 0.5 reads as 2 times, while from 1 upwards
    // it is written as a fraction, so 2 reads as 1/2 times.
    for (const Row& row : {Row{0.5, "2 times"}, Row{1, "1/1 times"}, Row{2, "1/2 times"}}) {
        editor.setMagnification(row.m);
        EXPECT_EQ(editor.magnificationField().text(), row.text) << row.m;
    }
}

// Capital C comes after b, so case is ignored; by character code it would come first. The names
// are added in neither order, so an unsorted list would fail both checks.
TEST_F(HatchEditorTest, TheListSortsByNameEitherWay)
{
    for (const char* name : {"b", "C", "a"})
        addHatch(QString::fromLatin1(name));
    open();
    auto names = [this] {
        QStringList shown;
        for (const auto& object : editor.itemsController().arrangedObjects())
            shown << std::dynamic_pointer_cast<KRVHatchItem>(object)->hatchName();
        return shown;
    };
    EXPECT_EQ(names(), QStringList({"a", "b", "C"}));
    editor.setItemOrder(1);
    EXPECT_EQ(names(), QStringList({"C", "b", "a"}));
    // The order lives in the shared editor, so it is set back to ascending for the tests that
    // follow.
    editor.setItemOrder(0);
}

// Runs one scenario over four pop-ups. With kind 0 the line width or dash belongs to the selected
// part, with kind 1 to the hatch itself, so each row names the pop-up, the item to choose and the
// key under which the choice must turn up.
TEST_F(HatchEditorTest, ThePartAndThePatternTakeALineWidthAndADashOfTheDocument)
{
    // Wide and sparse enough to change the preview whatever it showed before.
    const auto wide = doc.general->lineWidthManager()->lineWidthItemFromSxfCode(4);
    // The item is changed in the document itself before the sheet opens, so choosing it in a
    // pop-up brings a line of width 2. The dash below gets a length of 1 followed by 20 in the
    // same way.
    wide->setLineWidth(2);
    const auto sparse = doc.general->dashManager()->dashItemFromSxfCode(4);
    sparse->setDashLength(0, 1);
    sparse->setDashLength(1, 20);
    using PopUp = KRVItemPopUpButton& (KRVHatchItemEditNibController::*)();
    const struct {
        const char* name;
        int kind;
        PopUp popUp;
        pf::ObjectPointer chosen;
        const char* key;
    } rows[] = {
        {"the part's line width", 0, &KRVHatchItemEditNibController::partLineWidthPopUp, wide,
         "lineWidthItem"},
        {"the part's dash", 0, &KRVHatchItemEditNibController::partDashPopUp, sparse, "dashItem"},
        {"the pattern's line width", 1, &KRVHatchItemEditNibController::patternLineWidthPopUp, wide,
         "lineWidthItem"},
        {"the pattern's dash", 1, &KRVHatchItemEditNibController::patternDashPopUp, sparse,
         "dashItem"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row begins with two new hatches of its kind, so a choice made in an earlier row
        // cannot pass for this one's.
        hatches->items().clear();
        const auto edited = addHatch(QStringLiteral("edited"));
        edited->setHatchKind(row.kind);
        const auto other = addHatch(QStringLiteral("other"));
        other->setHatchKind(row.kind);
        open();
        editor.itemsController().setSelectedObject(edited);
        // What the pop-up sets: the selected part, or the hatch for its pattern.
        const pf::ObjectPointer target =
            row.kind == 0 ? pf::ObjectPointer(edited->hatchPartAtIndex(0)) : edited;
        KRVItemPopUpButton& popUp = (editor.*row.popUp)();
        // Compared as a string_view because == on two char pointers would compare addresses, not
        // text.
        const auto count = row.key == std::string_view("dashItem")
                               ? doc.general->dashManager()->items().size()
                               : doc.general->lineWidthManager()->items().size();
        EXPECT_EQ(popUp.count(), int(count)) << "the document's items";
        // Taken before the choice, so that the comparison below shows the preview redraws with the
        // new item.
        const QImage before = preview();

        choose(popUp, row.chosen);
        EXPECT_EQ(pf::objectFromVariant(target->valueForKeyPath(QString::fromLatin1(row.key))),
                  row.chosen);
        EXPECT_NE(preview(), before) << "the preview draws with it";
        EXPECT_TRUE(doc.document->isDocumentEdited());

        // The pop-up shows the selected hatch's own.
        editor.itemsController().setSelectedObject(other);
        // The other hatch still has its own item. Had the pop-up kept the last choice instead of
        // following the selection, it would show the chosen one here.
        EXPECT_NE(shownItem(popUp), row.chosen);
        editor.itemsController().setSelectedObject(edited);
        EXPECT_EQ(shownItem(popUp), row.chosen);
        // Closes the sheet so the next row can open it again on a new list.
        editor.buttonAction(false);
    }
}

TEST_F(HatchEditorTest, KindAndSymbolAreChosenByNamesInWords)
{
    const auto item = addHatch(QStringLiteral("h"));
    open();
    QComboBox& kind = editor.hatchKindPopUp();
    KRVItemPopUpButton& symbol = editor.symbolPopUp();
    for (QWidget* control : {static_cast<QWidget*>(&kind), static_cast<QWidget*>(&symbol)}) {
        QFormLayout* form = nullptr;
        // labelForField() gives null in a layout that does not hold the control, so the search
        // ends with the form it sits in.
        for (QFormLayout* layout : editor.window().findChildren<QFormLayout*>())
            if (layout->labelForField(control))
                form = layout;
        ASSERT_TRUE(form);
        const auto* label = qobject_cast<QLabel*>(form->labelForField(control));
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->text() == "Kind" || label->text() == "Symbol")
            << label->text().toStdString();
    }

    ASSERT_EQ(kind.count(), 2);
    EXPECT_EQ(kind.itemText(0), "Lines");
    EXPECT_EQ(kind.itemText(1), "Symbol pattern");
    EXPECT_EQ(kind.currentIndex(), 0);
    kind.setCurrentIndex(1);
    // Sent by hand, as in choose(), because this pop-up is picked by index and not by item.
    emit kind.activated(1);
    EXPECT_EQ(item->hatchKind(), 1);

    ASSERT_EQ(symbol.count(), 8) << "the built-in symbols";
    int styleTwo = -1;
    // Looks the entry up by its text, so the test does not depend on the order of the symbols, and
    // checks on the way that no internal name with underscores is shown.
    for (int entry = 0; entry < symbol.count(); ++entry) {
        EXPECT_FALSE(symbol.itemText(entry).contains('_')) << symbol.itemText(entry).toStdString();
        if (symbol.itemText(entry) == "Hatch Style 2")
            styleTwo = entry;
    }
    EXPECT_EQ(symbol.currentText(), "SXF Hatch Style 7") << "a new hatch's symbol";
    ASSERT_GE(styleTwo, 0);
    symbol.setCurrentIndex(styleTwo);
    emit symbol.activated(styleTwo);
    // The hatch stores the internal name, not the text in the pop-up, and choosing a symbol also
    // replaces both steps with that symbol's: 300 across and 200 down.
    EXPECT_EQ(item->symbolName(), "tralm_hatch_style_2_symbol");
    EXPECT_DOUBLE_EQ(item->xStep(), 300) << "the symbol's own steps";
    EXPECT_DOUBLE_EQ(item->yStep(), 200);
}

// The sheet edits its document's hatches: another document's items in its pop-ups would give
// a hatch resources its document does not hold.
TEST_F(HatchEditorTest, ThePopUpsStayWithTheSheetsDocument)
{
    addHatch(QStringLiteral("h"));
    open();
    ResourceDocument another;
    // Reports another document as the main one while the sheet is open. The pop-ups have to keep
    // both their document and their entries, so the first line width must still be the first of
    // doc.
    KRVItemPopUpButton::mainDocumentWindowDidChange(another.document);
    for (KRVItemPopUpButton* popUp :
         {&editor.partLineWidthPopUp(), &editor.patternDashPopUp(), &editor.symbolPopUp()})
        EXPECT_EQ(popUp->document(), doc.document) << popUp->objectName().toStdString();
    EXPECT_EQ(pf::objectFromVariant(
                  editor.partLineWidthPopUp().itemData(0, KRVItemPopUpButton::itemRole)),
              doc.general->lineWidthManager()->items().front());
    // The call is static and so not tied to this sheet. It names doc again before another is
    // destroyed at the end of the test.
    KRVItemPopUpButton::mainDocumentWindowDidChange(doc.document);
}

} // namespace
