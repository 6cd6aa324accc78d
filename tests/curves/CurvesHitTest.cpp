/*
 * Checks the geometric queries on outlines: points on a segment, hits under a point or rect,
 * snapping, straightness and crossings. Most cases run on one arch or on a right angle, whose
 * answers can be worked out by hand. The hit tests walk a segment as chords in steps of t, so
 * expected ratios and tolerances depend on the step. The closing segment takes part only when the
 * outline is marked as closed, and which flag counts differs between queries. Results come back
 * through output arguments as well as return values, and several tests check that a miss leaves
 * those alone.
 */
#include "curves/KRVCurves.h"

#include "CurvesTestSupport.h"
#include "curves/KRVElementRecord.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVRectGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace curves_test;

// One arch from (0, 0) to (30, 0) with control points (10, 10) and (20, 10): its top is
// (15, 7.5).
std::shared_ptr<KRVCurves> archEndingAtZ5()
{
    // The handles sit at a third and two thirds of the width, which makes x equal to 30 t and y
    // equal to 30 t (1 - t). Only the end anchor has a z, 5, so a test can tell whether a result
    // took over the z of an anchor.
    auto curves = std::make_shared<KRVCurves>();
    curves->appendAnchor(anchor({0, 0, 0}, {0, 0, 0}, {10, 10, 0}));
    curves->appendAnchor(anchor({20, 10, 0}, {30, 0, 5}, {30, 0, 0}));
    return curves;
}

KRVRect squareAround(double x, double y, double side)
{
    return KRVSquareRectAroundPoint(KRVMakePoint(x, y), side);
}

