/*
 * Checks the offset of a spline: which way its outline and holes move for a given point, what
 * becomes of holes that vanish, and how undo and stroke attributes survive. A point in the
 * material moves the outline inwards and widens the holes, while a point outside does the
 * opposite. An offset replaces the hole lists with new ones, so the tests look at links,
 * attributes and identity as well as at bounds. Input that yields no offset must leave points and
 * undo manager as they were.
 */
#include "SplineTestSupport.h"

#include "resources/KRVDashItem.h"
#include "resources/KRVLineWidthItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using shapetest::expectRectNear;
using splinetest::allAnchorPoints;
using splinetest::closedCorners;
using splinetest::cornerCurves;
using splinetest::innerSquare;
using splinetest::outerSquare;
using splinetest::SplineInSection;

namespace {

// Offsets of straight pieces come back straight, up to the turn there and back.
constexpr double splineOffsetTolerance = 1e-3;

// Reverses the list it is given and hands the same pointer back, so the call fits into an
// expression. The squares run counter-clockwise before it.
std::shared_ptr<KRVCurves> splineClockwise(const std::shared_ptr<KRVCurves>& curves)
{
    curves->invertAnchors();
    return curves;
}

} // namespace

// The side must come from where the point lies, not from the direction of the anchors, since a
// list may run either way. Each row offsets by 1 and names the bounds expected for the outline and
// for the hole.
TEST(SplineOffset, SideFollowsThePointWhicheverWayTheListsRun)
{
    struct Row {
        const char* name;
        bool clockwise;
        KRVPoint point;
        KRVRect outline, hole;
    };
    // With distance 1 the outline from 0 to 10 becomes 1 to 9 or -1 to 11.
    const KRVRect shrunk{{1, 1, 0}, {8, 8}}, grown{{-1, -1, 0}, {12, 12}};
    // The hole from 3 to 7 goes the opposite way, to 2 to 8 or 4 to 6, because its material lies
    // around it.
    const KRVRect holeGrown{{2, 2, 0}, {6, 6}}, holeShrunk{{4, 4, 0}, {2, 2}};
    const Row rows[] = {
        {"in the material, counter-clockwise", false, {1, 1, 0}, shrunk, holeGrown},
        {"in the material, clockwise", true, {1, 1, 0}, shrunk, holeGrown},
        {"outside, counter-clockwise", false, {20, 20, 0}, grown, holeShrunk},
        {"outside, clockwise", true, {20, 20, 0}, grown, holeShrunk},
        {"in the hole, which is outside the material", false, {5, 5, 0}, grown, holeShrunk},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SplineInSection placed(row.clockwise ? splineClockwise(outerSquare()) : outerSquare(),
                               {row.clockwise ? splineClockwise(innerSquare()) : innerSquare()});
        ASSERT_TRUE(placed.spline->offsetTransformate(1, row.point));
        const KRVRect& o = row.outline;
        expectRectNear(placed.spline->outCurve()->KRVBounds(), o.origin.x, o.origin.y, o.size.width,
                       o.size.height, splineOffsetTolerance);
        // The spline's stored bounds must follow the new outline without a call from the test to
        // make them again.
        expectRectNear(placed.spline->realBounds(), o.origin.x, o.origin.y, o.size.width,
                       o.size.height, splineOffsetTolerance);
        ASSERT_EQ(placed.spline->insideCurves().size(), 1u);
        const std::shared_ptr<KRVCurves> hole = placed.spline->insideCurves()[0];
        const KRVRect& h = row.hole;
        expectRectNear(hole->KRVBounds(), h.origin.x, h.origin.y, h.size.width, h.size.height,
                       splineOffsetTolerance);
        // The hole's list must come back closed by a curve and linked to its spline, as the list
        // it replaces was.
        EXPECT_TRUE(hole->isSmoothEnd());
        EXPECT_EQ(hole->shape(), placed.spline);
    }
}

TEST(SplineOffset, AHoleThatShrinksToNothingIsGone)
{
    SplineInSection placed(outerSquare(), {innerSquare()});
    // The hole is 4 wide, so moving its edges inwards by 2.5 would take them past each other at 2.
    // The outline grows to 10 + 2 * 2.5 = 15.
    ASSERT_TRUE(placed.spline->offsetTransformate(2.5, KRVMakePoint(20, 20)));
    expectRectNear(placed.spline->realBounds(), -2.5, -2.5, 15, 15, splineOffsetTolerance);
    EXPECT_FALSE(placed.spline->hasInside());
}

// A line has no inside, so the point's side of it decides: y = 5 gives an offset line at y = 1 and
// y = -5 one at y = -1.
TEST(SplineOffset, AnOpenOutlineTakesTheSideOfThePoint)
{
    for (const double side : {5.0, -5.0}) {
        SCOPED_TRACE(side);
        SplineInSection placed(cornerCurves({{0, 0, 0}, {10, 0, 0}}));
        ASSERT_TRUE(placed.spline->offsetTransformate(1, KRVMakePoint(5, side)));
        const KRVRect bounds = placed.spline->outCurve()->KRVBounds();
        EXPECT_NEAR(bounds.origin.y, side > 0 ? 1 : -1, splineOffsetTolerance);
        EXPECT_NEAR(bounds.size.height, 0, splineOffsetTolerance);
    }
}

