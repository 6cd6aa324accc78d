/*
 * Checks how segments are cut at the crossings recorded on them. A test puts BOEdge objects on a
 * segment, then cuts that segment with adjustmentWithEdges or a whole contour with
 * addjustSegments, and looks at the pieces. The rule behind most checks is that a crossing belongs
 * to the piece that ends at it, so edges move from the old segment to a piece and their mySeg()
 * follows. The pieces must cover the old segment without gaps, and no piece of length zero may
 * appear at a corner.
 */
#include "BOTestSupport.h"

#include "boolean/bo/BOEdge.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVTolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace bo_test;

// Cutting rounds points to the static grid, so the grid value is set to 1, a step of 0.001, around
// each test.
class BOSplittingTest : public ::testing::Test {
    GridValueGuard grid;
};

// Records a crossing on the segment at the given parameter. The crossing point comes from the
// original points, not the grid points. A count of 0 stands for a crossing that no longer cuts by
// itself.
std::shared_ptr<BOEdge> edgeAt(const std::shared_ptr<BOSegment>& segment, double para,
                               std::uint64_t count = 1)
{
    auto edge = std::make_shared<BOEdge>(segment->originalPointAtPara(para), segment);
    // The parameter is set before addEdge because the segment keeps its edges in the order of it.
    edge->setPara(para);
    edge->setRefCount(count);
    segment->addEdge(edge);
    return edge;
}

// Links two crossings both ways, since each operand has its own edge for the same point.
void partners(const std::shared_ptr<BOEdge>& a, const std::shared_ptr<BOEdge>& b)
{
    a->setPartner(b);
    b->setPartner(a);
}

// 0.001 is the step on grid 1, so two different grid points are at least that far apart. The
// distance is taken between the ends, so this suits only pieces that do not return to their own
// start.
void expectNoPieceShorterThanTheGridStep(const BOVector& vector)
{
    for (const auto& piece : vector.curves())
        EXPECT_GE(KRVDistanceBetweenPoints(piece->ptr()[0], piece->ptr()[3]), 0.001);
}

TEST_F(BOSplittingTest, EdgesAreKeptInOrderOfTheirParameter)
{
    const auto s = BOSegment::makeLine({0, 0}, {10, 0});
    // The NaN is added second, between good values. Comparisons with it are false, so a plain
    // less-than order would let it upset the places of the others.
    for (const double para : {0.7, std::numeric_limits<double>::quiet_NaN(), 0.2, 0.5})
        edgeAt(s, para);
    ASSERT_EQ(s->edges().size(), 4u);
    EXPECT_EQ(s->firstEdge()->para(), 0.2);
    EXPECT_EQ(s->edges()[1]->para(), 0.5);
    EXPECT_EQ(s->edges()[2]->para(), 0.7);
    EXPECT_TRUE(std::isnan(s->lastEdge()->para())); // a broken one goes last
    // Deleting from the back keeps index 1 pointing at the edge with 0.5.
    s->deleteEdge(*s->edges()[3]);
    s->deleteEdge(*s->edges()[1]);
    EXPECT_EQ(s->edges().size(), 2u);
    // An edge that names the segment but was not added to it must not take another edge with it
    // when deleted.
    const auto stranger = std::make_shared<BOEdge>(KRVPoint{}, s);
    s->deleteEdge(*stranger);
    EXPECT_EQ(s->edges().size(), 2u);
    EXPECT_EQ(BOSegment::makeLine({}, {1, 1})->firstEdge(), nullptr);
}

TEST_F(BOSplittingTest, RemovingAnEdgeCountsItDownToZero)
{
    // edgeCount() leaves out edges whose count has reached 0, while edges() still holds them. So
    // after the second removal the first is 0 and the second still has one entry.
    const auto s = BOSegment::makeLine({0, 0}, {10, 0});
    const auto edge = edgeAt(s, 0.5, 2);
    BOSegment::removeEdge(*edge);
    EXPECT_EQ(edge->refCount(), 1u);
    EXPECT_EQ(s->edgeCount(), 1);
    BOSegment::removeEdge(*edge);
    EXPECT_EQ(edge->refCount(), 0u);
    EXPECT_EQ(s->edgeCount(), 0);
    // The count is unsigned, so one more removal has to stop at 0 instead of wrapping round to a
    // huge number.
    BOSegment::removeEdge(*edge);
    EXPECT_EQ(edge->refCount(), 0u);
    EXPECT_EQ(s->edges().size(), 1u);
}

