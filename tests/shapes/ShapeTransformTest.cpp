/*
 * Checks how a shape's four points move, scale and change order, and which of those operations
 * refresh the bounds and register an undo step. The tests work on a unit square placed in a
 * document's section, apart from the point order test, which needs no document. Moves and
 * transforms refresh the bounds by themselves, while the plain point operations leave bounds and
 * undo alone. The undo tests go through hasUndoStep(), which ends the event group before it asks.
 */
#include "ShapeTestSupport.h"

#include "platform/AffineTransform.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"

using shapetest::BoxShape;

namespace {

// Points 0 and 2 have to be opposite corners, since a BoxShape draws the rectangle they span.
KRVFourPoints unitSquare()
{
    return {KRVMakePoint(0, 0), KRVMakePoint(1, 0), KRVMakePoint(1, 1), KRVMakePoint(0, 1)};
}

// A shape with points (0,0), (1,0), (1,1), (0,1) in a document's section.
struct PlacedSquare : SectionDocument {
    // Made from an empty rectangle, points 0 and 2 coincide and the shape has no outline until
    // setP gives it the unit square. That is why the constructor sets the points before it makes
    // the bounds.
    std::shared_ptr<BoxShape> shape = BoxShape::make();

    PlacedSquare()
    {
        shape->setSectionItem(section);
        shape->setP(unitSquare());
        shape->makeRealBounds();
    }

    // Not a mere query: it ends the current event group, so call it after the changes to be tested
    // and before undo().
    bool hasUndoStep()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }
};

// Compares x and y of the points in their order and leaves z out; the trace gives the index of the
// point that differs.
void expectPoints(const KRVFourPoints& actual, const KRVFourPoints& expected)
{
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x);
        EXPECT_DOUBLE_EQ(actual[i].y, expected[i].y);
    }
}

} // namespace

TEST(ShapeTransform, MoveBySizeMovesEveryPointAndUndoesExactly)
{
    PlacedSquare placed;
    placed.shape->moveBySize({3, -2});
    expectPoints(placed.shape->p(), {KRVMakePoint(3, -2), KRVMakePoint(4, -2), KRVMakePoint(4, -1),
                                     KRVMakePoint(3, -1)});
    // No makeRealBounds() call comes before this, so the move itself must have refreshed the
    // bounds.
    EXPECT_DOUBLE_EQ(placed.shape->realBounds().origin.x, 3);

    ASSERT_TRUE(placed.hasUndoStep());
    placed.undo().undo();
    expectPoints(placed.shape->p(), unitSquare());
    EXPECT_DOUBLE_EQ(placed.shape->realBounds().origin.x, 0);
    placed.undo().redo();
    EXPECT_DOUBLE_EQ(placed.shape->pAt0().x, 3);
}

TEST(ShapeTransform, MoveWithRegistrationOffCannotBeUndone)
{
    PlacedSquare placed;
    {
        // The pause ends with this block, before hasUndoStep() asks, so the answer depends on what
        // was registered during the move.
        const pf::UndoRegistrationPause pause(&placed.undo());
        placed.shape->moveBySize({1, 1});
    }
    EXPECT_FALSE(placed.hasUndoStep());
    EXPECT_DOUBLE_EQ(placed.shape->pAt0().x, 1);
}

TEST(ShapeTransform, TransformRegistersUndoOnlyOutsideTheNormalCondition)
{
    pf::AffineTransform doubling;
    // Scales about the origin, so (1, 1) goes to (2, 2) and the width from 1 to 2.
    doubling.scaleBy(2);

    PlacedSquare normal;
    normal.shape->transformate(doubling, KRVTransformModeScaling);
    EXPECT_DOUBLE_EQ(normal.shape->pAt2().x, 2);
    EXPECT_DOUBLE_EQ(normal.shape->realBounds().size.width, 2);
    EXPECT_FALSE(normal.hasUndoStep());

    PlacedSquare resizing;
    // The condition is the one difference from the case above, and it alone decides whether a step
    // is registered.
    resizing.shape->setShapeCondition(KRVShapeConditionResizing);
    resizing.shape->transformate(doubling, KRVTransformModeScaling);
    ASSERT_TRUE(resizing.hasUndoStep());
    resizing.undo().undo();
    expectPoints(resizing.shape->p(), unitSquare());
    EXPECT_DOUBLE_EQ(resizing.shape->realBounds().size.width, 1) << "bounds follow the undo";
    resizing.undo().redo();
    EXPECT_DOUBLE_EQ(resizing.shape->pAt2().x, 2);
}

