#include "platform/TrivialVector.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

struct Pair {
    quint32 key;
    double value;
};

} // namespace

// Growing moves the block (by remapping once it is large): what was added stays, in order.
TEST(TrivialVector, KeepsWhatWasAddedThroughEveryGrowth)
{
    pf::TrivialVector<Pair> pairs;
    constexpr quint32 count = 3000000; // tens of megabytes: realloc remaps such blocks
    for (quint32 i = 0; i < count; ++i)
        pairs.push_back({i, i * 0.5});
    ASSERT_EQ(pairs.size(), count);
    for (quint32 i = 0; i < count; i += 997) {
        EXPECT_EQ(pairs[i].key, i);
        EXPECT_EQ(pairs[i].value, i * 0.5);
    }
    EXPECT_EQ(pairs.back().key, count - 1);
}

TEST(TrivialVector, AppendsRangesAndResizesWithZeros)
{
    pf::TrivialVector<quint64> numbers;
    std::vector<quint64> range(1000);
    std::iota(range.begin(), range.end(), 1);
    numbers.append(range.begin(), range.end());
    numbers.append(range.begin(), range.begin()); // nothing
    numbers.resize(10);
    EXPECT_EQ((std::vector<quint64>(numbers.begin(), numbers.end())),
              (std::vector<quint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Grown again, the elements beyond the old size are zero, not what was there before.
    numbers.resize(12);
    EXPECT_EQ(numbers[10], 0u);
    EXPECT_EQ(numbers[11], 0u);

    pf::TrivialVector<quint64> moved = std::move(numbers);
    EXPECT_EQ(moved.size(), 12u);
    EXPECT_TRUE(numbers.empty());
    numbers.push_back(7); // a moved-from vector is usable
    EXPECT_EQ(numbers[0], 7u);
}
