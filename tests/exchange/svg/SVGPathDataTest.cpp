/*
 * Feeds SVG path data strings to the parser, flattens the resulting path into a list of elements
 * and compares types and points with lists built by hand. Most cases run through one table; arcs
 * get tests of their own, because their cubic pieces are checked by geometry instead of by listed
 * control points. The last tests go the other way, from a path to its written string, and two of
 * them read that string back to show that nothing changed. The tests share a few small helpers and
 * no state.
 */
#include "exchange/svg/SVGPathData.h"
#include "support/PathElements.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using pf::BezierPath;
using Type = BezierPath::ElementType;
using tralm::test::expectNear;

using El = tralm::test::PathElement;

std::vector<El> elements(const BezierPath& path)
{
    return tralm::test::pathElements(path);
}

// A refused string is recorded as a failure together with its text, and an empty result is
// returned so that the calling test can go on. Strings that are meant to be refused therefore go
// to bezierPathsFromString directly, not through here.
SVGPathData read(const char* text)
{
    const std::optional<SVGPathData> data = bezierPathsFromString(QString::fromLatin1(text));
    EXPECT_TRUE(data) << text;
    return data.value_or(SVGPathData{});
}

// Bernstein form of a cubic. The start is a parameter because a curve element holds its two
// control points and its end, while its start is the end of the element before. At t = 0 the
// result is start, at t = 1 it is points[2].
QPointF cubicAt(const El& curve, QPointF start, double t)
{
    const double u = 1 - t;
    return u * u * u * start + 3 * u * u * t * curve.points[0] + 3 * u * t * t * curve.points[1] +
           t * t * t * curve.points[2];
}

const El move(QPointF p)
{
    return {Type::MoveTo, {p}};
}
const El line(QPointF p)
{
    return {Type::LineTo, {p}};
}
const El curve(QPointF c1, QPointF c2, QPointF p)
{
    return {Type::CurveTo, {c1, c2, p}};
}
const El close{Type::ClosePath, {}};