TEST_F(BOSplittingTest, ALineIsCutAtEachCrossing)
{
    const auto line = BOSegment::makeLine({0, 0}, {10, 0});
    const auto c = contourOf({line});
    const auto first = edgeAt(line, 0.3), second = edgeAt(line, 0.7);
    const auto pieces = line->adjustmentWithEdges();
    ASSERT_EQ(pieces.size(), 3u);
    expectPoint(pieces[0]->ptr()[0], {0, 0});
    expectPoint(pieces[0]->ptr()[3], {3, 0});
    expectPoint(pieces[1]->ptr()[3], {7, 0});
    expectPoint(pieces[2]->ptr()[3], {10, 0});
    // The crossing at 3 goes to the piece from 0 to 3 and the one at 7 to the piece from 3 to 7.
    // The last piece ends at the old end of the line, where nothing crosses, and holds none.
    EXPECT_EQ(pieces[0]->firstEdge(), first);
    EXPECT_EQ(pieces[1]->firstEdge(), second);
    EXPECT_TRUE(pieces[2]->edges().empty());
    EXPECT_EQ(first->mySeg(), pieces[0]);
    // The parameter still refers to the uncut line: it stays 0.7 although the crossing is now at
    // the end of its piece.
    EXPECT_EQ(second->para(), 0.7);
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece->myVector(), c.vector);
        // The pieces get fresh bounds with the margin of the area, 1.0 * 0.001, below the flat
        // line at y = 0.
        EXPECT_NEAR(piece->minY(), -0.001, 1e-12);
    }
    EXPECT_EQ(line->edges().size(), 2u); // the segment itself is not changed
}

TEST_F(BOSplittingTest, EdgesThatNoLongerCountDoNotSplitOnTheirOwn)
{
    const auto line = BOSegment::makeLine({0, 0}, {10, 0});
    const auto used = edgeAt(line, 0.3, 0);
    ASSERT_EQ(line->adjustmentWithEdges().size(), 1u);
    // With nothing to cut, the result is the very same object, not a copy.
    EXPECT_EQ(line->adjustmentWithEdges()[0], line);
    edgeAt(line, 0.6);
    // One crossing that counts is enough to cut at all of them: 0.3 with count 0 and 0.6 with
    // count 1 give three pieces.
    EXPECT_EQ(line->adjustmentWithEdges().size(), 3u);
}

TEST_F(BOSplittingTest, ACrossingAtTheEndOfALineMakesNoPieceOfLengthZero)
{
    const auto line = BOSegment::makeLine({0, 0}, {10, 0});
    const auto edge = edgeAt(line, 1);
    // Cutting at 1 would leave a rest from (10, 0) to (10, 0). It is left out, and the single
    // piece holds the crossing.
    const auto pieces = line->adjustmentWithEdges();
    ASSERT_EQ(pieces.size(), 1u);
    expectPoint(pieces[0]->ptr()[0], {0, 0});
    expectPoint(pieces[0]->ptr()[3], {10, 0});
    EXPECT_EQ(pieces[0]->firstEdge(), edge);
}

TEST_F(BOSplittingTest, ACrossingAtTheEndOfACubicGivesTheCubicItself)
{
    const Curve arch{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}};
    const auto curve = BOSegment::makeCurve(arch);
    const auto edge = edgeAt(curve, 1);
    const auto pieces = curve->adjustmentWithEdges();
    ASSERT_EQ(pieces.size(), 1u);
    // Compared exactly: a cut at 1 must hand the control points on unchanged, without rounding
    // errors from a subdivision.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pieces[0]->opr()[i], arch[i]);
    EXPECT_EQ(pieces[0]->firstEdge(), edge);
    EXPECT_EQ(edge->mySeg(), pieces[0]);
}

TEST_F(BOSplittingTest, ACubicIsCutAtEachCrossingOnWhatIsLeft)
{
    const auto curve = BOSegment::makeCurve(Curve{{{0, 0}, {5, 10}, {15, -10}, {20, 3}}});
    // Parameters refer to the whole cubic. After the cut at 0.25 the rest covers 0.25 to 1, so
    // 0.75 has to be turned into (0.75 - 0.25) / (1 - 0.25) = 2/3 of that rest.
    const auto first = edgeAt(curve, 0.25), second = edgeAt(curve, 0.75);
    const auto pieces = curve->adjustmentWithEdges();
    ASSERT_EQ(pieces.size(), 3u);
    expectPoint(pieces[0]->opr()[3], first->cross());
    expectPoint(pieces[1]->opr()[0], first->cross());
    expectPoint(pieces[1]->opr()[3], second->cross(), 1e-9);
    expectPoint(pieces[2]->opr()[3], {20, 3});
    // The middle piece is the stretch [0.25, 0.75] of the curve.
    expectPoint(pieces[1]->originalPointAtPara(0.5), curve->originalPointAtPara(0.5), 1e-9);
    EXPECT_EQ(pieces[1]->firstEdge(), second);
}

