/*
 * Tests the tool that cleans up the junction where two double lines meet inside a dragged rect.
 * Lines go into a LineDocument, the rect is dragged, the tool runs, and the lines left in the
 * section are compared with the expected ones. Successful junctions are compared as sets of
 * rounded segments, since neither direction nor order matters there. Refused picks and undo are
 * compared point by point instead, so that a line left turned round shows up.
 */
#include "LineToolTestSupport.h"
#include "commands/modify/KRVAdjustDoubleLineByMouseRectCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>

namespace {

using linetest::LineDocument;
using linetest::Points;
using linetest::pointsOf;

struct Segment {
    KRVPoint a, b;
};

Segment seg(double x1, double y1, double x2, double y2)
{
    return {{x1, y1, 0}, {x2, y2, 0}};
}
// A segment as its two ends rounded to micrometres, the lower end first: the same set of
// drawn lines whatever their direction and order.
using Drawn = std::tuple<long, long, long, long>;

// Pairs compare by x first and then by y, which settles the lower end. A line from (10, 0) to (0,
// 0) and its reverse both give (0, 0, 10000, 0).
Drawn drawnOf(KRVPoint a, KRVPoint b)
{
    auto key = [](KRVPoint p) {
        return std::pair{std::lround(p.x * 1000), std::lround(p.y * 1000)};
    };
    const auto p = std::min(key(a), key(b)), q = std::max(key(a), key(b));
    return {p.first, p.second, q.first, q.second};
}

// Takes the first and last point of each shape, so a bend between them would go unseen, and two
// lines on the same place count once. The cast to a reference throws if a shape is no polygon.
std::set<Drawn> drawnLines(const LineDocument& doc)
{
    std::set<Drawn> drawn;
    for (const auto& shape : doc.section->shapes()) {
        const Points points = pointsOf(dynamic_cast<const KRVPolygon&>(*shape));
        drawn.insert(drawnOf(points.front(), points.back()));
    }
    return drawn;
}

std::set<Drawn> drawnOf(const std::vector<Segment>& segments)
{
    std::set<Drawn> drawn;
    for (const Segment& s : segments)
        drawn.insert(drawnOf(s.a, s.b));
    return drawn;
}

// Every order the four lines may be found in.
std::vector<std::array<int, 4>> everyOrder()
{
    // Must start in ascending order: next_permutation returns false on wrapping back to it, so the
    // loop collects all 24 orders.
    std::array<int, 4> order{0, 1, 2, 3};
    std::vector<std::array<int, 4>> orders;
    do
        orders.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
    return orders;
}

// Runs the tool on the four lines added in the order, over the rect; the lines drawn after.
std::set<Drawn> junctionOf(const std::vector<Segment>& lines, const std::array<int, 4>& order,
                           KRVRect rect, int& beeps)
{
    LineDocument doc;
    for (const int i : order)
        doc.addLine(lines[i].a, lines[i].b);
    // The drag is set up before the run, because the tool takes its rect from the view.
    doc.lineView.dragOver(rect);
    KRVAdjustDoubleLineByMouseRectCommand tool;
    commandtest::BeepCounter counter;
    doc.run(tool);
    beeps = counter.beeps;
    // Rejects crossings flung far away, as nearly parallel lines can give. A coordinate that is
    // not a number fails as well, since its comparison is false.
    for (const auto& shape : doc.section->shapes())
        for (const KRVPoint& p : pointsOf(dynamic_cast<const KRVPolygon&>(*shape)))
            EXPECT_TRUE(std::abs(p.x) < 1e6 && std::abs(p.y) < 1e6) << p.x << ", " << p.y;
    return drawnLines(doc);
}

// An origin and a size: the rect runs from -3 to 13 both ways and so holds the square from 0 to 10
// with its four corners.
const KRVRect aroundTheSquare{{-3, -3, 0}, {16, 16}};

TEST(DoubleLineJunctions, EachJunctionComesOutTheSameInEveryPickOrder)
{
    // In the X each line loses its part between 0 and 10, which makes eight lines. In the T the
    // pair is brought to y = 0, whether it stopped at -2 or ran on to 5; the line there opens from
    // x = 0 to 10, and the one at y = 10 stays whole. In the L the outer lines meet at (0, 0) and
    // the inner ones at (10, 10).
    const struct {
        const char* name;
        std::vector<Segment> lines;
        std::vector<Segment> expected;
    } rows[] = {
        {"X: both double lines are opened",
         {seg(-50, 0, 50, 0), seg(-50, 10, 50, 10), seg(0, -50, 0, 50), seg(10, -50, 10, 50)},
         {seg(-50, 0, 0, 0), seg(10, 0, 50, 0), seg(-50, 10, 0, 10), seg(10, 10, 50, 10),
          seg(0, -50, 0, 0), seg(0, 10, 0, 50), seg(10, -50, 10, 0), seg(10, 10, 10, 50)}},
        {"T: the ending pair grows to the nearer line, which opens",
         {seg(0, -50, 0, -2), seg(10, -50, 10, -2), seg(-50, 0, 50, 0), seg(-50, 10, 50, 10)},
         {seg(0, -50, 0, 0), seg(10, -50, 10, 0), seg(-50, 0, 0, 0), seg(10, 0, 50, 0),
          seg(-50, 10, 50, 10)}},
        {"T: an ending pair that crosses the nearer line is cut back to it",
         {seg(0, -50, 0, 5), seg(10, -50, 10, 5), seg(-50, 0, 50, 0), seg(-50, 10, 50, 10)},
         {seg(0, -50, 0, 0), seg(10, -50, 10, 0), seg(-50, 0, 0, 0), seg(10, 0, 50, 0),
          seg(-50, 10, 50, 10)}},
        {"L: outer lines meet at the outer corner, inner ones at the inner",
         {seg(60, 0, 3, 0), seg(60, 10, 3, 10), seg(0, 60, 0, 3), seg(10, 60, 10, 3)},
         {seg(60, 0, 0, 0), seg(0, 60, 0, 0), seg(60, 10, 10, 10), seg(10, 60, 10, 10)}},
    };
    for (const auto& row : rows) {
        for (const auto& order : everyOrder()) {
            // Names the row and the order, as a failure may show in just one of the 24 orders.
            SCOPED_TRACE(testing::Message()
                         << row.name << ", order " << order[0] << order[1] << order[2] << order[3]);
            int beeps = 0;
            EXPECT_EQ(junctionOf(row.lines, order, aroundTheSquare, beeps), drawnOf(row.expected));
            EXPECT_EQ(beeps, 0);
        }
    }
}

TEST(DoubleLineJunctions, OtherPicksBeepAndChangeNothing)
{
    const Segment h0 = seg(-50, 0, 50, 0), h10 = seg(-50, 10, 50, 10);
    const Segment v0 = seg(0, -50, 0, 50), v10 = seg(10, -50, 10, 50);
    // Enters the rect from x = 20 and stops at (5, 5), so one end lies inside.
    const Segment ending = seg(20, 5, 5, 5);
    // Crossings must lie on the lines themselves. In the last row the line from (-20, -12) to (20,
    // 8) would reach y = 10 at x = 24, past its end. In the T row the steep lines run from y = -15
    // to 15, but their extensions meet x = 0 at -20 and -30, and x = 10 at 30 and 20.
    const struct {
        const char* name;
        std::vector<Segment> lines;
    } rows[] = {
        {"three lines", {h0, h10, v0}},
        {"five lines", {h0, h10, v0, v10, seg(-50, 5, 50, 6)}},
        {"one line ends, three pass", {ending, h0, h10, v0}},
        {"three lines end, one passes", {ending, seg(5, 20, 5, 7), seg(6, 20, 6, 7), h0}},
        {"four passing lines that are not two pairs", {h0, v0, v10, seg(-50, -40, 50, 60)}},
        {"four parallel lines", {h0, h10, seg(-50, 2, 50, 2), seg(-50, 4, 50, 4)}},
        // Regression: a line classified before the one with both ends inside stayed turned.
        {"a line with both ends in the rect",
         {seg(5, 5, 5, 40), seg(8, 8, 8, 40), h0, seg(1, 2, 9, 2)}},
        {"a line of no length", {h0, h10, v0, seg(5, 5, 5, 5)}},
        // Regression: the ending pair, drawn from its ends in the rect, stayed turned (with
        // undo steps and no beep) when it met neither steep line of the other pair.
        {"T whose ending pair meets neither passing line",
         {seg(0, 2, 0, -50), seg(10, 2, 10, -50), seg(1, -15, 7, 15), seg(3, -15, 9, 15)}},
        // Regression: the slanted line that stops short of y = 10 was opened at a crossing off
        // it, while the other three were opened.
        {"X in which a line stops short of a crossing",
         {h0, h10, seg(-20, -16, 40, 14), seg(-20, -12, 20, 8)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LineDocument doc;
        for (const Segment& s : row.lines)
            doc.addLine(s.a, s.b);
        // Keeps the shape pointers as well as a copy of their points, to tell a replaced shape
        // from a changed one.
        const std::vector<std::shared_ptr<KRVShape>> before = doc.section->shapes();
        std::vector<Points> points;
        for (const auto& shape : before)
            points.push_back(pointsOf(dynamic_cast<const KRVPolygon&>(*shape)));
        doc.lineView.dragOver(aroundTheSquare);
        KRVAdjustDoubleLineByMouseRectCommand tool;
        commandtest::BeepCounter counter;
        doc.run(tool);
        EXPECT_EQ(counter.beeps, 1);
        EXPECT_EQ(doc.section->shapes(), before);
        // Compares the points in their order, unlike the rounded sets above, so a line turned
        // round for the calculation and not turned back fails.
        for (std::size_t i = 0; i < before.size(); ++i)
            expectPoints(pointsOf(dynamic_cast<const KRVPolygon&>(*before[i])), points[i]);
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_FALSE(doc.document->isDocumentEdited());
    }
}

TEST(DoubleLineJunctions, OneUndoBringsEachJunctionBack)
{
    // The X leaves 8 lines, as each of four is opened. The T leaves 5, one line being opened, and
    // the L still has its 4, with only their ends moved.
    const struct {
        const char* name;
        std::vector<Segment> lines;
        std::size_t shapesAfter;
    } rows[] = {
        {"X",
         {seg(-50, 0, 50, 0), seg(-50, 10, 50, 10), seg(0, -50, 0, 50), seg(10, -50, 10, 50)},
         8},
        // The ending lines are drawn from their ends in the rect: they are turned as well.
        {"T",
         {seg(0, -2, 0, -50), seg(10, -2, 10, -50), seg(-50, 0, 50, 0), seg(-50, 10, 50, 10)},
         5},
        {"L", {seg(3, 0, 60, 0), seg(60, 10, 3, 10), seg(0, 3, 0, 60), seg(10, 60, 10, 3)}, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LineDocument doc;
        std::vector<std::pair<std::shared_ptr<KRVPolygon>, Points>> before;
        for (const Segment& s : row.lines) {
            const auto line = doc.addLine(s.a, s.b);
            // Holds the original object with its points: after the undo these same lines must have
            // their old ends again, in the old direction.
            before.push_back({line, pointsOf(*line)});
        }
        doc.lineView.dragOver(aroundTheSquare);
        KRVAdjustDoubleLineByMouseRectCommand tool;
        doc.run(tool);
        EXPECT_EQ(doc.section->shapes().size(), row.shapesAfter);
        EXPECT_TRUE(doc.document->isDocumentEdited());
        doc.undo().undo();
        EXPECT_FALSE(doc.undo().canUndo()) << "one step";
        EXPECT_EQ(doc.section->shapes().size(), 4u);
        for (const auto& [line, points] : before)
            expectPoints(pointsOf(*line), points);
    }
}

} // namespace
