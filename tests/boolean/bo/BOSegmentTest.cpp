/*
 * Checks what a BOSegment answers by itself and beside its neighbours in a contour. Points go in
 * through the static make functions, stay unrounded in opr() and are rounded to the grid in ptr();
 * tangents, bounds, distances and coefficients are then read back and compared with values worked
 * out by hand. The grid value is static, so one setGridValue call reaches the segments of later
 * tests too unless it is put back. Tests that walk between segments or ask for equality first call
 * contourOf, which gives the segments their contour and bounds.
 */
#include "BOTestSupport.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/bo/BOEdge.h"
#include "geometry/KRVTolerances.h"
#include "platform/AffineTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace bo_test;

// The guard is a member so that the static grid value is back at 1 before and after each test,
// even when an assertion ends the test early.
class BOSegmentTest : public ::testing::Test {
    GridValueGuard grid;
};

TEST_F(BOSegmentTest, PointsAreRoundedToTheGridHalvesAwayFromZero)
{
    struct Row {
        const char* name;
        double grid, value, rounded;
    };
    // The step is the grid value divided by 1000. With grid 1, 2.0625 becomes 2062.5 steps, rounds
    // to 2063 and comes back as 2.063; with grid 100, 12.34567 is 123.4567 steps and comes back as
    // 12.3.
    const Row rows[] = {
        {"grid 1, step 0.001", 1, 12.34567, 12.346},
        {"a half goes up", 1, 2.0625, 2.063},
        {"a negative half goes down", 1, -2.0625, -2.063},
        {"grid 100, step 0.1", 100, 12.34567, 12.3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BOSegment::setGridValue(row.grid);
        // The y coordinate carries the negated value, so each row checks both signs in one go.
        const auto line = BOSegment::makeLine({row.value, -row.value, 5}, {0, 0});
        EXPECT_DOUBLE_EQ(line->ptr()[0].x, row.rounded);
        EXPECT_DOUBLE_EQ(line->ptr()[0].y, -row.rounded);
        EXPECT_EQ(line->ptr()[0].z, 0);
        EXPECT_EQ(line->opr()[0].z, 5); // the original point keeps what it came with
    }
}

// The rounding is done without the library call: it has to agree with std::round bit for bit,
// the sign of a zero included (an angle read through atan2 turns by half a turn on it), at
// halves, next to them, and where the steps outgrow what a whole number of 64 bits holds.
TEST_F(BOSegmentTest, GridRoundingAgreesWithTheLibraryRoundBitForBit)
{
    const double below = std::nextafter(0.0025, 0.0), above = std::nextafter(0.0025, 1.0);
    // Multiplied by 1000, the values around 4503599627370.497 land near 2^52, from where a double
    // has no fraction left to round. At 1e300 the number of steps is far beyond a 64-bit integer,
    // yet still finite.
    const double values[] = {0.0,
                             -0.0,
                             0.0004,
                             -0.0004,
                             0.0005,
                             -0.0005,
                             0.0025,
                             -0.0025,
                             below,
                             above,
                             -below,
                             -above,
                             1e9 + 0.0005,
                             -1e9 - 0.0005,
                             4503599627370.4966,
                             4503599627370.497,
                             -4503599627370.497,
                             1e13,
                             -1e13,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::infinity()};
    for (const double grid : {1.0, 0.01, 100.0}) {
        BOSegment::setGridValue(grid);
        const double k = 1000 / grid;
        for (const double v : values) {
            SCOPED_TRACE(testing::Message() << "grid " << grid << ", value " << v);
            // y gets -v, so a value and its mirror image are rounded in the same pass.
            const KRVPoint p = BOSegment::gridPoint({v, -v, 0});
            // The expected value starts from the same product v * k, so an error made by the
            // multiplication itself is on both sides and only the rounding is compared.
            const double x = std::round(v * k) / k, y = std::round(-v * k) / k;
            // The sign bit needs its own check because 0.0 == -0.0 holds. For -0.0004 on grid 1
            // the product -0.4 rounds to a negative zero, which EXPECT_EQ alone would accept as
            // 0.0.
            EXPECT_EQ(std::signbit(p.x), std::signbit(x));
            EXPECT_EQ(std::signbit(p.y), std::signbit(y));
            EXPECT_EQ(p.x, x);
            EXPECT_EQ(p.y, y);
        }
    }
    // A NaN is unequal to itself, so it can't be a row of the table above.
    EXPECT_TRUE(std::isnan(BOSegment::gridPoint({std::nan(""), 0, 0}).x));
}

TEST_F(BOSegmentTest, OnlyAPositiveGridValueIsTaken)
{
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), HUGE_VAL}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(BOSegment::setGridValue(bad), KRVBooleanFailure);
        // A refused value leaves the one before in force, here the 1 set by the fixture.
        EXPECT_EQ(BOSegment::gridValue(), 1.0);
    }
}

