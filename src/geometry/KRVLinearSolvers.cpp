/*
 * Solves small dense linear systems directly and by iteration. The direct solvers reduce the
 * matrix in place and finish with a substitution that turns the right-hand side into the solution.
 * Plain elimination does both in one call, while the LU and LDL pairs split them, so one
 * decomposition can serve several right-hand sides and must run before its solver. The three sweep
 * iterations share one driver that judges convergence from the changes a sweep reports; conjugate
 * gradients runs its own loop on the residual.
 */
#include "geometry/KRVLinearSolvers.h"

#include "geometry/KRVMatrixArithmetic.h"

#include <cmath>
#include <utility>

namespace {

// Below this magnitude the LU decomposition leaves a column alone (2^-50).
constexpr double tinyPivot = 8.881784197001252e-16;
constexpr double iterationTolerance = 1e-8;
constexpr int iterationLimit = 100;

// The first row from column on down with the strictly largest magnitude in that column.
int pivotRow(const KRVDoubleMatrix& a, int column, int n) noexcept
{
    int row = column;
    double largest = std::abs(a[column][column]);
    for (int k = column + 1; k <= n; ++k) {
        // The strict comparison keeps the upper row on a tie and never lets a NaN further down
        // win.
        if (std::abs(a[k][column]) > largest) {
            largest = std::abs(a[k][column]);
            row = k;
        }
    }
    return row;
}

// Solves the upper triangular system from the last row up, overwriting b. It reads a only on and
// above the diagonal, so whatever elimination or the LU multipliers left below does no harm. n
// must be at least 1, since b[n] is divided first.
void backSubstitute(const KRVDoubleMatrix& a, KRVDoubleVector& b, int n) noexcept
{
    b[n] /= a[n][n];
    for (int i = n - 1; i >= 1; --i) {
        double sum = 0;
        for (int j = i + 1; j <= n; ++j)
            sum += a[i][j] * b[j];
        b[i] = (b[i] - sum) / a[i][i];
    }
}

void solveByElimination(KRVDoubleMatrix& a, KRVDoubleVector& b, int n, bool pivoting) noexcept
{
    // An empty system has no last row for the back substitution to start from.
    if (n < 1)
        return;
    Q_ASSERT(a.covers(1, n) && b.covers(1, n));
    for (int i = 1; i <= n - 1; ++i) {
        if (pivoting) {
            const int p = pivotRow(a, i, n);
            if (p != i) {
                // Columns left of i are finished and not read again, so the exchange can start at
                // the diagonal.
                for (int j = i; j <= n; ++j)
                    std::swap(a[i][j], a[p][j]);
                std::swap(b[i], b[p]);
            }
        }
        for (int k = i + 1; k <= n; ++k) {
            // Column i itself is not cleared below the pivot, because nothing reads it later. With
            // pivoting, rows (2 1 | 3) and (4 5 | 9) are exchanged first; d = -2/4 = -0.5 turns
            // the lower row into -1.5 | -1.5, and back substitution gives 1 and 1.
            const double d = -a[k][i] / a[i][i];
            for (int j = i + 1; j <= n; ++j)
                a[k][j] += a[i][j] * d;
            b[k] += d * b[i];
        }
    }
    backSubstitute(a, b, n);
}

// One 3-vector copied into another.
void copy3(const KRVDoubleVector& from, KRVDoubleVector& to) noexcept
{
    for (int i = 1; i <= 3; ++i)
        to[i] = from[i];
}

// b[i] - Σ over j ≠ i of a[i][j] x[j].
double offDiagonalResidual(const KRVDoubleMatrix& a, const KRVDoubleVector& b,
                           const KRVDoubleVector& x, int i) noexcept
{
    double sum = b[i];
    for (int j = 1; j <= 3; ++j)
        if (j != i)
            sum -= a[i][j] * x[j];
    return sum;
}

// Repeats a sweep, which fills the changes it made, until the largest change is at most the
// tolerance (true); the sweep with the limit's number answers false whatever its change.
template <class Sweep> bool iterate3(Sweep sweep)
{
    KRVDoubleVector change(1, 3);
    for (int count = 1;; ++count) {
        sweep(change);
        // This call sorts change in place, so its entries no longer match their rows; each sweep
        // therefore has to write all three again. A NaN is sorted last and becomes the answer,
        // which fails the tolerance test and keeps the loop going to the limit.
        const double largest = KRVMaxAbsOfVector(change, 1, 3);
        if (count == iterationLimit)
            return false;
        if (largest <= iterationTolerance)
            return true;
    }
}

} // namespace

