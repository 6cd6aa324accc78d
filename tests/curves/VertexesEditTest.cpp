/*
 * Exercises edits to the points and attributes of a KRVVertexes, the undo steps those edits leave
 * behind, and the selection and edit handles that refer to points by index. Plain tests use a free
 * list, which has no shape and so no undo manager, and check results alone. Fixture tests attach
 * the list to an owner in a document, make an edit, close the undo group, then undo or redo. The
 * owner counts bounds rebuilds and redraws, so a test can tell a forward edit, which leaves both
 * to its caller, from an undo step, which triggers them itself.
 */
#include "curves/KRVVertexes.h"

#include "VertexesTestSupport.h"
#include "geometry/KRVValueBoxing.h"
#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"
#include "platform/IndexSet.h"
#include "platform/UndoManager.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vertexes_test;

// Returns a copy, so a snapshot taken before an edit stays as it was while the list changes, and
// can be compared again after the undo.
std::vector<KRVPoint> points(const KRVVertexes& v)
{
    return v.vertexes();
}

// A line owned by a shape in a document: every edit below is one user event, closed as the
// event loop would close it.
class OwnedVertexes : public ::testing::Test {
protected:
    // The three points go in before the list gets its shape. A list without a shape has no undo
    // manager, so the setup registers nothing and each test starts with an empty undo stack. The z
    // values 1, 2 and 3 differ so that a test can see whether an operation keeps, ignores or
    // resets z.
    void SetUp() override
    {
        owner = Owner::make(&document);
        vertexes = makeVertexes({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}});
        vertexes->setShape(owner);
    }
    // Has to run between an edit and undo.undo(), since it closes the group that one undo takes
    // back. Edits made before a single call are undone together.
    void endEvent() { undo.endEventGroup(); }

    // Must stay the first member: undo is a reference obtained from it during construction, and
    // members are built in declaration order. They are destroyed in reverse, so the list and its
    // owner go before the document they use.
    SectionDocument document;
    pf::UndoManager& undo = document.undo();
    std::shared_ptr<Owner> owner;
    std::shared_ptr<KRVVertexes> vertexes;
};

TEST(Vertexes, InitialValues)
{
    KRVVertexes v;
    EXPECT_EQ(v.count(), 0u);
    EXPECT_FALSE(v.isPathClosed());
    EXPECT_TRUE(v.selectedIndexes().isEmpty());
    EXPECT_FALSE(v.shape());
    EXPECT_EQ(v.undoManager(), nullptr);
    EXPECT_FALSE(v.strokeColor());
    EXPECT_FALSE(v.lineWidthItem());
    EXPECT_FALSE(v.dashItem());
    EXPECT_TRUE(v.canDrawStroke());
    EXPECT_FALSE(v.vertexPath());
}

TEST(Vertexes, PointAccess)
{
    const auto v = makeVertexes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(v->lastIndex(), 2u);
    EXPECT_EQ(v->pointAtIndex(1), (KRVPoint{1, 0, 0}));
    EXPECT_EQ(v->pointAtIndex(3), KRVNoPoint);
    EXPECT_EQ(v->pointAtIndex(KRVNotFound), KRVNoPoint);
    // The probe is 0.000009 off point 1 on both axes, just inside the tolerance, and its z of 7
    // against 0 makes no difference. The next probe is 0.00002 off in x alone and already misses.
    EXPECT_EQ(v->indexOfPoint({1.000009, 0.000009, 7}), 1u) << "within 1e-5, z not compared";
    EXPECT_EQ(v->indexOfPoint({1.00002, 0, 0}), static_cast<unsigned long>(KRVNotFound));
    EXPECT_EQ(v->nextAtPoint({1, 1, 0}), (KRVPoint{0, 0, 0})) << "the last wraps to the first";
    EXPECT_EQ(v->nextAtPoint({5, 5, 0}), KRVNoPoint);
    EXPECT_EQ(v->nextIndex(2), 0u);
    EXPECT_EQ(v->nextIndex(0), 1u);

    const QVariantList boxed = v->Points();
    ASSERT_EQ(boxed.size(), 3);
    EXPECT_EQ(KRVPointValue(boxed[2]), (KRVPoint{1, 1, 0}));
    // Appending after boxing shows that the boxed list doesn't follow the vertexes: it still holds
    // 3 entries while the list has 4.
    v->appendPoint({9, 9, 0});
    EXPECT_EQ(boxed.size(), 3) << "a snapshot";

    // The last index is the count minus one in unsigned arithmetic, so 0 - 1 becomes the largest
    // unsigned long. Callers have to check for an empty list before using the result as an index
    // or a loop bound.
    EXPECT_EQ(KRVVertexes().lastIndex(), ~0ul) << "wraps for an empty list";
}