TEST_F(BOSplittingTest, ACrossingOnTheStartOfASegmentEndsThePieceBefore)
{
    for (const bool curved : {false, true}) {
        SCOPED_TRACE(curved ? "the next segment a cubic" : "the next segment a line");
        const auto a = BOSegment::makeLine({0, 0}, {10, 0});
        const auto an = curved ? BOSegment::makeCurve(Curve{{{10, 0}, {12, 3}, {12, 7}, {10, 10}}})
                               : BOSegment::makeLine({10, 0}, {10, 10});
        const auto back = BOSegment::makeLine({10, 10}, {0, 0});
        const auto c = contourOf({a, an, back});
        // The crossing at (10, 0) is recorded on the start of the second segment. Since a crossing
        // belongs to the piece ending there, it has to move to the first piece, and the count of
        // segments stays at three.
        const auto atStart = edgeAt(an, 0);
        c.vector->addjustSegments();
        ASSERT_EQ(c.vector->countOfSegments(), 3u);
        EXPECT_EQ(atStart->mySeg(), c.vector->curves()[0]);
        expectNoPieceShorterThanTheGridStep(*c.vector);
    }
}

TEST_F(BOSplittingTest, ACrossingOnTheStartOfTheRingEndsItsLastPiece)
{
    const auto a = BOSegment::makeLine({0, 0}, {10, 0});
    const auto b = BOSegment::makeLine({10, 0}, {0, 0});
    const auto c = contourOf({a, b});
    const auto edge = edgeAt(a, 0);
    c.vector->addjustSegments();
    ASSERT_EQ(c.vector->countOfSegments(), 2u);
    // The piece before the first segment is the last one of the ring, which ends at (0, 0), so the
    // move to the previous piece has to wrap round.
    EXPECT_EQ(edge->mySeg(), c.vector->curves()[1]);
}

// A corner of one operand on a corner of the other: (0,0)–(10,0)–(10,10) and
// (10,-5)–(10,0)–(20,5) cross at (10, 0), the end of one segment of each.
TEST_F(BOSplittingTest, TheCornerCrossingSplitsIntoPiecesAllLongerThanZero)
{
    const auto a = BOSegment::makeLine({0, 0}, {10, 0});
    const auto an = BOSegment::makeLine({10, 0}, {10, 10});
    const auto aBack = BOSegment::makeLine({10, 10}, {0, 0});
    const auto b = BOSegment::makeLine({10, -5}, {10, 0});
    const auto bn = BOSegment::makeLine({10, 0}, {20, 5});
    const auto bBack = BOSegment::makeLine({20, 5}, {10, -5});
    const auto first = contourOf({a, an, aBack}), second = contourOf({b, bn, bBack});
    const auto ea = edgeAt(a, 1), eb = edgeAt(b, 1);
    partners(ea, eb);
    first.vector->addjustSegments();
    second.vector->addjustSegments();
    expectNoPieceShorterThanTheGridStep(*first.vector);
    expectNoPieceShorterThanTheGridStep(*second.vector);
    // Both crossings lie at the end of their segment, so cutting adds nothing and each contour
    // keeps its three pieces.
    ASSERT_EQ(first.vector->countOfSegments(), 3u);
    expectPoint(ea->mySeg()->ptr()[3], {10, 0});
    expectPoint(eb->mySeg()->ptr()[3], {10, 0});
    // The walk leaves the crossing along the next piece, which has a direction.
    EXPECT_DOUBLE_EQ(ea->mySeg()->next()->tangentAtPara(0), KRVPi / 2);
}

TEST_F(BOSplittingTest, TheCuttingLineIsCutByTheXOfItsCrossings)
{
    const auto line = BOSegment::makeLine({0, 0}, {1000, 0});
    // Scale 0 makes the margin of the bounds 0 as well.
    const auto c = contourOf({line}, 0);
    const auto at8 = std::make_shared<BOEdge>(KRVPoint{8, 0}, line);
    const auto at3 = std::make_shared<BOEdge>(KRVPoint{3, 0}, line);
    // Added in the order 8, 3 and without parameters, so the pieces can only come out in order if
    // the cut sorts by x.
    line->addEdge(at8);
    line->addEdge(at3);
    c.vector->addjustSegmentsForCutoff();
    const auto& pieces = c.vector->curves();
    ASSERT_EQ(pieces.size(), 3u);
    expectPoint(pieces[0]->ptr()[0], {0, 0});
    expectPoint(pieces[0]->ptr()[3], {3, 0});
    expectPoint(pieces[1]->ptr()[3], {8, 0});
    // The line does not run on to its old end at 1000: the last piece stops 100 past the last
    // crossing, at 8 + 100 = 108.
    expectPoint(pieces[2]->ptr()[3], {108, 0});
    EXPECT_EQ(pieces[0]->firstEdge(), at3);
    EXPECT_EQ(pieces[1]->firstEdge(), at8);
    // The end at 108 gets an edge of its own so that the last piece, too, holds one at its end.
    // Nothing crosses there, hence no partner.
    const auto last = pieces[2]->firstEdge();
    ASSERT_NE(last, nullptr);
    expectPoint(last->cross(), {108, 0});
    EXPECT_EQ(last->partner(), nullptr);
    EXPECT_EQ(last->refCount(), 1u);
    EXPECT_EQ(pieces[1]->myVector(), c.vector);
}

