#include "platform/BezierPath.h"
#include "platform/AffineTransform.h"
#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "platform/PathChunks.h"
#include "support/PathElements.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using pf::BezierPath;
using Type = BezierPath::ElementType;

constexpr double kappa = 0.5522847498307936;

using tralm::test::expectNear;

using El = tralm::test::PathElement;

std::vector<El> elements(const BezierPath& path)
{
    return tralm::test::pathElements(path);
}

std::string describe(const std::vector<El>& els)
{
    std::string s;
    for (const El& e : els) {
        s += "MLCZ"[static_cast<int>(e.type)];
        for (QPointF p : e.points)
            s += " (" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
        s += "; ";
    }
    return s;
}

std::vector<QPointF> endPoints(const BezierPath& path)
{
    std::vector<QPointF> out;
    for (const El& e : elements(path)) {
        if (!e.points.empty())
            out.push_back(e.points.back());
    }
    return out;
}

QPointF onCircle(double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return {radius * std::cos(a), radius * std::sin(a)};
}

// Construction.

// Arcs are cut into cubics of at most 90 degrees, counted from the start angle.
TEST(BezierPath, ArcPiecesRunFromTheStartInQuarterTurns)
{
    struct Row {
        const char* name;
        double start, end;
        bool clockwise;
        std::vector<double> pieceEnds; // angles at which the curves end
    };
    const Row rows[] = {
        {"a quarter is one cubic", 0, 90, false, {90}},
        {"100 degrees: a quarter then the rest", 0, 100, false, {90, 100}},
        {"clockwise 0 to 90 goes round through 270", 0, 90, true, {-90, -180, -270}},
        {"counter-clockwise from 270 to 90 wraps", 270, 90, false, {360, 450}},
        {"a full turn", 0, 360, false, {90, 180, 270, 360}},
        {"more than a turn is one turn", 0, 720, false, {90, 180, 270, 360}},
        {"equal angles draw no curve", 45, 45, false, {}},
        {"rounding past a quarter makes no extra sliver", -90.00000000000001, 0, false, {0}},
        {"clockwise 360 to 0 is a full turn", 360, 0, true, {270, 180, 90, 0}},
    };
    const double r = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BezierPath path;
        path.appendBezierPathWithArcWithCenter({0, 0}, r, row.start, row.end, row.clockwise);
        const std::vector<El> els = elements(path);
        ASSERT_EQ(els.size(), row.pieceEnds.size() + 1) << describe(els);
        EXPECT_EQ(els[0].type, Type::MoveTo);
        expectNear(els[0].points[0], onCircle(r, row.start), 1e-12);
        for (size_t i = 0; i < row.pieceEnds.size(); ++i) {
            EXPECT_EQ(els[i + 1].type, Type::CurveTo);
            expectNear(els[i + 1].points[2], onCircle(r, row.pieceEnds[i]), 1e-12);
        }
    }
}

TEST(BezierPath, QuarterArcHasTheStandardControlPoints)
{
    const double r = 5;
    BezierPath path;
    path.appendBezierPathWithArcWithCenter({100, 200}, r, 0, 90);
    ASSERT_EQ(path.elementCount(), 2);
    std::array<QPointF, 3> p;
    ASSERT_EQ(path.elementAtIndex(1, p), Type::CurveTo);
    expectNear(p[0], {100 + r, 200 + r * kappa});
    expectNear(p[1], {100 + r * kappa, 200 + r});
    expectNear(p[2], {100, 200 + r});
}

TEST(BezierPath, ArcStartsWithALineWhenThereIsACurrentPoint)
{
    BezierPath path;
    path.moveToPoint({0, 0});
    path.appendBezierPathWithArcWithCenter({0, 0}, 2, 0, 90);
    const std::vector<El> els = elements(path);
    ASSERT_EQ(els.size(), 3u);
    EXPECT_EQ(els[1].type, Type::LineTo);
    expectNear(els[1].points[0], {2, 0});
}

TEST(BezierPath, OvalIsAMoveAndFourCurvesCounterClockwiseFromTheRight)
{
    const BezierPath oval = BezierPath::bezierPathWithOvalInRect({0, 0, 20, 10});
    const std::vector<El> els = elements(oval);
    ASSERT_EQ(els.size(), 6u) << describe(els);
    size_t points = 0;
    for (const El& e : els)
        points += e.points.size();
    EXPECT_EQ(points, 13u);
    EXPECT_EQ(els[5].type, Type::ClosePath);
    const std::vector<El> firstTwo = {els[0], els[1]};
    const std::vector<El> expected = {
        {Type::MoveTo, {{20, 5}}},
        {Type::CurveTo, {{20, 5 + 5 * kappa}, {10 + 10 * kappa, 10}, {10, 10}}},
    };
    EXPECT_EQ(firstTwo, expected) << describe(els);
    EXPECT_EQ(endPoints(oval), (std::vector<QPointF>{{20, 5}, {10, 10}, {0, 5}, {10, 0}, {20, 5}}));
}

