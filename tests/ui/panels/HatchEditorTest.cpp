#include "../controls/ResourceListSupport.h"

#include "commands/sheets/KRVShowHatchItemEditPaletteCommand.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "ui/panels/KRVEditSheets.h"
#include "ui/panels/KRVHatchItemEditNibController.h"
#include "ui/panels/KRVHatchView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVDrawingView.h"
#include "view/KRVSelectManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using resourcelists::ResourceDocument;

namespace {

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
        hatches->items().clear();
        for (const char* name : {"hatchItemsDidChange", "hatchItemPropetiesDidChange"})
            tokens.push_back(pf::NotificationCenter::defaultCenter().observe(
                QString::fromLatin1(name), {}, [this](const pf::Notification& note) {
                    posts.push_back(note.name.toStdString());
                }));
    }
    ~HatchEditorTest() override
    {
        editor.endSheet(-1);
        editor.setContentObject(nullptr);
    }
    std::shared_ptr<KRVHatchItem> addHatch(const QString& name)
    {
        auto item = KRVHatchItem::make();
        item->setHatchName(name);
        item->setManager(hatches);
        hatches->addHatchItem(item);
        return item;
    }
    void open()
    {
        posts.clear();
        command.actionCommandWithEvent(nullptr, view);
    }
};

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
    doc.document->undoManager()->removeAllActions();

    open();
    editor.itemsController().setSelectedObject(brick);
    editor.buttonAction(true);
    EXPECT_EQ(a->hatchItem(), brick);
    EXPECT_EQ(b->hatchItem(), brick);
    EXPECT_EQ(posts,
              (std::vector<std::string>{"hatchItemsDidChange", "hatchItemPropetiesDidChange"}));

    doc.document->undoManager()->undo();
    EXPECT_EQ(a->hatchItem(), old);
    EXPECT_EQ(b->hatchItem(), nullptr);
}

TEST_F(HatchEditorTest, CancelKeepsTheListEditsPostsNothingAndTheDocumentStaysChanged)
{
    const auto first = addHatch(QStringLiteral("first"));
    open();
    editor.itemsController().add();
    ASSERT_EQ(hatches->items().size(), 2U);
    editor.itemsController().setSelectedObject(first);
    editor.hatchNameField().setText(QStringLiteral("renamed"));
    emit editor.hatchNameField().editingFinished();
    editor.buttonAction(false);

    EXPECT_EQ(hatches->items().size(), 2U);
    EXPECT_EQ(first->hatchName(), "renamed");
    EXPECT_TRUE(posts.empty());
    EXPECT_TRUE(doc.document->isDocumentEdited());
}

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
    parts.remove();
    EXPECT_EQ(item->hatchParts().size(), 1U);

    parts.add();
    ASSERT_EQ(item->hatchParts().size(), 2U);
    const auto made = item->hatchParts().back();
    EXPECT_EQ(made->hatch(), item);
    EXPECT_EQ(made->lineWidthItem(), doc.general->lineWidthManager()->lineWidthItemFromSxfCode(1));
    EXPECT_EQ(made->dashItem(), doc.general->dashManager()->dashItemFromSxfCode(1));
    EXPECT_EQ(parts.selectedObject(), made);
    EXPECT_TRUE(editor.removePartButton().isEnabled());

    editor.itemsController().clearSelection();
    EXPECT_FALSE(editor.addPartButton().isEnabled());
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
    for (const Row& row : {Row{0.5, "2 times"}, Row{1, "1/1 times"}, Row{2, "1/2 times"}}) {
        editor.setMagnification(row.m);
        EXPECT_EQ(editor.magnificationField().text(), row.text) << row.m;
    }
}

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
    editor.setItemOrder(0);
}

} // namespace
