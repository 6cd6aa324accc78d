/*
 * Tests reflecting the selected shapes across a line the user draws, either moving them or leaving
 * mirrored copies. The mirror helper stands for the whole gesture: it gives pickView the line's
 * ends and the state of the option key, runs the command on a press at the first point and ends
 * the event, so that one call makes one undo step at most.
 */
#include "TransformTestSupport.h"

#include "commands/modify/KRVMirrorByMouseCommand.h"

using commandtest::BeepCounter;
using transformtest::outlineOf;
using transformtest::ShapeList;
using transformtest::TransformDocument;

namespace {

// The user presses at the first point and draws the mirror line to the second.
void mirror(TransformDocument& doc, KRVMirrorByMouseCommand& command, KRVPoint first,
            KRVPoint second, bool option = false)
{
    doc.pickView.start = first;
    doc.pickView.end = second;
    doc.pickView.optionAtEnd = option;
    const pf::Event press = doc.pressAt(first);
    command.actionCommandWithEvent(&press, &doc.pickView);
    doc.endEvent();
}

TEST(MirrorByMouse, ThePointGoesToItsImageAcrossTheLine)
{
    // The fourth row's line is y = x + 1, which takes (x, y) to (y - 1, x + 1), so (0, 0) lands on
    // (-1, 1). Like the vertical line at x = 2, where 5 goes to 2 * 2 - 5 = -1, it misses the
    // origin and so tests the offset as well as the direction.
    const struct {
        const char* name;
        KRVPoint first, second;
        KRVPoint point, image;
    } rows[] = {
        {"horizontal", {0, 0, 0}, {10, 0, 0}, {5, 3, 0}, {5, -3, 0}},
        {"vertical", {2, 0, 0}, {2, 7, 0}, {5, 3, 0}, {-1, 3, 0}},
        {"diagonal through the origin", {0, 0, 0}, {10, 10, 0}, {4, 1, 0}, {1, 4, 0}},
        {"45 degrees crossing the x axis at -1", {0, 1, 0}, {1, 2, 0}, {0, 0, 0}, {-1, 1, 0}},
        {"drawn right to left", {10, 0, 0}, {0, 0, 0}, {5, 3, 0}, {5, -3, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        const KRVPoint far = {row.point.x + 1, row.point.y, 0};
        const auto line = doc.polygon({row.point, far}, false);
        doc.select({line});
        KRVMirrorByMouseCommand command;
        mirror(doc, command, row.first, row.second);
        expectPoint(outlineOf(*line)[0], row.image);
        // A reflection undoes itself, so the same line drawn again must bring both points back.
        mirror(doc, command, row.first, row.second);
        expectPoint(outlineOf(*line)[0], row.point);
        expectPoint(outlineOf(*line)[1], far);
    }
}

TEST(MirrorByMouse, OptionLeavesMirroredCopiesThatLeaveInOneUndo)
{
    TransformDocument doc;
    const auto line = doc.polygon({{5, 3, 0}, {6, 3, 0}}, false);
    doc.select({line});
    KRVMirrorByMouseCommand command;
    mirror(doc, command, {0, 0, 0}, {10, 0, 0}, true);
    const ShapeList sheet = doc.onSheet();
    ASSERT_EQ(sheet.size(), 2u);
    // With option the original stays where it was and the copy comes after it on the sheet.
    expectPoint(outlineOf(*line)[0], {5, 3, 0});
    expectPoint(outlineOf(static_cast<KRVPolygon&>(*sheet[1]))[0], {5, -3, 0});
    doc.undo().undo();
    EXPECT_EQ(doc.onSheet(), ShapeList{line});
    EXPECT_FALSE(doc.undo().canUndo());
}

// Two clicks on one point once reflected the selection across the vertical line through it.
TEST(MirrorByMouse, ALineWithoutLengthBeepsAndChangesNothing)
{
    // The second point is 5e-6 away from the first, so a line this short has to count as having no
    // length too.
    for (const KRVPoint second : {KRVPoint{3, 3, 0}, KRVPoint{3 + 5e-6, 3, 0}}) {
        TransformDocument doc;
        const auto line = doc.polygon({{5, 3, 0}, {6, 3, 0}}, false);
        doc.select({line});
        KRVMirrorByMouseCommand command;
        BeepCounter beeps;
        mirror(doc, command, {3, 3, 0}, second);
        EXPECT_EQ(beeps.beeps, 1);
        expectPoint(outlineOf(*line)[0], {5, 3, 0});
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

TEST(MirrorByMouse, NothingSelectedBeeps)
{
    TransformDocument doc;
    KRVMirrorByMouseCommand command;
    BeepCounter beeps;
    // The line itself is a good one, 10 long, so the beep is for the empty selection.
    mirror(doc, command, {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(beeps.beeps, 1);
}

} // namespace
