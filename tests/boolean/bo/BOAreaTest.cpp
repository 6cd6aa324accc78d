/*
 * Checks union, difference and intersection of closed outlines through BOArea, mostly by comparing
 * signed ring areas with figures worked out by hand, with the GBArea engine, or with identities
 * between the three results. Most tests build polygons or splines, pass them through run to
 * BOArea::operate, and sum the returned rings with areaOf. Outlines count positive and holes
 * negative, so the sum is the covered area. Subtract takes the receiver away from the argument, so
 * swapping the operands changes its answer. A few tests work on BOArea objects directly to reach
 * the contours, the crossing pass, the walk and the rule that an area is used once.
 */
#include "BOTestSupport.h"

#include "boolean/BooleanAreaSupport.h"
#include "boolean/KRVBooleanFailure.h"
#include "boolean/bo/BOEdge.h"
#include "boolean/gb/GBArea.h"
#include "boolean/gb/GBTestSupport.h"
#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace bo_test;
using boolean_test::netArea;
using boolean_test::ringArea;
using gbtest::anchor;
using gbtest::circle;
using gbtest::polygon;
using gbtest::rect;
using gbtest::spline;

// The grid value is static on BOSegment, and an operate call leaves it at the scale it was given,
// as TheGridIsTheSectionScale shows. The guard member lives exactly as long as each test.
class BOAreaTest : public ::testing::Test {
    GridValueGuard grid;
};

std::shared_ptr<KRVShape> square(double x0, double y0, double x1, double y1)
{
    return polygon(rect(x0, y0, x1, y1));
}

// The last argument of operate is fixed to true here because only the curves member is returned;
// with false that list is empty and the result is in vertexes instead. Operands convert
// implicitly, so shapes and Bezier paths can be mixed in one call.
std::vector<std::shared_ptr<KRVCurves>> run(const BOArea::Operand& receiver,
                                            const BOArea::Operand& argument, std::int64_t op,
                                            double grid = 1)
{
    return BOArea::operate(receiver, argument, op, grid, true).curves;
}

// Net area alone can't tell one ring from several with the same sum: a 30 by 30 frame with a 10 by
// 10 hole gives 900 - 100 = 800. Tests that care about the split use ringAreas or count the rings.
double areaOf(const std::vector<std::shared_ptr<KRVCurves>>& rings)
{
    return netArea(rings);
}

// Keeps the order in which the engine returned the rings, so callers can check the order as well
// as the sizes.
std::vector<double> ringAreas(const std::vector<std::shared_ptr<KRVCurves>>& rings)
{
    std::vector<double> areas;
    for (const auto& ring : rings)
        areas.push_back(ringArea(*ring));
    return areas;
}

// Every point of the polygon turned by the angle about the origin.
std::shared_ptr<KRVShape> turned(const std::vector<KRVPoint>& points, double degrees)
{
    // A quarter turn takes (10,0) to (0,10) only up to rounding, since the cosine of 90 degrees
    // doesn't come out as exactly zero. Results on turned shapes therefore need a tolerance.
    const double a = degrees * KRVPi / 180;
    std::vector<KRVPoint> out;
    for (const KRVPoint& p : points)
        out.push_back(
            {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), 0});
    return polygon(out);
}

// A copy of a polygon or a spline turned by the angle about the centre, as the boolean
// commands turn their operands before this engine runs.
std::shared_ptr<KRVShape> turnedAbout(const std::shared_ptr<KRVShape>& shape, double degrees,
                                      KRVPoint centre)
{
    const double a = degrees * KRVPi / 180;
    // Coordinates are taken relative to the centre before the rotation and moved back after it, so
    // the centre itself stays fixed. The z value is dropped to 0.
    const auto turn = [&](KRVPoint p) {
        const double x = p.x - centre.x, y = p.y - centre.y;
        return KRVPoint{centre.x + x * std::cos(a) - y * std::sin(a),
                        centre.y + x * std::sin(a) + y * std::cos(a), 0};
    };
    const auto list = [&](const KRVVertexes& v) {
        std::vector<KRVPoint> points;
        for (const KRVPoint& p : v.vertexes())
            points.push_back(turn(p));
        return points;
    };
    // Holes must turn with the outline, or they would end up in the wrong place in the frame. The
    // inner list is only dereferenced after hasInside has said that there is one.
    if (const auto* p = dynamic_cast<const KRVPolygon*>(shape.get())) {
        std::vector<std::vector<KRVPoint>> holes;
        if (p->hasInside())
            for (const auto& hole : *p->insideLines())
                holes.push_back(list(*hole));
        return polygon(list(*p->outLine()), holes);
    }
    std::vector<std::shared_ptr<KRVAnchor>> anchors;
    // Whatever is not a polygon is cast to a spline without a check, so passing any other kind of
    // shape is undefined behaviour. Both control points turn along with the anchor, which keeps
    // the form of each cubic.
    for (const auto& an : static_cast<const KRVSpline&>(*shape).outCurve()->curves())
        anchors.push_back(
            anchor(turn(an->curveToPoint()), turn(an->control1Point()), turn(an->control2Point())));
    return spline(anchors);
}

