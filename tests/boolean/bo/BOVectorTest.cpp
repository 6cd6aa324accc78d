/*
 * Checks how a BOVector is built from point lists, anchor lists and paths, and how it is turned
 * back into them. Reading settles the direction: outlines come out clockwise and holes
 * counter-clockwise, whichever way the source runs, and this may reverse the order of points and
 * swap controls. The built contour is then marked, copied, moved or read back. Removing a segment
 * only marks it dead, so the tests count all segments and alive ones separately.
 */
#include "BOTestSupport.h"

#include "boolean/bo/BOEdge.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace bo_test;

// The area with scale 1 is shared by the contours of a test and gives them a tolerance of 0.001.
class BOVectorTest : public ::testing::Test {
protected:
    GridValueGuard grid;
    std::shared_ptr<BOArea> area = std::make_shared<BOArea>(1.0);
};

std::shared_ptr<KRVVertexes> pointList(std::vector<KRVPoint> points)
{
    auto list = std::make_shared<KRVVertexes>();
    for (const KRVPoint& p : points)
        list->appendPoint(p);
    list->setIsPathClosed(true);
    return list;
}

// The start and end of every segment, in contour order.
std::vector<std::pair<KRVPoint, KRVPoint>> ends(const BOVector& vector)
{
    std::vector<std::pair<KRVPoint, KRVPoint>> result;
    for (const auto& s : vector.curves())
        result.emplace_back(s->ptr()[0], s->ptr()[3]);
    return result;
}

