/*
 * Checks the range-indexed matrix and vector containers and the arithmetic built on them.
 * Containers carry inclusive lower and upper bounds, and the norm, product and sorting functions
 * take their own index range, so a call may cover just part of a container. Several tests
 * therefore place values outside the requested range to show that they are neither counted nor
 * changed.
 */
#include "geometry/KRVMatrixArithmetic.h"
#include "geometry/KRVNumericArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumericArrays, MatricesAreIndexedFromTheirLowerBounds)
{
    KRVDoubleMatrix fromZero = KRVAllocDoubleMatrix(0, 2, 0, 2);
    KRVDoubleMatrix fromOne = KRVAllocDoubleMatrix(1, 2, 1, 2);
    EXPECT_EQ(fromZero.rowLow(), 0);
    EXPECT_EQ(fromZero.columnHigh(), 2);
    EXPECT_EQ(fromOne.rowLow(), 1);
    EXPECT_EQ(fromOne.columnHigh(), 2);
    // Rows are separate: writing one entry touches no other, and new entries are 0.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j)
            fromZero[i][j] = 10 * i + j;
    // The fill 10 * i + j gives each cell its own value, so rows sharing storage would show up as
    // a wrong number here.
    EXPECT_EQ(fromZero[0][0], 0);
    EXPECT_EQ(fromZero[1][2], 12);
    EXPECT_EQ(fromZero[2][1], 21);
    fromOne[2][1] = 5;
    EXPECT_EQ(fromOne[1][1], 0);
    EXPECT_EQ(fromOne[1][2], 0);
    EXPECT_EQ(fromOne[2][2], 0);
    EXPECT_TRUE(fromOne.covers(1, 2));
    EXPECT_FALSE(fromOne.covers(0, 2));
}

TEST(NumericArrays, VectorsKeepTheirRangeAndEmptyRangesGiveEmptyContainers)
{
    KRVDoubleVector v = KRVAllocDoubleVector(-1, 1);
    EXPECT_EQ(v.low(), -1);
    EXPECT_EQ(v.high(), 1);
    v[-1] = 3;
    // The raw values start at the lowest index, so entry -1 is element 0.
    EXPECT_EQ(v.values()[0], 3);
    // An upper bound below the lower one means an empty range; for a matrix, an empty column range
    // is enough even with three rows.
    EXPECT_TRUE(KRVAllocDoubleVector(5, 4).isEmpty());
    EXPECT_TRUE(KRVAllocDoubleMatrix(1, 3, 2, 1).isEmpty());
    KRVFreeDoubleVector(v);
    EXPECT_TRUE(v.isEmpty());
    KRVDoubleMatrix m(1, 2, 1, 2);
    KRVFreeDoubleMatrix(m);
    EXPECT_TRUE(m.isEmpty());
}

// For numbers the sign follows the order. With NaN on either side the result is 1, so swapping the
// arguments does not flip it.
TEST(CompareDoubles, OrdersNumbersAndCallsNaNGreater)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double a, b;
        int result;
    } rows[] = {{1, 2, -1}, {2, 2, 0}, {3, 2, 1}, {nan, 1, 1}, {1, nan, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << " vs " << row.b);
        EXPECT_EQ(KRVCompareDoubles(&row.a, &row.b), row.result);
    }
}

// The upper bound is low + count - 1, so an empty list gives low - 1 and thus an empty vector.
KRVDoubleVector vectorOf(int low, std::initializer_list<double> values)
{
    KRVDoubleVector v(low, low + static_cast<int>(values.size()) - 1);
    int i = low;
    for (double value : values)
        v[i++] = value;
    return v;
}

TEST(VectorNorms, CountOnlyTheGivenRange)
{
    // Regression: the two-norm summed from index 0 whatever its lower bound, reading before
    // a 1-based vector.
    const KRVDoubleVector v = vectorOf(0, {100, 3, -4});
    // The 100 at index 0 must stay out: sqrt(9 + 16) = 5, 3 + 4 = 7 and 9 + 16 = 25.
    EXPECT_EQ(KRVVectorTwoNorm(v, 1, 2), 5);
    EXPECT_EQ(KRVVectorOneNorm(v, 1, 2), 7);
    EXPECT_EQ(KRVDotProduct(1, 2, v, v), 25);
}

// The function sorts in place, so the caller's values are replaced by their magnitudes: 2, 0.5, -3
// become 0.5, 2, 3. An empty range answers 0.
TEST(MaxAbsOfVector, LeavesTheMagnitudesSortedAndAnswersTheLast)
{
    KRVDoubleVector v = vectorOf(1, {-7, 2, 0.5, -3});
    EXPECT_EQ(KRVMaxAbsOfVector(v, 2, 4), 3);
    EXPECT_EQ(v[1], -7); // outside the range
    EXPECT_EQ(v[2], 0.5);
    EXPECT_EQ(v[3], 2);
    EXPECT_EQ(v[4], 3);
    KRVDoubleVector empty(1, 0);
    EXPECT_EQ(KRVMaxAbsOfVector(empty, 1, 0), 0);
}

TEST(MaxAbsOfVector, NaNSortsLastInsteadOfBreakingTheSort)
{
    KRVDoubleVector v = vectorOf(1, {1, std::nan(""), -5, 2, std::nan(""), 4, -3, 0, 6, 1, 9, -2, 7,
                                     std::nan(""), 8, 3, 5, 2});
    EXPECT_TRUE(std::isnan(KRVMaxAbsOfVector(v, 1, v.high())));
    // Of the 18 values three are NaN, so the 15 numbers fill places 1 to 15 by magnitude, from 0
    // up to 9, and the NaNs follow.
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[15], 9);
}

TEST(MatrixArithmetic, NormsSumsAndProducts)
{
    KRVDoubleMatrix a(1, 2, 1, 2), b(1, 2, 1, 2), c(1, 2, 1, 2);
    a[1][1] = 1, a[1][2] = -2, a[2][1] = 3, a[2][2] = 4;
    b[1][1] = 0, b[1][2] = 1, b[2][1] = 1, b[2][2] = 0;
    // The one-norm is the largest column sum, max(1 + 3, 2 + 4) = 6; the infinity norm is the
    // largest row sum, max(1 + 2, 3 + 4) = 7.
    EXPECT_EQ(KRVMatrixOneNorm(a, 1, 2, 1, 2), 6);
    EXPECT_EQ(KRVMatrixInfinityNorm(a, 1, 2, 1, 2), 7);
    KRVMultiplyMatrices(a, b, c, 1, 2, 1, 2, 1, 2);
    EXPECT_EQ(c[1][1], -2);
    EXPECT_EQ(c[1][2], 1);
    EXPECT_EQ(c[2][1], 4);
    EXPECT_EQ(c[2][2], 3);
    // c still holds the product, so this also shows that the sum overwrites it: -2 + 1 = -1,
    // whatever stood there.
    KRVAddMatrices(a, b, c, 1, 2, 1, 2);
    EXPECT_EQ(c[1][2], -1);
    EXPECT_EQ(c[2][1], 4);

    KRVDoubleMatrix m(1, 3, 1, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            m[i][j] = 3 * (i - 1) + j;
    const KRVDoubleVector x = vectorOf(1, {1, 0, -1});
    KRVDoubleVector y(1, 3);
    // m holds 1 to 9 row by row, and x subtracts the third column from the first, giving -2 in
    // each row.
    KRVMultiplyMatrixVector3(m, x, y);
    EXPECT_EQ(y[1], -2);
    EXPECT_EQ(y[2], -2);
    EXPECT_EQ(y[3], -2);
}

} // namespace
