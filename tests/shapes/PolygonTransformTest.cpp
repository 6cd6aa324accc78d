/*
 * Tests the calls that change a polygon's geometry: moving it whole, moving the vertexes in a
 * rectangle, mapping it by a transform and offsetting it. The holes have to follow the outline by
 * the rules of each call. Successful changes are closed into an undo step with stepRecorded() and
 * then undone, which must restore the exact points. Calls that change nothing must leave no step
 * behind.
 */
#include "PolygonTestSupport.h"

#include "platform/AffineTransform.h"

#include <gtest/gtest.h>

#include <limits>

using polygontest::expectPointsNear;
using polygontest::PlacedPolygon;
using polygontest::square;

// The hole moves by the same amount as the outline: its corner goes from (4, 4) to (4 + 3, 4 - 2)
// = (7, 2). The values are small whole numbers, so they can be compared exactly.
TEST(PolygonMove, WholeMoveTakesTheHolesAndIsUndoable)
{
    auto placed = polygontest::squareWithHole();
    placed.shape->moveBySize({3, -2});
    EXPECT_EQ(placed.outlinePoints(), square(3, -2, 10));
    EXPECT_EQ(placed.holePoints(0), square(7, 2, 2));
    shapetest::expectRectNear(placed.shape->realBounds(), 3, -2, 10, 10);

    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(placed.outlinePoints(), square(0, 0, 10));
    EXPECT_EQ(placed.holePoints(0), square(4, 4, 2));
    placed.undo().redo();
    EXPECT_EQ(placed.outlinePoints(), square(3, -2, 10));
}

