#pragma once

#include "geometry/KRVNumericArrays.h"

// Sums, products and norms of the numeric vectors and matrices over explicit index ranges.
// The ranges must lie inside the containers.

// Sort comparator: -1 when *a < *b, 0 when equal, 1 otherwise (also when either is NaN).
int KRVCompareDoubles(const double* a, const double* b) noexcept;

// Σ a[i] b[i] over nl … nh.
double KRVDotProduct(int nl, int nh, const KRVDoubleVector& a, const KRVDoubleVector& b) noexcept;
// c = a + b over the rows nrl … nrh and columns ncl … nch; c may be a or b.
void KRVAddMatrices(const KRVDoubleMatrix& a, const KRVDoubleMatrix& b, KRVDoubleMatrix& c, int nrl,
                    int nrh, int ncl, int nch) noexcept;
// c[i][j] = Σ over k = kl … kh of a[i][k] b[k][j] for i = nrl … nrh, j = ncl … nch; c must be
// neither a nor b.
void KRVMultiplyMatrices(const KRVDoubleMatrix& a, const KRVDoubleMatrix& b, KRVDoubleMatrix& c,
                         int nrl, int nrh, int kl, int kh, int ncl, int nch) noexcept;
// y = a x for the 3 × 3 matrix a[1 … 3][1 … 3]; y must not be x.
void KRVMultiplyMatrixVector3(const KRVDoubleMatrix& a, const KRVDoubleVector& x,
                              KRVDoubleVector& y) noexcept;

// Σ |v[i]| over nl … nh.
double KRVVectorOneNorm(const KRVDoubleVector& v, int nl, int nh) noexcept;
// √(Σ v[i]²) over nl … nh.
double KRVVectorTwoNorm(const KRVDoubleVector& v, int nl, int nh) noexcept;
// The largest magnitude of v[nl … nh]. v[nl … nh] is left holding the magnitudes in
// ascending order (NaN last), so the answer is v[nh]; an empty range answers 0.
double KRVMaxAbsOfVector(KRVDoubleVector& v, int nl, int nh);
// The largest column sum of magnitudes.
double KRVMatrixOneNorm(const KRVDoubleMatrix& a, int nrl, int nrh, int ncl, int nch);
// The largest row sum of magnitudes.
double KRVMatrixInfinityNorm(const KRVDoubleMatrix& a, int nrl, int nrh, int ncl, int nch);