TEST_F(BOAreaTest, AnAreaIsBuiltFromItsShapeAndAsksItForInside)
{
    // The outline and the hole come from the same rect helper, yet the contours must run in
    // opposite directions: the outline first and clockwise, the hole after it and
    // counter-clockwise. The point (15,15) lies within the outer square but in the hole, so it
    // counts as outside.
    const auto framed = polygon(rect(0, 0, 30, 30), {rect(10, 10, 20, 20)});
    const auto area = BOArea::makeWithShape(framed, 1);
    ASSERT_EQ(area->vectors().size(), 2u);
    EXPECT_TRUE(area->vectors()[0]->isClockwise());
    EXPECT_FALSE(area->vectors()[1]->isClockwise());
    EXPECT_TRUE(area->isContainsPoint({5, 5}));
    EXPECT_FALSE(area->isContainsPoint({15, 15}));
    EXPECT_EQ(area->shapeObject(), framed);

    // A shape that is neither a polygon nor a spline gives no contour.
    EXPECT_TRUE(BOArea::makeWithShape(std::make_shared<KRVRectangle>(), 1)->vectors().empty());

    // These points run counter-clockwise with y upwards, and the contour is still expected
    // clockwise, so the direction of the input path must not carry over. The triangle lies below
    // the line y = x, which puts (8,2) inside and (2,8) outside.
    pf::BezierPath path;
    path.moveToPoint({0, 0});
    path.lineToPoint({10, 0});
    path.lineToPoint({10, 10});
    path.closePath();
    const auto fromPath = BOArea::makeWithBezierPath(path, 1);
    ASSERT_EQ(fromPath->vectors().size(), 1u);
    EXPECT_TRUE(fromPath->vectors()[0]->isClockwise());
    EXPECT_TRUE(fromPath->isContainsPoint({8, 2}));
    EXPECT_FALSE(fromPath->isContainsPoint({2, 8}));
}

TEST_F(BOAreaTest, ACopySharesTheSourceAndATransformMovesTheContours)
{
    const auto area = BOArea::makeWithShape(square(0, 0, 10, 10), 2);
    area->setBoType(BOArea::Intersect);
    const auto copy = area->copy();
    EXPECT_EQ(copy->shapeObject(), area->shapeObject());
    EXPECT_EQ(copy->scaleFactor(), 2);
    EXPECT_EQ(copy->boType(), BOArea::Intersect);
    ASSERT_EQ(copy->vectors().size(), 1u);
    // The contours must be new objects whose owner is the copy; a contour shared with the source
    // would move in both areas at the transform below.
    EXPECT_NE(copy->vectors()[0], area->vectors()[0]);
    EXPECT_EQ(copy->vectors()[0]->myArea(), copy);
    pf::AffineTransform move;
    move.translateXBy(5, 0);
    copy->transformWithTransform(move);
    // The first segment starts at the upper left corner (0,10), so a shift of 5 in x takes the
    // copy's start to (5,10) while the source stays where it was.
    expectPoint(copy->vectors()[0]->curves()[0]->ptr()[0], {5, 10});
    expectPoint(area->vectors()[0]->curves()[0]->ptr()[0], {0, 10});
}

TEST_F(BOAreaTest, TheCrossingPassFindsEveryCrossingOnce)
{
    const auto a = BOArea::makeWithShape(square(0, 0, 10, 10), 1);
    const auto b = BOArea::makeWithShape(square(5, 5, 15, 15), 1);
    // The crossing pass is given segments ordered by falling top edge. The lists hold the same
    // segment objects as the contours, which is why the crossings found can be read back through
    // vectors() afterwards.
    const auto sa = a->sortedCurves();
    for (std::size_t i = 1; i < sa.size(); ++i)
        EXPECT_GE(sa[i - 1]->maxY(), sa[i]->maxY());
    BOArea::checkCrossCurveArray(sa, b->sortedCurves());
    EXPECT_TRUE(a->vectors()[0]->hasCross());
    EXPECT_TRUE(b->vectors()[0]->hasCross());
    // The top side of the first square meets the left side of the second at (5,10), and its right
    // side meets the bottom side at (10,5). Two edges in total means neither crossing was recorded
    // twice.
    std::size_t edges = 0;
    for (const auto& s : a->vectors()[0]->curves())
        edges += s->edges().size();
    EXPECT_EQ(edges, 2u);
    EXPECT_EQ(a->crossTypes(), 2u);
}

