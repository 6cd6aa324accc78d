/*
 * Exercises the boolean operations on contour areas from the inside out: cutting a segment at its
 * crossings, the crossing pass, the walk that joins pieces into result contours, and whole
 * operations on shapes. A shape becomes an area of contours, crossings are stored as pairs of
 * partnered edges on the segments of both operands, and the segments are cut at those edges before
 * the walk strings the pieces together. Results are mostly judged by signed area, positive for
 * clockwise outlines and negative for holes. An area serves in one operation, so tests hand shapes
 * to the helper or build new areas for a call.
 */
#include "GBTestSupport.h"

#include "boolean/KRVBooleanFailure.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

using namespace gbtest;

namespace {

// 1000 smooth anchors with Catmull-Rom handles through r = 100 + 5 sin(waves θ + phase).
std::shared_ptr<KRVShape> wavyCubics(double cx, double cy, double phase, double waves = 100)
{
    // The outline in polar form about (cx, cy). With a whole number of waves it repeats after a
    // full turn, so the neighbours at indices -1 and 1000 fall on the ring without any wrapping of
    // the index.
    const auto at = [&](double a) {
        const double r = 100 + 5 * std::sin(waves * a + phase);
        return KRVPoint{cx + r * std::cos(a), cy + r * std::sin(a), 0};
    };
    std::vector<std::shared_ptr<KRVAnchor>> anchors;
    const double step = 2 * M_PI / 1000;
    for (int i = 0; i < 1000; ++i) {
        const KRVPoint p = at(step * i), before = at(step * (i - 1)), after = at(step * (i + 1));
        // The tangent at an anchor is half the chord between its two neighbours, and a cubic's
        // handle is a third of its tangent, hence the division by 6.
        const double dx = (after.x - before.x) / 6, dy = (after.y - before.y) / 6;
        // The second argument is the handle by which the outline arrives and the third the one by
        // which it leaves. Both lie on one line through the anchor, which is what makes it smooth.
        anchors.push_back(anchor(p, {p.x - dx, p.y - dy, 0}, {p.x + dx, p.y + dy, 0}));
    }
    return spline(anchors);
}

std::shared_ptr<KRVShape> square(double x0, double y0, double x1, double y1)
{
    return polygon(rect(x0, y0, x1, y1));
}

// A segment of a bare area's contour with edges (without partners) at the parameters.
std::shared_ptr<GBSegment> segmentWithEdges(const std::vector<KRVPoint>& points,
                                            const std::vector<double>& paras)
{
    // Only the segment is returned, so this list is what holds its area after the return. The
    // tests later ask the segment for its contour, which has to be there still.
    static std::vector<std::shared_ptr<GBArea>> keep;
    auto area = bareArea(GBArea::Add);
    keep.push_back(area);
    auto s = chain(area, {points})->curves().front();
    for (double p : paras) {
        // The point and the parameter are set separately, and the cut needs both to agree. A test
        // that wants a crossing that can't be found spoils the parameter afterwards and leaves the
        // point alone.
        auto e = std::make_shared<GBEdge>(s->pointAtPara(p), s);
        e->setPara(p);
        s->addEdge(e);
    }
    return s;
}

} // namespace

