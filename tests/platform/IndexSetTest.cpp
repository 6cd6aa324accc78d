/*
 * Exercises a set of unsigned indexes that is handled as sorted, half-open ranges. PrintTo sits in
 * namespace pf so that googletest finds it by argument-dependent lookup and prints a failed
 * comparison as ranges. Several tests change one set step by step, so an edit to an early step
 * also alters what the later checks start from. NotFound plays two parts: it is the answer for "no
 * such index" and the lowest value that can't be a member.
 */
#include "platform/IndexSet.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <ostream>

namespace pf {
void PrintTo(const IndexSet& set, std::ostream* os)
{
    // By range: a set may hold billions of indexes.
    *os << "{";
    const char* separator = "";
    for (const auto& [first, end] : set.ranges()) {
        *os << separator << first;
        // The end is exclusive: the range from 1 to 6 prints as 1-5, and the range from 4 to 5 as
        // a plain 4.
        if (end - first > 1)
            *os << "-" << end - 1;
        separator = ", ";
    }
    *os << "}";
}
} // namespace pf

using pf::IndexSet;
using pf::NotFound;

namespace {

TEST(IndexSetTest, addingMergesRanges)
{
    IndexSet set{1, 2, 3, 5};
    EXPECT_EQ(set.count(), 4u);
    set.addIndex(4);
    EXPECT_EQ(set, IndexSet::fromRange(1, 5));
    set.addIndexesInRange(10, 3);
    set.addIndexesInRange(20, 2);
    // Bridges 1-5, 10-12 and 20-21 into one range.
    set.addIndexesInRange(4, 17);
    EXPECT_EQ(set, IndexSet::fromRange(1, 21));
    // An empty range adds nothing. Had index 0 slipped in, firstIndex() would answer 0.
    set.addIndexesInRange(0, 0);
    EXPECT_EQ(set.firstIndex(), 1u);
    EXPECT_EQ(IndexSet::fromList({5, 1, 3, 1}).toList(), (QList<unsigned long>{1, 3, 5}));

    // Growing one range among others, at either end, leaves its neighbours as they are.
    IndexSet among = IndexSet::fromList({1, 2, 3, 10, 11, 20, 21});
    // 12 and 9 extend 10-11 at its two ends, 6 touches no range and becomes one of its own, and
    // 18-19 joins the front of 20-21.
    among.addIndex(12);
    among.addIndex(9);
    among.addIndex(6);
    among.addIndexesInRange(18, 2);
    EXPECT_EQ(among.toList(), (QList<unsigned long>{1, 2, 3, 6, 9, 10, 11, 12, 18, 19, 20, 21}));
    EXPECT_EQ(among.count(), 12u);
}

TEST(IndexSetTest, removingSplitsRanges)
{
    // The second argument is a count, not an end: the set holds 0 to 9, and removing 4 indexes
    // from 3 on takes out 3 to 6.
    IndexSet set = IndexSet::fromRange(0, 10);
    set.removeIndexesInRange(3, 4);
    EXPECT_EQ(set, (IndexSet{0, 1, 2, 7, 8, 9}));
    set.addIndexesInRange(20, 5);
    // Cuts the end of 0-2, all of 7-9 and the start of 20-24.
    set.removeIndexesInRange(2, 20);
    EXPECT_EQ(set, (IndexSet{0, 1, 22, 23, 24}));
    set.removeIndex(23);
    set.removeIndex(100);
    EXPECT_EQ(set, (IndexSet{0, 1, 22, 24}));
    set.removeAllIndexes();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(set, IndexSet());
}

TEST(IndexSetTest, queries)
{
    const IndexSet set{2, 3, 7};
    struct Row {
        unsigned long index;
        bool contains;
        unsigned long greater;
        unsigned long less;
    };
    // The index asked about need not be a member: 5 lies in the gap and finds 7 above it and 3
    // below. NotFound acts as a position past the last index, so the query below it answers 7.
    const Row rows[] = {
        {0, false, 2, NotFound},
        {2, true, 3, NotFound},
        {3, true, 7, 2},
        {5, false, 7, 3},
        {7, true, NotFound, 3},
        {100, false, NotFound, 7},
        {NotFound, false, NotFound, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(set.containsIndex(row.index), row.contains);
        EXPECT_EQ(set.indexGreaterThanIndex(row.index), row.greater);
        EXPECT_EQ(set.indexLessThanIndex(row.index), row.less);
    }
    EXPECT_EQ(set.firstIndex(), 2u);
    EXPECT_EQ(set.lastIndex(), 7u);

    const IndexSet empty;
    EXPECT_EQ(empty.count(), 0u);
    EXPECT_EQ(empty.firstIndex(), NotFound);
    EXPECT_EQ(empty.lastIndex(), NotFound);
    EXPECT_EQ(empty.indexGreaterThanIndex(0), NotFound);
    EXPECT_EQ(NotFound, static_cast<unsigned long>(LONG_MAX));
}

TEST(IndexSetTest, shiftIndexesStartingAtIndex)
{
    struct Row {
        const char* name;
        IndexSet set;
        unsigned long start;
        long delta;
        IndexSet expected;
    };
    // After a left shift by n, the n indexes below the start are gone too: with start 5 and delta
    // -3, indexes 2 to 4 are cleared, 5 and 9 land on 2 and 6, and 0 stays. LONG_MIN needs care
    // because its magnitude doesn't fit a long, so plain negation would overflow.
    const Row rows[] = {
        {"right shift opens a gap", {1, 2, 5, 6}, 2, 3, {1, 5, 8, 9}},
        {"left shift removes the indexes it lands on", {0, 4, 5, 9}, 5, -3, {0, 2, 6}},
        {"closing up after a removal", {1, 2, 3, 5, 6}, 4, -1, {1, 2, 4, 5}},
        {"left shift clears the gap even with nothing to move", {1, 8}, 10, -3, {1}},
        {"indexes pushed below zero are dropped", {1, 3, 7}, 3, -5, {2}},
        {"indexes pushed to NotFound are dropped", {5, NotFound - 2}, 0, 2, {7}},
        {"a range straddling the start", IndexSet::fromRange(0, 6), 3, 2, {0, 1, 2, 5, 6, 7}},
        {"delta 0", {1, 2}, 0, 0, {1, 2}},
        {"huge left shift", {1, 5}, 5, LONG_MIN, {}},
        {"huge right shift", {1, 5}, 5, LONG_MAX, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IndexSet set = row.set;
        set.shiftIndexesStartingAtIndex(row.start, row.delta);
        EXPECT_EQ(set, row.expected);
    }
}

TEST(IndexSetTest, indexesFromBrokenInputAreRefused)
{
    IndexSet set;
    set.addIndex(NotFound);
    // This range would reach NotFound, so it is refused whole: NotFound - 1, valid by itself,
    // isn't added either.
    set.addIndexesInRange(NotFound - 1, 2);
    // 5 + ULONG_MAX wraps round to 4, so an end computed without a check would lie below its
    // start.
    set.addIndexesInRange(5, ULONG_MAX);
    EXPECT_TRUE(set.isEmpty());
    set.addIndex(NotFound - 1);
    EXPECT_EQ(set.lastIndex(), NotFound - 1);
    EXPECT_EQ(set.indexGreaterThanIndex(NotFound - 2), NotFound - 1);
    // A removal that reaches NotFound is refused in the same way, and the one member stays.
    set.removeIndexesInRange(NotFound - 1, 2);
    EXPECT_EQ(set.count(), 1u);
}

TEST(IndexSetTest, iterationAndLargeRanges)
{
    QList<unsigned long> seen;
    for (unsigned long index : IndexSet{9, 3, 4, 0})
        seen.append(index);
    EXPECT_EQ(seen, (QList<unsigned long>{0, 3, 4, 9}));
    const IndexSet empty;
    EXPECT_EQ(empty.begin(), empty.end());

    // A billion indexes are one range.
    IndexSet large = IndexSet::fromRange(0, 1'000'000'000);
    large.removeIndex(500'000'000);
    EXPECT_EQ(large.count(), 999'999'999u);
    EXPECT_EQ(large.indexGreaterThanIndex(499'999'999), 500'000'001u);
}

TEST(IndexSetTest, travelsInAQVariant)
{
    const IndexSet set{1, 4};
    EXPECT_EQ(QVariant::fromValue(set).value<IndexSet>(), set);
}

} // namespace
