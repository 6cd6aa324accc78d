#include "boolean/bo/BOSegmentGrid.h"

#include "boolean/bo/BOSegment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// A box over more cells than this is kept aside (filed) or answered with the whole list
// (queried): walking its cells would cost more than it saves.
constexpr std::int64_t boMostCells = 64;
// How far ahead of a run over segments their bounds are fetched: the lists are sorted by
// place, not by where the segments lie in memory.
constexpr std::size_t boPrefetchAhead = 8;
// Up to this many segments the grid offers the whole list.
constexpr std::size_t boFewestFiled = 16;
// How many boxes of each list the cell size is taken from.
constexpr std::size_t boSampleSize = 128;
// Cell indexes stay below 2^30 in each direction, so that two of them make one key.
constexpr double boMostCellsAcross = 1 << 30;

double boLargerSide(const BOSegmentGrid::Box& b)
{
    return std::max(b.maxX - b.minX, b.maxY - b.minY);
}

} // namespace

BOSegmentGrid::BOSegmentGrid(const SegmentArray& filed, const SegmentArray& queries)
    : m_count(filed.size())
{
    if (filed.empty())
        return;
    m_x0 = m_y0 = std::numeric_limits<double>::infinity();
    double x1 = -m_x0, y1 = -m_y0;
    m_boxes.reserve(filed.size());
    for (std::size_t j = 0; j < filed.size(); ++j) {
        if (j + boPrefetchAhead < filed.size())
            filed[j + boPrefetchAhead]->prefetchBounds();
        const Box b = boxOf(*filed[j]);
        m_boxes.push_back(b);
        m_x0 = std::min(m_x0, b.minX);
        m_y0 = std::min(m_y0, b.minY);
        x1 = std::max(x1, b.maxX);
        y1 = std::max(y1, b.maxY);
    }
    // A short list is offered whole: its cells would cost more than they spare.
    if (filed.size() <= boFewestFiled) {
        m_found.resize(m_count);
        std::iota(m_found.begin(), m_found.end(), 0u);
        return;
    }
    // Twice the median side of a sample of both lists' boxes: a typical box lies in one or
    // two cells of a row and a column, and a cell holds a few segments of an outline that
    // runs through it. Queries outside the filed boxes fall into the border cells.
    std::vector<double> sides;
    for (const auto* list : {&filed, &queries}) {
        const std::size_t step = std::max<std::size_t>(1, list->size() / boSampleSize);
        for (std::size_t j = 0; j < list->size(); j += step)
            sides.push_back(boLargerSide(boxOf(*(*list)[j])));
    }
    const auto middle = sides.begin() + std::ptrdiff_t(sides.size() / 2);
    std::nth_element(sides.begin(), middle, sides.end());
    const double extent = std::max(x1 - m_x0, y1 - m_y0);
    m_size = std::max(2 * *middle, extent / boMostCellsAcross);
    if (!(m_size > 0 && std::isfinite(m_size)))
        m_size = 1;
    m_perSize = 1 / m_size;

    std::vector<CellRange> ranges;
    ranges.reserve(m_boxes.size());
    std::size_t entries = 0;
    for (const Box& b : m_boxes) {
        ranges.push_back(rangeOf(b));
        const std::int64_t cells = ranges.back().count();
        if (cells <= boMostCells)
            entries += std::size_t(cells);
    }
    std::size_t slotCount = 16;
    while (slotCount < entries + entries / 2)
        slotCount *= 2;
    m_slots.assign(slotCount, Slot{});
    m_mask = slotCount - 1;
    m_segment.reserve(entries);
    m_next.reserve(entries);
    // Filed from the last segment to the first, each at the head of its cells' lists: every
    // list runs in ascending order.
    for (std::size_t j = filed.size(); j-- > 0;) {
        const CellRange& r = ranges[j];
        if (r.count() > boMostCells) {
            m_large.push_back(static_cast<std::uint32_t>(j));
            continue;
        }
        for (std::int64_t k = r.k0; k <= r.k1; ++k)
            for (std::int64_t i = r.i0; i <= r.i1; ++i) {
                std::uint32_t* head = headOf((std::uint64_t(i) << 32) | std::uint64_t(k));
                m_segment.push_back(static_cast<std::uint32_t>(j));
                m_next.push_back(*head);
                *head = static_cast<std::uint32_t>(m_segment.size());
            }
    }
    std::reverse(m_large.begin(), m_large.end());
    m_stamp.assign(filed.size(), 0);
}

BOSegmentGrid::Box BOSegmentGrid::boxOf(const BOSegment& s)
{
    return {s.minX(), s.minY(), s.maxX(), s.maxY()};
}

BOSegmentGrid::CellRange BOSegmentGrid::rangeOf(const Box& b) const
{
    // Monotonic in v, so that boxes that meet or touch share a cell.
    const auto cell = [this](double v, double origin) {
        const double k = std::floor((v - origin) * m_perSize);
        // Not below the origin, and not a number only for a broken box.
        return k >= 0 ? static_cast<std::int64_t>(std::min(k, boMostCellsAcross)) : 0;
    };
    return {cell(b.minX, m_x0), cell(b.maxX, m_x0), cell(b.minY, m_y0), cell(b.maxY, m_y0)};
}

namespace {
std::uint64_t boSlotOf(std::uint64_t key)
{
    key *= 0x9E3779B97F4A7C15ull;
    return key ^ (key >> 29);
}
} // namespace

std::uint32_t* BOSegmentGrid::headOf(std::uint64_t key)
{
    for (std::uint64_t at = boSlotOf(key) & m_mask;; at = (at + 1) & m_mask) {
        Slot& slot = m_slots[at];
        if (slot.head == 0)
            slot.key = key;
        if (slot.key == key)
            return &slot.head;
    }
}

std::uint32_t BOSegmentGrid::findHead(std::uint64_t key) const
{
    for (std::uint64_t at = boSlotOf(key) & m_mask;; at = (at + 1) & m_mask) {
        const Slot& slot = m_slots[at];
        if (slot.head == 0 || slot.key == key)
            return slot.head;
    }
}

const std::vector<std::uint32_t>& BOSegmentGrid::near(const Box& box)
{
    if (m_count == 0 || m_slots.empty())
        return m_found; // nothing, or the whole of a short list
    m_found.clear();
    const CellRange r = rangeOf(box);
    if (r.count() > boMostCells) {
        m_found.resize(m_count);
        std::iota(m_found.begin(), m_found.end(), 0u);
        return m_found;
    }
    if (r.count() == 1 && m_large.empty()) {
        // One cell's list: ascending, and each segment in it once.
        for (std::uint32_t e = findHead((std::uint64_t(r.i0) << 32) | std::uint64_t(r.k0)); e;
             e = m_next[e - 1])
            m_found.push_back(m_segment[e - 1]);
        return m_found;
    }
    if (++m_round == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_round = 1;
    }
    for (std::int64_t k = r.k0; k <= r.k1; ++k)
        for (std::int64_t i = r.i0; i <= r.i1; ++i)
            for (std::uint32_t e = findHead((std::uint64_t(i) << 32) | std::uint64_t(k)); e;
                 e = m_next[e - 1]) {
                const std::uint32_t j = m_segment[e - 1];
                if (m_stamp[j] != m_round) {
                    m_stamp[j] = m_round;
                    m_found.push_back(j);
                }
            }
    m_found.insert(m_found.end(), m_large.begin(), m_large.end());
    std::sort(m_found.begin(), m_found.end());
    return m_found;
}