// The table separates closeness in distance from closeness in parameter. On the line of length 10,
// parameter 0.9999 is 0.001 from the end, so the crossing counts as the end and no third piece
// follows. On the line of length 100, parameter 0.999 is still 0.1 away, so a short third piece
// remains.
TEST(GBSplitting, SegmentsAreCutAtTheirCrossings)
{
    const std::vector<KRVPoint> line = {{0, 0, 0}, {10, 0, 0}};
    const std::vector<KRVPoint> longLine = {{0, 0, 0}, {100, 0, 0}};
    const std::vector<KRVPoint> cubic = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    struct Case {
        const char* name;
        std::vector<KRVPoint> points;
        std::vector<double> paras;
        std::size_t pieces;
        bool lastHasEdge;
    };
    const Case cases[] = {
        {"line, one crossing inside", line, {0.5}, 2, false},
        {"line, crossing at its end", line, {1}, 1, true},
        {"line, last crossing within the point tolerance of its end", line, {0.3, 0.9999}, 2, true},
        {"long line, last crossing near its end in parameter only",
         longLine,
         {0.3, 0.999},
         3,
         false},
        {"cubic, two crossings", cubic, {0.25, 0.75}, 3, false},
        {"cubic, crossing at its end", cubic, {1}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = segmentWithEdges(c.points, c.paras);
        const auto pieces = s->adjustmentForCross();
        ASSERT_EQ(pieces.size(), c.pieces);
        EXPECT_TRUE(KRVEqualPoints(pieces.front()->p0(), s->p0()));
        // The parameters are listed in rising order, so crossing i belongs to piece i. An unsorted
        // row in the table would break this pairing.
        for (std::size_t i = 0; i < c.paras.size(); ++i) {
            // Each piece ends at its crossing, holds its edge, and the edge names it.
            const auto& e = s->edges()[i];
            EXPECT_EQ(pieces[i]->edges().size(), 1u);
            EXPECT_EQ(pieces[i]->edges().front(), e);
            EXPECT_EQ(e->mySeg(), pieces[i]);
            EXPECT_TRUE(KRVEqualPoints(pieces[i]->endPoint(), e->cross()));
            EXPECT_EQ(pieces[i]->myVector(), s->myVector());
            EXPECT_EQ(pieces[i]->lineType(), s->lineType());
        }
        // A piece without an edge comes last when something is left beyond the final crossing, and
        // it has to reach the old end point. When the final crossing is the end itself, the last
        // piece carries that edge instead.
        EXPECT_EQ(!pieces.back()->edges().empty(), c.lastHasEdge);
        if (!c.lastHasEdge) {
            EXPECT_TRUE(KRVEqualPoints(pieces.back()->endPoint(), s->endPoint()));
        }
        // The receiver keeps its edges.
        EXPECT_EQ(s->edges().size(), c.paras.size());
    }
}

// Checks that cutting changes only the parameter and not the shape. Piece one covers 0 to 0.25 of
// the curve, piece two 0.25 to 0.75 and piece three 0.75 to 1, so parameter 0.5 on piece two must
// give the point at 0.25 + 0.5 * 0.5 = 0.5 on the whole.
TEST(GBSplitting, CubicPiecesFollowTheCurve)
{
    const auto s = segmentWithEdges({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, {0.25, 0.75});
    const auto pieces = s->adjustmentForCross();
    ASSERT_EQ(pieces.size(), 3u);
    // The second crossing lies two thirds along what is left after the first cut.
    std::array<KRVPoint, 4> rest{pieces[1]->p0(), pieces[1]->p1(), pieces[1]->p2(),
                                 pieces[1]->p3()};
    // Looks the parameter up again from a point: the middle of the uncut curve is also the middle
    // of the piece from 0.25 to 0.75, so the answer is 0.5.
    EXPECT_NEAR(GBSegment::newCurve(rest, s->pointAtPara(0.5)), 0.5, 1e-6);
    for (double t : {0.1, 0.5, 0.9}) {
        EXPECT_TRUE(KRVEqualPointsWithDoubleTolerance(1e-9, pieces[0]->pointAtPara(t),
                                                      s->pointAtPara(0.25 * t)));
        EXPECT_TRUE(KRVEqualPointsWithDoubleTolerance(1e-9, pieces[1]->pointAtPara(t),
                                                      s->pointAtPara(0.25 + 0.5 * t)));
        EXPECT_TRUE(KRVEqualPointsWithDoubleTolerance(1e-9, pieces[2]->pointAtPara(t),
                                                      s->pointAtPara(0.75 + 0.25 * t)));
    }
}

// With no edges, or with edges whose reference count is zero, the result is the very same segment
// and not a copy. The comparison is between shared pointers, so an equal but new segment would
// fail.
TEST(GBSplitting, SegmentsWithoutLiveEdgesAreKeptThemselves)
{
    const auto bare = segmentWithEdges({{0, 0, 0}, {10, 0, 0}}, {});
    EXPECT_EQ(bare->adjustmentForCross(), GBSegment::SegmentArray{bare});
    const auto used = segmentWithEdges({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, {0.5});
    used->edges().front()->setRefCount(0);
    EXPECT_EQ(used->adjustmentForCross(), GBSegment::SegmentArray{used});
}

TEST(GBSplitting, ACrossingThatCannotBeFoundGoesToNoPiece)
{
    const auto s = segmentWithEdges({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, {0.5});
    // A parameter of -1 marks a crossing that has no place on the curve. One piece still comes
    // back, without edges, while the crossing goes on naming the uncut segment.
    s->edges().front()->setPara(-1);
    const auto pieces = s->adjustmentForCross();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces.front()->edges().empty());
    EXPECT_EQ(s->edges().front()->mySeg(), s);
}

// Two squares of area 100 share a 5 by 5 corner. The union is 100 + 100 - 25 = 175 with eight
// sides, four from each square, the intersection is 25, and the subtraction leaves 100 - 25 = 75.
TEST(GBOperation, OverlappingSquares)
{
    const auto a = square(0, 0, 10, 10), b = square(5, 5, 15, 15);
    const auto sum = operate(a, b, Op::Union);
    ASSERT_EQ(sum->vectors().size(), 1u);
    EXPECT_EQ(sum->vectors().front()->countOfSegments(), 8u);
    EXPECT_TRUE(sum->vectors().front()->isClockwise());
    EXPECT_NEAR(netArea(*sum), 175, 1e-9);

    const auto common = operate(a, b, Op::Intersect);
    ASSERT_EQ(common->vectors().size(), 1u);
    EXPECT_TRUE(common->vectors().front()->isClockwise());
    EXPECT_NEAR(netArea(*common), 25, 1e-9);

    // The receiver is the cutter: what is left is b without the overlap.
    const auto rest = operate(a, b, Op::Subtract);
    ASSERT_EQ(rest->vectors().size(), 1u);
    EXPECT_TRUE(rest->vectors().front()->isClockwise());
    EXPECT_NEAR(netArea(*rest), 75, 1e-9);
    // The area alone could not tell b without the overlap from a without it, since both are 75.
    // The remaining points must all lie in b's range, from 5 upwards.
    const auto rings = rest->krvVertexesArray();
    for (const auto& p : rings.front()->vertexes()) {
        EXPECT_GE(p.x, 5 - 1e-9);
        EXPECT_GE(p.y, 5 - 1e-9);
    }
}

TEST(GBOperation, ContoursThatCrossNothingAreKeptOrDroppedAsCopies)
{
    const auto a = square(0, 0, 10, 10), apart = square(20, 0, 30, 10), inner = square(2, 2, 6, 6);
    struct Case {
        const char* name;
        std::shared_ptr<KRVShape> receiver, argument;
        Op op;
        std::vector<double> ringAreas; // signed: outlines positive, holes negative
    };
    // The rings are compared in result order, not sorted. In the last row the receiver's contour
    // comes first, turned into a hole of -16, and the argument's outline of 100 follows.
    const Case cases[] = {
        {"apart, union keeps both", a, apart, Op::Union, {100, 100}},
        {"apart, intersection is empty", a, apart, Op::Intersect, {}},
        {"inside, union drops it", a, inner, Op::Union, {100}},
        {"inside, intersection keeps it", a, inner, Op::Intersect, {16}},
        {"inside, the cutter around it leaves nothing", a, inner, Op::Subtract, {}},
        {"inside, as the cutter it becomes a hole", inner, a, Op::Subtract, {-16, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto receiver = GBArea::makeWithShape(c.receiver, 1);
        const auto before = receiver->vectors();
        const auto result = operate(c.receiver, c.argument, c.op);
        ASSERT_EQ(result->vectors().size(), c.ringAreas.size());
        for (std::size_t i = 0; i < c.ringAreas.size(); ++i) {
            const auto& v = result->vectors()[i];
            EXPECT_EQ(v->isClockwise(), c.ringAreas[i] > 0);
            // A ring is put alone into a fresh area so that its own signed area can be read, apart
            // from the other rings of the result.
            auto single = bareArea(GBArea::Add);
            single->setVectors({v});
            EXPECT_NEAR(netArea(*single), c.ringAreas[i], 1e-9);
        }
    }
}

// The last argument decides how the result is read out. When it is true, lines are raised to
// cubics; when false, cubics are flattened to the straight lines between their ends, which loses
// their curvature and changes the area.
TEST(GBOperation, TheCurveFlagChoosesCubicsOrChords)
{
    // Lines become cubics with their handles on their ends.
    const auto cubics = operate(square(0, 0, 10, 10), square(5, 5, 15, 15), Op::Union, true);
    ASSERT_EQ(cubics->vectors().size(), 1u);
    for (const auto& s : cubics->vectors().front()->curves()) {
        ASSERT_EQ(s->lineType(), GBSegment::Curve);
        EXPECT_TRUE(KRVEqualPoints(s->p0(), s->p1()));
        EXPECT_TRUE(KRVEqualPoints(s->p2(), s->p3()));
    }
    // Cubics become their chords.
    const auto chords = operate(cubicCircle(0, 0, 50), cubicCircle(30, 0, 50), Op::Union, false);
    ASSERT_EQ(chords->vectors().size(), 1u);
    EXPECT_TRUE(chords->vectors().front()->linesVector());
    const auto curved = operate(cubicCircle(0, 0, 50), cubicCircle(30, 0, 50), Op::Union, true);
    ASSERT_EQ(curved->vectors().size(), 1u);
    // One cubic circle of radius 50 has an area of 7856.18 and the two overlap by 4901.40, so the
    // union is 2 * 7856.18 - 4901.40, or about 10810.97.
    EXPECT_NEAR(netArea(*curved), 10810.97, 0.05);
}

TEST(GBOperation, AreasAddUpOverATableOfPairs)
{
    // The corners of a square with half side 10 are 10√2 from its centre, so placing the four
    // points on the axes at that distance gives the same square turned by 45 degrees. The two
    // share a regular octagon of area 800(√2 - 1), about 331.37.
    const double h = 10 * std::sqrt(2.0);
    const auto turned = polygon({{h, 0, 0}, {0, h, 0}, {-h, 0, 0}, {0, -h, 0}});
    const auto framed = polygon(rect(0, 0, 30, 30), {rect(10, 10, 20, 20)});
    struct Case {
        const char* name;
        std::shared_ptr<KRVShape> a, b;
        double intersection; // negative when not known in closed form
    };
    // In the row across a hole's edge, the small square covers 100 of the frame's box, but 5 by 5
    // of that lies in the hole, which leaves 75.
    const Case cases[] = {
        {"corner overlap", square(0, 0, 10, 10), square(5, 5, 15, 15), 25},
        {"shared edge", square(0, 0, 10, 10), square(10, 0, 20, 10), 0},
        {"collinear overlap", square(0, 0, 10, 10), square(5, 0, 15, 10), 50},
        {"nested", square(0, 0, 10, 10), square(2, 2, 6, 6), 16},
        {"nested on a shared edge", square(0, 0, 10, 10), square(0, 2, 4, 6), 16},
        {"crossing at a vertex", square(0, 0, 10, 10),
         polygon({{10, 5, 0}, {15, 0, 0}, {15, 10, 0}}), 0},
        {"island in a hole", framed, square(12, 12, 18, 18), 0},
        {"across a hole's edge", framed, square(5, 5, 15, 15), 75},
        {"point touch", square(0, 0, 10, 10), square(10, 10, 20, 20), 0},
        {"two cubic circles", cubicCircle(0, 0, 50), cubicCircle(30, 0, 50), 4901.40},
        {"two polygon circles", polygon(circle(0, 0, 10, 90)), polygon(circle(6, 3, 8, 70, 0.3)),
         -1},
        {"square and its 45 degree turn", square(-10, -10, 10, 10), turned,
         800 * (std::sqrt(2.0) - 1)},
    };
    // The margin has a part that grows with the expected area and a fixed part of 0.02. The fixed
    // part is needed where the expected value is 0 and the relative part vanishes.
    const auto close = [](double value, double expected) {
        return std::abs(value - expected) <= 2e-4 * std::abs(expected) + 0.02;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double a = areaOf(c.a), b = areaOf(c.b);
        // Cubics are read out as cubics.
        const double sum = netArea(*operate(c.a, c.b, Op::Union, true));
        const double common = netArea(*operate(c.a, c.b, Op::Intersect, true));
        // b.subtract(a) leaves a − b.
        const double rest = netArea(*operate(c.b, c.a, Op::Subtract, true));
        if (c.intersection >= 0) {
            EXPECT_PRED2(close, common, c.intersection);
        }
        // These two sums hold for any pair of shapes, so they also test the row whose intersection
        // is not known. For the corner overlap they read 175 + 25 = 100 + 100 and 75 + 25 = 100.
        EXPECT_PRED2(close, sum + common, a + b);
        EXPECT_PRED2(close, rest + common, a);
    }
}

TEST(GBOperation, TwoFineCirclesIntersectToTheirLens)
{
    const auto lens =
        operate(polygon(circle(0, 0, 5, 2000)), polygon(circle(3, 0, 5, 2000, 0.5)), Op::Intersect);
    // The lens of two circles of radius 5 whose centres are 3 apart is 50 acos(0.3) - 1.5√91,
    // about 48.996. The polygons with 2000 points lie close enough to the circles for the margin
    // of 0.01.
    EXPECT_NEAR(netArea(*lens), 48.996, 0.01);
}

// The fifth point equals the first and would make a side of no length. The union must have as many
// segments as the one from four points, so that side may not survive anywhere.
TEST(GBOperation, ARingThatRepeatsItsFirstPointUnitesLikeThePlainOne)
{
    auto repeated = rect(0, 0, 10, 10);
    repeated.push_back(repeated.front());
    const auto plain = operate(square(0, 0, 10, 10), square(5, 5, 15, 15), Op::Union);
    const auto twice = operate(polygon(repeated), square(5, 5, 15, 15), Op::Union);
    ASSERT_EQ(twice->vectors().size(), 1u);
    EXPECT_EQ(twice->vectors().front()->countOfSegments(),
              plain->vectors().front()->countOfSegments());
    EXPECT_NEAR(netArea(*twice), 175, 1e-9);
}

// Being used counts for both roles: a is refused as a receiver after serving as one, and b is
// refused as an argument after serving as one, even though the other area is new. An area combined
// with itself is refused as well.
TEST(GBOperation, AnAreaServesInOneOperationOnly)
{
    auto a = GBArea::makeWithShape(square(0, 0, 10, 10), 1);
    auto b = GBArea::makeWithShape(square(5, 5, 15, 15), 1);
    a->addBooleanOperation(*b, false);
    auto fresh = GBArea::makeWithShape(square(5, 5, 15, 15), 1);
    EXPECT_THROW(a->intersectBooleanOperation(*fresh, false), KRVBooleanFailure);
    EXPECT_THROW(fresh->subtractBooleanOperation(*b, false), KRVBooleanFailure);
    auto self = GBArea::makeWithShape(square(0, 0, 10, 10), 1);
    EXPECT_THROW(self->addBooleanOperation(*self, false), KRVBooleanFailure);
}

// An empty receiver takes over the argument's contours in a union, and stays empty in an
// intersection, as nothing can lie inside it.
TEST(GBOperation, AnOperandWithoutContoursGivesTheOtherOrNothing)
{
    auto sum = bareArea(GBArea::Add);
    auto b = GBArea::makeWithShape(square(0, 0, 10, 10), 1);
    sum->addBooleanOperation(*b, false);
    EXPECT_NEAR(netArea(*sum), 100, 1e-9);
    auto common = bareArea(GBArea::Add);
    auto c = GBArea::makeWithShape(square(0, 0, 10, 10), 1);
    common->intersectBooleanOperation(*c, false);
    EXPECT_TRUE(common->vectors().empty());
}

namespace {
// Two squares far apart whose crossings are made by hand.
struct HandMade {
    // The areas must be declared before the contours, because members are initialised in order of
    // declaration and the contours are built inside these areas.
    std::shared_ptr<GBArea> a = bareArea(GBArea::Cutoff), b = bareArea(GBArea::Cutoff);
    std::shared_ptr<GBVector> va = chain(a, {{{0, 0, 0}, {0, 10, 0}},
                                             {{0, 10, 0}, {10, 10, 0}},
                                             {{10, 10, 0}, {10, 0, 0}},
                                             {{10, 0, 0}, {0, 0, 0}}});
    std::shared_ptr<GBVector> vb = chain(b, {{{20, 0, 0}, {20, 10, 0}},
                                             {{20, 10, 0}, {30, 10, 0}},
                                             {{30, 10, 0}, {30, 0, 0}},
                                             {{30, 0, 0}, {20, 0, 0}}});

    // Joins the end of s to the end of t as if the contours met there. The two edges keep
    // different points, because the squares lie apart; the partner link alone carries the walk
    // across. Both contours are flagged as crossed by hand, since no crossing pass runs here.
    void link(const std::shared_ptr<GBSegment>& s, const std::shared_ptr<GBSegment>& t)
    {
        auto e = std::make_shared<GBEdge>(s->p1(), s);
        auto f = std::make_shared<GBEdge>(t->p1(), t);
        e->setPara(1);
        f->setPara(1);
        GBEdge::link(e, f);
        s->addEdge(e);
        t->addEdge(f);
        s->vectorChecked()->setHasCross(true);
        t->vectorChecked()->setHasCross(true);
    }
};
} // namespace

TEST(GBWalk, CrossingsThatLeadRoundACycleAreRefused)
{
    // The walk turns at every crossing: from the first side of a onto b, along b onto the
    // third side of a, and round a for ever without meeting the end of b's first side.
    HandMade m;
    // Followed forwards, the links lead from a's curve 0 to b's curve 1, from there to a's curve
    // 3, and then into a's curve 0 again. The walk has to notice this and throw instead of running
    // on.
    m.link(m.va->curves()[0], m.vb->curves()[0]);
    m.link(m.vb->curves()[1], m.va->curves()[2]);
    GBArea::VectorArray result;
    EXPECT_THROW(GBArea::booleanOperation(*m.a, result, GBArea::Cutoff, false, m.b.get()),
                 KRVBooleanFailure);
}

TEST(GBWalk, ACrossingLeftOnNoPieceIsRefused)
{
    // A crossing whose parameter cannot be found on its cubic goes to no piece; its partner
    // still names the dropped cubic.
    auto a = bareArea(GBArea::Add), b = bareArea(GBArea::Add);
    auto va = chain(a, {{{0, 0, 0}, {0, 10, 0}},
                        {{0, 10, 0}, {10, 10, 0}},
                        {{10, 10, 0}, {10, 0, 0}},
                        {{10, 0, 0}, {0, 0, 0}}});
    auto vb = chain(b, {{{5, 5, 0}, {5, 12, 0}, {6, 15, 0}, {7, 15, 0}},
                        {{7, 15, 0}, {7, 5, 0}},
                        {{7, 5, 0}, {5, 5, 0}}});
    auto s = va->curves()[1];
    auto t = vb->curves()[0];
    auto e = std::make_shared<GBEdge>(KRVPoint{5, 10, 0}, s);
    auto f = std::make_shared<GBEdge>(KRVPoint{5, 10, 0}, t);
    // The crossing is at the middle of a's line from (0, 10) to (10, 10), so 0.5 is its true
    // parameter there. The -1 on the cubic's side is what keeps that edge from finding a piece.
    e->setPara(0.5);
    f->setPara(-1);
    GBEdge::link(e, f);
    s->addEdge(e);
    t->addEdge(f);
    va->setHasCross(true);
    vb->setHasCross(true);
    // Lets go of the uncut segments before the contours replace them with pieces. If these locals
    // still held them, the dropped cubic would stay alive and the case under test would not arise.
    s.reset();
    t.reset();
    va->addjustSegments();
    vb->addjustSegments();
    GBArea::VectorArray result;
    EXPECT_THROW(GBArea::booleanOperation(*a, result, GBArea::Add, false, b.get()),
                 KRVBooleanFailure);
}

TEST(GBOperation, ACutOffCutsAlongTheLineIntoClockwisePieces)
{
    struct Case {
        const char* name;
        std::shared_ptr<KRVShape> shape;
        double y;
        std::vector<double> ringAreas; // signed, in result order: uncut contours, then pieces
    };
    // Pieces come out on both sides of the line, and the line itself closes them. For the shape
    // crossed four times at y = 5, the two arms give 3 * 5 = 15 each, and the lower part gives 10
    // * 5 less the 4 by 2 notch, which is 42. A vertex that merely touches the line cuts nothing.
    const Case cases[] = {
        {"square across the line", square(1, -1, 3, 1), 0, {2, 2}},
        {"square the line misses", square(1, -1, 3, 1), 5, {4}},
        {"outline cut, hole on one side",
         polygon(rect(0, 0, 30, 30), {rect(10, 10, 20, 20)}),
         25,
         {-100, 750, 150}},
        {"outline and hole cut",
         polygon(rect(0, 0, 30, 30), {rect(10, 10, 20, 20)}),
         15,
         {400, 400}},
        {"crossing at two vertices",
         polygon({{0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}}),
         0,
         {1, 1}},
        {"vertex touching from below", polygon({{-1, -2, 0}, {0, 0, 0}, {1, -2, 0}}), 0, {2}},
        {"side along the line",
         polygon({{0, -5, 0}, {0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {10, 5, 0}, {10, -5, 0}}),
         0,
         {50, 25}},
        {"crossed four times",
         polygon({{0, 0, 0},
                  {0, 10, 0},
                  {3, 10, 0},
                  {3, 3, 0},
                  {7, 3, 0},
                  {7, 10, 0},
                  {10, 10, 0},
                  {10, 0, 0}}),
         5,
         {15, 42, 15}},
        {"cubic circle through its middle", cubicCircle(0, 0, 50), 0, {3928.09, 3928.09}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto area = GBArea::makeWithShape(c.shape, 1);
        auto cut = GBArea::makeForCutoff(c.y);
        area->cutoffBooleanOperation(*cut, true);
        const auto& rings = area->vectors();
        ASSERT_EQ(rings.size(), c.ringAreas.size());
        std::vector<double> areas;
        for (const auto& v : rings) {
            auto single = bareArea(GBArea::Add);
            single->setVectors({v});
            areas.push_back(netArea(*single));
            EXPECT_EQ(v->isClockwise(), areas.back() > 0);
            // A piece lies on one side of the line.
            bool above = false, below = false;
            for (const auto& s : v->curves()) {
                // The small margin lets a side that runs along the cut itself count as neither
                // above nor below; such a side belongs to the pieces of both sides.
                above = above || s->middle().y > c.y + 1e-9;
                below = below || s->middle().y < c.y - 1e-9;
            }
            EXPECT_FALSE(above && below);
        }
        // The pieces come in the order the walk closes them, which depends on where the walk
        // begins; the uncut contours come first.
        auto expected = c.ringAreas;
        std::sort(areas.begin(), areas.end());
        std::sort(expected.begin(), expected.end());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(areas[i], expected[i], 0.01);
        EXPECT_EQ(cut->opType(), GBArea::Cutoff);
        // Even where the line missed the shape, the area is now used up: a second cut is refused
        // although the cutting area is new.
        EXPECT_THROW(area->cutoffBooleanOperation(*GBArea::makeForCutoff(c.y), true),
                     KRVBooleanFailure);
    }
}

TEST(GBOperation, ACutOffWithTheCurveFlagOffGivesChords)
{
    auto area = GBArea::makeWithShape(square(1, -1, 3, 1), 1);
    auto cut = GBArea::makeForCutoff(0);
    area->cutoffBooleanOperation(*cut, false);
    ASSERT_EQ(area->vectors().size(), 2u);
    for (const auto& v : area->vectors()) {
        EXPECT_TRUE(v->linesVector());
        EXPECT_TRUE(v->isClockwise());
        // Each half has two corners of the square and the two crossings, so four sides, one of
        // them on the cut.
        EXPECT_EQ(v->countOfSegments(), 4u);
    }
}

TEST(GBOperation, FinelyDividedCurvedOutlines)
{
    // Crossings lie close together on many cubics, where finding the second one on what is
    // left of a cut curve by its height or width alone can settle on another point. With
    // five cubics a wave the pieces between crossings bend sharply, so that which way a
    // piece leaves a crossing has to be read close to it.
    struct Case {
        double waves;
        Op op;
        double expected;
    };
    // The polar curve encloses π(100² + 5²/2), about 31455, so union and intersection should add
    // up to nearly twice that, 62910. With 100 waves they give 39723.41 + 23185.49 = 62908.90; the
    // cubics follow the curve only approximately.
    const Case cases[] = {
        {100, Op::Union, 39723.41},
        {100, Op::Intersect, 23185.49},
        {200, Op::Union, 39682.86},
        {200, Op::Intersect, 23206.19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waves << " waves, op " << int(c.op));
        // With 1000 anchors, 100 waves leave ten cubics to a wave and 200 waves leave five. The
        // shifted centre and the phase of 1 keep the two outlines from coinciding.
        const auto a = wavyCubics(0, 0, 0, c.waves), b = wavyCubics(40, 10, 1, c.waves);
        EXPECT_NEAR(netArea(*operate(a, b, c.op, true)), c.expected, 0.05);
    }
}

TEST(GBCrossingPass, AVertexNearACubicJustBeforeTheCrossingAddsNoSecondOne)
{
    // Taken from two finely divided wavy outlines: the cubic of a passes 0.012 from the
    // vertex where b's two cubics meet, and crosses b's second cubic just past it. The
    // vertex lies within the wide tolerance of an end point on a cubic; taken as a second
    // crossing it would stand where the outlines do not cross and never be used.
    auto a = bareArea(GBArea::Intersect), b = bareArea(GBArea::Intersect);
    const KRVPoint a0{52.187521488, -90.830236319, 0}, a3{51.615791900, -91.156345118, 0};
    chain(a, {{a0, {52.149748202, -91.201069015, 0}, {51.954211354, -91.312601264, 0}, a3},
              {a3, {51.9, -89.5, 0}},
              {{51.9, -89.5, 0}, a0}});
    const KRVPoint b0{53.060644754, -93.385648805, 0}, v{52.125986091, -91.091248885, 0},
        b3{51.142407261, -88.100093261, 0};
    chain(b, {{b0, {52.779447485, -92.887673050, 0}, {52.445692339, -91.972174809, 0}, v},
              {v, {51.806279842, -90.210322961, 0}, {51.455306515, -89.018185168, 0}, b3},
              {b3, {49.0, -92.0, 0}},
              {{49.0, -92.0, 0}, b0}});
    // The crossing pass runs alone here, without cutting or walking, so the edges can be read from
    // the original segments. The straight lines in both contours serve to close the rings.
    crossingPass(*a, *b);
    const auto& cubic = a->vectors().front()->curves().front();
    ASSERT_EQ(cubic->edges().size(), 1u);
    const auto& e = cubic->edges().front();
    EXPECT_NEAR(e->para(), 0.275, 0.001);
    // The partner must lie on b's second cubic. An edge on the first one would mean that the
    // shared vertex had been taken for the crossing.
    EXPECT_EQ(e->partner()->mySeg(), b->vectors().front()->curves()[1]);
}

TEST(GBOperation, AContourThatIsAlsoTheOthersStaysOnceOrGoes)
{
    // A function and not a shared shape, so that both operands get a shape of their own and the
    // contours agree by position, not by being one object.
    const auto framed = [] { return polygon(rect(0, 0, 30, 30), {rect(10, 10, 20, 20)}); };
    struct Case {
        const char* name;
        std::shared_ptr<KRVShape> a, b;
        Op op;
        std::vector<double> ringAreas; // signed: outlines positive, holes negative
    };
    // Contours that coincide cross nowhere, so the result depends on choosing which copy to keep.
    // In a union the island of 100 cancels the hole of -100 and leaves the outline of 900. In a
    // subtraction with the island as receiver, the island's contour is what remains as the hole,
    // so -100 comes before 900.
    const Case cases[] = {
        {"square with itself, union", square(0, 0, 10, 10), square(0, 0, 10, 10), Op::Union, {100}},
        {"square with itself, intersection",
         square(0, 0, 10, 10),
         square(0, 0, 10, 10),
         Op::Intersect,
         {100}},
        {"square taken from itself", square(0, 0, 10, 10), square(0, 0, 10, 10), Op::Subtract, {}},
        {"square begun at another corner",
         square(0, 0, 10, 10),
         polygon({{10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}}),
         Op::Intersect,
         {100}},
        {"holed square with itself, union", framed(), framed(), Op::Union, {900, -100}},
        {"holed square with itself, intersection", framed(), framed(), Op::Intersect, {900, -100}},
        {"holed square taken from itself", framed(), framed(), Op::Subtract, {}},
        {"cubic circle with itself",
         cubicCircle(0, 0, 50),
         cubicCircle(0, 0, 50),
         Op::Intersect,
         {7856.18}},
        {"polygon circle with itself",
         polygon(circle(0, 0, 10, 90)),
         polygon(circle(0, 0, 10, 90)),
         Op::Union,
         {313.90}},
        {"island filling the hole, union", square(10, 10, 20, 20), framed(), Op::Union, {900}},
        {"island filling the hole, intersection",
         square(10, 10, 20, 20),
         framed(),
         Op::Intersect,
         {}},
        {"island taken from the holed square",
         square(10, 10, 20, 20),
         framed(),
         Op::Subtract,
         {-100, 900}},
        {"holed square taken from the island it leaves out",
         framed(),
         square(10, 10, 20, 20),
         Op::Subtract,
         {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = operate(c.a, c.b, c.op, true);
        ASSERT_EQ(result->vectors().size(), c.ringAreas.size());
        for (std::size_t i = 0; i < c.ringAreas.size(); ++i) {
            const auto& v = result->vectors()[i];
            EXPECT_EQ(v->isClockwise(), c.ringAreas[i] > 0);
            auto single = bareArea(GBArea::Add);
            single->setVectors({v});
            EXPECT_NEAR(netArea(*single), c.ringAreas[i], 0.01);
        }
    }
}
