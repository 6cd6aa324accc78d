/*
 * Checks the three commands that move the selected points of a polygon being edited: by a dragged
 * vector, by typed numbers, and by a distance along a clicked edge. SelectedPoints builds a square
 * with a hole, selects points on both lines and makes the polygon the edited one in the view,
 * where the commands find it. Each test prepares its clicks and palette answers, runs a command
 * without an event of its own, and compares both lines with the offset it expects.
 */
#include "EditedShapeTestSupport.h"
#include "commands/modify/KRVEditPolygonMoveElementByDistanceAndDirectionCommand.h"
#include "commands/modify/KRVEditPolygonMoveElementByMouseCommand.h"
#include "commands/modify/KRVEditPolygonMoveElementByNumberCommand.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/palettes/KRVDAndDMovePaletteController.h"
#include "ui/palettes/KRVElementMovePaletteController.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using editedtest::EditingDocument;

// A square with its points 1 and 2 selected and a triangular hole with its point 0 selected,
// edited in the view.
struct SelectedPoints : EditingDocument {
    SelectedPoints()
    {
        // Both lines get selected points, because a command that moved just the outline, or just
        // the hole, would otherwise go unnoticed.
        polygon = addPolygon({{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0}}, true);
        hole = addHole(*polygon, {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}});
        polygon->outLine()->selectedIndexes().addIndex(1);
        polygon->outLine()->selectedIndexes().addIndex(2);
        hole->selectedIndexes().addIndex(0);
        // The commands take the polygon to change from the view and not from the selected shapes.
        moving.edited = polygon;
    }
    // The points moved by d, the others where they were.
    void expectMovedBy(KRVSize d)
    {
        // With d = (5, 7) the outline's points 1 and 2 go to (35, 7) and (35, 37) and the hole's
        // point 0 to (15, 17). A zero d checks that nothing has moved.
        expectPoints(
            polygon->outLine()->vertexes(),
            {{0, 0, 0}, {30 + d.width, d.height, 0}, {30 + d.width, 30 + d.height, 0}, {0, 30, 0}});
        expectPoints(hole->vertexes(),
                     {{10 + d.width, 10 + d.height, 0}, {20, 10, 0}, {20, 20, 0}});
    }
    std::shared_ptr<KRVPolygon> polygon;
    std::shared_ptr<KRVVertexes> hole;
};

// A view that lets the test act while the line is dragged.
class DragView : public movetest::MoveView {
public:
    using MoveView::MoveView;
    void lineRubberBandFromStartPoint(KRVPoint& start, KRVPoint& lineEnd, bool acceptSnap,
                                      bool& copy) override
    {
        // Called before the base method, so the test can use the context menu while the tool is
        // still waiting for the drag to end.
        if (during)
            during();
        MoveView::lineRubberBandFromStartPoint(start, lineEnd, acceptSnap, copy);
        // Replaces whatever end the base method found, so the dragged vector is exactly `drag`,
        // free of rounding to screen points and of snapping.
        lineEnd = {start.x + drag.width, start.y + drag.height, 0};
    }
    std::function<void()> during;
    KRVSize drag;
};

