/*
 * Checks that two clicks with the text tool make a text frame and open it for typing. The fixture
 * ties the tool to the document's view, and each test queues the second corner, and sometimes
 * typing in the width field, before the run presses at the first corner. Frames are compared by
 * their lower-left origin and size, since y grows upwards. A frame without width or height leaves
 * no shape, no editing and nothing to undo.
 */
#include "CreationTestSupport.h"
#include "annotations/KRVText.h"
#include "commands/create/KRVCreateTextByMouseCommand.h"

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using creationtest::expectRect;

struct TextFrameTool {
    TextFrameTool() { tool->willBecomeCurrentCommandAtView(&doc.drawing); }
    // The document is declared before the tool so that it is destroyed after it; the tool has been
    // given the address of the document's view.
    CreationDocument doc;
    std::shared_ptr<KRVCreateTextByMouseCommand> tool =
        std::make_shared<KRVCreateTextByMouseCommand>();
};

TEST(TextFrameToolTest, AFrameNeedsWidthAndHeightAndOpensForTyping)
{
    const struct {
        const char* name;
        // From a start at the origin, (30, -20) gives a frame with its origin at (0, -20), because
        // the origin is the lower-left corner whichever way the mouse went.
        KRVPoint second;
        std::optional<KRVRect> frame;
    } rows[] = {
        {"down and right", {30, -20, 0}, KRVRect{{0, -20, 0}, {30, 20}}},
        {"up and left", {-30, 20, 0}, KRVRect{{-30, 0, 0}, {30, 20}}},
        {"two clicks at one height", {30, 0, 0}, std::nullopt},
        {"two clicks one above the other", {0, 30, 0}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TextFrameTool fixture;
        CreationDocument& doc = fixture.doc;
        doc.move(row.second);
        doc.click(row.second);
        doc.run(*fixture.tool, {0, 0, 0});
        const auto text = creationtest::onlyShape<KRVText>(doc);
        if (!row.frame) {
            EXPECT_TRUE(doc.shapes().empty());
            EXPECT_FALSE(doc.drawing.editing) << "no editing starts";
            EXPECT_FALSE(doc.undo().canUndo());
            continue;
        }
        ASSERT_TRUE(text);
        expectRect(text->rectangle(), *row.frame);
        EXPECT_EQ(doc.drawing.editing, text) << "the new text opens for typing";
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

TEST(TextFrameToolTest, ShiftDoesNotTurnTheFrameIntoASquare)
{
    TextFrameTool fixture;
    CreationDocument& doc = fixture.doc;
    // Shift is held for both events, and the sides 30 and 28 must still differ.
    doc.move({30, 28, 0}, pf::ShiftKeyMask);
    doc.click({30, 28, 0}, pf::ShiftKeyMask);
    doc.run(*fixture.tool, {0, 0, 0});
    const auto text = creationtest::onlyShape<KRVText>(doc);
    ASSERT_TRUE(text);
    expectRect(text->rectangle(), {{0, 0, 0}, {30, 28}});
}

TEST(TextFrameToolTest, ATypedWidthIsLaidFromTheStartTowardTheMouse)
{
    TextFrameTool fixture;
    CreationDocument& doc = fixture.doc;
    KRVRealTextField* width = creationtest::panelField(fixture.tool, QStringLiteral("width"));
    ASSERT_TRUE(width);
    doc.move({-10, 5, 0});
    doc.typeInto(width, QStringLiteral("40"));
    // The click is at the old mouse point, 60 to the left of the start, and must not bring that
    // width back over the typed 40. The height still comes from the mouse: 40 - 5 = 35.
    doc.click({-10, 5, 0});
    doc.run(*fixture.tool, {50, 40, 0});
    const auto text = creationtest::onlyShape<KRVText>(doc);
    ASSERT_TRUE(text);
    // The mouse was left of and below the start: the frame runs 40 mm to the left of it,
    // the start its upper-right corner.
    expectRect(text->rectangle(), {{10, 5, 0}, {40, 35}});
}

TEST(TextFrameToolTest, ReturnEndsOnceAFieldUnderEditingHasAppliedItsValue)
{
    TextFrameTool fixture;
    CreationDocument& doc = fixture.doc;
    KRVRealTextField* width = creationtest::panelField(fixture.tool, QStringLiteral("width"));
    ASSERT_TRUE(width);
    doc.move({30, 20, 0});
    // The text is put in the field without ending its editing. The mouse alone would give a width
    // of 30, so 44 shows that Return applied the field before finishing the frame.
    doc.during([width] { width->setText(QStringLiteral("44")); });
    doc.returnKey(width);
    doc.run(*fixture.tool, {0, 0, 0});
    const auto text = creationtest::onlyShape<KRVText>(doc);
    ASSERT_TRUE(text);
    expectRect(text->rectangle(), {{0, 0, 0}, {44, 20}});
    EXPECT_EQ(doc.drawing.editing, text);
}

} // namespace
