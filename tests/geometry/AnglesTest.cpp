/*
 * Pins down the angle conventions of the geometry helpers: degrees counted counter-clockwise from
 * east, with finite angles reduced to one turn. The direction cases run from a table through both
 * point types, and the later cases check rays, corners and points placed by distance and angle.
 */
#include "GeometryTestSupport.h"

#include "geometry/KRVAngles.h"

#include <cmath>
#include <limits>

namespace {

struct AngleRow {
    const char* name;
    KRVPoint to;
    double degrees;
};

TEST(AngleOfLine, CompassDirectionsFromTheOrigin)
{
    // The tolerance of 1e-12 shows that near-axis lines snap to the axis: the true angle of (-5,
    // 0.000001) is about 0.00001 degrees short of 180, yet 180 itself is expected.
    const AngleRow rows[] = {
        {"equal points give 90", {0, 0}, 90},
        {"north", {0, 5}, 90},
        {"south", {0, -5}, 270},
        {"east", {5, 0}, 0},
        {"west, within 1e-5 of horizontal", {-5, 0.000001}, 180},
        {"north-east", {1, 1}, 45},
        {"north-west", {-1, 1}, 135},
        {"south-west", {-1, -1}, 225},
        {"south-east", {1, -1}, 315},
        {"nearly vertical downwards counts as vertical", {0.000009, -3}, 270},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(KRVAngleOfLine({0, 0}, row.to), row.degrees, 1e-12);
        EXPECT_NEAR(KRVAngleOfNSLine({0, 0}, {row.to.x, row.to.y}), row.degrees, 1e-12);
    }
}

TEST(NormalizeAngle, BringsAnyAngleIntoOneTurn)
{
    EXPECT_EQ(KRVNormalizeAngle(-30), 330);
    EXPECT_EQ(KRVNormalizeAngle(720), 0);
    EXPECT_EQ(KRVNormalizeAngle(360), 0);
    EXPECT_EQ(KRVNormalizeAngle(359.5), 359.5);
    // Three turns bring -1080.25 to -0.25, and a fourth to 359.75.
    EXPECT_EQ(KRVNormalizeAngle(-1080.25), 359.75);
    // A value just below 0 lands on 360 after one turn and must still end below 360.
    const double tiny = KRVNormalizeAngle(-1e-20);
    EXPECT_GE(tiny, 0);
    EXPECT_LT(tiny, 360);
}

TEST(NormalizeAngle, HugeAndNonFiniteAnglesEnd)
{
    // Taking single turns off 1e300 would never end, as subtracting 360 from a double that large
    // changes nothing.
    const double huge = KRVNormalizeAngle(1e300);
    EXPECT_GE(huge, 0);
    EXPECT_LT(huge, 360);
    EXPECT_TRUE(std::isnan(KRVNormalizeAngle(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(KRVNormalizeAngle(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(KRVNormalizeAngle(std::numeric_limits<double>::quiet_NaN())));
}

TEST(PointAtDistanceAndAngle, NormalisesTheAngleAndSetsZToZero)
{
    EXPECT_POINT_NEAR(KRVPointAtDistanceAndAngle(2, -90, {1, 1, 7}), (KRVPoint{1, -1, 0}));
    EXPECT_EQ(KRVPointAtDistanceAndAngle(2, 30, {1, 1, 7}).z, 0);
    // 450 degrees is 90 after one turn, so the point lies 2 straight above (1, 1).
    const NSPoint q = KRVNSPointAtDistanceAndAngle({1, 1}, 2, 450);
    EXPECT_POINT_NEAR(KRVMakePoint(q.x, q.y), KRVMakePoint(1, 3));
}

TEST(AngleBetweenRays, EqualDirectionsGiveZeroWithTheFlagAndFullTurnWithout)
{
    EXPECT_EQ(KRVAngleBetweenRays(1, {5, 5}, {0, 0}, {2, 2}), 0);
    EXPECT_EQ(KRVAngleBetweenRays(0, {5, 5}, {0, 0}, {2, 2}), 360);
    // From the ray towards p2 (east) counter-clockwise to the ray towards p0 (north).
    EXPECT_NEAR(KRVAngleBetweenRays(1, {0, 3}, {0, 0}, {3, 0}), 90, 1e-12);
    EXPECT_NEAR(KRVAngleBetweenRays(0, {0, 3}, {0, 0}, {3, 0}), 270, 1e-12);
}

TEST(AngleAtVertex, CounterClockwiseSweepFromTheSecondRayToTheFirst)
{
    // The order of the outer points matters: swapping them turns 90 into the remaining 270.
    EXPECT_NEAR(KRVAngleAtVertex({0, 3}, {0, 0}, {3, 0}), 90, 1e-12);
    EXPECT_NEAR(KRVAngleAtVertex({3, 0}, {0, 0}, {0, 3}), 270, 1e-12);
    EXPECT_EQ(KRVAngleAtVertex({2, 2}, {0, 0}, {5, 5}), 0);
}

TEST(BisectorAngle, PointsToTheLeftOfThePathAtEveryCorner)
{
    // Halfway between the directions 0 and 90 is 45, and the left normal adds 90 to give 135.
    EXPECT_NEAR(KRVBisectorAngle(0, 90), 135, 1e-12);
    // A right turn: the bisector stays on the left, the outer side of this corner.
    EXPECT_NEAR(KRVBisectorAngle(90, 0), 135, 1e-12);
    // Straight on: the left normal.
    EXPECT_NEAR(KRVBisectorAngle(0, 0), 90, 1e-12);
    EXPECT_NEAR(KRVBisectorAngle(180, 180), 270, 1e-12);
}

} // namespace