TEST(ShapeTransform, UndoOfAFlatteningTransformRestoresTheShape)
{
    pf::AffineTransform flatten;
    // Factor 0 for y puts all four points on y = 0. Such a transform has no inverse, so an undo
    // that applied one could not bring the points back; it has to keep the old ones.
    flatten.scaleXBy(1, 0);
    PlacedSquare placed;
    placed.shape->setShapeCondition(KRVShapeConditionResizing);
    placed.shape->transformate(flatten, KRVTransformModeScaling);
    EXPECT_DOUBLE_EQ(placed.shape->pAt2().y, 0);
    ASSERT_TRUE(placed.hasUndoStep());
    placed.undo().undo();
    expectPoints(placed.shape->p(), unitSquare());
}

TEST(ShapeTransform, ElementMoveMovesAWhollyContainedShapeOnly)
{
    struct Row {
        const char* name;
        KRVRect rect;
        long answer;
        // The x expected of point 0 after the call: 0 + 5 if the shape moved, 0 if it did not.
        double x0;
    };
    // Shared edges count as inside, so the square fits the rect equal to its bounds. The rect 0.9
    // wide leaves out the corners at x = 1, and then nothing moves, not even the points within it.
    const Row rows[] = {
        {"a rect on the bounds exactly, edges touching",
         {{0, 0, 0}, {1, 1}},
         KRVMoveElementWhole,
         5},
        {"a rect that misses a corner", {{0, 0, 0}, {0.9, 1}}, KRVMoveElementNone, 0},
        {"a rect elsewhere", {{10, 10, 0}, {1, 1}}, KRVMoveElementNone, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedSquare placed;
        EXPECT_EQ(placed.shape->moveElementBySize({5, 0}, row.rect), row.answer);
        EXPECT_DOUBLE_EQ(placed.shape->pAt0().x, row.x0);
        // A move that moves nothing must leave no undo step behind: undone later, it would
        // move whatever lies in the shifted rect by then.
        EXPECT_EQ(placed.hasUndoStep(), row.answer == KRVMoveElementWhole);
        if (row.answer == KRVMoveElementWhole) {
            placed.undo().undo();
            expectPoints(placed.shape->p(), unitSquare());
            // The undo has put the square back inside the rect, so the redo finds it there and
            // moves it again.
            placed.undo().redo();
            EXPECT_DOUBLE_EQ(placed.shape->pAt0().x, 5);
        }
    }
}

TEST(ShapeTransform, PointOrderAndOrientation)
{
    const auto shape = BoxShape::make();
    struct Row {
        const char* name;
        KRVPoint p0, p1, p2;
        bool clockwise;
    };
    // The turn from point 0 over 1 to 2 decides. The cross product of the two edges from point 0
    // is -1 in the first row, 1 in the second and 0 in the third, and a zero does not count as
    // clockwise.
    const Row rows[] = {
        {"clockwise turn", KRVMakePoint(0, 0), KRVMakePoint(0, 1), KRVMakePoint(1, 0), true},
        {"counter-clockwise turn", KRVMakePoint(0, 0), KRVMakePoint(1, 0), KRVMakePoint(0, 1),
         false},
        {"collinear, third point beyond", KRVMakePoint(0, 0), KRVMakePoint(1, 0),
         KRVMakePoint(2, 0), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shape->setP({row.p0, row.p1, row.p2, KRVMakePoint(0, 0)});
        EXPECT_EQ(shape->isClockWise(), row.clockwise);
    }

    shape->setP(unitSquare());
    shape->swapAt(1, 2);
    expectPoints(shape->p(),
                 {KRVMakePoint(0, 0), KRVMakePoint(1, 1), KRVMakePoint(1, 0), KRVMakePoint(0, 1)});
    shape->swapAt(1, 7); // outside the four points: nothing
    EXPECT_DOUBLE_EQ(shape->pAt1().x, 1);
    // BoxShape has no offsetTransformate of its own, so this is the answer of KRVShape.
    EXPECT_FALSE(shape->offsetTransformate(1, KRVMakePoint(0, 0)));
}

TEST(ShapeTransform, RelativeMoveAndPointMappingLeaveBoundsAlone)
{
    PlacedSquare placed;
    placed.shape->relativeMoveP({10, 0});
    pf::AffineTransform shift;
    shift.translateXBy(0, 10);
    placed.shape->usingTransformToP(shift);
    EXPECT_DOUBLE_EQ(placed.shape->pAt0().x, 10);
    EXPECT_DOUBLE_EQ(placed.shape->pAt0().y, 10);
    // Point 0 is at (10, 10) by now, yet the bounds still describe the square at the origin. Code
    // that uses these two calls has to call makeRealBounds() itself.
    EXPECT_DOUBLE_EQ(placed.shape->realBounds().origin.x, 0);
    EXPECT_FALSE(placed.hasUndoStep());
}
