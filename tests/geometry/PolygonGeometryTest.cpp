/*
 * Checks the polygon helpers: point in polygon, area, and recognising a rectangle. Some take a
 * plain array with a count, others a list of boxed points, and the tests feed the same square to
 * both kinds. Neither the inside test nor the area may depend on the direction in which the
 * corners are listed.
 */
#include "GeometryTestSupport.h"

#include "geometry/KRVPolygonGeometry.h"
#include "geometry/KRVValueBoxing.h"

namespace {

const KRVPoint squareCorners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

using geometry_test::boxed;

struct InsideRow {
    const char* name;
    KRVPoint p;
    bool inside;
};

// A point on the edge shared by two squares side by side falls in just one of them: x = 10 is
// outside this square but would be on the left edge of its right neighbour.
TEST(PointInPolygon, InteriorAndTheLeftEdgeAreInsideTheRightEdgeIsNot)
{
    const InsideRow rows[] = {
        {"centre", {5, 5}, true},
        {"outside to the right", {15, 5}, false},
        {"outside above", {5, 15}, false},
        {"on the left edge", {0, 5}, true},
        {"on the right edge", {10, 5}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVPointInPolygon(squareCorners, 4, row.p), row.inside);
        const KRVPoint reversed[4] = {squareCorners[3], squareCorners[2], squareCorners[1],
                                      squareCorners[0]};
        EXPECT_EQ(KRVPointInPolygon(reversed, 4, row.p), row.inside);
        // The variant for boxed points answers the opposite question, whether the point is
        // outside, hence the negation.
        EXPECT_EQ(KRVPointOutsidePolygonValues(boxed({squareCorners[0], squareCorners[1],
                                                      squareCorners[2], squareCorners[3]}),
                                               row.p),
                  !row.inside);
    }
}

TEST(PointInPolygon, NonZeroWindingCountsOverlapsOfOneDirectionAsInside)
{
    // The square traced twice winds twice about its centre.
    const KRVPoint twice[8] = {{0, 0}, {10, 0}, {10, 10}, {0, 10},
                               {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // An even-odd rule would count two turns as outside; any winding other than 0 counts as inside
    // here.
    EXPECT_TRUE(KRVPointInPolygon(twice, 8, {5, 5}));
    // No corners enclose nothing, and a single corner does not contain even its own position.
    EXPECT_FALSE(KRVPointInPolygon(squareCorners, 0, {5, 5}));
    EXPECT_FALSE(KRVPointInPolygon(squareCorners, 1, {0, 0}));
}

TEST(AreaOfPointValues, ShoelaceAreaOfEitherOrientation)
{
    EXPECT_DOUBLE_EQ(KRVAreaOfPointValues(boxed({{0, 0}, {10, 0}, {10, 10}, {0, 10}})), 100);
    EXPECT_DOUBLE_EQ(KRVAreaOfPointValues(boxed({{0, 10}, {10, 10}, {10, 0}, {0, 0}})), 100);
    // A right triangle with legs 4 and 3, so 4 * 3 / 2 = 6.
    EXPECT_DOUBLE_EQ(KRVAreaOfPointValues(boxed({{-3, -3}, {1, -3}, {-3, 0}})), 6);
    EXPECT_EQ(KRVAreaOfPointValues({}), 0);
}

TEST(PointsFormRectangle, EqualDiagonalsWithACommonMidpoint)
{
    EXPECT_TRUE(KRVPointsFormRectangle(squareCorners, 4));
    // A rectangle off the axes: both diagonals have the midpoint (1, 2.375) and the squared length
    // 26.5625.
    const KRVPoint turned[4] = {{0, 0}, {3, 4}, {2, 4.75}, {-1, 0.75}};
    EXPECT_TRUE(KRVPointsFormRectangle(turned, 4));
    // The diagonals share the midpoint (2, 0) but measure 4 and 2, so equal length is needed as
    // well.
    const KRVPoint rhombus[4] = {{0, 0}, {2, 1}, {4, 0}, {2, -1}};
    EXPECT_FALSE(KRVPointsFormRectangle(rhombus, 4));
    // An isosceles trapezoid has equal diagonals but no common midpoint.
    const KRVPoint trapezoid[4] = {{0, 0}, {10, 0}, {8, 5}, {2, 5}};
    EXPECT_FALSE(KRVPointsFormRectangle(trapezoid, 4));
    // Repeating the first corner to close the outline is not accepted; the count must be 4.
    const KRVPoint five[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_FALSE(KRVPointsFormRectangle(five, 5));
}

} // namespace
