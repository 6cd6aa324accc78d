/*
 * Checks predicates, crossings and distances for points, segments and infinite lines. Many cases
 * run through both the KRVPoint functions and their NSPoint twins, which can differ in argument
 * order, in precision and in the value that stands for no point. Turn codes and the cross state
 * describe how points lie to a line, and the crossing tests show where a yes or no answer and a
 * crossing point part ways. Much of the rest pins edge cases: zero-length segments, limits that
 * are just met, and angles at the wrap-around.
 */
#include "GeometryTestSupport.h"

#include "geometry/KRVLineGeometry.h"

#include <cmath>

namespace {

using geometry_test::isNoPoint;

struct OrientationRow {
    const char* name;
    KRVPoint p2;
    int code;
};

TEST(OrientationOfPoints, TurnCodesIncludingTheCollinearCases)
{
    // Code 0 means on the segment, ends included, not merely collinear. Collinear points beyond p1
    // share code 1 with left turns, and those behind p0 share -1 with right turns, so the code
    // alone cannot tell a turn from an extension.
    const OrientationRow rows[] = {
        {"collinear beyond p1", {2, 0}, 1},   {"collinear between p0 and p1", {0.5, 0}, 0},
        {"collinear on p1", {1, 0}, 0},       {"collinear on p0", {0, 0}, 0},
        {"collinear behind p0", {-1, 0}, -1}, {"left turn", {0, 1}, 1},
        {"right turn", {0, -1}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVOrientationOfPoints({0, 0}, {1, 0}, row.p2), row.code);
        EXPECT_EQ(KRVOrientationOfNSPoints({0, 0}, {1, 0}, {row.p2.x, row.p2.y}), row.code);
    }
}

TEST(OrientationOfPoints, SinglePrecisionTwinLosesTinyTurns)
{
    // 1 + 1e-9 is 1 in float: the turn vanishes and p2 lands on the end of p0 p1.
    EXPECT_EQ(KRVOrientationOfPoints({0, 0}, {1, 1}, {1 + 1e-9, 1}), -1);
    // In double the cross product is 1 * 1 - 1 * (1 + 1e-9) = -1e-9, a right turn. Code that mixes
    // the twins can get different answers for the same points.
    EXPECT_EQ(KRVOrientationOfNSPoints({0, 0}, {1, 1}, {1 + 1e-9, 1}), 0);
}

struct SegmentsRow {
    const char* name;
    KRVPoint a1, a2, b1, b2;
    bool intersect;
};

TEST(SegmentsIntersect, TouchingAndOverlapCountApartDoesNot)
{
    // Touching counts as intersecting, even in a single shared end. In the extended case the lines
    // meet at (1.5, 1.5), past the end (1, 1) of the first segment.
    const SegmentsRow rows[] = {
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
        {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false},
        {"shared end", {0, 0}, {1, 0}, {1, 0}, {1, 1}, true},
        {"proper crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {"T touch", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true},
        {"would cross if extended", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false},
        {"parallel apart", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVSegmentsIntersect(row.a1, row.a2, row.b1, row.b2), row.intersect);
        EXPECT_EQ(KRVNSSegmentsIntersect(KRVPointToNSPoint(row.a1), KRVPointToNSPoint(row.a2),
                                         KRVPointToNSPoint(row.b1), KRVPointToNSPoint(row.b2)),
                  row.intersect);
    }
}

TEST(CrossStateOfSegments, BitsTellWhichSegmentSeparatesTheOther)
{
    // A set bit reports a failed separation: 1 when a lies on one side of b's line, 2 when b lies
    // on one side of a's. A proper crossing is therefore 0 and these parallel segments give 1 + 2
    // = 3.
    EXPECT_EQ(KRVCrossStateOfSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}), 0);
    EXPECT_EQ(KRVCrossStateOfSegments({0, 0}, {2, 0}, {0, 1}, {2, 1}), 3);
    // b straddles a's line, but a lies wholly on one side of b's.
    EXPECT_EQ(KRVCrossStateOfSegments({0, 0}, {1, 0}, {3, -1}, {3, 1}), 1);
}

