/*
 * Tests two opposite commands: one breaks the selected polygons and rectangles into two-point
 * lines, the other joins lines that meet end to end into one closed polygon. The tests build
 * shapes in a TransformDocument, run a command against its pickView and compare what is left on
 * the sheet with the expected points. Breaking works from the selection and gets a null event,
 * while joining gets a press on one of the lines, which clickAt builds. A test that goes on to
 * undo ends the event first, so that the command's changes stand as one undo step.
 */
#include "TransformTestSupport.h"

#include "commands/modify/KRVConvertLineToPolygonCommand.h"
#include "commands/modify/KRVConvertPolygonToLineCommand.h"
#include "shapes/KRVCircle.h"

using commandtest::BeepCounter;
using transformtest::outlineOf;
using transformtest::ShapeList;
using transformtest::TransformDocument;

namespace {

using Points = std::vector<KRVPoint>;

// The outlines of the shapes on the sheet, in stacking order.
std::vector<Points> outlinesOnSheet(const TransformDocument& doc)
{
    std::vector<Points> outlines;
    for (const auto& shape : doc.onSheet()) {
        const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(shape);
        // ASSERT_TRUE cannot stand here, because it returns without a value and this function
        // returns one. A shape of another type is reported and left out, so the null pointer is
        // not dereferenced.
        EXPECT_TRUE(polygon);
        if (polygon)
            outlines.push_back(outlineOf(*polygon));
    }
    return outlines;
}

void expectOutlines(const std::vector<Points>& actual, const std::vector<Points>& expected)
{
    // The sizes must agree before the loop indexes both lists; on a mismatch this helper returns,
    // but the test that called it goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        expectPoints(actual[i], expected[i]);
    }
}

void clickAt(TransformDocument& doc, KRVConvertLineToPolygonCommand& command, KRVPoint p)
{
    const pf::Event press = doc.pressAt(p);
    command.actionCommandWithEvent(&press, &doc.pickView);
    doc.endEvent();
}

} // namespace

TEST(LinePolygonConversions, PolygonsAndRectanglesBreakIntoTheirSegments)
{
    const KRVPoint a{0, 0, 0}, b{10, 0, 0}, c{10, 10, 0}, d{0, 10, 0};
    {
        SCOPED_TRACE("closed triangle");
        TransformDocument doc;
        doc.select({doc.polygon({a, b, c}, true)});
        KRVConvertPolygonToLineCommand command;
        command.actionCommandWithEvent(nullptr, &doc.pickView);
        // A closed path has as many segments as points, so three points give three lines, the last
        // one leading from c back to a.
        expectOutlines(outlinesOnSheet(doc), {{a, b}, {b, c}, {c, a}});
    }
    {
        SCOPED_TRACE("open polyline of three points");
        TransformDocument doc;
        doc.select({doc.polygon({a, b, c}, false)});
        KRVConvertPolygonToLineCommand command;
        command.actionCommandWithEvent(nullptr, &doc.pickView);
        // Without the closing segment three points give two lines.
        expectOutlines(outlinesOnSheet(doc), {{a, b}, {b, c}});
    }
    {
        SCOPED_TRACE("a square with a square hole: the outline's lines first");
        TransformDocument doc;
        const auto square = doc.polygon({a, b, c, d}, true);
        auto hole = std::make_shared<KRVVertexes>();
        const KRVPoint e{2, 2, 0}, f{4, 2, 0}, g{4, 4, 0}, h{2, 4, 0};
        for (const KRVPoint p : {e, f, g, h})
            hole->appendPoint(p);
        // Closed, the hole's four points give four lines, h to e included, which makes eight with
        // the square's own four.
        hole->setIsPathClosed(true);
        {
            const pf::UndoRegistrationPause pause(&doc.undo());
            square->addInsideLine(hole);
        }
        doc.select({square});
        KRVConvertPolygonToLineCommand command;
        command.actionCommandWithEvent(nullptr, &doc.pickView);
        expectOutlines(outlinesOnSheet(doc),
                       {{a, b}, {b, c}, {c, d}, {d, a}, {e, f}, {f, g}, {g, h}, {h, e}});
    }
    {
        SCOPED_TRACE("a rounded rectangle: its four sides");
        TransformDocument doc;
        const auto rounded = doc.rectangle({{0, 0, 0}, {10, 10}}, 3);
        doc.select({rounded});
        KRVConvertPolygonToLineCommand command;
        command.actionCommandWithEvent(nullptr, &doc.pickView);
        // The corner points are read after the command has run; the local pointer keeps the
        // rectangle alive once it has left the sheet. The radius of 3 adds no outlines beyond the
        // four sides.
        const KRVPoint p[] = {rounded->pAt0(), rounded->pAt1(), rounded->pAt2(), rounded->pAt3()};
        expectOutlines(outlinesOnSheet(doc),
                       {{p[0], p[1]}, {p[1], p[2]}, {p[2], p[3]}, {p[3], p[0]}});
    }
    {
        SCOPED_TRACE("a line: itself, in one undo step");
        TransformDocument doc;
        const auto line = doc.polygon({a, b}, false);
        doc.select({line});
        KRVConvertPolygonToLineCommand command;
        command.actionCommandWithEvent(nullptr, &doc.pickView);
        doc.endEvent();
        expectOutlines(outlinesOnSheet(doc), {{a, b}});
        // The points are the same but the object is new: even a single line is replaced, so there
        // is a step for Undo to take back.
        EXPECT_NE(doc.onSheet()[0], line);
        doc.undo().undo();
        EXPECT_EQ(doc.onSheet(), ShapeList{line});
    }
}

