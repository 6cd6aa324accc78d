/*
 * Drives the rectangle-by-mouse tool with scripted mouse, keyboard and panel input and checks the
 * rectangle left in the document. A test first queues its whole gesture on a CreationDocument;
 * run() then starts the tool at a given first corner and lets it work through that queue, so
 * anything queued after run() waits for the next run. Results are read afterwards from the
 * document's shapes, its undo steps and the tool's own size. The corner radius survives choosing
 * the tool, so the fixture sets it to 0 before and after each use.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateRectangleByMouseCommand.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using creationtest::expectRect;
using pf::EventType;

struct RectangleTool {
    RectangleTool()
    {
        // Choosing the tool on the next line zeroes width and height but not the radius, so the
        // radius needs its own reset.
        tool->setCornerRadius(0);
        tool->willBecomeCurrentCommandAtView(&doc.drawing);
    }
    // A test that types a radius must not leave it behind for the next one.
    ~RectangleTool() { tool->setCornerRadius(0); }
    // Declared before the tool, so it is built first and destroyed last; the constructor hands the
    // tool the address of its drawing.
    CreationDocument doc;
    std::shared_ptr<KRVCreateRectangleByMouseCommand> tool =
        std::make_shared<KRVCreateRectangleByMouseCommand>();
};

TEST(RectangleToolTest, TheFigureFollowsOnlyMovesWithTheButtonUp)
{
    const struct {
        const char* name;
        std::function<void(CreationDocument&)> gesture;
        // Empty means that the gesture must leave neither a shape nor an undo step.
        std::optional<KRVRect> added;
    } rows[] = {
        {"drag and release at the first corner do not grow it",
         [](CreationDocument& doc) {
             // Neither the drag nor the release sizes the figure, so it still has no extent when
             // the click at (40, 30) comes, and nothing is added.
             doc.queue(EventType::LeftMouseDragged, {40, 30, 0});
             doc.queue(EventType::LeftMouseUp, {40, 30, 0});
             doc.click({40, 30, 0});
         },
         std::nullopt},
        {"a move with the button up grows it",
         [](CreationDocument& doc) {
             // The release belonging to the press that started the tool comes first; the move
             // after it sizes the figure to 40 by 30.
             doc.queue(EventType::LeftMouseUp, {0, 0, 0});
             doc.move({40, 30, 0});
             doc.click({40, 30, 0});
         },
         KRVRect{{0, 0, 0}, {40, 30}}},
        {"moving down and left spans from the start",
         [](CreationDocument& doc) {
             // The origin is the lower-left of the two corners, here the mouse point, and the size
             // stays positive: 40 by 30.
             doc.move({-40, -30, 0});
             doc.click({-40, -30, 0});
         },
         KRVRect{{-40, -30, 0}, {40, 30}}},
        {"moving only sideways gives a flat rectangle",
         [](CreationDocument& doc) {
             // A height of 0 is accepted as long as the width is not 0 too; compare the last row.
             doc.move({25, 0, 0});
             doc.click({25, 0, 0});
         },
         KRVRect{{0, 0, 0}, {25, 0}}},
        {"Shift at 45 degrees gives a square",
         [](CreationDocument& doc) {
             // The offsets are 30 and 28, and the square takes the larger one for both sides.
             // Shift is held for the move and the click alike.
             doc.move({30, 28, 0}, pf::ShiftKeyMask);
             doc.click({30, 28, 0}, pf::ShiftKeyMask);
         },
         KRVRect{{0, 0, 0}, {30, 30}}},
        {"a second click on the start point adds nothing",
         [](CreationDocument& doc) {
             doc.click({0, 0, 0});
         },
         std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RectangleTool fixture;
        // This only queues the events; the tool sees them during run().
        row.gesture(fixture.doc);
        fixture.doc.run(*fixture.tool, {0, 0, 0});
        const auto rectangle = creationtest::onlyShape<KRVRectangle>(fixture.doc);
        if (!row.added) {
            EXPECT_TRUE(fixture.doc.shapes().empty());
            EXPECT_FALSE(fixture.doc.undo().canUndo());
            continue;
        }
        ASSERT_TRUE(rectangle);
        expectRect(rectangle->rectangle(), *row.added);
        // The fixture is new for each row, so the count starts from zero.
        EXPECT_EQ(fixture.doc.undoSteps(), 1);
    }
}

TEST(RectangleToolTest, TypedSizeIsLaidFromTheStartTowardTheMouse)
{
    RectangleTool fixture;
    CreationDocument& doc = fixture.doc;
    KRVRealTextField* width = creationtest::panelField(fixture.tool, QStringLiteral("wF"));
    KRVRealTextField* height = creationtest::panelField(fixture.tool, QStringLiteral("hF"));
    ASSERT_TRUE(width && height);
    KRVRect whileTyping;
    // The start is (50, 40), so this point is on its lower-left side. With 30 by 20 typed, the
    // origin becomes 50 - 30 = 20 and 40 - 20 = 20.
    doc.move({5, 2, 0});
    doc.typeInto(width, QStringLiteral("30"));
    doc.typeInto(height, QStringLiteral("20"));
    // Runs at its place in the queue, after both fields are typed and before the click, while the
    // figure is still being built.
    doc.during([&] { whileTyping = fixture.tool->creatingShape()->rectangle(); });
    doc.click({5, 2, 0});
    doc.run(*fixture.tool, {50, 40, 0});

    // The mouse rests left of and below the start: the start is the top-right corner.
    expectRect(whileTyping, {{20, 20, 0}, {30, 20}});
    // The click's own move is no move: the typed size stays.
    const auto rectangle = creationtest::onlyShape<KRVRectangle>(doc);
    ASSERT_TRUE(rectangle);
    expectRect(rectangle->rectangle(), {{20, 20, 0}, {30, 20}});
    EXPECT_EQ(doc.undoSteps(), 1);
}

TEST(RectangleToolTest, ReturnInAFieldAppliesTheFieldThenEnds)
{
    RectangleTool fixture;
    CreationDocument& doc = fixture.doc;
    KRVRealTextField* width = creationtest::panelField(fixture.tool, QStringLiteral("wF"));
    ASSERT_TRUE(width);
    doc.move({10, 10, 0});
    // The text is merely placed in the field here; the Return queued next has to apply it and then
    // end the tool.
    doc.during([width] { width->setText(QStringLiteral("44")); });
    doc.returnKey(width);
    doc.run(*fixture.tool, {0, 0, 0});

    const auto rectangle = creationtest::onlyShape<KRVRectangle>(doc);
    ASSERT_TRUE(rectangle);
    // The width comes from the field, while the height of 10 is still the one the move gave.
    expectRect(rectangle->rectangle(), {{0, 0, 0}, {44, 10}});
    EXPECT_DOUBLE_EQ(fixture.tool->rectWidth(), 44);
}

TEST(RectangleToolTest, ATypedRadiusShapesThisAndTheNextRectangle)
{
    RectangleTool fixture;
    CreationDocument& doc = fixture.doc;
    KRVRealTextField* radius = creationtest::panelField(fixture.tool, QStringLiteral("rF"));
    ASSERT_TRUE(radius);
    doc.move({30, 30, 0});
    doc.typeInto(radius, QStringLiteral("4"));
    doc.click({30, 30, 0});
    doc.run(*fixture.tool, {0, 0, 0});
    // No radius is typed for this second rectangle: the same tool must still hold the 4 from the
    // first run.
    doc.move({-30, 30, 0});
    doc.click({-30, 30, 0});
    doc.run(*fixture.tool, {0, 0, 0});

    const auto shapes = doc.shapes();
    ASSERT_EQ(shapes.size(), 2u);
    for (const auto& shape : shapes) {
        const auto rectangle = std::dynamic_pointer_cast<KRVRectangle>(shape);
        ASSERT_TRUE(rectangle);
        // The one field sets both radii.
        EXPECT_DOUBLE_EQ(rectangle->radiusOfX(), 4);
        EXPECT_DOUBLE_EQ(rectangle->radiusOfY(), 4);
    }
    // One step per rectangle; the radius set while building is none.
    EXPECT_EQ(doc.undoSteps(), 2);
}

TEST(RectangleToolTest, BadTypedValuesChangeNeitherFieldNorFigure)
{
    // Three kinds of refusal: no number at all, a negative number, and a run of nines past the
    // largest finite double.
    for (const char* text : {"abc", "-5",
                             "99999999999999999999999999999999999999999999999999999"
                             "99999999999999999999999999999999999999999999999999999"
                             "99999999999999999999999999999999999999999999999999999"
                             "99999999999999999999999999999999999999999999999999999"
                             "99999999999999999999999999999999999999999999999999999"
                             "999999999999999999999999999999999999999999999999"}) {
        SCOPED_TRACE(text);
        RectangleTool fixture;
        CreationDocument& doc = fixture.doc;
        KRVRealTextField* width = creationtest::panelField(fixture.tool, QStringLiteral("wF"));
        ASSERT_TRUE(width);
        // Gives the figure a width of 10 first, which is the value that must survive the bad text.
        doc.move({10, 10, 0});
        doc.typeInto(width, QString::fromLatin1(text));
        doc.click({10, 10, 0});
        doc.run(*fixture.tool, {0, 0, 0});
        const auto rectangle = creationtest::onlyShape<KRVRectangle>(doc);
        ASSERT_TRUE(rectangle);
        expectRect(rectangle->rectangle(), {{0, 0, 0}, {10, 10}});
        EXPECT_NEAR(fixture.tool->rectWidth(), 10, 1e-6);
    }
}

TEST(RectangleToolTest, ChoosingTheToolZeroesTheSizeButKeepsTheRadius)
{
    KRVCreateRectangleByMouseCommand tool;
    tool.setRectWidth(12);
    tool.setRectHeight(8);
    tool.setCornerRadius(3);
    // This call does the zeroing, and it has to cope with a null view.
    tool.willBecomeCurrentCommandAtView(nullptr);
    EXPECT_EQ(tool.rectWidth(), 0);
    EXPECT_EQ(tool.rectHeight(), 0);
    EXPECT_EQ(tool.cornerRadius(), 3);
    // There is no fixture here to reset the radius, so the test does it itself.
    tool.setCornerRadius(0);
}

} // namespace
