#include "curves/KRVVertexes.h"

#include "OffsetTestSupport.h"
#include "VertexesTestSupport.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "resources/KRVLineUnits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace offset_test;
using vertexes_test::makeVertexes;

const std::vector<KRVPoint> rightAngle = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
const std::vector<KRVPoint> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

using VertexesOffset = OffsetTest;

std::vector<KRVPoint> offsetOf(const KRVVertexes& vertexes, KRVOffsetManager manager)
{
    QVariantList points;
    EXPECT_TRUE(vertexes.offsetVertexesWithManager(manager, points));
    return unboxed(points);
}

TEST_F(VertexesOffset, CornersByTypeAndSide)
{
    struct Row {
        const char* name;
        std::vector<KRVPoint> points;
        bool closed;
        bool left;
        double radius;
        unsigned long type;
        std::vector<KRVPoint> expected;
    };
    const Row rows[] = {
        {"open, miter", rightAngle, false, true, 1, miterJoin, {{0, 1}, {9, 1}, {9, 10}}},
        {"open, bevel: the two offset lines cross",
         rightAngle,
         false,
         true,
         1,
         bevelJoin,
         {{0, 1}, {10, 1}, {9, 0}, {9, 10}}},
        {"right side", rightAngle, false, false, 1, miterJoin, {{0, -1}, {11, -1}, {11, 10}}},
        {"a negative distance offsets to the other side",
         rightAngle,
         false,
         true,
         -1,
         miterJoin,
         {{0, -1}, {11, -1}, {11, 10}}},
        {"closed square inwards, from the corner of point 0",
         square,
         true,
         true,
         1,
         miterJoin,
         {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
        {"collinear middle vertex adds nothing",
         {{0, 0}, {5, 0}, {10, 0}},
         false,
         true,
         1,
         miterJoin,
         {{0, 1}, {10, 1}}},
        {"turning back adds nothing with miter",
         {{0, 0}, {10, 0}, {0, 0}},
         false,
         true,
         1,
         miterJoin,
         {{0, 1}, {0, -1}}},
        {"turning back adds both points with bevel",
         {{0, 0}, {10, 0}, {0, 0}},
         false,
         true,
         1,
         bevelJoin,
         {{0, 1}, {10, 1}, {10, -1}, {0, -1}}},
        {"an unknown corner type joins as a bevel",
         rightAngle,
         false,
         true,
         1,
         7,
         {{0, 1}, {10, 1}, {9, 0}, {9, 10}}},
        // Regressions: a repeated point used to give its segment the direction 90 degrees,
        // which put the corner at (9, 1) and the end at (11, -10) on the wrong side.
        {"a repeated point is one vertex",
         {{0, 0}, {10, 0}, {10, 0}, {10, -10}},
         false,
         true,
         1,
         miterJoin,
         {{0, 1}, {11, 1}, {11, -10}}},
        {"a ring that repeats its first point",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         true,
         true,
         1,
         miterJoin,
         {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
        {"one point offsets to nothing", {{3, 4}}, false, true, 1, miterJoin, {}},
        {"two equal points offset to nothing", {{3, 4}, {3, 4}}, true, true, 1, bevelJoin, {}},
        {"no points", {}, true, true, 1, miterJoin, {}},
        {"a distance that is no number offsets nothing",
         rightAngle,
         false,
         true,
         std::nan(""),
         miterJoin,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setCornerType(row.type);
        const auto vertexes = makeVertexes(row.points, row.closed);
        const std::vector<KRVPoint> offset = offsetOf(*vertexes, manager(row.radius, row.left));
        EXPECT_TRUE(pointListsNear(offset, row.expected, 1e-9));
        for (const KRVPoint& p : offset)
            EXPECT_EQ(p.z, 0);
    }
}

// The panel is read at every corner: a change between two corners takes effect from the
// next one. Corners go where the index says, in their own order; past the end they append.
TEST_F(VertexesOffset, CornerTypeFollowsThePanelFromCornerToCorner)
{
    const auto zigzag = makeVertexes({});
    KRVOffsetManager m = manager(1, true);
    QVariantList points;
    setCornerType(bevelJoin);
    EXPECT_POINT_NEAR(
        zigzag->makeCornerWithManager(m, {0, 0}, {10, 0}, {10, -10}, KRVNotFound, points),
        KRVMakePoint(10, 1));
    setCornerType(miterJoin);
    zigzag->makeCornerWithManager(m, {10, 0}, {10, -10}, {20, -10}, KRVNotFound, points);
    setCornerType(bevelJoin);
    zigzag->makeCornerWithManager(m, {0, 10}, {0, 0}, {10, 0}, 0, points);
    setCornerType(miterJoin);
    zigzag->makeCornerWithManager(m, {20, -10}, {20, 0}, {30, 0}, 99, points);
    EXPECT_TRUE(pointListsNear(unboxed(points),
                               {{1, 0}, {0, 1}, {10, 1}, {11, 0}, {11, -9}, {19, 1}}, 1e-9));
}

// Round corners: an arc about the vertex at an outer corner, cut into the fewest chords that
// keep within the drawing flatness (a length in points of paper, times the section's scale);
// the miter point at an inner corner.
TEST_F(VertexesOffset, RoundCornersFollowTheArcWithinTheFlatness)
{
    struct Row {
        const char* name;
        double radius;
        double flatness;
        double scale;
        std::size_t pointsPerCorner;
    };
    const Row rows[] = {
        {"default flatness", 10, 0, 1, 5},
        {"a finer flatness", 10, 0.06, 1, 14},
        {"a larger scale allows coarser chords", 10, 0, 10, 3},
        {"a radius below the flatness gives one chord", 0.1, 0, 1, 2},
        {"a huge radius is capped at 64 chords", 1e5, 0, 1, 65},
    };
    setCornerType(roundJoin);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.flatness > 0)
            setFlatness(row.flatness);
        else
            setFlatness(0); // not positive: the default 0.6 points
        const double tolerance = double(row.flatness > 0 ? float(row.flatness) : 0.6f) *
                                 KRVMillimetresPerPoint * row.scale;

        // Counter-clockwise, so its right side is the outside: every corner is outer.
        const auto ring = makeVertexes(square, true);
        const std::vector<KRVPoint> offset = offsetOf(*ring, manager(row.radius, false, row.scale));
        ASSERT_EQ(offset.size(), 4 * row.pointsPerCorner);
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const KRVPoint vertex = square[corner];
            const auto at = offset.begin() + long(corner * row.pointsPerCorner);
            const std::vector<KRVPoint> arc(at, at + long(row.pointsPerCorner));
            // From the incoming side's offset to the outgoing one's, outside the corner.
            const double in = (corner + 3) % 4 * 90.0 - 90, out = corner * 90.0 - 90;
            EXPECT_POINT_NEAR(arc.front(), KRVPointAtDistanceAndAngle(row.radius, in, vertex));
            EXPECT_POINT_NEAR(arc.back(), KRVPointAtDistanceAndAngle(row.radius, out, vertex));
            double largestSag = 0;
            for (std::size_t i = 0; i < arc.size(); ++i) {
                EXPECT_NEAR(KRVDistanceBetweenPoints(arc[i], vertex), row.radius,
                            1e-9 * row.radius);
                if (i > 0) {
                    const double half = KRVDistanceBetweenPoints(arc[i - 1], arc[i]) / 2;
                    largestSag = std::max(
                        largestSag, row.radius - std::sqrt(row.radius * row.radius - half * half));
                }
            }
            if (row.pointsPerCorner < 65) {
                EXPECT_LE(largestSag, tolerance);
            }
            // The fewest chords: one chord fewer would leave the flatness.
            const double fewer = (std::numbers::pi / 2) / double(row.pointsPerCorner - 2);
            if (row.pointsPerCorner > 2 && row.pointsPerCorner < 65) {
                EXPECT_GT(row.radius * (1 - std::cos(fewer / 2)), tolerance);
            }
        }
    }
}

TEST_F(VertexesOffset, RoundCornersInsideAndAtAReversal)
{
    setCornerType(roundJoin);
    // Inwards every corner is inner: the offset lines meet at the miter point.
    EXPECT_TRUE(pointListsNear(offsetOf(*makeVertexes(square, true), manager(1, true)),
                               {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 1e-9));

    // Turning back, the arc goes round ahead of the vertex on either side.
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        const std::vector<KRVPoint> offset =
            offsetOf(*makeVertexes({{0, 0}, {10, 0}, {0, 0}}), manager(1, left));
        ASSERT_GE(offset.size(), 5u);
        EXPECT_POINT_NEAR(offset[1], KRVMakePoint(10, left ? 1 : -1));
        EXPECT_POINT_NEAR(offset[offset.size() - 2], KRVMakePoint(10, left ? -1 : 1));
        for (std::size_t i = 1; i + 1 < offset.size(); ++i) {
            EXPECT_GE(offset[i].x, 10 - 1e-9);
            EXPECT_NEAR(KRVDistanceBetweenPoints(offset[i], {10, 0}), 1, 1e-9);
        }
    }
}

// Random convex rings in both orientations go out by d and back in by d (a negative
// distance on the same side) with miter corners: every vertex comes back, in order.
TEST_F(VertexesOffset, ConvexRingsOutAndBackInReturnTheirVertexes)
{
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> counts(3, 16);
    setCornerType(miterJoin);
    for (int sample = 0; sample < 1000; ++sample) {
        SCOPED_TRACE(sample);
        // Points on a circle at sorted angles at least 5 degrees apart make a convex ring.
        const int n = counts(random);
        std::vector<double> angles;
        while (int(angles.size()) < n) {
            const double a = 360 * unit(random);
            if (std::none_of(angles.begin(), angles.end(), [&](double b) {
                    const double gap = std::abs(a - b);
                    return std::min(gap, 360 - gap) < 5;
                }))
                angles.push_back(a);
        }
        std::sort(angles.begin(), angles.end());
        const KRVPoint centre{200 * unit(random) - 100, 200 * unit(random) - 100, 0};
        const double radius = 1 + 99 * unit(random);
        std::vector<KRVPoint> points;
        for (const double a : angles)
            points.push_back(KRVPointAtDistanceAndAngle(radius, a, centre));
        if (sample % 2 == 1)
            std::reverse(points.begin(), points.end());
        const auto ring = makeVertexes(points, true);
        const double d = radius * (0.01 + 0.5 * unit(random));

        // The outside is the left of a clockwise ring.
        const bool outside = ring->isClockwise();
        const std::vector<KRVPoint> out = offsetOf(*ring, manager(d, outside));
        ASSERT_EQ(out.size(), points.size());
        for (const KRVPoint& p : out)
            ASSERT_TRUE(isFinitePoint(p));
        const std::vector<KRVPoint> back = offsetOf(*makeVertexes(out, true), manager(-d, outside));
        for (const KRVPoint& p : back)
            ASSERT_TRUE(isFinitePoint(p));
        ASSERT_TRUE(pointListsNear(back, points, 1e-7 * (radius + d)));
    }
}

} // namespace
