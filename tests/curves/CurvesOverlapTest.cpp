#include "CurvesTestSupport.h"
#include "curves/KRVOffsetManager.h"
#include "curves/KRVSETLine.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVPointGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace {

using curves_test::anchor;
using curves_test::cornerCurves;
using curves_test::pointsOf;

#define EXPECT_POINT_WITHIN(a, b, tolerance)                                                       \
    EXPECT_TRUE(geometry_test::pointsNear(#a, #b, a, b, tolerance))

KRVPoint pointAlong(KRVPoint from, KRVPoint to, double t)
{
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0};
}

// Anchors at the points joined by straight pieces with their control points at a third and
// two thirds of each piece; a closed list also gets the closing piece's controls, an open
// one has its end control points on its end points.
KRVAnchorArray straightAnchors(const std::vector<KRVPoint>& points, bool closed)
{
    KRVAnchorArray anchors;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool hasBefore = closed || i > 0, hasAfter = closed || i + 1 < n;
        const KRVPoint before = points[(i + n - 1) % n], after = points[(i + 1) % n];
        anchors.push_back(anchor(hasBefore ? pointAlong(points[i], before, 1.0 / 3) : points[i],
                                 points[i],
                                 hasAfter ? pointAlong(points[i], after, 1.0 / 3) : points[i]));
    }
    return anchors;
}

::testing::AssertionResult samePoints(const std::vector<KRVPoint>& actual,
                                      const std::vector<KRVPoint>& expected,
                                      double tolerance = 1e-9)
{
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i)
        same = std::abs(actual[i].x - expected[i].x) <= tolerance &&
               std::abs(actual[i].y - expected[i].y) <= tolerance;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " is not " << ::testing::PrintToString(expected);
}

std::shared_ptr<KRVCurves> closedOutline(std::initializer_list<KRVPoint> points)
{
    auto curves = cornerCurves(points);
    curves->setIsSmoothEnd(true);
    return curves;
}

// The offset of (0, 0), (10, 0), (10, 10) to the left by 1 with its inner corner at (10, 0):
// the first piece runs on to (10, 1), a bevel goes back to (9, 0), and the second piece
// starts there, so that the two pieces cross at (9, 1).
KRVAnchorArray innerCornerOffset()
{
    auto a0 = anchor({0, 1}, {0, 1}, {10.0 / 3, 1});
    auto a1 = anchor({20.0 / 3, 1}, {10, 1}, {10 - 1.0 / 3, 1 - 1.0 / 3}, true);
    a1->setIsCross(true);
    a1->setOriginalPoint({10, 0});
    auto a2 = anchor({9 + 1.0 / 3, 1.0 / 3}, {9, 0}, {9, 10.0 / 3}, true);
    auto a3 = anchor({9, 20.0 / 3}, {9, 10}, {9, 10});
    return {a0, a1, a2, a3};
}

TEST(CurvesOverlapTest, InnerCornerLoopIsCutAtTheCrossing)
{
    const auto source = cornerCurves({{0, 0}, {10, 0}, {10, 10}});
    KRVOffsetManager manager;
    manager.setOffsetRadius(1);
    KRVAnchorArray anchors = innerCornerOffset();
    std::vector<KRVAnchorArray> insides;
    EXPECT_TRUE(source->handleOverlappedAreaWithManager(manager, anchors, insides));
    EXPECT_TRUE(insides.empty());
    ASSERT_TRUE(samePoints(pointsOf(anchors), {{0, 1}, {9, 1}, {9, 10}}, 1e-3));
    // The crossing lies 0.9 along the first piece and 0.1 along the second; the control
    // points continue the split halves.
    EXPECT_POINT_WITHIN(anchors[0]->control2Point(), KRVMakePoint(3, 1), 1e-3);
    EXPECT_POINT_WITHIN(anchors[1]->control1Point(), KRVMakePoint(6, 1), 1e-3);
    EXPECT_POINT_WITHIN(anchors[1]->control2Point(), KRVMakePoint(9, 4), 1e-3);
    EXPECT_TRUE(anchors[1]->isBreak());
    EXPECT_POINT_WITHIN(anchors[2]->control1Point(), KRVMakePoint(9, 7), 1e-3);
    EXPECT_FALSE(anchors[0]->isCross() || anchors[1]->isCross() || anchors[2]->isCross());
}

