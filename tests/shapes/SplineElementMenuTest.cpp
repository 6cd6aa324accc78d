/*
 * Runs the commands of the spline element menu on an open wave of four anchors and checks the
 * anchors, the closed state, the undo steps and the items that are enabled. A test selects anchors
 * by index set or by click, chooses a command by its name, and reads the result from the outline
 * list it shares with the spline. Where undo is tested, endStep() comes after each action, so that
 * the action can be undone on its own. AnchorState keeps an anchor's values from before a change
 * for comparison after the undo.
 */
#include "ShapeEditingSupport.h"

#include "commands/core/KRVContextMenuManager.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using editingtest::Beeps;
using editingtest::EditedSheet;

// Holds values and no pointer to the anchor, so later edits do not change what was kept.
struct AnchorState {
    KRVPoint point, control1, control2;
    bool isBreak = false;
};

AnchorState anchorStateOf(const KRVAnchor& a)
{
    return {a.curveToPoint(), a.control1Point(), a.control2Point(), a.isBreak()};
}

void expectAnchorState(const KRVAnchor& a, const AnchorState& s)
{
    EXPECT_TRUE(KRVEqualPoints(a.curveToPoint(), s.point));
    EXPECT_TRUE(KRVEqualPoints(a.control1Point(), s.control1));
    EXPECT_TRUE(KRVEqualPoints(a.control2Point(), s.control2));
    EXPECT_EQ(a.isBreak(), s.isBreak);
}

// An open spline of four smooth anchors along a wave, edited in the view.
struct EditedWave : EditedSheet {
    std::shared_ptr<KRVCurves> outline = corners({{0, 0, 0}, {20, 10, 0}, {40, 0, 0}, {60, 10, 0}});
    std::shared_ptr<KRVSpline> shape;

    explicit EditedWave(std::vector<std::shared_ptr<KRVCurves>> holes = {})
    {
        for (unsigned long i = 0; i < outline->count(); ++i) {
            KRVAnchor& a = *outline->anchorAtIndex(i);
            const KRVPoint p = a.curveToPoint();
            // The handles are 5 and 2 to either side of the anchor, in line with each other, which
            // makes it smooth. The end anchors get both as well: anchor 0 an incoming one at (-5,
            // -2), anchor 3 an outgoing one at (65, 12), which closing the outline has to deal
            // with.
            a.setControl1Point({p.x - 5, p.y - 2, 0});
            a.setControl2Point({p.x + 5, p.y + 2, 0});
        }
        shape = spline(outline, holes);
        startEditing(shape, {20, 10, 0});
    }
    KRVAnchor& anchor(unsigned long i) { return *outline->anchorAtIndex(i); }
    // The titles of the enabled items of the element menu, as the manager enables them.
    QStringList enabledItems()
    {
        // The menu is asked for anew in every call, so the result reflects the selection and
        // outline at that moment. The strings are the object names of the actions without their
        // editSpline prefix, not the text a user sees.
        QStringList enabled;
        auto& manager = KRVAppDelegate::sharedAppDelegate().contextMenuManager();
        for (const QAction* item : shape->contextMenu(&view())->actions())
            if (!item->isSeparator() && manager.validateMenuItem(item, &view()))
                enabled << item->objectName().remove(QStringLiteral("editSpline"));
        return enabled;
    }
};

TEST(SplineElementMenu, ItemsFollowTheSelectedAnchorsAndTheOutline)
{
    EditedWave sheet;
    EXPECT_EQ(sheet.enabledItems(), (QStringList{"AddElement", "Close"})) << "nothing selected";
    sheet.outline->selectedIndexes().addIndex(1);
    EXPECT_EQ(sheet.enabledItems().size(), 11);

    const auto hole = EditedSheet::corners({{30, 2, 0}, {34, 2, 0}, {34, 5, 0}}, true);
    // A selected outline anchor is not enough for dividing once the spline has a hole.
    EditedWave withHole({hole});
    withHole.outline->selectedIndexes().addIndex(1);
    EXPECT_FALSE(withHole.enabledItems().contains(QStringLiteral("DivideElement")));
    // With the outline's selection gone, the anchor of the hole is the one left that can enable
    // deleting.
    withHole.outline->clearSelectedIndexes();
    hole->selectedIndexes().addIndex(0);
    EXPECT_TRUE(withHole.enabledItems().contains(QStringLiteral("DeleteElement")))
        << "a hole's anchor counts";

    withHole.outline->setIsSmoothEnd(true);
    EXPECT_FALSE(withHole.enabledItems().contains(QStringLiteral("Close")));
}

TEST(SplineElementMenu, CornerThenSmoothLeavesTheHandlesOnTheAnchorAndBentSetsTheFlag)
{
    EditedWave sheet;
    sheet.outline->selectedIndexes().addIndex(1);
    sheet.choose("editSplineChangeElementToCorner");
    // Corner has put both handles on the anchor, which leaves Smooth no direction to line them up
    // along. The anchor therefore stays a corner, and its break flag stays off.
    sheet.choose("editSplineChangeElementToSmooth");
    EXPECT_TRUE(sheet.anchor(1).isCorner());
    EXPECT_FALSE(sheet.anchor(1).isBreak());
    sheet.choose("editSplineChangeElementToBend");
    EXPECT_TRUE(sheet.anchor(1).isBreak());
    // Unlike Smooth, this makes new handles from the neighbouring anchors, so it works on an
    // anchor that has none left.
    sheet.choose("editSplineChangeElementToCurve");
    EXPECT_FALSE(sheet.anchor(1).isCorner()) << "handles from the neighbours";
    EXPECT_FALSE(sheet.anchor(2).isCorner()) << "only the selected anchor changed";
}

