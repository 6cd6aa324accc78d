#include "geometry/KRVNumericTestFunctions.h"
#include "geometry/KRVRootFinding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SolveSinCosEquation, ConvergesFromNearARoot)
{
    // sin 2πt = 0 from 0.1 turns.
    EXPECT_NEAR(KRVSolveSinCosEquation(1, 0, 0, 0.1, 1e-10), 0, 1e-12);
    // cos 2πt = 0.5 from 0.2: t = 1/6.
    EXPECT_NEAR(KRVSolveSinCosEquation(0, 1, -0.5, 0.2, 4e-6), 1.0 / 6, 1e-9);
}

TEST(SolveSinCosEquation, FailureAnswersMinusOne)
{
    struct Row {
        const char* name;
        double a, b, c, t0;
    } rows[] = {
        {"no root: sin 2πt = 2", 1, 0, -2, 0.1},
        {"constant function: zero slope", 0, 0, 1, 0.3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVSolveSinCosEquation(row.a, row.b, row.c, row.t0, 4e-6), -1);
    }
}

TEST(SolveCubicNewton, ConvergesAndLeavesTheFlagAlone)
{
    bool ok = false; // success must not touch it
    EXPECT_NEAR(KRVSolveCubicNewton(ok, 1, 0, 0, -1, 2, 1e-12), 1, 1e-12);
    EXPECT_FALSE(ok);
}

TEST(SolveCubicNewton, NoRootClearsTheFlagAndAnswersZero)
{
    struct Row {
        const char* name;
        double a, b, c, d, t0;
    } rows[] = {
        {"t² + 1", 0, 1, 0, 1, 0.5},
        {"zero slope at the start: t² - 1 from 0", 0, 1, 0, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool ok = true;
        EXPECT_EQ(KRVSolveCubicNewton(ok, row.a, row.b, row.c, row.d, row.t0, 4e-6), 0);
        EXPECT_FALSE(ok);
    }
}

TEST(Bisection, FindsTheRootInsideTheBracket)
{
    EXPECT_NEAR(KRVBisectTestQuintic(1.5, 3, 1e-10), 2, 1e-9);
    EXPECT_NEAR(KRVBisectSinCos(1, 0, -0.5, 0, 0.2, 1e-10), 1.0 / 12, 1e-9);
    EXPECT_NEAR(KRVBisectCubic(1, 0, 0, -2, 0, 2, 1e-10), std::cbrt(2.0), 1e-9);
}

// Regression: with the sign test f(lo) f(mid) < 0, a root hit exactly by a midpoint or
// lying on an end made the interval walk away from it to the other end.
TEST(Bisection, ExactRootsOnAMidpointOrAnEndAreKept)
{
    struct Row {
        const char* name;
        double lo, hi, root;
    } rows[] = {
        {"root at the first midpoint", -0.5, 0.5, 0},
        {"root at the lower end", 0, 0.5, 0},
        {"root at the upper end", 0.5, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVBisectTestQuintic(row.lo, row.hi, 1e-9), row.root);
        // x³ - x has the roots -1, 0 and 1 as well.
        EXPECT_EQ(KRVBisectCubic(1, 0, -1, 0, row.lo, row.hi, 1e-9), row.root);
    }
}

// Regression: a tolerance of 0 never ended the loop once the ends were neighbouring doubles.
TEST(Bisection, ZeroToleranceEndsAtTheLimitOfThePrecision)
{
    const double root = KRVBisectTestQuintic(1.5, 2.7, 0);
    EXPECT_NEAR(root, 2, 1e-14);
    const double quarter = KRVBisectSinCos(0, 1, 0, 0.1, 0.4, 0);
    EXPECT_NEAR(quarter, 0.25, 1e-15);
    // The cubic has its own limit instead: the 101st halving answers -1 (t³ + 1 has no root
    // on [0, 2], so no midpoint can stop it earlier).
    EXPECT_EQ(KRVBisectCubic(1, 0, 0, 1, 0, 2, 0), -1);
}

TEST(TestSystemNewton, ReachesARootOfTheSystem)
{
    double x = 1.2, y = 0.9, z = 1.1;
    EXPECT_TRUE(KRVSolveTestSystemNewton(x, y, z));
    EXPECT_NEAR(KRVTestSystemF1(x, y, z), 0, 1e-10);
    EXPECT_NEAR(KRVTestSystemF2(x, y, z), 0, 1e-10);
    EXPECT_NEAR(KRVTestSystemF3(x, y, z), 0, 1e-10);
}

TEST(TestFunctions, SlopesMatchDifferenceQuotients)
{
    const double x = 0.7, y = -0.4, z = 1.3, h = 1e-6;
    const auto quotient = [h](auto f, double at) { return (f(at + h) - f(at - h)) / (2 * h); };
    EXPECT_NEAR(KRVTestCosineSlope(x), quotient(KRVTestCosine, x), 1e-8);
    EXPECT_NEAR(KRVTestCubicSlope(x), quotient(KRVTestCubic, x), 1e-8);
    struct Row {
        const char* name;
        double (*f)(double, double, double);
        double (*slopes[3])(double, double, double);
    } rows[] = {
        {"F1",
         KRVTestSystemF1,
         {KRVTestSystemF1SlopeX, KRVTestSystemF1SlopeY, KRVTestSystemF1SlopeZ}},
        {"F2",
         KRVTestSystemF2,
         {KRVTestSystemF2SlopeX, KRVTestSystemF2SlopeY, KRVTestSystemF2SlopeZ}},
        {"F3",
         KRVTestSystemF3,
         {KRVTestSystemF3SlopeX, KRVTestSystemF3SlopeY, KRVTestSystemF3SlopeZ}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.slopes[0](x, y, z), quotient([&](double v) { return row.f(v, y, z); }, x),
                    1e-7);
        EXPECT_NEAR(row.slopes[1](x, y, z), quotient([&](double v) { return row.f(x, v, z); }, y),
                    1e-7);
        EXPECT_NEAR(row.slopes[2](x, y, z), quotient([&](double v) { return row.f(x, y, v); }, z),
                    1e-7);
    }
}

} // namespace
