#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

// A uniform grid over the common box of a set of segment boxes, for the crossing pass's
// look-ups by place. Cells are about twice the size of a box, so that a cell holds a few
// segments however an outline lies in its box (along a ring, a grid of n cells would put the
// square root of n in each), but never more than four cells a box. Filing and asking use one
// rule, which only grows with the coordinate: boxes that overlap or touch share a cell.
class GBGridCells {
public:
    struct Box {
        double minX, maxX, minY, maxY;
    };
    struct Span {
        std::size_t x0, x1, y0, y1;
    };

    // Boxes are added first; divide then lays the cells out over them.
    void add(const Box& b)
    {
        m_box.minX = std::min(m_box.minX, b.minX);
        m_box.minY = std::min(m_box.minY, b.minY);
        m_box.maxX = std::max(m_box.maxX, b.maxX);
        m_box.maxY = std::max(m_box.maxY, b.maxY);
        m_sizes += std::max(b.maxX - b.minX, b.maxY - b.minY);
        ++m_count;
    }
    void divide()
    {
        if (m_count == 0)
            return;
        const double width = m_box.maxX - m_box.minX, height = m_box.maxY - m_box.minY;
        double cell = 2 * m_sizes / double(m_count);
        const double fewest = std::sqrt(width * height / (4 * double(m_count)));
        if (!(cell > fewest))
            cell = fewest;
        const auto count = [&](double extent) {
            const double k = std::ceil(extent / cell);
            return k >= 1 && k < 1e6 ? static_cast<std::size_t>(k) : std::size_t(1);
        };
        m_columns = count(width);
        m_rows = count(height);
        const double cellX = width / double(m_columns), cellY = height / double(m_rows);
        if (!(cellX > 0 && cellY > 0 && std::isfinite(cellX) && std::isfinite(cellY))) {
            m_columns = m_rows = 1;
            m_perCellX = m_perCellY = 1;
            return;
        }
        m_perCellX = 1 / cellX;
        m_perCellY = 1 / cellY;
    }

    bool isEmpty() const { return m_count == 0; }
    // The common box of the boxes added.
    const Box& box() const { return m_box; }
    // Whether b overlaps or touches the common box.
    bool meets(const Box& b) const
    {
        return m_count > 0 && b.maxX >= m_box.minX && b.minX <= m_box.maxX &&
               b.maxY >= m_box.minY && b.minY <= m_box.maxY;
    }
    std::size_t columns() const { return m_columns; }
    std::size_t cellCount() const { return m_columns * m_rows; }
    // The cells b covers (those at the edge for the part of it outside the grid).
    Span cellsOf(const Box& b) const
    {
        return {cell(b.minX, m_box.minX, m_perCellX, m_columns),
                cell(b.maxX, m_box.minX, m_perCellX, m_columns),
                cell(b.minY, m_box.minY, m_perCellY, m_rows),
                cell(b.maxY, m_box.minY, m_perCellY, m_rows)};
    }

private:
    static std::size_t cell(double v, double origin, double perCell, std::size_t cells)
    {
        const double k = (v - origin) * perCell;
        if (!(k > 0))
            return 0;
        if (!(k < double(cells - 1)))
            return cells - 1;
        return static_cast<std::size_t>(k);
    }

    Box m_box{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
              std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    double m_sizes = 0;
    std::size_t m_count = 0;
    std::size_t m_columns = 1, m_rows = 1;
    double m_perCellX = 1, m_perCellY = 1;
};