// With no crossing there is nothing to trace, so each contour is kept or dropped whole, depending
// on the operation and on whether it lies inside the other operand.
TEST_F(BOAreaTest, ContoursThatCrossNothingFollowTheKeepRules)
{
    const auto a = square(0, 0, 10, 10), apart = square(20, 0, 30, 10), inner = square(2, 2, 6, 6);
    const auto framed = polygon(rect(0, 0, 30, 30), {rect(10, 10, 20, 20)});
    const auto big = square(-5, -5, 35, 35);
    struct Row {
        const char* name;
        std::shared_ptr<KRVShape> receiver, argument;
        std::int64_t op;
        std::vector<double> rings; // signed: outlines positive, holes negative, in order
    };
    // The figures follow from the sides: inner is 4 by 4, so 16, and big is 40 by 40, so 1600. In
    // the subtract row the receiver's ring comes first, hence -16 before 100.
    const Row rows[] = {
        {"apart: add keeps both", a, apart, BOArea::Add, {100, 100}},
        {"apart: subtract keeps the argument", a, apart, BOArea::Subtract, {100}},
        {"apart: intersect is empty", a, apart, BOArea::Intersect, {}},
        {"inside: add gives the outer", inner, a, BOArea::Add, {100}},
        {"inside: subtract makes the receiver a hole", inner, a, BOArea::Subtract, {-16, 100}},
        {"inside: intersect gives the inner", inner, a, BOArea::Intersect, {16}},
        {"a hole inside the other: intersect keeps it",
         framed,
         big,
         BOArea::Intersect,
         {900, -100}},
        {"a hole inside the other: add drops it", framed, big, BOArea::Add, {1600}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto rings = ringAreas(run(row.receiver, row.argument, row.op));
        // This has to be an ASSERT, because the loop below indexes the expected list by the
        // result's size and would read past its end if there were too many rings.
        ASSERT_EQ(rings.size(), row.rings.size());
        for (std::size_t i = 0; i < rings.size(); ++i)
            EXPECT_NEAR(rings[i], row.rings[i], 1e-9);
    }
}

TEST_F(BOAreaTest, KeptContoursComeBeforeTracedOnes)
{
    // The island of the receiver crosses nothing; its outline crosses the argument.
    const auto twoParts = polygon(rect(0, 0, 10, 10));
    auto receiver = BOArea::makeWithShape(twoParts, 1);
    const auto island = BOArea::makeWithShape(square(50, 50, 60, 60), 1);
    // The receiver now holds its own outline plus a contour taken from another area. The owner of
    // that contour has to be changed to match, which the next line does.
    receiver->setVectors({receiver->vectors()[0], island->vectors()[0]});
    island->vectors()[0]->setMyArea(receiver);
    auto argument = BOArea::makeWithShape(square(5, 5, 15, 15), 1);
    receiver->addBooleanOperation(*argument, true);
    const auto rings = ringAreas(receiver->krvCurvesArray());
    // The untouched island of 100 must come first. The traced union follows with 100 + 100 - 25 =
    // 175.
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_NEAR(rings[0], 100, 1e-9);
    EXPECT_NEAR(rings[1], 175, 1e-9);
}

TEST_F(BOAreaTest, WithoutTheCurveFlagEveryPieceIsItsChord)
{
    // Passing false fills vertexes and leaves curves empty, the reverse of what run asks for.
    const auto flat =
        BOArea::operate(cubicCircle(0, 0, 50), cubicCircle(30, 0, 50), BOArea::Add, 1, false);
    EXPECT_TRUE(flat.curves.empty());
    ASSERT_EQ(flat.vertexes.size(), 1u);
    // The four arcs of each circle, cut at the two crossings, give at most ten chords.
    EXPECT_LE(flat.vertexes[0]->vertexes().size(), 10u);
    EXPECT_TRUE(flat.vertexes[0]->isPathClosed());
    const auto curved = run(cubicCircle(0, 0, 50), cubicCircle(30, 0, 50), BOArea::Add);
    ASSERT_EQ(curved.size(), 1u);
    // Two true circles of radius 50 whose centres are 30 apart would cover about 10808.35. The
    // expected value is that of the cubic arcs, and the tolerance of 0.05 is tight enough to tell
    // the two apart.
    EXPECT_NEAR(areaOf(curved), 10810.97, 0.05);
}

TEST_F(BOAreaTest, CornerOverlapGivesEachOperationInBothOrdersAndTurned)
{
    // The direction choice of subtract and intersect: meeting the first crossing from outside
    // must not trace the union or the other difference.
    const auto first = rect(0, 0, 10, 10), second = rect(5, 5, 15, 15);
    for (const double degrees : {0.0, 90.0}) {
        SCOPED_TRACE(degrees);
        const auto a = turned(first, degrees), b = turned(second, degrees);
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(swapped ? "second first" : "first first");
            const auto& r = swapped ? b : a;
            const auto& g = swapped ? a : b;
            EXPECT_NEAR(areaOf(run(r, g, BOArea::Add)), 175, 1e-6);
            EXPECT_NEAR(areaOf(run(r, g, BOArea::Intersect)), 25, 1e-6);
            const auto rest = run(r, g, BOArea::Subtract);
            // The sum of 75 could also come from several rings, for example an outline of 100 with
            // a stray hole of 25, so the count is checked first.
            ASSERT_EQ(rest.size(), 1u);
            EXPECT_NEAR(areaOf(rest), 75, 1e-6);
        }
    }
}

