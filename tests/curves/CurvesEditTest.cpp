/*
 * Exercises outline editing through an owning shape and on its own. The fixture puts five corner
 * anchors under a shape whose document supplies the undo manager. Its tests make an edit, close
 * the event group, then undo or redo and compare anchors, handles and the owner's refresh
 * counters. The counters live on the owner and add up over a test, so an expected number covers
 * the refreshes since SetUp. The ownerless tests cover lookup, copying, selection, duplicate
 * removal, reversal and plain transforms, where no undo manager need exist.
 */
#include "curves/KRVCurves.h"

#include "CurvesTestSupport.h"
#include "platform/AffineTransform.h"
#include "platform/IndexSet.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVLineWidthItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace curves_test;

// An outline owned by a shape in a document: every edit below is one user event, closed as
// the event loop would close it.
class OwnedCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = Owner::make(&document);
        curves = cornerCurves({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
        // Adopting comes after the anchors are in place, so building the outline leaves nothing to
        // undo. From here on the outline reaches the document's undo manager through its owner.
        owner->adopt(curves);
    }
    // Closes the step as the end of a user event does.
    void endEvent() { undo.endEventGroup(); }

    // Must stay declared ahead of the reference below, which is initialised from it. Members are
    // destroyed in reverse order, so the fixture lets go of the outline and shape before the
    // document goes.
    SectionDocument document;
    pf::UndoManager& undo = document.undo();
    std::shared_ptr<Owner> owner;
    std::shared_ptr<KRVCurves> curves;
};

// Reduces an outline to the x of its anchors in order. The fixture spaces them at 0, 10, 20, 30
// and 40, so one list of numbers shows which anchor went or came and where.
std::vector<double> xs(const KRVCurves& curves)
{
    std::vector<double> result;
    for (const KRVPoint& p : anchorPoints(curves))
        result.push_back(p.x);
    return result;
}

TEST_F(OwnedCurves, InsertIsUndoneAndRedoneWithARefreshOfTheShape)
{
    // Builds the cached path up front; without it the later check that an edit keeps the cache
    // would have nothing to find.
    curves->bezierPath();
    curves->insertAnchor(corner(5, 5), 1);
    endEvent();
    EXPECT_EQ(curves->count(), 6u);
    EXPECT_EQ(owner->makeRealBoundsCount, 0) << "a forward edit leaves the refresh to its caller";
    EXPECT_TRUE(curves->curvePath()) << "an edit does not drop the cached path";

    undo.undo();
    EXPECT_EQ(xs(*curves), (std::vector<double>{0, 10, 20, 30, 40}));
    // The first refresh comes from the undo, not from the insert, which left the counter at 0. The
    // redo below adds the second.
    EXPECT_EQ(owner->makeRealBoundsCount, 1);
    EXPECT_EQ(owner->redraws(), 1);
    EXPECT_FALSE(curves->curvePath()) << "the shape's makeRealBounds drops it";

    undo.redo();
    EXPECT_EQ(xs(*curves), (std::vector<double>{0, 5, 10, 20, 30, 40}));
    EXPECT_EQ(owner->makeRealBoundsCount, 2);
}

TEST_F(OwnedCurves, IndexesOutOfRangeChangeNothingAndRegisterNothing)
{
    // With five anchors the valid insert positions are 0 to 5, so 6 is the first one refused. A
    // null anchor is refused even at a valid position.
    curves->insertAnchor(corner(1, 1), 6);
    curves->insertAnchor(corner(1, 1), KRVNotFound);
    curves->insertAnchor(nullptr, 0);
    // A removal returns the number of anchors left, so an unchanged 5 means that nothing was
    // removed.
    EXPECT_EQ(curves->removeAnchorAtIndex(5), 5u);
    EXPECT_EQ(curves->removeAnchorAtIndex(KRVNotFound), 5u);
    curves->moveAnchorAtIndex(5, {1, 1});
    curves->replaceAnchorAtIndex(7, {1, 1, 0});
    curves->anchorAtIndexMoveToPoint(5, {1, 1, 0});
    curves->anchorAtIndexMoveControlToPoint(KRVNotFound, {1, 1, 0}, 1, true);
    // Removal by anchor searches by value; no anchor lies at (99, 99), so the count comes back
    // unchanged here too.
    EXPECT_EQ(curves->removeAnchor(*corner(99, 99)), 5u);
    endEvent();
    // The event was closed with nothing in it, so a refused call must not leave an empty undo step
    // behind.
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(xs(*curves), (std::vector<double>{0, 10, 20, 30, 40}));

    curves->insertAnchor(corner(50, 0), 5);
    EXPECT_EQ(curves->anchorAtIndex(5)->curveToPoint().x, 50) << "index count appends";
}

