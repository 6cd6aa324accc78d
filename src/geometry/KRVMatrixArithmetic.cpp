/*
 * Index-range arithmetic and norms for the 1-based containers. Sums and products write into
 * containers the caller supplies. Both matrix norms gather magnitudes into a scratch vector and
 * hand it to the maximum routine, which sorts its argument.
 */
#include "geometry/KRVMatrixArithmetic.h"

#include <algorithm>
#include <cmath>

int KRVCompareDoubles(const double* a, const double* b) noexcept
{
    if (*a < *b)
        return -1;
    if (*a == *b)
        return 0;
    // NaN compares neither less nor equal, so it lands here whichever side it is on.
    return 1;
}

double KRVDotProduct(int nl, int nh, const KRVDoubleVector& a, const KRVDoubleVector& b) noexcept
{
    Q_ASSERT(a.covers(nl, nh) && b.covers(nl, nh));
    double sum = 0;
    for (int i = nl; i <= nh; ++i)
        sum += a[i] * b[i];
    return sum;
}

void KRVAddMatrices(const KRVDoubleMatrix& a, const KRVDoubleMatrix& b, KRVDoubleMatrix& c, int nrl,
                    int nrh, int ncl, int nch) noexcept
{
    for (int i = nrl; i <= nrh; ++i)
        for (int j = ncl; j <= nch; ++j)
            c[i][j] = a[i][j] + b[i][j];
}

void KRVMultiplyMatrices(const KRVDoubleMatrix& a, const KRVDoubleMatrix& b, KRVDoubleMatrix& c,
                         int nrl, int nrh, int kl, int kh, int ncl, int nch) noexcept
{
    // Each c[i][j] is stored while later columns still need row i of a and the whole of b, so an
    // output shared with an input would corrupt the remaining sums.
    Q_ASSERT(&c != &a && &c != &b);
    for (int i = nrl; i <= nrh; ++i)
        for (int j = ncl; j <= nch; ++j) {
            double sum = 0;
            for (int k = kl; k <= kh; ++k)
                sum += a[i][k] * b[k][j];
            c[i][j] = sum;
        }
}

void KRVMultiplyMatrixVector3(const KRVDoubleMatrix& a, const KRVDoubleVector& x,
                              KRVDoubleVector& y) noexcept
{
    Q_ASSERT(&x != &y);
    for (int i = 1; i <= 3; ++i) {
        double sum = 0;
        for (int j = 1; j <= 3; ++j)
            sum += a[i][j] * x[j];
        y[i] = sum;
    }
}

double KRVVectorOneNorm(const KRVDoubleVector& v, int nl, int nh) noexcept
{
    double sum = 0;
    for (int i = nl; i <= nh; ++i)
        sum += std::abs(v[i]);
    return sum;
}

double KRVVectorTwoNorm(const KRVDoubleVector& v, int nl, int nh) noexcept
{
    double sum = 0;
    for (int i = nl; i <= nh; ++i)
        sum += v[i] * v[i];
    return std::sqrt(sum);
}

double KRVMaxAbsOfVector(KRVDoubleVector& v, int nl, int nh)
{
    if (nh < nl)
        return 0;
    Q_ASSERT(v.covers(nl, nh));
    for (int i = nl; i <= nh; ++i)
        v[i] = std::abs(v[i]);
    // The comparator's order, with NaN placed last so that the sort has a strict weak order
    // to work with.
    const auto ascending = [](double a, double b) {
        // By the comparator alone NaN would rank as equivalent to every number, which 1, NaN, 2
        // shows to be inconsistent, and std::sort requires consistency.
        return KRVCompareDoubles(&a, &b) < 0 || (!std::isnan(a) && std::isnan(b));
    };
    // The span counts from 0, so the lower bound is subtracted: low 1 with the range 2 … 3 gives
    // offset 1 and length 2.
    const auto range = v.values().subspan(static_cast<std::size_t>(nl - v.low()),
                                          static_cast<std::size_t>(nh - nl + 1));
    std::sort(range.begin(), range.end(), ascending);
    return v[nh];
}

double KRVMatrixOneNorm(const KRVDoubleMatrix& a, int nrl, int nrh, int ncl, int nch)
{
    // New entries are 0, so the sums can accumulate at once, and sorting this scratch vector
    // leaves a untouched.
    KRVDoubleVector sums(ncl, nch);
    for (int j = ncl; j <= nch; ++j)
        for (int i = nrl; i <= nrh; ++i)
            sums[j] += std::abs(a[i][j]);
    return KRVMaxAbsOfVector(sums, ncl, nch);
}

double KRVMatrixInfinityNorm(const KRVDoubleMatrix& a, int nrl, int nrh, int ncl, int nch)
{
    // One sum per row here; an empty row range gives an empty vector and the answer 0.
    KRVDoubleVector sums(nrl, nrh);
    for (int i = nrl; i <= nrh; ++i)
        for (int j = ncl; j <= nch; ++j)
            sums[i] += std::abs(a[i][j]);
    return KRVMaxAbsOfVector(sums, nrl, nrh);
}
