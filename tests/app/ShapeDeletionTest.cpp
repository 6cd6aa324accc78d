/*
 * Checks that selected shapes are deleted through the menu item and through two keys, and that
 * nothing happens without a selection. DeletionWindow prepares a document with three rectangles,
 * no undo step for them and no unsaved change, so what the tests find afterwards comes from the
 * deletion. The menu item is found by its represented object, while keys are sent to the graphic
 * view. Results are read from the section's shapes, the selection, the undo manager and the edited
 * state.
 */
#include "WindowedDocument.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// The application's current document, in its window on the sheet "section1" with three
// rectangles there, and the tool menus of the main menu.
struct DeletionWindow : WindowedDocument {
    KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    std::shared_ptr<KRVSectionItem> section =
        document->generalManager()->sectionManager()->sectionItemFromName(
            QStringLiteral("section1"));
    ShapeList shapes;

    DeletionWindow()
    {
        KRVDocumentController::sharedDocumentController().setCurrentDocument(document);
        KRVMainMenuManager& menus = app.mainMenuManager();
        // The menus belong to the shared application delegate and outlive this window, so they are
        // built when the delete item is not there yet and reused afterwards.
        if (!menus.menuItemFromRepresentedObject(QStringLiteral("delete")))
            menus.createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList"));
        controller().setCurrentTabViewItem(section->tabViewItem());
        // The pause lasts to the end of the constructor, so adding the rectangles registers no
        // undo step. The tests rely on this when they expect one undo to empty the stack.
        const pf::UndoRegistrationPause pause(document->undoManager());
        for (double x : {0.0, 20.0, 40.0}) {
            auto shape = std::make_shared<KRVRectangle>();
            shape->setSectionItem(section);
            shape->setLayerItem(document->generalManager()->layerManager()->currentLayerItem());
            shape->setRectangle({{x, 0, 0}, {10, 10}});
            shape->makeRealBounds();
            shapes.push_back(shape);
        }
        section->addShapes(shapes);
        // Marks the document as unchanged after the setup, so that isDocumentEdited shows the
        // effect of the deletion alone.
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
    }
    ~DeletionWindow() { KRVDocumentController::sharedDocumentController().setCurrentDocument({}); }

    KRVGraphicView& view()
    {
        // A cast to a reference throws std::bad_cast if the tab holds another kind of view, so a
        // wrong setup stops here.
        return dynamic_cast<KRVGraphicView&>(*section->tabViewItem()->graphicView());
    }
    KRVSelectManager& selection() { return *view().selectManager(); }
    QAction* deleteItem() const
    {
        return app.mainMenuManager().menuItemFromRepresentedObject(QStringLiteral("delete"));
    }
};

// Delete once left the selection in place: the command the menu item and the keys name was
// never registered, and only Cut took shapes out.
TEST(ShapeDeletion, TheMenuItemBackspaceAndDeleteTakeTheSelectionOutInOneUndoStep)
{
    const struct {
        const char* name;
        std::function<void(DeletionWindow&)> act;
    } rows[] = {
        {"the menu item", [](DeletionWindow& shown) { shown.deleteItem()->trigger(); }},
        {"Backspace",
         [](DeletionWindow& shown) { QTest::keyClick(&shown.view(), Qt::Key_Backspace); }},
        {"the Delete key",
         [](DeletionWindow& shown) { QTest::keyClick(&shown.view(), Qt::Key_Delete); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new window for each row gives each way of deleting the full three shapes and an empty
        // undo stack.
        DeletionWindow shown;
        ASSERT_TRUE(shown.section);
        ASSERT_TRUE(shown.deleteItem());
        EXPECT_EQ(shown.deleteItem()->shortcut(), QKeySequence(Qt::Key_Backspace));
        // The last and the first shape are selected, in that order, and the middle one stays. Undo
        // must put them back by their former places, giving 0, 1, 2 again, and not by the order of
        // selection.
        shown.selection().replaceSelectedShapes({shown.shapes[2], shown.shapes[0]});
        row.act(shown);
        EXPECT_EQ(shown.section->shapes(), ShapeList{shown.shapes[1]});
        EXPECT_FALSE(shown.selection().isSelectedShapes());
        EXPECT_TRUE(shown.document->isDocumentEdited());
        pf::UndoManager& undo = *shown.document->undoManager();
        ASSERT_TRUE(undo.canUndo());
        EXPECT_EQ(undo.undoActionName(), QStringLiteral("Delete"));
        undo.undo();
        EXPECT_EQ(shown.section->shapes(), shown.shapes) << "back in their places";
        EXPECT_FALSE(undo.canUndo()) << "one step";
        EXPECT_FALSE(shown.document->isDocumentEdited());
        undo.redo();
        EXPECT_EQ(shown.section->shapes(), ShapeList{shown.shapes[1]});
    }
}

TEST(ShapeDeletion, TheMenuItemIsEnabledOnlyWithASelectionAndNothingSelectedDeletesNothing)
{
    DeletionWindow shown;
    QAction* item = shown.deleteItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->menu() == nullptr);
    // The enabled state is brought up to date when a menu is about to show, so the signal is sent
    // by hand to the menus that hold the item, and again after the selection changes.
    for (QObject* holder : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            emit menu->aboutToShow();
    EXPECT_FALSE(item->isEnabled());
    // With nothing selected, the key must not register even an empty undo step or mark the
    // document as edited.
    QTest::keyClick(&shown.view(), Qt::Key_Delete);
    EXPECT_EQ(shown.section->shapes(), shown.shapes);
    EXPECT_FALSE(shown.document->undoManager()->canUndo());
    EXPECT_FALSE(shown.document->isDocumentEdited());

    shown.selection().replaceSelectedShapes({shown.shapes[1]});
    for (QObject* holder : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            emit menu->aboutToShow();
    EXPECT_TRUE(item->isEnabled());
}

} // namespace
