/*
 * Checks how contours are built from polygons, curve lists and paths, how they are copied,
 * reversed and thinned out, and how they are read back as points or anchors. Building settles the
 * direction first: outlines run clockwise and holes counter-clockwise, whatever order the source
 * had. Later steps rely on that ring, in which a segment ends where the next begins and crossings
 * sit on the segment that names them. The last test feeds in degenerate and non-finite input,
 * which must either be refused with an exception or give areas that can still be crossed and read
 * out.
 */
#include "GBTestSupport.h"

#include "boolean/KRVBooleanFailure.h"
#include "platform/BezierPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace gbtest;

namespace {

// In a closed ring the start points of the segments are its corners in walking order, so comparing
// these lists checks both the direction and the corner where the ring begins.
std::vector<KRVPoint> startPoints(const GBVector& v)
{
    std::vector<KRVPoint> points;
    for (const auto& s : v.curves())
        points.push_back(s->p0());
    return points;
}

// Takes its argument by value, so the caller's ring keeps its order and both directions can be
// used side by side.
std::vector<KRVPoint> reversed(std::vector<KRVPoint> points)
{
    std::reverse(points.begin(), points.end());
    return points;
}

} // namespace

TEST(GBContours, OutlinesRunClockwiseAndHolesCounterClockwise)
{
    const auto ccw = rect(0, 0, 10, 10);
    const auto cw = reversed(ccw);
    const auto hole = rect(2, 2, 4, 4);
    // Both directions of the outline are paired with both directions of the hole. The role in the
    // polygon decides the direction of the contour, not the order of the points given.
    for (const auto& outline : {cw, ccw}) {
        const auto area = GBArea::makeWithShape(polygon(outline, {hole, reversed(hole)}), 1);
        ASSERT_EQ(area->vectors().size(), 3u);
        EXPECT_TRUE(area->vectors()[0]->isClockwise());
        EXPECT_FALSE(area->vectors()[1]->isClockwise());
        EXPECT_FALSE(area->vectors()[2]->isClockwise());
        EXPECT_EQ(area->vectors()[0]->countOfSegments(), 4u);
        for (const auto& v : area->vectors())
            EXPECT_EQ(v->myArea(), area);
    }
    // A clockwise outline keeps its order; a counter-clockwise one is walked backwards.
    const auto kept = GBArea::makeWithShape(polygon(cw), 1);
    EXPECT_EQ(startPoints(*kept->vectors()[0]), cw);
    // Walking backwards starts from the last point given, so the corners 0, 1, 2, 3 come out as 3,
    // 2, 1, 0.
    const auto turned = GBArea::makeWithShape(polygon(ccw), 1);
    EXPECT_EQ(startPoints(*turned->vectors()[0]),
              (std::vector<KRVPoint>{ccw[3], ccw[2], ccw[1], ccw[0]}));
}

TEST(GBContours, APolygonWithoutHolesGivesOneContourAndOtherShapesNone)
{
    const auto shape = polygon(rect(0, 0, 10, 10));
    // An empty list of holes is set explicitly, and must give the same single contour as a polygon
    // without one.
    shape->setInsideLines(KRVVertexesArray{});
    EXPECT_EQ(GBArea::makeWithShape(shape, 1)->vectors().size(), 1u);

    // An area for a cut-off is just a height: it has no source shape, no contours and a scale of
    // 0, and so contains no point.
    const auto cut = GBArea::makeForCutoff(3.5);
    EXPECT_TRUE(cut->vectors().empty());
    EXPECT_EQ(cut->shapeObject(), nullptr);
    EXPECT_EQ(cut->scaleFactor(), 0);
    EXPECT_EQ(cut->opType(), GBArea::Cutoff);
    EXPECT_EQ(cut->yCod(), 3.5);
    EXPECT_FALSE(cut->isContainsPoint({0, 0, 0}));
}

