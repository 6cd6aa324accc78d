/*
 * Checks that the line width sheet edits copies: OK writes them back into the document's items,
 * Cancel drops them. The fixture records the widths at the start and opens the shared editor on
 * the document's width manager, keeping the code with which the sheet ends, 1 for OK and -1 for
 * Cancel. One test opens the sheet by its command instead, to check which entry is selected and
 * where the keyboard focus lies.
 */
#include "../controls/ResourceListSupport.h"

#include "commands/sheets/KRVShowLineWidthItemEditPaletteCommand.h"
#include "platform/Color.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "shapes/KRVDrawingView.h"
#include "ui/panels/KRVEditSheets.h"
#include "ui/panels/KRVLineWidthItemEditNibController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QDialog>

#include <gtest/gtest.h>

using resourcelists::ResourceDocument;

namespace {

struct LineWidthEditorTest : ::testing::Test {
    ResourceDocument doc;
    std::shared_ptr<KRVLineWidthManager> widths = doc.general->lineWidthManager();
    KRVLineWidthItemEditNibController& editor = sharedLineWidthItemEditNibController();
    std::vector<double> before;
    int ended = 0;

    LineWidthEditorTest()
    {
        for (const auto& item : widths->items())
            before.push_back(item->lineWidth());
    }
    // The editor is shared and outlives the test, so a sheet left open by a failed assertion is
    // ended here and the editor lets go of this document's widths.
    ~LineWidthEditorTest() override
    {
        editor.endSheet(-1);
        editor.setContentObject(nullptr);
    }
    void open()
    {
        editor.setContentObject(widths);
        editor.beginSheet(nullptr, [this](int code) { ended = code; });
    }
};

TEST_F(LineWidthEditorTest, OkWritesEachCopyIntoItsItem)
{
    ASSERT_GE(widths->items().size(), 3U);
    const auto third = widths->items()[2];
    // The colour is not touched in the sheet, so finding it unchanged after OK shows that writing
    // back the copy keeps the item's other values.
    third->setReferColor(pf::Color::redColor());
    open();
    ASSERT_EQ(editor.itemsController().rowCount(), int(widths->items().size()));
    EXPECT_TRUE(editor.itemsController().setData(editor.itemsController().index(2, 0), 0.9));
    EXPECT_DOUBLE_EQ(third->lineWidth(), before[2]) << "the copy was edited, not the item";

    editor.buttonAction(true);
    EXPECT_EQ(ended, 1);
    // Only index 2 may have the new width. Comparing the rest with the recorded widths catches a
    // copy written into the wrong item.
    for (std::size_t i = 0; i < widths->items().size(); ++i)
        EXPECT_DOUBLE_EQ(widths->items()[i]->lineWidth(), i == 2 ? 0.9 : before[i]) << i;
    EXPECT_EQ(third->referColor(), pf::Color::redColor());
}

TEST_F(LineWidthEditorTest, CancelDropsTheCopiesButTheDocumentStaysChanged)
{
    open();
    editor.itemsController().setSelectionIndex(0);
    // Goes through the selection's key path, so an entry must be selected first.
    editor.itemsController().setValueForKeyPath(2.5, QStringLiteral("selection.lineWidth"));
    editor.buttonAction(false);
    EXPECT_EQ(ended, -1);
    for (std::size_t i = 0; i < widths->items().size(); ++i)
        EXPECT_DOUBLE_EQ(widths->items()[i]->lineWidth(), before[i]) << i;
    EXPECT_TRUE(doc.document->isDocumentEdited());
}

TEST_F(LineWidthEditorTest, OpensOnTheEntryOfTheFirstSelectedShapesWidth)
{
    ASSERT_GE(widths->items().size(), 2U);
    doc.document->drawWindowController()->window();
    KRVDrawingView* view = doc.document->drawWindowController()->currentView();
    ASSERT_TRUE(view && view->selectManager());
    auto shape = doc.rectangle();
    // The second width is used because index 1 cannot be mistaken for a selection that simply
    // falls on the first row.
    shape->setLineWidthItem(widths->items()[1]);
    doc.addToSheet({shape});
    view->selectManager()->replaceSelectedShapes({shape});

    KRVShowLineWidthItemEditPaletteCommand command;
    command.actionCommandWithEvent(nullptr, view);
    EXPECT_EQ(editor.itemsController().selectionIndex(), std::optional<std::size_t>(1));
    EXPECT_NE(editor.itemsController().selectedObject(), pf::ObjectPointer(widths->items()[1]))
        << "the entry is the item's copy";
    // The keyboard starts there: in the list, not on OK, its current row the entry's.
    EXPECT_EQ(editor.window().focusWidget(), &editor.tableView());
    EXPECT_EQ(editor.tableView().currentIndex().row(), 1);
    EXPECT_FALSE(editor.tableView().tabKeyNavigation()) << "Tab must leave the list";
    editor.buttonAction(false);
}

} // namespace
