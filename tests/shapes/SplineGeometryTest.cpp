/*
 * Checks how a spline made of an outline and holes answers snapping, moves, transforms and
 * resizing, on a 10 by 10 square with a 4 by 4 hole in its middle. The tests build a placed
 * spline, call one operation, compare anchor points and bounds with values worked out by hand, and
 * then go through the undo manager to see the earlier state return. Undo is asked for after
 * stepRecorded() has confirmed that the operation registered something. Points restored by undo
 * are compared exactly, while computed positions get a tolerance.
 */
#include "SplineTestSupport.h"

#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "shapes/KRVSnappedShape.h"
#include "view/KRVSnapMark.h"
#include "view/KRVSnappedPoints.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using shapetest::expectPointNear;
using shapetest::expectRectNear;
using shapetest::SnapRecorder;
using splinetest::allAnchorPoints;
using splinetest::anchorPoints;
using splinetest::closedCorners;
using splinetest::cornerCurves;
using splinetest::innerSquare;
using splinetest::outerSquare;
using splinetest::SplineInSection;

namespace {

// Builds a square centred on the point, so half is the reach to each side: (3, 3) with the default
// 0.5 covers 2.5 to 3.5 on both axes.
KRVRect splineRectAround(double x, double y, double half = 0.5)
{
    return {{x - half, y - half, 0}, {2 * half, 2 * half}};
}

} // namespace