// Up, left and down again, offset to the left by 1, then off to the right below: two inner
// corners, the first of whose cuts moves the anchor after it sideways past the last one,
// where the visit must find it again.
TEST(CurvesOverlapTest, InnerCornersAreCutOneAfterTheOther)
{
    const auto source = cornerCurves({{0, 0}, {0, 10}, {-10, 10}, {-10, 0}, {-0.5, -5}});
    KRVOffsetManager manager;
    manager.setOffsetRadius(1);
    KRVAnchorArray anchors = straightAnchors(
        {{-1, 0}, {-1, 10}, {0, 9}, {-10, 9}, {-9, 10}, {-9, 0}, {-0.5, -5}}, false);
    anchors[1]->setIsCross(true);
    anchors[1]->setOriginalPoint({0, 10});
    anchors[3]->setIsCross(true);
    anchors[3]->setOriginalPoint({-10, 10});
    std::vector<KRVAnchorArray> insides;
    EXPECT_TRUE(source->handleOverlappedAreaWithManager(manager, anchors, insides));
    EXPECT_TRUE(
        samePoints(pointsOf(anchors), {{-1, 0}, {-1, 9}, {-9, 9}, {-9, 0}, {-0.5, -5}}, 1e-3));
}

struct PassRow {
    const char* name;
    bool closed;
    KRVAnchorArray anchors;
    bool answer;
    std::vector<KRVPoint> after;
};

// What the pass leaves alone, and how the open outline answers without a second stage.
TEST(CurvesOverlapTest, InnerCornerPassLeavesAloneWhatItCannotCut)
{
    const auto marked = [](KRVAnchorArray anchors) {
        for (const auto& a : anchors) {
            a->setIsCross(true);
            a->setOriginalPoint(a->curveToPoint());
        }
        return anchors;
    };
    // A marked corner whose pieces cross nowhere but the line from the last anchor back to
    // the first, which an open outline does not have.
    KRVAnchorArray zigzag = straightAnchors({{0, 0}, {10, 0}, {20, 5}, {30, 0}, {40, 5}}, false);
    zigzag[1]->setIsCross(true);
    zigzag[1]->setOriginalPoint({10, -1});
    // Two anchors equal by value: their value-found neighbours run round a circle that
    // never comes back to the start anchor.
    KRVAnchorArray twins = straightAnchors({{0, 0}, {10, 0}, {20, 5}, {10, 0}}, false);
    twins[1]->setControl1Point({10, 0});
    twins[1]->setControl2Point({10, 0});
    twins[3]->setControl1Point({10, 0});
    twins[3]->setControl2Point({10, 0});
    twins[1]->setIsCross(true);
    twins[3]->setIsCross(true);
    // A marked corner of a short closed list without a crossing: the pieces counted on from
    // the corner come round to those that touch it.
    const std::vector<KRVPoint> pentagon{{0, 0}, {10, 0}, {13, 9}, {5, 15}, {-3, 9}};
    KRVAnchorArray ring = straightAnchors(pentagon, true);
    const PassRow rows[] = {
        {"empty", false, {}, true, {}},
        {"one anchor: no second stage on an open outline",
         false,
         {curves_test::corner(1, 1)},
         true,
         {{1, 1}}},
        {"every anchor marked: no start anchor",
         false,
         marked(innerCornerOffset()),
         true,
         {{0, 1}, {10, 1}, {9, 0}, {9, 10}}},
        {"open outline: no piece from the last anchor to the first",
         false,
         zigzag,
         true,
         {{0, 0}, {10, 0}, {20, 5}, {30, 0}, {40, 5}}},
        {"short closed list", true, ring, true, pentagon},
        {"neighbours in a circle", false, twins, true, {{0, 0}, {10, 0}, {20, 5}, {10, 0}}},
    };
    for (const PassRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto source = cornerCurves({{0, 0}, {10, 0}, {10, 10}});
        source->setIsSmoothEnd(row.closed);
        KRVOffsetManager manager;
        manager.setOffsetRadius(1);
        KRVAnchorArray anchors = row.anchors;
        std::vector<KRVAnchorArray> insides;
        EXPECT_EQ(source->handleOverlappedAreaWithManager(manager, anchors, insides), row.answer);
        EXPECT_TRUE(samePoints(pointsOf(anchors), row.after));
    }
}