TEST(GBContours, ACopySharesTheSourceAndCopiesTheContours)
{
    const auto area = GBArea::makeWithShape(polygon(rect(0, 0, 10, 10), {rect(2, 2, 4, 4)}), 2);
    area->setOpType(GBArea::Intersect);
    const auto copy = area->copy();
    EXPECT_EQ(copy->shapeObject(), area->shapeObject());
    EXPECT_EQ(copy->scaleFactor(), 2);
    EXPECT_EQ(copy->opType(), GBArea::Intersect);
    ASSERT_EQ(copy->vectors().size(), 2u);
    EXPECT_NE(copy->vectors()[0], area->vectors()[0]);
    // The contours are new objects, so their links back must lead to the copy. If they still named
    // the source area or its contours, work on the copy would reach into the original.
    EXPECT_EQ(copy->vectors()[0]->myArea(), copy);
    EXPECT_EQ(copy->vectors()[0]->curves()[0]->myVector(), copy->vectors()[0]);
    EXPECT_EQ(startPoints(*copy->vectors()[1]), startPoints(*area->vectors()[1]));
    for (const KRVPoint p : {KRVPoint{1, 1, 0}, KRVPoint{3, 3, 0}, KRVPoint{11, 1, 0}})
        EXPECT_EQ(copy->isContainsPoint(p), area->isContainsPoint(p));
    EXPECT_TRUE(copy->isContainsPoint({1, 1, 0}));
    EXPECT_FALSE(copy->isContainsPoint({3, 3, 0})) << "inside the hole";
}

TEST(GBContours, ARingThatRepeatsItsFirstPointGetsNoZeroLengthSegment)
{
    auto square = rect(0, 0, 10, 10);
    const auto plain = GBArea::makeWithShape(polygon(square), 1);
    square.push_back(square.front());
    const auto repeated = GBArea::makeWithShape(polygon(square), 1);
    ASSERT_EQ(repeated->vectors()[0]->countOfSegments(), 4u);
    const auto starts = startPoints(*repeated->vectors()[0]);
    const auto plainStarts = startPoints(*plain->vectors()[0]);
    // The corners are compared as a set, because dropping the repeated point may leave the ring
    // starting somewhere else.
    EXPECT_TRUE(std::is_permutation(starts.begin(), starts.end(), plainStarts.begin()))
        << "the same ring, perhaps from another corner";

    // It meets another square exactly as the plain square does.
    for (const auto& area : {plain, repeated}) {
        // A new partner is built for both rounds, so that crossings stored by the first pass can't
        // be counted in the second. The squares meet at (5, 10) and (10, 5), hence two edges. A
        // leftover side of no length at a corner could add to them.
        const auto other = GBArea::makeWithShape(polygon(rect(5, 5, 15, 15)), 1);
        crossingPass(*area, *other);
        EXPECT_EQ(edgesOf(*area).size(), 2u);
        for (const auto& e : edgesOf(*area))
            EXPECT_EQ(e->refCount(), 1u);
    }
}

TEST(GBContours, APathGivesItsFirstSubpathClockwise)
{
    pf::BezierPath closedByElement;
    closedByElement.moveToPoint({0, 0});
    closedByElement.lineToPoint({10, 0});
    closedByElement.lineToPoint({10, 10});
    closedByElement.lineToPoint({0, 10});
    // Here the closing element itself supplies the fourth side, from (0, 10) back to the start.
    // The other path draws that side as a line first, so its closing element has no length left to
    // cover and must not add a fifth segment.
    closedByElement.closePath();
    closedByElement.moveToPoint({20, 20});
    closedByElement.lineToPoint({30, 20});
    closedByElement.lineToPoint({30, 30});
    closedByElement.closePath();

    pf::BezierPath closedByLine;
    closedByLine.moveToPoint({0, 0});
    closedByLine.lineToPoint({10, 0});
    closedByLine.lineToPoint({10, 10});
    closedByLine.lineToPoint({0, 10});
    closedByLine.lineToPoint({0, 0});
    closedByLine.closePath();
    closedByLine.moveToPoint({20, 20});
    closedByLine.lineToPoint({30, 20});

    for (const auto* path : {&closedByElement, &closedByLine}) {
        const auto area = GBArea::makeWithBezierPath(*path, 1);
        ASSERT_EQ(area->vectors().size(), 1u);
        const auto& v = *area->vectors()[0];
        EXPECT_EQ(v.countOfSegments(), 4u) << "the second square is another contour";
        EXPECT_TRUE(v.isClockwise());
        for (const auto& s : v.curves()) {
            // The limit is a little above 10 to leave room for slack in the bounds. A segment from
            // the second subpath, which starts at 20, would go far beyond it.
            EXPECT_LE(s->maxX(), 10.0011);
            EXPECT_LE(s->maxY(), 10.0011);
        }
        EXPECT_TRUE(area->isContainsPoint({5, 5, 0}));
        EXPECT_FALSE(area->isContainsPoint({15, 5, 0}));
    }
}

