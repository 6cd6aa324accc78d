/*
 * Checks the search for crossings among chords. A line holds its two ends, optional indexes or
 * anchors, and a list of crossings ordered from its start; an event ties a line to one of its ends
 * for a sweep from top to bottom. The recording search is compared with a plain search of every
 * pair, and the event sweep is run on a case small enough to follow by hand. Crossed lines are
 * handed over as raw pointers, so the tests hold shared pointers to them while the lists are read.
 */
#include "CurvesTestSupport.h"
#include "curves/KRVSETEvent.h"
#include "curves/KRVSETLine.h"
#include "curves/KRVSweepCrossings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace {

using geometry_test::isNoPoint;

std::shared_ptr<KRVSETLine> makeSETLine(KRVPoint s, KRVPoint e)
{
    return std::make_shared<KRVSETLine>(s, e);
}

TEST(SETLineTest, ObjectIsIndexesOrAnchorsOrNothing)
{
    // A line made from nothing has no-points for ends, null objects and KRVNotFound for indexes,
    // so a missing value cannot be mistaken for index 0 or the origin.
    const KRVSETLine none;
    EXPECT_TRUE(isNoPoint(none.start()));
    EXPECT_TRUE(isNoPoint(none.end()));
    EXPECT_EQ(none.object1(), nullptr);
    EXPECT_EQ(none.index1(), KRVNotFound);
    EXPECT_EQ(none.selfIndex(), KRVNotFound);

    // Two numbers are kept as indexes and leave the objects null; two anchors, as in the chord
    // below, are kept as objects and leave the indexes at KRVNotFound.
    const KRVSETLine segment({0, 0, 0}, {1, 0, 0}, 3, 4);
    EXPECT_EQ(segment.index1(), 3);
    EXPECT_EQ(segment.index2(), 4);
    EXPECT_EQ(segment.object2(), nullptr);

    const auto a = curves_test::corner(0, 0), b = curves_test::corner(1, 0);
    const KRVSETLine chord({0, 0, 0}, {1, 0, 0}, a, b);
    EXPECT_EQ(chord.object1(), a);
    EXPECT_EQ(chord.object2(), b);
    EXPECT_EQ(chord.index2(), KRVNotFound);

    // A single number is the line's own index, separate from the pair of indexes above.
    EXPECT_EQ(KRVSETLine({0, 0, 0}, {1, 0, 0}, 9).selfIndex(), 9);
    EXPECT_EQ(segment.description(),
              QStringLiteral("start:{0.000000, 0.000000, 0.000000} end:{1.000000, 0.000000, "
                             "0.000000}"));
}

