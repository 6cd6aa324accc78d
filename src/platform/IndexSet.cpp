/*
 * Holds a set of indexes as a sorted vector of half-open ranges that neither overlap nor touch,
 * which lets lookups use binary search. Additions go through addIndexesInRange, which merges
 * neighbours, and removals through removeIndexesInRange, which splits ranges; both keep that form,
 * and the searches rely on it. NotFound is the limit that indexes stay below as well as the answer
 * when a query finds nothing. Shifting takes the tail out, removes it and adds it back moved.
 */
#include "platform/IndexSet.h"

#include <QLoggingCategory>

#include <algorithm>
#include <iterator>

Q_LOGGING_CATEGORY(lcIndexSet, "tralm.platform.indexset")

namespace pf {

namespace {

// Tests by subtraction, since location + length could wrap round. The sum may equal NotFound, as
// it is an exclusive end. A range that goes beyond is refused whole, not clipped.
bool validRange(unsigned long location, unsigned long length)
{
    if (location < NotFound && length <= NotFound - location)
        return true;
    qCDebug(lcIndexSet) << "ignoring indexes beyond NotFound:" << location << "+" << length;
    return false;
}

} // namespace

IndexSet::IndexSet(std::initializer_list<unsigned long> indexes)
{
    for (unsigned long index : indexes)
        addIndex(index);
}

IndexSet IndexSet::fromRange(unsigned long location, unsigned long length)
{
    IndexSet set;
    set.addIndexesInRange(location, length);
    return set;
}

IndexSet IndexSet::fromList(const QList<unsigned long>& indexes)
{
    IndexSet set;
    // The list may be unsorted and hold duplicates; adding sorts and merges them.
    for (unsigned long index : indexes)
        set.addIndex(index);
    return set;
}

QList<unsigned long> IndexSet::toList() const
{
    QList<unsigned long> list;
    // The reservation stops at 1048576 entries, so that a set with one enormous range does not
    // claim all its memory up front; beyond that the list grows as it is filled.
    list.reserve(qsizetype(std::min<unsigned long>(count(), 1u << 20)));
    for (unsigned long index : *this)
        list.append(index);
    return list;
}

void IndexSet::addIndex(unsigned long index)
{
    addIndexesInRange(index, 1);
}

void IndexSet::addIndexesInRange(unsigned long location, unsigned long length)
{
    if (length == 0 || !validRange(location, length))
        return;
    // Adding [4, 6) to [2, 4) and [6, 8) finds both, as touching counts, and leaves the single
    // range [2, 8).
    unsigned long first = location;
    unsigned long last = location + length;
    // Every range touching or overlapping [first, last) merges into it.
    auto from = std::lower_bound(m_ranges.begin(), m_ranges.end(), first,
                                 [](const Range& r, unsigned long v) { return r.second < v; });
    auto to = std::upper_bound(from, m_ranges.end(), last,
                               [](unsigned long v, const Range& r) { return v < r.first; });
    // Nothing touches the new range, and from is the place that keeps the order.
    if (from == to) {
        m_ranges.insert(from, Range(first, last));
        return;
    }
    // Merged in place: a run of single indexes added in the middle of many ranges (a walk
    // marking what it passes) moves no other range.
    from->first = std::min(first, from->first);
    // The ranges are sorted and apart, so the last one merged has the furthest end of them.
    from->second = std::max(last, std::prev(to)->second);
    m_ranges.erase(std::next(from), to);
}

void IndexSet::addIndexes(const IndexSet& other)
{
    for (const Range& r : other.m_ranges)
        addIndexesInRange(r.first, r.second - r.first);
}

void IndexSet::removeIndex(unsigned long index)
{
    removeIndexesInRange(index, 1);
}

void IndexSet::removeIndexesInRange(unsigned long location, unsigned long length)
{
    if (length == 0 || !validRange(location, length))
        return;
    // Removing [4, 6) from [2, 10) leaves the pieces [2, 4) and [6, 10). Unlike in adding, a range
    // that merely touches the removed part is not selected.
    const unsigned long first = location;
    const unsigned long last = location + length;
    // The ranges overlapping [first, last) lose that part; at most the first
    // and the last of them keep a piece.
    auto from = std::upper_bound(m_ranges.begin(), m_ranges.end(), first,
                                 [](unsigned long v, const Range& r) { return v < r.second; });
    auto to = std::lower_bound(from, m_ranges.end(), last,
                               [](const Range& r, unsigned long v) { return r.first < v; });
    if (from == to)
        return;
    // The pieces are gathered first because the erase below destroys the ranges they are read
    // from.
    std::vector<Range> pieces;
    if (from->first < first)
        pieces.emplace_back(from->first, first);
    if (std::prev(to)->second > last)
        pieces.emplace_back(last, std::prev(to)->second);
    from = m_ranges.erase(from, to);
    m_ranges.insert(from, pieces.begin(), pieces.end());
}

bool IndexSet::containsIndex(unsigned long index) const noexcept
{
    // The first range ending after the index is the one candidate: earlier ranges end too soon and
    // later ones start further on.
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), index,
                               [](unsigned long v, const Range& r) { return v < r.second; });
    return it != m_ranges.end() && it->first <= index;
}

