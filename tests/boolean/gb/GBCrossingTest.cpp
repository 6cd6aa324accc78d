/*
 * Checks how crossings between two outlines are found and stored. Small shapes are built either as
 * bare chains of segments or as full areas, then run through the crossing pass or through one
 * segment pair directly, and the records left on the segments are read back. A record lies on a
 * segment of one area and is linked to a partner on the other, so most tests first check that
 * linkage and then compare parameters, points and counts. The last groups of tests cover the
 * point-on-segment and line helpers, and compare the pass with a plain double loop.
 */
#include "GBTestSupport.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCurveSampling.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVSegmentCrossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace gbtest;

namespace {

using Pieces = std::vector<std::vector<KRVPoint>>;

// A crossing seen from both sides: paraA runs from 0 to 1 along a's segment and paraB along b's.
// An end lying on the middle of the other line therefore reads 1 and 0.5.
struct Pair {
    double paraA, paraB;
    // The tables expect 1 for a real crossing and 2 for a touch that the operation keeps.
    unsigned long long refCount;
};

// The pairs recorded on a's segments, each with its partner on b.
std::vector<Pair> pairsOf(const GBArea& a, const GBArea& b)
{
    // The pairs come back in the order of a's records, and the tables are compared by index, so
    // their rows must list the pairs in that order.
    std::vector<Pair> pairs;
    for (const auto& e : edgesOf(a)) {
        const auto partner = e->partnerChecked();
        // The link has to lead back to the same record, and both halves must agree on point and
        // count. These are EXPECTs, so a broken link is reported and the pairs are still returned.
        EXPECT_EQ(partner->partnerChecked(), e);
        EXPECT_TRUE(partner->mySegChecked()->isMyArea(b));
        EXPECT_EQ(partner->cross(), e->cross());
        EXPECT_EQ(partner->refCount(), e->refCount());
        pairs.push_back({e->para(), partner->para(), e->refCount()});
    }
    // The loop only reaches b's records through a. The sizes differ if b holds a record that no
    // record of a accounts for.
    EXPECT_EQ(edgesOf(b).size(), pairs.size());
    return pairs;
}

} // namespace

