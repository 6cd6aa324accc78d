/*
 * Checks how bringing to front, sending to back, grouping and ungrouping change the order of
 * shapes on their layers. A test builds a StackDocument, hands run a command and a selection, then
 * reads the layers back with onLayer. Those lists run back to front, so the last entry is the
 * frontmost shape. Since run closes the undo group after the command, one undo call takes back one
 * whole command, and the tests use that to return to the starting lists.
 */
#include "LayeredShapesDocument.h"

#include "commands/modify/KRVBringToFrontShapeCommand.h"
#include "commands/modify/KRVCreateDisGroupCommand.h"
#include "commands/modify/KRVCreateGroupCommand.h"
#include "commands/modify/KRVSendToBackShapeCommand.h"
#include "platform/UndoManager.h"
#include "shapes/KRVGroup.h"

#include <gtest/gtest.h>

#include <typeinfo>

using commandtest::BeepCounter;

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// Three shapes on each of two layers, and a third layer, current, that holds none.
struct StackDocument : LayeredShapesDocument {
    StackDocument() : LayeredShapesDocument({"M", "C"})
    {
        // The index counts the base's own layer as well: L is 0, M is 1 and C is 2, the layer that
        // the tests reach as more[1].
        general->layerManager()->setCurrentLayerItemIndex(2);
    }
    // The order of the selected list matters, because sending to back stacks by it. Closing the
    // event group here keeps two runs in a row as two undo steps.
    void run(KRVCommand& command, const ShapeList& selected)
    {
        view.selectManager()->replaceSelectedShapes(selected);
        command.actionCommandWithEvent(nullptr, &view);
        undo().endEventGroup();
    }
    // Undoes the command's one step: nothing is left to undo afterwards.
    void undoOnce()
    {
        // This holds only when a single command has run since the undo stack was last empty.
        // Afterwards the stack is empty again, so the same document can take another command.
        undo().undo();
        EXPECT_FALSE(undo().canUndo()) << "one step";
    }
    std::shared_ptr<KRVGroup> onlyGroupOnCurrentLayer() const
    {
        // The size check does not stop the test, since a fatal assertion cannot be used in a
        // function that returns a value. An empty layer, or a first shape that is no group, gives
        // null, so callers assert the result before using it.
        const ShapeList shapes = onLayer(more[1]);
        EXPECT_EQ(shapes.size(), 1u);
        return shapes.empty() ? nullptr : std::dynamic_pointer_cast<KRVGroup>(shapes[0]);
    }
};

TEST(StackingCommands, FrontAndBackMoveEachShapeWithinItsOwnLayer)
{
    StackDocument doc;
    KRVBringToFrontShapeCommand front;
    doc.run(front, {doc.upper[0], doc.lower[0]});
    EXPECT_EQ(doc.onLayer(doc.layers[0]), (ShapeList{doc.lower[1], doc.lower[2], doc.lower[0]}));
    EXPECT_EQ(doc.onLayer(doc.more[0]), (ShapeList{doc.upper[1], doc.upper[2], doc.upper[0]}));
    // The shape keeps its own layer and does not move to the current one, C.
    EXPECT_EQ(doc.upper[0]->layerItem(), doc.more[0]);
    doc.undoOnce();
    EXPECT_EQ(doc.onLayer(doc.layers[0]), doc.lower);
    EXPECT_EQ(doc.onLayer(doc.more[0]), doc.upper);

    KRVSendToBackShapeCommand back;
    // The selection runs against the stacking order on purpose: keeping the old order would give
    // 1, 2, 0, while following the selection gives 2, 1, 0.
    doc.run(back, {doc.lower[2], doc.lower[1]});
    EXPECT_EQ(doc.onLayer(doc.layers[0]), (ShapeList{doc.lower[2], doc.lower[1], doc.lower[0]}))
        << "the first selected backmost, the second above it";
    doc.undoOnce();
    EXPECT_EQ(doc.onLayer(doc.layers[0]), doc.lower);
}