TEST(SVGPathData, CommandsDrawByTheGrammar)
{
    struct Row {
        const char* name;
        const char* data;
        std::vector<El> elements;
    };
    // Quadratics are expected as cubics whose control points lie two thirds of the way from each
    // end to the quadratic one. For "Q 5 10 10 0" from the origin that gives (10/3, 20/3) and
    // (20/3, 20/3). The T after it mirrors (5, 10) about (10, 0) to (15, -10), so its cubic starts
    // with 10 + 2/3 * 5 = 40/3 and -20/3. Drawing on after a close is expected to insert a move
    // back to the subpath's start.
    const Row rows[] = {
        {"lines and a close", "M10,20L30,40Z", {move({10, 20}), line({30, 40}), close}},
        {"pairs after a move are lines",
         "M 0 0 10 0 10 10",
         {move({0, 0}), line({10, 0}), line({10, 10})}},
        {"a relative move on an empty path starts from the origin",
         "m 10 10 20 0",
         {move({10, 10}), line({30, 10})}},
        {"a relative move after a close starts from the closed subpath's start",
         "M0,0 L10,0 L10,10 Z m5,5 l1,0",
         {move({0, 0}), line({10, 0}), line({10, 10}), close, move({5, 5}), line({6, 5})}},
        {"horizontal and vertical lines",
         "M1 2 H5 v3 h-1 V0",
         {move({1, 2}), line({5, 2}), line({5, 5}), line({4, 5}), line({4, 0})}},
        {"a drawing command after a close starts at the subpath's start",
         "M1 1 L5 1 z L3 3",
         {move({1, 1}), line({5, 1}), close, move({1, 1}), line({3, 3})}},
        {"numbers after a close repeat the last drawing command",
         "M1 1 L5 1 Z 3 3 4 4",
         {move({1, 1}), line({5, 1}), close, move({1, 1}), line({3, 3}), line({4, 4})}},
        {"compact numbers", "M 1.5.5", {move({1.5, 0.5})}},
        {"signs start numbers", "M-1-2", {move({-1, -2})}},
        {"exponents", "M 1e-1 2E+1", {move({0.1, 20})}},
        {"exponents in full precision",
         "M 1.234567891e3 -9.87654321E-2",
         {move({1234.567891, -0.0987654321})}},
        {"every command letter of a chunk is kept",
         "M0 0L1 0zL0 1",
         {move({0, 0}), line({1, 0}), close, move({0, 0}), line({0, 1})}},
        {"units after numbers are passed over", "M1px 2mm L3pt,4", {move({1, 2}), line({3, 4})}},
        {"data before the first move draws nothing",
         "L 5 5 C 1 2 M 1 1 L 2 2",
         {move({1, 1}), line({2, 2})}},
        {"a broken command ends the path at the last whole one",
         "M0 0 L1 1 L2 C 3 3",
         {move({0, 0}), line({1, 1})}},
        {"a stray character ends the path", "M0 0 L1 1 # L2 2", {move({0, 0}), line({1, 1})}},
        {"a refused number ends the path", "M0 0 L1 1 L1e16 0", {move({0, 0}), line({1, 1})}},
        {"a relative cubic", "M1 1 c 1 0 2 1 2 2", {move({1, 1}), curve({2, 1}, {3, 2}, {3, 3})}},
        {"S reflects the previous second control point",
         "M0 0 C 0 10 10 10 10 0 S 20 -10 20 0",
         {move({0, 0}), curve({0, 10}, {10, 10}, {10, 0}), curve({10, -10}, {20, -10}, {20, 0})}},
        {"S after a line takes the current point",
         "M0 0 L 5 5 S 10 10 20 0",
         {move({0, 0}), line({5, 5}), curve({5, 5}, {10, 10}, {20, 0})}},
        {"T reflects the previous quadratic control point",
         "M0 0 Q 5 10 10 0 T 20 0",
         {move({0, 0}), curve({10.0 / 3, 20.0 / 3}, {20.0 / 3, 20.0 / 3}, {10, 0}),
          curve({40.0 / 3, -20.0 / 3}, {50.0 / 3, -20.0 / 3}, {20, 0})}},
        {"a zero radius draws a line", "M0 0 A 0 5 0 0 1 10 0", {move({0, 0}), line({10, 0})}},
        {"an arc to its start draws nothing", "M3 4 A 5 5 0 1 1 3 4", {move({3, 4})}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SVGPathData data = read(row.data);
        const std::vector<El> got = elements(data.path);
        // Stops at a wrong count, since the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), row.elements.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Types must agree before points are compared, because the number of points depends on
            // the type: none for a close, one for a move or line, three for a curve.
            ASSERT_EQ(got[i].type, row.elements[i].type) << i;
            for (std::size_t k = 0; k < got[i].points.size(); ++k)
                expectNear(got[i].points[k], row.elements[i].points[k], 1e-12);
        }
    }
}

TEST(SVGPathData, TheTypeSaysWhetherCurvesWereDrawn)
{
    EXPECT_EQ(read("M10,20L30,40Z").type(), "line");
    // Quadratics and arcs count as curves just as cubics do, whereas straight segments with a
    // close stay a "line".
    EXPECT_EQ(read("M0 0 Q 1 1 2 0").type(), "curve");
    EXPECT_EQ(read("M0 0 A 1 1 0 0 0 2 0").type(), "curve");
    EXPECT_FALSE(bezierPathsFromString(u""));
    // Data that never makes a valid move gives no result at all, not an empty path: here numbers
    // without a command, and below a line with no move before it.
    EXPECT_FALSE(bezierPathsFromString(u"10 20 30"));
    EXPECT_FALSE(bezierPathsFromString(u"L 10 20"));
}

TEST(SVGPathData, ATransformAppliesToTheFinishedPath)
{
    pf::AffineTransform t;
    t.translateXBy(100, 0);
    const std::optional<SVGPathData> data = bezierPathsFromString(u"M1 2 L3 4", t);
    ASSERT_TRUE(data);
    // The shift of 100 reaches absolute coordinates once each, so (1, 2) becomes (101, 2) and (3,
    // 4) becomes (103, 4).
    EXPECT_EQ(elements(data->path), (std::vector<El>{move({101, 2}), line({103, 4})}));
}

