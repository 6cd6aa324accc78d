/*
 * Checks a grid that files segments by their boxes and, for a query box, offers the indices of
 * filed segments that may meet it. The expected answer comes from comparing the query with the
 * filed segments one by one, on random outlines, on boxes that only touch, on extreme queries and
 * on short or empty lists. The check is one-sided: an extra offer is allowed, a missed segment, a
 * repeat or a wrong order is not.
 */
#include "BOTestSupport.h"

#include "boolean/bo/BOSegmentGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using bo_test::GridValueGuard;
using Segments = std::vector<std::shared_ptr<BOSegment>>;

BOSegmentGrid::SegmentArray pointers(const Segments& segments)
{
    // The list holds bare pointers, so the shared segments must outlive the grid built from it.
    BOSegmentGrid::SegmentArray list;
    for (const auto& s : segments)
        list.push_back(s.get());
    return list;
}

std::shared_ptr<BOSegment> boxedLine(KRVPoint a, KRVPoint b)
{
    auto s = BOSegment::makeLine(a, b);
    // With no margin the box is exactly the extent of the line, so boxes meant to touch share just
    // a border and do not overlap.
    s->makeBoundsWithMargin(0);
    return s;
}

bool boxesMeet(const BOSegment& a, const BOSegment& b)
{
    // Equality counts as meeting, which also covers upright and level lines, whose boxes have no
    // width or no height.
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() &&
           b.minY() <= a.maxY();
}

// Every filed segment whose box meets or touches the query's is offered, each once and in
// the filed list's order.
void expectOffersEveryMeeting(const Segments& filed, const Segments& queries)
{
    BOSegmentGrid grid(pointers(filed), pointers(queries));
    for (std::size_t q = 0; q < queries.size(); ++q) {
        const auto& found = grid.near(BOSegmentGrid::boxOf(*queries[q]));
        // Sorted order is needed by the binary search below as well. Together with the check for
        // equal neighbours it means the indices strictly rise.
        ASSERT_TRUE(std::is_sorted(found.begin(), found.end())) << "query " << q;
        ASSERT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << "query " << q;
        for (std::size_t j = 0; j < filed.size(); ++j) {
            if (boxesMeet(*filed[j], *queries[q])) {
                ASSERT_TRUE(std::binary_search(found.begin(), found.end(), std::uint32_t(j)))
                    << "query " << q << " misses segment " << j;
            }
        }
    }
}

// Short pieces of an outline with a few long edges among them, in no order.
Segments mixedSegments(unsigned seed, int count, KRVPoint offset)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(0, 200), step(-0.5, 0.5), wide(-150, 150);
    std::uniform_int_distribution<int> kind(0, 19);
    Segments segments;
    for (int i = 0; i < count; ++i) {
        const KRVPoint a{offset.x + place(random), offset.y + place(random), 0};
        // One value in twenty gives a long edge, about 30 among 600, reaching up to 150 each way
        // where the short ones reach 0.5.
        const bool longEdge = kind(random) == 0;
        const KRVPoint b = longEdge ? KRVPoint{a.x + wide(random), a.y + wide(random), 0}
                                    : KRVPoint{a.x + step(random), a.y + step(random), 0};
        segments.push_back(boxedLine(a, b));
    }
    return segments;
}

TEST(BOSegmentGridTest, OffersEverySegmentWhoseBoxMeetsTheQuery)
{
    GridValueGuard guard;
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        expectOffersEveryMeeting(mixedSegments(seed, 600, {0, 0, 0}),
                                 mixedSegments(seed + 100, 600, {30, -20, 0}));
    }
}

TEST(BOSegmentGridTest, BoxesThatOnlyTouchAreOffered)
{
    GridValueGuard guard;
    // A chain of upright and level edges on whole numbers: every box touches its
    // neighbours' along a side or at a corner, the lines the cells are cut at.
    Segments chain;
    for (int i = 0; i < 40; ++i) {
        const double x = i % 2 ? i - 1 : i;
        // Odd i gives a level edge and even i an upright one, both ending at (i, i): i = 1 runs
        // from (0, 1) to (1, 1), i = 2 from (2, 1) to (2, 2).
        chain.push_back(i % 2 ? boxedLine({x, double(i), 0}, {x + 1, double(i), 0})
                              : boxedLine({x, double(i - 1), 0}, {x, double(i), 0}));
    }
    Segments queries;
    // Query 1 runs from (1, 1) to (2, 1) and shares only the point (1, 1) with chain edge 1 and
    // (2, 1) with edge 2. A strict comparison would lose both.
    for (int i = 0; i < 40; ++i)
        queries.push_back(boxedLine({double(i), double(i), 0}, {double(i + 1), double(i), 0}));
    expectOffersEveryMeeting(chain, queries);
}

TEST(BOSegmentGridTest, QueriesFarOutsideAndOverEverythingAreAnswered)
{
    GridValueGuard guard;
    const Segments filed = mixedSegments(7, 200, {0, 0, 0});
    // The filed segments stay within -150 to 350, so the first two queries meet none of them,
    // while the third covers the whole list and must be offered all 200.
    const Segments queries{boxedLine({-1e6, -1e6, 0}, {-1e6 + 1, -1e6 + 1, 0}),
                           boxedLine({1e6, 1e6, 0}, {1e6 + 1, 1e6 + 1, 0}),
                           boxedLine({-1e6, -1e6, 0}, {1e6, 1e6, 0})};
    expectOffersEveryMeeting(filed, queries);
    // A list too short for cells of its own.
    expectOffersEveryMeeting(mixedSegments(8, 5, {0, 0, 0}), queries);
}

TEST(BOSegmentGridTest, AnEmptyListOffersNothing)
{
    GridValueGuard guard;
    const Segments queries{boxedLine({0, 0, 0}, {1, 1, 0})};
    BOSegmentGrid grid({}, pointers(queries));
    EXPECT_TRUE(grid.near(BOSegmentGrid::boxOf(*queries[0])).empty());
}

} // namespace