TEST(CurvesHitTest, ElementPointOnlyInsideTheSegment)
{
    const auto curves = archEndingAtZ5();
    const auto& a1 = *curves->anchorAtIndex(0);
    const auto& a2 = *curves->anchorAtIndex(1);
    EXPECT_EQ(KRVCurves::elementPointFromAnchor(a1, a2, 0), (KRVPoint{0, 0, 0}));
    // The point at t 1 has z 0 although the end anchor has z 5: points on the curve are computed
    // in the plane.
    EXPECT_EQ(KRVCurves::elementPointFromAnchor(a1, a2, 1), (KRVPoint{30, 0, 0}));
    EXPECT_EQ(KRVCurves::elementPointFromAnchor(a1, a2, 0.5), (KRVPoint{15, 7.5, 0}));
    // Both ends of the range belong to the segment; anything beyond them, and NaN too, gives
    // KRVNoPoint.
    for (double t : {-0.001, 1.001, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(KRVCurves::elementPointFromAnchor(a1, a2, t), KRVNoPoint) << t;
}

TEST(CurvesHitTest, SampledTestReportsTheStartOfTheChordThatMatched)
{
    const auto curves = archEndingAtZ5();
    const auto& a1 = *curves->anchorAtIndex(0);
    const auto& a2 = *curves->anchorAtIndex(1);
    double ratio = -1;
    EXPECT_TRUE(KRVCurves::curveUnderPoint({0.05, 0, 0}, a1, a2, 0.1, 0.1, ratio));
    EXPECT_EQ(ratio, 0);
    EXPECT_TRUE(KRVCurves::curveUnderPoint({15, 7.5, 0}, a1, a2, 0.01, 0.1, ratio));
    // The point lies at t 0.5, where the chord from 0.4 to 0.5 ends. That chord is tested before
    // the one starting at 0.5, so the ratio reported is 0.4.
    EXPECT_NEAR(ratio, 0.4, 1e-12);
    ratio = -1;
    EXPECT_FALSE(KRVCurves::curveUnderPoint({15, 5, 0}, a1, a2, 0.5, 0.1, ratio));
    EXPECT_EQ(ratio, -1) << "no hit leaves the ratio alone";
    // Steps that cannot advance t are refused, as are those so small that the walk would take over
    // a million chords. The point lies on the curve, so only the step can cause the miss.
    for (double step : {0.0, -0.1, std::numeric_limits<double>::quiet_NaN(), 1e-300, 9e-7})
        EXPECT_FALSE(KRVCurves::curveUnderPoint({15, 7.5, 0}, a1, a2, 1, step, ratio)) << step;
}

TEST(CurvesHitTest, StepOneTenthTestsAnEleventhChordPastTheEndAnchor)
{
    // x = 10 t along the x axis, so the polynomial at t = 1.1 lies at x = 11.
    auto line = std::make_shared<KRVCurves>();
    // Handles at exactly one and two thirds of the way make x linear in t.
    line->appendAnchor(anchor({0, 0, 0}, {0, 0, 0}, {10.0 / 3, 0, 0}));
    line->appendAnchor(anchor({20.0 / 3, 0, 0}, {10, 0, 0}, {10, 0, 0}));
    const auto& a1 = *line->anchorAtIndex(0);
    const auto& a2 = *line->anchorAtIndex(1);
    double ratio = 0;
    EXPECT_TRUE(KRVCurves::curveUnderPoint({10.8, 0, 0}, a1, a2, 0.1, 0.1, ratio));
    // Adding 0.1 ten times in floating point gives slightly less than 1, so the walk starts one
    // more chord there. It runs to t 1.1, or x 11, and covers the point at 10.8.
    EXPECT_NEAR(ratio, 1, 1e-15);
    EXPECT_LT(ratio, 1);
    EXPECT_TRUE(line->isUnderKRVPoint({10.8, 0, 0}, 0.1));
    // With smaller steps even an extra chord would end at x 10.5 or 10.1, too far from 10.8 for a
    // tolerance of 0.1.
    EXPECT_FALSE(KRVCurves::curveUnderPoint({10.8, 0, 0}, a1, a2, 0.1, 0.05, ratio));
    EXPECT_FALSE(KRVCurves::curveUnderPoint({10.8, 0, 0}, a1, a2, 0.1, 0.01, ratio));
}

TEST(CurvesHitTest, ClosingSegmentOfAPathClosedOnlyByALine)
{
    const auto curves = rightAngle();
    EXPECT_FALSE(curves->isUnderKRVPoint({5, 5, 0}, 0.1));
    // The closing segment runs from (10, 10) to (0, 0) through (5, 5). The path-closed flag is
    // enough for isUnderKRVPoint, but the element queries count this segment only once the
    // smooth-end flag is set.
    curves->setIsPathClosed(true);
    EXPECT_TRUE(curves->isUnderKRVPoint({5, 5, 0}, 0.1));
    QVariantMap record;
    EXPECT_FALSE(curves->isElementUnderKRVPoint({5, 5, 0}, 0.1, 0.01, &record));
    EXPECT_TRUE(record.isEmpty());
    EXPECT_FALSE(curves->isElementOverRect(squareAround(5, 5, 1)));

    curves->setIsSmoothEnd(true);
    // The record is optional: with null the hit is still reported.
    EXPECT_TRUE(curves->isElementUnderKRVPoint({5, 5, 0}, 0.1, 0.01, nullptr));
    EXPECT_TRUE(curves->isElementOverRect(squareAround(5, 5, 1)));
    EXPECT_FALSE(KRVCurves().isUnderKRVPoint({0, 0, 0}, 1));
}

TEST(CurvesHitTest, ElementRecordOfTheClosingSegment)
{
    const auto curves = rightAngle();
    curves->setIsSmoothEnd(true);
    QVariantMap record;
    ASSERT_TRUE(curves->isElementUnderKRVPoint({5, 5, 0}, 0.1, 0.01, &record));
    EXPECT_EQ(pf::objectFromVariant<KRVAnchor>(record.value(KRVElementStartPointKey)),
              curves->anchorAtIndex(2));
    EXPECT_EQ(pf::objectFromVariant<KRVAnchor>(record.value(KRVElementEndPointKey)),
              curves->anchorAtIndex(0));
    EXPECT_EQ(record.value(KRVElementStartIndexKey).toLongLong(), 2);
    // The end index wraps to 0, so it can be smaller than the start index; code that reads the
    // record cannot assume that end is start plus 1.
    EXPECT_EQ(record.value(KRVElementEndIndexKey).toLongLong(), 0);
    EXPECT_EQ(record.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeCurve);
    EXPECT_EQ(record.value(KRVElementRatioKey).typeId(), QMetaType::Float);
    // The ratio is where the matching chord starts, so it may lie one step of 0.01 before the true
    // 0.5; the tolerance allows for that and a little rounding.
    EXPECT_NEAR(record.value(KRVElementRatioKey).toDouble(), 0.5, 0.011);
    EXPECT_EQ(pf::objectFromVariant<KRVCurves>(record.value(KRVElementSubObjectKey)), curves);
    EXPECT_FALSE(record.contains(KRVElementObjectKey)) << "the owning shape adds it";

    // Emptied first so that values from the previous hit cannot pass for those of this one.
    record.clear();
    ASSERT_TRUE(curves->isElementUnderKRVPoint({10, 4, 0}, 0.1, 0.01, &record));
    EXPECT_EQ(record.value(KRVElementStartIndexKey).toLongLong(), 1);
    EXPECT_EQ(record.value(KRVElementEndIndexKey).toLongLong(), 2);
}

TEST(CurvesHitTest, RectsOverTheOutlineMustCrossAChord)
{
    const auto curves = archEndingAtZ5();
    curves->setIsSmoothEnd(true);
    EXPECT_FALSE(curves->isElementOverRect({{10, 2, 0}, {10, 2}})) << "inside the loop";
    EXPECT_TRUE(curves->isElementOverRect(squareAround(15, 7.5, 1)));
    EXPECT_TRUE(curves->isElementOverRect(squareAround(29.8, 0, 0.2)))
        << "the last chord, from t 0.9 to the end anchor";
    // The rect encloses the entire outline, so no chord meets its edges and there is no hit.
    // Callers that also want enclosed outlines need a separate test.
    EXPECT_FALSE(curves->isElementOverRect({{-1, -1, 0}, {32, 10}})) << "wholly inside the rect";

    KRVAnchorArray found;
    // Unlike the query above, this one looks for anchors lying inside the rect and hands them
    // back: only (30, 0) falls within x 29 to 31.
    EXPECT_TRUE(curves->isElementInRect({{29, -1, 0}, {2, 2}}, found));
    EXPECT_EQ(found, (KRVAnchorArray{curves->anchorAtIndex(1)}));
    EXPECT_FALSE(curves->isElementInRect({{10, 2, 0}, {1, 1}}, found));
}

TEST(CurvesSnap, AnchorAndMiddlePoints)
{
    const auto curves = archEndingAtZ5();
    // Snapping to an anchor returns its own point including z 5, whereas a middle point is
    // computed on the curve at t 0.5 and has z 0.
    EXPECT_EQ(curves->anchorSnapInRect(squareAround(30, 0, 1)), (KRVPoint{30, 0, 5}));
    EXPECT_EQ(curves->anchorSnapInRect(squareAround(15, 0, 1)), KRVNoPoint);
    EXPECT_EQ(curves->middleSnapInRect(squareAround(15, 7.5, 1)), (KRVPoint{15, 7.5, 0}));
    EXPECT_EQ(curves->middleSnapInRect(squareAround(15, -7.5, 1)), KRVNoPoint);
    curves->setIsSmoothEnd(true);
    // The closing segment is shaped by control 2 of the last anchor and control 1 of the first.
    // These values mirror the arch below the axis, which puts its middle at (15, -7.5).
    curves->anchorAtIndex(1)->setControl2Point({20, -10, 0});
    curves->anchorAtIndex(0)->setControl1Point({10, -10, 0});
    EXPECT_EQ(curves->middleSnapInRect(squareAround(15, -7.5, 1)), (KRVPoint{15, -7.5, 0}));
    EXPECT_EQ(KRVCurves().middleSnapInRect(squareAround(0, 0, 1)), KRVNoPoint);
}

TEST(CurvesSnap, NearestSegmentHandsBackItsPointsAndParameter)
{
    const auto curves = archEndingAtZ5();
    std::array<KRVPoint, 4> points{};
    double t = -1;
    EXPECT_EQ(curves->snappedPointAtRect(squareAround(15, 7.6, 1), points, t), 0u);
    // The points come in drawing order: start, its control 2, the control 1 of the end, end. Here
    // the end keeps its z of 5, and the returned 0 is the index of the start anchor.
    EXPECT_EQ(points, (std::array<KRVPoint, 4>{{{0, 0, 0}, {10, 10, 0}, {20, 10, 0}, {30, 0, 5}}}));
    EXPECT_NEAR(t, 0.45, 0.051);

    // Reset to known values so the checks below can show that a miss writes to neither output.
    points = {};
    t = -1;
    EXPECT_EQ(curves->snappedPointAtRect(squareAround(15, 0, 1), points, t), notFound);
    EXPECT_EQ(points, (std::array<KRVPoint, 4>{}));
    EXPECT_EQ(t, -1);

    auto single = cornerCurves({{0, 0, 0}});
    // Even when marked as closed, one anchor forms no segment, so there is nothing to snap to.
    single->setIsSmoothEnd(true);
    EXPECT_EQ(single->snappedPointAtRect(squareAround(0, 0, 1), points, t), notFound);

    const auto closed = rightAngle();
    closed->setIsSmoothEnd(true);
    EXPECT_EQ(closed->snappedPointAtRect(squareAround(5, 5, 1), points, t), 2u);
    EXPECT_EQ(points[0], (KRVPoint{10, 10, 0}));
    EXPECT_EQ(points[3], (KRVPoint{0, 0, 0}));
}

TEST(CurvesSnap, HighlightFindsOnlyStraightSegments)
{
    const auto curves = rightAngle();
    curves->appendAnchor(anchor({10, 20, 0}, {0, 20, 0}, {0, 20, 0}));
    std::array<KRVPoint, 2> points{};
    // The segment found runs from anchor 1 to anchor 2, yet the result is 2; snappedPointAtRect
    // would give the start index here. The two return values are therefore not interchangeable.
    EXPECT_EQ(curves->highlightedPointAtRect(squareAround(10, 5, 1), points), 2u);
    EXPECT_EQ(points, (std::array<KRVPoint, 2>{{{10, 0, 0}, {10, 10, 0}}}));
    EXPECT_EQ(curves->highlightedPointAtRect(squareAround(6, 17, 1), points), notFound)
        << "the curved segment";
    EXPECT_EQ(curves->highlightedPointAtRect(squareAround(0, 10, 1), points), notFound);
    curves->setIsSmoothEnd(true);
    EXPECT_NE(curves->highlightedPointAtRect(squareAround(0, 10, 1), points), notFound);
    EXPECT_EQ(points, (std::array<KRVPoint, 2>{{{0, 20, 0}, {0, 0, 0}}}));
    EXPECT_EQ(KRVCurves().highlightedPointAtRect(squareAround(0, 0, 1), points), notFound);
}

TEST(CurvesSnap, Straightness)
{
    const auto start = corner(0, 0);
    const auto end = corner(10, 0);
    EXPECT_TRUE(KRVCurves::isStraightFrom(*start, *end, 1));
    start->setControl2Point({3, 0, 0});
    end->setControl1Point({7, 0, 0});
    EXPECT_TRUE(KRVCurves::isStraightFrom(*start, *end, 1)) << "controls on the chord";
    // At x 3 this height, about 0.052, tilts the handle by one degree against the chord. That is
    // already too much, while a tenth of a degree still counts as straight.
    const double off = 3 * std::tan(KRVRadiansFromDegrees(1));
    start->setControl2Point({3, off, 0});
    EXPECT_FALSE(KRVCurves::isStraightFrom(*start, *end, 1)) << "one degree off";
    start->setControl2Point({3, 3 * std::tan(KRVRadiansFromDegrees(0.1)), 0});
    EXPECT_TRUE(KRVCurves::isStraightFrom(*start, *end, 100)) << "the scale plays no part";
}

TEST(CurvesCrossing, BisectionFindsTheCrossingOfALineWithTheCurve)
{
    const auto curves = archEndingAtZ5();
    const auto& a1 = *curves->anchorAtIndex(0);
    const auto& a2 = *curves->anchorAtIndex(1);
    const KRVPoint cross = KRVCurves::crossPointFromAnchor(a1, a2, {15, -5, 0}, {15, 20, 0});
    // The middle of a chord spanning less than 0.01 in t, here 0.3 mm along x.
    EXPECT_NEAR(cross.x, 15, 0.15);
    EXPECT_NEAR(cross.y, 7.5, 0.01);
    EXPECT_EQ(cross.z, 0);

    const KRVPoint late = KRVCurves::crossPointFromAnchor(a1, a2, {28, -5, 0}, {28, 20, 0});
    // As x is 30 t, the crossing lies at t of about 0.93, so the search has to carry on past the
    // earlier parts of the curve.
    EXPECT_NEAR(late.x, 28, 0.05) << "found in the last quarter";

    EXPECT_EQ(KRVCurves::crossPointFromAnchor(a1, a2, {40, -5, 0}, {40, 20, 0}), KRVNoPoint);
    const std::array<KRVPoint, 2> vertical = {{{15, -5, 0}, {15, 20, 0}}};
    // The line at x 15 meets the curve at t 0.5. The range 0 to 0.25 only covers x 0 to 7.5 and
    // misses it; 0.25 to 0.75 covers 7.5 to 22.5.
    EXPECT_FALSE(KRVCurves::hasCrossFramAnchor(a1, a2, 0, 0.25, vertical));
    EXPECT_TRUE(KRVCurves::hasCrossFramAnchor(a1, a2, 0.25, 0.75, vertical));
    EXPECT_EQ(KRVCurves::crossPointFromAnchor(a1, a2, 0, 0.25, vertical), KRVNoPoint);
    // A segment ending on the chord touches it.
    const std::array<KRVPoint, 2> touching = {{{15, -5, 0}, {15, 0, 0}}};
    // The test is made against the straight chord between the two ends of the range, not the
    // curve: (15, 0) lies on the chord from (0, 0) to (30, 0), 7.5 below the arch.
    EXPECT_TRUE(KRVCurves::hasCrossFramAnchor(a1, a2, 0, 1, touching));
}

} // namespace