TEST(SVGPathData, HalfCirclesFollowTheSweepFlag)
{
    // The ends lie 20 apart with radius 10, so the centre is (10, 0) and both arcs are half
    // circles. SVG's y axis points down and sweep 1 means growing angles: from 180 degrees at the
    // origin the arc passes 270 degrees, which is (10, -10). Sweep 0 passes (10, 10).
    for (const auto& [data, through] : {std::pair{"M 0 0 A 10 10 0 0 1 20 0", QPointF(10, -10)},
                                        std::pair{"M 0 0 A 10 10 0 0 0 20 0", QPointF(10, 10)}}) {
        SCOPED_TRACE(data);
        const std::vector<El> got = elements(read(data).path);
        ASSERT_EQ(got.size(), 3u); // two quarter turns
        expectNear(got[1].points[2], through, 1e-9);
        // The tolerance is 0 because the last piece must end on the coordinates as given, not on a
        // point computed from the angle; otherwise following segments would start slightly off.
        expectNear(got[2].points[2], {20, 0}, 0);
    }
}

TEST(SVGPathData, PackedArcFlagsReadAsSpacedOnes)
{
    // Flags are single digits that need no separator, so "0110 10" reads as flag 0, flag 1, then
    // the numbers 10 and 10.
    EXPECT_EQ(elements(read("M0 0 a5 5 0 0110 10").path),
              elements(read("M0 0 a 5 5 0 0 1 10 10").path));
    EXPECT_EQ(elements(read("M0 0a5,5,0,1,0,10,10").path),
              elements(read("M0 0 a 5 5 0 1 0 10 10").path));
    // A flag other than 0 or 1 breaks the command.
    EXPECT_EQ(read("M0 0 a5 5 0 2 1 10 10").path.elementCount(), 1);
}

// Every point of every piece lies on the ellipse of the arc, which passes through both ends.
TEST(SVGPathData, RotatedArcsLieOnTheirEllipse)
{
    // These values repeat the numbers in the path text below and have to change along with it.
    const double rx = 30, ry = 10, rotation = 30;
    const QPointF start(5, 7), end(35, 20);
    const double phi = rotation / 180 * std::numbers::pi;
    for (const char* flags : {"0 0", "0 1", "1 0", "1 1"}) {
        SCOPED_TRACE(flags);
        const std::string text = "M5 7 A 30 10 30 " + std::string(flags) + " 35 20";
        const std::vector<El> got = elements(read(text.c_str()).path);
        ASSERT_GE(got.size(), 2u);
        expectNear(got.back().points.back(), end, 0);
        std::vector<QPointF> samples;
        QPointF from = start;
        for (std::size_t i = 1; i < got.size(); ++i) {
            ASSERT_EQ(got[i].type, Type::CurveTo);
            // The step 0.125 is exact in binary, so t reaches 1 without rounding and each piece
            // gives nine samples, both ends included.
            for (double t = 0; t <= 1; t += 0.125)
                samples.push_back(cubicAt(got[i], from, t));
            from = got[i].points[2];
        }
        // The centre by the formulas of SVG's implementation notes.
        const double hx = (start.x() - end.x()) / 2, hy = (start.y() - end.y()) / 2;
        // Half the chord, turned into the ellipse's own axes, where the centre can be solved for
        // without the rotation.
        const double x1 = std::cos(phi) * hx + std::sin(phi) * hy;
        const double y1 = -std::sin(phi) * hx + std::cos(phi) * hy;
        // Stays positive as long as the radii can span the chord. Here x1 is about -16.24 and y1
        // about 1.87, so num is about 60475 and the root below is real; a longer chord could make
        // it negative and give NaN.
        const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        const bool large = flags[0] == '1', sweep = flags[2] == '1';
        // Two ellipses of this shape pass through both ends, with centres on opposite sides of the
        // chord. Differing flags take the positive root, equal flags the negative one.
        const double f = std::sqrt(num / den) * (large != sweep ? 1 : -1);
        const double cx1 = f * rx * y1 / ry, cy1 = -f * ry * x1 / rx;
        const QPointF centre(std::cos(phi) * cx1 - std::sin(phi) * cy1 + (start.x() + end.x()) / 2,
                             std::sin(phi) * cx1 + std::cos(phi) * cy1 + (start.y() + end.y()) / 2);
        for (QPointF p : samples) {
            const QPointF d = p - centre;
            // Undoes the rotation, so that the plain ellipse equation applies to u and v.
            const double u = std::cos(phi) * d.x() + std::sin(phi) * d.y();
            const double v = -std::sin(phi) * d.x() + std::cos(phi) * d.y();
            // The cubic pieces stay within about 3e-4 of the radius on quarter turns; the
            // ends of the pieces lie on the ellipse exactly.
            EXPECT_NEAR(u * u / (rx * rx) + v * v / (ry * ry), 1, 1e-3);
        }
        // The ends are checked again with a much tighter tolerance than the samples, since the
        // approximation error of a cubic lies between its ends.
        for (std::size_t i = 1; i < got.size(); ++i) {
            const QPointF d = got[i].points[2] - centre;
            const double u = std::cos(phi) * d.x() + std::sin(phi) * d.y();
            const double v = -std::sin(phi) * d.x() + std::cos(phi) * d.y();
            EXPECT_NEAR(std::hypot(u / rx, v / ry), 1, 1e-6);
        }
    }
}