TEST_F(BOSegmentTest, ALineKeepsItsEndInTheLastThreePoints)
{
    const auto line = BOSegment::makeLine({0, 0}, {10, 0});
    for (int i = 1; i < 4; ++i)
        expectPoint(line->opr()[i], {10, 0});
    // The repeated end point must not be run through the cubic formula: that would give 10 * (1 -
    // 0.75^3) = 5.78 at 0.25 instead of 2.5.
    expectPoint(line->pointAtPara(0.25), {2.5, 0});
    // Read as factors of x and y and a constant, 0, 10 and 0 add up to zero wherever y is 0, which
    // is this line.
    EXPECT_EQ(line->coeffy().x, 0);
    EXPECT_EQ(line->coeffy().y, 10);
    EXPECT_EQ(line->coeffy().c, 0);
    for (const double t : {0.0, 0.3, 1.0})
        EXPECT_EQ(line->tangentAtPara(t), 0);
    EXPECT_TRUE(line->polePoints().empty());
    EXPECT_NEAR(line->length(), 10, 1e-9);
    EXPECT_DOUBLE_EQ(line->paraAtPoint({2.5, 0}), 0.25);
    // The point lies on the infinite line but behind the start. The answer is -1, not the
    // parameter -0.25.
    EXPECT_EQ(line->paraAtPoint({-2.5, 0}), -1);
}

// The chord takes the segment's grid points over rather than rounding again; once the grid
// value has changed since they were rounded (also through a copy, whose grid points are
// rounded from the old ones) it rounds the original points afresh, as makeLine does.
TEST_F(BOSegmentTest, AChordIsTheLineMakeLineMakesOnTheGridOfNow)
{
    // Compares exactly, without a tolerance: a chord has to be interchangeable with a line from
    // makeLine in its grid points, its original points and its coefficients.
    const auto expectSameLine = [](const BOSegment& chord, const BOSegment& made) {
        EXPECT_EQ(chord.segType(), BOSegment::LineType);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(chord.ptr()[i], made.ptr()[i]);
            EXPECT_EQ(chord.opr()[i], made.opr()[i]);
        }
        EXPECT_EQ(chord.coeffy().x, made.coeffy().x);
        EXPECT_EQ(chord.coeffy().y, made.coeffy().y);
        EXPECT_EQ(chord.coeffy().c, made.coeffy().c);
    };
    const auto curve = BOSegment::makeCurve(Curve{{{0.0004, 1.2345}, {5, 10}, {15, -10}, {20, 0}}});
    expectSameLine(*curve->chord(), *BOSegment::makeLine(curve->opr()[0], curve->opr()[3]));

    // Steps of 1 and 4: 1.5 goes to 2 on the first grid, and 2 to 4 on the second.
    BOSegment::setGridValue(1000);
    const auto line = BOSegment::makeLine({1.5, 0}, {9, 3});
    BOSegment::setGridValue(4000);
    // From the original 1.5 the start goes to 0 on steps of 4, because 1.5 / 4 = 0.375 rounds
    // down. Rounding the stored 2 again would give 4, since 2 / 4 is a half and goes up.
    expectSameLine(*line->chord(), *BOSegment::makeLine({1.5, 0}, {9, 3}));
    const auto copied = line->copy();
    EXPECT_EQ(copied->ptr()[0].x, 4);
    BOSegment::setGridValue(1000);
    // The copy still holds 4 as its grid point, yet its chord starts at 2: the chord goes back to
    // the original 1.5 and the grid value now in force.
    EXPECT_EQ(copied->chord()->ptr()[0].x, 2);
    expectSameLine(*copied->chord(), *BOSegment::makeLine({1.5, 0}, {9, 3}));
}