TEST(GBContours, CurveListsBecomeCubicsAndStraightCubicsLines)
{
    // A circle-like closed spline of four anchors with round handles.
    const double k = 0.5523 * 10;
    const auto round = spline({anchor({10, 0, 0}, {10, -k, 0}, {10, k, 0}),
                               anchor({0, 10, 0}, {k, 10, 0}, {-k, 10, 0}),
                               anchor({-10, 0, 0}, {-10, k, 0}, {-10, -k, 0}),
                               anchor({0, -10, 0}, {-k, -10, 0}, {k, -10, 0})});
    const auto area = GBArea::makeWithShape(round, 1);
    ASSERT_EQ(area->vectors().size(), 1u);
    const auto& v = *area->vectors()[0];
    EXPECT_EQ(v.countOfSegments(), 4u);
    EXPECT_FALSE(v.linesVector());
    EXPECT_TRUE(v.isClockwise()) << "the counter-clockwise list is walked backwards";

    // Handles on the lines between the anchors: a square of lines.
    const auto straight = spline(
        {anchor({0, 0, 0}, {0, 0, 0}, {2, 0, 0}), anchor({10, 0, 0}, {8, 0, 0}, {10, 3, 0}),
         anchor({10, 10, 0}, {10, 7, 0}, {6, 10, 0}), anchor({0, 10, 0}, {4, 10, 0}, {0, 1, 0})});
    // The handles differ in length, and one lies on its own anchor, yet all of them are on the
    // sides of the square. What makes a cubic a line is that its four points are collinear, not
    // how they are spaced.
    const auto lines = GBArea::makeWithShape(straight, 1);
    EXPECT_TRUE(lines->vectors()[0]->linesVector());
    EXPECT_EQ(lines->vectors()[0]->countOfSegments(), 4u);
}

TEST(GBContours, ReadOutAsPointListsAndCurveLists)
{
    const auto area = GBArea::makeWithShape(polygon(rect(0, 0, 10, 10)), 1);
    const auto lists = area->krvVertexesArray();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->count(), 4u);
    EXPECT_TRUE(lists[0]->isPathClosed());
    EXPECT_TRUE(lists[0]->isClockwise());

    // A line's incoming control is its start point, so lines alone never break.
    const auto curves = area->krvCurvesArray()[0];
    ASSERT_EQ(curves->count(), 4u);
    EXPECT_TRUE(curves->isSmoothEnd());
    for (unsigned long i = 0; i < 4; ++i)
        EXPECT_FALSE(curves->anchorAtIndex(i)->isBreak()) << i;
    EXPECT_EQ(curves->anchorAtIndex(0)->control1Point(), curves->anchorAtIndex(0)->curveToPoint())
        << "the closing line's end";

    // Smooth anchors stay smooth; the one whose handles kink breaks.
    const double k = 0.5523 * 10;
    // At (0, -10) both handles go 2 down, to (-5.523, -12) and (5.523, -12), so they are not
    // opposite each other. At the other three anchors they are.
    const auto kinked = spline({anchor({10, 0, 0}, {10, -k, 0}, {10, k, 0}),
                                anchor({0, 10, 0}, {k, 10, 0}, {-k, 10, 0}),
                                anchor({-10, 0, 0}, {-10, k, 0}, {-10, -k, 0}),
                                anchor({0, -10, 0}, {-k, -12, 0}, {k, -12, 0})});
    const auto read = GBArea::makeWithShape(kinked, 1)->krvCurvesArray()[0];
    ASSERT_EQ(read->count(), 4u);
    for (unsigned long i = 0; i < 4; ++i) {
        const auto a = read->anchorAtIndex(i);
        // The anchor is found by its position and not by its index, because the ring is turned
        // clockwise on the way in and its order changes.
        EXPECT_EQ(a->isBreak(), (a->curveToPoint() == KRVPoint{0, -10, 0})) << i;
    }
}

TEST(GBContours, TheSampleContourOfACubicHasTenPieces)
{
    const KRVPoint c[4] = {{0, 0, 0}, {3, 9, 0}, {7, -4, 0}, {10, 2, 0}};
    const auto curve = GBSegment::make(c, GBSegment::Curve);
    const auto samples = GBVector::makeWithGBSegment(curve, 1, nullptr);
    ASSERT_EQ(samples->countOfSegments(), 10u);
    for (unsigned long i = 0; i < 10; ++i) {
        const auto& s = samples->curves()[i];
        EXPECT_EQ(s->myIndex(), i);
        EXPECT_EQ(s->lineType(), GBSegment::SamplePiece);
        if (i > 0) {
            // A sample piece ends at its third point, p2, so this is where the next one has to
            // start. After ten pieces that point is the end of the cubic, (10, 2).
            EXPECT_EQ(s->p0(), samples->curves()[i - 1]->p2());
        }
    }
    EXPECT_NEAR(samples->curves()[9]->p2().x, 10, 1e-9);
    EXPECT_NEAR(samples->curves()[9]->p2().y, 2, 1e-9);
    EXPECT_EQ(samples->myParent(), curve);
    EXPECT_EQ(samples->myArea(), nullptr);
}