TEST(Vertexes, SetVertexesAppendsWithoutClearing)
{
    const auto v = makeVertexes({{0, 0, 0}});
    const std::vector<KRVPoint> more = {{1, 1, 1}, {2, 2, 2}};
    v->setVertexes(more);
    // The argument is the list itself, so the append must cope with a source that grows under it.
    // The counts run 1, then 1 + 2 = 3, then 3 + 3 = 6, and index 5 is the second copy of {2, 2,
    // 2}.
    v->setVertexes(v->vertexes());
    EXPECT_EQ(v->count(), 6u);
    EXPECT_EQ(v->pointAtIndex(5), (KRVPoint{2, 2, 2}));
}

TEST(Vertexes, InsertAtTheEndAppendsAndPastItDoesNothing)
{
    const auto v = makeVertexes({{0, 0, 0}, {1, 0, 0}});
    // Index 2 equals the count, the one position past the last point that is accepted. With 3
    // points held, index 4 leaves a gap and is ignored, as is KRVNotFound.
    v->insertPoint({5, 5, 5}, 2);
    EXPECT_EQ(v->pointAtIndex(2), (KRVPoint{5, 5, 5}));
    v->insertPoint({6, 6, 6}, 4);
    v->insertPoint({6, 6, 6}, KRVNotFound);
    EXPECT_EQ(v->count(), 3u);
    v->insertPoint({7, 7, 7}, 0);
    EXPECT_EQ(v->pointAtIndex(0), (KRVPoint{7, 7, 7}));
    EXPECT_EQ(v->count(), 4u);
}

TEST_F(OwnedVertexes, IndexesOutOfRangeChangeNothingAndRegisterNothing)
{
    vertexes->insertPoint({1, 1, 0}, 4);
    vertexes->insertPoint({1, 1, 0}, KRVNotFound);
    // The removal calls return the number of points left, so an unchanged 3 is how a caller learns
    // that nothing went.
    EXPECT_EQ(vertexes->removePointAtIndex(3), 3u);
    EXPECT_EQ(vertexes->removePointAtIndex(KRVNotFound), 3u);
    EXPECT_EQ(vertexes->removePoint({99, 99, 0}), 3u);
    // KRVNoPoint matches no stored point, so passing on the result of a failed lookup is harmless
    // here.
    EXPECT_EQ(vertexes->removePoint(KRVNoPoint), 3u);
    vertexes->movePointAtIndex(3, {1, 1});
    vertexes->replacePointAtIndex(KRVNotFound, {1, 1, 0});
    endEvent();
    // Checked after the group is closed: a rejected edit must not leave an empty undo step that
    // the user would have to click through.
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(vertexes->count(), 3u);
}