TEST_F(BOSegmentTest, PolePointsAreTheHorizontalThenTheVerticalTangents)
{
    // y'(t) is proportional to 6t² - 6t + 1, with roots 0.788675 and 0.211325; the larger root
    // comes first. x'(t) has its roots outside 0 to 1, so there is no vertical tangent.
    const auto s = BOSegment::makeCurve(Curve{{{0, 0}, {5, 10}, {15, -10}, {20, 0}}});
    ASSERT_EQ(s->polePoints().size(), 2u);
    EXPECT_NEAR(s->polePoints()[0].t, 0.788675, 1e-6);
    EXPECT_NEAR(s->polePoints()[0].x, 16.254628, 1e-6);
    EXPECT_NEAR(s->polePoints()[0].y, -2.886751, 1e-6);
    EXPECT_NEAR(s->polePoints()[1].t, 0.211325, 1e-6);
    EXPECT_NEAR(s->polePoints()[1].x, 3.745372, 1e-6);
    long count = 0;
    const KRVRect box = s->boundsFrom(0, 1, count);
    // The count is the number of points the box was built from: the two ends and the two pole
    // points.
    EXPECT_EQ(count, 4);
    EXPECT_NEAR(box.origin.x, 0, 1e-9);
    EXPECT_NEAR(box.size.width, 20, 1e-9);
    EXPECT_NEAR(box.origin.y, -2.886751, 1e-6);
    EXPECT_NEAR(box.size.height, 2 * 2.886751, 1e-6);
    // Only the pole points inside the stretch count.
    s->boundsFrom(0, 0.5, count);
    EXPECT_EQ(count, 3);

    // y'(t) vanishes at 0.5. x'(t) is proportional to t(1 - t), so both ends are vertical
    // tangents, reported after the horizontal one with 1 before 0.
    const auto arch = BOSegment::makeCurve(Curve{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}});
    ASSERT_EQ(arch->polePoints().size(), 3u);
    EXPECT_EQ(arch->polePoints()[0].t, 0.5);
    expectPoint({arch->polePoints()[0].x, arch->polePoints()[0].y}, {5, 7.5});
    EXPECT_EQ(arch->polePoints()[1].t, 1);
    EXPECT_EQ(arch->polePoints()[2].t, 0);

    // The margin is added to the box of the curve, not of its control points: the top is 7.5 + 0.5
    // = 8 although the controls reach up to 10.
    arch->makeBoundsWithMargin(0.5);
    EXPECT_NEAR(arch->minX(), -0.5, 1e-12);
    EXPECT_NEAR(arch->maxY(), 8, 1e-12);
}

TEST_F(BOSegmentTest, ACopyHasNoEdgesAndKeepsTheOriginalPoints)
{
    const auto c = contourOf({BOSegment::makeCurve(Curve{{{0, 0}, {1, 2.00049}, {3, 2}, {4, 0}}})});
    const auto& s = c.vector->curves()[0];
    s->addEdge(std::make_shared<BOEdge>(KRVPoint{2, 1.5}, s));
    s->setAlive(false);
    const auto copy = s->copy();
    EXPECT_TRUE(copy->edges().empty());
    EXPECT_FALSE(copy->alive());
    // 2.00049 is 2000.49 steps, so the grid point is 2.0. The copy has to take the original along,
    // or the 0.00049 would be lost for a later rounding.
    EXPECT_EQ(copy->opr()[1].y, 2.00049);
    EXPECT_EQ(copy->ptr()[1].y, 2.0);
    EXPECT_EQ(copy->myVector(), c.vector);
    EXPECT_EQ(copy->bounds(), s->bounds());
}

TEST_F(BOSegmentTest, ATransformRoundsTheMovedPointsAfresh)
{
    // Grid 10 makes the step 0.01, so the moved end 4.0123 rounds to 4.01 while opr() keeps the
    // full value.
    BOSegment::setGridValue(10);
    const auto s = BOSegment::makeCurve(Curve{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}});
    pf::AffineTransform move;
    move.translateXBy(0.0123, 0);
    s->transformWithTransform(move);
    EXPECT_DOUBLE_EQ(s->opr()[3].x, 4.0123);
    EXPECT_DOUBLE_EQ(s->ptr()[3].x, 4.01);
    // The value is near 0 only on the curve that the coefficients describe, so they have to be
    // worked out again along with the moved points.
    EXPECT_NEAR(s->coeffyAtPoint(s->pointAtPara(0.5)), 0, 1e-9);
}