// Turning a segment round makes its end its start, so an edge at the end has to move to the
// neighbour. The crossing at (10, 10) ends the second segment before; afterwards the reversed
// third one, from (10, 0) to (10, 10), ends there and must hold it. The crossing at (0, 0) does
// the same across the seam of the ring.
TEST(GBContours, ReversingKeepsEveryEdgeAtASegmentEndAndItsPoint)
{
    const auto area = bareArea(GBArea::Subtract);
    const auto v = chain(area, {{{0, 0, 0}, {0, 10, 0}},
                                {{0, 10, 0}, {10, 10, 0}},
                                {{10, 10, 0}, {10, 0, 0}},
                                {{10, 0, 0}, {0, 0, 0}}});
    // Crossings at the ends of the second and the last segment.
    std::vector<std::shared_ptr<GBEdge>> edges;
    for (unsigned long i : {1ul, 3ul}) {
        const auto& s = v->curves()[i];
        auto e = std::make_shared<GBEdge>(s->p1(), s);
        e->setPara(1);
        s->addEdge(e);
        edges.push_back(e);
    }
    v->reverse();
    EXPECT_FALSE(v->isClockwise());
    for (const auto& e : edges) {
        const auto s = e->mySeg();
        ASSERT_TRUE(s);
        EXPECT_EQ(std::count(s->edges().begin(), s->edges().end(), e), 1);
        EXPECT_EQ(s->p1(), e->cross()) << "the edge sits at its segment's end";
        EXPECT_EQ(v->indexOfSegment(*s) != KRVNotFound, true);
    }
    // Counting over all segments shows that no edge was lost and none was left behind on its old
    // segment as well.
    std::size_t held = 0;
    for (const auto& s : v->curves())
        held += s->edges().size();
    EXPECT_EQ(held, edges.size());
    for (std::size_t i = 0; i < v->curves().size(); ++i)
        EXPECT_EQ(v->curves()[i]->p1(), v->curves()[(i + 1) % 4]->p0()) << "still a ring";
}

TEST(GBContours, RemovalMarksKillSegmentsButKeepTheirPlaces)
{
    const auto area = GBArea::makeWithShape(polygon(rect(0, 0, 10, 10)), 1);
    const auto& v = area->vectors()[0];
    v->addIndex(1);
    // Marking the same index twice must count once: indices 1 and 3 are marked, so two of the four
    // segments stay alive. Dead segments keep their places, so the indices of the others remain
    // valid.
    v->addIndex(1);
    v->addIndex(3);
    v->removeSegmentsAtIndexes();
    EXPECT_EQ(v->countOfAliveSegments(), 2u);
    EXPECT_EQ(v->countOfSegments(), 4u);
    EXPECT_TRUE(v->removeIndexes().empty());
    EXPECT_FALSE(v->curves()[1]->alive());
    EXPECT_TRUE(area->isInsideVector(*v) == false) << "a point on the edge, not inside";
}

// One segment, or none at all, encloses nothing, so the question is answered with false instead of
// failing.
TEST(GBContours, AContourOfFewerThanTwoSegmentsHasNoDirection)
{
    const auto area = bareArea(GBArea::Add);
    const auto v = chain(area, {{{0, 0, 0}, {1, 0, 0}}});
    EXPECT_FALSE(v->isClockwise());
    EXPECT_FALSE(GBVector::makeWithArea(area)->isClockwise());
}