TEST(CrossPoints, OverlappingCollinearSegmentsIntersectButHaveNoPoint)
{
    // The overlap from (1, 0) to (2, 0) has no single crossing point. A caller must not read the
    // no-point answer as proof that the segments are apart.
    EXPECT_TRUE(KRVSegmentsIntersect({0, 0}, {2, 0}, {1, 0}, {3, 0}));
    EXPECT_TRUE(isNoPoint(KRVCrossPointOfSegments({0, 0}, {2, 0}, {1, 0}, {3, 0})));
    EXPECT_EQ(KRVCrossPointOfSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}), (KRVPoint{1, 1, 0}));
    EXPECT_TRUE(isNoPoint(KRVCrossPointOfSegments({0, 0}, {1, 1}, {3, 0}, {2, 1})));
    // The lines of those segments do cross.
    EXPECT_POINT_NEAR(KRVCrossPointOfLines({0, 0}, {1, 1}, {3, 0}, {2, 1}), KRVMakePoint(1.5, 1.5));
}

TEST(CrossPoints, ParallelLinesGiveTheNoPointOfTheirKind)
{
    EXPECT_TRUE(isNoPoint(KRVCrossPointOfLines({0, 0}, {1, 0}, {0, 1}, {5, 1})));
    // The NSPoint functions answer with KRVNoNSPoint, so a result has to be compared with the
    // constant of its own type.
    EXPECT_EQ(KRVCrossPointOfNSLines({0, 0}, {1, 0}, {0, 1}, {5, 1}), KRVNoNSPoint);
    EXPECT_EQ(KRVCrossPointOfNSSegments({0, 0}, {1, 0}, {2, 0}, {3, 0}), KRVNoNSPoint);
    const NSPoint crossing = KRVCrossPointOfNSSegments({0, 0}, {2, 2}, {0, 2}, {2, 0});
    EXPECT_EQ(crossing, (NSPoint{1, 1}));
}