TEST(SETLineTest, AddCrossLineKeepsCrossingsInOrderFromStart)
{
    // Three vertical lines cross the horizontal one at x = 2, 5 and 8.
    const auto base = makeSETLine({0, 0, 0}, {10, 0, 0});
    const std::array<std::shared_ptr<KRVSETLine>, 3> crossers{makeSETLine({2, -1, 0}, {2, 1, 0}),
                                                              makeSETLine({5, -1, 0}, {5, 1, 0}),
                                                              makeSETLine({8, -1, 0}, {8, 1, 0})};
    // The array must start sorted, because next_permutation stops after the last ordering; from
    // here the loop goes through all six orders of insertion.
    std::array<int, 3> order{0, 1, 2};
    do {
        SCOPED_TRACE(::testing::PrintToString(order));
        // Each order gets a fresh line, since crossings left from the round before would add to
        // the count of three.
        KRVSETLine l({0, 0, 0}, {10, 0, 0});
        for (int k : order)
            ASSERT_TRUE(l.addCrossLine(crossers[k].get()));
        ASSERT_EQ(l.countOfCrossLine(), 3u);
        for (unsigned long k = 0; k < 3; ++k) {
            EXPECT_EQ(l.crossLineAtIndex(k), crossers[k].get());
            EXPECT_POINT_NEAR(l.crossPointAtIndex(k), KRVMakePoint(2 + 3.0 * k, 0));
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(SETLineTest, IncrementCrossFindsTheFirstEntryOfThatLine)
{
    auto l = makeSETLine({0, 0, 0}, {10, 0, 0});
    const auto near = makeSETLine({2, -1, 0}, {2, 1, 0}), far = makeSETLine({8, -1, 0}, {8, 1, 0});
    // This line does cross the long one, at (5, 0), but it is never added. The lookup below must
    // therefore go by the recorded entries and not by geometry.
    const auto stranger = makeSETLine({5, -1, 0}, {5, 1, 0});
    // The far line goes in first and still ends up at position 1, because the list is ordered by
    // distance from the start.
    l->addCrossLine(far.get());
    l->addCrossLine(near.get());
    EXPECT_EQ(l->incrementCross(near.get()), 0);
    EXPECT_EQ(l->incrementCross(far.get()), 1);
    EXPECT_EQ(l->incrementCross(stranger.get()), KRVNotFound);
    // Past the end of the list the line is null and the point is all zeros, not the no-point, so
    // the count or the null line has to be checked before the point is used.
    EXPECT_EQ(l->crossLineAtIndex(2), nullptr);
    EXPECT_EQ(l->crossPointAtIndex(2), KRVPoint{});

    // Removing an entry closes the gap: the far line moves from position 1 to 0, so positions
    // taken earlier no longer hold.
    l->removeCrossLine(near.get());
    EXPECT_EQ(l->incrementCross(far.get()), 0);
}

// A line that does not cross would be recorded at the no-point, a million light years down
// the chord, and a walk would turn there.
TEST(SETLineTest, AddCrossLineRefusesALineThatDoesNotCross)
{
    auto l = makeSETLine({0, 0, 0}, {10, 0, 0});
    const auto apart = makeSETLine({0, 5, 0}, {10, 5, 0});
    EXPECT_FALSE(l->addCrossLine(apart.get()));
    // A null line is refused even when a crossing point comes with it, and neither refusal leaves
    // an entry behind.
    EXPECT_FALSE(l->addCrossLine(nullptr, {1, 0, 0}));
    EXPECT_FALSE(l->hasCross());
}

// Two chords by their ends, and whether they are expected to cross when asked from either side.
struct CrossRow {
    const char* name;
    KRVPoint s1, e1, s2, e2;
    bool crosses;
};

TEST(SETLineTest, ChordsSharingAnEndNeverCross)
{
    // Chords that follow one another in an outline meet at their common end, and that must not
    // count as a crossing. An end that touches the inside of the other chord does count, as at (5,
    // 0). The shared end is judged with a tolerance: 10 and 10.000001 are the same end.
    const CrossRow rows[] = {
        {"crossing in the middle", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"touching away from the ends", {0, 0}, {10, 0}, {5, 0}, {5, 5}, true},
        {"following chords", {0, 0}, {10, 0}, {10, 0}, {10, 10}, false},
        {"same start", {0, 0}, {10, 0}, {0, 0}, {0, 10}, false},
        {"ends within 1e-5", {0, 0}, {10, 0}, {10.000001, 0}, {10, 10}, false},
        {"overlapping along a line from a shared end", {0, 0}, {10, 0}, {0, 0}, {5, 0}, false},
        {"turning back over itself", {0, 0}, {10, 0}, {10, 0}, {3, 0}, false},
        {"apart", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
    };
    for (const CrossRow& row : rows) {
        SCOPED_TRACE(row.name);
        const KRVSETLine a(row.s1, row.e1), b(row.s2, row.e2);
        // The question is put both ways round because the search asks it from each line of a pair,
        // and the two answers have to agree.
        EXPECT_EQ(!isNoPoint(a.corssPointFromSETLine(b)), row.crosses);
        EXPECT_EQ(!isNoPoint(b.corssPointFromSETLine(a)), row.crosses);
    }
}

// The search of every pair with every other, as the sweep over boxes must reproduce it.
void recordCrossingsOfEveryPair(const std::vector<std::shared_ptr<KRVSETLine>>& lines)
{
    // Each pair is visited in both orders, so that both lines record the crossing in their own
    // lists.
    for (const auto& a : lines) {
        for (const auto& b : lines) {
            // Chords with the same first anchor belong to one piece and are passed over. The null
            // check matters: without it, all lines without anchors would count as one piece and
            // never be compared.
            if (a == b || (a->object1() && a->object1() == b->object1()))
                continue;
            const KRVPoint x = a->corssPointFromSETLine(*b);
            if (!isNoPoint(x))
                a->addCrossLine(b.get(), x);
        }
    }
}

// Makes new lines with the same ends and anchors but no crossings. Recording writes into the
// lines, so each search needs its own set.
std::vector<std::shared_ptr<KRVSETLine>>
copiesOf(const std::vector<std::shared_ptr<KRVSETLine>>& lines)
{
    std::vector<std::shared_ptr<KRVSETLine>> copies;
    for (const auto& l : lines)
        copies.push_back(
            std::make_shared<KRVSETLine>(l->start(), l->end(), l->object1(), l->object2()));
    return copies;
}

TEST(SETLineTest, RecordCrossingsMatchesTheSearchOfEveryPair)
{
    // The fixed seed makes a failing round repeatable, and the trace below names it.
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> coordinate(0, 20);
    std::uniform_int_distribution<int> grid(0, 6);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // A ring of chords, half of them on a coarse grid so that shared ends, touching and
        // collinear overlaps are common; every fifth chord starts a new piece.
        std::vector<std::shared_ptr<KRVSETLine>> lines;
        std::shared_ptr<KRVAnchor> piece;
        KRVPoint previous{coordinate(random), coordinate(random), 0};
        for (int k = 0; k < 60; ++k) {
            // The new anchor only marks the piece; its position plays no part in the chords. Sixty
            // chords make twelve pieces of five.
            if (k % 5 == 0)
                piece = curves_test::corner(k, 0);
            const KRVPoint next = round % 2
                                      ? KRVPoint{coordinate(random), coordinate(random), 0}
                                      : KRVPoint{double(grid(random)), double(grid(random)), 0};
            lines.push_back(std::make_shared<KRVSETLine>(previous, next, piece, piece));
            previous = next;
        }
        // The copies must be taken before either search runs, and they keep the order of the lines
        // so that results can be matched by position.
        const auto expected = copiesOf(lines);
        recordCrossingsOfEveryPair(expected);
        EXPECT_EQ(KRVRecordCrossingsOfLines(lines),
                  std::any_of(expected.begin(), expected.end(),
                              [](const auto& l) { return l->hasCross(); }));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i]->countOfCrossLine(), expected[i]->countOfCrossLine()) << i;
            for (unsigned long k = 0; k < lines[i]->countOfCrossLine(); ++k) {
                // The two searches worked on different objects, so their pointers can't be
                // compared. Each crossed line is turned into its position in its own list, and the
                // positions are compared instead.
                const auto at = [&](const auto& list, const KRVSETLine* l) {
                    return std::find_if(list.begin(), list.end(),
                                        [l](const auto& x) { return x.get() == l; }) -
                           list.begin();
                };
                EXPECT_EQ(at(lines, lines[i]->crossLineAtIndex(k)),
                          at(expected, expected[i]->crossLineAtIndex(k)));
                EXPECT_EQ(lines[i]->crossPointAtIndex(k), expected[i]->crossPointAtIndex(k));
            }
        }
    }
}