KRVDoubleVector& KRVSolveLinearSystem(KRVDoubleMatrix& a, KRVDoubleVector& b, int n) noexcept
{
    solveByElimination(a, b, n, true);
    return b;
}

void KRVSolveGauss3(KRVDoubleMatrix& a, KRVDoubleVector& b) noexcept
{
    solveByElimination(a, b, 3, false);
}

void KRVSolveGaussPivot3(KRVDoubleMatrix& a, KRVDoubleVector& b) noexcept
{
    solveByElimination(a, b, 3, true);
}

void KRVDecomposeLU3(KRVDoubleMatrix& a, KRVPivotRows3& index) noexcept
{
    Q_ASSERT(a.covers(1, 3));
    index = {};
    for (int i = 1; i <= 2; ++i) {
        const int p = pivotRow(a, i, 3);
        // Written as a negated >= so that a NaN pivot skips the column too. The zero already in
        // index[i] records the skip for KRVSolveLU3.
        if (!(std::abs(a[p][i]) >= tinyPivot))
            continue;
        index[i] = p;
        // Only columns from i on are exchanged, so the multipliers stored for column 1 stay in the
        // rows where they were made. KRVSolveLU3 relies on this.
        if (p != i)
            for (int j = i; j <= 3; ++j)
                std::swap(a[i][j], a[p][j]);
        for (int k = i + 1; k <= 3; ++k) {
            const double m = -a[k][i] / a[i][i];
            // The entry has served its purpose once m is known, so its place stores the
            // multiplier.
            a[k][i] = m;
            for (int j = i + 1; j <= 3; ++j)
                a[k][j] += m * a[i][j];
        }
    }
}

void KRVSolveLU3(const KRVDoubleMatrix& a, KRVDoubleVector& b, const KRVPivotRows3& index) noexcept
{
    Q_ASSERT(a.covers(1, 3) && b.covers(1, 3));
    for (int i = 1; i <= 2; ++i) {
        // A skipped column has no multipliers below its diagonal, and index 0 would lie outside b.
        if (index[i] == 0)
            continue;
        // Exchange and elimination alternate column by column, in the order of the decomposition.
        // Doing both exchanges first would pair the multipliers of column 1 with the wrong entries
        // of b.
        std::swap(b[i], b[index[i]]);
        for (int k = i + 1; k <= 3; ++k)
            b[k] += a[k][i] * b[i];
    }
    backSubstitute(a, b, 3);
}

void KRVDecomposeLDL(KRVDoubleMatrix& a, int n) noexcept
{
    Q_ASSERT(a.covers(1, n));
    // Row 1 needs no work, as its diagonal already is the first entry of D. Rows go from the top
    // down because row i needs the finished L and D of the rows above. For (4 2; 2 3), L gets 2/4
    // = 0.5 and the second diagonal becomes 3 - 0.5 * 0.5 * 4 = 2.
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            double sum = 0;
            for (int k = 1; k < j; ++k)
                sum += a[k][k] * a[i][k] * a[j][k];
            a[i][j] = (a[i][j] - sum) / a[j][j];
        }
        double sum = 0;
        for (int k = 1; k < i; ++k)
            sum += a[i][k] * a[i][k] * a[k][k];
        a[i][i] -= sum;
    }
}

void KRVDecomposeLDL3(KRVDoubleMatrix& a) noexcept
{
    KRVDecomposeLDL(a, 3);
}

void KRVSolveLDL(const KRVDoubleMatrix& a, KRVDoubleVector& b, int n) noexcept
{
    Q_ASSERT(a.covers(1, n) && b.covers(1, n));
    // The forward pass divides by L and D together: b[j] already has D divided out, so a[j][j]
    // multiplies it back in. With L = 0.5, D = (4, 2) and b = (8, 7) it gives 2 and (7 - 4 * 0.5 *
    // 2) / 2 = 1.5.
    for (int i = 1; i <= n; ++i) {
        double sum = 0;
        for (int j = 1; j < i; ++j)
            sum += a[j][j] * a[i][j] * b[j];
        b[i] = (b[i] - sum) / a[i][i];
    }
    // The transposed L is read from the lower triangle as a[j][i]. The example ends with 1.5 and 2
    // - 0.5 * 1.5 = 1.25.
    for (int i = n; i >= 1; --i) {
        double sum = 0;
        for (int j = i + 1; j <= n; ++j)
            sum += a[j][i] * b[j];
        b[i] -= sum;
    }
}