TEST_F(BOSegmentTest, EqualityOfALineAndACurveAlongIt)
{
    const auto line = BOSegment::makeLine({0, 0}, {10, 0});
    const auto curve = BOSegment::makeCurve(Curve{{{0, 0}, {3, 0.004}, {7, -0.004}, {10, 0}}});
    const auto c = contourOf({line, curve});
    // Without the flag a cubic that strays no more than 0.004 from the line counts as equal to it,
    // asked from either side. With the flag, the line and the curve differ however flat the curve
    // is.
    EXPECT_TRUE(line->isEqualTo(*curve, false));
    EXPECT_TRUE(curve->isEqualTo(*line, false));
    EXPECT_FALSE(line->isEqualTo(*curve, true));

    const auto back = BOSegment::makeLine({10, 0}, {0, 0});
    const auto other = BOSegment::makeLine({0, 0}, {10, 1});
    const auto d = contourOf({back, other});
    // Direction plays no part: the line from (10, 0) to (0, 0) equals its reverse even with the
    // flag set. An end that is off by 1, as in the next check, is too far.
    EXPECT_TRUE(back->isEqualTo(*line, true));
    EXPECT_FALSE(other->isEqualTo(*line, false));
}

TEST_F(BOSegmentTest, ALineIsParallelOnlyToSegmentsAlongItsDirection)
{
    const auto a = BOSegment::makeLine({0, 0}, {10, 0});
    // Ends at equal distances on both sides: it crosses, it does not run alongside.
    EXPECT_FALSE(a->isParallelTo(*BOSegment::makeLine({5, -1}, {5, 1})));
    EXPECT_TRUE(a->isParallelTo(*BOSegment::makeLine({0, 1}, {10, 1})));
    // Two stretches of the same infinite line count as parallel even though they do not touch.
    EXPECT_TRUE(a->isParallelTo(*BOSegment::makeLine({12, 0}, {20, 0})));
    // A line of length 0 has no direction, and the answer is false rather than a match with
    // everything.
    EXPECT_FALSE(BOSegment::makeLine({3, 3}, {3, 3})->isParallelTo(*a));
}

TEST_F(BOSegmentTest, CurvesAreParallelOnOneImplicitCurve)
{
    const Curve up{{{0, 0}, {0, 5}, {10, 5}, {10, 0}}};
    const auto a = BOSegment::makeCurve(up);
    // Both arches are symmetric about x = 5, with tops at 3.75 and 3.25. Matching the distances at
    // the two ends is therefore not enough to make them one curve.
    EXPECT_FALSE(a->isParallelTo(*BOSegment::makeCurve(Curve{{{-2, 1}, {3, 4}, {7, 4}, {12, 1}}})));
    // The same control points in reverse order trace the same curve, so the direction of travel
    // must not matter.
    EXPECT_TRUE(a->isParallelTo(*BOSegment::makeCurve(Curve{{up[3], up[2], up[1], up[0]}})));
}

TEST_F(BOSegmentTest, DistanceAndNearing)
{
    const auto line = BOSegment::makeLine({0, 0}, {10, 0});
    EXPECT_DOUBLE_EQ(line->distanceFromPoint({5, 3}), 3);
    // 100 is a fixed answer for a line without length, not a distance: the real one is about 4.47.
    EXPECT_EQ(BOSegment::makeLine({1, 1}, {1, 1})->distanceFromPoint({5, 3}), 100);

    struct Row {
        const char* name;
        KRVPoint start, end, p;
        double gap;
    };
    // The gap is relative to the line's length, not a plain distance: 1 beside a line of length 10
    // gives 0.1. 100000 is the answer when the point lies past an end or the line has no length,
    // even if the point is on it.
    const Row rows[] = {
        {"on a horizontal line", {0, 0}, {10, 0}, {5, 0}, 0},
        {"on a vertical line", {0, 0}, {0, 10}, {0, 7}, 0},
        {"on a slanted line", {0, 0}, {10, 10}, {4, 4}, 0},
        {"beside a horizontal line", {0, 0}, {10, 0}, {5, 1}, 0.1},
        {"beyond the end", {0, 0}, {10, 0}, {12, 0}, 100000},
        {"behind the start", {0, 0}, {0, 10}, {0, -1}, 100000},
        {"a line of length 0", {1, 1}, {1, 1}, {1, 1}, 100000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(BOSegment::makeLine(row.start, row.end)->nearingAtPoint(row.p), row.gap, 1e-12);
    }

    const auto s = BOSegment::makeCurve(Curve{{{0, 0}, {5, 10}, {15, -10}, {20, 3}}});
    EXPECT_NEAR(s->nearingAtPoint(s->pointAtPara(0.3)), 0, 1e-6);
    EXPECT_NEAR(s->distanceFromPoint(s->pointAtPara(0.3)), 0, 1e-4);
    // y(t) of the arch has no cubic term; the gap is still found.
    const auto arch = BOSegment::makeCurve(Curve{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}});
    // This is the arch at t = 0.25: y = 6 * 0.25 * 0.75 = 1.125 and x = 0.421875 + 0.421875 +
    // 0.0625 = 0.90625.
    EXPECT_NEAR(arch->nearingAtPoint({0.90625, 1.125}), 0, 1e-6);
    EXPECT_EQ(arch->nearingAtPoint({20, 1}), 100000);
}

