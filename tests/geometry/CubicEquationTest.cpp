/*
 * Checks the real roots found for a·t³ + b·t² + c·t + d against known ones, for the plain solver
 * and the one that also reports long double roots. Results are sorted before they are compared, so
 * no test depends on the order in which the solver finds them. A repeated root is expected as
 * often as its multiplicity, which makes the count part of every comparison. Further tests cover
 * vanishing leading coefficients, non-finite input, random cubics and the tolerance for zero.
 */
#include "geometry/KRVCubicEquation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Only the first count slots of the array hold roots; the rest are dropped before sorting so that
// their zeros cannot pass for answers.
std::vector<double> solve(double a, double b, double c, double d)
{
    std::array<double, 3> roots{};
    const int count = KRVSolveCubicEquation(roots, a, b, c, d);
    std::vector<double> found(roots.begin(), roots.begin() + count);
    std::sort(found.begin(), found.end());
    return found;
}

struct CubicRow {
    const char* name;
    double a, b, c, d;
    std::vector<double> roots; // ascending
    double tolerance;
};

// The ASSERT keeps the loop from reading past the shorter list. It leaves only this helper, so the
// caller still goes on to its next row.
void expectRoots(const std::vector<double>& found, const CubicRow& row)
{
    ASSERT_EQ(found.size(), row.roots.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR(found[i], row.roots[i], row.tolerance) << "root " << i;
}

// Shared by the plain and the extended test. The scaled row is the first one times -2, so both
// must give 1, 2 and 3.
const CubicRow cubicRows[] = {
    {"three distinct roots (negative discriminant)", 1, -6, 11, -6, {1, 2, 3}, 1e-9},
    {"t³ - 1: one real root", 1, 0, 0, -1, {1}, 1e-12},
    {"(t - 1)²(t + 2): the double root twice", 1, 0, -3, 2, {-2, 1, 1}, 1e-12},
    {"t³ + 1", 1, 0, 0, 1, {-1}, 1e-12},
    {"t³ + t + 1: one real root", 1, 0, 1, 1, {-0.6823278038280193}, 1e-12},
    {"scaled leading coefficient", -2, 12, -22, 12, {1, 2, 3}, 1e-9},
    {"triple root", 1, -3, 3, -1, {1, 1, 1}, 1e-12},
};

TEST(SolveCubicEquation, RealRootsOfCubics)
{
    for (const CubicRow& row : cubicRows) {
        SCOPED_TRACE(row.name);
        expectRoots(solve(row.a, row.b, row.c, row.d), row);
    }
}

TEST(SolveCubicEquation, ExtendedPrecisionFindsTheSameRoots)
{
    for (const CubicRow& row : cubicRows) {
        SCOPED_TRACE(row.name);
        std::array<double, 3> roots{};
        std::array<long double, 3> extended{};
        const int count =
            KRVSolveCubicEquationExtended(roots, extended, row.a, row.b, row.c, row.d);
        std::vector<double> found(roots.begin(), roots.begin() + count);
        std::sort(found.begin(), found.end());
        expectRoots(found, row);
        // The sort above worked on a copy, so roots and extended still match index by index.
        // Equality is exact: each double must be its long double root rounded.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(roots[i], static_cast<double>(extended[i]));
    }
}

// Regression: taking the cube root of a negative number printed a line on standard output in
// normal use.
TEST(SolveCubicEquation, WritesNothingToStandardOutput)
{
    // By Cardano's formula both cubics need the cube root of -1. Their roots are ignored here;
    // only the output counts.
    testing::internal::CaptureStdout();
    solve(1, 0, -3, 2);
    solve(1, 0, 0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(SolveCubicEquation, ZeroLeadingCoefficientSolvesTheLowerDegree)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A tolerance of 0 demands the exact double. In the cancellation row the textbook formula
    // would subtract two numbers near 1e8 and lose the root 1e-8. With a = 1e-320, b / a would be
    // 1e320, beyond the range of double, so the quadratic's roots are expected. Constants and
    // non-finite coefficients yield no roots.
    const CubicRow rows[] = {
        {"quadratic with two roots", 0, 1, -3, 2, {1, 2}, 1e-15},
        {"quadratic without cancellation loss", 0, 1, -1e8, 1, {1e-8, 1e8}, 1e-20},
        {"quadratic double root twice", 0, 1, -2, 1, {1, 1}, 0},
        {"quadratic without real roots", 0, 1, 0, 1, {}, 0},
        {"linear", 0, 0, 2, -1, {0.5}, 0},
        {"constant", 0, 0, 0, 1, {}, 0},
        {"a so small that b / a overflows", 1e-320, 1, -3, 2, {1, 2}, 1e-15},
        {"NaN coefficient", 1, nan, 0, 1, {}, 0},
        {"infinite coefficient", 1, 0, INFINITY, 1, {}, 0},
    };
    for (const CubicRow& row : rows) {
        SCOPED_TRACE(row.name);
        expectRoots(solve(row.a, row.b, row.c, row.d), row);
    }
}

TEST(SolveCubicEquation, RecoversSeparatedRootsOfRandomCubics)
{
    // The fixed seed repeats the same engine output on every run.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> rootDistribution(-2, 2), scaleDistribution(0.1, 10);
    for (int trial = 0; trial < 500; ++trial) {
        std::array<double, 3> r{rootDistribution(random), rootDistribution(random),
                                rootDistribution(random)};
        std::sort(r.begin(), r.end());
        // Roots that nearly coincide move strongly under tiny rounding errors in the coefficients,
        // so such triples are skipped to keep the 1e-9 bound fair.
        if (r[1] - r[0] < 0.05 || r[2] - r[1] < 0.05)
            continue;
        // Even trials get a negative leading coefficient, odd ones a positive one.
        const double k = scaleDistribution(random) * (trial % 2 ? 1 : -1);
        // Expands k(t - r0)(t - r1)(t - r2). Roots -1, 0 and 2 with k = 1 give b = -1, c = -2, d =
        // 0.
        const double a = k, b = -k * (r[0] + r[1] + r[2]),
                     c = k * (r[0] * r[1] + r[0] * r[2] + r[1] * r[2]), d = -k * r[0] * r[1] * r[2];
        const std::vector<double> found = solve(a, b, c, d);
        SCOPED_TRACE(testing::Message() << "roots " << r[0] << ", " << r[1] << ", " << r[2]);
        ASSERT_EQ(found.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(found[i], r[i], 1e-9);
    }
}

TEST(IsNearZeroForCubic, StrictBelowTheTolerance)
{
    // The bound is 4e-7 on either side of zero, and the bound itself no longer counts as near
    // zero.
    EXPECT_TRUE(KRVIsNearZeroForCubic(3.9e-7));
    EXPECT_TRUE(KRVIsNearZeroForCubic(-3.9e-7));
    EXPECT_FALSE(KRVIsNearZeroForCubic(4e-7));
    EXPECT_TRUE(KRVIsNearZeroExtended(3.9e-7L));
    EXPECT_FALSE(KRVIsNearZeroExtended(-4e-7L));
}

} // namespace