TEST(MoveEditedElements, ADragMovesTheSelectedPointsOfEveryLine)
{
    const struct {
        const char* name;
        const char* menuItem;
        KRVSize moved;
    } rows[] = {
        {"as dragged", nullptr, {5, 7}},
        {"vertical only from the menu mid-drag", "reflectOnlyVirticalValue", {0, 7}},
        {"horizontal only", "reflectOnlyHorizontalValue", {5, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SelectedPoints doc;
        // This view is used in place of doc.moving, so it needs the edited polygon set on it too.
        DragView view(doc.section);
        view.edited = doc.polygon;
        view.drag = {5, 7};
        KRVEditPolygonMoveElementByMouseCommand tool;
        if (row.menuItem)
            view.during = [&] {
                // The menu is asked of the tool in mid-drag, so the choice has to act on the
                // vector that is still being drawn: (5, 7) becomes (0, 7) or (5, 0).
                QMenu* menu = tool.commandContextMenu(&view);
                ASSERT_TRUE(menu);
                for (QAction* item : menu->actions())
                    if (item->objectName() == QLatin1String(row.menuItem) ||
                        item->data().toString() == QLatin1String(row.menuItem))
                        item->trigger();
                // Choosing an item must also tell the tool to stop, or the drag would go on
                // waiting for a click.
                EXPECT_TRUE(tool.stopAction());
            };
        // The run gets no event, so the tool takes its first press from the queue, where it has to
        // be beforehand. The point is well away from the square.
        pf::EventPump::shared().postEvent(doc.press({100, 100, 0}));
        doc.run(tool, nullptr, &view);
        doc.expectMovedBy(row.moved);
    }
}

TEST(MoveEditedElements, NumbersMoveTheSelectedPointsAndCancelMovesNothing)
{
    SelectedPoints doc;
    KRVEditPolygonMoveElementByNumberCommand tool;
    // Cancel comes first on the same document. A cancelled run that moved the points all the same
    // would leave them at (20, -4) in the end and not at (10, -2).
    for (const auto button : {palettetest::Button::Cancel, palettetest::Button::OK}) {
        palettetest::PaletteAnswers answers;
        answers.answers.push_back([button](KRVNumericPaletteController& palette) {
            palette.widthCombo().setText(QStringLiteral("10"));
            palette.heightCombo().setText(QStringLiteral("-2"));
            palettetest::press(palette, button);
        });
        doc.run(tool, nullptr);
    }
    doc.expectMovedBy({10, -2});
    // One undo has to bring back the points of both the outline and the hole.
    doc.undo().undo();
    doc.expectMovedBy({0, 0});
}

TEST(MoveEditedElements, WithoutSelectedPointsNothingMoves)
{
    SelectedPoints doc;
    // Called on the polygon, this has to clear the selection of the hole as well, or the hole's
    // point 0 would go from 10 to 20 below.
    doc.polygon->clearSelectedIndexes();
    palettetest::PaletteAnswers answers;
    // Answers the palette in case the command opens it. The test does not ask whether it did, just
    // that no point moved.
    answers.answers.push_back([](KRVNumericPaletteController& palette) {
        palette.widthCombo().setText(QStringLiteral("10"));
        palette.heightCombo().setText(QStringLiteral("10"));
        palettetest::press(palette, palettetest::Button::OK);
    });
    KRVEditPolygonMoveElementByNumberCommand tool;
    doc.run(tool, nullptr);
    EXPECT_EQ(doc.polygon->outLine()->pointAtIndex(1).x, 30);
    EXPECT_EQ(doc.hole->pointAtIndex(0).x, 10);
}

TEST(MoveEditedElements, TheEdgeClickedGivesTheDirectionEitherWay)
{
    const struct {
        const char* name;
        bool endButton;
        KRVSize moved;
    } rows[] = {
        {"toward the end of the edge", true, {0, 4}},
        {"the start button moves the other way", false, {0, -4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SelectedPoints doc;
        // The edge runs from (50, 0) up to (50, 10), so its direction is (0, 1). A distance of 4
        // gives (0, 4) toward the end and (0, -4) toward the start.
        doc.addPolygon({{50, 0, 0}, {50, 10, 0}}, false);
        movetest::DialogAnswers answers;
        answers.answers.push_back([&](KRVModalPaletteController&) {
            auto& palette = KRVDAndDMovePaletteController::sharedDAndDMovePaletteController();
            palette.distanceTextField().setText(QStringLiteral("4"));
            (row.endButton ? palette.endButton() : palette.startButton()).click();
        });
        // The click lands on the edge with no move before it: the edge under the click counts.
        pf::EventPump::shared().postEvent(doc.press({50, 5, 0}));
        KRVEditPolygonMoveElementByDistanceAndDirectionCommand tool;
        tool.setHighlightType(3);
        doc.run(tool, nullptr);
        doc.expectMovedBy(row.moved);
    }
}

TEST(MoveEditedElements, AClickOnNoEdgeBeepsAndMovesNothing)
{
    SelectedPoints doc;
    doc.addPolygon({{50, 0, 0}, {50, 10, 0}}, false);
    commandtest::BeepCounter beeps;
    movetest::DialogAnswers answers;
    // The click is 20 away from the edge at x 50 and 40 from the square's right side, so it meets
    // neither.
    pf::EventPump::shared().postEvent(doc.press({70, 5, 0}));
    KRVEditPolygonMoveElementByDistanceAndDirectionCommand tool;
    tool.setHighlightType(3);
    doc.run(tool, nullptr);
    EXPECT_EQ(beeps.beeps, 1);
    // The command gives up before it asks for a distance, so the palette does not open.
    EXPECT_EQ(answers.runs, 0);
    doc.expectMovedBy({0, 0});
}

} // namespace