TEST(StackingCommands, AGroupLiesOnTheCurrentLayerAndUngroupingReturnsEachChildToItsLayer)
{
    StackDocument doc;
    KRVCreateGroupCommand group;
    // The upper shape is selected first, so the child order checked below, L before M, cannot come
    // from the selection order.
    doc.run(group, {doc.upper[1], doc.lower[1]});
    const auto made = doc.onlyGroupOnCurrentLayer();
    ASSERT_TRUE(made);
    EXPECT_EQ(doc.onLayer(doc.layers[0]), (ShapeList{doc.lower[0], doc.lower[2]}));
    EXPECT_EQ(doc.onLayer(doc.more[0]), (ShapeList{doc.upper[0], doc.upper[2]}));
    ASSERT_EQ(made->children().size(), 2u);
    // Back to front in layer order: the first layer's shape first.
    EXPECT_EQ(made->children()[0]->layerName(), QStringLiteral("L"));
    EXPECT_EQ(made->children()[1]->layerName(), QStringLiteral("M"));
    EXPECT_EQ(made->shapeCondition(), KRVShapeConditionNormal);

    KRVCreateDisGroupCommand ungroup;
    doc.run(ungroup, {made});
    EXPECT_TRUE(doc.onLayer(doc.more[1]).empty());
    // A returned child goes to the front of its layer: it left from index 1 and is looked for at
    // index 2. The lists therefore equal the original ones only after the undo.
    const ShapeList lower = doc.onLayer(doc.layers[0]);
    const ShapeList upper = doc.onLayer(doc.more[0]);
    ASSERT_EQ(lower.size(), 3u);
    ASSERT_EQ(upper.size(), 3u);
    EXPECT_FALSE(lower[2]->isChild());
    EXPECT_FALSE(lower[2]->parents());
    EXPECT_EQ(*doc.view.selectManager()->selectedShapes(), (ShapeList{lower[2], upper[2]}));

    // Each command is one step: undoing both puts the first shapes back.
    doc.undo().undo();
    doc.undo().undo();
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_EQ(doc.onLayer(doc.layers[0]), doc.lower);
    EXPECT_EQ(doc.onLayer(doc.more[0]), doc.upper);
    EXPECT_TRUE(doc.onLayer(doc.more[1]).empty());
}

TEST(StackingCommands, UngroupingGoesOneLevelAndSendsAChildOfAGoneLayerToTheCurrentOne)
{
    StackDocument doc;
    KRVCreateGroupCommand group;
    doc.run(group, {doc.lower[0], doc.lower[1]});
    const auto inner = doc.onlyGroupOnCurrentLayer();
    ASSERT_TRUE(inner);
    // The inner group lies on C and is taken off that layer when it becomes a child, so the outer
    // group is again the only shape there.
    doc.run(group, {inner, doc.upper[0]});
    const auto outer = doc.onlyGroupOnCurrentLayer();
    ASSERT_TRUE(outer);
    // The child's layer was deleted since grouping.
    for (const auto& child : outer->children())
        if (child->layerName() == QStringLiteral("M"))
            child->setLayerName(QStringLiteral("gone"));

    KRVCreateDisGroupCommand ungroup;
    doc.run(ungroup, {outer});
    // Both children end up on C for different reasons: the inner group belongs to it, and the
    // shape whose layer name matches nothing falls back to the current layer.
    const ShapeList current = doc.onLayer(doc.more[1]);
    ASSERT_EQ(current.size(), 2u);
    // Back to front in layer order: the shape of the gone layer, then the inner group.
    EXPECT_EQ(typeid(*current[0]), typeid(RectShape)) << "the child of the gone layer";
    EXPECT_EQ(typeid(*current[1]), typeid(KRVGroup)) << "the inner group comes out whole";
    EXPECT_EQ(std::static_pointer_cast<KRVGroup>(current[1])->children().size(), 2u);
}

TEST(StackingCommands, UngroupingNoGroupEmptiesTheSelectionSilently)
{
    StackDocument doc;
    BeepCounter beeps;
    KRVCreateDisGroupCommand ungroup;
    doc.run(ungroup, {doc.lower[0], doc.upper[0]});
    EXPECT_FALSE(doc.view.selectManager()->isSelectedShapes());
    EXPECT_EQ(doc.onLayer(doc.layers[0]), doc.lower);
    EXPECT_EQ(doc.onLayer(doc.more[0]), doc.upper);
    EXPECT_FALSE(doc.undo().canUndo());
    // A selection without a group stays silent, unlike the empty selection in the next test, which
    // beeps.
    EXPECT_EQ(beeps.beeps, 0);
}

TEST(StackingCommands, TooSmallASelectionBeepsAndChangesNothing)
{
    KRVBringToFrontShapeCommand front;
    KRVSendToBackShapeCommand back;
    KRVCreateGroupCommand group;
    KRVCreateDisGroupCommand ungroup;
    const struct {
        const char* name;
        KRVCommand* command;
        // Grouping needs at least two shapes, so it alone has a row with one shape selected.
        bool oneSelected;
    } rows[] = {
        {"front, nothing selected", &front, false},     {"back, nothing selected", &back, false},
        {"group, nothing selected", &group, false},     {"group, one selected", &group, true},
        {"ungroup, nothing selected", &ungroup, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new document and counter for each row keep the beeps and undo entries of one row out
        // of the next; the commands themselves are shared.
        StackDocument doc;
        BeepCounter beeps;
        doc.run(*row.command, row.oneSelected ? ShapeList{doc.lower[0]} : ShapeList{});
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(doc.onLayer(doc.layers[0]), doc.lower);
        EXPECT_TRUE(doc.onLayer(doc.more[1]).empty());
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

} // namespace