TEST_F(OwnedCurves, RemovingAnIndexSetRemovesFromTheTopAndUndoesInOneStep)
{
    // Index 3 has to go before index 1. Taking 1 first would shift the rest down, so index 3 would
    // then hit the anchor at x 40 and leave 0, 20, 30 instead of 0, 20, 40.
    EXPECT_EQ(curves->removeAnchorWithIndexSet(pf::IndexSet{1, 3}), 3u);
    endEvent();
    EXPECT_EQ(xs(*curves), (std::vector<double>{0, 20, 40}));
    undo.undo();
    EXPECT_EQ(xs(*curves), (std::vector<double>{0, 10, 20, 30, 40}));
    // Both removals fall in one event group, so a single undo brings back both anchors and uses up
    // the stack.
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(OwnedCurves, OneUndoStepRestoresAMultiAnchorMove)
{
    // A deep copy is needed as the reference, since holding the anchors themselves would show the
    // moved values.
    const auto before = curves->copy();
    curves->moveAnchorWithIndexSet(pf::IndexSet{0, 2, 4}, {2, 3});
    endEvent();
    EXPECT_PRED_FORMAT2(pointsNear, curves->anchorAtIndex(2)->curveToPoint(), (KRVPoint{22, 3, 0}));
    // The handle of a corner sits on its anchor and has to travel with it: (20, 0) moved by (2, 3)
    // gives (22, 3) for both.
    EXPECT_PRED_FORMAT2(pointsNear, curves->anchorAtIndex(2)->control1Point(),
                        (KRVPoint{22, 3, 0}));

    undo.undo();
    for (unsigned long i = 0; i < curves->count(); ++i)
        EXPECT_PRED_FORMAT2(sameAnchor, *curves->anchorAtIndex(i), *before->anchorAtIndex(i));
    EXPECT_FALSE(undo.canUndo());
    // Three anchors were moved, each with its own inverse, so one undo step runs three refreshes.
    EXPECT_EQ(owner->makeRealBoundsCount, 3) << "each undone move refreshes";
}

// Makes three edits of different kinds in three events, then undoes them last to first. The second
// also changes z from 0 to 1, so the final comparison shows that z is restored along with x and y.
TEST_F(OwnedCurves, UndoOfAMoveMovesBack)
{
    curves->moveAnchorAtIndex(2, {2, 3});
    endEvent();
    curves->replaceAnchorAtIndex(1, {10, 7, 1});
    endEvent();
    curves->anchorAtIndexMoveToPoint(3, {30, -7, 0});
    endEvent();
    undo.undo();
    undo.undo();
    undo.undo();
    EXPECT_EQ(anchorPoints(*curves),
              (std::vector<KRVPoint>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}}));
}

