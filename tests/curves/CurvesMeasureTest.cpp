/*
 * Tests the outline by itself, without a shape or document: which segments it has, the path built
 * from them, and the length, area, bounds, direction and containment measured on it. Small
 * outlines with known geometry, such as a right angle, an arch and a circle, give expected values
 * that can be worked out by hand. The closing flags are what most often changes a result, and the
 * measures do not all treat them alike. The built path is cached, so an edit made after it has
 * been built shows only once clearCacheValue() is called.
 */
#include "curves/KRVCurves.h"

#include "CurvesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace curves_test;
using geometry_test::rectsNear;
using Element = pf::BezierPath::ElementType;

// Keeps the kinds of the elements and leaves out their points, so that paths can be compared by
// how they close.
std::vector<Element> elementTypes(const pf::BezierPath& path)
{
    std::vector<Element> types;
    for (long i = 0; i < path.elementCount(); ++i)
        types.push_back(path.elementAtIndex(i));
    return types;
}

// Every walk over the segments closes by its rule: the closing segment, from the last anchor
// back to the first, is taken only when the rule and the flags say so.
TEST(CurvesSegments, ClosingSegmentByRule)
{
    struct Row {
        const char* name;
        unsigned long anchors;
        bool smoothEnd, pathClosed;
        unsigned long smoothEndCount, smoothEndOrClosedCount, alwaysCount;
    };
    // Three anchors have two segments between them, and the closing one makes three. A lone
    // anchor's closing segment runs from the anchor to itself, so it counts 1 when taken, while an
    // empty list stays at 0 even with both flags set.
    const Row rows[] = {
        {"empty", 0, true, true, 0, 0, 0},
        {"one anchor, open", 1, false, false, 0, 0, 1},
        {"one anchor, smooth end", 1, true, false, 1, 1, 1},
        {"open", 3, false, false, 2, 2, 3},
        {"closed by a line", 3, false, true, 2, 3, 3},
        {"smooth end", 3, true, false, 3, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto curves = std::make_shared<KRVCurves>();
        for (unsigned long i = 0; i < row.anchors; ++i)
            curves->appendAnchor(corner(double(i), 0));
        curves->setIsSmoothEnd(row.smoothEnd);
        curves->setIsPathClosed(row.pathClosed);
        EXPECT_EQ(curves->segmentCount(KRVSegmentClosing::SmoothEnd), row.smoothEndCount);
        EXPECT_EQ(curves->segmentCount(KRVSegmentClosing::SmoothEndOrClosedPath),
                  row.smoothEndOrClosedCount);
        EXPECT_EQ(curves->segmentCount(KRVSegmentClosing::Always), row.alwaysCount);
        // With no anchors, the unsigned row.anchors - 1 below would wrap around to a huge index.
        if (row.anchors == 0)
            continue;
        // The closing segment can be fetched by the last anchor's index even in the open rows,
        // where the counts by flag leave it out.
        const KRVAnchorSegment closing = curves->segmentAt(row.anchors - 1);
        EXPECT_EQ(closing.startIndex, row.anchors - 1);
        EXPECT_EQ(closing.endIndex, 0u);
        EXPECT_EQ(closing.points()[3], curves->anchorAtIndex(0)->curveToPoint());
    }
}

// One arch from (0, 0) to (30, 0) with control points (10, 10) and (20, 10): its top is
// (15, 7.5).
std::shared_ptr<KRVCurves> arch()
{
    auto curves = std::make_shared<KRVCurves>();
    curves->appendAnchor(anchor({0, 0, 0}, {0, 0, 0}, {10, 10, 0}));
    curves->appendAnchor(anchor({20, 10, 0}, {30, 0, 0}, {30, 0, 0}));
    return curves;
}

// A circle of radius 10 about the origin from four smooth anchors, counter-clockwise.
std::shared_ptr<KRVCurves> circle(bool clockwise)
{
    // Control distance at which a cubic comes close to a quarter circle: about 5.52 for radius 10.
    const double k = 10 * 0.5522847498;
    auto curves = std::make_shared<KRVCurves>();
    curves->appendAnchor(anchor({10, -k, 0}, {10, 0, 0}, {10, k, 0}));
    curves->appendAnchor(anchor({k, 10, 0}, {0, 10, 0}, {-k, 10, 0}));
    curves->appendAnchor(anchor({-10, k, 0}, {-10, 0, 0}, {-10, -k, 0}));
    curves->appendAnchor(anchor({-k, -10, 0}, {0, -10, 0}, {k, -10, 0}));
    // Adds the fourth quarter, from (0, -10) back to (10, 0); the four anchors alone give only
    // three.
    curves->setIsSmoothEnd(true);
    if (clockwise)
        curves->invertAnchors();
    return curves;
}

TEST(CurvesPath, ClosingDecidesTheLastElement)
{
    struct Row {
        const char* name;
        bool closed, smoothEnd;
        std::vector<Element> elements;
    };
    // Three anchors give one MoveTo and two CurveTo. With both flags set the third curve already
    // ends at the start, and no ClosePath is added after it.
    const std::vector<Row> rows = {
        {"open", false, false, {Element::MoveTo, Element::CurveTo, Element::CurveTo}},
        {"closed by a line",
         true,
         false,
         {Element::MoveTo, Element::CurveTo, Element::CurveTo, Element::ClosePath}},
        {"closed by a curve",
         false,
         true,
         {Element::MoveTo, Element::CurveTo, Element::CurveTo, Element::CurveTo}},
        {"a smooth end wins",
         true,
         true,
         {Element::MoveTo, Element::CurveTo, Element::CurveTo, Element::CurveTo}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto curves = rightAngle();
        curves->setIsPathClosed(row.closed);
        curves->setIsSmoothEnd(row.smoothEnd);
        const auto path = curves->bezierPath();
        ASSERT_TRUE(path);
        EXPECT_EQ(elementTypes(*path), row.elements);
    }
    // An outline without anchors yields no path at all, not an empty one.
    EXPECT_FALSE(KRVCurves().bezierPath());
}

TEST(CurvesPath, CurvesTakeTheLeavingAndArrivingControlPoints)
{
    const auto curves = arch();
    curves->setIsSmoothEnd(true);
    // Moves the first anchor's arriving control off its point, so the closing curve shows which
    // control it uses. This is done before the path is first built, so no cache has to be cleared.
    curves->anchorAtIndex(0)->setControl1Point({5, -5, 0});
    const auto path = curves->bezierPath();
    std::array<QPointF, 3> points;
    ASSERT_EQ(path->elementAtIndex(1, points), Element::CurveTo);
    EXPECT_EQ(points[0], QPointF(10, 10));
    EXPECT_EQ(points[1], QPointF(20, 10));
    EXPECT_EQ(points[2], QPointF(30, 0));
    ASSERT_EQ(path->elementAtIndex(2, points), Element::CurveTo);
    // The last anchor's leaving control lies on the anchor itself, hence (30, 0) again.
    EXPECT_EQ(points[0], QPointF(30, 0));
    EXPECT_EQ(points[1], QPointF(5, -5));
    EXPECT_EQ(points[2], QPointF(0, 0));
}

TEST(CurvesPath, OneAnchorWithASmoothEndLoopsBackToItself)
{
    auto curves = std::make_shared<KRVCurves>();
    curves->appendAnchor(anchor({-5, 10, 0}, {0, 0, 0}, {5, 10, 0}));
    curves->setIsSmoothEnd(true);
    EXPECT_EQ(elementTypes(*curves->bezierPath()),
              (std::vector<Element>{Element::MoveTo, Element::CurveTo}));
    // The loop leaves through (5, 10), returns through (-5, 10) and climbs to y = 7.5, so it is
    // longer than 10; the area of a single anchor is still given as 0.
    EXPECT_GT(curves->lengthOfCurves(), 10);
    EXPECT_EQ(curves->areaOfCurves(), 0);
}

TEST(CurvesPath, TheCacheIsDroppedOnlyByClearCacheValue)
{
    const auto curves = arch();
    const auto first = curves->bezierPath();
    curves->moveAnchorAtIndex(1, {10, 0});
    curves->anchorAtIndex(0)->setCurveToPoint({-10, 0, 0});
    // Neither an edit through the outline nor one made directly on an anchor drops the built path.
    EXPECT_EQ(curves->bezierPath()->bounds(), first->bounds());
    curves->clearCacheValue();
    // curvePath() only reports the cached path, while bezierPath() builds it anew; the right edge
    // is then 30 + 10 = 40.
    EXPECT_FALSE(curves->curvePath());
    EXPECT_EQ(curves->bezierPath()->bounds().right(), 40);
}

TEST(CurvesMeasures, BoundsHoldTheCurveControlBoundsItsControlPoints)
{
    const auto curves = arch();
    EXPECT_PRED_FORMAT2(rectsNear, curves->KRVBounds(), (KRVRect{{0, 0, 0}, {30, 7.5}}));
    EXPECT_PRED_FORMAT2(rectsNear, curves->KRVControlPointBounds(), (KRVRect{{0, 0, 0}, {30, 10}}));
    EXPECT_EQ(KRVCurves().KRVBounds(), KRVRect());
    EXPECT_EQ(KRVCurves().KRVControlPointBounds(), KRVRect());

    auto single = std::make_shared<KRVCurves>();
    single->appendAnchor(anchor({-2, -3, 0}, {0, 0, 0}, {1, 1, 0}));
    // The size of 2 by 3 reaches from the arriving control to the anchor point; the leaving
    // control at (1, 1) is not counted.
    EXPECT_PRED_FORMAT2(rectsNear, single->KRVControlPointBounds(), (KRVRect{{-2, -3, 0}, {2, 3}}));
}

TEST(CurvesMeasures, OpenRightAngle)
{
    const auto curves = rightAngle();
    EXPECT_DOUBLE_EQ(curves->areaOfCurves(), 50) << "closed by a straight line for the area";
    EXPECT_DOUBLE_EQ(curves->lengthOfCurves(), 20) << "but not for the length";
    EXPECT_FALSE(curves->isClockwise());
    // The closing line, about 14.14 long, stays out of the length even with this flag set, and the
    // area of 10 * 10 / 2 already included it.
    curves->setIsPathClosed(true);
    EXPECT_DOUBLE_EQ(curves->lengthOfCurves(), 20);
    EXPECT_DOUBLE_EQ(curves->areaOfCurves(), 50);

    EXPECT_TRUE(cornerCurves({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}})->isClockwise());
}

TEST(CurvesMeasures, StraightSegmentsMeasureTheirChord)
{
    const auto curves = cornerCurves({{0, 0, 0}, {3, 4, 0}, {3, 10, 0}});
    // The chords are 5 (a 3-4-5 triangle) and 6.
    EXPECT_NEAR(curves->lengthOfCurves(), 11, 1e-12);
    EXPECT_NEAR(KRVCurves::lengthFromAnchor1(*corner(0, 0), *corner(3, 4), 40), 5, 1e-12);
    // A last argument of 0 gives a length of exactly 0, not NaN.
    EXPECT_EQ(KRVCurves::lengthFromAnchor1(*corner(0, 0), *corner(3, 4), 0), 0);
    // Unlike isPathClosed, a smooth end adds the closing segment to the length: from (3, 10) back
    // to (0, 0), about 10.44.
    curves->setIsSmoothEnd(true);
    EXPECT_NEAR(curves->lengthOfCurves(), 11 + std::hypot(3, 10), 1e-12);
}

TEST(CurvesMeasures, CircleAreaIsTheSameInBothDirections)
{
    const auto counter = circle(false);
    const auto clockwise = circle(true);
    EXPECT_NEAR(counter->areaOfCurves(), 100 * KRVPi, 0.5);
    // The area carries no sign for direction. Both circles use the same points, so they must agree
    // far more closely than either agrees with the true circle.
    EXPECT_NEAR(clockwise->areaOfCurves(), counter->areaOfCurves(), 1e-9);
    EXPECT_NEAR(counter->lengthOfCurves(), 20 * KRVPi, 0.05);
    EXPECT_FALSE(counter->isClockwise());
    EXPECT_TRUE(clockwise->isClockwise());
}

TEST(CurvesMeasures, OrientationTakesAnyListAsClosed)
{
    const KRVAnchorArray anchors = {corner(0, 0), corner(10, 0), corner(10, 10)};
    EXPECT_FALSE(KRVCurves::isClockwiseWithAnchors(anchors));
    EXPECT_FALSE(KRVCurves::isClockwiseWithAnchors({}));
    EXPECT_FALSE(KRVCurves::isClockwiseWithAnchors({corner(1, 1)}))
        << "a sum of 0 is not clockwise";
}

TEST(CurvesMeasures, Containment)
{
    const auto triangle = rightAngle();
    // The closing line is y = x, and the triangle lies below it: (8, 2) is inside and (2, 8)
    // outside.
    EXPECT_TRUE(triangle->isContainsPoint({8, 2, 0})) << "an open outline counts as closed";
    EXPECT_FALSE(triangle->isContainsPoint({2, 8, 0}));
    EXPECT_FALSE(KRVCurves().isContainsPoint({0, 0, 0}));

    const auto round = circle(false);
    auto bulging = std::make_shared<KRVCurves>();
    // The controls at y = 40 carry the curve up to y = 30, far outside the circle, while both
    // anchor points lie 5 from its centre.
    bulging->appendAnchor(anchor({0, 0, 0}, {-5, 0, 0}, {-5, 40, 0}));
    bulging->appendAnchor(anchor({5, 40, 0}, {5, 0, 0}, {5, 0, 0}));
    EXPECT_TRUE(round->isContainsCurves(*bulging)) << "anchor points alone are tested";
    // This anchor point is 12 from the centre, beyond the radius of 10, and one such point is
    // enough to fail.
    bulging->appendAnchor(corner(0, 12));
    EXPECT_FALSE(round->isContainsCurves(*bulging));
    // An empty outline has no anchor point that could lie outside, so it counts as contained.
    EXPECT_TRUE(round->isContainsCurves(KRVCurves()));
}

} // namespace