// The answer speaks of the outline only: whole, part or none of it moved. When the whole outline
// is held, the holes go along wherever they lie. Otherwise each list moves just the vertexes
// inside the rectangle, which can shift a hole vertex even when the answer is none.
TEST(PolygonMove, ElementMoveAnswersAndMovesByTheRect)
{
    struct Row {
        const char* name;
        std::vector<KRVPoint> outline;
        KRVRect rect;
        long answer;
        std::vector<KRVPoint> outlineAfter;
        std::vector<KRVPoint> holeAfter;
    };
    const KRVSize d{1, 2};
    const std::vector<KRVPoint> ring = square(0, 0, 10);
    const std::vector<KRVPoint> hole = square(4, 4, 2);
    // The rectangles are origin and size. In the second row x runs from 5.5 to 10.5, which holds
    // the outline's (10, 0) and (10, 10) and the hole's (6, 4) and (6, 6). In the third it runs
    // from 3 to 4.5 both ways, which holds only the hole's (4, 4). The last row's rectangle is far
    // from the hole, yet the hole moves because the whole outline does.
    const Row rows[] = {
        {"rect holds the outline: everything moves",
         ring,
         {{-1, -1, 0}, {12, 12}},
         KRVMoveElementWhole,
         square(1, 2, 10),
         square(5, 6, 2)},
        {"two outline vertexes and two hole vertexes",
         ring,
         {{5.5, -1, 0}, {5, 12}},
         KRVMoveElementPart,
         {KRVMakePoint(0, 0), KRVMakePoint(11, 2), KRVMakePoint(11, 12), KRVMakePoint(0, 10)},
         {KRVMakePoint(4, 4), KRVMakePoint(7, 6), KRVMakePoint(7, 8), KRVMakePoint(4, 6)}},
        {"only hole vertexes",
         ring,
         {{3, 3, 0}, {1.5, 1.5}},
         KRVMoveElementNone,
         ring,
         {KRVMakePoint(5, 6), KRVMakePoint(6, 4), KRVMakePoint(6, 6), KRVMakePoint(4, 6)}},
        {"nothing in the rect", ring, {{20, 20, 0}, {1, 1}}, KRVMoveElementNone, ring, hole},
        {"empty outline", {}, {{-1, -1, 0}, {2, 2}}, KRVMoveElementNone, {}, hole},
        // Regression: the zero bounds of a one-point outline lie at the origin, and a rect
        // about the origin moved a point lying elsewhere.
        {"one point elsewhere, rect about the origin",
         {KRVMakePoint(50, 50)},
         {{-1, -1, 0}, {2, 2}},
         KRVMoveElementNone,
         {KRVMakePoint(50, 50)},
         hole},
        {"one point in the rect",
         {KRVMakePoint(50, 50)},
         {{49, 49, 0}, {2, 2}},
         KRVMoveElementWhole,
         {KRVMakePoint(51, 52)},
         square(5, 6, 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedPolygon placed(row.outline, true, {hole});
        EXPECT_EQ(placed.shape->moveElementBySize(d, row.rect), row.answer);
        EXPECT_EQ(placed.outlinePoints(), row.outlineAfter);
        EXPECT_EQ(placed.holePoints(0), row.holeAfter);

        // Worked out from the points and not from the answer, because moving only hole vertexes
        // answers none and still needs an undo step.
        const bool moved = row.outlineAfter != row.outline || row.holeAfter != hole;
        ASSERT_EQ(placed.stepRecorded(), moved) << "an undo step only for a move";
        if (!moved)
            continue;
        placed.undo().undo();
        EXPECT_EQ(placed.outlinePoints(), row.outline);
        EXPECT_EQ(placed.holePoints(0), hole);
        placed.undo().redo();
        EXPECT_EQ(placed.outlinePoints(), row.outlineAfter);
        EXPECT_EQ(placed.holePoints(0), row.holeAfter);
    }
}

// Regression: the undo was an element move back over the rect shifted by the move, which
// also took every vertex that merely lay in the shifted rect.
TEST(PolygonMove, ElementMoveUndoLeavesVertexesThatOnlyLieInTheShiftedRect)
{
    auto placed = polygontest::squareWithHole();
    // (10, 0) moves onto (0, 0), which the shifted rect then holds too.
    ASSERT_EQ(placed.shape->moveElementBySize({-10, 0}, {{9, -1, 0}, {2, 2}}), KRVMoveElementPart);
    EXPECT_EQ(placed.outlinePoints()[1], KRVMakePoint(0, 0));
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    // Moving back whatever lies in the shifted rectangle would also send vertex 0 from (0, 0) to
    // (10, 0). Comparing the whole outline catches that, as vertexes 0 and 1 can't be told apart
    // by place after the move.
    EXPECT_EQ(placed.outlinePoints(), square(0, 0, 10));
    shapetest::expectRectNear(placed.shape->realBounds(), 0, 0, 10, 10);
    placed.undo().redo();
    EXPECT_EQ(placed.outlinePoints()[0], KRVMakePoint(0, 0));
    EXPECT_EQ(placed.outlinePoints()[1], KRVMakePoint(0, 0));
}

// A quarter turn maps (x, y) to (-y, x), so (10, 0) becomes (0, 10) and the hole's (4, 4) becomes
// (-4, 4). Turned points are compared with a tolerance because of rounding, but the undone ones
// exactly.
TEST(PolygonTransform, EveryListIsMappedAndTheUndoPutsThePointsBack)
{
    auto placed = polygontest::squareWithHole();
    pf::AffineTransform turn;
    turn.rotateByDegrees(90);
    placed.shape->transformate(turn, KRVTransformModeRotation);
    expectPointsNear(placed.outlinePoints(), {KRVMakePoint(0, 0), KRVMakePoint(0, 10),
                                              KRVMakePoint(-10, 10), KRVMakePoint(-10, 0)});
    expectPointsNear(placed.holePoints(0), {KRVMakePoint(-4, 4), KRVMakePoint(-4, 6),
                                            KRVMakePoint(-6, 6), KRVMakePoint(-6, 4)});
    shapetest::expectRectNear(placed.shape->realBounds(), -10, 0, 10, 10);

    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(placed.outlinePoints(), square(0, 0, 10)) << "the very points, not a round trip";
    EXPECT_EQ(placed.holePoints(0), square(4, 4, 2));
    placed.undo().redo();
    expectPointsNear(placed.outlinePoints(), {KRVMakePoint(0, 0), KRVMakePoint(0, 10),
                                              KRVMakePoint(-10, 10), KRVMakePoint(-10, 0)});
}

// Regression in the making: a transform without an inverse (a flattening, as a scale by 0
// gives) could not be undone by its inverse.
TEST(PolygonTransform, AFlatteningIsUndoneToo)
{
    auto placed = polygontest::squareWithHole();
    pf::AffineTransform flatten;
    // Scaling y by 0 puts (10, 0) and (10, 10) on the same point, so the old points can't be
    // worked out from the new ones. The undo can succeed only if they were kept.
    flatten.scaleXBy(1, 0);
    placed.shape->transformate(flatten, KRVTransformModeScaling);
    EXPECT_EQ(placed.shape->areaOfShape(), 0);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(placed.outlinePoints(), square(0, 0, 10));
    EXPECT_EQ(placed.holePoints(0), square(4, 4, 2));
}

// An outline with fewer than two vertexes, or a distance or side point that is no finite number,
// makes the call return false. A refusal must leave no trace: the same list object, the same
// points and no undo step.
TEST(PolygonOffset, NothingToOffsetIsRefusedAndChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        std::vector<KRVPoint> outline;
        double distance;
        KRVPoint side;
    };
    const Row rows[] = {
        {"empty outline", {}, 1, KRVMakePoint(0, 0)},
        {"one point", {KRVMakePoint(1, 1)}, 1, KRVMakePoint(0, 0)},
        {"distance no number", square(0, 0, 10), nan, KRVMakePoint(5, 5)},
        {"infinite distance", square(0, 0, 10), std::numeric_limits<double>::infinity(),
         KRVMakePoint(5, 5)},
        {"side point no number", square(0, 0, 10), 1, KRVMakePoint(nan, 5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedPolygon placed(row.outline, true);
        // Held before the call because equal points alone wouldn't show whether the outline had
        // been swapped for a new list.
        const std::shared_ptr<KRVVertexes> outline = placed.shape->outLine();
        EXPECT_FALSE(placed.shape->offsetTransformate(row.distance, row.side));
        EXPECT_EQ(placed.shape->outLine(), outline);
        EXPECT_EQ(placed.outlinePoints(), row.outline);
        EXPECT_FALSE(placed.stepRecorded());
    }
}