TEST(GBContours, CollinearStartPointsAreTakenOut)
{
    const auto area = GBArea::makeWithShape(
        polygon({{0, 0, 0}, {0, 5, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}), 1);
    const auto& v = area->vectors()[0];
    // The point (0, 5) lies on the straight side from (0, 0) to (0, 10). Taking it out joins the
    // two halves, and five segments become four.
    EXPECT_EQ(v->getOffUselessSeg(), 1);
    EXPECT_EQ(v->countOfSegments(), 4u);
    pf::BezierPath path;
    v->contentsToBezier(path);
    EXPECT_EQ(path.elementCount(), 5);
}

// Degenerate rings and numbers that are not numbers: refused, or an area that the crossing
// pass and the read-out take without crashing or hanging.
TEST(GBContours, DegenerateRingsAreRefusedOrGiveEmptyContours)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        std::vector<KRVPoint> ring;
        bool refused;
        std::size_t contours;
    };
    // Rings that collapse to a single point give no contour, while two distinct points already
    // give one, even though it encloses no area. The huge coordinates are finite and so accepted,
    // but products such as 1e300 * 1e300 overflow to infinity in later steps.
    const Row rows[] = {
        {"empty ring", {}, false, 0},
        {"one point", {{1, 1, 0}}, false, 0},
        {"one point twice", {{1, 1, 0}, {1, 1, 0}}, false, 0},
        {"two points", {{0, 0, 0}, {5, 5, 0}}, false, 1},
        {"three collinear points", {{0, 0, 0}, {5, 5, 0}, {10, 10, 0}}, false, 1},
        {"not a number", {{0, 0, 0}, {nan, 5, 0}, {10, 0, 0}}, true, 0},
        {"infinite", {{0, 0, 0}, {5, inf, 0}, {10, 0, 0}}, true, 0},
        {"huge", {{0, 0, 0}, {1e300, 1e300, 0}, {1e300, 0, 0}}, false, 1},
    };
    const auto square = GBArea::makeWithShape(polygon(rect(-1, -1, 6, 6)), 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<GBArea> area;
        try {
            area = GBArea::makeWithShape(polygon(row.ring), 1);
        } catch (const KRVBooleanFailure&) {
            EXPECT_TRUE(row.refused);
            // A refused ring has no area to go on with. Rows that reach the lines below were
            // accepted, and must have been meant to be.
            continue;
        }
        EXPECT_FALSE(row.refused);
        EXPECT_EQ(area->vectors().size(), row.contours);
        // The passes may refuse such a contour too, so the exception is accepted here. What
        // matters is that they return, and that the area can be read out afterwards with the same
        // number of contours.
        try {
            crossingPass(*area, *square);
            crossingPass(*square, *area);
        } catch (const KRVBooleanFailure&) {
        }
        EXPECT_EQ(area->krvVertexesArray().size(), row.contours);
        EXPECT_EQ(area->krvCurvesArray().size(), row.contours);
    }

    EXPECT_THROW(GBArea::makeWithShape(polygon(rect(0, 0, 1, 1)), 0), KRVBooleanFailure);
    EXPECT_THROW(GBArea::makeWithShape(polygon(rect(0, 0, 1, 1)), nan), KRVBooleanFailure);
    // A missing shape, an empty path and a spline without anchors are not errors: they give an
    // area without contours. A scale of zero or one that is not a number is refused, as the two
    // lines above show.
    EXPECT_TRUE(GBArea::makeWithShape(nullptr, 1)->vectors().empty());
    EXPECT_TRUE(GBArea::makeWithBezierPath(pf::BezierPath(), 1)->vectors().empty());
    EXPECT_TRUE(GBArea::makeWithShape(std::make_shared<KRVSpline>(), 1)->vectors().empty());

    // The bad number is in a handle, while all the anchors are finite, so checking the anchors
    // alone would not catch it.
    const auto badSpline = spline({anchor({0, 0, 0}, {0, 0, 0}, {nan, 0, 0}),
                                   anchor({10, 0, 0}, {8, 3, 0}, {10, 0, 0}),
                                   anchor({5, 8, 0}, {5, 8, 0}, {5, 8, 0})});
    EXPECT_THROW(GBArea::makeWithShape(badSpline, 1), KRVBooleanFailure);

    // One anchor: a corner gives nothing, handles apart give a loop of one cubic.
    EXPECT_TRUE(GBArea::makeWithShape(spline({anchor({1, 1, 0}, {1, 1, 0}, {1, 1, 0})}), 1)
                    ->vectors()
                    .empty());
    // The single cubic leaves (1, 1) by the handle at (6, 6) and comes back to the same point by
    // the one at (-4, 6), so one segment closes the ring by itself.
    const auto loop = GBArea::makeWithShape(spline({anchor({1, 1, 0}, {-4, 6, 0}, {6, 6, 0})}), 1);
    ASSERT_EQ(loop->vectors().size(), 1u);
    EXPECT_EQ(loop->vectors()[0]->countOfSegments(), 1u);
    try {
        crossingPass(*loop, *square);
        crossingPass(*square, *loop);
    } catch (const KRVBooleanFailure&) {
    }

    pf::BezierPath moveOnly;
    moveOnly.moveToPoint({3, 3});
    EXPECT_TRUE(GBArea::makeWithBezierPath(moveOnly, 1)->vectors().empty());
    pf::BezierPath nanPath;
    nanPath.moveToPoint({0, 0});
    nanPath.lineToPoint({nan, 1});
    nanPath.lineToPoint({1, 0});
    nanPath.closePath();
    EXPECT_THROW(GBArea::makeWithBezierPath(nanPath, 1), KRVBooleanFailure);
}
