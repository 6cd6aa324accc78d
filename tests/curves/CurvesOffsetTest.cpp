#include "curves/KRVCurves.h"

#include "OffsetTestSupport.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "support/CubicDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace offset_test;
using curves_test::anchor;
using curves_test::cornerCurves;
using curves_test::pointsOf;

// 4/3 tan(22.5 degrees): the control distance of a quarter circle of radius 1.
constexpr double quarterArc = 0.5522847498307935;
constexpr double third = 10.0 / 3;

using CurvesOffset = OffsetTest;

KRVAnchorArray offsetOf(const KRVCurves& curves, KRVOffsetManager& manager)
{
    KRVAnchorArray anchors;
    EXPECT_TRUE(curves.offsetCurvesWithManager(manager, anchors));
    return anchors;
}
KRVAnchorArray offsetOf(const KRVCurves& curves, KRVOffsetManager&& manager)
{
    return offsetOf(curves, manager);
}

struct ExpectedAnchor {
    KRVPoint control1, point, control2;
    bool isBreak;
};

void expectAnchors(const KRVAnchorArray& actual, const std::vector<ExpectedAnchor>& expected)
{
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(pointsOf(actual));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_POINT_NEAR(actual[i]->control1Point(), expected[i].control1);
        EXPECT_POINT_NEAR(actual[i]->curveToPoint(), expected[i].point);
        EXPECT_POINT_NEAR(actual[i]->control2Point(), expected[i].control2);
        EXPECT_EQ(actual[i]->isBreak(), expected[i].isBreak);
    }
}

// Two anchor lists alike in every point and flag, within the tolerance.
::testing::AssertionResult sameAnchors(const KRVAnchorArray& a, const KRVAnchorArray& b,
                                       double tolerance = 1e-9)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " anchors against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (const auto& [p, q] : {std::pair{a[i]->control1Point(), b[i]->control1Point()},
                                   std::pair{a[i]->curveToPoint(), b[i]->curveToPoint()},
                                   std::pair{a[i]->control2Point(), b[i]->control2Point()}}) {
            if (auto near = geometry_test::pointsNear("a", "b", p, q, tolerance); !near)
                return near << " at anchor " << i;
        }
        if (a[i]->isBreak() != b[i]->isBreak() || a[i]->isCross() != b[i]->isCross())
            return ::testing::AssertionFailure() << "flags differ at anchor " << i;
    }
    return ::testing::AssertionSuccess();
}

std::vector<KRVPoint> flatOffset(const KRVCurves& curves, KRVOffsetManager& manager,
                                 KRVBezierSegment piece, std::vector<KRVPoint> points = {})
{
    std::array<KRVPoint, 7> buffer{piece[0], piece[1], piece[2], piece[3]};
    curves.offsetCurvesWithManager(manager, points, buffer);
    return points;
}

TEST_F(CurvesOffset, AStraightPieceMovesAsAWhole)
{
    const KRVCurves curves;
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        KRVOffsetManager m = manager(1, left);
        const double y = left ? 1 : -1;
        EXPECT_TRUE(pointListsNear(flatOffset(curves, m, {{{0, 0}, {3, 0}, {6, 0}, {9, 0}}}),
                                   {{0, y}, {3, y}, {6, y}, {9, y}}, 1e-12));
    }
}

