#pragma once

#include <cstdint>
#include <vector>

class BOSegment;

// The segments of one list filed by the cells of a grid over their boxes, so that the segments
// whose boxes may meet a given box are found from a few cells. The cells are about twice the
// size of a typical box of the two lists, and only the cells that hold a segment are kept (a
// hash of cell to list), so that an outline of many short segments spreads over many cells
// however large its extent. A box that would cover many cells is kept aside and offered to
// every query; a query box that covers many cells, and any query of a short list, is offered
// the whole list.
class BOSegmentGrid {
public:
    using SegmentArray = std::vector<BOSegment*>;

    // Files the segments of filed; the cell size also looks at the boxes of queries.
    BOSegmentGrid(const SegmentArray& filed, const SegmentArray& queries);

    struct Box {
        double minX, minY, maxX, maxY;
    };
    // The indexes into the filed list of every segment whose box may meet the box (those
    // that meet or touch it among them), ascending. Valid until the next call.
    const std::vector<std::uint32_t>& near(const Box& box);
    // The box of the filed segment j, read once.
    const Box& box(std::uint32_t j) const { return m_boxes[j]; }
    static Box boxOf(const BOSegment& s);

private:
    struct CellRange {
        std::int64_t i0, i1, k0, k1;
        std::int64_t count() const { return (i1 - i0 + 1) * (k1 - k0 + 1); }
    };
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t head = 0; // 1 + the first entry of the cell's list, 0 for an empty slot
    };

    CellRange rangeOf(const Box& b) const;
    std::uint32_t* headOf(std::uint64_t key);
    std::uint32_t findHead(std::uint64_t key) const;

    double m_x0 = 0, m_y0 = 0, m_size = 1, m_perSize = 1;
    std::vector<Box> m_boxes;
    std::size_t m_count = 0;
    std::vector<Slot> m_slots;
    std::uint64_t m_mask = 0;
    // Entry e files segment m_segment[e]; the next entry of its cell is m_next[e] - 1.
    std::vector<std::uint32_t> m_segment, m_next;
    std::vector<std::uint32_t> m_large;
    std::vector<std::uint32_t> m_stamp;
    std::uint32_t m_round = 0;
    std::vector<std::uint32_t> m_found;
};
