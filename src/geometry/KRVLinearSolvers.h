#pragma once

#include "geometry/KRVNumericArrays.h"

#include <array>

// Linear systems a x = b on 1-based matrices and vectors. The right-hand side b receives the
// solution and a is overwritten. None of the direct solvers tests for a singular matrix: a zero
// pivot gives infinities or NaN in the answer, and callers that can meet one test for it.

// Gauss elimination with partial pivoting for a[1 … n][1 … n]: the pivot of a column is the
// first row with the strictly largest magnitude on or below the diagonal. Answers b.
KRVDoubleVector& KRVSolveLinearSystem(KRVDoubleMatrix& a, KRVDoubleVector& b, int n) noexcept;

// The 3 × 3 routines work on a[1 … 3][1 … 3] and b[1 … 3].
// Gauss elimination without pivoting.
void KRVSolveGauss3(KRVDoubleMatrix& a, KRVDoubleVector& b) noexcept;
// Gauss elimination with partial pivoting, as KRVSolveLinearSystem.
void KRVSolveGaussPivot3(KRVDoubleMatrix& a, KRVDoubleVector& b) noexcept;

// Pivot rows of an LU decomposition: index[1] and index[2] for the columns 1 and 2, 0 for a
// column that was skipped; index[0] and index[3] are not used.
using KRVPivotRows3 = std::array<int, 4>;
// LU decomposition with partial pivoting in place: below the diagonal the negated
// multipliers, on and above it U. A column whose largest pivot magnitude is below 2^-50 is
// skipped (no exchange, no elimination).
void KRVDecomposeLU3(KRVDoubleMatrix& a, KRVPivotRows3& index) noexcept;
// Solves with that decomposition; a skipped column is neither exchanged nor eliminated, so its
// near-zero pivot shows as a huge or non-finite answer.
void KRVSolveLU3(const KRVDoubleMatrix& a, KRVDoubleVector& b, const KRVPivotRows3& index) noexcept;

// Modified Cholesky decomposition a = L D Lᵀ of a symmetric a[1 … n][1 … n] in place: D on
// the diagonal, L (unit diagonal) below it; the upper triangle is not read.
void KRVDecomposeLDL(KRVDoubleMatrix& a, int n) noexcept;
void KRVDecomposeLDL3(KRVDoubleMatrix& a) noexcept;
// Solves with that decomposition.
void KRVSolveLDL(const KRVDoubleMatrix& a, KRVDoubleVector& b, int n) noexcept;
void KRVSolveLDL3(const KRVDoubleMatrix& a, KRVDoubleVector& b) noexcept;

// Iterations for 3 × 3 systems from the start value in x, which receives the last iterate.
// They stop when the largest change of a sweep is at most 1e-8 and answer true; the 100th
// sweep answers false, converged or not (a zero diagonal or a diverging iteration ends there).
bool KRVIterateJacobi3(const KRVDoubleMatrix& a, const KRVDoubleVector& b, KRVDoubleVector& x);
// New values for j < i, old ones for j > i.
bool KRVIterateGaussSeidel3(const KRVDoubleMatrix& a, const KRVDoubleVector& b, KRVDoubleVector& x);
// A Gauss–Seidel sweep, then every value relaxed: x = old + omega (new - old).
bool KRVIterateSOR3(const KRVDoubleMatrix& a, const KRVDoubleVector& b, KRVDoubleVector& x,
                    double omega);
// Conjugate gradients for a symmetric positive definite a; stops when Σ|r| < 1e-8, which a
// start value that already solves the system meets before the first step.
bool KRVSolveConjugateGradient3(const KRVDoubleMatrix& a, const KRVDoubleVector& b,
                                KRVDoubleVector& x);
