/*
 * Checks the two ways KRVArrow makes outlines: placing a copy of a table entry chosen by code, and
 * building a graphic arrow from type, length, width, angle, line width and cap. Paths are reduced
 * to the end points of their elements and compared with coordinates worked out by hand. An outline
 * that cannot be made is an empty result, so tests assert a path before they read it.
 */
#include "annotations/KRVArrow.h"
#include "platform/AffineTransform.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The end points of a path's elements, in order.
std::vector<QPointF> arrowPoints(const pf::BezierPath& path)
{
    // A curve fills three points, two controls and then its end, so its end point is index 2;
    // moves and lines use index 0. Closing elements add nothing, which is why a closed triangle
    // gives three points, not four.
    std::vector<QPointF> points;
    for (long i = 0; i < path.elementCount(); ++i) {
        std::array<QPointF, 3> element{};
        const auto type = path.elementAtIndex(i, element);
        if (type == pf::BezierPath::ElementType::ClosePath)
            continue;
        points.push_back(type == pf::BezierPath::ElementType::CurveTo ? element[2] : element[0]);
    }
    return points;
}

void expectNearPoint(QPointF actual, QPointF expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

} // namespace

TEST(Arrow, PlacedTriangleIsScaledTurnedAndMoved)
{
    const KRVArrow arrow;
    // In the table the tip is at the origin and the back corners at (7.5, ±1.25). Scaled by 0.32
    // they are (2.4, ±0.4), and moving by (10, 20) gives (12.4, 20.4) and (12.4, 19.6).
    const auto path = arrow.bezierPathFromOrigin({10, 20}, 0, 0.32, 1);
    ASSERT_TRUE(path);
    const std::vector<QPointF> points = arrowPoints(*path);
    ASSERT_EQ(points.size(), 3u);
    expectNearPoint(points[0], {10, 20});
    expectNearPoint(points[1], {12.4, 20.4});
    expectNearPoint(points[2], {12.4, 19.6});

    // Turned a quarter, the body points up from the tip.
    const auto up = arrow.bezierPathFromOrigin({0, 0}, 90, 1, 1);
    ASSERT_TRUE(up);
    const std::vector<QPointF> turned = arrowPoints(*up);
    // A quarter turn takes (x, y) to (-y, x), so (7.5, 1.25) lands on (-1.25, 7.5).
    expectNearPoint(turned[1], {-1.25, 7.5});
    expectNearPoint(turned[2], {1.25, 7.5});
}

TEST(Arrow, CodesOutsideTheTableGiveNoPath)
{
    const KRVArrow arrow;
    // Code 0 lies inside the table but has an empty entry; 12 is the first past the last code, 11.
    for (const int code : {0, 12, -1, 16}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(arrow.bezierPathFromOrigin({0, 0}, 0, 1, code));
    }
}

TEST(Arrow, TableKeepsTheWidenedFloatOffsets)
{
    const KRVArrow arrow;
    const std::vector<QPointF> stroke = arrowPoints(*arrow.arrows()[10]);
    ASSERT_EQ(stroke.size(), 2u);
    // Compared exactly: the offset is the float nearest to 1.76 widened to double, so a table
    // written with the double 1.76 would fail here.
    EXPECT_EQ(stroke[0].x(), -1.7599999904632568);
    EXPECT_EQ(stroke[1].y(), -1.7599999904632568);
    // The S-curve runs from (-1.76, 1.76) through the origin to (1.76, -1.76).
    const std::vector<QPointF> curve = arrowPoints(*arrow.arrows()[8]);
    expectNearPoint(curve.front(), {-1.7599999904632568, 1.7599999904632568}, 1e-12);
    expectNearPoint(curve.back(), {1.7599999904632568, -1.7599999904632568}, 1e-12);
    EXPECT_FALSE(arrow.arrows()[0]);
}

