#pragma once

#include <QList>
#include <QMetaType>

#include <climits>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace pf {

// "No index": what index queries answer when there is none.
inline constexpr unsigned long NotFound = LONG_MAX;

// An ordered set of indexes kept as sorted, disjoint, non-adjacent ranges, so
// that a selection of a million consecutive points costs one range.
//
// Valid indexes are 0 to NotFound - 1. Adding or removing NotFound or beyond,
// or a range reaching past it, is refused as a whole (a debug message, no
// change): such indexes come only from broken input.
class IndexSet {
public:
    IndexSet() = default;
    IndexSet(std::initializer_list<unsigned long> indexes);
    static IndexSet fromRange(unsigned long location, unsigned long length);
    static IndexSet fromList(const QList<unsigned long>& indexes);
    QList<unsigned long> toList() const;

    void addIndex(unsigned long index);
    void addIndexesInRange(unsigned long location, unsigned long length);
    void addIndexes(const IndexSet& other);
    void removeIndex(unsigned long index);
    void removeIndexesInRange(unsigned long location, unsigned long length);
    void removeAllIndexes() noexcept { m_ranges.clear(); }

    bool containsIndex(unsigned long index) const noexcept;
    bool isEmpty() const noexcept { return m_ranges.empty(); }
    unsigned long count() const noexcept;

    // NotFound when there is no such index.
    unsigned long firstIndex() const noexcept;
    unsigned long lastIndex() const noexcept;
    unsigned long indexGreaterThanIndex(unsigned long index) const noexcept;
    unsigned long indexLessThanIndex(unsigned long index) const noexcept;

    // Moves every index >= startIndex by delta. Shifting right leaves a gap of
    // delta free indexes at startIndex; shifting left first removes the
    // indexes in [startIndex - |delta|, startIndex) that the moved ones land
    // on. Indexes that would fall below 0 or reach NotFound are dropped.
    void shiftIndexesStartingAtIndex(unsigned long startIndex, long delta);

    friend bool operator==(const IndexSet&, const IndexSet&) = default;

    // The indexes as half-open ranges [first, second): ascending, never empty,
    // never touching. What writers and bulk edits walk, since one range may
    // hold billions of indexes.
    using Range = std::pair<unsigned long, unsigned long>;
    const std::vector<Range>& ranges() const noexcept { return m_ranges; }

    // Walks the indexes one by one in ascending order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = unsigned long;
        using difference_type = std::ptrdiff_t;
        using pointer = const unsigned long*;
        using reference = unsigned long;

        const_iterator() = default;
        unsigned long operator*() const noexcept { return m_index; }
        const_iterator& operator++() noexcept;
        const_iterator operator++(int) noexcept
        {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        friend class IndexSet;
        const_iterator(const IndexSet* set, std::size_t range, unsigned long index)
            : m_set(set), m_range(range), m_index(index)
        {
        }
        const IndexSet* m_set = nullptr;
        std::size_t m_range = 0;
        unsigned long m_index = 0;
    };
    const_iterator begin() const noexcept;
    const_iterator end() const noexcept { return const_iterator(this, m_ranges.size(), 0); }

private:
    std::vector<Range> m_ranges;
};

} // namespace pf

Q_DECLARE_METATYPE(pf::IndexSet)
