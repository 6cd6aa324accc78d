// Splitting a traced ring where it crosses itself.

#include "boolean/RingUntangle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double tolerance = 0.002;

// Twice the signed area, positive counter-clockwise (y up).
double twiceArea(const std::vector<KRVPoint>& ring)
{
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const KRVPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

TEST(RingUntangle, RingThatCrossesNothingComesBackAsItIs)
{
    const std::vector<KRVPoint> square{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const auto loops = untangledLoops(square, tolerance);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops.front().size(), square.size());
}

TEST(RingUntangle, ThinTipTurnedTheOtherWayIsCutOffAtTheCrossing)
{
    // The last side runs back across the first a twentieth of a tolerance above the start:
    // beyond the crossing the ring closes a sliver the other way round.
    const std::vector<KRVPoint> ring{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {-1, 0.0001}};
    const auto loops = untangledLoops(ring, tolerance);
    ASSERT_EQ(loops.size(), 1u);
    const auto& loop = loops.front();
    ASSERT_EQ(loop.size(), 4u);
    EXPECT_LT(twiceArea(loop), 0) << "the loop keeps the ring's way round";
    EXPECT_NEAR(loop.front().x, 0, 1e-12);
    EXPECT_NEAR(loop.front().y, 0.0001 * 10 / 11, 1e-9) << "it starts at the crossing";
    EXPECT_NEAR(std::abs(twiceArea(loop)) / 2, 100, 0.01);
}

TEST(RingUntangle, WideLoopsEitherWayRoundAreKept)
{
    // A bow tie: two triangles of 25, one each way round.
    const std::vector<KRVPoint> bowTie{{0, 0}, {0, 10}, {10, 0}, {10, 10}};
    const auto loops = untangledLoops(bowTie, tolerance);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_NEAR(std::abs(twiceArea(loops[0])), 50, 1e-9);
    EXPECT_NEAR(std::abs(twiceArea(loops[1])), 50, 1e-9);
    EXPECT_LT(twiceArea(loops[0]) * twiceArea(loops[1]), 0);
}

TEST(RingUntangle, CurlTheRingsOwnWayRoundIsFilledNotCut)
{
    // Along the bottom the ring goes round the rectangle 3..6 by 0..2 clockwise, as the ring
    // runs, and crosses its own path at (6, 0): that part is covered twice, and filled.
    const std::vector<KRVPoint> ring{{0, -1}, {0, 10}, {10, 10}, {10, 0},
                                     {3, 0},  {3, 2},  {6, 2},   {6, -1}};
    const auto loops = untangledLoops(ring, tolerance);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_LT(twiceArea(loops.front()), 0);
    EXPECT_NEAR(std::abs(twiceArea(loops.front())) / 2, 106, 1e-9);
}

TEST(RingUntangle, RingsOverlappingBySliverAreJoinedOnce)
{
    // Two clockwise squares side by side; the second's left side lies a twentieth of a
    // tolerance inside the first: they cross at two points, and the strip they share is
    // filled once.
    const std::vector<std::vector<KRVPoint>> rings{{{0, 0}, {0, 10}, {10, 10}, {10, 0}},
                                                   {{9.9999, -1}, {9.9999, 9}, {20, 9}, {20, -1}},
                                                   // Apart from both: left as it is.
                                                   {{30, 0}, {30, 1}, {31, 1}, {31, 0}}};
    const auto untangled = untangledRings(rings, tolerance);
    EXPECT_EQ(untangled.replaced, (std::vector<std::size_t>{0, 1}));
    ASSERT_EQ(untangled.loops.size(), 1u);
    EXPECT_LT(twiceArea(untangled.loops.front()), 0);
    EXPECT_NEAR(std::abs(twiceArea(untangled.loops.front())) / 2, 100 + 100.001 - 0.0009, 1e-9);
}

TEST(RingUntangle, RingsThatOnlyNestAreLeftAlone)
{
    // An outline with an island well inside it (its hole is not among these rings): nothing
    // crosses, and the island is no curl of the outline.
    const std::vector<std::vector<KRVPoint>> rings{{{0, 0}, {0, 10}, {10, 10}, {10, 0}},
                                                   {{4, 4}, {4, 6}, {6, 6}, {6, 4}}};
    const auto untangled = untangledRings(rings, tolerance);
    EXPECT_TRUE(untangled.replaced.empty());
    EXPECT_TRUE(untangled.loops.empty());
}

} // namespace