unsigned long IndexSet::count() const noexcept
{
    unsigned long n = 0;
    for (const Range& r : m_ranges)
        n += r.second - r.first;
    return n;
}

unsigned long IndexSet::firstIndex() const noexcept
{
    return m_ranges.empty() ? NotFound : m_ranges.front().first;
}

unsigned long IndexSet::lastIndex() const noexcept
{
    return m_ranges.empty() ? NotFound : m_ranges.back().second - 1;
}

// The index itself need not be in the set. With [5, 8), 3 gives 5, 5 gives 6 and 7 gives NotFound.
unsigned long IndexSet::indexGreaterThanIndex(unsigned long index) const noexcept
{
    if (index >= NotFound)
        return NotFound;
    const unsigned long next = index + 1;
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), next,
                               [](unsigned long v, const Range& r) { return v < r.second; });
    if (it == m_ranges.end())
        return NotFound;
    return std::max(it->first, next);
}

unsigned long IndexSet::indexLessThanIndex(unsigned long index) const noexcept
{
    // Zero has nothing below it, and subtracting 1 would wrap to the largest value.
    if (index == 0)
        return NotFound;
    const unsigned long previous = index - 1;
    // The last range starting at or before previous.
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), previous,
                               [](unsigned long v, const Range& r) { return v < r.first; });
    if (it == m_ranges.begin())
        return NotFound;
    --it;
    // Either the whole range lies below the index and its last member is the answer, or previous
    // is inside it. With [5, 8), 20 gives 7 and 7 gives 6.
    return std::min(it->second - 1, previous);
}

// Moves the indexes from startIndex on by delta. A negative delta also drops those in the gap just
// below startIndex, which the moved ones take over: {1, 3, 5, 6} from 5 by -2 loses 3 and becomes
// {1, 3, 4}.
void IndexSet::shiftIndexesStartingAtIndex(unsigned long startIndex, long delta)
{
    if (delta == 0 || startIndex >= NotFound || m_ranges.empty())
        return;
    IndexSet moved;
    for (const Range& r : m_ranges) {
        if (r.second <= startIndex)
            continue;
        // A range that straddles startIndex is cut there, and its lower part stays put. The copies
        // are already sorted and apart, so they need no merging.
        moved.m_ranges.emplace_back(std::max(r.first, startIndex), r.second);
    }
    // The tail is removed before anything is added back, so moved and unmoved indexes cannot mix.
    removeIndexesInRange(startIndex, NotFound - startIndex);
    // Negated as unsigned, because the smallest long has no positive counterpart.
    const unsigned long distance =
        delta < 0 ? 0ul - static_cast<unsigned long>(delta) : static_cast<unsigned long>(delta);
    if (delta < 0) {
        // The gap stops at 0 when the distance reaches below it; with startIndex 0 it is empty and
        // the removal does nothing.
        const unsigned long gapStart = startIndex > distance ? startIndex - distance : 0;
        removeIndexesInRange(gapStart, startIndex - gapStart);
    }
    for (const Range& r : moved.m_ranges) {
        unsigned long first = r.first;
        unsigned long last = r.second;
        if (delta < 0) {
            // Indexes that would fall below 0 are dropped: by a distance of 4, [2, 7) becomes [0,
            // 3) and [1, 4) vanishes.
            if (last <= distance)
                continue;
            first = first > distance ? first - distance : 0;
            last -= distance;
        } else {
            // The min keeps the subtraction from wrapping for a huge distance. Past this test the
            // distance is below NotFound, so the sums that follow cannot overflow, and the end is
            // cut at NotFound.
            if (first >= NotFound - std::min(distance, NotFound))
                continue;
            first += distance;
            last = last > NotFound - distance ? NotFound : last + distance;
        }
        addIndexesInRange(first, last - first);
    }
}

IndexSet::const_iterator IndexSet::begin() const noexcept
{
    return m_ranges.empty() ? end() : const_iterator(this, 0, m_ranges.front().first);
}

IndexSet::const_iterator& IndexSet::const_iterator::operator++() noexcept
{
    // The end is exclusive, so reaching it means going on to the next range. After the last range
    // the index rests at 0 and the range number at the size of the vector.
    if (++m_index == m_set->m_ranges[m_range].second) {
        ++m_range;
        m_index = m_range < m_set->m_ranges.size() ? m_set->m_ranges[m_range].first : 0;
    }
    return *this;
}

} // namespace pf
