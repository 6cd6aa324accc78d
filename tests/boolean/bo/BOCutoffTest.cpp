/*
 * Cuts polygons and open point runs along the horizontal line y = 0 and checks the pieces that
 * come back. The shape becomes one BOArea and the line a second one; the cut changes the shape's
 * area in place, so the tests read the pieces from that same area afterwards, as point lists,
 * curve rings or single segments. The returned number tells a cut from a miss, which gives -1. The
 * sign of the shoelace area gives the direction of a ring: negative is clockwise, positive
 * counter-clockwise.
 */
#include "BOTestSupport.h"

#include "boolean/BooleanAreaSupport.h"
#include "boolean/KRVBooleanFailure.h"
#include "boolean/bo/BOEdge.h"
#include "boolean/gb/GBTestSupport.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using boolean_test::shoelace;

using namespace bo_test;
using boolean_test::ringArea;
using gbtest::polygon;
using gbtest::rect;

class BOCutoffTest : public ::testing::Test {
    // As a fixture member the guard is in force before a test body builds its first segment, and
    // it is released only after the body ends.
    GridValueGuard grid;
};

std::vector<KRVPoint> pointsOf(const KRVVertexes& list)
{
    return list.vertexes();
}

// Whether the two closed point lists are the same ring, starting anywhere.
bool sameRing(std::vector<KRVPoint> got, const std::vector<KRVPoint>& expected)
{
    // The comparison below reads as many points from expected as got holds, so unequal lengths
    // must be turned away first. Two empty lists pass this check but skip the loop, and so count
    // as different.
    if (got.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The turn comes before the comparison, so the order as given is tried last, after
        // got.size() turns. Only the start may differ: a square listed the other way round does
        // not match, so callers check the direction as well.
        std::rotate(got.begin(), got.begin() + 1, got.end());
        if (std::equal(got.begin(), got.end(), expected.begin(), [](KRVPoint a, KRVPoint b) {
                return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
            }))
            return true;
    }
    return false;
}

// The closed cut of a polygon along y = 0, flat.
std::shared_ptr<BOArea> cutPolygon(const std::shared_ptr<KRVShape>& shape, std::int64_t& answer,
                                   bool curve = false)
{
    auto area = BOArea::makeWithShape(shape, 1);
    // A new line is made per call because a line serves a single cut; using it again throws.
    auto line = BOArea::makeForCutoff(0);
    answer = area->cutoffBooleanOperation(*line, curve, false);
    return area;
}

} // namespace

TEST_F(BOCutoffTest, ASquareFallsIntoTwoClockwisePiecesClosedByTheLine)
{
    std::int64_t answer = 0;
    const auto area = cutPolygon(polygon(rect(1, -1, 3, 1)), answer);
    // A closed shape answers 1 here although its outline meets the line twice, at x = 1 and x = 3.
    // Open runs answer with the number of crossings instead.
    EXPECT_EQ(answer, 1);
    const auto pieces = area->krvVertexesArray();
    ASSERT_EQ(pieces.size(), 2u);
    const std::vector<KRVPoint> lower = {{1, 0, 0}, {3, 0, 0}, {3, -1, 0}, {1, -1, 0}};
    const std::vector<KRVPoint> upper = {{3, 0, 0}, {1, 0, 0}, {1, 1, 0}, {3, 1, 0}};
    const auto a = pointsOf(*pieces[0]), b = pointsOf(*pieces[1]);
    // The order of the two pieces is left open. Their use of the line is not: the lower piece runs
    // along it from x = 1 to 3, the upper one back from 3 to 1, which keeps both clockwise.
    EXPECT_TRUE((sameRing(a, lower) && sameRing(b, upper)) ||
                (sameRing(a, upper) && sameRing(b, lower)));
    for (const auto& piece : pieces) {
        EXPECT_TRUE(piece->isPathClosed());
        EXPECT_LT(shoelace(pointsOf(*piece)), 0) << "clockwise";
    }
}

TEST_F(BOCutoffTest, TheStretchOfTheLineIsAStraightCubicWithCurves)
{
    std::int64_t answer = 0;
    const auto area = cutPolygon(polygon(rect(1, -1, 3, 1)), answer, true);
    ASSERT_EQ(answer, 1);
    int stretches = 0;
    for (const auto& v : area->vectors())
        for (const auto& s : v->curves()) {
            const auto p = s->ptr();
            EXPECT_TRUE(s->isCurve());
            // A cut side of the square has only one end on the line, so having both ends at y = 0
            // singles out the stretches that close the pieces. There is one per piece, hence two
            // in total.
            if (p[0].y == 0 && p[3].y == 0) {
                ++stretches;
                EXPECT_EQ(p[1], p[0]);
                EXPECT_EQ(p[2], p[3]);
            }
        }
    EXPECT_EQ(stretches, 2);
    // Both pieces together are the square.
    double total = 0;
    for (const auto& ring : area->krvCurvesArray())
        total += ringArea(*ring);
    EXPECT_NEAR(total, 4, 1e-9);
}