// The end of the line (0,5)–(0,0) lies on the line (−10,0)–(10,0) at its middle; what
// follows decides between a crossing and a touch, and the operation whether a touch counts.
TEST(GBCrossings, SegmentPairsCrossTouchOrMiss)
{
    // The operation belongs to the row because the same geometry gives different records under
    // different operations.
    struct Row {
        const char* name;
        Pieces a, b;
        long opType;
        std::vector<Pair> pairs;
    };
    // The touched line is 20 long and starts at x = -10, so a point at x on it has parameter (x +
    // 10) / 20: 0.5 at the origin and 0.75 at x = 5.
    const Pieces ground = {{{-10, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, -5, 0}}};
    // The first piece always comes down onto the origin; only the second piece varies, and its
    // side of the ground line makes the contact a crossing (going on to y = -5) or a touch (back
    // up to y = 5).
    const auto down = [](KRVPoint after) {
        return Pieces{{{0, 5, 0}, {0, 0, 0}}, {{0, 0, 0}, after}};
    };
    // Turning back gives no record for union and intersection, but one with count 2 for
    // subtraction and cut-off. The chain that runs along the ground is recorded where it arrives,
    // at (0,0), and where it leaves, at (5,0), each time at the end of its own segment: {1, 0.5}
    // and {1, 0.75}.
    const Row rows[] = {
        {"lines crossing in their middles",
         {{{0, -1, 0}, {10, 1, 0}}},
         {{{0, 1, 0}, {10, -1, 0}}},
         GBArea::Add,
         {{0.5, 0.5, 1}}},
        {"parallel lines", {{{0, 1, 0}, {10, 1, 0}}}, {{{0, 0, 0}, {10, 0, 0}}}, GBArea::Add, {}},
        {"lines on one line, apart",
         {{{0, 0, 0}, {4, 0, 0}}},
         {{{6, 0, 0}, {10, 0, 0}}},
         GBArea::Add,
         {}},
        {"an end on a line, going on through",
         down({0, -5, 0}),
         ground,
         GBArea::Add,
         {{1, 0.5, 1}}},
        {"an end on a line, turning back, union", down({5, 5, 0}), ground, GBArea::Add, {}},
        {"an end on a line, turning back, intersection",
         down({5, 5, 0}),
         ground,
         GBArea::Intersect,
         {}},
        {"an end on a line, turning back, subtraction",
         down({5, 5, 0}),
         ground,
         GBArea::Subtract,
         {{1, 0.5, 2}}},
        {"an end on a line, turning back, cut-off",
         down({5, 5, 0}),
         ground,
         GBArea::Cutoff,
         {{1, 0.5, 2}}},
        {"an end on a line, going on along it and leaving it",
         {{{0, 5, 0}, {0, 0, 0}}, {{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {5, 5, 0}}},
         ground,
         GBArea::Add,
         {{1, 0.5, 1}, {1, 0.75, 1}}},
        {"ends meeting, going through",
         {{{-5, 5, 0}, {0, 0, 0}}, {{0, 0, 0}, {5, -5, 0}}},
         {{{-5, -5, 0}, {0, 0, 0}}, {{0, 0, 0}, {5, 5, 0}}},
         GBArea::Add,
         {{1, 1, 1}}},
        {"ends meeting, turning away",
         {{{-5, 5, 0}, {0, 0, 0}}, {{0, 0, 0}, {-5, -5, 0}}},
         {{{5, 5, 0}, {0, 0, 0}}, {{0, 0, 0}, {5, -5, 0}}},
         GBArea::Subtract,
         {{1, 1, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh areas for every row, since the records stay on the segments they were found on.
        const auto a = bareArea(row.opType);
        const auto b = bareArea(row.opType);
        chain(a, row.a);
        chain(b, row.b);
        crossingPass(*a, *b);
        const auto pairs = pairsOf(*a, *b);
        // Guards the indexing below. A failed ASSERT leaves the whole test, so the rows after it
        // do not run.
        ASSERT_EQ(pairs.size(), row.pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            EXPECT_NEAR(pairs[i].paraA, row.pairs[i].paraA, 1e-9);
            EXPECT_NEAR(pairs[i].paraB, row.pairs[i].paraB, 1e-9);
            EXPECT_EQ(pairs[i].refCount, row.pairs[i].refCount);
        }
    }
}

TEST(GBCrossings, AVertexOnAnEdgeIsRecordedOnceAtTheEndOfItsSegment)
{
    // The triangle enters the square through the vertex (10, 5) on its right side and
    // leaves through that side at (10, 2.5): two tests meet the vertex, one pair results.
    const auto square = GBArea::makeWithShape(polygon(rect(0, 0, 10, 10)), 1);
    const auto triangle =
        GBArea::makeWithShape(polygon({{12, 8, 0}, {10, 5, 0}, {6, 3, 0}, {14, 2, 0}}), 1);
    // The operation is set before the pass because it decides whether a touch is recorded.
    square->setOpType(GBArea::Add);
    triangle->setOpType(GBArea::Add);
    // The triangle goes first here and in pairsOf, so its segments carry the records read below.
    crossingPass(*triangle, *square);
    const auto pairs = pairsOf(*triangle, *square);
    ASSERT_EQ(pairs.size(), 2u);
    int atVertex = 0;
    for (const auto& e : edgesOf(*triangle)) {
        EXPECT_EQ(e->refCount(), 1u);
        EXPECT_NE(e->para(), 0) << "never at the start of a segment";
        // Tells the two records apart: the vertex has to sit at parameter 1 of the segment ending
        // there, while the other lies on the side from (6,3) to (14,2), which is at y = 2.5 where
        // x = 10.
        if (KRVEqualPoints(e->cross(), {10, 5, 0})) {
            ++atVertex;
            EXPECT_EQ(e->para(), 1);
        } else {
            EXPECT_NEAR(e->cross().x, 10, 1e-9);
            EXPECT_NEAR(e->cross().y, 2.5, 1e-9);
        }
    }
    // The total of two would also hold if both records sat at the vertex, so the vertex is counted
    // by itself.
    EXPECT_EQ(atVertex, 1);
    EXPECT_TRUE(square->vectors()[0]->hasCross());
    EXPECT_TRUE(triangle->vectors()[0]->hasCross());
}

TEST(GBCrossings, FinelyFlattenedCirclesCrossOnceWhereTheyMeet)
{
    // Sides of about 0.016 mm: their cross products are far below any fixed area.
    struct Row {
        const char* name;
        double phase;
    };
    // With phase 0, vertex 403 of the first circle has x = 5 cos(2π · 403 / 2000), about 1.5002,
    // and its mirror image on the second about 1.4998. The two vertices beside the crossing are
    // then only some 0.0004 apart.
    for (const Row row :
         {Row{"vertices apart", 0.37}, Row{"vertices closer than the tolerance", 0}}) {
        SCOPED_TRACE(row.name);
        const auto a = GBArea::makeWithShape(polygon(circle(0, 0, 5, 2000)), 1);
        const auto b = GBArea::makeWithShape(polygon(circle(3, 0, 5, 2000, row.phase)), 1);
        a->setOpType(GBArea::Intersect);
        b->setOpType(GBArea::Intersect);
        crossingPass(*a, *b);
        const auto pairs = pairsOf(*a, *b);
        ASSERT_EQ(pairs.size(), 2u);
        const auto edges = edgesOf(*a);
        for (const auto& e : edges) {
            // Equal circles with centres 3 apart meet halfway, at x = 1.5 and y = ±√(25 − 1.5²),
            // about ±4.77. The polygon sides stay within 0.00001 of the true circle, well inside
            // the 0.001 allowed.
            EXPECT_NEAR(e->cross().x, 1.5, 1e-3);
            EXPECT_NEAR(std::abs(e->cross().y), std::sqrt(25 - 2.25), 1e-3);
        }
        // The checks above ignore the sign of y, so two records of the same crossing would pass
        // them; the negative product rules that out.
        EXPECT_LT(edges[0]->cross().y * edges[1]->cross().y, 0) << "one above, one below";
    }
}

TEST(GBCrossings, LinesAndCubicsCross)
{
    // y = 20 t (1 - t): y = 3.75 meets the arch at t = 0.25 and 0.75, on chord borders.
    const Pieces arch = {{{0, 0, 0}, {0, 20.0 / 3, 0}, {10, 20.0 / 3, 0}, {10, 0, 0}},
                         {{10, 0, 0}, {0, 0, 0}}};
    struct Row {
        const char* name;
        Pieces line;
        std::vector<Pair> pairs;
    };
    // At t = 0.25 the arch is at x = 1.5625, which on the 20 long line from x = -5 is 6.5625 / 20
    // = 0.328125; t = 0.75 mirrors it. The second row's empty list is not its expectation, as the
    // loop handles that row separately. The third line stops at (-1,-1), short of the arch's
    // start, and gives no pair.
    const Row rows[] = {
        {"across at chord borders",
         {{{-5, 3.75, 0}, {15, 3.75, 0}}},
         {{0.328125, 0.25, 1}, {0.671875, 0.75, 1}}},
        {"up through one side", {{{-5, 2, 0}, {5, 2, 0}}}, {}},
        {"meeting the start only", {{{-5, -5, 0}, {-1, -1, 0}}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto a = bareArea(GBArea::Add);
        const auto b = bareArea(GBArea::Add);
        chain(a, row.line);
        chain(b, arch);
        crossingPass(*a, *b);
        const auto pairs = pairsOf(*a, *b);
        // The line ends at (5,2), under the arch, so it passes only the left side. The parameter
        // there solves 20 t (1 - t) = 2 and is no round number, so the test puts it back into the
        // curve and checks the height instead.
        if (std::string(row.name) == "up through one side") {
            // Once through the arch's left side.
            ASSERT_EQ(pairs.size(), 1u);
            const KRVPoint c[4] = {arch[0][0], arch[0][1], arch[0][2], arch[0][3]};
            const auto e = edgesOf(*a)[0];
            EXPECT_NEAR(KRVCurveYAtParameter(c, pairs[0].paraB), 2, 1e-6);
            EXPECT_NEAR(e->cross().y, 2, 1e-9);
            // Skips the table comparison, which would expect no pairs for this row.
            continue;
        }
        ASSERT_EQ(pairs.size(), row.pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            EXPECT_NEAR(pairs[i].paraA, row.pairs[i].paraA, 1e-6);
            EXPECT_NEAR(pairs[i].paraB, row.pairs[i].paraB, 1e-6);
        }
    }
}

TEST(GBCrossings, TwoCubicsGetOnePairPerCrossing)
{
    // Both run through (5, 5) at t = 0.5, the border between two sample pieces, where two
    // chord pairs converge on the same crossing.
    const Pieces rising = {{{0, 0, 0}, {4, 1, 0}, {6, 9, 0}, {10, 10, 0}},
                           {{10, 10, 0}, {10, 20, 0}, {0, 20, 0}, {0, 0, 0}}};
    const Pieces falling = {{{0, 10, 0}, {4, 9, 0}, {6, 1, 0}, {10, 0, 0}},
                            {{10, 0, 0}, {10, -10, 0}, {0, -10, 0}, {0, 10, 0}}};
    const auto a = bareArea(GBArea::Add);
    const auto b = bareArea(GBArea::Add);
    const auto va = chain(a, {rising[0]});
    const auto vb = chain(b, {falling[0]});
    // Calls the segment test directly, without the pass, so the single pair must come from the
    // test itself dropping the second find.
    EXPECT_TRUE(va->curves()[0]->newCheckCross(*vb->curves()[0]));
    const auto pairs = pairsOf(*a, *b);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_NEAR(pairs[0].paraA, 0.5, 1e-6);
    EXPECT_NEAR(pairs[0].paraB, 0.5, 1e-6);
    EXPECT_NEAR(edgesOf(*a)[0]->cross().x, 5, 1e-6);

    // Shifted up by one: the crossing lies away from every sample point.
    Pieces higher = {falling[0]};
    // Both curves have the same x at the same t, so they now meet at equal parameters where y =
    // 5.5, near t = 0.537.
    for (auto& p : higher[0])
        p.y += 1;
    const auto c = bareArea(GBArea::Add);
    const auto d = bareArea(GBArea::Add);
    const auto vc = chain(c, {rising[0]});
    const auto vd = chain(d, higher);
    EXPECT_TRUE(vc->curves()[0]->newCheckCross(*vd->curves()[0]));
    const auto shifted = pairsOf(*c, *d);
    ASSERT_EQ(shifted.size(), 1u);
    // Each parameter is evaluated on its own curve. That the two points coincide proves both
    // parameters without fixing their value.
    const KRVPoint onA = vc->curves()[0]->pointAtPara(shifted[0].paraA);
    const KRVPoint onB = vd->curves()[0]->pointAtPara(shifted[0].paraB);
    EXPECT_LT(KRVDistanceBetweenPoints(onA, onB), 1e-6);

    // A sample piece never reports a crossing.
    const auto samples = GBVector::makeWithGBSegment(vc->curves()[0], 1, nullptr);
    // The piece is taken from the cubic that has just been found to cross this same partner, and
    // it still answers false.
    EXPECT_FALSE(samples->curves()[4]->newCheckCross(*vd->curves()[0]));
}

TEST(GBCrossings, PointsOnALine)
{
    const auto area = bareArea(GBArea::Add);
    const auto forward = chain(area, {{{0, 0, 0}, {10, 0, 0}}})->curves()[0];
    const auto backward = chain(area, {{{10, 0, 0}, {0, 0, 0}}})->curves()[0];
    struct Row {
        const char* name;
        // A plain pointer is enough, as forward and backward keep the segments alive until the
        // test ends.
        const GBSegment* line;
        KRVPoint p;
        bool on;
        double t;
    };
    // The tested line has no ends: (12,0) on a line of length 10 is on it with t = 1.2. The ratio
    // has no sign either, so (-2,0) gives 0.2 and not -0.2; t alone cannot tell a point before the
    // start from one after it. The -x rows sit on both sides of the line because the direction
    // from its start then jumps between nearly π and nearly -π, and both must count as on it.
    const Row rows[] = {
        {"beyond the end", forward.get(), {12, 0, 0}, true, 1.2},
        {"before the start: a positive ratio", forward.get(), {-2, 0, 0}, true, 0.2},
        {"a hair above", forward.get(), {4, 0.001, 0}, true, 0.4},
        {"too far above", forward.get(), {4, 0.01, 0}, false, 0.4},
        {"at the start", forward.get(), {0.0005, 0.0005, 0}, true, 0},
        {"middle of a -x line, above", backward.get(), {5, 1e-9, 0}, true, 0.5},
        {"middle of a -x line, below", backward.get(), {5, -1e-9, 0}, true, 0.5},
        {"-x line near its start, above", backward.get(), {7, 1e-9, 0}, true, 0.3},
        {"-x line near its start, below", backward.get(), {7, -1e-9, 0}, true, 0.3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A start value that no row expects, so t passes only if the call has written it.
        double t = -1;
        EXPECT_EQ(row.line->isPoint(t, row.p), row.on);
        // Checked for the point that is off the line as well: t is set even when the answer is
        // false.
        EXPECT_NEAR(t, row.t, 1e-4);
    }
}

// A strongly bent cubic holds the points within the on-cubic tolerance (0.02 at scale 1) of
// it, wherever they lie between the tenths it is read at, and none farther off.
TEST(GBCrossings, PointsOnACubic)
{
    const auto area = bareArea(GBArea::Add);
    const std::vector<KRVPoint> c = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    const auto arch = chain(area, {c})->curves()[0];
    const auto at = [&](double t, double off) {
        // off along the normal (outward, away from the arch's inside).
        const KRVPoint p = arch->pointAtPara(t);
        // The tangent is an angle, and (-sin a, cos a) points to the left of the direction of
        // travel. At the top of the arch, t = 0.5, the curve runs along +x, a is 0 and the offset
        // is straight up, so a positive off leads outward.
        const double a = arch->tangentAtPara(t);
        return KRVPoint{p.x - off * std::sin(a), p.y + off * std::cos(a), 0};
    };
    struct Row {
        const char* name;
        KRVPoint p;
        bool on;
        double t;
    };
    // Offsets of 0.01 fall within the tolerance of 0.02 and those of 0.1 outside it. The point
    // (5,5) is 2.5 below the top of the arch at (5,7.5), so lying inside the curve's bounds is not
    // enough.
    const Row rows[] = {
        {"on it between tenths", at(0.37, 0), true, 0.37},
        {"on it near its start", at(0.013, 0), true, 0.013},
        {"on it near its end", at(0.96, 0), true, 0.96},
        {"a hair outside", at(0.55, 0.01), true, 0.55},
        {"a hair inside", at(0.25, -0.01), true, 0.25},
        {"beside its start", {0.005, -0.005, 0}, true, 0},
        {"too far outside", at(0.55, 0.1), false, -1},
        {"too far inside", at(0.05, -0.1), false, -1},
        {"under the arch", {5, 5, 0}, false, -1},
        {"on its chord", {5, 0, 0}, false, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double t = -1;
        EXPECT_EQ(arch->isPoint(t, row.p), row.on);
        // The parameter is only compared for points on the curve; the -1 in the other rows is a
        // filler.
        if (row.on) {
            EXPECT_NEAR(t, row.t, 2e-3);
        }
    }
}

TEST(GBCrossings, NegatedAngles)
{
    struct Row {
        double angle, negated;
    };
    // Off the x axis the tested angles change sign, while 0 and π swap. The function is thus
    // neither a plain minus, which would keep 0, nor a half turn, which would take π/4 to -3π/4.
    for (const Row row :
         {Row{M_PI / 2, -M_PI / 2}, Row{0, M_PI}, Row{M_PI, 0}, Row{M_PI / 4, -M_PI / 4}})
        EXPECT_DOUBLE_EQ(KRVNegatedAngle(row.angle), row.negated) << row.angle;
}

TEST(GBCrossings, CrossingParametersOfStraightPieces)
{
    double out[2];
    EXPECT_TRUE(KRVLineSegmentsCrossParameters(out, KRVParallelSineTolerance, {0, 0, 0}, {4, 0, 0},
                                               {1, -1, 0}, {1, 3, 0}));
    // The lines meet at (1,0): a quarter along the first, from x = 0 to 4, and a quarter along the
    // second, from y = -1 to 3.
    EXPECT_DOUBLE_EQ(out[0], 0.25);
    EXPECT_DOUBLE_EQ(out[1], 0.25);
    // Tiny pieces at a right angle still cross.
    EXPECT_TRUE(KRVLineSegmentsCrossParameters(out, KRVParallelSineTolerance, {0, 0, 0},
                                               {1e-4, 0, 0}, {5e-5, -5e-5, 0}, {5e-5, 5e-5, 0}));
    EXPECT_FALSE(KRVLineSegmentsCrossParameters(out, KRVParallelSineTolerance, {0, 0, 0}, {1, 1, 0},
                                                {0, 1, 0}, {2, 3, 0}));
    // The call before crossed at the middle of its first piece, so -1 shows that parallel pieces
    // overwrite the old parameter.
    EXPECT_EQ(out[0], -1);
    EXPECT_FALSE(KRVLineSegmentsCrossParameters(out, KRVParallelSineTolerance, {0, 0, 0}, {0, 0, 0},
                                                {0, 1, 0}, {2, 3, 0}))
        << "a piece without length";
    // Outside the pieces: the parameters are given, the answer is NO.
    EXPECT_FALSE(KRVLineSegmentsCrossParameters(out, KRVParallelSineTolerance, {0, 0, 0}, {1, 0, 0},
                                                {2, -1, 0}, {2, 1, 0}));
    // The meeting point (2,0) is twice the first piece's length from its start. Callers have to go
    // by the returned answer, not by whether the array was filled.
    EXPECT_DOUBLE_EQ(out[0], 2);
}

// The pass looks segments up in a grid; it must find what the plain scan of the sorted
// arrays finds, in the same order (the order decides which test records a shared vertex).
TEST(GBCrossings, ThePassFindsWhatTheSortedScanFinds)
{
    // The radius swings between 95 and 105 in 40 waves, so two shifted outlines run in and out of
    // each other many times. The phase moves the waves and so changes which segments meet.
    const auto wavy = [](KRVPoint centre, double phase, int n) {
        std::vector<KRVPoint> points;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            const double r = 100 + 5 * std::sin(40 * a + phase);
            points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0});
        }
        return points;
    };
    // Each record is keyed by the running number of its segment over all contours, and kept in
    // stored order. Comparing two lists thus checks which segment holds a record, where it lies
    // and in what order it was added.
    const auto describe = [](const GBArea& area) {
        std::vector<std::tuple<std::size_t, double, double, double>> records;
        std::size_t index = 0;
        for (const auto& v : area.vectors())
            for (const auto& s : v->curves()) {
                for (const auto& e : s->edges())
                    records.emplace_back(index, e->para(), e->cross().x, e->cross().y);
                ++index;
            }
        return records;
    };
    for (const double phase : {0.0, 1.0, 2.5}) {
        SCOPED_TRACE(phase);
        const auto a1 = GBArea::makeWithShape(polygon(wavy({0, 0, 0}, 0, 700)), 1);
        const auto b1 = GBArea::makeWithShape(polygon(wavy({40, 10, 0}, phase, 500)), 1);
        // Copied before the pass runs, so that the copies start without its records.
        const auto a2 = a1->copy();
        const auto b2 = b1->copy();
        crossingPass(*a1, *b1);

        const auto sa = a2->sortedCurves(), sb = b2->sortedCurves();
        for (const auto& s : sa) {
            for (const auto& o : sb) {
                // Leaving the loop here relies on the curves being sorted by falling maxY: once
                // one lies wholly below s, so do the ones after it.
                if (o->maxY() < s->minY())
                    break;
                // The comparisons are strict, so segments whose boxes merely share a border are
                // not tested. The return value is not needed, as the records are read from the
                // segments.
                if (o->minY() < s->maxY() && o->maxX() > s->minX() && s->maxX() > o->minX())
                    s->newCheckCross(*o);
            }
        }
        // Without this, two empty lists would compare equal and the test would prove nothing.
        EXPECT_FALSE(describe(*a1).empty());
        // The doubles are compared exactly. That can hold because both ways are meant to run the
        // same segment tests on equal input.
        EXPECT_EQ(describe(*a1), describe(*a2));
        EXPECT_EQ(describe(*b1), describe(*b2));
    }
}
