/*
 * Checks the helpers for circles, ellipses, arcs, tangents and rounded rectangles against figures
 * worked out by hand or from closed formulas. Each test builds its own input and shares no state
 * with the others, so they can run in any order. Cases without an answer matter as much as the
 * ordinary ones: a missing point is recognised through isNoPoint, while a missing count or length
 * comes back as -1. Angles passed to the arc, sector and ellipse helpers are in degrees.
 */
#include "GeometryTestSupport.h"

#include "geometry/KRVCircleGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVValueBoxing.h"

#include <cmath>
#include <limits>

namespace {

using geometry_test::isNoPoint;

TEST(CircleCenterOfThreePoints, CentreAndRadius)
{
    double radius = 0;
    // (1, 0) lies exactly 1 from all three points, which gives both the centre and the radius.
    EXPECT_POINT_NEAR(KRVCircleCenterOfThreePoints({0, 0}, {1, 1}, {2, 0}, radius),
                      KRVMakePoint(1, 0));
    EXPECT_NEAR(radius, 1, 1e-9);
    // Points on one line have parallel bisectors and so no centre. The radius variable still holds
    // 1 from the first call, so the check after this one also proves that the failing call
    // overwrites it with a huge value.
    EXPECT_TRUE(isNoPoint(KRVCircleCenterOfThreePoints({0, 0}, {1, 0}, {3, 0}, radius)));
    EXPECT_GT(radius, 1e50);
}

TEST(CrossPointOfLineAndCircle, TheCrossingNearerToTheGivenPoint)
{
    const KRVPoint a{-10, 3}, b{10, 3};
    // The line y = 3 cuts the circle at x = ±sqrt(25 - 9) = ±4, and the last argument picks
    // between the two.
    EXPECT_POINT_NEAR(KRVCrossPointOfLineAndCircle(5, {0, 0}, a, b, {10, 0}), KRVMakePoint(4, 3));
    EXPECT_POINT_NEAR(KRVCrossPointOfLineAndCircle(5, {0, 0}, a, b, {-10, 0}), KRVMakePoint(-4, 3));
    // On a tie the crossing against the direction a → b wins.
    EXPECT_POINT_NEAR(KRVCrossPointOfLineAndCircle(5, {0, 0}, a, b, {0, 3}), KRVMakePoint(-4, 3));
    // A tangent line touches once.
    EXPECT_POINT_NEAR(KRVCrossPointOfLineAndCircle(5, {0, 0}, {-10, 5}, {10, 5}, {9, 9}),
                      KRVMakePoint(0, 5));
}

TEST(CrossPointOfLineAndCircle, NoCrossingGivesNoPoint)
{
    // The line y = 6 passes 6 from the centre of a circle of radius 5.
    EXPECT_TRUE(isNoPoint(KRVCrossPointOfLineAndCircle(5, {0, 0}, {-10, 6}, {10, 6}, {0, 0})));
    // Equal end points give the line no direction, so there is no point even though (1, 1) lies
    // inside the circle.
    EXPECT_TRUE(isNoPoint(KRVCrossPointOfLineAndCircle(5, {0, 0}, {1, 1}, {1, 1}, {0, 0})));
}

TEST(CrossPointsOfCircles, CountsAndPoints)
{
    QVariantList points;
    // The result is one less than the number of points: -1 for none, 0 for a single touch, 1 for
    // two crossings.
    EXPECT_EQ(KRVCrossPointsOfCircles(points, 1, 1, {0, 0}, {5, 0}), -1);
    EXPECT_TRUE(points.isEmpty());

    // The radii add up to the distance of the centres, 2 + 3 = 5, so the circles touch once, 2
    // along the axis.
    EXPECT_EQ(KRVCrossPointsOfCircles(points, 2, 3, {0, 0}, {5, 0}), 0);
    ASSERT_EQ(points.size(), 1);
    EXPECT_POINT_NEAR(KRVPointValue(points[0]), KRVMakePoint(2, 0));

    // The list is reused, so it is emptied to let the size check count the next call's points
    // alone.
    points.clear();
    // The crossings lie halfway between the centres, at x = 4, and sqrt(25 - 16) = 3 to either
    // side. The order is part of the check: the positive y comes first here.
    EXPECT_EQ(KRVCrossPointsOfCircles(points, 5, 5, {0, 0}, {8, 0}), 1);
    ASSERT_EQ(points.size(), 2);
    EXPECT_POINT_NEAR(KRVPointValue(points[0]), KRVMakePoint(4, 3));
    EXPECT_POINT_NEAR(KRVPointValue(points[1]), KRVMakePoint(4, -3));
}

TEST(CrossPointsOfCircles, OneInsideTheOtherAddsNothing)
{
    QVariantList points;
    // The centres are 2 apart, less than the difference of the radii, 10 - 1 = 9.
    EXPECT_EQ(KRVCrossPointsOfCircles(points, 10, 1, {0, 0}, {2, 0}), -1);
    // Identical circles share every point, so there is no finite answer and they count as having
    // none.
    EXPECT_EQ(KRVCrossPointsOfCircles(points, 3, 3, {1, 1}, {1, 1}), -1);
    EXPECT_TRUE(points.isEmpty());
}

TEST(TangentCircleCenter, TouchesTheTangentFromP)
{
    const double radius = 1;
    const KRVPoint p{5, 0};
    for (char flag : {char(0), char(1)}) {
        // The cast makes the trace print 0 or 1 instead of an unprintable character.
        SCOPED_TRACE(int(flag));
        const KRVPoint m = KRVTangentCircleCenter(flag, radius, p);
        // The centre lies radius from the origin, and the tangent point 2m is where the
        // line from p touches the circle of radius 2 * radius: (2m - p) ⟂ 2m.
        EXPECT_NEAR(std::hypot(m.x, m.y), radius, 1e-12);
        // The product uses m in place of 2m, which halves it but leaves its zero where it was. For
        // p = (5, 0) it gives m.x = 0.4 and m.y = ±sqrt(1 - 0.16), about ±0.917.
        EXPECT_NEAR((2 * m.x - p.x) * m.x + (2 * m.y - p.y) * m.y, 0, 1e-12);
        EXPECT_EQ(m.z, 0);
    }
    const KRVPoint set = KRVTangentCircleCenter(1, radius, p);
    const KRVPoint clear = KRVTangentCircleCenter(0, radius, p);
    // With p on the x axis the two tangents mirror each other, so the flag changes only the sign
    // of y; 1 selects the positive side.
    EXPECT_NEAR(set.x, clear.x, 1e-12);
    EXPECT_NEAR(set.y, -clear.y, 1e-12);
    EXPECT_GT(set.y, 0);
}

TEST(TangentCircleCenter, NoTangentFromInsideGivesNoPoint)
{
    // The tangent is drawn to the circle of twice the radius, so p at distance 1 is inside the
    // circle of radius 2.
    EXPECT_TRUE(isNoPoint(KRVTangentCircleCenter(1, 1, {1, 0})));
    EXPECT_TRUE(isNoPoint(KRVTangentCircleCenter(1, 0, {0, 0})));
}

TEST(CornerTangentLength, DistanceOfTheTouchingPointsOfAnInscribedCircle)
{
    const KRVPoint rightAngle[3] = {{0, 10}, {0, 0}, {10, 0}};
    // Half of a right angle is 45°, whose tangent is 1, so the length equals the radius.
    EXPECT_NEAR(KRVCornerTangentLength(rightAngle, 2), 2, 1e-12);
    // A 60° corner: the circle touches r / tan(30°) from the corner.
    const KRVPoint sharp[3] = {
        {10 * std::cos(KRVPi / 3), 10 * std::sin(KRVPi / 3)}, {0, 0}, {10, 0}};
    EXPECT_NEAR(KRVCornerTangentLength(sharp, 1), 1 / std::tan(KRVPi / 6), 1e-12);
    // The same corner measured the other way round.
    const KRVPoint reversed[3] = {sharp[2], sharp[1], sharp[0]};
    EXPECT_NEAR(KRVCornerTangentLength(reversed, 1), 1 / std::tan(KRVPi / 6), 1e-12);
    // A radius of 10 would put the touching points 10 from the corner, at the very ends of the
    // sides, and is refused.
    EXPECT_EQ(KRVCornerTangentLength(rightAngle, 10), -1);
    // Both sides leave the corner in the same direction, so the angle is 0 and no circle fits
    // between them.
    const KRVPoint folded[3] = {{5, 0}, {0, 0}, {10, 0}};
    EXPECT_EQ(KRVCornerTangentLength(folded, 1), -1);
}

TEST(AngleInArcRange, CounterClockwiseRangeAndItsComplement)
{
    // The arguments are flag, start, end and angle. The range from 350 to 10 runs through 0 and
    // therefore holds 5; flag 1 asks for the complement.
    EXPECT_TRUE(KRVAngleInArcRange(0, 350, 10, 5));
    EXPECT_FALSE(KRVAngleInArcRange(1, 350, 10, 5));
    // With flag 0 the start belongs to the range and the end does not. The complement takes the
    // end instead, so 90 falls in exactly one of the two.
    EXPECT_TRUE(KRVAngleInArcRange(0, 10, 90, 10));
    EXPECT_FALSE(KRVAngleInArcRange(0, 10, 90, 90));
    EXPECT_TRUE(KRVAngleInArcRange(1, 10, 90, 90));
    EXPECT_FALSE(KRVAngleInArcRange(0, 350, 10, 180));
}

TEST(ArcIntersectsRect, EndsDirectionAndCornerCount)
{
    const KRVPoint center{0, 0};
    // The rect spans 9 to 11 by -1 to 1 and holds the arc's start, (10, 0).
    EXPECT_TRUE(KRVArcIntersectsRect(0, 0, 90, 10, center, {{9, -1, 0}, {2, 2}}));
    // The full circle does cross this rect at (-10, 0), but that is at 180°, off the arc from 0 to
    // 90.
    EXPECT_FALSE(KRVArcIntersectsRect(0, 0, 90, 10, center, {{-11, -1, 0}, {2, 2}}));
    // The circle passes through the rect at 45° without either end inside it.
    EXPECT_TRUE(KRVArcIntersectsRect(0, 0, 90, 10, center, {{6.5, 6.5, 0}, {1, 1}}));
    // The same rect lies off a clockwise arc from 0 to 90 (which runs through 270).
    EXPECT_FALSE(KRVArcIntersectsRect(1, 0, 90, 10, center, {{6.5, 6.5, 0}, {1, 1}}));
    // Wholly inside the circle, and wholly outside it.
    EXPECT_FALSE(KRVArcIntersectsRect(0, 0, 90, 10, center, {{1, 1, 0}, {1, 1}}));
    EXPECT_FALSE(KRVArcIntersectsRect(0, 0, 90, 10, center, {{20, 20, 0}, {1, 1}}));
}

TEST(EllipsePointAtAngle, SignsOfTheQuadrant)
{
    EXPECT_POINT_NEAR(KRVEllipsePointAtAngle(4, 2, 0), KRVMakePoint(4, 0));
    EXPECT_POINT_NEAR(KRVEllipsePointAtAngle(4, 2, 90), KRVMakePoint(0, 2));
    EXPECT_POINT_NEAR(KRVEllipsePointAtAngle(4, 2, 180), KRVMakePoint(-4, 0));
    EXPECT_POINT_NEAR(KRVEllipsePointAtAngle(4, 2, -90), KRVMakePoint(0, -2));
    const KRVPoint p = KRVEllipsePointAtAngle(4, 2, 225);
    EXPECT_LT(p.x, 0);
    EXPECT_LT(p.y, 0);
    // Only the signs and the ellipse equation are checked, with 16 and 4 as the squared half axes.
    EXPECT_NEAR(p.x * p.x / 16 + p.y * p.y / 4, 1, 1e-12);
}

TEST(AreasAndLengths, ClosedFormulas)
{
    EXPECT_DOUBLE_EQ(KRVCircleArea(2), 4 * KRVPi);
    EXPECT_DOUBLE_EQ(KRVEllipseArea(2, 3), 6 * KRVPi);
    // A quarter of the circle's area 4π.
    EXPECT_DOUBLE_EQ(KRVSectorArea(2, 90), KRVPi);
    EXPECT_DOUBLE_EQ(KRVArcLength(2, 180), 2 * KRVPi);
}

TEST(AreasAndLengths, EllipsePerimeterIsExactWhereTheApproximationsAreNot)
{
    struct Row {
        const char* name;
        double a, b, length;
    };
    const Row rows[] = {
        {"a circle", 3, 3, 6 * KRVPi},
        {"axes 2 and 1", 2, 1, 9.688448220547675},
        {"the axes the other way", 1, 2, 9.688448220547675},
        {"axes given negative", -2, -1, 9.688448220547675},
        // Ramanujan's first formula gives 39.87 here.
        {"a flat ellipse", 10, 0.1, 40.01098329722651},
        {"no height: the axis there and back", 5, 0, 20},
        {"nothing", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The tolerance grows with the length, about 4e-11 for the flat ellipse, yet stays at
        // 1e-12 where the length is 0.
        EXPECT_NEAR(KRVEllipsePerimeter(row.a, row.b), row.length, 1e-12 * (1 + row.length));
    }
    // Kept out of the table because EXPECT_NEAR fails whenever a value is NaN.
    EXPECT_TRUE(std::isnan(KRVEllipsePerimeter(std::numeric_limits<double>::quiet_NaN(), 1)));
}

TEST(AreasAndLengths, RoundedRectangleLeavesOutWhatItsCornersCut)
{
    EXPECT_DOUBLE_EQ(KRVRoundedRectArea({177, 57}, {0, 0}), 177 * 57);
    EXPECT_DOUBLE_EQ(KRVRoundedRectLength({177, 57}, {0, 0}), 2 * (177 + 57));
    // The corners cut (4 - π) · 6.5² = 36.268 from 177 · 57 = 10089. In the length they replace 8
    // · 6.5 = 52 of straight side by a circle of 2π · 6.5 = 40.841.
    EXPECT_NEAR(KRVRoundedRectArea({177, 57}, {6.5, 6.5}), 10052.7322896142, 1e-9);
    EXPECT_NEAR(KRVRoundedRectLength({177, 57}, {6.5, 6.5}), 456.8407044970, 1e-9);
    // Corners of half the sides leave the ellipse inside the rectangle.
    EXPECT_NEAR(KRVRoundedRectArea({20, 10}, {10, 5}), KRVEllipseArea(10, 5), 1e-12);
    // No straight side is left, so the outline is the ellipse alone.
    EXPECT_NEAR(KRVRoundedRectLength({20, 10}, {10, 5}), KRVEllipsePerimeter(10, 5), 1e-12);
}

} // namespace
