#include "../core/CommandTestSupport.h"

#include "commands/modify/KRVDeleteCommand.h"

#include <gtest/gtest.h>

using commandtest::BeepCounter;
using commandtest::ViewDocument;

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// Two layers of shapes; the selection takes one from the middle of each.
struct DeletionDocument : ViewDocument {
    std::vector<std::shared_ptr<KRVLayerItem>> more = addLayers({"M"});
    ShapeList lower, upper;
    KRVDeleteCommand command;

    DeletionDocument()
    {
        for (int i = 0; i < 3; ++i) {
            lower.push_back(RectShape::make({{10.0 * i, 0, 0}, {5, 5}}, layers[0]));
            upper.push_back(RectShape::make({{10.0 * i, 10, 0}, {5, 5}}, more[0]));
        }
        for (const ShapeList* list : {&lower, &upper})
            for (const auto& shape : *list)
                shape->setSectionItem(section);
        section->addShapes(lower);
        section->addShapes(upper);
        undo().removeAllActions();
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
    }
    ShapeList onLayer(const std::shared_ptr<KRVLayerItem>& layer) const
    {
        const ShapeList* shapes = section->shapeManager()->shapesAtLayerItem(layer.get());
        return shapes ? *shapes : ShapeList();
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