TEST(SVGPathData, RadiiTooSmallAreScaledUntilTheChordIsADiameter)
{
    // Radius 1 cannot span a chord of 20, so it grows to 10. The centre is then (10, 0), and the
    // first of two quarter turns ends at (10, -10).
    const std::vector<El> got = elements(read("M0 0 A 1 1 0 0 1 20 0").path);
    ASSERT_EQ(got.size(), 3u);
    expectNear(got[1].points[2], {10, -10}, 1e-9);
}

TEST(SVGPathData, ExtremeNumbersGiveFinitePoints)
{
    // Squaring 1e-300 underflows to zero in a double, and the huge values swamp small ones, so a
    // careless division would give infinity or NaN. Just finiteness is asked for here, not a
    // particular shape.
    const char* rows[] = {
        "M0 0 A 1e-300 1 0 0 1 1 1",
        "M0 0 A 1e15 1e-300 45 1 0 1e15 -1e15",
        "M0 0 A 1e15 1e15 1e15 1 1 1e-300 0",
        "M1e15 1e15 a 1e15 1 0 1 1 -1e15 -1e15 l 1e15 1e15 1e15 1e15",
    };
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        const BezierPath path = read(text).path;
        for (const El& e : elements(path))
            for (QPointF p : e.points)
                EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
}

TEST(SVGPathData, TheWriterPutsABlankAfterEveryCommand)
{
    const BezierPath square = read("M0,0 L10,0 L10,10 L0,10 Z").path;
    EXPECT_EQ(pathStringWithTransform(square, std::nullopt), "M0,0 L10,0 L10,10 L0,10 Z ");
    pf::AffineTransform t;
    t.scaleBy(0.5);
    // Scaling by 0.5 turns the control points (2, 0) and (4, 2) into 1,0 and 2,1, and the end (4,
    // 4) into 2,2.
    EXPECT_EQ(pathStringWithTransform(read("M0 0 C 2 0 4 2 4 4").path, t), "M0,0 C1,0 2,1 2,2 ");
}

TEST(SVGPathData, TheWriterKeepsOpenStrokesFromOnePointApart)
{
    // The second stroke begins where the first began, not where it ended. Without its own move the
    // written path would gain a line from (10, 0) to (0, 10).
    const BezierPath twoStrokes = read("M0 0 L10 0 M0 0 L0 10").path;
    const QString written = pathStringWithTransform(twoStrokes, std::nullopt);
    EXPECT_EQ(written, "M0,0 L10,0 M0,0 L0,10 ");
    EXPECT_EQ(elements(read(written.toLatin1().constData()).path), elements(twoStrokes));
}

TEST(SVGPathData, TheWriterLeavesACurveBackToItsStartOpen)
{
    // The end coincides with the start, yet the path was never closed. A Z in the output would add
    // an element and turn two loose ends into a join.
    const BezierPath loop = read("M0 0 C 10 0 10 10 0 0").path;
    const QString written = pathStringWithTransform(loop, std::nullopt);
    EXPECT_EQ(written, "M0,0 C10,0 10,10 0,0 ");
    EXPECT_EQ(elements(read(written.toLatin1().constData()).path), elements(loop));
}

TEST(SVGPathData, SamePathComparesCountsAndBounds)
{
    // The reversed line has the same two elements and the same bounds, so it counts as the same
    // path; a true result doesn't prove equal points. The next case changes the bounds, the last
    // one keeps them but adds a close.
    EXPECT_TRUE(samePath(read("M0 0 L 1 1").path, read("M1 1 L 0 0").path));
    EXPECT_FALSE(samePath(read("M0 0 L 1 1").path, read("M0 0 L 1 2").path));
    EXPECT_FALSE(samePath(read("M0 0 L 1 1").path, read("M0 0 L 1 1 Z").path));
}

} // namespace
