#include "BOTestSupport.h"

#include "boolean/bo/BOEdge.h"
#include "geometry/KRVRectGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace bo_test;

class BOCrossingTest : public ::testing::Test {
    GridValueGuard grid;
};

std::shared_ptr<BOSegment> line(KRVPoint a, KRVPoint b)
{
    return BOSegment::makeLine(a, b);
}

// Two operands of one or more lines each, every chain a contour of its own area.
struct Pair {
    Contour a, b;
    Pair(std::vector<std::shared_ptr<BOSegment>> first,
         std::vector<std::shared_ptr<BOSegment>> second)
        : a(contourOf(std::move(first))), b(contourOf(std::move(second)))
    {
    }
    BOSegment& A(std::size_t i = 0) const { return *a.vector->curves()[i]; }
    BOSegment& B(std::size_t i = 0) const { return *b.vector->curves()[i]; }
};

void expectEntry(const BOCrossEntry& e, double me, double you, long kind)
{
    EXPECT_NEAR(e.me, me, 1e-9);
    EXPECT_NEAR(e.you, you, 1e-9);
    EXPECT_EQ(e.crossType, kind);
}

TEST_F(BOCrossingTest, TwoCrossingLinesGiveOnePairOfPartnerEdges)
{
    const Pair m({line({0, 0}, {10, 0})}, {line({5, -5}, {5, 5})});
    BOCrossEntries entries;
    EXPECT_EQ(m.A().crossWithSeg(m.B(), entries), 1);
    ASSERT_EQ(entries.size(), 1u);
    expectEntry(entries[0], 0.5, 0.5, 1);

    EXPECT_TRUE(m.A().checkCross(m.B()));
    ASSERT_EQ(m.A().edges().size(), 1u);
    ASSERT_EQ(m.B().edges().size(), 1u);
    const auto e = m.A().firstEdge();
    const auto f = m.B().firstEdge();
    expectPoint(e->cross(), {5, 0});
    expectPoint(f->cross(), {5, 0});
    EXPECT_EQ(e->para(), 0.5);
    EXPECT_EQ(f->para(), 0.5);
    EXPECT_EQ(e->refCount(), 1u);
    EXPECT_EQ(e->partner(), f);
    EXPECT_EQ(f->partner(), e);
    EXPECT_EQ(f->mySeg().get(), &m.B());
}