void KRVSolveLDL3(const KRVDoubleMatrix& a, KRVDoubleVector& b) noexcept
{
    KRVSolveLDL(a, b, 3);
}

bool KRVIterateJacobi3(const KRVDoubleMatrix& a, const KRVDoubleVector& b, KRVDoubleVector& x)
{
    Q_ASSERT(a.covers(1, 3) && b.covers(1, 3) && x.covers(1, 3));
    KRVDoubleVector next(1, 3);
    return iterate3([&](KRVDoubleVector& change) {
        for (int i = 1; i <= 3; ++i) {
            // New values wait in next so that all three rows are computed from the same old x.
            next[i] = offDiagonalResidual(a, b, x, i) / a[i][i];
            change[i] = next[i] - x[i];
        }
        copy3(next, x);
    });
}

bool KRVIterateGaussSeidel3(const KRVDoubleMatrix& a, const KRVDoubleVector& b, KRVDoubleVector& x)
{
    Q_ASSERT(a.covers(1, 3) && b.covers(1, 3) && x.covers(1, 3));
    return iterate3([&](KRVDoubleVector& change) {
        for (int i = 1; i <= 3; ++i) {
            const double fresh = offDiagonalResidual(a, b, x, i) / a[i][i];
            // The change has to be taken before x[i] is overwritten; the rows after i then use the
            // new value.
            change[i] = fresh - x[i];
            x[i] = fresh;
        }
    });
}

bool KRVIterateSOR3(const KRVDoubleMatrix& a, const KRVDoubleVector& b, KRVDoubleVector& x,
                    double omega)
{
    Q_ASSERT(a.covers(1, 3) && b.covers(1, 3) && x.covers(1, 3));
    KRVDoubleVector fresh(1, 3);
    return iterate3([&](KRVDoubleVector& change) {
        for (int i = 1; i <= 3; ++i) {
            double sum = b[i];
            // Rows above contribute their unrelaxed values of this sweep, since x is not touched
            // until the loop below.
            for (int j = 1; j < i; ++j)
                sum -= a[i][j] * fresh[j];
            for (int j = i + 1; j <= 3; ++j)
                sum -= a[i][j] * x[j];
            fresh[i] = sum / a[i][i];
        }
        for (int i = 1; i <= 3; ++i) {
            // The relaxed step is what gets reported, so the convergence test measures the actual
            // movement of x, omega included.
            change[i] = omega * (fresh[i] - x[i]);
            x[i] += change[i];
        }
    });
}

bool KRVSolveConjugateGradient3(const KRVDoubleMatrix& a, const KRVDoubleVector& b,
                                KRVDoubleVector& x)
{
    Q_ASSERT(a.covers(1, 3) && b.covers(1, 3) && x.covers(1, 3));
    // r is the residual b - a x, p the search direction and ap the product a p.
    KRVDoubleVector r(1, 3), p(1, 3), ap(1, 3);
    KRVMultiplyMatrixVector3(a, x, ap);
    for (int i = 1; i <= 3; ++i)
        r[i] = b[i] - ap[i];
    copy3(r, p);
    // A start that already solves the system would make the first step 0 / 0.
    if (KRVVectorOneNorm(r, 1, 3) < iterationTolerance)
        return true;
    for (int iteration = 1;; ++iteration) {
        // One matrix product per step serves the step length, the residual update and beta.
        KRVMultiplyMatrixVector3(a, p, ap);
        const double pap = KRVDotProduct(1, 3, p, ap);
        const double alpha = KRVDotProduct(1, 3, p, r) / pap;
        for (int i = 1; i <= 3; ++i) {
            x[i] += alpha * p[i];
            r[i] -= alpha * ap[i];
        }
        if (iteration == iterationLimit)
            return false;
        if (KRVVectorOneNorm(r, 1, 3) < iterationTolerance)
            return true;
        // This beta makes the new direction satisfy p · a p(old) = 0 for a symmetric a. It needs
        // ap and pap of the old direction, so it is computed before p changes.
        const double beta = -KRVDotProduct(1, 3, r, ap) / pap;
        for (int i = 1; i <= 3; ++i)
            p[i] = r[i] + beta * p[i];
    }
}