TEST(LinePolygonConversions, LinesMeetingEndToEndBecomeOneClosedPolygon)
{
    TransformDocument doc;
    const KRVPoint a{0, 0, 0}, b{10, 0, 0}, c{10, 10, 0}, d{0, 10, 0};
    // In no particular order or direction: the chain follows them wherever they lead.
    const ShapeList lines{doc.polygon({a, b}, false), doc.polygon({d, c}, false),
                          doc.polygon({b, c}, false), doc.polygon({a, d}, false)};
    KRVConvertLineToPolygonCommand command;
    // The press lies in the middle of the line from a to b, and nothing is selected beforehand.
    clickAt(doc, command, {5, 0, 0});
    const ShapeList sheet = doc.onSheet();
    ASSERT_EQ(sheet.size(), 1u) << "the joined lines leave the drawing";
    const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(sheet[0]);
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(polygon->outLine()->isPathClosed());
    // The outline begins with the clicked line, a to b, and goes on through c to d. The line
    // stored as d, c is followed backwards, and each shared corner appears once, so eight line
    // ends become four points.
    expectPoints(outlineOf(*polygon), {a, b, c, d});
    EXPECT_EQ(*doc.pickView.selectManager()->selectedShapes(), sheet);
    doc.undo().undo();
    EXPECT_EQ(doc.onSheet(), lines) << "one step";
}

TEST(LinePolygonConversions, AClickThatJoinsNothingBeepsAndChangesNothing)
{
    TransformDocument doc;
    const KRVPoint a{0, 0, 0}, b{10, 0, 0}, c{10, 10, 0};
    const auto lone = doc.polygon({a, b, c}, false);
    const auto closed = doc.polygon({{30, 0, 0}, {40, 0, 0}, {40, 10, 0}}, true);
    auto round = std::make_shared<KRVCircle>();
    round->setRectangle({{60, 0, 0}, {10, 10}});
    doc.add(round);
    const ShapeList before = doc.onSheet();
    // The first three clicks land on their shapes: (70, 5), for one, is the rightmost point of a
    // circle filling the 10 by 10 square at (60, 0). One command object serves all the rows, so a
    // refused click must not affect the next one.
    const struct {
        const char* name;
        KRVPoint click;
    } rows[] = {
        {"a lone polyline", {5, 0, 0}},
        {"a closed polygon", {35, 0, 0}},
        {"a circle", {70, 5, 0}},
        {"beside every shape", {100, 100, 0}},
    };
    KRVConvertLineToPolygonCommand command;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BeepCounter beeps;
        clickAt(doc, command, row.click);
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(doc.onSheet(), before);
        EXPECT_FALSE(doc.undo().canUndo());
    }
    // The list compared above holds pointers, which stay equal even if a shape is altered in
    // place, so the points are checked as well.
    expectPoints(outlineOf(*lone), {a, b, c});
}

TEST(LinePolygonConversions, NothingSelectedBeeps)
{
    TransformDocument doc;
    // The line is on the sheet but left unselected, so the beep answers the empty selection and
    // not an empty drawing.
    doc.polygon({{0, 0, 0}, {10, 0, 0}}, false);
    BeepCounter beeps;
    KRVConvertPolygonToLineCommand command;
    command.actionCommandWithEvent(nullptr, &doc.pickView);
    EXPECT_EQ(beeps.beeps, 1);
}
