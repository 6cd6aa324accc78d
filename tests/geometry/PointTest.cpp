/*
 * Pins down the point sentinels, the conversions between model and platform types, and the many
 * equality tests. These differ in tolerance, in whether the bound itself still counts as equal,
 * and in whether the tolerance scales with the value. Most rows therefore sit exactly on a bound
 * or just beside it. The z coordinate takes no part in comparing points or rects, and a trip
 * through the platform types resets it to 0.
 */
#include "GeometryTestSupport.h"

#include "geometry/KRVPoint.h"

#include <cmath>
#include <limits>

namespace {

TEST(NoPoint, IsTheDoubleJustBelow1e54AndNotItself)
{
    EXPECT_EQ(KRVNoPoint.x, std::nextafter(1e54, 0.0));
    EXPECT_EQ(KRVNoPoint.y, std::nextafter(1e54, 0.0));
    EXPECT_EQ(KRVNoPoint.z, 0);
    EXPECT_TRUE(KRVEqualPoints(KRVNoPoint, KRVNoPoint));
    // Neighbouring doubles near 1e54 are about 1.7e38 apart, so even one step is far beyond the
    // tolerance of the comparison.
    EXPECT_FALSE(KRVEqualPoints(KRVNoPoint, KRVMakePoint(1e54, 1e54)));
    EXPECT_EQ(KRVNoNSPoint.x, std::ldexp(1.0, 63));
    EXPECT_EQ(KRVNoNSPoint.y, std::ldexp(1.0, 63));
}

TEST(PointConversions, KeepEveryFieldButZ)
{
    EXPECT_EQ(KRVMakePoint(1, 2), (KRVPoint{1, 2, 0}));
    const KRVRect r{{1.25, -2.5, 7}, {3.5, 4.75}};
    const KRVRect back = KRVRectFromNSRect(KRVRectToNSRect(r));
    EXPECT_EQ(back, (KRVRect{{1.25, -2.5, 0}, {3.5, 4.75}}));
    // The size is second point minus first, so it may be negative: 2 - 5 = -3 and 4 - 1 = 3.
    EXPECT_EQ(KRVSizeFromPoints({5, 1}, {2, 4}), (KRVSize{-3, 3}));
}

TEST(PointConversions, RoundNSPointNarrowsThenRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(KRVRoundNSPoint(2.5, -2.5), (NSPoint{3, -3}));
    EXPECT_EQ(KRVRoundNSPoint(0.49, -0.49), (NSPoint{0, -0}));
    // 2.4999999999 is 2.5 once narrowed to float.
    EXPECT_EQ(KRVRoundNSPoint(2.4999999999, 0).x, 3);
}

struct PointEqualityRow {
    const char* name;
    KRVPoint a, b;
    bool equal;
};

// A difference must be below 1e-5, not equal to it. NaN fails because every ordered comparison
// with it is false.
TEST(EqualPoints, ToleranceIsStrictAndZNeverCounts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const PointEqualityRow rows[] = {
        {"dx exactly 1e-5 is unequal", {0, 0, 0}, {0.00001, 0, 0}, false},
        {"dx 9.9e-6 is equal", {0, 0, 0}, {0.0000099, 0, 0}, true},
        {"dy exactly 1e-5 is unequal", {3, 3, 0}, {3, 3.00001, 0}, false},
        {"z alone never makes points unequal", {1, 2, 0}, {1, 2, 1000}, true},
        {"NaN equals nothing, not even itself", {nan, 0, 0}, {nan, 0, 0}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVEqualPoints(row.a, row.b), row.equal);
    }
}

TEST(EqualPoints, FloatToleranceIsWidenedBeforeComparing)
{
    // 0.001f widened is 0.0010000000474974513, so a difference of exactly 0.001 passes.
    EXPECT_TRUE(KRVEqualPointsWithTolerance(0.001f, {0, 0}, {0.001, 0}));
    // In double precision the difference equals the tolerance exactly, and the strict comparison
    // rejects it.
    EXPECT_FALSE(KRVEqualPointsWithDoubleTolerance(0.001, {0, 0}, {0.001, 0}));
}

TEST(EqualPointsInFloat, RelativeToTheFirstPointAndInclusive)
{
    // The tolerance is proportional to the first point's magnitude, so at 0 it shrinks to 0. It
    // must use the absolute value: a negative bound would make (-3.5, -1e6) unequal to itself. At
    // 1 it is one float step, about 1.2e-7.
    const PointEqualityRow rows[] = {
        {"a negative point equals itself", {-3.5, -1e6, 0}, {-3.5, -1e6, 0}, true},
        {"0 matches only an exact 0", {0, 5, 0}, {1e-9, 5, 0}, false},
        {"differences lost in single precision vanish", {1, 1, 0}, {1.00000001, 1, 0}, true},
        {"one float step away at 1 is still equal (inclusive bound)",
         {1, 1, 0},
         {1 + std::numeric_limits<float>::epsilon(), 1, 0},
         true},
        {"two float steps away at 1 are unequal",
         {1, 1, 0},
         {1 + 2 * std::numeric_limits<float>::epsilon(), 1, 0},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVEqualPointsInFloat(row.a, row.b), row.equal);
    }
}

TEST(EqualRects, IgnoreOriginZAndUseDoubleEpsilon)
{
    const KRVRect a{{1, 2, 0}, {3, 4}};
    EXPECT_TRUE(KRVEqualRects(a, {{1, 2, 9}, {3, 4}}));
    // Near 4 doubles are about 8.9e-16 apart, so 4 + 1e-15 is stored one step up. That exceeds the
    // epsilon of 2.2e-16 but stays below 1e-14.
    EXPECT_FALSE(KRVEqualRects(a, {{1, 2, 0}, {3, 4 + 1e-15}}));
    EXPECT_TRUE(KRVEqualRectsWithTolerance(1e-14, a, {{1, 2, 0}, {3, 4 + 1e-15}}));
}

TEST(EqualNumbers, ScalarTolerances)
{
    // 1e-8 is lost when added to 1 in single precision, so both arguments are the same float. One
    // whole epsilon is already unequal, since the bound is strict.
    EXPECT_TRUE(KRVEqualFloats(1.0f, 1.0f + 1e-8f));
    EXPECT_FALSE(KRVEqualFloats(1.0f, 1.0f + std::numeric_limits<float>::epsilon()));
    EXPECT_FALSE(KRVEqualDoubles(1.0, 1.0 + std::numeric_limits<double>::epsilon()));
    EXPECT_TRUE(KRVEqualDoublesWithTolerance(1, 1.05, 0.1));
    EXPECT_TRUE(KRVNearlyEqualDoubles(1, 1.0000099));
    EXPECT_TRUE(KRVEqualArranges({1, 2}, {1, 2}));
    EXPECT_FALSE(KRVEqualArranges({1, 2}, {2, 1}));
    EXPECT_TRUE(KRVEqualThreeNSPoints({1, 2}, {1, 2}, {1, 2}));
    // Platform points differing by 1e-7 are unequal, while model points 2e-6 apart still match.
    EXPECT_FALSE(KRVEqualThreeNSPoints({1, 2}, {1, 2}, {1, 2.0000001}));
    EXPECT_TRUE(KRVEqualThreePoints({1, 2}, {1, 2.000001}, {1, 2.000002}));
}

} // namespace
