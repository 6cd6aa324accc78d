/*
 * Checks that the delete command takes the selected shapes out of their layers and that a single
 * undo puts each back at its old index. Each test builds a fresh DeletionDocument, runs the
 * command on its view, then compares both layers' shape lists, the undo stack and the edited flag.
 */
#include "LayeredShapesDocument.h"

#include "commands/modify/KRVDeleteCommand.h"

#include <gtest/gtest.h>

using commandtest::BeepCounter;

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// Two layers of shapes; the selection takes one from the middle of each.
struct DeletionDocument : LayeredShapesDocument {
    KRVDeleteCommand command;

    DeletionDocument() : LayeredShapesDocument({"M"})
    {
        // Starts the edited flag from clean, so that later checks of it measure the command and
        // its undo, not the building of the document.
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
    }
};

TEST(DeleteCommand, UndoPutsEachShapeBackAtItsPlaceInItsLayer)
{
    DeletionDocument doc;
    doc.view.selectManager()->replaceSelectedShapes({doc.upper[1], doc.lower[1]});
    doc.command.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(doc.onLayer(doc.layers[0]), (ShapeList{doc.lower[0], doc.lower[2]}));
    EXPECT_EQ(doc.onLayer(doc.more[0]), (ShapeList{doc.upper[0], doc.upper[2]}));
    EXPECT_FALSE(doc.view.selectManager()->isSelectedShapes());
    EXPECT_TRUE(doc.document->isDocumentEdited());

    doc.undo().undo();
    // The lists compare in order, so a shape put back at the end of its layer would fail here.
    EXPECT_EQ(doc.onLayer(doc.layers[0]), doc.lower);
    EXPECT_EQ(doc.onLayer(doc.more[0]), doc.upper);
    EXPECT_FALSE(doc.undo().canUndo()) << "one step";
    EXPECT_FALSE(doc.document->isDocumentEdited());
}

TEST(DeleteCommand, NothingSelectedChangesNothingWithoutABeep)
{
    DeletionDocument doc;
    BeepCounter beeps;
    doc.command.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(doc.onLayer(doc.layers[0]), doc.lower);
    EXPECT_EQ(doc.onLayer(doc.more[0]), doc.upper);
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_FALSE(doc.document->isDocumentEdited());
    EXPECT_EQ(beeps.beeps, 0);
}

} // namespace