TEST(CurvesOverlapTest, SecondStageNeedsTwoAnchors)
{
    const auto source = closedOutline({{0, 0}, {10, 0}, {10, 10}});
    KRVOffsetManager manager;
    std::vector<KRVAnchorArray> insides;
    for (KRVAnchorArray anchors : {KRVAnchorArray{}, KRVAnchorArray{curves_test::corner(1, 1)}}) {
        SCOPED_TRACE(anchors.size());
        EXPECT_EQ(source->makeOverlappedAreaWithManager(manager, anchors, insides), -2);
        EXPECT_FALSE(source->handleOverlappedAreaWithManager(manager, anchors, insides));
    }
    EXPECT_TRUE(insides.empty());
}

// A counter-clockwise offset outline whose piece up x = 10 crosses the piece left along
// y = 10 at (10, 10): the small loop (10, 11), (11, 10), (10, 10) runs clockwise.
const std::vector<KRVPoint> loopedRing{{0, 0}, {10, 0}, {10, 11}, {11, 10}, {0, 10}};

struct StageRow {
    const char* name;
    std::vector<KRVPoint> source;
    bool isOutLine;
    long answer;
    std::vector<KRVPoint> outline;
    std::vector<std::vector<KRVPoint>> insides;
};

TEST(CurvesOverlapTest, WalksKeepTheOuterLoopAndSortTheOthersByTurn)
{
    const std::vector<KRVPoint> ccw{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<KRVPoint> cw{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const std::vector<KRVPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<KRVPoint> loop{{10, 11}, {11, 10}, {10, 10}};
    const StageRow rows[] = {
        {"outline of the same turn keeps the loop of the other", ccw, true, 1, square, {loop}},
        {"outline of the other turn drops it", cw, true, 0, square, {}},
        {"inner line: the loops of the source's turn go to insides", ccw, false, 1, {}, {square}},
        {"inner line of the other turn", cw, false, 1, {}, {loop}},
    };
    for (const StageRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto source = cornerCurves({});
        for (KRVPoint p : row.source)
            source->appendAnchor(curves_test::corner(p.x, p.y));
        source->setIsSmoothEnd(true);
        KRVOffsetManager manager;
        manager.setIsOutLine(row.isOutLine);
        KRVAnchorArray anchors = straightAnchors(loopedRing, true);
        std::vector<KRVAnchorArray> insides;
        EXPECT_EQ(source->makeOverlappedAreaWithManager(manager, anchors, insides), row.answer);
        EXPECT_TRUE(samePoints(pointsOf(anchors), row.outline, 1e-3));
        ASSERT_EQ(insides.size(), row.insides.size());
        for (std::size_t k = 0; k < insides.size(); ++k)
            EXPECT_TRUE(samePoints(pointsOf(insides[k]), row.insides[k], 1e-3));
    }
}

TEST(CurvesOverlapTest, OuterLoopFollowsTheUnsplitPieces)
{
    const auto source = closedOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    KRVOffsetManager manager;
    KRVAnchorArray anchors = straightAnchors(loopedRing, true);
    std::vector<KRVAnchorArray> insides;
    ASSERT_EQ(source->makeOverlappedAreaWithManager(manager, anchors, insides), 1);
    ASSERT_EQ(anchors.size(), 4u);
    // Up x = 10 to the crossing, then left along y = 10: the controls lie on those lines at
    // thirds of the halves that remain.
    EXPECT_POINT_WITHIN(anchors[1]->control2Point(), KRVMakePoint(10, 10.0 / 3), 1e-3);
    EXPECT_POINT_WITHIN(anchors[2]->control1Point(), KRVMakePoint(10, 20.0 / 3), 1e-3);
    EXPECT_POINT_WITHIN(anchors[2]->curveToPoint(), KRVMakePoint(10, 10), 1e-3);
    EXPECT_POINT_WITHIN(anchors[2]->control2Point(), KRVMakePoint(20.0 / 3, 10), 1e-3);
    EXPECT_POINT_WITHIN(anchors[3]->control1Point(), KRVMakePoint(10.0 / 3, 10), 1e-3);
    EXPECT_TRUE(anchors[2]->isBreak());
}

TEST(CurvesOverlapTest, RepeatedFirstAnchorIsDroppedFromTheLoop)
{
    const auto source = closedOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    KRVOffsetManager manager;
    KRVAnchorArray anchors = straightAnchors(loopedRing, true);
    anchors.push_back(anchors[0]->copy());
    std::vector<KRVAnchorArray> insides;
    EXPECT_EQ(source->makeOverlappedAreaWithManager(manager, anchors, insides), 1);
    EXPECT_TRUE(samePoints(pointsOf(anchors), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1e-3));
}

TEST(CurvesOverlapTest, UncrossedListIsHandedBackOnlyAsAnInnerLineOfItsTurn)
{
    const auto source = closedOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const std::vector<KRVPoint> inset{{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    for (bool isOutLine : {true, false}) {
        SCOPED_TRACE(isOutLine);
        KRVOffsetManager manager;
        manager.setIsOutLine(isOutLine);
        KRVAnchorArray anchors = straightAnchors(inset, true);
        const KRVAnchorArray before = anchors;
        std::vector<KRVAnchorArray> insides;
        EXPECT_EQ(source->makeOverlappedAreaWithManager(manager, anchors, insides), 0);
        EXPECT_EQ(anchors, before);
        ASSERT_EQ(insides.size(), isOutLine ? 0u : 1u);
        if (!isOutLine) {
            EXPECT_EQ(insides[0], before);
        }
    }
}

// Chords that are not finite cross nothing: the list comes back as it was.
TEST(CurvesOverlapTest, NotANumberCrossesNothing)
{
    const auto source = closedOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    KRVOffsetManager manager;
    manager.setOffsetRadius(1);
    KRVAnchorArray anchors = straightAnchors(loopedRing, true);
    anchors[3]->setCurveToPoint({std::numeric_limits<double>::quiet_NaN(), 10});
    anchors[3]->setIsCross(true);
    std::vector<KRVAnchorArray> insides;
    EXPECT_TRUE(source->handleOverlappedAreaWithManager(manager, anchors, insides));
    EXPECT_EQ(anchors.size(), loopedRing.size());
    EXPECT_TRUE(insides.empty());
}

// Dense samples of the curve; the distance of p from the nearest.
double distanceFromCurve(const std::array<KRVPoint, 4>& curve, KRVPoint p)
{
    double best = std::numeric_limits<double>::infinity();
    constexpr int samples = 20000;
    for (int k = 0; k <= samples; ++k)
        best = std::min(best, KRVDistanceBetweenPoints(
                                  KRVCurvePointAtParameter(curve, double(k) / samples), p));
    return best;
}

std::array<KRVPoint, 4> pieceOf(const KRVAnchor& from, const KRVAnchor& to)
{
    return {from.curveToPoint(), from.control2Point(), to.control1Point(), to.curveToPoint()};
}

TEST(CurvesOverlapTest, ReformingAtACrossingFollowsBothCurves)
{
    // An arch from (0, 0) to (10, 0) and a curve rising through it from (2, 6) to (9, -3).
    const auto a = anchor({0, 0}, {0, 0}, {2, 8});
    const auto aNext = anchor({8, 8}, {10, 0}, {10, 0});
    const auto b = anchor({2, 6}, {2, 6}, {6, 7});
    const auto bNext = anchor({5, -2}, {9, -3}, {9, -3});
    const std::array<KRVPoint, 4> c1 = pieceOf(*a, *aNext), c2 = pieceOf(*b, *bNext);
    const auto n = std::make_shared<KRVAnchor>();
    EXPECT_EQ(KRVCurves::reformAnchorForCrossFirstAnchor(a, aNext, b, bNext, n), nullptr);
    EXPECT_TRUE(n->isBreak());
    EXPECT_LT(distanceFromCurve(c1, n->curveToPoint()), 1e-3);
    EXPECT_LT(distanceFromCurve(c2, n->curveToPoint()), 1e-3);
    // A → N runs along c1 and N → B' along c2.
    const std::array<KRVPoint, 4> first = pieceOf(*a, *n), second = pieceOf(*n, *bNext);
    for (int k = 0; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_LT(distanceFromCurve(c1, KRVCurvePointAtParameter(first, k / 10.0)), 1e-3);
        EXPECT_LT(distanceFromCurve(c2, KRVCurvePointAtParameter(second, k / 10.0)), 1e-3);
    }
    // A' and B are not touched.
    EXPECT_EQ(aNext->control1Point(), KRVMakePoint(8, 8));
    EXPECT_EQ(b->control2Point(), KRVMakePoint(6, 7));
}

struct NearRow {
    const char* name;
    KRVPoint bPoint, bNextPoint;
    int replaced; // 0 A, 1 A', 2 B, 3 B'
    KRVPoint point, control1, control2;
};

TEST(CurvesOverlapTest, PiecesMeetingNearTheirEndsMergeTheNearestPair)
{
    // A straight piece (0, 0) → (10, 0) and a short one 0.5 above or below it, beyond one of
    // its ends, so that they do not cross.
    const NearRow rows[] = {
        {"A and B", {-0.2, 0.5}, {-3, 4}, 2, {-0.2, 0.5}, {-1, -1}, {-0.2, 1.5}},
        {"A' and B", {10.2, 0.5}, {13, 4}, 1, {10, 0}, {10.2, -0.5}, {11, 1}},
        {"A and B'", {-3, 4}, {-0.2, 0.5}, 0, {0, 0}, {-0.2, -0.5}, {1, 1}},
        {"A' and B'", {13, 4}, {10.2, 0.5}, 3, {10.2, 0.5}, {9, -1}, {10.2, 1.5}},
    };
    for (const NearRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto a = anchor({-1, -1}, {0, 0}, {1, 1});
        const auto aNext = anchor({9, -1}, {10, 0}, {11, 1});
        const auto b =
            anchor({row.bPoint.x, row.bPoint.y - 1}, row.bPoint, {row.bPoint.x, row.bPoint.y + 1});
        const auto bNext = anchor({row.bNextPoint.x, row.bNextPoint.y - 1}, row.bNextPoint,
                                  {row.bNextPoint.x, row.bNextPoint.y + 1});
        const std::shared_ptr<KRVAnchor> all[] = {a, aNext, b, bNext};
        const auto n = std::make_shared<KRVAnchor>();
        EXPECT_EQ(KRVCurves::reformAnchorForCrossFirstAnchor(a, aNext, b, bNext, n),
                  all[row.replaced]);
        EXPECT_POINT_NEAR(n->curveToPoint(), row.point);
        EXPECT_POINT_NEAR(n->control1Point(), row.control1);
        EXPECT_POINT_NEAR(n->control2Point(), row.control2);
        EXPECT_TRUE(n->isBreak());
    }
}

// Two chords whose crossing entries send a walk from one to the other and back for ever,
// never to its start chord.
TEST(CurvesOverlapTest, WalkCaughtInACycleGivesUp)
{
    const auto source = closedOutline({{0, 0}, {10, 0}, {10, 10}});
    KRVAnchorArray anchors = straightAnchors({{0, 0}, {10, 0}, {10, 10}}, true);
    std::vector<std::shared_ptr<KRVSETLine>> lines;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& from = anchors[i];
        const auto& to = anchors[(i + 1) % 3];
        lines.push_back(
            std::make_shared<KRVSETLine>(from->curveToPoint(), to->curveToPoint(), from, to));
    }
    lines[1]->addCrossLine(lines[2].get(), {10, 4});
    lines[1]->addCrossLine(lines[2].get(), {10, 6});
    lines[2]->addCrossLine(lines[1].get(), {6, 6});
    lines[2]->addCrossLine(lines[1].get(), {4, 4});
    for (bool isOutLine : {true, false}) {
        KRVOffsetManager manager;
        manager.setIsOutLine(isOutLine);
        KRVAnchorArray out;
        pf::IndexSet used;
        EXPECT_FALSE(
            source->searchOverlappedAreaWithManager(manager, anchors, lines, out, used, 0));
    }
    KRVOffsetManager manager;
    KRVAnchorArray out;
    pf::IndexSet used;
    EXPECT_FALSE(source->searchOverlappedAreaWithManager(manager, anchors, lines, out, used, 3));
}

} // namespace

// Random closed lists of curved pieces, some corners marked: the clean-up always ends, and a
// second stage that gives up leaves both the list and insides as they were.
TEST(CurvesOverlapTest, RandomListsEndWithADocumentedAnswer)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 20), handle(-1, 1);
    std::uniform_int_distribution<int> count(2, 14);
    std::bernoulli_distribution marked(0.3);
    int gaveUp = 0;
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(round);
        const auto source = closedOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        KRVOffsetManager manager;
        manager.setOffsetRadius(1);
        manager.setIsOutLine(round % 2);
        KRVAnchorArray anchors;
        for (int i = count(random); i > 0; --i) {
            const KRVPoint p{coordinate(random), coordinate(random)};
            auto a = anchor({p.x + handle(random), p.y + handle(random)}, p,
                            {p.x + handle(random), p.y + handle(random)});
            if (marked(random)) {
                a->setIsCross(true);
                a->setOriginalPoint({p.x + 0.5, p.y});
            }
            anchors.push_back(a);
        }
        std::vector<KRVAnchorArray> insides{{curves_test::corner(0, 0)}};
        const KRVAnchorArray before = anchors;
        const long answer = source->makeOverlappedAreaWithManager(manager, anchors, insides);
        if (answer == -1) {
            ++gaveUp;
            EXPECT_EQ(anchors, before);
            EXPECT_EQ(insides.size(), 1u);
        } else {
            ASSERT_GE(answer, 0);
            if (answer > 0) {
                EXPECT_EQ(long(insides.size()), answer);
            }
        }
        EXPECT_TRUE(std::none_of(anchors.begin(), anchors.end(),
                                 [](const auto& a) { return a == nullptr; }));
        // The whole clean-up on a fresh copy ends too.
        KRVAnchorArray copies;
        for (const auto& a : before)
            copies.push_back(a->copy());
        std::vector<KRVAnchorArray> more;
        source->handleOverlappedAreaWithManager(manager, copies, more);
    }
    // Some lists do make the walks give up.
    EXPECT_GT(gaveUp, 0);
}