TEST_F(BOAreaTest, ACornerOnAnEdgeOfTheOtherIsACrossing)
{
    // Whole-millimetre drawings put corners exactly on edges: (15,0) and (5,0) on (20,0)-(0,0).
    const auto box = square(0, 0, 20, 20);
    // The diamond's diagonals are both 10, so its area is 50, and the side y = 0 of the square
    // halves it. That gives 400 + 25 = 425 for add and 25 for intersect.
    const auto diamond = polygon({{10, 5, 0}, {15, 0, 0}, {10, -5, 0}, {5, 0, 0}});
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "diamond first" : "square first");
        const auto& r = swapped ? diamond : box;
        const auto& g = swapped ? box : diamond;
        EXPECT_NEAR(areaOf(run(r, g, BOArea::Add)), 425, 1e-6);
        EXPECT_NEAR(areaOf(run(r, g, BOArea::Intersect)), 25, 1e-6);
        // With the square as receiver, the half of the diamond below it is left, 25. With the
        // diamond as receiver, the square loses the upper half, 400 - 25 = 375.
        EXPECT_NEAR(areaOf(run(r, g, BOArea::Subtract)), swapped ? 375 : 25, 1e-6);
    }
}

TEST_F(BOAreaTest, EnginesAgreeOverTheIdentityTable)
{
    // A square from -10 to 10 has its corners 10√2 from the centre, about 14.14, so the diamond is
    // that same square turned by 45 degrees.
    const double h = 10 * std::sqrt(2.0);
    const auto diamond = polygon({{h, 0, 0}, {0, h, 0}, {-h, 0, 0}, {0, -h, 0}});
    const auto framed = polygon(rect(0, 0, 30, 30), {rect(10, 10, 20, 20)});
    struct Row {
        const char* name;
        std::shared_ptr<KRVShape> a, b;
    };
    // No expected figures are listed, since the other engine supplies them. Several rows make
    // sides or corners coincide, where an intersection may have no area at all, as for the two
    // squares that only share an edge.
    const Row rows[] = {
        {"corner overlap", square(0, 0, 10, 10), square(5, 5, 15, 15)},
        {"shared edge", square(0, 0, 10, 10), square(10, 0, 20, 10)},
        {"collinear overlap", square(0, 0, 10, 10), square(5, 0, 15, 10)},
        {"nested", square(0, 0, 10, 10), square(2, 2, 6, 6)},
        {"nested on a shared edge", square(0, 0, 10, 10), square(0, 2, 4, 6)},
        {"crossing at a vertex", square(0, 0, 10, 10),
         polygon({{10, 5, 0}, {15, 0, 0}, {15, 10, 0}})},
        {"island in a hole", framed, square(12, 12, 18, 18)},
        {"across a hole's edge", framed, square(5, 5, 15, 15)},
        {"point touch", square(0, 0, 10, 10), square(10, 10, 20, 20)},
        {"two cubic circles", cubicCircle(0, 0, 50), cubicCircle(30, 0, 50)},
        // The circle's anchors lie on the square's edges: each crossing is met at the end of
        // one cubic and the start of the next, and counts once.
        {"a circle centred on a corner", square(5, 5, 15, 15), cubicCircle(5, 5, 5)},
        {"two polygon circles", polygon(circle(0, 0, 10, 90)), polygon(circle(6, 3, 8, 70, 0.3))},
        {"square and its 45 degree turn", square(-10, -10, 10, 10), diamond},
    };
    // Holes have negative area and are left out, so two results agree when they have the same
    // number of separate parts.
    const auto outlines = [](const std::vector<std::shared_ptr<KRVCurves>>& rings) {
        return std::count_if(rings.begin(), rings.end(),
                             [](const auto& r) { return ringArea(*r) > 0; });
    };
    // Builds both areas anew for each call and picks the method by operation code; any code other
    // than Add or Subtract ends up as an intersection.
    const auto gb = [](const std::shared_ptr<KRVShape>& r, const std::shared_ptr<KRVShape>& g,
                       std::int64_t op) {
        auto a = GBArea::makeWithShape(r, 1), b = GBArea::makeWithShape(g, 1);
        if (op == BOArea::Add)
            a->addBooleanOperation(*b, true);
        else if (op == BOArea::Subtract)
            a->subtractBooleanOperation(*b, true);
        else
            a->intersectBooleanOperation(*b, true);
        return a->krvCurvesArray();
    };
    // The relative part allows 0.02 on an area of 100. The small absolute part is needed when the
    // expected area is 0, where the relative allowance vanishes and rounding alone would fail the
    // check.
    const auto close = [](double value, double expected) {
        return std::abs(value - expected) <= 2e-4 * std::abs(expected) + 1e-6;
    };
    for (const Row& row : rows) {
        for (const std::int64_t op : {BOArea::Add, BOArea::Intersect, BOArea::Subtract}) {
            for (const bool swapped : {false, true}) {
                const auto& r = swapped ? row.b : row.a;
                const auto& g = swapped ? row.a : row.b;
                // Worked out once on the unturned operands, as turning both about the same point
                // changes neither the areas nor the number of parts.
                const auto theirs = gb(r, g, op);
                // Also turned as the commands turn their operands, about a corner of one.
                for (const double degrees : {0.0, 3.141596}) {
                    SCOPED_TRACE(std::string(row.name) + " op " + std::to_string(op) +
                                 (swapped ? " swapped" : "") + " turned " +
                                 std::to_string(degrees));
                    // Both operands must turn about this one centre; separate centres would shift
                    // them against each other and change the overlap. After the small turn, sides
                    // that coincided on whole coordinates agree only to within rounding.
                    const KRVPoint centre{10, 10, 0};
                    const auto mine =
                        run(turnedAbout(r, degrees, centre), turnedAbout(g, degrees, centre), op);
                    EXPECT_PRED2(close, areaOf(mine), areaOf(theirs));
                    EXPECT_EQ(outlines(mine), outlines(theirs));
                    // Guards against both engines agreeing on an empty or partial result: each
                    // row's union covers at least 100, and 99 leaves room for rounding.
                    if (op == BOArea::Add) {
                        EXPECT_GT(areaOf(mine), 99);
                    }
                }
            }
        }
    }
}