// Runs one snapping question per row against a scripted mark. The mask selects which kinds of snap
// are tried, and the mark's highlight and crossing stand for what a real mark would answer. The
// rows fix the order of preference: outline anchors come before middles, and a hole's anchor is
// found when the outline has none in the rect.
TEST(SplineSnapping, EachKindOverTheOutlineThenTheHoles)
{
    // The first fields are input to the spline and the mark, the rest is what must come out. A
    // recordedType of 0 means that the mark was handed no segment at all, which differs from a
    // segment it was handed and found nothing on.
    struct Row {
        const char* name;
        quint64 mask;
        KRVRect rect;
        bool ignoreSnap;
        quint64 highlight;
        KRVPoint crossing;
        bool found;
        quint64 kind;
        KRVPoint point;
        unsigned long recordedType;
    };
    const KRVPoint none = KRVNoPoint;
    // The rect spans x from 4 to 11 and y from -1 to 1, so it holds both the middle of the bottom
    // edge and its right end. That makes the order of the kinds visible: with both bits set the
    // corner must win.
    const KRVRect nearOuterCorner{{4, -1, 0}, {7, 2}}; // (5, 0) and (10, 0)
    const Row rows[] = {
        {"an anchor of the outline before a middle",
         0x2 | 0x4,
         nearOuterCorner,
         false,
         0,
         none,
         true,
         KRVSnapKindCorner,
         {10, 0, 0},
         0},
        {"the middle with the middle bit alone",
         0x4,
         nearOuterCorner,
         false,
         0,
         none,
         true,
         KRVSnapKindMiddle,
         {5, 0, 0},
         0},
        {"a hole's anchor when no outline anchor is near",
         0x2,
         splineRectAround(3, 3),
         false,
         0,
         none,
         true,
         KRVSnapKindCorner,
         {3, 3, 0},
         0},
        {"a spline that ignores snapping", 0x2 | 0x4 | 0x8, nearOuterCorner, true, 0x1, none, false,
         0, none, 0},
        {"a segment the mark crosses, recorded as a curve",
         0x8,
         splineRectAround(2, 0),
         false,
         0,
         {2, 0, 0},
         true,
         KRVSnapKindCrossing,
         {2, 0, 0},
         KRVSnappedTypeCurve},
        {"a segment the mark finds nothing on goes on", 0x20, splineRectAround(2, 0), false, 0,
         none, false, 0, none, KRVSnappedTypeCurve},
        {"a straight segment highlighted as a line", 0x1000, splineRectAround(2, 0), false, 0x1,
         none, true, KRVSnapKindHighlight, none, KRVSnappedTypeLine},
        {"no highlight without the mark's line bit", 0x1000, splineRectAround(2, 0), false, 0x10,
         none, false, 0, none, 0},
        {"nothing in the rect",
         0x2 | 0x4 | 0x8 | 0x1000,
         splineRectAround(5, 5, 0.2),
         false,
         0x1,
         {5, 5, 0},
         false,
         0,
         none,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new spline and a new recorder for each row keep a recorded segment or an ignore flag
        // from leaking into the next one.
        SplineInSection placed(outerSquare(), {innerSquare()});
        placed.spline->setIgnoreSnap(row.ignoreSnap);
        SnapRecorder mark;
        mark.highlight = row.highlight;
        mark.crossing = row.crossing;
        EXPECT_EQ(placed.spline->snappedPointAtRect(row.rect, row.mask, mark), row.found);
        EXPECT_EQ(mark.recordedType, row.recordedType);
        // Kind and point mean something on a hit alone, so rows without one stop after the answer
        // and the recorded type.
        if (!row.found)
            continue;
        EXPECT_EQ(mark.kind, row.kind);
        EXPECT_TRUE(KRVEqualPoints(mark.snapped, row.point));
    }

    // The curve record carries the segment's four points and the parameter of the point
    // found, from which the mark takes the point on the spline.
    SplineInSection placed(outerSquare());
    SnapRecorder mark;
    // The call answers false because the mark finds nothing, yet the segment must have been
    // recorded on the way. The rect covers y from -0.4 to 0.6 and so meets the bottom edge near x
    // = 2.
    ASSERT_FALSE(placed.spline->snappedPointAtRect(splineRectAround(2, 0.1), 0x20, mark));
    expectPointNear(mark.recorded[0], 0, 0);
    expectPointNear(mark.recorded[3], 10, 0);
    // The point lies a fifth of the way along the edge, but a cubic's parameter equals the share
    // of the length just for evenly spaced control points. The test therefore asks for the first
    // half and not for 0.2.
    EXPECT_TRUE(mark.parameter > 0 && mark.parameter < 0.5) << mark.parameter;
    KRVSnappedShape record;
    record.objType = KRVSnappedTypeCurve;
    record.p = {KRVPoint{0, 0, 0}, KRVPoint{0, 10, 0}, KRVPoint{10, 10, 0}, KRVPoint{10, 0, 0}};
    record.para = 0.5;
    // At parameter 0.5 the four points weigh 1, 3, 3 and 1 eighths: x = (3 * 10 + 10) / 8 = 5 and
    // y = (3 * 10 + 3 * 10) / 8 = 7.5.
    expectPointNear(placed.spline->surfaceSnappedPoint(record), 5, 7.5);
    // A parameter past 1 lies beyond the segment's end, and the answer must be the no-point value,
    // not a point extrapolated from the cubic.
    record.para = 1.5;
    EXPECT_TRUE(KRVEqualPoints(placed.spline->surfaceSnappedPoint(record), KRVNoPoint));
    // The parameter is made valid again so that the line type alone is the reason for the refusal
    // that follows.
    record.para = 0.5;
    record.objType = KRVSnappedTypeLine;
    EXPECT_TRUE(KRVEqualPoints(placed.spline->surfaceSnappedPoint(record), KRVNoPoint));
}

TEST(SplineMoves, MoveBySizeMovesEveryListAndIsUndoneWithItsBounds)
{
    SplineInSection placed(outerSquare(), {innerSquare()});
    const std::vector<KRVPoint> before = allAnchorPoints(*placed.spline);
    placed.spline->moveBySize({5, -2});
    // The hole's first anchor goes from (3, 3) to (8, 1), which shows that the holes travel with
    // the outline.
    expectPointNear(placed.spline->insideCurves()[0]->anchorAtIndex(0)->curveToPoint(), 8, 1);
    expectRectNear(placed.spline->realBounds(), 5, -2, 10, 10, 1e-9);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(allAnchorPoints(*placed.spline), before);
    expectRectNear(placed.spline->realBounds(), 0, 0, 10, 10, 1e-9);
}

// Regression: the undo of an element move moved whatever lay in the shifted rect, which took
// along an anchor that had been there all along.
TEST(SplineMoves, ElementMoveUndoMovesBackExactlyTheAnchorsThatMoved)
{
    SplineInSection placed(cornerCurves({{0, 0, 0}, {3, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    const std::vector<KRVPoint> before = allAnchorPoints(*placed.spline);
    // (10, 0) moves to (4, 0); the shifted rect then also holds (3, 0), which never moved.
    EXPECT_EQ(placed.spline->moveElementBySize({-6, 0}, {{9, -1, 0}, {2, 2}}), KRVMoveElementPart);
    // Rect x from 9 to 11 holds just the third anchor, so 10 - 6 = 4 is the single coordinate that
    // changes. The shifted rect starts at x = 3, right on the second anchor, which is what an undo
    // by rect would pick up.
    EXPECT_EQ(anchorPoints(*placed.spline->outCurve()),
              (std::vector<KRVPoint>{{0, 0, 0}, {3, 0, 0}, {4, 0, 0}, {10, 10, 0}}));
    const std::vector<KRVPoint> after = allAnchorPoints(*placed.spline);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(allAnchorPoints(*placed.spline), before);
    expectRectNear(placed.spline->realBounds(), 0, 0, 10, 10, 1e-9);
    // Redo must also hit the same anchor and no other, hence the comparison with the full list
    // taken after the move.
    placed.undo().redo();
    EXPECT_EQ(allAnchorPoints(*placed.spline), after);
}

// The answer tells whole, part or none, and depends on the outline and the holes together: a hole
// lying fully in the rect is still a part as long as outline anchors stay outside it. Each row
// gives the rect, the answer and where both lists end up after a step of 1 to the right.
TEST(SplineMoves, ElementMoveAnswersAndWhatMoves)
{
    struct Row {
        const char* name;
        KRVRect rect;
        long answer;
        // Anchor points of the outline, then of the hole, after a move by (1, 0).
        std::vector<KRVPoint> outline, hole;
    };
    const std::vector<KRVPoint> outer{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const std::vector<KRVPoint> inner{{3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}};
    const std::vector<KRVPoint> innerMoved{{4, 3, 0}, {8, 3, 0}, {8, 7, 0}, {4, 7, 0}};
    const Row rows[] = {
        {"a rect holding the whole spline moves it whole",
         {{-1, -1, 0}, {12, 12}},
         KRVMoveElementWhole,
         {{1, 0, 0}, {11, 0, 0}, {11, 10, 0}, {1, 10, 0}},
         innerMoved},
        {"a rect holding no anchor", {{20, 20, 0}, {2, 2}}, KRVMoveElementNone, outer, inner},
        {"one outline anchor",
         {{9, -1, 0}, {2, 2}},
         KRVMoveElementPart,
         {{0, 0, 0}, {11, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         inner},
        // Regression: a hole wholly in the rect stayed where it was.
        {"the whole hole and an outline anchor",
         {{2, -1, 0}, {9, 9}},
         KRVMoveElementPart,
         {{0, 0, 0}, {11, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         innerMoved},
        {"only the hole", {{2, 2, 0}, {6, 6}}, KRVMoveElementPart, outer, innerMoved},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SplineInSection placed(outerSquare(), {innerSquare()});
        const std::vector<KRVPoint> before = allAnchorPoints(*placed.spline);
        EXPECT_EQ(placed.spline->moveElementBySize({1, 0}, row.rect), row.answer);
        EXPECT_EQ(anchorPoints(*placed.spline->outCurve()), row.outline);
        EXPECT_EQ(anchorPoints(*placed.spline->insideCurves()[0]), row.hole);
        // A rect that holds no anchor must leave the undo manager untouched, otherwise the user
        // would get an undo step that changes nothing.
        if (row.answer == KRVMoveElementNone) {
            EXPECT_FALSE(placed.stepRecorded());
            continue;
        }
        ASSERT_TRUE(placed.stepRecorded());
        placed.undo().undo();
        EXPECT_EQ(allAnchorPoints(*placed.spline), before);
    }

    // An edited outline whose handles stick out of the rect that holds its curve moves whole.
    auto bulging = std::make_shared<KRVCurves>();
    // The handles pull the curve up to y = (3 * 5 + 3 * 5) / 8 = 3.75 at its middle, well below
    // the rect's top at y = 5.
    bulging->appendAnchor(curves_test::anchor({0, 0, 0}, {0, 0, 0}, {0, 5, 0}));
    bulging->appendAnchor(curves_test::anchor({10, 5, 0}, {10, 0, 0}, {10, 0, 0}));
    SplineInSection edited(bulging);
    edited.spline->setShapeCondition(KRVShapeConditionEditing);
    // The bounds depend on the shape condition, so they are made again after the condition is set
    // and before the move consults the spline.
    edited.spline->makeRealBounds();
    EXPECT_EQ(edited.spline->moveElementBySize({0, 1}, {{-1, -1, 0}, {12, 6}}),
              KRVMoveElementWhole);
    EXPECT_EQ(anchorPoints(*edited.spline->outCurve()),
              (std::vector<KRVPoint>{{0, 1, 0}, {10, 1, 0}}));
}

// Undo must give back the points bit for bit. Applying an inverse transform would leave rounding
// remainders after a turn by 33 degrees, and for the flattening row there is no inverse to apply.
TEST(SplineTransform, UndoPutsTheVeryAnchorsBackInEveryCondition)
{
    pf::AffineTransform turn;
    turn.translateXBy(3, 1);
    turn.rotateByDegrees(33);
    pf::AffineTransform flatten;
    // Scaling y by 0 puts all points on one line, and their former heights cannot be computed from
    // the result.
    flatten.scaleXBy(1, 0);
    struct Row {
        const char* name;
        quint32 condition;
        pf::AffineTransform transform;
    };
    const Row rows[] = {
        {"normal", KRVShapeConditionNormal, turn},
        {"editing", KRVShapeConditionEditing, turn},
        {"a transform without inverse", KRVShapeConditionNormal, flatten},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SplineInSection placed(outerSquare(), {innerSquare()});
        placed.spline->setShapeCondition(row.condition);
        placed.spline->makeRealBounds();
        const std::vector<KRVPoint> before = allAnchorPoints(*placed.spline);
        const KRVRect bounds = placed.spline->realBounds();
        placed.spline->transformate(row.transform, KRVTransformModeGeneral);
        const std::vector<KRVPoint> after = allAnchorPoints(*placed.spline);
        // The list holds three points for each anchor, with the anchor's own point between its two
        // handles, so index 1 is the first corner at (0, 0).
        EXPECT_EQ(after[1], KRVTransformPoint(row.transform, {0, 0, 0}));
        ASSERT_TRUE(placed.stepRecorded());
        placed.undo().undo();
        EXPECT_EQ(allAnchorPoints(*placed.spline), before);
        EXPECT_EQ(placed.spline->realBounds(), bounds);
        placed.undo().redo();
        EXPECT_EQ(allAnchorPoints(*placed.spline), after);
    }

    SplineInSection placed(outerSquare());
    const std::vector<KRVPoint> before = allAnchorPoints(*placed.spline);
    pf::AffineTransform broken;
    // A single value that is not a number would spread to all points it is added to. The transform
    // must be refused as a whole, with neither a changed point nor an undo step.
    broken.translateXBy(std::numeric_limits<double>::quiet_NaN(), 0);
    placed.spline->transformate(broken, KRVTransformModeTranslation);
    EXPECT_EQ(allAnchorPoints(*placed.spline), before);
    EXPECT_FALSE(placed.stepRecorded());
}

TEST(SplineTransform, ResizeByHandleScalesOverTheRealBounds)
{
    SplineInSection placed(outerSquare(), {innerSquare()});
    shapetest::SheetView view(placed.section);
    // Handle 2 (max x, max y) dragged from (10, 10) to (20, 15): fixed corner (0, 0).
    shapetest::resizeByScriptedDrag(*placed.spline, *placed.section, view, KRVNobMaxXMaxY,
                                    {{20, 15, 0}});
    // The drag scales x by 20 / 10 = 2 and y by 15 / 10 = 1.5 about the fixed corner. The hole's
    // third anchor (7, 7) follows with the same factors to (14, 10.5).
    expectRectNear(placed.spline->realBounds(), 0, 0, 20, 15, 1e-6);
    expectPointNear(placed.spline->insideCurves()[0]->anchorAtIndex(2)->curveToPoint(), 14, 10.5,
                    1e-6);
}
