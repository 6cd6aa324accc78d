/*
 * Builds the storage behind the bounded vectors and matrices. Both constructors measure their
 * ranges, return early when empty, and otherwise take zeroed storage from one shared allocator.
 */
#include "geometry/KRVNumericArrays.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

[[noreturn]] void allocationFailed(long long count)
{
    std::fprintf(stderr, "Not enough memory for %lld numbers in the numeric routines.\n", count);
    std::exit(1);
}

// An index range longer than an int can count cannot be allocated either.
long long rangeLength(int low, int high) noexcept
{
    // Widened first, since the full int range has 4294967296 entries and would overflow an int.
    const long long length = static_cast<long long>(high) - low + 1;
    if (length > INT_MAX)
        allocationFailed(length);
    return length > 0 ? length : 0;
}

} // namespace

std::vector<double> KRVNumericDetail::allocateDoubles(long long count)
{
    try {
        return std::vector<double>(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Both handlers are empty on purpose: either failure falls through to this exit.
    allocationFailed(count);
}

KRVDoubleVector::KRVDoubleVector(int low, int high)
{
    const long long length = rangeLength(low, high);
    // Leaving the members at their defaults keeps the bounds 1 … 0 in step with the empty storage.
    if (length == 0)
        return;
    m_values = KRVNumericDetail::allocateDoubles(length);
    m_low = low;
    m_high = high;
}

KRVDoubleMatrix::KRVDoubleMatrix(int rowLow, int rowHigh, int columnLow, int columnHigh)
{
    const long long rows = rangeLength(rowLow, rowHigh);
    const long long columns = rangeLength(columnLow, columnHigh);
    if (rows == 0 || columns == 0)
        return;
    // Each factor is at most INT_MAX, so the product fits a long long.
    m_values = KRVNumericDetail::allocateDoubles(rows * columns);
    m_rowLow = rowLow;
    m_rowHigh = rowHigh;
    m_columnLow = columnLow;
    m_columnHigh = columnHigh;
}