// Every kind change is an undo step of its own, so undoing after a later move puts the anchor
// back step by step.
TEST(SplineElementMenu, AKindChangeIsOneUndoStepThatPutsTheHandlesBack)
{
    EditedWave sheet;
    const AnchorState before = anchorStateOf(sheet.anchor(1));
    sheet.click({20, 10, 0});
    sheet.choose("editSplineChangeElementToCorner");
    // Ends the step here so that the change to a corner and the move after it are undone
    // separately.
    sheet.endStep();
    sheet.pressAndDrag({20, 10, 0}, {{22, 14, 0}});
    sheet.endStep();
    EXPECT_TRUE(KRVEqualPoints(sheet.anchor(1).curveToPoint(), {22, 14, 0}));

    // The first undo takes back the move to (22, 14), the second the change to a corner, which
    // also has to bring the old handles back.
    sheet.undo().undo();
    sheet.undo().undo();
    expectAnchorState(sheet.anchor(1), before);

    // One redo repeats the change to a corner but not the move.
    sheet.undo().redo();
    EXPECT_TRUE(sheet.anchor(1).isCorner());
}

TEST(SplineElementMenu, ClosingMergesCoincidentEndsOrRetractsTheClosingHandlesInOneStep)
{
    {
        SCOPED_TRACE("coincident ends");
        EditedSheet sheet;
        // The last anchor is 0.00005 from the first, near enough to count as the same point,
        // though not equal to it.
        const auto outline =
            EditedSheet::corners({{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0.00005, 0, 0}});
        outline->anchorAtIndex(3)->setControl1Point({-4, 3, 0});
        outline->anchorAtIndex(0)->setControl2Point({3, -4, 0});
        const auto shape = sheet.spline(outline);
        sheet.startEditing(shape, {30, 0, 0});
        const AnchorState first = anchorStateOf(*outline->anchorAtIndex(0));
        sheet.choose("editSplineClose");
        EXPECT_TRUE(outline->isSmoothEnd());
        ASSERT_EQ(outline->count(), 3u);
        // The merged anchor takes its incoming handle from the last anchor, which is gone now;
        // without it the curve arriving there would change its form.
        EXPECT_TRUE(KRVEqualPoints(outline->anchorAtIndex(0)->control1Point(), {-4, 3, 0}));
        EXPECT_TRUE(shape->selected().namesNothing());

        sheet.endStep();
        // A single undo has to reopen the outline, bring back the fourth anchor and restore the
        // first one's handles.
        sheet.undo().undo();
        EXPECT_FALSE(outline->isSmoothEnd());
        ASSERT_EQ(outline->count(), 4u);
        expectAnchorState(*outline->anchorAtIndex(0), first);
    }
    {
        SCOPED_TRACE("distinct ends");
        EditedWave sheet;
        sheet.choose("editSplineClose");
        EXPECT_TRUE(sheet.outline->isSmoothEnd());
        EXPECT_EQ(sheet.outline->count(), 4u);
        // The closing segment runs from anchor 3 to anchor 0. The two handles that face it, (65,
        // 12) and (-5, -2), are drawn back onto their anchors, so it is a straight line; the
        // handles on the other sides stay.
        EXPECT_TRUE(KRVEqualPoints(sheet.anchor(0).control1Point(), {0, 0, 0}));
        EXPECT_TRUE(KRVEqualPoints(sheet.anchor(3).control2Point(), {60, 10, 0}));
        EXPECT_TRUE(KRVEqualPoints(sheet.anchor(0).control2Point(), {5, 2, 0}));
        sheet.endStep();
        sheet.undo().undo();
        EXPECT_FALSE(sheet.outline->isSmoothEnd());
        EXPECT_TRUE(KRVEqualPoints(sheet.anchor(0).control1Point(), {-5, -2, 0}));
    }
}

TEST(SplineElementMenu, CloseBeepsForAClosedOutlineOrOneWithHoles)
{
    const auto hole = EditedSheet::corners({{30, 2, 0}, {34, 2, 0}, {34, 5, 0}}, true);
    EditedWave sheet({hole});
    // Created before the command is chosen, so that the beep falls within its count.
    Beeps beeps;
    sheet.choose("editSplineClose");
    EXPECT_EQ(beeps.count, 1);
    // The refused command must leave the outline as it was, open and with its four anchors.
    EXPECT_FALSE(sheet.outline->isSmoothEnd());
    EXPECT_EQ(sheet.outline->count(), 4u);
}

TEST(SplineElementMenu, DeletingAnchorsKeepsTwoOrRemovesTheSplineAndItsEditing)
{
    const struct {
        const char* name;
        pf::IndexSet deleted;
        // Whether the spline should still be in its section and in editing afterwards.
        bool kept;
    } rows[] = {
        {"two left", {0, 1}, true},
        {"one left", {0, 1, 2}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EditedWave sheet;
        sheet.outline->selectedIndexes() = row.deleted;
        sheet.choose("editSplineDeleteElement");
        // The anchors leave the list even when the spline goes with them: with three deleted, the
        // outline held here has 4 - 3 = 1.
        EXPECT_EQ(sheet.outline->count(), 4 - row.deleted.count());
        const auto& stored = sheet.section->shapeManager()->allShapes();
        // The sheet's own pointer keeps a removed spline alive, so removal shows in the section's
        // list of shapes and not in the pointer.
        EXPECT_EQ(std::find(stored.begin(), stored.end(), sheet.shape) != stored.end(), row.kept);
        // A spline taken out of the section must not stay the view's editing shape, or later
        // events would go on editing it.
        EXPECT_EQ(sheet.view().editingShape() == sheet.shape, row.kept);
    }
}

} // namespace