TEST_F(CurvesOffset, AnOuterCornerTakesThePanelsCornerType)
{
    const auto outline = straightCurves({{0, 0}, {10, 0}, {10, -10}});
    const ExpectedAnchor start{{0, 1}, {0, 1}, {third, 1}, false};
    const ExpectedAnchor end{{11, -2 * third}, {11, -10}, {11, -10}, false};
    struct Row {
        const char* name;
        unsigned long type;
        std::vector<ExpectedAnchor> expected;
    };
    const Row rows[] = {
        {"miter: two straight pieces through the miter point",
         miterJoin,
         {start,
          {{2 * third, 1}, {10, 1}, {10.33, 1}, false},
          {{10.67, 1}, {11, 1}, {11, 0.67}, true},
          {{11, 0.33}, {11, 0}, {11, -third}, false},
          end}},
        {"round: an arc about the corner",
         roundJoin,
         {start,
          {{2 * third, 1}, {10, 1}, {10 + quarterArc, 1}, false},
          {{11, quarterArc}, {11, 0}, {11, -third}, false},
          end}},
        {"bevel: one straight piece",
         bevelJoin,
         {start,
          {{2 * third, 1}, {10, 1}, {10.33, 0.67}, true},
          {{10.67, 0.33}, {11, 0}, {11, -third}, true},
          end}},
        {"an unknown type joins as a bevel",
         9,
         {start,
          {{2 * third, 1}, {10, 1}, {10.33, 0.67}, true},
          {{10.67, 0.33}, {11, 0}, {11, -third}, true},
          end}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setCornerType(row.type);
        KRVOffsetManager m = manager(1, true);
        const KRVAnchorArray anchors = offsetOf(*outline, m);
        expectAnchors(anchors, row.expected);
        EXPECT_TRUE(m.indexSet().isEmpty()) << "no inner corner";
        for (const auto& a : anchors)
            EXPECT_FALSE(a->isCross());
    }
}

TEST_F(CurvesOffset, AnInnerCornerIsBridgedByABevelAndRecorded)
{
    const auto outline = straightCurves({{0, 0}, {10, 0}, {10, 10}});
    for (const unsigned long type : {miterJoin, roundJoin, bevelJoin}) {
        SCOPED_TRACE(type);
        setCornerType(type);
        KRVOffsetManager m = manager(1, true);
        const KRVAnchorArray anchors = offsetOf(*outline, m);
        expectAnchors(anchors, {{{0, 1}, {0, 1}, {third, 1}, false},
                                {{2 * third, 1}, {10, 1}, {9.67, 0.67}, true},
                                {{9.33, 0.33}, {9, 0}, {9, third}, true},
                                {{9, 2 * third}, {9, 10}, {9, 10}, false}});
        EXPECT_EQ(m.indexSet(), pf::IndexSet::fromList({3}));
        EXPECT_POINT_NEAR(m.originalPointAtIndex(3), KRVMakePoint(10, 0));
        ASSERT_EQ(anchors.size(), 4u);
        EXPECT_TRUE(anchors[1]->isCross());
        EXPECT_POINT_NEAR(anchors[1]->originalPoint(), KRVMakePoint(10, 0));
        for (const std::size_t i : {0, 2, 3})
            EXPECT_FALSE(anchors[i]->isCross()) << i;
    }
}

// The panel is read at every corner: offsetting piece by piece with the panel changed in
// between gives each corner the type it held then.
TEST_F(CurvesOffset, CornerTypeFollowsThePanelFromCornerToCorner)
{
    const KRVCurves curves;
    KRVOffsetManager m = manager(1, true);
    std::vector<KRVPoint> points = flatOffset(curves, m, {{{0, 0}, {0, 0}, {10, 0}, {10, 0}}});
    setCornerType(miterJoin);
    points = flatOffset(curves, m, {{{10, 0}, {10, 0}, {10, -10}, {10, -10}}}, points);
    setCornerType(roundJoin);
    points = flatOffset(curves, m, {{{10, -10}, {10, -10}, {0, -10}, {0, -10}}}, points);
    ASSERT_EQ(points.size(), 4u + 5 + 4 + 2 + 4);
    EXPECT_POINT_NEAR(points[6], KRVMakePoint(11, 1));
    EXPECT_POINT_NEAR(points[13], KRVMakePoint(11, -10 - quarterArc));
    EXPECT_POINT_NEAR(points[14], KRVMakePoint(10 + quarterArc, -11));
}

TEST_F(CurvesOffset, OpenAndClosedOutlines)
{
    setCornerType(miterJoin);
    {
        SCOPED_TRACE("two anchors");
        const KRVAnchorArray anchors =
            offsetOf(*cornerCurves({{0, 0, 0}, {10, 0, 0}}), manager(1, true));
        expectAnchors(anchors,
                      {{{0, 1}, {0, 1}, {0, 1}, false}, {{10, 1}, {10, 1}, {10, 1}, false}});
    }

    // Counter-clockwise, so the right side is outside and every corner is outer.
    const auto square = cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    {
        SCOPED_TRACE("closed by isSmoothEnd: a closing piece and a closing corner");
        square->setIsSmoothEnd(true);
        const KRVAnchorArray anchors = offsetOf(*square, manager(1, false));
        EXPECT_TRUE(pointListsNear(pointsOf(anchors),
                                   {{0, -1},
                                    {10, -1},
                                    {11, -1},
                                    {11, 0},
                                    {11, 10},
                                    {11, 11},
                                    {10, 11},
                                    {0, 11},
                                    {-1, 11},
                                    {-1, 10},
                                    {-1, 0},
                                    {-1, -1}},
                                   1e-9));
        ASSERT_FALSE(anchors.empty());
        // The first anchor takes its first control from the closing corner's miter piece.
        EXPECT_POINT_NEAR(anchors[0]->control1Point(), KRVMakePoint(-0.33, -1));
        EXPECT_POINT_NEAR(anchors[0]->control2Point(), KRVMakePoint(0, -1));
    }
    {
        SCOPED_TRACE("closed by isPathClosed alone: an open offset");
        square->setIsSmoothEnd(false);
        square->setIsPathClosed(true);
        const KRVAnchorArray anchors = offsetOf(*square, manager(1, false));
        EXPECT_TRUE(pointListsNear(
            pointsOf(anchors),
            {{0, -1}, {10, -1}, {11, -1}, {11, 0}, {11, 10}, {11, 11}, {10, 11}, {0, 11}}, 1e-9));
        ASSERT_FALSE(anchors.empty());
        EXPECT_POINT_NEAR(anchors.front()->control1Point(), KRVMakePoint(0, -1));
        EXPECT_POINT_NEAR(anchors.back()->control2Point(), KRVMakePoint(0, 11));
    }
}

// Offset ends a little apart (a slight bend in the outline, as along an arc flattened into
// chords) are drawn out, or cut back, along their end directions to where those cross: each
// straight piece stays on its own offset line, and no corner piece is put between them.
// Regression: they met halfway between the two ends, which lies on neither line, so the
// edges of an offset outline leant and stood off by less than the distance.
TEST_F(CurvesOffset, EndsALittleApartMeetWhereTheirLinesCross)
{
    // The outline turns left by atan 0.1 at (10, 0): its left side is inside the bend.
    const double root = std::sqrt(101.0);
    const struct {
        const char* name;
        bool left;
        KRVPoint meeting;
    } rows[] = {{"inside the bend: cut back", true, {20 - root, 1}},
                {"outside the bend: drawn out", false, {root, -1}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVOffsetManager m = manager(1, row.left);
        const KRVAnchorArray anchors = offsetOf(*straightCurves({{0, 0}, {10, 0}, {20, 1}}), m);
        ASSERT_EQ(anchors.size(), 3u);
        const double side = row.left ? 1 : -1;
        EXPECT_NEAR(anchors[1]->curveToPoint().x, row.meeting.x, 1e-12);
        EXPECT_NEAR(anchors[1]->curveToPoint().y, row.meeting.y, 1e-12);
        // Both pieces straight, on their own offset lines to the last bits.
        for (const KRVPoint& p :
             {anchors[0]->curveToPoint(), anchors[0]->control2Point(), anchors[1]->control1Point()})
            EXPECT_NEAR(p.y, side, 1e-12);
        for (const KRVPoint& p :
             {anchors[1]->control2Point(), anchors[2]->control1Point(), anchors[2]->curveToPoint()})
            EXPECT_NEAR((10 * p.y - (p.x - 10)) / root, side, 1e-12);
        EXPECT_TRUE(anchors[1]->isBreak());
        EXPECT_TRUE(m.indexSet().isEmpty());
    }
}

// The nearest point of the densely sampled true offset of the piece: every point of the curve
// moved by r across its direction.
double distanceToTrueOffset(const KRVBezierSegment& piece, double r, bool left, KRVPoint p)
{
    constexpr int samples = 4000;
    double nearest = std::numeric_limits<double>::infinity();
    KRVPoint before;
    for (int i = 0; i <= samples; ++i) {
        const double t = i / double(samples);
        const double a = KRVCurveTangentAngle(piece, t) + (left ? 1 : -1) * std::numbers::pi / 2;
        const KRVPoint q = KRVCurvePointAtParameter(piece, t);
        const KRVPoint o{q.x + r * std::cos(a), q.y + r * std::sin(a), 0};
        if (i > 0)
            nearest = std::min(nearest, KRVDistanceFromPointToSegment(p, before, o));
        before = o;
    }
    return nearest;
}

// The tolerance is five hundred-thousandths of the section's scale: at scale 1 every point
// of a curved offset lies within a ten-thousandth of a millimetre of the true offset.
TEST_F(CurvesOffset, CurvedPiecesAreSplitUntilTheFitKeepsWithinTheTolerance)
{
    const KRVBezierSegment arch{{{0, 0}, {0, 20}, {40, 20}, {40, 0}}};
    const KRVCurves curves;
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "outside" : "inside");
        KRVOffsetManager fine = manager(3, left, 1);
        const std::vector<KRVPoint> points = flatOffset(curves, fine, arch);
        ASSERT_EQ(points.size() % 3, 1u);
        EXPECT_GT(points.size(), 4u) << "split at least once";
        for (std::size_t i = 0; i + 3 < points.size(); i += 3) {
            const KRVBezierSegment fitted{points[i], points[i + 1], points[i + 2], points[i + 3]};
            for (int k = 0; k <= 20; ++k) {
                const KRVPoint p = KRVCurvePointAtParameter(fitted, k / 20.0);
                ASSERT_LE(distanceToTrueOffset(arch, 3, left, p), 1e-4)
                    << "piece " << i / 3 << " t " << k / 20.0;
            }
        }
        KRVOffsetManager coarse = manager(3, left, 100);
        EXPECT_LT(flatOffset(curves, coarse, arch).size(), points.size());
    }
}

