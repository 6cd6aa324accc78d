/*
 * Exercises the direct and iterative linear solvers on small systems whose answers are known in
 * advance. Test data is written as ordinary nested lists, copied into 1-based matrices and
 * vectors, handed to a solver and compared with the expected solution. The direct solvers write
 * the answer over the right side and work inside the matrix, so each of them gets freshly built
 * copies. The iterative ones take matrix and right side as const, refine a separate x that also
 * serves as the starting guess, and report success as a bool.
 */
#include "geometry/KRVLinearSolvers.h"
#include "geometry/KRVMatrixArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

// Shifts 0-based rows to the 1-based indices the solvers use. The size comes from the row count
// alone, so each row must hold at least that many entries.
KRVDoubleMatrix matrixOf(const Rows& rows)
{
    const int n = static_cast<int>(rows.size());
    KRVDoubleMatrix m(1, n, 1, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            m[i][j] = rows[i - 1][j - 1];
    return m;
}

KRVDoubleVector vectorOf(const std::vector<double>& values)
{
    KRVDoubleVector v(1, static_cast<int>(values.size()));
    for (int i = 1; i <= v.high(); ++i)
        v[i] = values[i - 1];
    return v;
}

// The expected list sets how many entries are compared, so v must cover 1 up to that count. A
// tolerance of 0 demands exact equality.
void expectVectorNear(const KRVDoubleVector& v, const std::vector<double>& expected,
                      double tolerance)
{
    for (int i = 1; i <= static_cast<int>(expected.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(v[i], expected[i - 1], tolerance);
    }
}

struct SystemRow {
    const char* name;
    Rows a;
    std::vector<double> b, x;
};

TEST(SolveLinearSystem, SolvesByPartialPivoting)
{
    const SystemRow rows[] = {
        {"zero first pivot swaps the rows", {{0, 1}, {1, 0}}, {2, 3}, {3, 2}},
        {"symmetric 2 by 2", {{2, 1}, {1, 3}}, {3, 5}, {0.8, 1.4}},
        {"one unknown", {{4}}, {2}, {0.5}},
        {"needs a pivot in the second column",
         {{1, 1, 1}, {1, 1, 2}, {2, 3, 1}},
         {6, 9, 11},
         {1, 2, 3}},
    };
    for (const SystemRow& row : rows) {
        SCOPED_TRACE(row.name);
        KRVDoubleMatrix a = matrixOf(row.a);
        KRVDoubleVector b = vectorOf(row.b);
        // The returned reference is b itself, now holding the solution in place of the right side.
        KRVDoubleVector& answer = KRVSolveLinearSystem(a, b, static_cast<int>(row.b.size()));
        EXPECT_EQ(&answer, &b);
        expectVectorNear(b, row.x, 1e-12);
    }
}

// Column 1 holds 1 and -1, a tie in magnitude. Row 1 must still hold 1, 2 afterwards; had the
// lower row won the tie, -1, 3 would stand there.
TEST(SolveLinearSystem, EqualMagnitudesKeepTheUpperRowAsPivot)
{
    KRVDoubleMatrix a = matrixOf({{1, 2}, {-1, 3}});
    KRVDoubleVector b = vectorOf({3, 2});
    KRVSolveLinearSystem(a, b, 2);
    EXPECT_EQ(a[1][1], 1);
    EXPECT_EQ(a[1][2], 2);
    expectVectorNear(b, {1, 1}, 1e-12);
}

// Row 2 is twice row 1 but the right sides are both 1, so elimination leaves a zero row with a
// non-zero right side. Dividing by that zero pivot gives an infinity, which is the only sign of
// failure the caller gets.
TEST(SolveLinearSystem, SingularMatrixGivesNonFiniteValuesWithoutATest)
{
    KRVDoubleMatrix a = matrixOf({{1, 2}, {2, 4}});
    KRVDoubleVector b = vectorOf({1, 1});
    KRVSolveLinearSystem(a, b, 2);
    EXPECT_FALSE(std::isfinite(b[1]) && std::isfinite(b[2]));
}

// Symmetric and strictly diagonally dominant with a positive diagonal, hence positive definite.
// That gives non-zero pivots without row exchanges and meets the precondition of conjugate
// gradients.
const Rows symmetricMatrix{{4, 1, 2}, {1, 5, 1}, {2, 1, 6}};
const std::vector<double> symmetricRightSide{12, 14, 22}; // x = (1, 2, 3)

TEST(DirectSolvers3, AllAgreeOnAWellPosedSystem)
{
    {
        SCOPED_TRACE("Gauss without pivoting");
        KRVDoubleMatrix a = matrixOf(symmetricMatrix);
        KRVDoubleVector b = vectorOf(symmetricRightSide);
        KRVSolveGauss3(a, b);
        expectVectorNear(b, {1, 2, 3}, 1e-12);
    }
    {
        SCOPED_TRACE("Gauss with pivoting");
        KRVDoubleMatrix a = matrixOf(symmetricMatrix);
        KRVDoubleVector b = vectorOf(symmetricRightSide);
        KRVSolveGaussPivot3(a, b);
        expectVectorNear(b, {1, 2, 3}, 1e-12);
    }
    {
        SCOPED_TRACE("LU");
        KRVDoubleMatrix a = matrixOf(symmetricMatrix);
        KRVDoubleVector b = vectorOf(symmetricRightSide);
        KRVPivotRows3 index;
        // Decomposition must come first: it replaces a by its factors and fills index with the row
        // exchanges, and the solve step needs both.
        KRVDecomposeLU3(a, index);
        KRVSolveLU3(a, b, index);
        expectVectorNear(b, {1, 2, 3}, 1e-12);
    }
    {
        SCOPED_TRACE("LDL");
        KRVDoubleMatrix a = matrixOf(symmetricMatrix);
        KRVDoubleVector b = vectorOf(symmetricRightSide);
        KRVDecomposeLDL3(a);
        KRVSolveLDL3(a, b);
        expectVectorNear(b, {1, 2, 3}, 1e-12);
    }
}

TEST(DirectSolvers3, PivotingMattersOnAZeroDiagonal)
{
    // Both columns exchange rows, and the second column's zero pivot only appears after the
    // first elimination; the two multipliers of the first column differ, so they must stay
    // with their rows.
    const Rows rows{{1, 1, 1}, {4, 4, 3}, {2, 3, 1}};
    const std::vector<double> rhs{6, 21, 11};
    KRVDoubleMatrix a = matrixOf(rows);
    KRVDoubleVector b = vectorOf(rhs);
    // Without exchanges, row 2 minus 4 times row 1 is 0, 0, -1, so the second pivot is 0 and the
    // division by it spoils the result.
    KRVSolveGauss3(a, b);
    EXPECT_FALSE(std::isfinite(b[1]) && std::isfinite(b[2]) && std::isfinite(b[3]));

    a = matrixOf(rows);
    b = vectorOf(rhs);
    KRVSolveGaussPivot3(a, b);
    expectVectorNear(b, {1, 2, 3}, 1e-12);

    a = matrixOf(rows);
    b = vectorOf(rhs);
    KRVPivotRows3 index;
    KRVDecomposeLU3(a, index);
    // Column 1 takes its pivot 4 from row 2. After elimination row 2 has 0 in column 2 and row 3
    // has 3 - 0.5 * 4 = 1, so the second exchange is with row 3.
    EXPECT_EQ(index[1], 2);
    EXPECT_EQ(index[2], 3);
    KRVSolveLU3(a, b, index);
    expectVectorNear(b, {1, 2, 3}, 1e-12);
}

TEST(DirectSolvers3, LUSkipsAColumnWithoutAPivot)
{
    KRVDoubleMatrix a = matrixOf({{0, 1, 2}, {0, 3, 4}, {1e-17, 5, 7}});
    KRVPivotRows3 index;
    KRVDecomposeLU3(a, index);
    // An index of 0 marks a column where no entry was large enough to serve as pivot; 1e-17 counts
    // as too small.
    EXPECT_EQ(index[1], 0);
    EXPECT_EQ(a[3][1], 1e-17); // left as it was
    KRVDoubleVector b = vectorOf({1, 1, 1});
    KRVSolveLU3(a, b, index);
    // Written as a negated comparison so that NaN passes as well as a huge or infinite value.
    EXPECT_FALSE(std::abs(b[1]) < 1e10);
}

TEST(DecomposeLDL, SolvesLargerSymmetricSystems)
{
    // The tridiagonal 2, -1 matrix with x = (1, 2, 3, 4, 5).
    const int n = 5;
    KRVDoubleMatrix a(1, n, 1, n);
    for (int i = 1; i <= n; ++i) {
        a[i][i] = 2;
        // Row 1 has no lower neighbour, and column 0 lies outside the matrix. Entries not set here
        // keep their initial 0.
        if (i > 1)
            a[i][i - 1] = a[i - 1][i] = -1;
    }
    KRVDoubleVector b = vectorOf({0, 0, 0, 0, 6});
    KRVDecomposeLDL(a, n);
    KRVSolveLDL(a, b, n);
    expectVectorNear(b, {1, 2, 3, 4, 5}, 1e-12);
}

// Each diagonal entry exceeds the sum of the others in its row (10 > 3, 8 > 3, 9 > 3), which
// guarantees that Jacobi and Gauss-Seidel converge.
const Rows dominantMatrix{{10, 2, 1}, {1, 8, 2}, {2, 1, 9}};
const std::vector<double> dominantRightSide{17, 23, 31}; // x = (1, 2, 3)

TEST(IterativeSolvers3, ConvergeOnADiagonallyDominantSystem)
{
    const KRVDoubleMatrix a = matrixOf(dominantMatrix);
    const KRVDoubleVector b = vectorOf(dominantRightSide);
    struct Row {
        const char* name;
        // The common signature has no relaxation factor, so the SOR row binds 1.1 in a captureless
        // lambda, which converts to this pointer type.
        bool (*solve)(const KRVDoubleMatrix&, const KRVDoubleVector&, KRVDoubleVector&);
    } rows[] = {
        {"Jacobi", KRVIterateJacobi3},
        {"Gauss-Seidel", KRVIterateGaussSeidel3},
        {"SOR 1.1", [](const KRVDoubleMatrix& a, const KRVDoubleVector& b,
                       KRVDoubleVector& x) { return KRVIterateSOR3(a, b, x, 1.1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVDoubleVector x(1, 3);
        EXPECT_TRUE(row.solve(a, b, x));
        expectVectorNear(x, {1, 2, 3}, 1e-7);
    }
    // Conjugate gradients need a symmetric matrix, which the dominant one is not. In exact
    // arithmetic they finish three unknowns within three steps, hence the tighter tolerance.
    KRVDoubleMatrix spd = matrixOf(symmetricMatrix);
    const KRVDoubleVector spdB = vectorOf(symmetricRightSide);
    KRVDoubleVector x(1, 3);
    EXPECT_TRUE(KRVSolveConjugateGradient3(spd, spdB, x));
    expectVectorNear(x, {1, 2, 3}, 1e-9);
}

// With omega 1 the old value gets weight 1 - 1 = 0. The comparison has no tolerance, so even the
// rounding must agree.
TEST(IterativeSolvers3, SorWithOmegaOneIsGaussSeidel)
{
    const KRVDoubleMatrix a = matrixOf(dominantMatrix);
    const KRVDoubleVector b = vectorOf(dominantRightSide);
    KRVDoubleVector x1(1, 3), x2(1, 3);
    KRVIterateGaussSeidel3(a, b, x1);
    KRVIterateSOR3(a, b, x2, 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(x1[i], x2[i]);
}

// Regression: a system the iterations cannot solve used to end the whole process.
TEST(IterativeSolvers3, DivergenceAndZeroDiagonalsReportFailure)
{
    // The coupling 3 outweighs the diagonal 1: the error grows about 3 times per Jacobi sweep and
    // 9 times per Gauss-Seidel sweep. The other matrix has a solution, but these methods divide by
    // the diagonal.
    const KRVDoubleMatrix diverging = matrixOf({{1, 3, 0}, {3, 1, 0}, {0, 0, 1}});
    const KRVDoubleMatrix zeroDiagonal = matrixOf({{0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    const KRVDoubleVector b = vectorOf({1, 1, 1});
    for (const KRVDoubleMatrix* a : {&diverging, &zeroDiagonal}) {
        // x is not reset between the three calls, so the later solvers start from whatever the one
        // before left there.
        KRVDoubleVector x(1, 3);
        EXPECT_FALSE(KRVIterateJacobi3(*a, b, x));
        EXPECT_FALSE(KRVIterateGaussSeidel3(*a, b, x));
        EXPECT_FALSE(KRVIterateSOR3(*a, b, x, 1.2));
    }
}

// Regression: starting conjugate gradients at the solution divided 0 by 0 and made x NaN.
TEST(IterativeSolvers3, ConjugateGradientStartedAtTheSolutionKeepsIt)
{
    const KRVDoubleMatrix a = matrixOf(symmetricMatrix);
    const KRVDoubleVector b = vectorOf(symmetricRightSide);
    KRVDoubleVector x = vectorOf({1, 2, 3});
    EXPECT_TRUE(KRVSolveConjugateGradient3(a, b, x));
    // The starting residual is exactly 0, for example 12 - (4 + 2 + 6), so x must come back
    // unchanged to the last bit.
    expectVectorNear(x, {1, 2, 3}, 0);
}

} // namespace
