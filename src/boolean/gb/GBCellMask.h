#pragma once

#include "boolean/gb/GBGridCells.h"

#include <algorithm>
#include <type_traits>
#include <vector>

// Where the boxes of a set of segments lie, coarsely: the grid cells one of the boxes
// covers are marked. A box that overlaps or touches one of them covers a marked cell, so a
// segment whose box covers none meets none of the set; the crossing pass leaves such
// segments out before it sorts (two outlines that cross in a few places have most of their
// segments far from the other). Both engines' segments serve: anything with minX, maxX,
// minY and maxY.
class GBCellMask {
public:
    // segments: a list of segments or of pointers to them.
    template <class Segments> explicit GBCellMask(const Segments& segments)
    {
        for (const auto& s : segments)
            m_grid.add(boxOf(item(s)));
        m_grid.divide();
        if (m_grid.isEmpty())
            return;
        m_marked.assign(m_grid.cellCount(), 0);
        const std::size_t columns = m_grid.columns();
        for (const auto& s : segments) {
            const GBGridCells::Span c = m_grid.cellsOf(boxOf(item(s)));
            for (std::size_t y = c.y0; y <= c.y1; ++y)
                std::fill_n(m_marked.begin() + std::ptrdiff_t(y * columns + c.x0), c.x1 - c.x0 + 1,
                            1);
        }
    }

    // Whether s's box covers a marked cell (false for an empty set).
    template <class Segment> bool mayMeet(const Segment& s) const
    {
        const GBGridCells::Box box = boxOf(s);
        if (!m_grid.meets(box))
            return false;
        const GBGridCells::Span c = m_grid.cellsOf(box);
        for (std::size_t y = c.y0; y <= c.y1; ++y) {
            const auto row = m_marked.begin() + std::ptrdiff_t(y * m_grid.columns());
            if (std::any_of(row + std::ptrdiff_t(c.x0), row + std::ptrdiff_t(c.x1 + 1),
                            [](unsigned char m) { return m != 0; }))
                return true;
        }
        return false;
    }

private:
    template <class T> static const auto& item(const T& s)
    {
        if constexpr (std::is_pointer_v<T>)
            return *s;
        else
            return s;
    }
    template <class Segment> static GBGridCells::Box boxOf(const Segment& s)
    {
        return {s.minX(), s.maxX(), s.minY(), s.maxY()};
    }

    GBGridCells m_grid;
    std::vector<unsigned char> m_marked;
};