// Regressions for degenerate outlines: each gets a defined, finite offset.
TEST_F(CurvesOffset, DegenerateOutlines)
{
    setCornerType(miterJoin);
    const KRVAnchorArray rightAngleOffset =
        offsetOf(*straightCurves({{0, 0}, {10, 0}, {10, -10}}), manager(1, true));

    // A repeated anchor made a piece without length, offset in an arbitrary direction, which
    // turned the outer corner into an inner one.
    EXPECT_TRUE(sameAnchors(
        offsetOf(*cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, -10, 0}}),
                 manager(1, true)),
        offsetOf(*cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, -10, 0}}), manager(1, true))));
    const auto square = cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    square->setIsSmoothEnd(true);
    const auto repeatingSquare =
        cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    repeatingSquare->setIsSmoothEnd(true);
    EXPECT_TRUE(sameAnchors(offsetOf(*repeatingSquare, manager(1, false)),
                            offsetOf(*square, manager(1, false))));

    // A control on its end point made the tangent there read as 0 degrees, so the offset
    // started north of (0, 0) instead of west of it.
    const auto leaning = std::make_shared<KRVCurves>();
    leaning->appendAnchor(curves_test::corner(0, 0));
    leaning->appendAnchor(anchor({0, 10}, {10, 10}, {10, 10}));
    const KRVAnchorArray leaningOffset = offsetOf(*leaning, manager(1, true));
    ASSERT_GE(leaningOffset.size(), 2u);
    EXPECT_POINT_NEAR(leaningOffset.front()->curveToPoint(), KRVMakePoint(-1, 0));
    EXPECT_POINT_NEAR(leaningOffset.back()->curveToPoint(), KRVMakePoint(10, 11));

    // A piece that stops and turns back (its derivative vanishes at t = 0.3) has an offset that
    // jumps by twice the distance; splitting used to go on until the stack ran out.
    const KRVPoint c1{10, 10}, p3{10, 0};
    const KRVPoint c2{(-0.07 * c1.x - 0.09 * p3.x) / 0.33, (-0.07 * c1.y - 0.09 * p3.y) / 0.33};
    const auto cusp = std::make_shared<KRVCurves>();
    cusp->appendAnchor(anchor({0, 0}, {0, 0}, c1));
    cusp->appendAnchor(anchor(c2, p3, p3));
    for (const unsigned long type : {miterJoin, roundJoin, bevelJoin}) {
        setCornerType(type);
        const KRVAnchorArray anchors = offsetOf(*cusp, manager(1, true));
        EXPECT_GE(anchors.size(), 2u);
        for (const auto& a : anchors)
            ASSERT_TRUE(isFinitePoint(a->control1Point()) && isFinitePoint(a->curveToPoint()) &&
                        isFinitePoint(a->control2Point()));
    }
    setCornerType(miterJoin);

    const auto rightAngle = straightCurves({{0, 0}, {10, 0}, {10, -10}});
    // A scale that is no positive number counts as 1.
    for (const double scale : {0.0, -5.0, std::nan("")})
        EXPECT_TRUE(sameAnchors(offsetOf(*rightAngle, manager(1, true, scale)), rightAngleOffset))
            << scale;
    // A negative distance offsets to the other side.
    EXPECT_TRUE(sameAnchors(offsetOf(*rightAngle, manager(-1, false)), rightAngleOffset));
    // At distance zero the pieces meet where the outline's did: no corner pieces.
    EXPECT_TRUE(pointListsNear(pointsOf(offsetOf(*rightAngle, manager(0, true))),
                               {{0, 0}, {10, 0}, {10, -10}}, 1e-12));

    EXPECT_TRUE(offsetOf(*rightAngle, manager(std::nan(""), true)).empty());
    EXPECT_TRUE(offsetOf(*cornerCurves({{1, 2, 0}}), manager(1, true)).empty());
    EXPECT_TRUE(offsetOf(KRVCurves(), manager(1, true)).empty());
}