TEST_F(BOCutoffTest, AHoleTheLineMissesIsHandedOnFirst)
{
    std::int64_t answer = 0;
    const auto area = cutPolygon(polygon(rect(-10, -10, 10, 10), {rect(-5, 2, 5, 6)}), answer);
    EXPECT_EQ(answer, 1);
    const auto rings = area->krvVertexesArray();
    ASSERT_EQ(rings.size(), 3u);
    // The hole, as it was (counter-clockwise), then the two halves.
    EXPECT_GT(shoelace(pointsOf(*rings[0])), 0);
    EXPECT_NEAR(shoelace(pointsOf(*rings[0])), 40, 1e-9);
    EXPECT_NEAR(shoelace(pointsOf(*rings[1])), -200, 1e-9);
    // The hole is 10 by 4 and lies wholly in the upper half, yet both halves measure 20 by 10 =
    // 200 and neither 160: the hole stays a ring of its own and is not taken off the half around
    // it.
    EXPECT_NEAR(shoelace(pointsOf(*rings[2])), -200, 1e-9);
}

TEST_F(BOCutoffTest, AShapeTheLineMissesIsLeftAlone)
{
    std::int64_t answer = 0;
    const auto area = cutPolygon(polygon(rect(1, 1, 3, 3)), answer);
    EXPECT_EQ(answer, -1);
    // A miss leaves the single contour with its four sides, so the area can still be used uncut.
    ASSERT_EQ(area->vectors().size(), 1u);
    EXPECT_EQ(area->vectors().front()->countOfSegments(), 4u);
}

TEST_F(BOCutoffTest, AnOpenRunFallsIntoOneRunMoreThanItCrossesTheLine)
{
    struct Row {
        const char* name;
        std::vector<KRVPoint> points;
        std::int64_t crossings;
    };
    // In the first row the run meets y = 0 at x = 0.5 and x = 1.5, which makes three runs. In the
    // last it starts at y = 0 without that being counted, then crosses between (1, 2) and (2, -1)
    // at x = 5/3, which makes two.
    const Row rows[] = {
        {"crossing twice", {{0, -1, 0}, {1, 1, 0}, {2, -1, 0}}, 2},
        {"crossing once", {{0, -1, 0}, {1, 1, 0}, {2, 2, 0}}, 1},
        {"missing", {{0, 1, 0}, {1, 2, 0}, {2, 1, 0}}, -1},
        // Starting on the line is no cut: the run goes on whole to where it crosses.
        {"starting on the line", {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto line = gbtest::pointList(row.points);
        line->setIsPathClosed(false);
        auto shape = std::make_shared<KRVPolygon>();
        shape->setOutLine(line);
        auto area = BOArea::makeWithShape(shape, 1);
        // The run without the segment that would close it.
        const auto& contour = area->vectors().front();
        // This is a copy, so the shortened list has to be handed back with setCurves before the
        // contour is marked open.
        auto segments = contour->curves();
        segments.pop_back();
        contour->setCurves(segments);
        contour->setIsOpend(true);
        const std::int64_t answer =
            area->cutoffBooleanOperation(*BOArea::makeForCutoff(0), false, true);
        EXPECT_EQ(answer, row.crossings);
        // The -1 of a miss is not a count: crossings + 1 would ask for zero runs, so the row ends
        // here.
        if (answer < 0)
            continue;
        const auto runs = area->krvVertexesArray();
        ASSERT_EQ(runs.size(), static_cast<std::size_t>(row.crossings + 1));
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_FALSE(runs[i]->isPathClosed());
            // Every run but the last ends on the line, where the next begins.
            if (i + 1 < runs.size()) {
                EXPECT_NEAR(runs[i]->vertexes().back().y, 0, 1e-9);
                expectPoint(runs[i + 1]->vertexes().front(), runs[i]->vertexes().back());
            }
        }
    }
}

TEST_F(BOCutoffTest, AContourRunningTheWrongWayFailsRatherThanTakingTheLineEnd)
{
    // Run counter-clockwise, the square has the line's far end on the right of the way it
    // arrives at its last crossing: no contour arrives there to go on from.
    auto area = BOArea::makeWithShape(polygon(rect(1, -1, 3, 1)), 1);
    area->vectors().front()->reverse();
    auto line = BOArea::makeForCutoff(0);
    EXPECT_THROW(area->cutoffBooleanOperation(*line, false, false), KRVBooleanFailure);
}

TEST_F(BOCutoffTest, ALapThatNeverMeetsTheLineDropsWhatItPassed)
{
    // A contour marked crossed whose segments all lie off the line.
    auto area = BOArea::makeWithShape(polygon(rect(1, 1, 3, 3)), 1);
    const auto& contour = area->vectors().front();
    contour->setHasCross(true);
    auto line = BOArea::makeForCutoff(0);
    BOArea::VectorArray result;
    // The step is called directly because the whole operation answers -1 for this same square.
    // With the mark set by hand but no crossing to stop at, the lap uses up the four segments and
    // adds nothing to the result.
    BOArea::booleanOperationAtCutoff(*area, *line, result, false);
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(contour->countOfAliveSegments(), 0u);
}

TEST_F(BOCutoffTest, ACuttingLineServesOneCut)
{
    auto line = BOArea::makeForCutoff(0);
    ASSERT_EQ(line->vectors().size(), 1u);
    EXPECT_EQ(line->boType(), BOArea::Cutoff);
    EXPECT_EQ(line->scaleFactor(), 0);
    std::int64_t answer = 0;
    auto area = BOArea::makeWithShape(polygon(rect(1, -1, 3, 1)), 1);
    answer = area->cutoffBooleanOperation(*line, false, false);
    EXPECT_EQ(answer, 1);
    // The second square is new, so the used line is the only thing that can make this cut fail
    // where the first succeeded.
    auto again = BOArea::makeWithShape(polygon(rect(1, -1, 3, 1)), 1);
    EXPECT_THROW(again->cutoffBooleanOperation(*line, false, false), KRVBooleanFailure);
}