// Both squares start at (0, 0) and hold the same corners, so only the direction differs. Clockwise
// is meant with y pointing up.
const std::vector<KRVPoint> clockwiseSquare{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const std::vector<KRVPoint> counterClockwiseSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST_F(BOVectorTest, AnOutlineIsReadSoThatItRunsClockwise)
{
    struct Row {
        const char* name;
        const std::vector<KRVPoint>& points;
        bool outline;
        bool forwards;
    };
    const Row rows[] = {
        {"clockwise outline: forwards", clockwiseSquare, true, true},
        {"counter-clockwise outline: backwards", counterClockwiseSquare, true, false},
        {"clockwise hole: backwards", clockwiseSquare, false, false},
        {"counter-clockwise hole: forwards", counterClockwiseSquare, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto list = pointList(row.points);
        // The polygon decides what the list is: set through setOutLine it is the outline, while a
        // list that merely knows its shape is read as a hole.
        const auto polygon = std::make_shared<KRVPolygon>();
        if (row.outline)
            polygon->setOutLine(list);
        else
            list->setShape(polygon);
        const auto vector = BOVector::withVertexes(*list, area);
        ASSERT_EQ(vector->countOfSegments(), 4u);
        const auto got = ends(*vector);
        const auto& p = row.points;
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // Read backwards the contour starts at the last point: i = 0 gives p[3] to p[2], and i
            // = 3 gives p[0] to p[3], the closing segment.
            const KRVPoint start = row.forwards ? p[i] : p[3 - i];
            const KRVPoint end = row.forwards ? p[(i + 1) % 4] : p[(6 - i) % 4];
            expectPoint(got[i].first, start);
            expectPoint(got[i].second, end);
        }
        EXPECT_EQ(vector->isClockwise(), row.outline);
        for (const auto& s : vector->curves()) {
            EXPECT_TRUE(s->alive());
            EXPECT_EQ(s->myVector(), vector);
            // The bounds are wider by 0.001 on each side, so a horizontal side measures 10.002 and
            // a vertical one 0.002.
            EXPECT_NEAR(s->bounds().size.width, std::abs(s->ptr()[3].x - s->ptr()[0].x) + 0.002,
                        1e-12);
        }
    }
}

TEST_F(BOVectorTest, AnAnchorListBecomesLinesAndCubics)
{
    auto curves = std::make_shared<KRVCurves>();
    // The first control belongs to the piece arriving at the anchor, the second to the piece
    // leaving it.
    const auto anchor = [&](KRVPoint at, KRVPoint c1, KRVPoint c2) {
        auto a = KRVAnchor::anchorWithPoint(at);
        a->setControl1Point(c1);
        a->setControl2Point(c2);
        curves->appendAnchor(a);
    };
    // (0,0) → (10,0) flat within 0.01 in y; (10,0) → (10,10) a vertical chord with straight
    // controls; (10,10) → (0,0) bent.
    anchor({0, 0}, {0, 5}, {3, 0.005});
    anchor({10, 0}, {7, -0.005}, {10, 3});
    anchor({10, 10}, {10, 7}, {5, 12});
    const auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(curves);
    // Reading backwards is what the checks below rely on, so the direction is made sure of first.
    ASSERT_FALSE(curves->isClockwise());

    // Counter-clockwise outline: read backwards.
    const auto vector = BOVector::withCurves(*curves, area);
    // Backwards, each piece also swaps its controls: (0, 0) to (10, 10) leaves with the first
    // anchor's incoming control (0, 5) and arrives with the last anchor's outgoing one (5, 12).
    ASSERT_EQ(vector->countOfSegments(), 3u);
    const auto& s = vector->curves();
    EXPECT_TRUE(s[0]->isCurve()); // (10,10) → (10,0): a vertical chord stays a cubic
    expectPoint(s[0]->ptr()[0], {10, 10});
    expectPoint(s[0]->ptr()[1], {10, 7});
    expectPoint(s[0]->ptr()[2], {10, 3});
    EXPECT_FALSE(s[1]->isCurve()); // (10,0) → (0,0): flat
    expectPoint(s[1]->ptr()[3], {0, 0});
    EXPECT_TRUE(s[2]->isCurve()); // the closing piece (0,0) → (10,10)
    expectPoint(s[2]->ptr()[1], {0, 5});
    expectPoint(s[2]->ptr()[2], {5, 12});
    EXPECT_TRUE(vector->isClockwise());
    EXPECT_FALSE(vector->linesVector());
}

TEST_F(BOVectorTest, APathGivesItsFirstClosedSubpathClockwise)
{
    pf::BezierPath path;
    path.moveToPoint({0, 0});
    path.lineToPoint({10, 0});
    path.lineToPoint({10, 10});
    path.lineToPoint({0, 10});
    path.closePath();
    path.moveToPoint({20, 20});
    path.lineToPoint({30, 20});
    path.closePath();
    const auto vector = BOVector::withBezierPath(path, area);
    ASSERT_EQ(vector->countOfSegments(), 4u);
    EXPECT_TRUE(vector->isClockwise());
    // The second subpath starts at x = 20 and y = 20, so a single segment taken from it would
    // break these limits.
    for (const auto& [start, end] : ends(*vector)) {
        EXPECT_LE(start.x, 10);
        EXPECT_LE(end.y, 10);
    }

    pf::BezierPath curved;
    curved.moveToPoint({0, 0});
    curved.curveToPoint({10, 0}, {3, 5}, {7, 5});
    // The path returns to its start by a line and is not closed explicitly. No further segment of
    // length zero may be added, so two remain.
    curved.lineToPoint({0, 0});
    const auto arch = BOVector::withBezierPath(curved, area);
    ASSERT_EQ(arch->countOfSegments(), 2u);
    EXPECT_TRUE(arch->isClockwise());
}

TEST_F(BOVectorTest, OrientationAndKindOfSmallContours)
{
    const auto one = BOVector::withArea(area);
    // Without segments nothing contradicts "lines only", so this is true, while a contour that
    // encloses nothing is not clockwise.
    EXPECT_TRUE(one->linesVector());
    EXPECT_FALSE(one->isClockwise());
    one->setCurves({BOSegment::makeLine({0, 0}, {10, 0})});
    EXPECT_FALSE(one->isClockwise());
    EXPECT_EQ(one->firstSegment(), one->curves()[0]);
    one->curves()[0]->setAlive(false);
    // Dead segments do not count as a first one, although the list still holds one.
    EXPECT_EQ(one->firstSegment(), nullptr);

    // An empty or one-point list is no error.
    EXPECT_EQ(BOVector::withVertexes(*pointList({}), area)->countOfSegments(), 0u);
    // The list is closed, so a lone point still gives one segment, from the point to itself.
    EXPECT_EQ(BOVector::withVertexes(*pointList({{1, 1}}), area)->countOfSegments(), 1u);
    EXPECT_EQ(BOVector::withCurves(KRVCurves(), area)->countOfSegments(), 0u);
    EXPECT_EQ(BOVector::withBezierPath(pf::BezierPath(), area)->countOfSegments(), 0u);
}

TEST_F(BOVectorTest, MarkedSegmentsAreKilledAndKeepTheirPlace)
{
    const auto vector = BOVector::withVertexes(*pointList(counterClockwiseSquare), area);
    vector->addIndex(1);
    vector->addIndex(3);
    // Marking an index twice has to act like marking it once.
    vector->addIndex(3);
    vector->removeSegmentsAtIndexes();
    EXPECT_TRUE(vector->removeIndexes().empty());
    // The places stay filled, so indexes taken before the removal still point at the same
    // segments.
    EXPECT_EQ(vector->countOfSegments(), 4u);
    EXPECT_EQ(vector->countOfAliveSegments(), 2u);
    EXPECT_FALSE(vector->curves()[1]->alive());
    // An index past the end is passed over, and the valid 0 in the same set still takes effect. Of
    // the four only segment 2 is left alive.
    vector->removeSegmentsWithIndexes(pf::IndexSet{0, 99});
    EXPECT_EQ(vector->countOfAliveSegments(), 1u);
    EXPECT_EQ(vector->indexOfSegment(*vector->curves()[2]), 2);
    EXPECT_EQ(vector->indexOfSegment(*BOSegment::makeLine({}, {})), KRVNotFound);
}

TEST_F(BOVectorTest, ACopyIsIndependentAndATransformRebounds)
{
    const auto vector = BOVector::withVertexes(*pointList(clockwiseSquare), area);
    vector->setHasCross(true);
    vector->curves()[2]->setAlive(false);
    const auto copy = vector->copy();
    EXPECT_TRUE(copy->hasCross());
    ASSERT_EQ(copy->countOfSegments(), 4u);
    EXPECT_FALSE(copy->curves()[2]->alive());
    // The copy has segments of its own that name the copy as their contour; only the area is
    // shared.
    EXPECT_NE(copy->curves()[0], vector->curves()[0]);
    EXPECT_EQ(copy->curves()[0]->myVector(), copy);
    EXPECT_EQ(copy->myArea(), area);

    pf::AffineTransform move;
    move.translateXBy(100, 0);
    copy->transformWithTransform(move);
    for (std::size_t i = 0; i < 4; ++i) {
        // Comparing with the original plus 100 checks two things: the bounds moved along with the
        // points, and the original stayed where it was.
        EXPECT_NEAR(copy->curves()[i]->minX(), vector->curves()[i]->minX() + 100, 1e-9);
        EXPECT_NEAR(copy->curves()[i]->ptr()[0].x, vector->curves()[i]->ptr()[0].x + 100, 1e-9);
    }
}

TEST_F(BOVectorTest, ReadingBackTwoLinesAndACubic)
{
    const auto vector = BOVector::withArea(area);
    vector->setCurves({BOSegment::makeLine({0, 0}, {0, 10}), BOSegment::makeLine({0, 10}, {10, 10}),
                       BOSegment::makeCurve(Curve{{{10, 10}, {12, 4}, {6, -2}, {0, 0}}})});
    const auto vertexes = vector->krvVertexes();
    // Each segment gives its start point. The cubic is reduced to its two ends, and its controls
    // are dropped.
    ASSERT_EQ(vertexes->count(), 3u);
    EXPECT_TRUE(vertexes->isPathClosed());
    expectPoint(vertexes->pointAtIndex(2), {10, 10});

    const auto curves = vector->krvCurves();
    ASSERT_EQ(curves->count(), 3u);
    EXPECT_TRUE(curves->isSmoothEnd());
    const auto& a = curves->curves();
    expectPoint(a[0]->curveToPoint(), {0, 0});
    expectPoint(a[1]->curveToPoint(), {0, 10});
    expectPoint(a[2]->curveToPoint(), {10, 10});
    // After a line the incoming control point is the anchor itself.
    expectPoint(a[1]->control1Point(), {0, 10});
    expectPoint(a[2]->control1Point(), {10, 10});
    expectPoint(a[2]->control2Point(), {12, 4});
    expectPoint(a[1]->control2Point(), {0, 10});
    // The first anchor takes the cubic's second control as its incoming one: a corner there.
    expectPoint(a[0]->control1Point(), {6, -2});
    EXPECT_TRUE(a[0]->isBreak());
    // Both controls lie on this anchor, so it has no directions that could differ and is not
    // marked as a corner.
    EXPECT_FALSE(a[1]->isBreak());

    vector->setIsOpend(true);
    const auto open = vector->krvVertexes();
    EXPECT_FALSE(open->isPathClosed());
    // Without the closing step the end of the last segment has to be written out as a fourth
    // point, even though it coincides with the first.
    ASSERT_EQ(open->count(), 4u);
    expectPoint(open->pointAtIndex(3), {0, 0});
    const auto openCurves = vector->krvCurves();
    ASSERT_EQ(openCurves->count(), 4u);
    // Opened, the incoming control (6, -2) goes to the added last anchor. The first anchor has
    // nothing arriving any more and takes its own position instead.
    expectPoint(openCurves->curves()[3]->control1Point(), {6, -2});
    expectPoint(openCurves->curves()[0]->control1Point(), {0, 0});

    // Without a scale there is no tolerance: every anchor is a corner, after a line too.
    const auto unscaled = BOVector::withArea(std::make_shared<BOArea>(0.0));
    unscaled->setCurves({BOSegment::makeLine({0, 0}, {0, 10}),
                         BOSegment::makeLine({0, 10}, {0, 20}),
                         BOSegment::makeLine({0, 20}, {0, 0})});
    const auto corners = unscaled->krvCurves();
    for (const auto& anchor : corners->curves())
        EXPECT_TRUE(anchor->isBreak());
}

} // namespace