TEST(Arrow, FillDrawStyleByCode)
{
    // Indexed by code. Codes 1, 6 and 11 share one outline, for example, but have the styles 1, 2
    // and 0.
    const int expected[] = {1, 1, 1, 1, 0, 2, 2, 2, 0, 0, 0, 0};
    for (int code = 0; code <= 11; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(KRVArrow::arrowFillDrawStyle(code), expected[code]);
    }
    // Codes sharing an outline differ only in that style.
    const KRVArrow arrow;
    EXPECT_EQ(arrowPoints(*arrow.arrows()[1]), arrowPoints(*arrow.arrows()[6]));
    EXPECT_EQ(arrowPoints(*arrow.arrows()[1]), arrowPoints(*arrow.arrows()[11]));
    EXPECT_EQ(arrowPoints(*arrow.arrows()[2]), arrowPoints(*arrow.arrows()[5]));
    EXPECT_EQ(arrowPoints(*arrow.arrows()[3]), arrowPoints(*arrow.arrows()[7]));
}

TEST(Arrow, PlacedCopyNeverChangesTheTable)
{
    const KRVArrow arrow;
    const std::vector<QPointF> before = arrowPoints(*arrow.arrows()[1]);
    auto first = arrow.bezierPathFromOrigin({5, 5}, 30, 2, 1);
    ASSERT_TRUE(first);
    pf::AffineTransform shift;
    shift.translateXBy(100, 100);
    // Changes the returned path in place. If it shared data with the table, the entry and the
    // second placement would move too.
    first->transformUsingAffineTransform(shift);
    const auto second = arrow.bezierPathFromOrigin({5, 5}, 30, 2, 1);
    EXPECT_EQ(arrowPoints(*arrow.arrows()[1]), before);
    EXPECT_NE(arrowPoints(*first), arrowPoints(*second));
}

TEST(GraphicArrow, WedgeTipIsPushedByTheLineAndTheCap)
{
    struct Row {
        const char* name;
        double width;
        double lineWidth;
        unsigned long cap;
        double tip;
    };
    // Angle 30: s = 0.5, t = 0.57735…; W / s = 2 × width, LW / t = 1.7320508 × LW.
    const Row rows[] = {
        {"thin line: the line decides", 4, 1, 0, 1.7320508075688774},
        {"wide line: the band decides", 1, 4, 0, 2},
        {"round cap adds the line width", 4, 1, 1, 2.7320508075688774},
        {"square cap adds the line width", 1, 4, 2, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto path = KRVArrow::graphicArrowType(4, 10, row.width, 30, row.lineWidth, row.cap);
        ASSERT_TRUE(path);
        const std::vector<QPointF> points = arrowPoints(*path);
        ASSERT_EQ(points.size(), 6u);
        expectNearPoint(points[0], {row.tip, 0}, 1e-9);
        // The back corners mirror each other.
        EXPECT_NEAR(points[1].y(), -points[5].y(), 1e-12);
    }
}

TEST(GraphicArrow, ZeroAngleHasNoPointedArrow)
{
    // The same call with 20 degrees succeeds, so the angle alone is the reason for the empty
    // result.
    for (const int type : {2, 3, 4, 5}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(KRVArrow::graphicArrowType(type, 10, 2, 0, 1, 0));
        EXPECT_TRUE(KRVArrow::graphicArrowType(type, 10, 2, 20, 1, 0));
    }
    // A circle does not open, so it has one.
    EXPECT_TRUE(KRVArrow::graphicArrowType(1, 10, 2, 0, 1, 0));
}

TEST(GraphicArrow, CircleIgnoresLengthAndAngle)
{
    const auto a = KRVArrow::graphicArrowType(1, 10, 4, 20, 1, 0);
    const auto b = KRVArrow::graphicArrowType(1, 99, 4, 70, 1, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(arrowPoints(*a), arrowPoints(*b));
    // Half the width of 4, so the width is the circle's diameter.
    expectNearPoint(arrowPoints(*a)[1], {-2, 0});
}

TEST(GraphicArrow, UnknownTypeGivesNoPath)
{
    // 0 and 6 are the neighbours of the valid types 1 to 5.
    for (const int type : {0, 6, -1}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(KRVArrow::graphicArrowType(type, 10, 2, 20, 1, 0));
    }
}
