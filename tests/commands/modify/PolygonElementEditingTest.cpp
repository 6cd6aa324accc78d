/*
 * Adds points to polygons and anchors to splines by clicking, closes open outlines, and checks
 * geometry and undo afterwards. The tools work on the view's edited shape, so a test sets
 * doc.moving.edited first, gives its clicks with doc.click, and then runs the tool with no event
 * of its own. The spline tests evaluate the curve themselves with segmentPoint, both to aim the
 * click and to compare the course before and after.
 */
#include "EditedShapeTestSupport.h"
#include "commands/modify/KRVEditPolygonAddElementCommand.h"
#include "commands/modify/KRVEditPolygonCloseCommand.h"
#include "commands/modify/KRVEditSplineAddElementCommand.h"
#include "geometry/KRVPointGeometry.h"

#include <gtest/gtest.h>

namespace {

using editedtest::EditingDocument;
using editedtest::pointsOf;

TEST(PolygonElementEditing, EachClickOnASegmentAddsAPointWhereItWasClicked)
{
    // The new point lies on the side and not at the click: (5, 0.2) gives (5, 0). A point on the
    // closing side, from (0, 10) back to (0, 0), goes in at index 0 and moves the others up by
    // one.
    const struct {
        const char* name;
        KRVPoint click;
        std::vector<KRVPoint> outline;
    } rows[] = {
        {"a side", {5, 0.2, 0}, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
        {"the closing side comes first",
         {0, 4, 0},
         {{0, 4, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EditingDocument doc;
        const auto square = doc.addPolygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
        // Selected indexes would name other points once a point is inserted before them, so the
        // test starts with one selected and expects none afterwards.
        square->outLine()->selectedIndexes().addIndex(2);
        doc.moving.edited = square;
        doc.click(row.click);
        doc.click({50, 50, 0});
        KRVEditPolygonAddElementCommand tool;
        doc.run(tool, nullptr);
        expectPoints(pointsOf(*square->outLine()), row.outline);
        EXPECT_TRUE(square->outLine()->selectedIndexes().count() == 0) << "selection cleared";
        doc.undo().undo();
        EXPECT_EQ(square->outLine()->count(), 4u);
    }
}

TEST(PolygonElementEditing, AClickNearACornerAddsToTheClickedSideOnly)
{
    EditingDocument doc;
    const auto square = doc.addPolygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    doc.moving.edited = square;
    const double unit = doc.displayPoint();
    // Beyond the pick range of the bottom side but within the pick square of the right one's
    // neighbour: the point must come from the right side, which the click names.
    const KRVPoint click{10 - 0.2 * unit, 1.2 * unit, 0};
    doc.click(click);
    // A point on a straight side leaves the area unchanged. Index 2 lies between (10, 0) and (10,
    // 10), so the right side was split, and a count of 5 rules out a second point on the bottom
    // side.
    const double area = square->outLine()->areaOfVertexes();
    KRVEditPolygonAddElementCommand tool;
    doc.run(tool, nullptr);
    ASSERT_EQ(square->outLine()->count(), 5u);
    expectPoint(square->outLine()->pointAtIndex(2), {10, click.y, 0});
    EXPECT_DOUBLE_EQ(square->outLine()->areaOfVertexes(), area);
}

TEST(PolygonElementEditing, InsideLinesTakeTheirOwnPointsAndOtherShapesEndTheTool)
{
    EditingDocument doc;
    const auto polygon = doc.addPolygon({{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0}}, true);
    const auto hole = doc.addHole(*polygon, {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}});
    doc.moving.edited = polygon;
    doc.click({15, 10, 0});
    KRVEditPolygonAddElementCommand tool;
    doc.run(tool, nullptr);
    EXPECT_EQ(polygon->outLine()->count(), 4u);
    expectPoints(pointsOf(*hole), {{10, 10, 0}, {15, 10, 0}, {20, 10, 0}, {20, 20, 0}});

    // Made after the first run, so it counts for the rectangle's run alone.
    commandtest::BeepCounter beeps;
    doc.moving.edited = doc.addRectangle({{0, 0, 0}, {5, 5}});
    doc.run(tool, nullptr);
    EXPECT_EQ(beeps.beeps, 0) << "silent for another shape";
}

TEST(PolygonElementEditing, CloseRingsTheOutlineAndItsHolesOrBeeps)
{
    EditingDocument doc;
    const auto line = doc.addPolygon({{0, 0, 0}, {10, 0, 0}}, false);
    const auto hole = doc.addHole(*line, {{2, 2, 0}, {4, 2, 0}, {4, 4, 0}}, false);
    doc.moving.edited = line;
    KRVEditPolygonCloseCommand tool;
    // One counter spans both runs, so the single beep at the end also shows that closing the
    // polygon was silent. The count of 2 there means closing sets the flag without repeating the
    // first point.
    commandtest::BeepCounter beeps;
    doc.run(tool, nullptr);
    EXPECT_TRUE(line->outLine()->isPathClosed());
    EXPECT_TRUE(hole->isPathClosed());
    EXPECT_EQ(line->outLine()->count(), 2u);

    doc.moving.edited =
        doc.addSpline({editedtest::corner({0, 0, 0}), editedtest::corner({5, 0, 0})}, false);
    doc.run(tool, nullptr);
    EXPECT_EQ(beeps.beeps, 1) << "a spline is edited";
}

// The cubic of the anchors a → b at t.
KRVPoint segmentPoint(const KRVAnchor& a, const KRVAnchor& b, double t)
{
    const KRVPoint p[4] = {a.curveToPoint(), a.control2Point(), b.control1Point(),
                           b.curveToPoint()};
    const double s = 1 - t;
    const double w[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    KRVPoint out{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        out.x += w[i] * p[i].x;
        out.y += w[i] * p[i].y;
    }
    return out;
}

TEST(SplineAnchorInsertion, TheCurveKeepsItsCourseAndUndoRestoresEveryHandle)
{
    EditingDocument doc;
    const auto madeA = editedtest::anchorWithHandles({-5, 0, 0}, {0, 0, 0}, {5, 20, 0});
    const auto madeB = editedtest::anchorWithHandles({25, 20, 0}, {30, 0, 0}, {35, 0, 0});
    // Both are read again after the tool as the curve before the split, so the insertion must
    // leave these two objects alone.
    const KRVAnchor& a = *madeA;
    const KRVAnchor& b = *madeB;
    const auto spline = doc.addSpline({madeA, madeB}, false);
    doc.moving.edited = spline;
    doc.click(segmentPoint(a, b, 0.3));
    KRVEditSplineAddElementCommand tool;
    doc.run(tool, nullptr);

    const KRVCurves& curve = *spline->outCurve();
    ASSERT_EQ(curve.count(), 3u);
    const KRVAnchor& first = *curve.anchorAtIndex(0);
    const KRVAnchor& middle = *curve.anchorAtIndex(1);
    const KRVAnchor& last = *curve.anchorAtIndex(2);
    // The split parameter, read back from the shortened first handle.
    const double t =
        (first.control2Point().x - a.curveToPoint().x) / (a.control2Point().x - a.curveToPoint().x);
    // Splitting a cubic at t shortens its first handle to t of its length: here from 5 to 1.5 in x
    // for t = 0.3. The checks below use the t read back, since the pick need not hit 0.3 exactly.
    EXPECT_NEAR(t, 0.3, 0.05) << "about where it was clicked";
    for (int i = 0; i <= 32; ++i) {
        // Maps the old parameter to the two pieces: with t = 0.3, s = 0.15 is halfway along the
        // first and s = 0.65 halfway along the second.
        const double s = i / 32.0;
        const KRVPoint now = s < t ? segmentPoint(first, middle, s / t)
                                   : segmentPoint(middle, last, (s - t) / (1 - t));
        expectPoint(now, segmentPoint(a, b, s), 1e-9);
    }

    doc.undo().undo();
    ASSERT_EQ(curve.count(), 2u);
    EXPECT_TRUE(curve.anchorAtIndex(0)->isEqual(a));
    EXPECT_TRUE(curve.anchorAtIndex(1)->isEqual(b));
    expectPoint(curve.anchorAtIndex(0)->control2Point(), a.control2Point(), 0);
    expectPoint(curve.anchorAtIndex(1)->control1Point(), b.control1Point(), 0);
}

TEST(SplineAnchorInsertion, TheClosingCurveTakesTheNewFirstAnchor)
{
    EditingDocument doc;
    const auto spline =
        doc.addSpline({editedtest::anchorWithHandles({0, -5, 0}, {0, 0, 0}, {0, 5, 0}),
                       editedtest::anchorWithHandles({20, 5, 0}, {20, 0, 0}, {20, -5, 0})},
                      true);
    doc.moving.edited = spline;
    // The closing curve runs from (20, 0) below the axis back to (0, 0).
    doc.click(segmentPoint(*spline->outCurve()->anchorAtIndex(1),
                           *spline->outCurve()->anchorAtIndex(0), 0.5));
    KRVEditSplineAddElementCommand tool;
    doc.run(tool, nullptr);
    ASSERT_EQ(spline->outCurve()->count(), 3u);
    // The click was at (10, -3.75). Both old anchors lie at y = 0 and the other curve bulges
    // upward, so a y below -1 at index 0 can only be the new anchor.
    EXPECT_LT(spline->outCurve()->anchorAtIndex(0)->curveToPoint().y, -1);
}

} // namespace