// The fault mended: the inverse of a handle drag used to re-run the drag with only the old
// position of the dragged control point, which cannot bring back a mirrored or turned twin.
TEST_F(OwnedCurves, UndoOfAHandleDragRestoresBothHandles)
{
    // One starting state of the anchor and one drag: control picks the handle by number, 1 or 2,
    // and reflect is passed on as the last argument of the drag.
    struct Row {
        const char* name;
        KRVPoint control1, control2;
        bool isBreak;
        unsigned long control;
        bool reflect;
    };
    const std::vector<Row> rows = {
        {"reflect on a smooth anchor with unequal handles", {8, 0, 1}, {14, 0, 2}, false, 1, true},
        {"reflect dragging control 2", {8, 0, 0}, {14, 0, 0}, false, 2, true},
        {"reflect on a broken anchor", {9, 4, 0}, {13, -1, 0}, true, 1, true},
        {"a turned twin that was not opposite", {9, 4, 0}, {13, -1, 0}, false, 1, false},
        {"control 2 turning control 1", {9, 4, 0}, {13, -1, 0}, false, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same anchor object is compared after undo and redo, so the test relies on these
        // steps changing the anchor in place and not swapping in another.
        const auto a = curves->anchorAtIndex(1);
        // Set on the anchor itself, not through the outline, so the undo step holds the drag
        // alone. Undoing it must lead back to this state and not to the plain corner.
        a->setControl1Point(row.control1);
        a->setControl2Point(row.control2);
        a->setIsBreak(row.isBreak);
        const auto before = a->copy();

        curves->anchorAtIndexMoveControlToPoint(1, {12, 5, 0}, row.control, row.reflect);
        endEvent();
        const auto after = a->copy();

        undo.undo();
        EXPECT_PRED_FORMAT2(sameAnchor, *a, *before);
        undo.redo();
        EXPECT_PRED_FORMAT2(sameAnchor, *a, *after);
        // The second undo proves that the redo registered a full inverse of its own. It also
        // resets the anchor's position before the next row sets new handles.
        undo.undo();
        EXPECT_PRED_FORMAT2(sameAnchor, *a, *before);
    }
}

TEST_F(OwnedCurves, SetCurvesReplacesTheArrayUndoably)
{
    // Takes a copy of the array that still refers to the same anchors, so the later comparison
    // shows that undo brings back those very objects and not equal ones.
    const KRVAnchorArray old = curves->curves();
    curves->setCurves(old);
    endEvent();
    EXPECT_FALSE(undo.canUndo()) << "the same anchors again are no change";

    curves->setCurves({corner(1, 1)});
    endEvent();
    EXPECT_EQ(curves->count(), 1u);
    undo.undo();
    EXPECT_EQ(curves->curves(), old);
    // Replacing the whole array counts as one change however many anchors it holds, so undoing it
    // refreshes once, unlike the move of several anchors.
    EXPECT_EQ(owner->makeRealBoundsCount, 1);
}

TEST_F(OwnedCurves, StrokeSettersRegisterOnlyRealChangesAndRedrawWhileUndoing)
{
    const auto width = std::make_shared<KRVLineWidthItem>();
    curves->setStrokeColor(pf::Color::redColor());
    curves->setLineWidthItem(width);
    curves->setCanDrawStroke(false);
    endEvent();
    // Forward stroke edits ask for no redraw themselves; only their undo does.
    EXPECT_EQ(owner->redraws(), 0);

    // Repeats values already held, including a dash item that was never set. Had one of these
    // calls registered something, it would form a newer step, and the single undo below would
    // reverse that one instead of the first three.
    curves->setStrokeColor(pf::Color::redColor());
    curves->setLineWidthItem(width);
    curves->setDashItem(nullptr);
    curves->setCanDrawStroke(false);
    endEvent();

    undo.undo();
    EXPECT_FALSE(curves->strokeColor());
    EXPECT_FALSE(curves->lineWidthItem());
    EXPECT_TRUE(curves->canDrawStroke());
    // One redraw for each of the three undone setters. The bounds counter stays at 0, as undoing a
    // stroke setting does not recompute the bounds.
    EXPECT_EQ(owner->redraws(), 3);
    EXPECT_EQ(owner->makeRealBoundsCount, 0);
    EXPECT_FALSE(undo.canUndo()) << "setting the values held registered nothing";
}

TEST_F(OwnedCurves, NothingIsRegisteredWhileRegistrationIsOff)
{
    {
        // The pause lasts until the inner block ends, so registration is on again when the event
        // is closed. The edits themselves still apply, which the count of 6 shows.
        const pf::UndoRegistrationPause pause(&undo);
        curves->appendAnchor(corner(50, 0));
        curves->setStrokeColor(pf::Color::blueColor());
    }
    endEvent();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(curves->count(), 6u);
}

// The undo manager is found through the owner, so without one it is null and the edits must work
// regardless. The move takes (10, 0) to (11, 1), and the handle drag then leaves that point where
// it is.
TEST(Curves, WithoutAnOwnerEditsApplyAndRegisterNothing)
{
    const auto curves = cornerCurves({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(curves->undoManager(), nullptr);
    curves->moveAnchorAtIndex(1, {1, 1});
    curves->anchorAtIndexMoveControlToPoint(1, {12, 2, 0}, 2, true);
    EXPECT_EQ(curves->anchorAtIndex(1)->curveToPoint(), (KRVPoint{11, 1, 0}));
    EXPECT_EQ(curves->anchorAtIndex(1)->control2Point(), (KRVPoint{12, 2, 0}));
}

TEST(Curves, OwnerIsNotKeptAlive)
{
    // The outline is created outside the block so that it outlives both its owner and the
    // document.
    const auto curves = cornerCurves({{0, 0, 0}});
    {
        SectionDocument document;
        pf::UndoManager& undo = document.undo();
        const auto owner = Owner::make(&document);
        owner->adopt(curves);
        EXPECT_EQ(curves->undoManager(), &undo);
    }
    // The outline holds no strong reference to its shape. Once the shape is gone, the undo manager
    // reads as null instead of pointing into the destroyed document, and further edits apply
    // without undo.
    EXPECT_FALSE(curves->shape());
    EXPECT_EQ(curves->undoManager(), nullptr);
    curves->appendAnchor(corner(1, 1));
    EXPECT_EQ(curves->count(), 2u);
}

TEST(Curves, AccessByIndexAndByEqualAnchor)
{
    const auto curves = cornerCurves({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    EXPECT_EQ(curves->lastIndex(), 2u);
    // An empty outline has no last index and answers KRVNotFound, so the result must be checked
    // before it is used as an index.
    EXPECT_EQ(KRVCurves().lastIndex(), static_cast<unsigned long>(KRVNotFound));
    EXPECT_FALSE(curves->anchorAtIndex(3));
    EXPECT_FALSE(curves->anchorAtIndex(KRVNotFound));

    // Found by equality, not identity.
    EXPECT_EQ(curves->indexOfAnchor(*corner(10, 0.000001)), 1u);
    // Equality has a small tolerance: an offset of 0.000001 still matched above, while an offset
    // of 1 does not.
    EXPECT_EQ(curves->indexOfAnchor(*corner(10, 1)), static_cast<unsigned long>(KRVNotFound));
    // Neighbours wrap around: the anchor after index 2 is index 0, and the one before index 0 is
    // index 2. An anchor that is not found has no neighbour and gives null.
    EXPECT_EQ(curves->nextAtAnchor(*corner(20, 0)), curves->anchorAtIndex(0));
    EXPECT_EQ(curves->nextAtAnchor(*corner(0, 0)), curves->anchorAtIndex(1));
    EXPECT_EQ(curves->beforeAtAnchor(*corner(0, 0)), curves->anchorAtIndex(2));
    EXPECT_EQ(curves->beforeAtAnchor(*corner(20, 0)), curves->anchorAtIndex(1));
    EXPECT_FALSE(curves->beforeAtAnchor(*corner(5, 5)));
    EXPECT_FALSE(curves->nextAtAnchor(*corner(5, 5)));
}

TEST(Curves, CopySharesNoAnchorAndNoOwner)
{
    SectionDocument document;
    pf::UndoManager& undo = document.undo();
    const auto owner = Owner::make(&document);
    const auto curves = cornerCurves({{0, 0, 0}, {10, 0, 5}});
    owner->adopt(curves);
    curves->setIsSmoothEnd(true);
    curves->setStrokeColor(pf::Color::greenColor());
    curves->selectedIndexes().addIndex(1);
    curves->setIsInvertSelected(true);
    const auto item = std::make_shared<KRVDashItem>();
    curves->setDashItem(item);
    // Closes the event of the setup and discards its actions, so that the undo check after the
    // copy can only see what copying registered.
    undo.endEventGroup();
    undo.removeAllActions();

    const auto copy = curves->copy();
    undo.endEventGroup();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(copy->shape());
    ASSERT_EQ(copy->count(), 2u);
    for (unsigned long i = 0; i < 2; ++i) {
        // The anchors must be distinct objects with equal contents; a shared anchor would let an
        // edit of the copy change the original.
        EXPECT_NE(copy->anchorAtIndex(i), curves->anchorAtIndex(i));
        EXPECT_PRED_FORMAT2(sameAnchor, *copy->anchorAtIndex(i), *curves->anchorAtIndex(i));
    }
    EXPECT_TRUE(copy->isSmoothEnd());
    EXPECT_EQ(copy->strokeColor(), pf::Color::greenColor());
    // The dash item is shared, not cloned: both outlines refer to the same object. Selection and
    // the inverted flag, by contrast, start out empty in the copy.
    EXPECT_EQ(copy->dashItem(), item);
    EXPECT_TRUE(copy->selectedIndexes().isEmpty());
    EXPECT_FALSE(copy->isInvertSelected());
}

TEST(Curves, Selection)
{
    const auto curves = cornerCurves({{0, 0, 0}, {1.9, 1.9, 0}, {10, 0, 0}, {12.1, 2.1, 0}});
    // The size 4 is the side of a square around the point, so an anchor may be up to 2 away on
    // each axis. An offset of (1.9, 1.9) is therefore a hit, although its straight distance is
    // about 2.7.
    EXPECT_EQ(curves->selectedIndexAtPoint({0.5, 0.5, 0}, 4), 0u);
    curves->removeAnchorAtIndex(0);
    EXPECT_EQ(curves->selectedIndexAtPoint({0, 0, 0}, 4), 0u) << "1.9 away";
    EXPECT_EQ(curves->selectedIndexAtPoint({10, 0, 0}, 4), 1u);
    EXPECT_EQ(curves->selectedIndexAtPoint({14, 4, 0}, 4), 2u) << "1.9 away";
    EXPECT_EQ(curves->selectedIndexAtPoint({14.2, 4.2, 0}, 4),
              static_cast<unsigned long>(KRVNotFound))
        << "2.1 away";
    EXPECT_EQ(curves->selectedIndexAtPoint({10, 0, 0}, 0.1), 1u);
    // Looking up an index only reports it; the selection is left untouched.
    EXPECT_TRUE(curves->selectedIndexes().isEmpty());

    curves->selectedIndexes().addIndex(0);
    // The rect spans x 9 to 13 and y -1 to 2.1, taking in indexes 1 and 2. They join the index 0
    // already selected, so a rect adds to the selection and does not replace it.
    EXPECT_TRUE(curves->selectedIndexesWithRect({{9, -1, 0}, {4, 3.1}}));
    EXPECT_EQ(curves->selectedIndexes(), (pf::IndexSet{0, 1, 2}));
    EXPECT_FALSE(curves->selectedIndexesWithRect({{50, 50, 0}, {1, 1}}));
    curves->clearSelectedIndexes();
    EXPECT_TRUE(curves->selectedIndexes().isEmpty());
}

TEST(Curves, RemoveSameAnchor)
{
    struct Row {
        const char* name;
        std::vector<KRVPoint> points;
        bool closed;
        std::vector<KRVPoint> expected;
    };
    // Of two neighbours that coincide the earlier one stays, so 0 survives and 0.005 goes. The
    // last anchor is compared with the first only when the path is closed, and a lone anchor must
    // not be dropped as its own duplicate.
    const std::vector<Row> rows = {
        {"neighbours within a hundredth",
         {{0, 0, 0}, {0.005, 0, 0}, {10, 0, 0}, {10, 0.009, 0}},
         false,
         {{0, 0, 0}, {10, 0, 0}}},
        {"a closed outline ending on its start",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0.001, 0, 0}},
         true,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"an open outline ending on its start keeps it",
         {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
         false,
         {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}},
        {"a closed outline of one anchor keeps it", {{3, 3, 0}}, true, {{3, 3, 0}}},
        {"an empty outline", {}, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto curves = std::make_shared<KRVCurves>();
        for (KRVPoint p : row.points)
            curves->appendAnchor(KRVAnchor::anchorWithPoint(p));
        // Has to be set before the removal, which reads it to decide whether the end is compared
        // with the start.
        curves->setIsPathClosed(row.closed);
        curves->removeSameAnchor();
        EXPECT_EQ(anchorPoints(*curves), row.expected);
    }
}

TEST(Curves, CheckTheEqualAnchor)
{
    // The result is the index of the first anchor of an equal pair, here 1 for the pair 1 and 2.
    // The pairs wrap around, so in the next line the last anchor, 2, pairs with anchor 0.
    EXPECT_EQ(cornerCurves({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}})->checkTheEqualAnchor(), 1u);
    EXPECT_EQ(cornerCurves({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}})->checkTheEqualAnchor(), 2u);
    EXPECT_EQ(cornerCurves({{0, 0, 0}, {1, 0, 0}})->checkTheEqualAnchor(),
              static_cast<unsigned long>(KRVNotFound));
    EXPECT_EQ(KRVCurves().checkTheEqualAnchor(), static_cast<unsigned long>(KRVNotFound));
}

TEST(Curves, MoveElementBySize)
{
    const auto curves = cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // The result tells three cases apart: 0 when the rect holds all anchors and nothing moves, 2
    // when it holds none, and 1 when it holds some and those move.
    EXPECT_EQ(curves->moveElementBySize({5, 5}, {{-1, -1, 0}, {12, 12}}), 0u);
    EXPECT_EQ(curves->anchorAtIndex(0)->curveToPoint(), (KRVPoint{0, 0, 0}));
    EXPECT_EQ(curves->moveElementBySize({5, 5}, {{50, 50, 0}, {1, 1}}), 2u);
    EXPECT_EQ(curves->moveElementBySize({5, 5}, {{9, -1, 0}, {2, 12}}), 1u);
    // Anchors 1 and 2 have moved by (5, 5) exactly once, so the two earlier calls shifted nothing.
    EXPECT_EQ(anchorPoints(*curves), (std::vector<KRVPoint>{{0, 0, 0}, {15, 5, 0}, {15, 15, 0}}));
    EXPECT_EQ(curves->anchorAtIndex(1)->control2Point(), (KRVPoint{15, 5, 0}));
}

// Reversing needs two steps: the order of the anchors is turned round, and the two handles of each
// anchor change places. A segment is shaped by control 2 of its start and control 1 of its end, so
// without the swap it would pick up the wrong handles.
TEST(Curves, InvertAnchorsDrawsTheSameCurveBackwards)
{
    const auto curves = std::make_shared<KRVCurves>();
    curves->appendAnchor(anchor({0, 0, 0}, {0, 0, 0}, {3, 4, 0}));
    curves->appendAnchor(anchor({7, 4, 0}, {10, 0, 0}, {13, -4, 0}));
    curves->appendAnchor(anchor({17, -4, 0}, {20, 0, 0}, {20, 0, 0}));
    const auto before = curves->copy();
    curves->invertAnchors();
    ASSERT_EQ(curves->count(), 3u);
    for (unsigned long i = 0; i < 3; ++i) {
        const auto& a = *curves->anchorAtIndex(i);
        const auto& b = *before->anchorAtIndex(2 - i);
        EXPECT_EQ(a.curveToPoint(), b.curveToPoint());
        EXPECT_EQ(a.control1Point(), b.control2Point());
        EXPECT_EQ(a.control2Point(), b.control1Point());
    }
    // The first segment of the reversed outline is the last one of the original, run the other
    // way: its point at t 0.3 must match the original at 0.7.
    for (double t : {0.0, 0.3, 0.5, 0.9}) {
        SCOPED_TRACE(t);
        EXPECT_PRED_FORMAT2(pointsNear,
                            KRVCurves::elementPointFromAnchor(*curves->anchorAtIndex(0),
                                                              *curves->anchorAtIndex(1), t),
                            KRVCurves::elementPointFromAnchor(*before->anchorAtIndex(1),
                                                              *before->anchorAtIndex(2), 1 - t));
    }

    const auto single = cornerCurves({{0, 0, 0}});
    single->anchorAtIndex(0)->setControl2Point({1, 0, 0});
    single->invertAnchors();
    EXPECT_EQ(single->anchorAtIndex(0)->control2Point(), (KRVPoint{1, 0, 0}))
        << "fewer than two anchors are left as they are";
}

TEST(Curves, PlainEditsMoveAndTransformEveryAnchor)
{
    const auto curves = cornerCurves({{0, 0, 3}, {10, 0, 0}});
    curves->anchorAtIndex(1)->setControl1Point({8, 2, 0});
    curves->offsetByX(1, 2);
    // An offset keeps z, here 3, while the transform further down leaves z at 0. Handles follow
    // both: (8, 2) becomes (9, 4) and then (18, 8).
    EXPECT_EQ(curves->anchorAtIndex(0)->curveToPoint(), (KRVPoint{1, 2, 3}));
    EXPECT_EQ(curves->anchorAtIndex(1)->control1Point(), (KRVPoint{9, 4, 0}));
    pf::AffineTransform scale;
    scale.scaleBy(2);
    curves->usingTransform(scale);
    EXPECT_EQ(curves->anchorAtIndex(1)->control1Point(), (KRVPoint{18, 8, 0}));
    EXPECT_EQ(curves->anchorAtIndex(0)->curveToPoint(), (KRVPoint{2, 4, 0}));
}

} // namespace