TEST_F(OwnedVertexes, InsertIsUndoneAndRedoneWithARefreshOfTheShape)
{
    vertexes->insertPoint({5, 5, 9}, 1);
    endEvent();
    EXPECT_EQ(vertexes->count(), 4u);
    EXPECT_EQ(owner->makeRealBoundsCount, 0) << "a forward edit leaves the refresh to its caller";
    EXPECT_EQ(owner->redraws(), 0);

    // Nobody calls the shape after an undo, so the undo step itself rebuilds the bounds and
    // redraws, once each. Redo does the same, which takes both counters from 1 to 2.
    undo.undo();
    EXPECT_EQ(points(*vertexes), (std::vector<KRVPoint>{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}}));
    EXPECT_EQ(owner->makeRealBoundsCount, 1);
    EXPECT_EQ(owner->redraws(), 1);

    undo.redo();
    EXPECT_EQ(vertexes->pointAtIndex(1), (KRVPoint{5, 5, 9}));
    EXPECT_EQ(vertexes->count(), 4u);
    EXPECT_EQ(owner->makeRealBoundsCount, 2);
    EXPECT_EQ(owner->redraws(), 2);
}

// Table of edits that each run through edit, undo, redo and undo again on the same list. The
// expected points carry their z, so the rows also pin down which edits preserve it.
TEST_F(OwnedVertexes, EachPointEditIsUndoneToThePointsBeforeIt)
{
    const std::vector<KRVPoint> before = points(*vertexes);
    struct Row {
        const char* name;
        std::function<void(KRVVertexes&)> edit;
        std::vector<KRVPoint> after;
    };
    const std::vector<Row> rows = {
        {"remove",
         [](KRVVertexes& v) { EXPECT_EQ(v.removePointAtIndex(1), 2u); },
         {{0, 0, 1}, {10, 10, 3}}},
        {"remove by point",
         [](KRVVertexes& v) {
             // The stored point is {10, 10, 3}; the argument's z of 0 still finds it because
             // lookup compares x and y alone.
             EXPECT_EQ(v.removePoint({10, 10, 0}), 2u);
         },
         {{0, 0, 1}, {10, 0, 2}}},
        {"remove a set, highest first",
         [](KRVVertexes& v) {
             // Order matters for a set: removing index 0 first would shift the old index 2 down to
             // 1, and the second removal would then miss its point. Going from 2 to 0 leaves {10,
             // 0, 2} and returns the remaining count of 1.
             EXPECT_EQ(v.removePointWithIndexSet(pf::IndexSet::fromList({0, 2})), 1u);
         },
         {{10, 0, 2}}},
        {"move keeps z",
         [](KRVVertexes& v) {
             // The second argument is an offset, not a target: {10, 10, 3} plus (1, -2) gives {11,
             // 8, 3}.
             v.movePointAtIndex(2, {1, -2});
         },
         {{0, 0, 1}, {10, 0, 2}, {11, 8, 3}}},
        {"move a set",
         [](KRVVertexes& v) {
             // Two points move within one event, so the single undo that follows has to bring both
             // back.
             v.movePointWithIndexSet(pf::IndexSet::fromList({0, 1}), {1, 1});
         },
         {{1, 1, 1}, {11, 1, 2}, {10, 10, 3}}},
        {"replace takes all three coordinates",
         [](KRVVertexes& v) {
             v.replacePointAtIndex(0, {-1, -2, -3});
         },
         {{-1, -2, -3}, {10, 0, 2}, {10, 10, 3}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.edit(*vertexes);
        endEvent();
        EXPECT_EQ(points(*vertexes), row.after);
        undo.undo();
        EXPECT_EQ(points(*vertexes), before);
        undo.redo();
        EXPECT_EQ(points(*vertexes), row.after);
        // Leaves the list as it was in before, which the next row relies on for its starting
        // points.
        undo.undo();
    }
}

TEST_F(OwnedVertexes, AttributeSettersRegisterOnlyRealChangesAndRedrawWhileUndoing)
{
    const pf::Color red(1, 0, 0), blue(0, 0, 1);
    const auto width = std::make_shared<KRVLineWidthItem>();
    const auto dash = std::make_shared<KRVDashItem>();
    // These first values only prepare the state. Clearing the stack afterwards makes sure that a
    // later canUndo() can speak only for the calls made after it.
    vertexes->setStrokeColor(red);
    vertexes->setLineWidthItem(width);
    vertexes->setDashItem(dash);
    vertexes->setCanDrawStroke(false);
    endEvent();
    undo.removeAllActions();

    vertexes->setStrokeColor(red);
    vertexes->setLineWidthItem(width);
    vertexes->setDashItem(dash);
    vertexes->setCanDrawStroke(false);
    endEvent();
    EXPECT_FALSE(undo.canUndo()) << "setting the value held registers nothing";

    vertexes->setStrokeColor(blue);
    // A freshly made item is a different object from width, and that is enough to count as a
    // change, while handing over the same pointer above did not.
    vertexes->setLineWidthItem(std::make_shared<KRVLineWidthItem>());
    vertexes->setDashItem(nullptr);
    vertexes->setCanDrawStroke(true);
    endEvent();
    EXPECT_EQ(owner->redraws(), 0);
    undo.undo();
    EXPECT_EQ(vertexes->strokeColor(), red);
    EXPECT_EQ(vertexes->lineWidthItem(), width) << "the same item object";
    EXPECT_EQ(vertexes->dashItem(), dash);
    EXPECT_FALSE(vertexes->canDrawStroke());
    // One redraw for each of the four attributes restored. The bounds counter stays at 0, because
    // undoing an attribute redraws the shape without rebuilding its bounds.
    EXPECT_EQ(owner->redraws(), 4);
    EXPECT_EQ(owner->makeRealBoundsCount, 0);
}

TEST_F(OwnedVertexes, ASuspendedRegistrationLeavesNothingToUndo)
{
    {
        // The pause lasts until the end of this block, so registration is active again when the
        // event is closed. It suspends the recording alone: the point is still appended and the
        // count goes from 3 to 4.
        const pf::UndoRegistrationPause pause(&undo);
        vertexes->appendPoint({1, 1, 1});
        vertexes->setStrokeColor(pf::Color(1, 0, 0));
    }
    endEvent();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(vertexes->count(), 4u);
}

TEST_F(OwnedVertexes, CopyHasThePointsAndAttributesButNoOwnerOrSelection)
{
    const auto width = std::make_shared<KRVLineWidthItem>();
    vertexes->setStrokeColor(pf::Color(0, 1, 0));
    vertexes->setLineWidthItem(width);
    vertexes->setCanDrawStroke(false);
    vertexes->setIsPathClosed(true);
    // Selection and cached path are filled in on purpose: the checks that the copy has neither
    // would prove nothing if the source had none.
    vertexes->selectedIndexes().addIndex(1);
    vertexes->setVertexPath(pf::BezierPath());
    endEvent();
    undo.removeAllActions();

    const std::shared_ptr<KRVVertexes> copy = vertexes->copy();
    endEvent();
    EXPECT_FALSE(undo.canUndo()) << "copying registers nothing";
    EXPECT_EQ(points(*copy), points(*vertexes));
    EXPECT_TRUE(copy->isPathClosed());
    EXPECT_EQ(copy->strokeColor(), pf::Color(0, 1, 0));
    // The copy shares the line width item with its source instead of cloning it, so a change made
    // to the item in place would show in both.
    EXPECT_EQ(copy->lineWidthItem(), width);
    EXPECT_FALSE(copy->canDrawStroke());
    EXPECT_FALSE(copy->shape());
    EXPECT_TRUE(copy->selectedIndexes().isEmpty());
    EXPECT_FALSE(copy->vertexPath());
}

TEST(Vertexes, SetAttributesFromObjectTakesTheKeysTheObjectHas)
{
    const auto source = makeVertexes({});
    const auto dash = std::make_shared<KRVDashItem>();
    source->setStrokeColor(pf::Color(0, 0, 1));
    source->setDashItem(dash);
    source->setCanDrawStroke(false);
    const auto target = makeVertexes({});
    target->setLineWidthItem(std::make_shared<KRVLineWidthItem>());
    // Replaces all four attributes, including those the source doesn't have: the target's own line
    // width item is lost because the source holds none. The points play no part, and both lists
    // here are empty.
    target->setAttributesFromObject(*source);
    EXPECT_EQ(target->strokeColor(), pf::Color(0, 0, 1));
    EXPECT_FALSE(target->lineWidthItem()) << "the source's none is taken too";
    EXPECT_EQ(target->dashItem(), dash);
    EXPECT_FALSE(target->canDrawStroke());

    // An anchor list has the same four attributes: its missing items are taken too.
    KRVCurves curves;
    curves.setStrokeColor(pf::Color(1, 0, 0));
    const auto other = makeVertexes({});
    other->setLineWidthItem(std::make_shared<KRVLineWidthItem>());
    other->setAttributesFromObject(curves);
    EXPECT_EQ(other->strokeColor(), pf::Color(1, 0, 0));
    EXPECT_FALSE(other->lineWidthItem());
    EXPECT_TRUE(other->canDrawStroke());
}

TEST_F(OwnedVertexes, RemoveSamePointIsUndoable)
{
    // Assigning through the reference bypasses the edit methods, so nothing is registered for it.
    // The only undo step is the one from removeSamePoint, and undoing it returns to these 4
    // points, not to the fixture's 3.
    vertexes->vertexes() = {{0, 0, 0}, {0.00005, 0, 0}, {1, 0, 0}, {1, 0.0002, 0}};
    vertexes->removeSamePoint();
    endEvent();
    EXPECT_EQ(points(*vertexes), (std::vector<KRVPoint>{{0, 0, 0}, {1, 0, 0}, {1, 0.0002, 0}}));
    undo.undo();
    EXPECT_EQ(vertexes->count(), 4u);
}

// Neighbours count as the same point when they are strictly less than 1e-4 apart in x and y; z is
// ignored, as the run {5, 5, 1}, {5, 5, 2}, {5, 5, 3} shows by keeping just its first. The closed
// flag adds a comparison of the last point with the first. In a ring whose points all share one
// place even the first goes, whereas a list that starts with a single point is untouched, so
// callers must be ready for an empty result.
TEST(Vertexes, RemoveSamePoint)
{
    struct Row {
        const char* name;
        std::vector<KRVPoint> in;
        bool closed;
        std::vector<KRVPoint> out;
    };
    const std::vector<Row> rows = {
        {"a neighbour within 1e-4 goes, one 2e-4 away stays",
         {{0, 0, 0}, {0.00005, 0, 0}, {1, 0, 0}, {1, 0.0002, 0}},
         false,
         {{0, 0, 0}, {1, 0, 0}, {1, 0.0002, 0}}},
        {"exactly 1e-4 apart is not the same point",
         {{0, 0, 0}, {0.0001, 0, 0}},
         false,
         {{0, 0, 0}, {0.0001, 0, 0}}},
        {"a run of repeats leaves its first",
         {{0, 0, 0}, {5, 5, 1}, {5, 5, 2}, {5, 5, 3}, {9, 0, 0}},
         false,
         {{0, 0, 0}, {5, 5, 1}, {9, 0, 0}}},
        {"a closed ring drops a last point on the first",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.00001, 0, 0}},
         true,
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"an open line keeps it",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.00001, 0, 0}},
         false,
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.00001, 0, 0}}},
        {"a closed ring of one place ends empty",
         {{0, 0, 0}, {0.00005, 0, 0}, {0, 0.00005, 0}},
         true,
         {}},
        {"one point is left alone", {{0, 0, 0}}, true, {{0, 0, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVVertexes v;
        v.vertexes() = row.in;
        v.setIsPathClosed(row.closed);
        v.removeSamePoint();
        EXPECT_EQ(v.vertexes(), row.out);
    }
}

TEST(Vertexes, CheckTheEqualPoint)
{
    // The result is the index of the first point of a coinciding pair: points 1 and 2 match, so 1
    // comes back.
    EXPECT_EQ(makeVertexes({{0, 0, 0}, {1, 0, 0}, {1, 0.000001, 0}})->checkTheEqualPoint(), 1u);
    // The search wraps round, so the last point is also compared with the first, and the pair is
    // reported under the last index, 2.
    EXPECT_EQ(makeVertexes({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}})->checkTheEqualPoint(), 2u)
        << "the last point on the first";
    EXPECT_EQ(makeVertexes({{0, 0, 0}, {1, 0, 0}})->checkTheEqualPoint(),
              static_cast<unsigned long>(KRVNotFound));
    EXPECT_EQ(makeVertexes({})->checkTheEqualPoint(), static_cast<unsigned long>(KRVNotFound));
}