TEST_F(BOSegmentTest, WalkingSkipsDeadSegmentsCyclically)
{
    const auto a = BOSegment::makeLine({0, 0}, {10, 0});
    const auto b = BOSegment::makeLine({10, 0}, {10, 10});
    const auto c = BOSegment::makeLine({10, 10}, {0, 0});
    const auto contour = contourOf({a, b, c});
    EXPECT_EQ(a->next(), b);
    EXPECT_EQ(c->next(), a);
    EXPECT_EQ(a->before(), c);
    b->setAlive(false);
    EXPECT_EQ(a->next(), c);
    EXPECT_EQ(c->before(), a);
    EXPECT_EQ(a->nextSegment(*a), b); // dead ones are not skipped one step at a time
    c->setAlive(false);
    // The last alive segment is its own neighbour in both directions, so code that walks on until
    // it is back at the start still ends.
    EXPECT_EQ(a->next(), a);
    EXPECT_EQ(a->before(), a);
}

TEST_F(BOSegmentTest, WalkingWithoutAnAliveSegmentOrOutsideTheContourFails)
{
    const auto a = BOSegment::makeLine({0, 0}, {10, 0});
    const auto b = BOSegment::makeLine({10, 0}, {0, 0});
    const auto contour = contourOf({a, b});
    a->setAlive(false);
    b->setAlive(false);
    // With every segment dead the search has nothing to stop at. It has to fail rather than circle
    // the ring for ever.
    EXPECT_THROW(a->next(), KRVBooleanFailure);
    EXPECT_THROW(a->before(), KRVBooleanFailure);

    const auto foreign = BOSegment::makeLine({0, 0}, {1, 1});
    EXPECT_THROW(a->nextSegment(*foreign), KRVBooleanFailure);
    EXPECT_THROW(a->beforeSegment(*foreign), KRVBooleanFailure);
    EXPECT_THROW(foreign->next(), KRVBooleanFailure); // in no contour at all
}

TEST_F(BOSegmentTest, BadPointsGiveTheDocumentedAnswers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One point is too few for a line, two are too few for a curve, and 7 is neither type. Each
    // must fail before a segment exists.
    EXPECT_THROW(BOSegment::make(std::array<KRVPoint, 1>{}, BOSegment::LineType),
                 KRVBooleanFailure);
    EXPECT_THROW(BOSegment::make(std::array<KRVPoint, 2>{}, BOSegment::CurveType),
                 KRVBooleanFailure);
    EXPECT_THROW(BOSegment::make(std::array<KRVPoint, 4>{}, 7), KRVBooleanFailure);

    const auto broken = BOSegment::makeCurve(Curve{{{0, 0}, {nan, 1}, {2, 1}, {3, 0}}});
    const auto point = BOSegment::makeCurve(Curve{{{1, 1}, {1, 1}, {1, 1}, {1, 1}}});
    const auto empty = BOSegment::makeLine({2, 2}, {2, 2});
    const auto c = contourOf({broken, point, empty});
    // Several results are thrown away on purpose: what counts is that the calls return at all for
    // a control that is not a number, a cubic shrunk to a point and a line of length 0.
    for (const auto& s : c.vector->curves()) {
        // The derivatives of x and y are quadratics with at most two roots each, which sets the
        // upper limit of four.
        EXPECT_LE(s->polePoints().size(), 4u);
        (void)s->length();
        (void)s->distanceFromPoint({1, 1});
        // The NaN case has to be allowed separately, because a comparison of NaN with 0 is false.
        EXPECT_TRUE(s->nearingAtPoint({1, 1}) >= 0 || std::isnan(s->nearingAtPoint({1, 1})));
        EXPECT_FALSE(s->isParallelTo(*broken) && s != broken && s->segType() == 0);
        (void)s->isEqualTo(*point, false);
        (void)s->paraAtPoint({nan, 0});
    }
}

} // namespace