// Regression: the holes were emptied without undo and the outline's undo gave back anchors
// still turned by the offset's small rotation.
TEST(SplineOffset, IsOneUndoStepThatGivesBackTheVeryOutlineAndHoles)
{
    SplineInSection placed(outerSquare(), {innerSquare()});
    KRVSpline& spline = *placed.spline;
    const std::vector<KRVPoint> before = allAnchorPoints(spline);
    const KRVAnchorArray outlineAnchors = spline.outCurve()->curves();
    // This array holds pointers to the holes. The comparison after undo thus asks for the same
    // lists again, not for equal copies of them.
    const KRVCurvesArray holes = spline.insideCurves();
    const KRVRect bounds = spline.realBounds();

    ASSERT_TRUE(spline.offsetTransformate(1, KRVMakePoint(20, 20)));
    const std::vector<KRVPoint> offset = allAnchorPoints(spline);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    // Outline and holes change together, and a second step left here would let the user undo one
    // without the other.
    EXPECT_FALSE(placed.undo().canUndo()) << "one step";
    EXPECT_EQ(spline.outCurve()->curves(), outlineAnchors);
    EXPECT_EQ(spline.insideCurves(), holes);
    EXPECT_EQ(allAnchorPoints(spline), before);
    EXPECT_EQ(spline.realBounds(), bounds);
    placed.undo().redo();
    EXPECT_EQ(allAnchorPoints(spline), offset);
}

// Regression: the new holes came with no stroke colour and the default line width and dash.
TEST(SplineOffset, NewHolesKeepTheStrokeAttributesOfTheirHole)
{
    const auto hole = innerSquare();
    SplineInSection placed(outerSquare(), {hole});
    const auto outlineWidth = std::make_shared<KRVLineWidthItem>();
    const auto holeWidth = std::make_shared<KRVLineWidthItem>();
    const auto holeDash = std::make_shared<KRVDashItem>();
    {
        // The set-up must not become undoable. The pause ends with this block, before the offset
        // is made.
        const pf::UndoRegistrationPause pause(&placed.undo());
        placed.spline->setStrokeColor(pf::Color::blueColor());
        placed.spline->setLineWidthItem(outlineWidth);
        // The spline's own setters also reach its holes, so the hole's values must be set after
        // them or they would be overwritten.
        hole->setStrokeColor(pf::Color::redColor());
        hole->setLineWidthItem(holeWidth);
        hole->setDashItem(holeDash);
        hole->setCanDrawStroke(false);
    }
    // The point (1, 1) lies in the material, which widens the hole; a shrinking offset would put
    // its survival at stake.
    ASSERT_TRUE(placed.spline->offsetTransformate(1, KRVMakePoint(1, 1)));
    EXPECT_EQ(placed.spline->strokeColor(), pf::Color::blueColor());
    EXPECT_EQ(placed.spline->lineWidthItem(), outlineWidth);
    ASSERT_EQ(placed.spline->insideCurves().size(), 1u);
    const std::shared_ptr<KRVCurves> made = placed.spline->insideCurves()[0];
    EXPECT_EQ(made->strokeColor(), pf::Color::redColor());
    // Items are compared by pointer: a new item with equal values would fail here, and so would
    // the outline's item.
    EXPECT_EQ(made->lineWidthItem(), holeWidth);
    EXPECT_EQ(made->dashItem(), holeDash);
    EXPECT_FALSE(made->canDrawStroke());
}

TEST(SplineOffset, DegenerateInputLeavesTheSplineAsItWas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        // The outline is made by a function, so each row gets a list of its own to hand to its
        // spline.
        std::function<std::shared_ptr<KRVCurves>()> outline;
        double distance;
        KRVPoint point;
    };
    const Row rows[] = {
        {"an empty outline", [] { return std::make_shared<KRVCurves>(); }, 1, {1, 1, 0}},
        {"an outline of one anchor",
         [] {
             return cornerCurves({{1, 1, 0}});
         },
         1,
         {5, 5, 0}},
        {"a distance of no number", outerSquare, nan, {1, 1, 0}},
        {"an infinite distance", outerSquare, infinity, {1, 1, 0}},
        {"a point at infinity", outerSquare, 1, {infinity, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SplineInSection placed(row.outline(), {innerSquare()});
        const std::vector<KRVPoint> before = allAnchorPoints(*placed.spline);
        // A false answer, unchanged points and an unused undo manager belong together: refusal has
        // to come before anything is altered. The valid hole is there to show that it is not
        // offset on its own when the outline or the numbers are unusable.
        EXPECT_FALSE(placed.spline->offsetTransformate(row.distance, row.point));
        EXPECT_EQ(allAnchorPoints(*placed.spline), before);
        EXPECT_FALSE(placed.stepRecorded());
    }

    // A hole of one anchor encloses nothing: it is dropped, the rest is offset.
    SplineInSection placed(outerSquare(), {cornerCurves({{5, 5, 0}}), innerSquare()});
    ASSERT_TRUE(placed.spline->offsetTransformate(1, KRVMakePoint(1, 1)));
    // The one list left is the square hole, widened by 1 from 3..7 to 2..8, so the dropped hole
    // did not stop its neighbour.
    ASSERT_EQ(placed.spline->insideCurves().size(), 1u);
    expectRectNear(placed.spline->insideCurves()[0]->KRVBounds(), 2, 2, 6, 6,
                   splineOffsetTolerance);
}