TEST_F(BOCrossingTest, MeetingsAtEndPointsAreKindedByTheSegmentsAfterThem)
{
    struct Row {
        const char* name;
        KRVPoint otherNextEnd;
        long kind;
        std::uint64_t count;
    };
    // A (0,0)-(10,0) then up; B from below to (10,0), then on to the end given.
    const Row rows[] = {
        {"B arrives from below and leaves into the corner: a crossing", {5, 5}, 1, 1},
        {"B arrives from below and goes back below: a touch", {20, -5}, 2, 2},
        // Above A's first side, but on the side of A's corner that B came from.
        {"B arrives from below and leaves right of the corner: a touch", {20, 5}, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Pair m({line({0, 0}, {10, 0}), line({10, 0}, {10, 10})},
                     {line({10, -5}, {10, 0}), line({10, 0}, row.otherNextEnd)});
        BOCrossEntries entries;
        m.A().crossWithSeg(m.B(), entries);
        ASSERT_EQ(entries.size(), 1u);
        expectEntry(entries[0], 1, 1, row.kind);
        ASSERT_TRUE(m.A().checkCross(m.B()));
        expectPoint(m.A().firstEdge()->cross(), {10, 0});
        EXPECT_EQ(m.A().firstEdge()->para(), 1);
        EXPECT_EQ(m.A().firstEdge()->refCount(), row.count);
        EXPECT_EQ(m.B().firstEdge()->refCount(), row.count);
    }
}

TEST_F(BOCrossingTest, SegmentsThatRunBackAlongEachOtherDoNotCross)
{
    // B and its successor lie on A's successor and A, the other way round.
    const Pair m({line({0, 0}, {10, 0}), line({10, 0}, {10, 10})},
                 {line({10, 10}, {10, 0}), line({10, 0}, {0, 0})});
    EXPECT_EQ(m.A().checkCrossTypeWithSeg(m.B(), 1.0), -1);
    EXPECT_FALSE(m.A().checkCross(m.B()));
}

TEST_F(BOCrossingTest, DirectionsAcrossTheHalfTurnAreOne)
{
    // A arrives at (0,0) going left (pi), B a little below that direction (just above -pi);
    // both go on up. B and its successor run along A and its successor: no crossing.
    const Pair m({line({10, 0}, {0, 0}), line({0, 0}, {0, 10})},
                 {line({10, 0.002}, {0, 0}), line({0, 0}, {0, 10})});
    ASSERT_FALSE(m.A().isParallelTo(m.B()));
    EXPECT_EQ(m.A().checkCrossTypeWithSeg(m.B(), 1.0), -1);
    BOCrossEntries entries;
    m.A().crossWithSeg(m.B(), entries);
    EXPECT_TRUE(entries.empty());
}

TEST_F(BOCrossingTest, ACrossingAtTheVeryStartOfALineBelongsToTheSegmentBefore)
{
    const Pair m({line({0, 0}, {10, 0})}, {line({5, -0.001}, {5, 100})});
    BOCrossEntries entries;
    m.A().crossWithSeg(m.B(), entries);
    EXPECT_TRUE(entries.empty());
}

TEST_F(BOCrossingTest, ACornerWithinTheToleranceOfALineCrossesItOnce)
{
    // B's corner lies 0.001 above A, closer than the end tolerance: B crosses A there once,
    // on the side that ends at the corner; the side that starts there does not count again.
    struct Row {
        const char* name;
        KRVPoint after;
        long kind;
    };
    const Row rows[] = {
        {"goes on down through A", {6, -5}, 1},
        {"turns back up", {6, 5}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Pair m({line({0, 0}, {10, 0})},
                     {line({5, 5}, {5, 0.001}), line({5, 0.001}, row.after)});
        BOCrossEntries entries;
        m.A().crossWithSeg(m.B(), entries);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_NEAR(entries[0].me, 0.5, 1e-6);
        EXPECT_EQ(entries[0].you, 1);
        EXPECT_EQ(entries[0].crossType, row.kind);
        BOCrossEntries next;
        m.A().crossWithSeg(m.B(1), next);
        EXPECT_TRUE(next.empty());
    }
}

TEST_F(BOCrossingTest, ACornerLyingOnTheInsideOfALineIsACrossing)
{
    // B comes down to (5,0) on A and goes on down: neither straddles A, and the two share no
    // end, yet the outline crosses there.
    struct Row {
        const char* name;
        KRVPoint after;
        long kind;
    };
    const Row rows[] = {
        {"goes on through", {5, -5}, 1},
        {"turns back up", {8, 5}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Pair m({line({0, 0}, {10, 0})}, {line({5, 5}, {5, 0}), line({5, 0}, row.after)});
        BOCrossEntries entries;
        m.A().crossWithSeg(m.B(), entries);
        ASSERT_EQ(entries.size(), 1u);
        expectEntry(entries[0], 0.5, 1, row.kind);
        BOCrossEntries next;
        m.A().crossWithSeg(m.B(1), next);
        EXPECT_TRUE(next.empty());
        // The same from the other side: A's end on B's inside.
        BOCrossEntries swapped;
        m.B().crossWithSeg(m.A(), swapped);
        ASSERT_EQ(swapped.size(), 1u);
        expectEntry(swapped[0], 1, 0.5, row.kind);
    }
}

TEST_F(BOCrossingTest, ACubicAndALineAreSearchedFromTheCubic)
{
    const Curve arch{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}};
    const Pair m({line({2, -1}, {2, 3})}, {BOSegment::makeCurve(arch)});
    BOCrossEntries entries;
    m.A().crossWithSeg(m.B(), entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NEAR(entries[0].me, 0.625, 1e-6); // on the line
    EXPECT_NEAR(entries[0].you, 0.5, 1e-6);  // on the arch
    BOCrossEntries fromCubic;
    m.B().crossWithSeg(m.A(), fromCubic);
    ASSERT_EQ(fromCubic.size(), 1u);
    EXPECT_NEAR(fromCubic[0].me, 0.5, 1e-6);
    EXPECT_NEAR(fromCubic[0].you, 0.625, 1e-6);
}

TEST_F(BOCrossingTest, TwoCubicsAreCrossedByDivideAndConquer)
{
    const Curve up{{{0, 0}, {3, 10}, {7, 10}, {10, 0}}};
    const Curve down{{{0, 6}, {3, -4}, {7, -4}, {10, 6}}};
    const Pair m({BOSegment::makeCurve(up)}, {BOSegment::makeCurve(down)});
    BOCrossEntries entries;
    m.A().crossWithSeg(m.B(), entries);
    ASSERT_EQ(entries.size(), 2u);
    for (const BOCrossEntry& e : entries) {
        expectPoint(m.A().originalPointAtPara(e.me), m.B().originalPointAtPara(e.you), 1e-7);
        EXPECT_EQ(e.crossType, 1);
    }
    const Curve far{{{20, 0}, {23, 10}, {27, 10}, {30, 0}}};
    const Pair apart({BOSegment::makeCurve(up)}, {BOSegment::makeCurve(far)});
    BOCrossEntries none;
    apart.A().crossWithSeg(apart.B(), none);
    EXPECT_TRUE(none.empty());
}

// Cubics whose control points lie apart are not searched: turned and run either way, two
// arches that cross twice still do, and an arch beside a bowl whose boxes overlap (the pair
// turned off the axes) does not.
TEST_F(BOCrossingTest, OnlyCubicsWhoseHullsLieApartAreLeftUnsearched)
{
    const auto turned = [](Curve c, double angle, bool reversed) {
        for (KRVPoint& p : c)
            p = {p.x * std::cos(angle) - p.y * std::sin(angle),
                 p.x * std::sin(angle) + p.y * std::cos(angle), 0};
        if (reversed)
            std::reverse(c.begin(), c.end());
        return c;
    };
    const Curve up{{{0, 0}, {3, 10}, {7, 10}, {10, 0}}};
    const Curve down{{{0, 6}, {3, -4}, {7, -4}, {10, 6}}};
    // Its box overlaps up's, its control points all lie below up's chord.
    const Curve bowl{{{2, -0.5}, {4, -3}, {6, -3}, {8, -0.5}}};
    for (const double angle : {0.5, 1.0, 2.0, 3.5})
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " reversed " << reversed);
            const Curve a = turned(up, angle, false);
            const Pair crossing({BOSegment::makeCurve(a)},
                                {BOSegment::makeCurve(turned(down, angle, reversed))});
            BOCrossEntries entries;
            crossing.A().crossWithSeg(crossing.B(), entries);
            EXPECT_EQ(entries.size(), 2u);
            const Pair apart({BOSegment::makeCurve(a)},
                             {BOSegment::makeCurve(turned(bowl, angle, reversed))});
            ASSERT_TRUE(KRVRectsOverlapOrTouch(apart.A().bounds(), apart.B().bounds()));
            BOCrossEntries none;
            apart.A().crossWithSeg(apart.B(), none);
            EXPECT_TRUE(none.empty());
        }
}

TEST_F(BOCrossingTest, TheTurnAtACommonStartByOperation)
{
    const Pair m({line({0, 0}, {10, 0})}, {line({0, 0}, {0, 10})});
    EXPECT_EQ(m.A().clockwiseWithSeg(m.B(), 1), -1);
    EXPECT_EQ(m.A().clockwiseWithSeg(m.B(), 0), 1);
    EXPECT_EQ(m.A().clockwiseWithSeg(m.B(), -1), 1);
    EXPECT_EQ(m.A().clockwiseWithSeg(m.B(), 2), 2);
    // Seen from a way in that runs between the two ways out, the turn is read the other way.
    const Pair in({line({-10, -1}, {0, 0})}, {line({0, 0}, {0, 10})});
    const auto sharp = line({0, 0}, {-10, -2});
    const auto steep = line({0, 0}, {-10, 2});
    const Contour ways = contourOf({sharp, steep});
    EXPECT_EQ(sharp->clockwiseWithSeg(*steep, 1), 1);
    EXPECT_EQ(sharp->clockwiseWithSeg(*steep, 1, &in.A()), -1);
}

TEST_F(BOCrossingTest, TheCuttingLineCountsALineFromItsStartButNotAtItsEnd)
{
    const Contour cut = contourOf({line({0, 0}, {100, 0})});
    cut.area->setYCod(0);
    struct Row {
        const char* name;
        KRVPoint from, to;
        bool crosses;
        double para;
    };
    const Row rows[] = {
        {"through", {0, -1}, {0, 1}, true, 0.5},
        {"from the line", {0, 0}, {0, 1}, true, 0},
        {"up to the line", {0, -1}, {0, 0}, false, 0},
        {"along the line", {0, 0}, {5, 0}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Contour c = contourOf({line(row.from, row.to)});
        auto& s = *c.vector->curves().front();
        EXPECT_EQ(s.checkCutoffCrossWithArea(*cut.area), row.crosses);
        if (!row.crosses)
            continue;
        ASSERT_EQ(s.edges().size(), 1u);
        EXPECT_EQ(s.firstEdge()->para(), row.para);
        EXPECT_EQ(s.firstEdge()->refCount(), 2u);
        EXPECT_EQ(s.firstEdge()->partner()->para(), 0);
    }
    // A cubic over the line is cut where it reaches it.
    const Contour arch =
        contourOf({BOSegment::makeCurve(Curve{{{0, -2}, {1, 4}, {3, 4}, {4, -2}}})});
    auto& a = *arch.vector->curves().front();
    EXPECT_TRUE(a.checkCutoffCrossWithArea(*cut.area));
    ASSERT_GE(a.edges().size(), 2u);
    for (const auto& e : a.edges())
        EXPECT_NEAR(a.originalPointAtPara(e->para()).y, 0, 1e-6);
}

TEST_F(BOCrossingTest, ANearlyUprightLineIsCrossedWhereverItsRoundingFalls)
{
    // The two ends of the upright line differ in x by a rounding error only; the crossing
    // point on the grid lies "behind" its start in x when measured on the original points.
    const Pair m({line({-2.4058132074145142, 0.397}, {-2.4058132074145151, 5.603})},
                 {line({-5.663, 4.114}, {1.236, 3.804})});
    BOCrossEntries entries;
    m.A().crossWithSeg(m.B(), entries);
    ASSERT_EQ(entries.size(), 1u);
    expectPoint(m.A().pointAtPara(entries[0].me), m.B().pointAtPara(entries[0].you), 1e-9);
}

// A cubic whose first handle is drawn in onto its anchor: its implicit curve has a second
// branch within a tenth of a millimetre of it near (2.66, -3.48).
const Curve drawnIn{{{2.5278640450004195, -7.6084521303612282},
                     {2.5278640450004195, -7.6084521303612282},
                     {2.7845517077004476, -2.0546018748524002},
                     {2.5729490168751572, -1.7633557568774192}}};

TEST_F(BOCrossingTest, ACubicCrossingBothBranchesOfTheOthersImplicitCurveIsFound)
{
    const Curve other{{{7.2811529493745262, -5.2900672706322602},
                       {6.9637489131365902, -5.7269364475947313},
                       {1.4406215019242246, -2.6863003719229894},
                       {0.92705098312484169, -2.8531695488854609}}};
    const Pair m({BOSegment::makeCurve(other)}, {BOSegment::makeCurve(drawnIn)});
    BOCrossEntries entries;
    m.A().crossWithSeg(m.B(), entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NEAR(entries[0].me, 0.675, 0.01);
    EXPECT_NEAR(entries[0].you, 0.6575, 0.01);
}

TEST_F(BOCrossingTest, ALineThroughTheOtherBranchOnlyDoesNotCrossTheCubic)
{
    const Pair m({BOSegment::makeCurve(drawnIn)}, {line({0, 0}, {1, 1})});
    const KRVPoint p = m.A().pointAtPara(0.6575);
    const Pair beside({BOSegment::makeCurve(drawnIn)}, {line({p.x + 0.03, p.y}, {p.x + 0.5, p.y})});
    BOCrossEntries entries;
    beside.A().crossWithSeg(beside.B(), entries);
    EXPECT_TRUE(entries.empty());
    const Pair through({BOSegment::makeCurve(drawnIn)}, {line({p.x - 0.5, p.y}, {p.x + 0.5, p.y})});
    through.A().crossWithSeg(through.B(), entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NEAR(entries[0].me, 0.6575, 1e-3);
}

} // namespace