// Whole-list operations leave no undo step and don't refresh the owner, so a caller that wants
// either must provide it. The steps build on each other, each starting from the points the one
// before left.
TEST_F(OwnedVertexes, BulkEditsRegisterNothing)
{
    vertexes->offsetByX(1, 2);
    EXPECT_EQ(points(*vertexes), (std::vector<KRVPoint>{{1, 2, 1}, {11, 2, 2}, {11, 12, 3}}));

    pf::AffineTransform t;
    t.translateXBy(10, 0);
    vertexes->usingTransform(t);
    EXPECT_EQ(points(*vertexes), (std::vector<KRVPoint>{{11, 2, 0}, {21, 2, 0}, {21, 12, 0}}))
        << "a transformed point has z 0";

    // The selection stores indexes, not points. After the inversion index 0 is still selected but
    // now stands for {21, 12, 0}, which used to be the last point.
    vertexes->selectedIndexes().addIndex(0);
    vertexes->invertPoints();
    EXPECT_EQ(points(*vertexes), (std::vector<KRVPoint>{{21, 12, 0}, {21, 2, 0}, {11, 2, 0}}));
    EXPECT_TRUE(vertexes->selectedIndexes().containsIndex(0)) << "the selection stays";

    // The rect spans 0 to 15 on both axes and holds {11, 2, 0} alone of the three points, hence
    // status 1 for a partial move.
    EXPECT_EQ(vertexes->moveElementBySize({1, 1}, KRVRect{{0, 0, 0}, {15, 15}}), 1u);
    vertexes->removeAllPoints();
    endEvent();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(owner->makeRealBoundsCount, 0);
    EXPECT_EQ(vertexes->count(), 0u);
}