TEST_F(CurvesOffset, SideOfAPointAgainstTheNearestChord)
{
    const auto outline = straightCurves({{0, 0}, {10, 0}, {10, 10}});
    struct Row {
        const char* name;
        KRVPoint p;
        bool left;
    };
    const Row rows[] = {
        {"left of the first piece", {5, 1}, true},
        {"right of the first piece", {5, -1}, false},
        {"left of the second piece", {9, 5}, true},
        {"right of the second piece", {11, 5}, false},
        {"on the outline", {5, 0}, false},
        {"on the last chord's line beyond the end", {10, 12}, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(outline->isLeftSideThePoint(row.p), row.left) << row.name;
    EXPECT_FALSE(cornerCurves({{0, 0, 0}})->isLeftSideThePoint({-1, 1}));

    // The closing piece never counts: near it the point is judged by the nearest open piece.
    const auto closed = straightCurves({{0, 0}, {10, 0}, {10, 10}});
    closed->setIsSmoothEnd(true);
    EXPECT_TRUE(closed->isLeftSideThePoint({3, 6}));
}

// A closed wavy circle with smooth anchors: handles along the tangent, a third of the way to
// the neighbours.
std::shared_ptr<KRVCurves> wavyCircle(std::size_t count, double radius, double amplitude, int waves,
                                      double phase)
{
    const auto at = [&](double angle) {
        const double rho = radius * (1 + amplitude * std::sin(waves * angle + phase));
        return KRVPoint{rho * std::cos(angle), rho * std::sin(angle), 0};
    };
    auto curves = std::make_shared<KRVCurves>();
    const double step = 2 * std::numbers::pi / double(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double a = step * double(i);
        const KRVPoint p = at(a), before = at(a - step), after = at(a + step);
        // Catmull-Rom handles: (after - before) / 6 either way.
        const double dx = (after.x - before.x) / 6, dy = (after.y - before.y) / 6;
        curves->appendAnchor(anchor({p.x - dx, p.y - dy, 0}, p, {p.x + dx, p.y + dy, 0}));
    }
    curves->setIsSmoothEnd(true);
    return curves;
}

double distanceToOutline(const KRVCurves& curves, KRVPoint p)
{
    std::vector<KRVBezierSegment> pieces;
    for (unsigned long i = 0; i < curves.segmentCount(KRVSegmentClosing::SmoothEnd); ++i)
        pieces.push_back(curves.segmentAt(i).points());
    return tralm::test::nearestOnPieces(pieces, p).distance;
}

// Random smooth closed outlines, offset both ways with every corner type: nothing is lost to
// NaN, every anchor lies at the distance from the outline, and so do the offset pieces
// within the fit's tolerance (five hundred-thousandths at scale 1).
TEST_F(CurvesOffset, SmoothClosedOutlinesKeepTheirDistance)
{
    std::mt19937_64 random(4242);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int sample = 0; sample < 6; ++sample) {
        SCOPED_TRACE(sample);
        const int waves = 3 + sample % 4;
        const auto outline =
            wavyCircle(std::size_t(6 * waves + sample), 50, 0.02 + 0.06 * unit(random), waves,
                       2 * std::numbers::pi * unit(random));
        const double r = 0.5 + 2.5 * unit(random);
        for (const unsigned long type : {miterJoin, roundJoin, bevelJoin}) {
            for (const bool left : {true, false}) {
                SCOPED_TRACE(::testing::Message()
                             << "type " << type << (left ? " left" : " right"));
                setCornerType(type);
                const KRVAnchorArray anchors = offsetOf(*outline, manager(r, left));
                ASSERT_GE(anchors.size(), outline->count());
                for (std::size_t i = 0; i < anchors.size(); ++i) {
                    const KRVAnchor& a = *anchors[i];
                    ASSERT_TRUE(isFinitePoint(a.control1Point()) &&
                                isFinitePoint(a.curveToPoint()) &&
                                isFinitePoint(a.control2Point()));
                    EXPECT_NEAR(distanceToOutline(*outline, a.curveToPoint()), r, 1e-6) << i;
                    // Offset pieces of pieces that meet smoothly meet smoothly too.
                    EXPECT_FALSE(a.isBreak()) << i;
                    const KRVAnchor& next = *anchors[(i + 1) % anchors.size()];
                    const KRVBezierSegment piece = KRVAnchorSegment::pointsOf(a, next);
                    for (const double t : {0.25, 0.5, 0.75})
                        EXPECT_NEAR(distanceToOutline(*outline, KRVCurvePointAtParameter(piece, t)),
                                    r, 1e-4)
                            << i << " at " << t;
                }
            }
        }
    }
}

} // namespace