TEST(BezierPath, RectAndRoundedRect)
{
    EXPECT_EQ(elements(BezierPath::bezierPathWithRect({1, 2, 3, 4})),
              (std::vector<El>{{Type::MoveTo, {{1, 2}}},
                               {Type::LineTo, {{4, 2}}},
                               {Type::LineTo, {{4, 6}}},
                               {Type::LineTo, {{1, 6}}},
                               {Type::ClosePath, {}}}));

    struct Row {
        const char* name;
        QRectF rect;
        double rx, ry;
        std::vector<Type> types;
        QPointF first;
    };
    using enum BezierPath::ElementType;
    const Row rows[] = {
        {"corners and four sides",
         {0, 0, 10, 6},
         2,
         1,
         {MoveTo, LineTo, CurveTo, LineTo, CurveTo, LineTo, CurveTo, LineTo, CurveTo, ClosePath},
         {2, 0}},
        {"y radius clamped to half the height: no vertical sides",
         {0, 0, 10, 4},
         3,
         5,
         {MoveTo, LineTo, CurveTo, CurveTo, LineTo, CurveTo, CurveTo, ClosePath},
         {3, 0}},
        {"zero radius is the plain rect",
         {0, 0, 10, 4},
         0,
         2,
         {MoveTo, LineTo, LineTo, LineTo, ClosePath},
         {0, 0}},
        {"NaN radius is the plain rect",
         {0, 0, 10, 4},
         std::numeric_limits<double>::quiet_NaN(),
         2,
         {MoveTo, LineTo, LineTo, LineTo, ClosePath},
         {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BezierPath path = BezierPath::bezierPathWithRoundedRect(row.rect, row.rx, row.ry);
        std::vector<Type> types;
        for (const El& e : elements(path))
            types.push_back(e.type);
        EXPECT_EQ(types, row.types) << describe(elements(path));
        EXPECT_EQ(elements(path)[0].points[0], row.first);
        EXPECT_EQ(path.bounds(), row.rect);
    }
}

TEST(BezierPath, TangentArcFromPointTurnsTheCorner)
{
    struct Row {
        const char* name;
        QPointF p1, p2;
        double radius;
        std::vector<El> expected; // after the first move to (0, 0)
    };
    const double k = 2 * kappa;
    const Row rows[] = {
        {"left turn",
         {10, 0},
         {10, 10},
         2,
         {{Type::LineTo, {{8, 0}}}, {Type::CurveTo, {{8 + k, 0}, {10, 2 - k}, {10, 2}}}}},
        {"right turn",
         {10, 0},
         {10, -10},
         2,
         {{Type::LineTo, {{8, 0}}}, {Type::CurveTo, {{8 + k, 0}, {10, -2 + k}, {10, -2}}}}},
        {"collinear: a line to point1", {10, 0}, {20, 0}, 2, {{Type::LineTo, {{10, 0}}}}},
        {"zero radius: a line to point1", {10, 0}, {10, 10}, 0, {{Type::LineTo, {{10, 0}}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BezierPath path;
        path.moveToPoint({0, 0});
        path.appendBezierPathWithArcFromPoint(row.p1, row.p2, row.radius);
        std::vector<El> els = elements(path);
        ASSERT_EQ(els.size(), row.expected.size() + 1) << describe(els);
        for (size_t i = 0; i < row.expected.size(); ++i) {
            EXPECT_EQ(els[i + 1].type, row.expected[i].type);
            for (size_t j = 0; j < row.expected[i].points.size(); ++j)
                expectNear(els[i + 1].points[j], row.expected[i].points[j], 1e-12);
        }
    }
}

TEST(BezierPath, CurrentPointAndSubpathsAfterClose)
{
    BezierPath path;
    EXPECT_FALSE(path.currentPoint());
    path.lineToPoint({1, 1}); // no current point: ignored
    EXPECT_TRUE(path.isEmpty());

    path.moveToPoint({0, 0});
    path.relativeLineToPoint({10, 0});
    path.relativeCurveToPoint({0, 10}, {5, 0}, {5, 10}); // from (10, 0)
    path.closePath();
    path.closePath(); // a second close adds nothing
    EXPECT_EQ(path.currentPoint(), QPointF(0, 0));
    path.lineToPoint({-5, 0}); // a new subpath from the closed one's start
    EXPECT_EQ(elements(path), (std::vector<El>{{Type::MoveTo, {{0, 0}}},
                                               {Type::LineTo, {{10, 0}}},
                                               {Type::CurveTo, {{15, 0}, {15, 10}, {10, 10}}},
                                               {Type::ClosePath, {}},
                                               {Type::MoveTo, {{0, 0}}},
                                               {Type::LineTo, {{-5, 0}}}}));

    const QPointF polyline[] = {{1, 1}, {2, 1}, {2, 2}};
    BezierPath fresh;
    fresh.appendBezierPathWithPoints(polyline, 3);
    EXPECT_EQ(endPoints(fresh), (std::vector<QPointF>(std::begin(polyline), std::end(polyline))));
    EXPECT_EQ(fresh.elementAtIndex(0), Type::MoveTo);
    fresh.appendBezierPathWithPoints(nullptr, 3);
    fresh.appendBezierPathWithPoints(polyline, -1);
    EXPECT_EQ(fresh.elementCount(), 3);
}

TEST(BezierPath, LastPointAfterACloseIsTheSubpathStart)
{
    BezierPath path;
    EXPECT_EQ(path.lastPoint(), QPointF(0, 0));
    path.moveToPoint({1, 1});
    path.lineToPoint({10, 0});
    path.curveToPoint({10, 10}, {12, 2}, {12, 8});
    EXPECT_EQ(path.lastPoint(), QPointF(10, 10));
    path.closePath();
    EXPECT_EQ(path.lastPoint(), QPointF(1, 1));
}

TEST(BezierPath, AppendedElementsContinueTheSubpathWithoutTheirMoves)
{
    BezierPath piece;
    piece.moveToPoint({100, 100});
    piece.lineToPoint({5, 0});
    piece.curveToPoint({5, 5}, {6, 1}, {6, 4});
    piece.moveToPoint({200, 200});
    piece.lineToPoint({0, 5});
    piece.closePath();

    BezierPath path;
    path.moveToPoint({0, 0});
    path.appendBezierElementFromPath(piece);
    EXPECT_EQ(elements(path), (std::vector<El>{{Type::MoveTo, {{0, 0}}},
                                               {Type::LineTo, {{5, 0}}},
                                               {Type::CurveTo, {{6, 1}, {6, 4}, {5, 5}}},
                                               {Type::LineTo, {{0, 5}}},
                                               {Type::ClosePath, {}}}));
    path.appendBezierElementFromPath(path); // itself: the elements as they were
    EXPECT_EQ(path.elementCount(), 10);
}

TEST(BezierPath, ElementAccessLeavesPointsOfACloseAndRefusesBadIndexes)
{
    BezierPath path = BezierPath::bezierPathWithRect({0, 0, 1, 1});
    std::array<QPointF, 3> p = {QPointF(7, 7), QPointF(8, 8), QPointF(9, 9)};
    EXPECT_EQ(path.elementAtIndex(4, p), Type::ClosePath);
    EXPECT_EQ(p[0], QPointF(7, 7));
    EXPECT_EQ(path.elementAtIndex(99, p), Type::ClosePath);
    EXPECT_EQ(path.elementAtIndex(-1), Type::ClosePath);
    EXPECT_EQ(p[0], QPointF(7, 7));

    const QPointF moved[] = {{5, 5}};
    path.setAssociatedPoints(moved, 2);
    EXPECT_EQ(endPoints(path)[2], QPointF(5, 5));
    path.setAssociatedPoints({}, 1);    // too few points: ignored
    path.setAssociatedPoints(moved, 9); // out of range: ignored
    EXPECT_EQ(endPoints(path), (std::vector<QPointF>{{0, 0}, {1, 0}, {5, 5}, {0, 1}}));
}

// Measures.

TEST(BezierPath, BoundsAreTightToCurvesAndControlPointBoundsAreNot)
{
    BezierPath bulge;
    bulge.moveToPoint({0, 0});
    bulge.curveToPoint({10, 0}, {0, 10}, {10, 10});
    EXPECT_EQ(bulge.controlPointBounds(), QRectF(0, 0, 10, 10));
    const QRectF tight = bulge.bounds();
    EXPECT_DOUBLE_EQ(tight.top(), 0);
    EXPECT_DOUBLE_EQ(tight.bottom(), 7.5); // the curve's top at t = 0.5
    EXPECT_DOUBLE_EQ(tight.left(), 0);
    EXPECT_DOUBLE_EQ(tight.right(), 10);

    const BezierPath circle = BezierPath::bezierPathWithOvalInRect({-100, -100, 200, 200});
    EXPECT_EQ(circle.bounds(), QRectF(-100, -100, 200, 200));
    EXPECT_EQ(BezierPath().bounds(), QRectF());
}

TEST(BezierPath, ContainsPointFollowsTheWindingRule)
{
    // Outer and inner squares both counter-clockwise: winding 2 in the hole.
    BezierPath ring = BezierPath::bezierPathWithRect({0, 0, 10, 10});
    ring.appendBezierPathWithRect({3, 3, 4, 4});
    struct Row {
        const char* name;
        QPointF point;
        bool nonZero, evenOdd;
    };
    const Row rows[] = {
        {"in the hole", {5, 5}, true, false},
        {"in the ring", {1, 1}, true, true},
        {"outside", {20, 5}, false, false},
        {"on the level of a vertex, outside", {-1, 3}, false, false},
        {"NaN", {std::nan(""), 5}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ring.setWindingRule(BezierPath::WindingRule::NonZero);
        EXPECT_EQ(ring.containsPoint(row.point), row.nonZero);
        ring.setWindingRule(BezierPath::WindingRule::EvenOdd);
        EXPECT_EQ(ring.containsPoint(row.point), row.evenOdd);
    }

    // Curves are followed exactly (no flattening): just inside and outside.
    const BezierPath circle = BezierPath::bezierPathWithOvalInRect({-100, -100, 200, 200});
    for (double a = 0; a < 360; a += 7.5) {
        SCOPED_TRACE(a);
        EXPECT_TRUE(circle.containsPoint(onCircle(99.9, a)));
        EXPECT_FALSE(circle.containsPoint(onCircle(100.1, a)));
    }

    // An open subpath is filled as if closed.
    BezierPath open;
    const QPointF triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    open.appendBezierPathWithPoints(triangle, 3);
    EXPECT_TRUE(open.containsPoint({2, 2}));
}

// Derived paths.

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0;
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

TEST(BezierPath, FlatteningKeepsTheCircleWithinTheFlatness)
{
    const BezierPath circle = BezierPath::bezierPathWithOvalInRect({-100, -100, 200, 200});
    long previousCount = 0;
    for (double flatness : {1.0, 0.6, 0.1}) {
        SCOPED_TRACE(flatness);
        const BezierPath flat = circle.bezierPathByFlatteningPath(flatness);
        const std::vector<El> els = elements(flat);
        EXPECT_EQ(els.front().type, Type::MoveTo);
        EXPECT_EQ(els.back().type, Type::ClosePath);
        for (size_t i = 1; i + 1 < els.size(); ++i)
            ASSERT_EQ(els[i].type, Type::LineTo);
        const std::vector<QPointF> vertices = endPoints(flat);
        EXPECT_EQ(vertices.back(), vertices.front()); // curve ends are kept exactly
        for (QPointF v : vertices)
            EXPECT_NEAR(std::hypot(v.x(), v.y()), 100, flatness);
        double worst = 0;
        for (int i = 0; i < 3600; ++i) {
            const QPointF p = onCircle(100, i * 0.1);
            double nearest = INFINITY;
            for (size_t j = 0; j + 1 < vertices.size(); ++j)
                nearest = std::min(nearest, distanceToSegment(p, vertices[j], vertices[j + 1]));
            worst = std::max(worst, nearest);
        }
        EXPECT_LE(worst, flatness);
        EXPECT_GT(flat.elementCount(), previousCount);
        previousCount = flat.elementCount();
    }
}

TEST(BezierPath, FlatteningUsesTheClassDefaultAndKeepsAttributes)
{
    const double saved = BezierPath::defaultFlatness();
    EXPECT_EQ(saved, 0.6);
    BezierPath circle = BezierPath::bezierPathWithOvalInRect({-100, -100, 200, 200});
    circle.setFlatness(0.01); // the path's own flatness does not steer flattening
    circle.setLineWidth(3);
    BezierPath::setDefaultFlatness(1.0);
    const BezierPath coarse = circle.bezierPathByFlatteningPath();
    BezierPath::setDefaultFlatness(saved);
    EXPECT_EQ(coarse.elementCount(), circle.bezierPathByFlatteningPath(1.0).elementCount());
    EXPECT_LT(coarse.elementCount(), circle.bezierPathByFlatteningPath().elementCount());
    EXPECT_EQ(coarse.lineWidth(), 3);
    EXPECT_EQ(coarse.flatness(), 0.01);

    BezierPath::setDefaultFlatness(0); // refused
    BezierPath::setDefaultFlatness(std::nan(""));
    EXPECT_EQ(BezierPath::defaultFlatness(), saved);
}

TEST(BezierPath, FlatteningDegenerateCurvesStaysBounded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    BezierPath path;
    path.moveToPoint({0, 0});
    path.curveToPoint({0, 0}, {0, 0}, {0, 0});     // a point
    path.curveToPoint({nan, 1}, {1, nan}, {2, 2}); // NaN control points
    path.curveToPoint({1e300, 0}, {0, 1e300}, {-1e300, 0});
    const BezierPath flat = path.bezierPathByFlatteningPath(1e-9);
    EXPECT_EQ(flat.elementAtIndex(1), Type::LineTo);
    EXPECT_EQ(flat.elementAtIndex(2), Type::LineTo);
    EXPECT_LE(flat.elementCount(), 3 + (1 << 16));
}

TEST(BezierPath, ReversingRunsEverySubpathBackwards)
{
    BezierPath triangle;
    const QPointF corners[] = {{0, 0}, {10, 0}, {0, 10}};
    triangle.appendBezierPathWithPoints(corners, 3);
    triangle.closePath();
    triangle.setLineWidth(2);
    const BezierPath reversed = triangle.bezierPathByReversingPath();
    EXPECT_EQ(elements(reversed), (std::vector<El>{{Type::MoveTo, {{0, 10}}},
                                                   {Type::LineTo, {{10, 0}}},
                                                   {Type::LineTo, {{0, 0}}},
                                                   {Type::ClosePath, {}}}));
    EXPECT_EQ(reversed.lineWidth(), 2);
    EXPECT_EQ(elements(reversed.bezierPathByReversingPath()), elements(triangle));

    BezierPath mixed;
    mixed.moveToPoint({0, 0});
    mixed.curveToPoint({3, 0}, {1, 1}, {2, 1});
    mixed.lineToPoint({3, 3});
    mixed.moveToPoint({9, 9}); // a lone move stays
    EXPECT_EQ(elements(mixed.bezierPathByReversingPath()),
              (std::vector<El>{{Type::MoveTo, {{3, 3}}},
                               {Type::LineTo, {{3, 0}}},
                               {Type::CurveTo, {{2, 1}, {1, 1}, {0, 0}}},
                               {Type::MoveTo, {{9, 9}}}}));
}

TEST(BezierPath, CopiesAreIndependent)
{
    // Every change through a copy or its original leaves the other as it was, those that
    // take a path of five elements past the room kept in the path too, and on a path of curves,
    // whose control points copies share until one changes.
    const std::pair<const char*, std::function<void(BezierPath&)>> changes[] = {
        {"line",
         [](BezierPath& p) {
             p.lineToPoint({5, 5});
         }},
        {"move",
         [](BezierPath& p) {
             p.moveToPoint({5, 5});
         }},
        {"close after a line",
         [](BezierPath& p) {
             p.lineToPoint({5, 5}), p.closePath();
         }},
        {"transform",
         [](BezierPath& p) {
             pf::AffineTransform t;
             t.scaleBy(2);
             p.transformUsingAffineTransform(t);
         }},
        {"points of an element",
         [](BezierPath& p) {
             const QPointF moved[] = {{7, 7}, {8, 8}, {9, 9}};
             p.setAssociatedPoints(moved, 1);
         }},
        {"appended to itself", [](BezierPath& p) { p.appendBezierPath(p); }},
        {"its lines appended to itself", [](BezierPath& p) { p.appendBezierElementFromPath(p); }},
        {"rect appended",
         [](BezierPath& p) {
             p.appendBezierPathWithRect({2, 2, 1, 1});
         }},
    };
    BezierPath curves;
    curves.moveToPoint({0, 0});
    curves.curveToPoint({10, 0}, {3, 3}, {6, 3});
    curves.lineToPoint({10, 10});
    curves.curveToPoint({0, 10}, {6, 13}, {3, 13});
    curves.closePath();
    for (const BezierPath& original : {BezierPath::bezierPathWithRect({0, 0, 1, 1}), curves}) {
        const std::vector<El> before = elements(original);
        for (const auto& [name, change] : changes) {
            for (const bool changeTheCopy : {true, false}) {
                BezierPath a = original;
                BezierPath b = a;
                change(changeTheCopy ? b : a);
                const BezierPath& changed = changeTheCopy ? b : a;
                const BezierPath& kept = changeTheCopy ? a : b;
                EXPECT_EQ(elements(kept), before) << name;
                EXPECT_NE(elements(changed), before) << name;
            }
        }
        EXPECT_EQ(elements(original), before);
    }
}

TEST(BezierPath, AppendingAPathKeepsEveryCurveItsControlPoints)
{
    // The appended curves' control points follow the ones the path has already.
    BezierPath path = BezierPath::bezierPathWithOvalInRect({0, 0, 4, 2});
    BezierPath other;
    other.moveToPoint({10, 0});
    other.lineToPoint({12, 0});
    other.curveToPoint({14, 4}, {13, 1}, {14, 2});
    std::vector<El> expected = elements(path);
    for (const El& e : elements(other))
        expected.push_back(e);
    path.appendBezierPath(other);
    EXPECT_EQ(elements(path), expected) << describe(elements(path));

    const std::vector<El> once = elements(path);
    expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    path.appendBezierPath(path);
    EXPECT_EQ(elements(path), expected) << describe(elements(path));
}

// Qt.

TEST(BezierPath, QPainterPathRoundTripKeepsElementsAndWindingRule)
{
    BezierPath path = BezierPath::bezierPathWithRect({0, 0, 10, 10});
    path.appendBezierPathWithOvalInRect({2, 2, 4, 4});
    path.moveToPoint({20, 0});
    path.lineToPoint({30, 0});
    path.curveToPoint({40, 10}, {35, 0}, {40, 5});
    for (auto rule : {BezierPath::WindingRule::EvenOdd, BezierPath::WindingRule::NonZero}) {
        path.setWindingRule(rule);
        const QPainterPath qt = path.toQPainterPath();
        EXPECT_EQ(qt.fillRule(),
                  rule == BezierPath::WindingRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
        const BezierPath back = BezierPath::fromQPainterPath(qt);
        EXPECT_EQ(elements(back), elements(path)) << describe(elements(back));
        EXPECT_EQ(back.windingRule(), rule);
    }
}

// A large path goes to the painter in chunks cut where subpaths begin: together they hold the
// elements of the whole path's conversion, in order, under its fill rule.
TEST(BezierPath, ChunksForThePainterHoldTheWholeConversion)
{
    BezierPath path;
    path.setWindingRule(BezierPath::WindingRule::EvenOdd);
    for (int i = 0; i < 300; ++i) {
        path.appendBezierPathWithRect({i * 2.0, i * 0.5, 1.5, 1});
        path.appendBezierPathWithOvalInRect({i * 2.0, 5, 1, 1});
        path.moveToPoint({i * 2.0, 10});
        path.lineToPoint({i * 2.0 + 1, 11});
    }
    const QPainterPath whole = path.toQPainterPath();
    const pf::PathChunks chunks = path.toPathChunks();
    ASSERT_GT(chunks.chunks().size(), 2u);
    int at = 0;
    for (const pf::PathChunks::Chunk& chunk : chunks.chunks()) {
        ASSERT_GT(chunk.path.elementCount(), 0);
        EXPECT_EQ(chunk.path.elementAt(0).type, QPainterPath::MoveToElement);
        EXPECT_LE(chunk.path.elementCount(), pf::PathChunks::chunkElements + 16);
        EXPECT_EQ(chunk.path.fillRule(), Qt::OddEvenFill);
        EXPECT_EQ(chunk.bounds, chunk.path.controlPointRect());
        for (int i = 0; i < chunk.path.elementCount(); ++i, ++at) {
            ASSERT_LT(at, whole.elementCount());
            const QPainterPath::Element a = chunk.path.elementAt(i), b = whole.elementAt(at);
            ASSERT_TRUE(a.type == b.type && a.x == b.x && a.y == b.y) << "element " << at;
        }
    }
    EXPECT_EQ(at, whole.elementCount());
    EXPECT_EQ(chunks.elementCount(), whole.elementCount());
}

TEST(BezierPath, GlyphOutlinesSitOnTheBaselineYUp)
{
    const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    ASSERT_TRUE(font.isValid());
    QRawFont sized = font;
    sized.setPixelSize(100);
    const QList<quint32> glyphs = sized.glyphIndexesForString(QStringLiteral("Io"));
    ASSERT_EQ(glyphs.size(), 2);
    const QList<QPointF> advances = sized.advancesForGlyphIndexes(glyphs);

    BezierPath path;
    path.moveToPoint({10, 20});
    path.appendBezierPathWithGlyphs(glyphs, sized);
    ASSERT_TRUE(path.currentPoint());
    expectNear(*path.currentPoint(), {10 + advances[0].x() + advances[1].x(), 20});

    // The capital I stands on the baseline and rises above it: y up.
    BezierPath capitalI;
    capitalI.moveToPoint({10, 20});
    capitalI.appendBezierPathWithGlyphs({glyphs[0]}, sized);
    EXPECT_NEAR(capitalI.bounds().top(), 20, 1e-9);
    EXPECT_GT(capitalI.bounds().bottom(), 20 + 60);
    // Every glyph subpath is closed, the o has an inner contour: a hole.
    int moves = 0, closes = 0;
    for (const El& e : elements(path)) {
        moves += e.type == Type::MoveTo;
        closes += e.type == Type::ClosePath;
    }
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(moves, 1 + 3 + 1); // first move, one per contour, the final move
    const double oCentreX = 10 + advances[0].x() + advances[1].x() / 2;
    EXPECT_FALSE(path.containsPoint({oCentreX, 20 + 27}));
    EXPECT_TRUE(path.containsPoint({10 + advances[0].x() / 2, 20 + 30}));

    BezierPath noStart;
    noStart.appendBezierPathWithGlyphs(glyphs, sized);
    EXPECT_TRUE(noStart.isEmpty());
}

TEST(BezierPath, PenCarriesWidthCapJoinAndMiterLimit)
{
    BezierPath path;
    path.setLineWidth(2.5);
    path.setLineCapStyle(BezierPath::LineCapStyle::Round);
    path.setLineJoinStyle(BezierPath::LineJoinStyle::Bevel);
    path.setMiterLimit(4);
    QPen pen = path.pen(Qt::red);
    EXPECT_EQ(pen.widthF(), 2.5);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
    EXPECT_EQ(pen.miterLimit(), 4);
    EXPECT_EQ(pen.color(), QColor(Qt::red));
    EXPECT_EQ(pen.style(), Qt::SolidLine);

    path.setLineCapStyle(BezierPath::LineCapStyle::Square);
    path.setLineJoinStyle(BezierPath::LineJoinStyle::Miter);
    pen = path.pen(Qt::red);
    EXPECT_EQ(pen.capStyle(), Qt::SquareCap);
    EXPECT_EQ(pen.joinStyle(), Qt::SvgMiterJoin);
}

TEST(BezierPath, DefaultsApplyUntilAPathSetsItsOwn)
{
    BezierPath plain;
    BezierPath own;
    own.setLineJoinStyle(BezierPath::LineJoinStyle::Round);
    EXPECT_EQ(plain.lineCapStyle(), BezierPath::LineCapStyle::Butt);
    EXPECT_EQ(plain.lineJoinStyle(), BezierPath::LineJoinStyle::Miter);
    EXPECT_EQ(plain.windingRule(), BezierPath::WindingRule::NonZero);
    EXPECT_EQ(plain.lineWidth(), 1);
    EXPECT_EQ(plain.miterLimit(), 10);
    EXPECT_EQ(plain.flatness(), 0.6);

    BezierPath::setDefaultLineJoinStyle(BezierPath::LineJoinStyle::Bevel);
    BezierPath::setDefaultLineCapStyle(BezierPath::LineCapStyle::Round);
    BezierPath::setDefaultWindingRule(BezierPath::WindingRule::EvenOdd);
    EXPECT_EQ(plain.lineJoinStyle(), BezierPath::LineJoinStyle::Bevel);
    EXPECT_EQ(plain.lineCapStyle(), BezierPath::LineCapStyle::Round);
    EXPECT_EQ(plain.windingRule(), BezierPath::WindingRule::EvenOdd);
    EXPECT_EQ(own.lineJoinStyle(), BezierPath::LineJoinStyle::Round);
    BezierPath::setDefaultLineJoinStyle(BezierPath::LineJoinStyle::Miter);
    BezierPath::setDefaultLineCapStyle(BezierPath::LineCapStyle::Butt);
    BezierPath::setDefaultWindingRule(BezierPath::WindingRule::NonZero);
}

// Dash lengths are absolute; the pen's pattern times its width gives them back.
TEST(BezierPath, PenDashIsConvertedFromAbsoluteUnits)
{
    struct Row {
        const char* name;
        std::vector<double> lengths;
        double phase;
        double width;
        Qt::PenStyle style;
        std::vector<double> absolute; // pattern × unit
        double absoluteOffset;
        bool cosmetic;
    };
    const Row rows[] = {
        {"width 1", {2, 1}, 0.5, 1, Qt::CustomDashLine, {2, 1}, 0.5, false},
        {"width 4", {2, 1}, 0.5, 4, Qt::CustomDashLine, {2, 1}, 0.5, false},
        {"odd count repeats", {1, 2, 3}, 0, 2, Qt::CustomDashLine, {1, 2, 3, 1, 2, 3}, 0, false},
        {"all zero is solid", {0, 0}, 0, 2, Qt::SolidLine, {}, 0, false},
        {"hairline: device pixels", {3, 1}, 1, 0, Qt::CustomDashLine, {3, 1}, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BezierPath path;
        path.setLineWidth(row.width);
        path.setLineDash(row.lengths.data(), static_cast<long>(row.lengths.size()), row.phase);
        std::vector<double> lengths;
        double phase = -1;
        path.getLineDash(lengths, phase);
        EXPECT_EQ(lengths, row.lengths);
        EXPECT_EQ(phase, row.phase);

        const QPen pen = path.pen(Qt::black);
        EXPECT_EQ(pen.style(), row.style);
        EXPECT_EQ(pen.isCosmetic(), row.cosmetic);
        if (row.style != Qt::CustomDashLine)
            continue;
        const double unit = row.width > 0 ? row.width : 1;
        std::vector<double> absolute;
        for (qreal v : pen.dashPattern())
            absolute.push_back(v * unit);
        ASSERT_EQ(absolute.size(), row.absolute.size());
        for (size_t i = 0; i < absolute.size(); ++i)
            EXPECT_NEAR(absolute[i], row.absolute[i], 1e-12);
        EXPECT_NEAR(pen.dashOffset() * unit, row.absoluteOffset, 1e-12);
    }

    BezierPath refused;
    const double bad[] = {1, -1};
    refused.setLineDash(bad, 2, 0);
    std::vector<double> lengths;
    double phase;
    refused.getLineDash(lengths, phase);
    EXPECT_TRUE(lengths.empty());
}

// Which units of a horizontal line from x = 0 to 30 are painted (sampled in
// the middle of each tenth), drawn 10 pixels to the unit.
std::vector<bool> paintedTenths(double lineWidth)
{
    BezierPath line;
    line.moveToPoint({0, 5});
    line.lineToPoint({30, 5});
    line.setLineWidth(lineWidth);
    const double dash[] = {2, 1};
    line.setLineDash(dash, 2, 0.5);
    QImage image(320, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(10, 10);
    {
        pf::GraphicsContext::Scope scope(painter, true);
        pf::Color::blackColor().setStroke();
        line.stroke();
    }
    painter.end();
    std::vector<bool> painted;
    for (int x = 0; x < 300; x += 1)
        painted.push_back(qGray(image.pixel(x, 50)) < 250);
    return painted;
}

TEST(BezierPath, DashGapsFallAtTheSamePlaceForAnyWidth)
{
    const std::vector<bool> hairThin = paintedTenths(0.05); // half a device pixel
    const std::vector<bool> thin = paintedTenths(1);
    const std::vector<bool> thick = paintedTenths(4);
    // Phase 0.5 into (2 on, 1 off): on [0, 1.5), off [1.5, 2.5), on [2.5, 4.5)…
    for (int x = 0; x < 300; ++x) {
        const double u = (x + 0.5) / 10;
        const double inPattern = std::fmod(u + 0.5, 3);
        if (std::abs(inPattern - 2) < 0.15 || inPattern < 0.15 || inPattern > 2.85)
            continue; // a pixel on a dash end
        SCOPED_TRACE(u);
        EXPECT_EQ(hairThin[x], inPattern < 2);
        EXPECT_EQ(thin[x], inPattern < 2);
        EXPECT_EQ(thick[x], inPattern < 2);
    }
}

// The miter limit is the miter length over the line width, as on the
// platform: a corner whose ratio lies below the limit keeps its spike, one
// above is bevelled.
TEST(BezierPath, MiterLimitCutsSharpCornersToBevels)
{
    // A 30-degree corner: miter ratio 1 / sin(15°) ≈ 3.86.
    const double half = 15 * std::numbers::pi / 180;
    auto tipIsPainted = [&](double limit) {
        BezierPath v;
        v.moveToPoint({20 - 15 / std::tan(half), 35});
        v.lineToPoint({20, 20});
        v.lineToPoint({20 - 15 / std::tan(half), 5});
        v.setLineWidth(4);
        v.setMiterLimit(limit);
        QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.strokePath(v.toQPainterPath(), v.pen(Qt::black));
        painter.end();
        // The spike reaches 2 / sin(15°) ≈ 7.7 beyond the vertex; a bevel
        // stops about 0.5 beyond it.
        return qGray(image.pixel(25, 20)) < 128;
    };
    EXPECT_TRUE(tipIsPainted(4.5));
    EXPECT_FALSE(tipIsPainted(3.5));
}

} // namespace
