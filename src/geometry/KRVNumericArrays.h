#pragma once

#include <QtGlobal>

#include <cstddef>
#include <span>
#include <vector>

// Vectors and matrices of the numeric routines, indexed the way the routines are written:
// from a chosen lower bound, in practice 1 (v[1] … v[n], m[1 … n][1 … n]), or 0 for the
// tables of interpolation and integration. The containers own their storage; an index outside
// the bounds is a programming error caught by Q_ASSERT. New entries are 0.
//
// Running out of memory while making one ends the process with exit code 1 after a message
// on standard error: the solvers have no way to go on without their scratch space.

class KRVDoubleVector {
public:
    KRVDoubleVector() = default;
    // Indexable low … high; high < low gives an empty vector (with low 1 and high 0).
    KRVDoubleVector(int low, int high);

    int low() const noexcept { return m_low; }
    int high() const noexcept { return m_high; }
    bool isEmpty() const noexcept { return m_values.empty(); }
    bool covers(int low, int high) const noexcept
    {
        return low > high || (low >= m_low && high <= this->high());
    }

    double& operator[](int i) noexcept
    {
        Q_ASSERT(i >= m_low && i <= high());
        return m_values[static_cast<std::size_t>(i - m_low)];
    }
    const double& operator[](int i) const noexcept
    {
        Q_ASSERT(i >= m_low && i <= high());
        return m_values[static_cast<std::size_t>(i - m_low)];
    }
    // The entries low … high in order.
    std::span<double> values() noexcept { return m_values; }
    std::span<const double> values() const noexcept { return m_values; }

private:
    int m_low = 1, m_high = 0;
    std::vector<double> m_values;
};

// One row of a matrix, indexed by column.
template <class Value> class KRVMatrixRow {
public:
    KRVMatrixRow(Value* first, int low, int high) noexcept
        : m_first(first), m_low(low), m_high(high)
    {
    }
    Value& operator[](int column) const noexcept
    {
        Q_ASSERT(column >= m_low && column <= m_high);
        return m_first[column - m_low];
    }

private:
    Value* m_first;
    int m_low, m_high;
};

class KRVDoubleMatrix {
public:
    KRVDoubleMatrix() = default;
    // Indexable [rowLow … rowHigh][columnLow … columnHigh]; an empty row or column range gives
    // an empty matrix (with the bounds of the default one, 1 … 0).
    KRVDoubleMatrix(int rowLow, int rowHigh, int columnLow, int columnHigh);

    int rowLow() const noexcept { return m_rowLow; }
    int rowHigh() const noexcept { return m_rowHigh; }
    int columnLow() const noexcept { return m_columnLow; }
    int columnHigh() const noexcept { return m_columnHigh; }
    bool isEmpty() const noexcept { return m_values.empty(); }
    // Whether rows and columns low … high (a square block) are inside the bounds.
    bool covers(int low, int high) const noexcept
    {
        return low > high ||
               (low >= m_rowLow && high <= rowHigh() && low >= m_columnLow && high <= columnHigh());
    }

    KRVMatrixRow<double> operator[](int row) noexcept
    {
        Q_ASSERT(row >= m_rowLow && row <= rowHigh());
        return {m_values.data() + rowOffset(row), m_columnLow, columnHigh()};
    }
    KRVMatrixRow<const double> operator[](int row) const noexcept
    {
        Q_ASSERT(row >= m_rowLow && row <= rowHigh());
        return {m_values.data() + rowOffset(row), m_columnLow, columnHigh()};
    }

private:
    std::size_t rowOffset(int row) const noexcept
    {
        return static_cast<std::size_t>(row - m_rowLow) *
               (static_cast<std::size_t>(m_columnHigh) - m_columnLow + 1);
    }

    int m_rowLow = 1, m_rowHigh = 0, m_columnLow = 1, m_columnHigh = 0;
    std::vector<double> m_values;
};

inline KRVDoubleVector KRVAllocDoubleVector(int nl, int nh)
{
    return KRVDoubleVector(nl, nh);
}
inline KRVDoubleMatrix KRVAllocDoubleMatrix(int nrl, int nrh, int ncl, int nch)
{
    return KRVDoubleMatrix(nrl, nrh, ncl, nch);
}
// Release the storage before the container goes out of scope; it is empty afterwards.
inline void KRVFreeDoubleVector(KRVDoubleVector& v) noexcept
{
    v = {};
}
inline void KRVFreeDoubleMatrix(KRVDoubleMatrix& m) noexcept
{
    m = {};
}

namespace KRVNumericDetail {
// count zeros, or the end of the process (exit code 1) when they cannot be allocated.
std::vector<double> allocateDoubles(long long count);
} // namespace KRVNumericDetail