TEST(SETLineTest, RecordCrossingsSkipsChordsOfOnePieceAndNonFiniteChords)
{
    // The first two chords cross at (5, 5) but share their anchors, so they are skipped. The third
    // has a start that is not a number, and the short upright one at x = 5 stays well below both
    // diagonals, so nothing is recorded.
    const auto a = curves_test::corner(0, 0), b = curves_test::corner(1, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::shared_ptr<KRVSETLine>> lines{
        std::make_shared<KRVSETLine>(KRVPoint{0, 0, 0}, KRVPoint{10, 10, 0}, a, b),
        std::make_shared<KRVSETLine>(KRVPoint{0, 10, 0}, KRVPoint{10, 0, 0}, a, b),
        std::make_shared<KRVSETLine>(KRVPoint{nan, 0, 0}, KRVPoint{5, 10, 0}),
        std::make_shared<KRVSETLine>(KRVPoint{5, -1, 0}, KRVPoint{5, 1, 0}),
    };
    EXPECT_FALSE(KRVRecordCrossingsOfLines(lines));

    // The level line at y = 0.5 meets the diagonals at x = 0.5 and 9.5 and the upright at x = 5,
    // which makes its three crossings. The chord that is not finite still has none.
    lines.push_back(std::make_shared<KRVSETLine>(KRVPoint{0, 0.5, 0}, KRVPoint{10, 0.5, 0}));
    EXPECT_TRUE(KRVRecordCrossingsOfLines(lines));
    EXPECT_EQ(lines[2]->countOfCrossLine(), 0u);
    EXPECT_EQ(lines[3]->countOfCrossLine(), 1u);
    EXPECT_EQ(lines[4]->countOfCrossLine(), 3u);
}

TEST(SETEventTest, TakesTheLineOnlyAtAnEnd)
{
    // An event accepts its line only if its point is one of the line's ends, within a small
    // tolerance: 0.000001 off the end still counts, while (5, 0) on the middle of the chord leaves
    // the event without a line. isNew() tells the start from the end.
    const auto l = makeSETLine({0, 0, 0}, {10, 0, 0});
    const KRVSETEvent atStart({0, 0, 0}, l), atEnd({10, 0.000001, 0}, l), between({5, 0, 0}, l);
    EXPECT_EQ(atStart.line(), l);
    EXPECT_TRUE(atStart.isNew());
    EXPECT_EQ(atEnd.line(), l);
    EXPECT_FALSE(atEnd.isNew());
    EXPECT_EQ(between.line(), nullptr);
    EXPECT_TRUE(isNoPoint(KRVSETEvent().eventPoint()));

    // Equal by line, whatever the points.
    EXPECT_TRUE(atStart.isEqual(atEnd));
    EXPECT_FALSE(atStart.isEqual(between));
    // The ends are the same but the object is another one, so the events differ: equality goes by
    // which line it is, not by its coordinates.
    const KRVSETEvent otherLine({0, 0, 0}, makeSETLine({0, 0, 0}, {10, 0, 0}));
    EXPECT_FALSE(atStart.isEqual(otherLine));

    // Two different answers stand for no crossing: all zeros when the asking event has no line,
    // and the no-point when only the neighbour lacks one.
    EXPECT_EQ(between.crossPointWithNearEvent(atStart), KRVPoint{});
    EXPECT_TRUE(isNoPoint(atStart.crossPointWithNearEvent(between)));
}

TEST(SweepCrossingsTest, ComparisonsAreThreeWay)
{
    // The sweep runs downwards, so the event at height 5 sorts before the one at height 0.
    const auto l = makeSETLine({0, 5, 0}, {10, 0, 0});
    const KRVSETEvent high({0, 5, 0}, l), low({10, 0, 0}, l);
    EXPECT_EQ(KRVCompareSweepEvents(high, low), -1);
    EXPECT_EQ(KRVCompareSweepEvents(low, high), 1);
    // This start lies at height 0, level with the end event above. At equal height an end comes
    // before a start.
    const KRVSETEvent begins({0, 0, 0}, makeSETLine({0, 0, 0}, {1, 1, 0}));
    const KRVSETEvent alsoBegins({3, 0, 0}, makeSETLine({3, 0, 0}, {4, 1, 0}));
    EXPECT_EQ(KRVCompareSweepEvents(begins, low), 1);
    EXPECT_EQ(KRVCompareSweepEvents(low, begins), -1);
    // Two events of one kind at one height are equal both ways round.
    EXPECT_EQ(KRVCompareSweepEvents(begins, alsoBegins), 0);
    EXPECT_EQ(KRVCompareSweepEvents(alsoBegins, begins), 0);

    // Lines that start at one height are ordered from left to right, here x = 0 before x = 3.
    EXPECT_EQ(KRVCompareSweepLines(begins, alsoBegins), -1);
    EXPECT_EQ(KRVCompareSweepLines(alsoBegins, begins), 1);
    // Taken at its end: a start that is not a number equals no point.
    const KRVSETEvent nanLine({1, 1, 0}, makeSETLine({std::nan(""), 0, 0}, {1, 1, 0}));
    // Without a line the comparisons below would test something else, so the test stops here if
    // the event did not take it. The broken chord must still get a definite place, after the
    // other, whichever way round it is asked.
    ASSERT_NE(nanLine.line(), nullptr);
    EXPECT_EQ(KRVCompareSweepLines(nanLine, begins), 1);
    EXPECT_EQ(KRVCompareSweepLines(begins, nanLine), -1);
}

TEST(SweepCrossingsTest, NeighboursInTheActiveListAreCrossed)
{
    // Two diagonals of a square, swept from the top down.
    const auto falling = makeSETLine({0, 10, 0}, {10, 0, 0}),
               rising = makeSETLine({10, 10, 0}, {0, 0, 0});
    // The events have to be handed over already sorted: heights 10, 10, 0, 0, with both starts
    // ahead of both ends. Each line appears twice, and its two events share one object, so a
    // change to the line is seen from both.
    const std::vector<std::shared_ptr<KRVSETEvent>> events{
        std::make_shared<KRVSETEvent>(KRVPoint{0, 10, 0}, falling),
        std::make_shared<KRVSETEvent>(KRVPoint{10, 10, 0}, rising),
        std::make_shared<KRVSETEvent>(KRVPoint{10, 0, 0}, falling),
        std::make_shared<KRVSETEvent>(KRVPoint{0, 0, 0}, rising),
    };
    std::vector<KRVSweepCrossing> crossings;
    EXPECT_EQ(KRVFindCrossingsBySweep(events, crossings), 1);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_POINT_NEAR(crossings[0].cross, KRVMakePoint(5, 5));
    // The crossing is reported by the event that came second, with the line that was already
    // active as its neighbour.
    EXPECT_EQ(crossings[0].event, events[1]);
    EXPECT_EQ(crossings[0].nearEvent, events[0]);
    // Both lines now start at the crossing.
    EXPECT_POINT_NEAR(falling->start(), KRVMakePoint(5, 5));
    EXPECT_POINT_NEAR(rising->start(), KRVMakePoint(5, 5));
}

} // namespace