TEST_F(BOAreaTest, FineOutlinesCrossingOftenGiveTheirExactAreas)
{
    // For true circles of radius 5 with centres 3 apart the lens is 50·acos(0.3) - 1.5·√91, about
    // 48.996. With 2000 sides the polygons fall short of that by far less than the tolerance of
    // 0.01.
    const auto lens =
        run(polygon(circle(0, 0, 5, 2000)), polygon(circle(3, 0, 5, 2000, 0.5)), BOArea::Intersect);
    EXPECT_NEAR(areaOf(lens), 48.996, 0.01);
}

TEST_F(BOAreaTest, AreasAddUpWhereCrossingsAreHardToFind)
{
    struct Row {
        const char* name;
        std::shared_ptr<KRVShape> a, b;
    };
    const Row rows[] = {
        // Both outlines turn at (-3,5): taken from one segment's line, the meeting there looks
        // like a touch and would be walked a second time.
        {"a crossing at a shared corner",
         polygon({{7, 0, 0}, {4, 6, 0}, {-3, 5, 0}, {-4, 0, 0}, {-2, -3, 0}, {4, -7, 0}}),
         polygon({{10, 7, 0},
                  {10, 13, 0},
                  {3, 12, 0},
                  {-2, 15, 0},
                  {-2, 8, 0},
                  {-3, 5, 0},
                  {-3, -1, 0},
                  {4, -2, 0},
                  {7, 3, 0}})},
        // A triangle and a heptagon with one corner in common, met again after the lap
        // through it has closed.
        {"a common corner met twice",
         polygon({{2, 0, 0},
                  {-1.9999999999999991, 3.4641016151377548, 0},
                  {-1.5000000000000013, -2.5980762113533151, 0}}),
         polygon({{2, 0, 0},
                  {0.62348980185873359, 0.7818314824680298, 0},
                  {-0.89008373582525735, 3.8997116487272945, 0},
                  {-1.8019377358048381, 0.86776747823511646, 0},
                  {-1.8019377358048383, -0.86776747823511602, 0},
                  {-0.44504186791262917, -1.9498558243636472, 0},
                  {1.8704694055762001, -2.3454944474040897, 0}})},
        // An upright side whose ends differ in x by a rounding error.
        {"a nearly upright side",
         polygon({{7, 0, 0},
                  {1.2360679774997898, 3.8042260651806141, 0},
                  {-5.6631189606246313, 4.1144967660473126, 0},
                  {-3.2360679774997902, -2.3511410091698921, 0},
                  {3.0901699437494723, -9.5105651629515364, 0}}),
         polygon({{8, 3, 0},
                  {7.9879184148698688, 9.2546518597442393, 0},
                  {0.99731159439317096, 11.774351209636412, 0},
                  {-2.4058132074145142, 5.6033024347053493, 0},
                  {-2.4058132074145151, 0.39669756529465205, 0},
                  {1.887395330218427, -1.8746395609091184, 0},
                  {8.6114082167286004, -4.0364833422122697, 0}})},
        // Handles drawn in onto their anchors beside curved pieces.
        {"curves with handles drawn in",
         spline(
             {anchor({7.000000, 0.000000, 0}, {7.000000, -0.420000, 0}, {7.000000, 0.420000, 0}),
              anchor({7.281153, 5.290067, 0}, {8.233365, 3.979460, 0}, {6.328941, 6.600675, 0}),
              anchor({1.854102, 5.706339, 0}, {2.538863, 5.483847, 0}, {1.169341, 5.928831, 0}),
              anchor({-3.090170, 9.510565, 0}, {-1.378268, 10.066796, 0}, {-4.802072, 8.954335, 0}),
              anchor({-3.236068, 2.351141, 0}, {-2.812863, 2.933633, 0}, {-3.659273, 1.768649, 0}),
              anchor({-10.000000, 0.000000, 0}, {-10.000000, 1.800000, 0},
                     {-10.000000, -1.800000, 0}),
              anchor({-3.236068, -2.351141, 0}, {-3.518205, -1.962813, 0},
                     {-2.953931, -2.739469, 0}),
              anchor({-1.545085, -4.755283, 0}, {-1.830402, -4.662577, 0},
                     {-1.259768, -4.847988, 0}),
              anchor({0.927051, -2.853170, 0}, {0.413480, -3.020039, 0}, {1.440622, -2.686300, 0}),
              anchor({7.281153, -5.290067, 0}, {6.963749, -5.726936, 0},
                     {7.598557, -4.853198, 0})}),
         spline(
             {anchor({12.000000, 0.000000, 0}, {12.000000, -1.260000, 0}, {12.000000, 1.260000, 0}),
              anchor({9.854102, 3.526712, 0}, {10.277307, 2.944219, 0}, {9.430897, 4.109204, 0}),
              anchor({6.545085, 4.755283, 0}, {7.401036, 4.477167, 0}, {5.689134, 5.033398, 0}),
              anchor({3.145898, 5.706339, 0}, {3.145898, 5.706339, 0}, {3.145898, 5.706339, 0}),
              anchor({-0.663119, 4.114497, 0}, {0.077490, 5.133858, 0}, {-1.403728, 3.095135, 0}),
              anchor({-3.000000, 0.000000, 0}, {-3.000000, 0.480000, 0}, {-3.000000, -0.480000, 0}),
              anchor({2.572949, -1.763356, 0}, {2.361346, -1.472110, 0}, {2.784552, -2.054602, 0}),
              anchor({2.527864, -7.608452, 0}, {2.527864, -7.608452, 0}, {2.527864, -7.608452, 0}),
              anchor({6.854102, -5.706339, 0}, {6.511722, -5.817585, 0}, {7.196482, -5.595093, 0}),
              anchor({7.427051, -1.763356, 0}, {7.215448, -2.054602, 0},
                     {7.638654, -1.472110, 0})})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The operands are measured through BOArea as well, with no operation applied, so that
        // both sides of the identities come from the same kind of contours.
        const double a = areaOf(BOArea::makeWithShape(row.a, 1)->krvCurvesArray());
        const double b = areaOf(BOArea::makeWithShape(row.b, 1)->krvCurvesArray());
        const double sum = areaOf(run(row.a, row.b, BOArea::Add));
        const double common = areaOf(run(row.a, row.b, BOArea::Intersect));
        // Without this check an engine that missed the crossings could pass: an empty
        // intersection, a union holding both outlines and differences equal to the whole operands
        // satisfy all three identities below.
        EXPECT_GT(common, 0.1);
        // The union counts the common part once and the operands count it twice. Two squares of
        // 100 that overlap by 25 give 175 + 25 = 100 + 100.
        EXPECT_NEAR(sum + common, a + b, 0.02);
        // The operand to be reduced is passed second, so this is the part of a outside b; together
        // with the common part it must give a again.
        EXPECT_NEAR(areaOf(run(row.b, row.a, BOArea::Subtract)) + common, a, 0.02);
        EXPECT_NEAR(areaOf(run(row.a, row.b, BOArea::Subtract)) + common, b, 0.02);
    }
}

TEST_F(BOAreaTest, AreasAddUpOverRandomOutlines)
{
    // Star-shaped outlines of 3 to 10 corners at random radii, the second shifted: union and
    // intersection add up to both, and each difference and the intersection to its operand.
    std::mt19937 random(7);
    const auto outline = [&](double cx, double cy) {
        std::vector<KRVPoint> points;
        const int n = 3 + int(random() % 8);
        for (int i = 0; i < n; ++i) {
            // Angles grow steadily and adjacent corners are at most 120 degrees apart, so an
            // outline can't cross itself. Whole radii from 3 to 10 and whole shifts from 0 to 9
            // let corners coincide: radius 5 about the origin and radius 3 about (2,0) both have a
            // corner at (5,0).
            const double a = 2 * KRVPi * i / n, r = 3 + double(random() % 8);
            points.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
        }
        return polygon(points);
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const auto a = outline(0, 0);
        const auto b = outline(double(random() % 10), double(random() % 10));
        const double areaA = areaOf(BOArea::makeWithShape(a, 1)->krvCurvesArray());
        const double areaB = areaOf(BOArea::makeWithShape(b, 1)->krvCurvesArray());
        // Unlike the table test, no lower bound is set on the common area, because a small outline
        // shifted far enough may not meet the other at all.
        const double common = areaOf(run(a, b, BOArea::Intersect));
        EXPECT_NEAR(areaOf(run(a, b, BOArea::Add)) + common, areaA + areaB, 0.02);
        EXPECT_NEAR(areaOf(run(b, a, BOArea::Subtract)) + common, areaA, 0.02);
        EXPECT_NEAR(areaOf(run(a, b, BOArea::Subtract)) + common, areaB, 0.02);
    }
}

TEST_F(BOAreaTest, TheGridIsTheSectionScale)
{
    // At scale 100 the grid step is 0.1: corners at 0.04 from the grid move onto it.
    const auto r = square(0.04, 0.04, 10.04, 10.04), g = square(5, 5, 15, 15);
    const auto fine = BOArea::operate(r, g, BOArea::Add, 1, false);
    // The value stays set after the call returns, which is what lets the test read it here. A
    // second call with another scale replaces it.
    EXPECT_EQ(BOSegment::gridValue(), 1);
    const auto coarse = BOArea::operate(r, g, BOArea::Add, 100, false);
    EXPECT_EQ(BOSegment::gridValue(), 100);
    ASSERT_EQ(fine.vertexes.size(), 1u);
    ASSERT_EQ(coarse.vertexes.size(), 1u);
    // Searches the whole list, so the test doesn't depend on the corner at which the traced ring
    // starts.
    const auto has = [](const KRVVertexes& list, KRVPoint p) {
        return std::any_of(list.vertexes().begin(), list.vertexes().end(),
                           [&](KRVPoint q) { return KRVEqualPoints(p, q); });
    };
    // At scale 1 the corner (0.04, 0.04) must survive, while at scale 100 it is rounded to the
    // nearest multiple of 0.1, which is (0,0).
    EXPECT_TRUE(has(*fine.vertexes[0], {0.04, 0.04}));
    EXPECT_TRUE(has(*coarse.vertexes[0], {0, 0}));
}

TEST_F(BOAreaTest, BadInputFailsOrGivesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto good = square(0, 0, 10, 10);
    struct Row {
        const char* name;
        std::shared_ptr<KRVShape> shape;
        double grid;
    };
    // The first five rows have a bad coordinate in the outline or in a hole. The last three pair a
    // good square with an unusable scale, so there the scale alone must cause the failure.
    const Row failing[] = {
        {"not a number", polygon({{0, 0, 0}, {nan, 10, 0}, {10, 10, 0}}), 1},
        {"infinite", polygon({{0, 0, 0}, {INFINITY, 10, 0}, {10, 10, 0}}), 1},
        {"huge", polygon({{0, 0, 0}, {1e300, 10, 0}, {10, 10, 0}}), 1},
        {"a hole not a number",
         polygon(rect(0, 0, 30, 30), {{{10, 10, 0}, {10, nan, 0}, {20, 20, 0}, {20, 10, 0}}}), 1},
        {"beyond the grid of a fine scale", polygon({{0, 0, 0}, {2e9, 10, 0}, {10, 10, 0}}), 0.001},
        {"zero scale", good, 0},
        {"negative scale", good, -1},
        {"scale not a number", good, nan},
    };
    for (const Row& row : failing) {
        SCOPED_TRACE(row.name);
        // Each row runs under all three operations, so the refusal can't depend on which one was
        // asked for.
        for (const std::int64_t op : {BOArea::Add, BOArea::Subtract, BOArea::Intersect})
            EXPECT_THROW(BOArea::operate(row.shape, good, op, row.grid, true), KRVBooleanFailure);
    }
    // An operation code that is none of Add, Subtract and Intersect must fail even though both
    // operands and the scale are good.
    EXPECT_THROW(BOArea::operate(good, good, 2, 1, true), KRVBooleanFailure);

    // Operands without contours: the other one, or nothing.
    const auto empty = polygon({});
    const auto single = polygon({{3, 3, 0}});
    // A list of one point makes no contour, and none of its points is looked at.
    const auto singleNaN = polygon({{nan, 3, 0}});
    // Order matters for subtract: taking nothing away from the square leaves 100, while taking the
    // square away from nothing leaves no rings. The one-point list holding a NaN must behave the
    // same, in contrast to the three-point NaN outline above, which throws.
    for (const auto& none : {empty, single, singleNaN}) {
        EXPECT_NEAR(areaOf(run(none, good, BOArea::Add)), 100, 1e-9);
        EXPECT_TRUE(run(none, good, BOArea::Intersect).empty());
        EXPECT_NEAR(areaOf(run(none, good, BOArea::Subtract)), 100, 1e-9);
        EXPECT_TRUE(run(good, none, BOArea::Subtract).empty());
    }
    EXPECT_TRUE(run(pf::BezierPath(), pf::BezierPath(), BOArea::Add).empty());
}

TEST_F(BOAreaTest, AnAreaServesInOneOperationOnly)
{
    auto a = BOArea::makeWithShape(square(0, 0, 10, 10), 1);
    auto b = BOArea::makeWithShape(square(5, 5, 15, 15), 1);
    // After this call both areas count as used, the receiver as well as the argument. The checks
    // below reuse each of them in its former role beside a different partner.
    a->addBooleanOperation(*b, false);
    auto fresh = BOArea::makeWithShape(square(5, 5, 15, 15), 1);
    EXPECT_THROW(a->intersectBooleanOperation(*fresh, false), KRVBooleanFailure);
    EXPECT_THROW(fresh->subtractBooleanOperation(*b, false), KRVBooleanFailure);
    // One object can't stand on both sides, even when it has not served before.
    auto self = BOArea::makeWithShape(square(0, 0, 10, 10), 1);
    EXPECT_THROW(self->addBooleanOperation(*self, false), KRVBooleanFailure);
}

TEST_F(BOAreaTest, AWalkWhoseCrossingsLeadRoundACycleIsRefused)
{
    // Three squares far apart, crossings made by hand so that the walk turns at every one:
    // from a's first side onto b, along b onto the third square, and round that one for ever
    // without coming back to the crossing it started from.
    const auto sides = [](double x) {
        // Each square runs up its left side first and then clockwise, so curves()[0] ends at
        // (x,10), curves()[1] at (x+10,10) and curves()[2] at (x+10,0).
        return std::vector<std::shared_ptr<BOSegment>>{
            BOSegment::makeLine({x, 0}, {x, 10}), BOSegment::makeLine({x, 10}, {x + 10, 10}),
            BOSegment::makeLine({x + 10, 10}, {x + 10, 0}),
            BOSegment::makeLine({x + 10, 0}, {x, 0})};
    };
    const Contour a = contourOf(sides(0)), b = contourOf(sides(20)), c = contourOf(sides(40));
    // Puts a crossing at the very end of each segment, at parameter 1, and makes the two edges
    // partners. The points need not coincide: (0,10) on a is tied to (20,10) on b, so it is the
    // partner link that takes a walk from one contour to the other.
    const auto link = [](const std::shared_ptr<BOSegment>& s, const std::shared_ptr<BOSegment>& t) {
        auto e = std::make_shared<BOEdge>(s->ptr()[3], s);
        auto f = std::make_shared<BOEdge>(t->ptr()[3], t);
        e->setPara(1);
        f->setPara(1);
        e->setPartner(f);
        f->setPartner(e);
        s->addEdge(e);
        t->addEdge(f);
    };
    link(a.vector->curves()[0], b.vector->curves()[0]);
    link(b.vector->curves()[1], c.vector->curves()[2]);
    BOArea::VectorArray result;
    // Only a and b are handed over; the third square can be reached solely through the partner
    // link from b. The walk has to notice that it will not close and throw, since otherwise this
    // call would never return.
    EXPECT_THROW(BOArea::booleanOperation(*a.area, result, 3, false, b.area.get()),
                 KRVBooleanFailure);
}

TEST_F(BOAreaTest, OperandsAsPathsAndShapesGiveTheSameResult)
{
    // The box is drawn counter-clockwise and passed as a path against a polygon receiver. The
    // overlap from (5,5) to (10,10) must still come out as plus 25, whatever the kind or direction
    // of the input.
    pf::BezierPath box;
    box.moveToPoint({5, 5});
    box.lineToPoint({15, 5});
    box.lineToPoint({15, 15});
    box.lineToPoint({5, 15});
    box.closePath();
    const auto fromPath = run(square(0, 0, 10, 10), box, BOArea::Intersect);
    EXPECT_NEAR(areaOf(fromPath), 25, 1e-9);
}

} // namespace
