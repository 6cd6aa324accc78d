/*
 * Draws lines with the plain line tool and the right-angle tool through queued events, and checks
 * their end points, undo steps and beeps. The point given to run is the first press, where the
 * plain line starts; the events queued before it supply everything that follows. Callbacks queued
 * between the events look at the line or type into the value panel in the middle of a run. The
 * right-angle tool also needs a highlighted edge, so its tests make the snap mark search under the
 * press before running.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateLineByMouseCommand.h"
#include "commands/create/KRVCreateLineOnRightAngleByMouseCommand.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using creationtest::expectRect;
using pf::EventType;

// Gives null when the shape found is not a polygon of two points, so after a check for null the
// callers may read vertexes 0 and 1.
std::shared_ptr<KRVPolygon> onlyLine(const CreationDocument& doc)
{
    const auto line = creationtest::onlyShape<KRVPolygon>(doc);
    return line && line->outLine()->count() == 2 ? line : nullptr;
}

struct LineTool {
    // Both members are built before this body runs, so the tool can be told of its view here. The
    // value panel and menu tests use the tool before run is called.
    LineTool() { tool->willBecomeCurrentCommandAtView(&doc.drawing); }
    CreationDocument doc;
    std::shared_ptr<KRVCreateLineByMouseCommand> tool =
        std::make_shared<KRVCreateLineByMouseCommand>();
};

TEST(LineToolsTest, TheLineRunsFromClickToClick)
{
    const struct {
        const char* name;
        std::function<void(CreationDocument&)> gesture;
        // Without a value, the gesture must leave no shape and nothing to undo.
        std::optional<KRVPoint> end;
    } rows[] = {
        {"click, release, click at one place adds nothing",
         [](CreationDocument& doc) {
             // The run starts at (10, 10) as well, so the line would have no length and is
             // dropped.
             doc.queue(EventType::LeftMouseUp, {10, 10, 0});
             doc.click({10, 10, 0});
         },
         std::nullopt},
        {"a drag does not move the end",
         [](CreationDocument& doc) {
             // The drag and the release at (40, 10) neither end the line nor fix its end, which
             // goes on to (30, 50).
             doc.queue(EventType::LeftMouseDragged, {40, 10, 0});
             doc.queue(EventType::LeftMouseUp, {40, 10, 0});
             doc.move({30, 50, 0});
             doc.click({30, 50, 0});
         },
         KRVPoint{30, 50, 0}},
        {"the first release does not end it",
         [](CreationDocument& doc) {
             doc.queue(EventType::LeftMouseUp, {10, 10, 0});
             doc.move({-20, 10, 0});
             // Return ends the line at the last move, so no second click is needed to get (-20,
             // 10).
             doc.returnKey();
         },
         KRVPoint{-20, 10, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LineTool fixture;
        row.gesture(fixture.doc);
        fixture.doc.run(*fixture.tool, {10, 10, 0});
        if (!row.end) {
            EXPECT_TRUE(fixture.doc.shapes().empty());
            EXPECT_FALSE(fixture.doc.undo().canUndo());
            continue;
        }
        const auto line = onlyLine(fixture.doc);
        ASSERT_TRUE(line);
        expectPoint(line->outLine()->pointAtIndex(0), {10, 10, 0});
        expectPoint(line->outLine()->pointAtIndex(1), *row.end);
        EXPECT_EQ(fixture.doc.undoSteps(), 1);
    }
}

TEST(LineToolsTest, TheValueViewShowsLengthAndAngleAndTakesTypedOnes)
{
    LineTool fixture;
    CreationDocument& doc = fixture.doc;
    KRVRealTextField* length = creationtest::panelField(fixture.tool, QStringLiteral("length"));
    ASSERT_TRUE(length);
    double shownLength = 0;
    double shownAngle = 0;
    doc.move({0, 30, 0});
    // Read before the typing queued below, which changes the length. The end is at (0, 30) from a
    // start at (0, 0): length 30, angle 90.
    doc.during([&] {
        shownLength = fixture.tool->length();
        shownAngle = fixture.tool->angle();
    });
    // Only the length is typed and the angle of 90 stays, so the end goes from (0, 30) to (0, 50).
    doc.typeInto(length, QStringLiteral("50"));
    doc.returnKey();
    doc.run(*fixture.tool, {0, 0, 0});

    EXPECT_NEAR(shownLength, 30, 1e-9);
    EXPECT_NEAR(shownAngle, 90, 1e-9);
    const auto line = onlyLine(doc);
    ASSERT_TRUE(line);
    expectPoint(line->outLine()->pointAtIndex(1), {0, 50, 0});
    // Return ended the line and reached nobody.
    EXPECT_TRUE(doc.drawing.handedBack.empty());
}

TEST(LineToolsTest, TheContextMenuEndsTheLineUprightOrLevel)
{
    const struct {
        const char* name;
        int item; // -1: the menu is dismissed
        // From (10, 10) with the right click at (35, 40), the vertical line keeps x = 10 and takes
        // y = 40; the horizontal one takes x = 35 and keeps y = 10.
        std::optional<KRVPoint> endAtRightClick;
    } rows[] = {
        {"vertical only", 0, KRVPoint{10, 40, 0}},
        {"horizontal only", 1, KRVPoint{35, 10, 0}},
        {"dismissed", -1, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LineTool fixture;
        CreationDocument& doc = fixture.doc;
        QStringList titles;
        // Called when the queued right click is handled, so the menu is asked for while the line
        // is being drawn.
        doc.drawing.onRightMouseDown = [&](const pf::Event&) {
            QMenu* menu = fixture.tool->commandContextMenu(&doc.drawing);
            // Inside a lambda a failed ASSERT leaves only the lambda, so the run itself goes on.
            ASSERT_TRUE(menu);
            EXPECT_EQ(menu->title(), QStringLiteral("moveByMouseMenu"));
            // Collected before an entry is triggered, so the titles are checked for the dismissed
            // menu too.
            for (const QAction* action : menu->actions())
                titles << action->text();
            if (row.item >= 0)
                menu->actions().at(row.item)->trigger();
        };
        doc.move({20, 20, 0});
        doc.queue(EventType::RightMouseDown, {35, 40, 0});
        // Only a dismissed menu lets the line go on to this move and click.
        doc.move({60, 60, 0});
        doc.click({60, 60, 0});
        doc.run(*fixture.tool, {10, 10, 0});

        EXPECT_EQ(titles, (QStringList{"Vertical Only", "Horizontal Only"}));
        const auto line = onlyLine(doc);
        ASSERT_TRUE(line);
        // A dismissed menu has no end of its own, and the line then ends at the later click, (60,
        // 60).
        expectPoint(line->outLine()->pointAtIndex(1),
                    row.endAtRightClick.value_or(KRVPoint{60, 60, 0}));
        EXPECT_EQ(doc.undoSteps(), 1);
        // The flags last until the next line only.
        pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
        doc.move({10, 30, 0});
        doc.click({10, 30, 0});
        // From (0, 0) to (10, 30) is neither upright nor level, so a flag left over would show as
        // an end at (0, 30) or (10, 0).
        doc.run(*fixture.tool, {0, 0, 0});
        const auto next = onlyLine(doc);
        ASSERT_TRUE(next);
        expectPoint(next->outLine()->pointAtIndex(1), {10, 30, 0});
    }
}

TEST(LineToolsTest, BadTypedValuesAreRefused)
{
    LineTool fixture;
    CreationDocument& doc = fixture.doc;
    KRVRealTextField* length = creationtest::panelField(fixture.tool, QStringLiteral("length"));
    ASSERT_TRUE(length);
    doc.move({0, 30, 0});
    // Four hundred nines are far beyond the largest double, about 1.8e308, so the text cannot
    // become a finite length.
    doc.during([&] { length->setText(QString(400, u'9')); });
    // Tab goes to the length field to end its editing, which is where the value must be refused.
    // The line then keeps the length of 30 given by the mouse.
    doc.key(Qt::Key_Tab, QStringLiteral("\t"), length);
    doc.returnKey();
    doc.run(*fixture.tool, {0, 0, 0});
    const auto line = onlyLine(doc);
    ASSERT_TRUE(line);
    expectPoint(line->outLine()->pointAtIndex(1), {0, 30, 0});
    EXPECT_NEAR(fixture.tool->length(), 30, 1e-9);
}

// A closed square polygon from (0, 0) to (100, 100), edges recorded for the highlight search.
std::shared_ptr<KRVPolygon> addSquare(CreationDocument& doc)
{
    auto square = std::make_shared<KRVPolygon>();
    // The corners run (0, 0), (0, 100), (100, 100), (100, 0). No side along y = 0 is listed; it
    // exists only as the closing side from the last corner to the first.
    for (const KRVPoint p :
         {KRVPoint{0, 0, 0}, KRVPoint{0, 100, 0}, KRVPoint{100, 100, 0}, KRVPoint{100, 0, 0}})
        square->outLine()->appendPoint(p);
    // Needed for the side along y = 0, which the right-angle test picks at (40, 0).
    square->outLine()->setIsPathClosed(true);
    square->setLayerItem(doc.layers[0]);
    square->setSectionItem(doc.section);
    square->makeRealBounds();
    doc.section->addShapes({square});
    // Forgets the steps made by building the square, so a test counts only those of the tool.
    doc.undo().removeAllActions();
    return square;
}

TEST(LineToolsTest, TheRightAngleLineStandsOnThePickedEdge)
{
    CreationDocument doc;
    addSquare(doc);
    KRVCreateLineOnRightAngleByMouseCommand tool;
    commandtest::BeepCounter beeps;
    // The view's highlight search under the press, as a move over the edge makes it.
    doc.drawing.snapMark()->highlightPathAtPoint({40, 0, 0}, doc.drawing, 1);
    KRVPoint footWhileMoving;
    doc.move({60, -30, 0});
    doc.during([&] {
        // Reads the unfinished line, to show that its foot follows the mouse along the edge: with
        // the mouse at (60, -30) it is (60, 0).
        const auto line = std::dynamic_pointer_cast<KRVPolygon>(doc.drawing.creating->front());
        footWhileMoving = line->outLine()->pointAtIndex(0);
    });
    // Return does not end this tool.
    doc.returnKey();
    doc.move({70, -45, 0});
    // The foot slides to x = 70 with this last point. Nothing of the line stays at (40, 0), the
    // press that only picked the edge.
    doc.queue(EventType::LeftMouseDown, {70, -45, 0});
    doc.run(tool, {40, 0, 0});

    EXPECT_EQ(beeps.beeps, 0);
    expectPoint(footWhileMoving, {60, 0, 0});
    const auto shapes = doc.shapes();
    ASSERT_EQ(shapes.size(), 2u);
    // The square was added first and is shape 0, so the new line is shape 1.
    const auto line = std::dynamic_pointer_cast<KRVPolygon>(shapes[1]);
    ASSERT_TRUE(line);
    expectPoint(line->outLine()->pointAtIndex(0), {70, 0, 0});
    expectPoint(line->outLine()->pointAtIndex(1), {70, -45, 0});
    // Return was passed back to the view, unlike with the plain line tool, which uses it up.
    EXPECT_EQ(doc.drawing.handedBack, (std::vector<std::string>{"key \r"}));
    EXPECT_EQ(doc.undoSteps(), 1);
}

TEST(LineToolsTest, TheRightAngleLineBeepsWithoutAnEdge)
{
    const struct {
        const char* name;
        // Neither point offers a straight edge to stand on. The circle's box starts at (130, 200)
        // and is 40 by 40, so (150, 220) is its centre.
        KRVPoint pressed;
    } rows[] = {{"empty space", {300, 300, 0}}, {"a circle", {150, 220, 0}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        // Present in both rows, so the count of one shape below means that no line was added.
        auto circle = std::make_shared<KRVCircle>();
        circle->setSectionItem(doc.section);
        circle->setLayerItem(doc.layers[0]);
        circle->setRectangle({{130, 200, 0}, {40, 40}});
        circle->makeRealBounds();
        doc.section->addShapes({circle});
        doc.undo().removeAllActions();
        KRVCreateLineOnRightAngleByMouseCommand tool;
        commandtest::BeepCounter beeps;
        doc.drawing.snapMark()->highlightPathAtPoint(row.pressed, doc.drawing, 1);
        // This move and click would complete a line if the tool had started one.
        doc.move({320, 330, 0});
        doc.click({320, 330, 0});
        doc.run(tool, row.pressed);
        EXPECT_EQ(beeps.beeps, 1);
        // Stronger than finding no line at the end: none was begun at any moment of the run.
        EXPECT_FALSE(doc.drawing.everCreating);
        EXPECT_EQ(doc.shapes().size(), 1u);
        EXPECT_FALSE(doc.undo().canUndo());
        // Giving up early must not leave undo registration switched off for the edits that follow.
        EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
    }
}

} // namespace