TEST_F(BOSplittingTest, AReversedContourKeepsEachCrossingAtTheEndOfItsHolder)
{
    const auto a = BOSegment::makeLine({0, 0}, {10, 0});
    const auto b = BOSegment::makeCurve(Curve{{{10, 0}, {12, 3}, {12, 7}, {10, 10}}});
    const auto d = BOSegment::makeLine({10, 10}, {0, 0});
    const auto c = contourOf({a, b, d});
    // These lie at (10, 0), the end of the first line, and at (0, 0), the end of the last one.
    const auto atCorner = edgeAt(a, 1), atStart = edgeAt(d, 1);
    ASSERT_TRUE(c.vector->isClockwise() == false);
    c.vector->reverse();
    EXPECT_TRUE(c.vector->isClockwise());
    for (const auto& edge : {atCorner, atStart}) {
        const auto holder = edge->mySeg();
        ASSERT_NE(holder, nullptr);
        // Once turned round, the first line starts at (10, 0), so its crossing has to pass to the
        // turned cubic, which now ends there. The crossing at (0, 0) passes to the turned first
        // line in the same way.
        expectPoint(holder->ptr()[3], edge->cross());
        EXPECT_EQ(holder->edges().size(), 1u);
    }
    // The cubic now runs from (10, 10) to (10, 0) with its controls swapped.
    const auto& turned = c.vector->curves()[1];
    expectPoint(turned->ptr()[0], {10, 10});
    expectPoint(turned->ptr()[1], {12, 7});
    // The coefficients have to fit the turned control points as well, or points on the cubic would
    // no longer give 0.
    EXPECT_NEAR(turned->coeffyAtPoint(turned->pointAtPara(0.3)), 0, 1e-6);
    EXPECT_EQ(c.vector->checkCrossTypes(), 0u);
}

// Broken crossings (a parameter that is not a number, two crossings on one point, a line of
// length 0) still give pieces that cover the segment, every crossing held by one of them.
TEST_F(BOSplittingTest, BadCrossingsStillGiveWholePieces)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        bool curve;
        std::vector<double> paras;
        bool zeroLength;
    };
    const Row rows[] = {
        {"a line crossed at a parameter that is not a number", false, {nan}, false},
        {"a cubic crossed at a parameter that is not a number", true, {0.4, nan}, false},
        {"a line crossed twice on one point", false, {0.5, 0.5}, false},
        {"a cubic crossed twice on one point", true, {0.5, 0.5}, false},
        {"a line of length 0 crossed", false, {0.5}, true},
        {"a cubic whose ends meet crossed", true, {0.5}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KRVPoint end = row.zeroLength ? KRVPoint{0, 0} : KRVPoint{10, 0};
        const auto segment = row.curve
                                 ? BOSegment::makeCurve(Curve{{{0, 0},
                                                               {3, row.zeroLength ? 0.0 : 4.0},
                                                               {7, row.zeroLength ? 0.0 : 4.0},
                                                               end}})
                                 : BOSegment::makeLine({0, 0}, end);
        // A second line back to the origin closes the contour. In the rows of length zero it has
        // no length either.
        const auto c = contourOf({segment, BOSegment::makeLine(end, {0, 0})});
        for (const double para : row.paras) {
            // The parameter is used for the point as well, so a NaN row has a broken crossing
            // point in addition to a broken parameter.
            auto edge = std::make_shared<BOEdge>(segment->originalPointAtPara(para), segment);
            edge->setPara(para);
            segment->addEdge(edge);
        }
        c.vector->addjustSegments();
        const auto& pieces = c.vector->curves();
        ASSERT_GE(pieces.size(), 2u);
        expectPoint(pieces.front()->opr()[0], {0, 0});
        // Adding up over the pieces finds both a lost crossing and one that was handed to two
        // pieces.
        std::size_t held = 0;
        for (const auto& piece : pieces)
            held += piece->edges().size();
        EXPECT_EQ(held, row.paras.size());
        // The old segment still lists its edges after the cut, but none may name it as its holder,
        // because it has been replaced in the contour.
        for (const auto& edge : segment->edges())
            EXPECT_NE(edge->mySeg(), segment);
    }
}

} // namespace