TEST(CrossPoints, LinesAtEqualOrOppositeAnglesAreParallelHoweverTheyRound)
{
    // Helper points 100 away round differently at different positions: from the determinant
    // alone, 270° through (0.5, 0) and (2, 0) crosses 2.7e18 away instead of nowhere.
    struct Row {
        const char* name;
        float degrees1, degrees2;
        KRVPoint p1, p2;
    };
    // Any difference that is a multiple of 180 degrees means parallel: 30 and 210 differ by half a
    // turn, 10 and 370 by a whole one. The limit has to stay below 0.001 degrees, since 45 and
    // 45.001 must still cross.
    const Row rows[] = {
        {"both at 45", 45, 45, {0.5, 0}, {2, 0}},
        {"both at 270", 270, 270, {0.5, 0}, {2, 0}},
        {"opposite", 30, 210, {0, 0}, {0, 5}},
        {"a whole turn apart", 10, 370, {0.1, 0.2}, {3, 7}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(
            isNoPoint(KRVCrossPointOfLinesWithAngles(row.degrees1, row.degrees2, row.p1, row.p2)));
        EXPECT_TRUE(isNoPoint(
            KRVCrossPointOfLinesWithDirections(row.degrees1, row.degrees2, row.p1, row.p2)));
        // This twin takes point, angle, point, angle, while the KRVPoint functions take both
        // angles first.
        EXPECT_EQ(KRVCrossPointOfNSLinesWithAngles(KRVPointToNSPoint(row.p1), row.degrees1,
                                                   KRVPointToNSPoint(row.p2), row.degrees2),
                  KRVNoNSPoint);
    }
    // Nearly parallel lines still cross, far away.
    EXPECT_GT(std::abs(KRVCrossPointOfLinesWithAngles(45, 45.001f, {0, 0}, {0, 5}).x), 1e4);
}

TEST(CrossPoints, LinesThroughPointsAtAngles)
{
    // Angle 0 through (0, 3) is the line y = 3, and 90 through (4, 0) is x = 4, hence (4, 3).
    EXPECT_POINT_NEAR(KRVCrossPointOfLinesWithAngles(0, 90, {0, 3}, {4, 0}), KRVMakePoint(4, 3));
    EXPECT_POINT_NEAR(KRVCrossPointOfLinesWithDirections(0, 90, {0, 3}, {4, 0}),
                      KRVMakePoint(4, 3));
    // Directions are not normalised, but -45 and 315 are one line.
    EXPECT_POINT_NEAR(KRVCrossPointOfLinesWithDirections(-45, 45, {0, 2}, {0, 0}),
                      KRVMakePoint(1, 1));
    const NSPoint q = KRVCrossPointOfNSLinesWithAngles({0, 3}, 0, {4, 0}, 90);
    EXPECT_POINT_NEAR(KRVMakePoint(q.x, q.y), KRVMakePoint(4, 3));
}

struct DistanceRow {
    const char* name;
    KRVPoint p, a, b;
    double distance;
};

TEST(DistanceFromPointToSegment, NearerEndOutsideThePerpendicularInside)
{
    // When the foot of the perpendicular falls outside, the nearer end counts: (-3, 4) is 5 from
    // a, not 4 from the line. With equal ends there is no direction to project on, and the
    // distance to that point is returned.
    const DistanceRow rows[] = {
        {"above the middle", {5, 5}, {0, 0}, {10, 0}, 5},
        {"beyond b", {15, 0}, {0, 0}, {10, 0}, 5},
        {"before a", {-3, 4}, {0, 0}, {10, 0}, 5},
        {"on the segment", {3, 0}, {0, 0}, {10, 0}, 0},
        {"zero-length segment", {3, 4}, {0, 0}, {0, 0}, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(KRVDistanceFromPointToSegment(row.p, row.a, row.b), row.distance);
        EXPECT_DOUBLE_EQ(KRVDistanceFromNSPointToSegment(KRVPointToNSPoint(row.p),
                                                         KRVPointToNSPoint(row.a),
                                                         KRVPointToNSPoint(row.b)),
                         row.distance);
    }
    // The range is inclusive, so a distance of exactly 0.5 is still on the segment.
    EXPECT_TRUE(KRVPointOnSegment(0.5, {5, 0.5}, {0, 0}, {10, 0}));
    EXPECT_FALSE(KRVPointOnSegment(0.5, {5, 0.5000001}, {0, 0}, {10, 0}));
}

TEST(DistanceFromPointToLine, MeasuresToTheInfiniteLine)
{
    // The foot at x = 15 lies past b, yet the answer is 3; the segment version would give sqrt(25
    // + 9), about 5.83. The next case shows that the side of the line does not affect the sign.
    EXPECT_NEAR(KRVDistanceFromPointToLine({15, 3}, {0, 0}, {10, 0}), 3, 1e-12);
    EXPECT_NEAR(KRVDistanceFromPointToLine({-5, -4}, {0, 0}, {10, 0}), 4, 1e-12);
    // a equal to b reads as a vertical line through a.
    EXPECT_NEAR(KRVDistanceFromPointToLine({3, 4}, {0, 0}, {0, 0}), 3, 1e-12);
}

// The move length is the distance to the segment, so the result is the foot only when that foot
// lies between the ends. For (13, 4) the nearer end (10, 0) is 5 away, and moving 5 down gives
// (13, -1), which is not on the line.
TEST(PerpendicularPointToSegment, MovesTowardsTheLineFromEitherSide)
{
    EXPECT_POINT_NEAR(KRVPerpendicularPointToSegment({5, 5, 9}, {0, 0}, {10, 0}),
                      KRVMakePoint(5, 0));
    // z comes from the moved point, not from the segment, and needs its own check because the near
    // comparison ignores it.
    EXPECT_EQ(KRVPerpendicularPointToSegment({5, 5, 9}, {0, 0}, {10, 0}).z, 9);
    EXPECT_POINT_NEAR(KRVPerpendicularPointToSegment({5, -5}, {0, 0}, {10, 0}), KRVMakePoint(5, 0));
    EXPECT_POINT_NEAR(KRVPerpendicularPointToSegment({5, 5}, {10, 0}, {0, 0}), KRVMakePoint(5, 0));
    // Outside the segment the point moves by the end distance along the normal.
    EXPECT_POINT_NEAR(KRVPerpendicularPointToSegment({13, 4}, {0, 0}, {10, 0}),
                      KRVMakePoint(13, -1));
}

TEST(NearestPointOfSegmentInRect, OnlyForSegmentsCrossingAnEdge)
{
    // The rectangle spans x 4 to 6 and y -1 to 1. The segment at y = 0.5 cuts both sides and
    // yields (5, 0.5). One lying wholly inside cuts no edge and yields no point, just like one
    // that misses, so no point does not mean outside.
    const KRVRect r{{4, -1, 0}, {2, 2}};
    EXPECT_POINT_NEAR(KRVNearestPointOfSegmentInRect({0, 0.5}, {10, 0.5}, r), KRVMakePoint(5, 0.5));
    EXPECT_TRUE(isNoPoint(KRVNearestPointOfSegmentInRect({4.5, 0}, {5.5, 0}, r)));
    EXPECT_TRUE(isNoPoint(KRVNearestPointOfSegmentInRect({0, 5}, {10, 5}, r)));
}

TEST(PointsCollinear, SquaredCrossAgainstScaledTolerance)
{
    // The cross products are 0.00003 and 0.00004, squared 9e-10 and 1.6e-9, and the limit for
    // tolerance 1 falls between them. The tolerance comes first here but last in the NSPoint twin.
    EXPECT_TRUE(KRVPointsCollinear(1, {0, 0}, {1, 0}, {0.5, 0.00003}));
    EXPECT_FALSE(KRVPointsCollinear(1, {0, 0}, {1, 0}, {0.5, 0.00004}));
    EXPECT_TRUE(KRVNSPointsCollinear({0, 0}, {1, 0}, {0.5, 0.00003}, 1));
    EXPECT_FALSE(KRVNSPointsCollinear({0, 0}, {1, 0}, {0.5, 0.00004}, 1));
}

TEST(PointsCollinearWithTolerance, ScalesByLengthOnceLongerThanOne)
{
    // Short: the plain cross product 0.5 * 0.1.
    EXPECT_TRUE(KRVPointsCollinearWithTolerance(0.06, {0, 0}, {0.5, 0}, {0.5, 0.1}));
    // The product is 0.05, which 0.06 admits and 0.04 does not.
    EXPECT_FALSE(KRVPointsCollinearWithTolerance(0.04, {0, 0}, {0.5, 0}, {0.5, 0.1}));
    // Long: cross 10 * 1 = 10 divided by |p0 p2| + |p0 p1| = sqrt(101) + 10.
    const double scaled = 10 / (std::sqrt(101.0) + 10);
    // The scaled value is about 10 / 20.05 = 0.499; the offsets of 1e-9 on either side pin the
    // divisor closely.
    EXPECT_TRUE(KRVPointsCollinearWithTolerance(scaled + 1e-9, {0, 0}, {10, 0}, {10, 1}));
    EXPECT_FALSE(KRVPointsCollinearWithTolerance(scaled - 1e-9, {0, 0}, {10, 0}, {10, 1}));
}

TEST(PointOnLineWithinAngle, ExtensionsOnBothSides)
{
    // The first argument is in degrees. (20, 0.1) is about 0.3 degrees off the line seen from a
    // and 0.6 seen from b, but (20, 1) is about 2.9 and 5.7 off.
    EXPECT_TRUE(KRVPointOnLineWithinAngle(1, {20, 0.1}, {0, 0}, {10, 0}));
    EXPECT_FALSE(KRVPointOnLineWithinAngle(1, {20, 1}, {0, 0}, {10, 0}));
    EXPECT_TRUE(KRVPointOnLineWithinAngle(1, {-10, -0.1}, {0, 0}, {10, 0}));
    // With an angle of 0, a point that differs from b by 0.0009 on each axis still passes, so
    // closeness to an end counts as well. In the next case a and b are only 0.0005 apart, and even
    // the distant (50, 50) is accepted.
    EXPECT_TRUE(KRVPointOnLineWithinAngle(0, {10.0009, 0.0009}, {0, 0}, {10, 0}));
    EXPECT_TRUE(KRVPointOnLineWithinAngle(0, {50, 50}, {3, 3}, {3.0005, 3}));
}

TEST(PointOnLineWithinAngle, LeftwardLinesAreNotSplitAtTheNegativeXAxis)
{
    // Seen from a, b lies at +180 degrees and p just below the axis at about -179.9: the
    // directions are 0.1 degrees apart, not 359.9.
    EXPECT_TRUE(KRVPointOnLineWithinAngle(1, {-20, -0.02}, {0, 0}, {-10, 0}));
    // The mirrored point just above the axis keeps both sides of the wrap-around covered.
    EXPECT_TRUE(KRVPointOnLineWithinAngle(1, {-20, 0.02}, {0, 0}, {-10, 0}));
}

TEST(PointBehindLineStart, FallsBackToYForNearlyVerticalLines)
{
    EXPECT_TRUE(KRVPointBehindLineStart({-1, 0}, {0, 0}, {10, 0}));
    EXPECT_FALSE(KRVPointBehindLineStart({1, 0}, {0, 0}, {10, 0}));
    // The line is only 0.01 wide, and by x alone 0.001 would lie ahead of the start. y = -5
    // against a line that rises to 10 shows it to be behind.
    EXPECT_TRUE(KRVPointBehindLineStart({0.001, -5}, {0, 0}, {0.01, 10}));
}

TEST(PointHelpers, QuadrantsMidpointsRatiosAndSwap)
{
    // The first argument is the centre. Points on an axis count as right or upper, so the centre
    // itself is in quadrant 1, (-1, 0) in 2 and (0, -1) in 4.
    EXPECT_EQ(KRVQuadrantOfPoint({0, 0}, {0, 0}), 1);
    EXPECT_EQ(KRVQuadrantOfPoint({0, 0}, {-1, 0}), 2);
    EXPECT_EQ(KRVQuadrantOfPoint({0, 0}, {-1, -1}), 3);
    EXPECT_EQ(KRVQuadrantOfPoint({0, 0}, {0, -1}), 4);
    // z is set to 0, not averaged to 6. The ratio is not limited to 0 to 1 either: 1.5 runs past
    // the second point to (3, 6). The swap below does carry z along.
    EXPECT_EQ(KRVMidPoint({0, 0, 4}, {2, 4, 8}), (KRVPoint{1, 2, 0}));
    EXPECT_EQ(KRVPointAtRatio(1.5, {0, 0, 4}, {2, 4, 8}), (KRVPoint{3, 6, 0}));
    KRVPoint a{1, 2, 3}, b{4, 5, 6};
    KRVSwapPoints(a, b);
    EXPECT_EQ(a, (KRVPoint{4, 5, 6}));
    EXPECT_EQ(b, (KRVPoint{1, 2, 3}));
    // The first point is the common origin: the vectors are (2, 0) and (0, 3), with dot product 0
    // and cross product 2 * 3 = 6.
    EXPECT_EQ(KRVDotProductOfPoints({1, 1}, {3, 1}, {1, 4}), 0);
    EXPECT_EQ(KRVCrossProductOfPoints({1, 1}, {3, 1}, {1, 4}), 6);
}

TEST(DistanceBetweenNSPoints, IsComputedInSinglePrecision)
{
    EXPECT_EQ(KRVDistanceBetweenNSPoints({0, 0}, {3, 4}), 5.0f);
    // 1 + 1e-8 is 1 in float, so the squares lose the offset.
    EXPECT_EQ(KRVDistanceBetweenNSPoints({0, 0}, {1 + 1e-8, 0}), 1.0f);
    // The double version keeps the 1e-8, so results of the two functions should not be compared
    // for equality.
    EXPECT_NE(KRVDistanceBetweenPoints({0, 0}, {1 + 1e-8, 0}), 1.0);
}

} // namespace