TEST(Vertexes, InvertOfShortListsChangesNothing)
{
    const auto one = makeVertexes({{1, 2, 3}});
    one->invertPoints();
    EXPECT_EQ(one->vertexes(), (std::vector<KRVPoint>{{1, 2, 3}}));
    const auto none = makeVertexes({});
    none->invertPoints();
    EXPECT_EQ(none->count(), 0u);
}

// The status tells how much of the list moved: 0 for all points, 1 for some, 2 for none, with an
// empty list giving 2. In the row with some points the rect covers x 5 to 15 and y -1 to 1, so
// just {10, 0, 0} moves by (1, 2) to {11, 2, 0}.
TEST(Vertexes, MoveElementBySize)
{
    struct Row {
        const char* name;
        std::vector<KRVPoint> in;
        KRVRect rect;
        unsigned long status;
        std::vector<KRVPoint> out;
    };
    const std::vector<KRVPoint> line = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const std::vector<Row> rows = {
        {"the whole line, edges included",
         line,
         {{0, 0, 0}, {10, 10}},
         0,
         {{1, 2, 0}, {11, 2, 0}, {11, 12, 0}}},
        {"some points", line, {{5, -1, 0}, {10, 2}}, 1, {{0, 0, 0}, {11, 2, 0}, {10, 10, 0}}},
        {"no point", line, {{20, 20, 0}, {1, 1}}, 2, line},
        {"an empty list", {}, {{0, 0, 0}, {100, 100}}, 2, {}},
        // A single point is bounded by itself, not by the zero rect at the origin.
        {"one point outside a rect about the origin",
         {{5, 5, 0}},
         {{-1, -1, 0}, {2, 2}},
         2,
         {{5, 5, 0}}},
        {"one point inside", {{5, 5, 0}}, {{4, 4, 0}, {2, 2}}, 0, {{6, 7, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVVertexes v;
        v.vertexes() = row.in;
        EXPECT_EQ(v.moveElementBySize({1, 2}, row.rect), row.status);
        EXPECT_EQ(v.vertexes(), row.out);
    }
}

TEST(Vertexes, Selection)
{
    const auto v = makeVertexes({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    v->selectedIndexes().addIndex(3);
    // The rect covers x 5 to 10 and y -5 to 5, so point 1 at (10, 0) lies on its right edge and
    // still counts. Index 3 was selected beforehand and remains.
    EXPECT_TRUE(v->selectedIndexesWithRect({{5, -5, 0}, {5, 10}}));
    EXPECT_EQ(v->selectedIndexes(), pf::IndexSet::fromList({1, 3})) << "added, not replaced";
    EXPECT_FALSE(v->selectedIndexesWithRect({{20, 20, 0}, {1, 1}}));
    v->clearSelectedIndexes();
    EXPECT_TRUE(v->selectedIndexes().isEmpty());

    // The 2 is the full side of the square, so a point may be 1 away on each axis. From (11, 1) to
    // (10, 0) is exactly 1 on both, while starting at x 11.01 is 1.01 away and misses.
    EXPECT_EQ(v->selectedIndexAtPoint({11, 1, 0}, 2), 1u) << "the square's edge is inclusive";
    EXPECT_EQ(v->selectedIndexAtPoint({11.01, 1, 0}, 2), static_cast<unsigned long>(KRVNotFound));
    // A side of 100 reaches all four points, though they are equally far from (5, 5).
    EXPECT_EQ(v->selectedIndexAtPoint({5, 5, 0}, 100), 0u) << "the lowest index";
    EXPECT_EQ(makeVertexes({})->selectedIndexAtPoint({0, 0, 0}, 100),
              static_cast<unsigned long>(KRVNotFound));
}

// Draws into an image and probes pixels, so it depends on the zoom set below, which fixes the
// handle size in model units.
TEST(Vertexes, EditHandlesAreSolidWhenSelectedAndHollowOtherwise)
{
    // At a quarter zoom: squares of 8.47 units, frames 1.6 wide, black on white.
    SectionDocument document;
    document.section->tabViewItem()->setZoomFactor(0.25);
    const auto owner = Owner::make(&document);
    const auto v = makeVertexes({{10, 10, 0}, {30, 10, 0}});
    v->setShape(owner);
    v->selectedIndexes().addIndex(1);

    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // Makes the image the drawing target until the block ends; the pixels are read after that.
        pf::GraphicsContext::Scope scope(image);
        v->drawEditHandlesInView(nullptr, owner.get());
    }
    // y-up: model (x, y) is pixel (x, 19 - y) roughly; probe the handle centres and frames.
    const auto pixel = [&](int x, int y) { return image.pixelColor(x, image.height() - 1 - y); };
    EXPECT_EQ(pixel(10, 10), QColor(Qt::white)) << "an unselected handle is hollow";
    // The handle around x 10 has its left edge at 10 - 8.47 / 2 = 5.765, so the pixel at x 6 falls
    // on the frame. The pixel at x 20 lies between the two handles and stays transparent.
    EXPECT_EQ(pixel(6, 10), QColor(Qt::black)) << "framed";
    EXPECT_EQ(pixel(30, 10), QColor(Qt::black)) << "a selected handle is solid";
    EXPECT_EQ(pixel(20, 10).alpha(), 0);

    QImage untouched(40, 20, QImage::Format_ARGB32_Premultiplied);
    untouched.fill(Qt::transparent);
    {
        pf::GraphicsContext::Scope scope(untouched);
        // An owner is passed here as well, but the list has no shape of its own, and that is what
        // decides whether handles appear.
        makeVertexes({{10, 10, 0}})->drawEditHandlesInView(nullptr, owner.get());
    }
    EXPECT_EQ(untouched.pixelColor(10, 9).alpha(), 0) << "no shape, no handles";
}

} // namespace
