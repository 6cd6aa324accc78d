/*
 * Checks two commands that lengthen or shorten lines until one end lies on a foundation line. With
 * the rect tool, the dragged rect decides the roles: the line running through it with both ends
 * outside is the foundation, and lines with one end inside are moved. With the pick tool, the
 * segment under the pointer is the foundation, and the selected lines move at their nearer end.
 * The test must set the view's answer, through dragOver or hover, before the tool runs.
 */
#include "LineToolTestSupport.h"
#include "commands/modify/KRVTrueUpTheEdgesByMouseRectCommand.h"
#include "commands/modify/KRVTrueUpTheEdgesToSelectElementCommand.h"
#include "shapes/KRVCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using linetest::LineDocument;
using linetest::Points;
using linetest::pointsOf;

// The foundation x = 10 from y = -20 to 40, and three lines with one end in the rect
// (7, -5)-(14, 25): one short of it, one across it, one whose first point is the one inside.
struct TrimScene {
    // The document has to stay the first member: members are initialised in the order of
    // declaration, and the lines below are added to it.
    LineDocument doc;
    std::shared_ptr<KRVPolygon> foundation = doc.addLine({10, -20, 0}, {10, 40, 0});
    std::shared_ptr<KRVPolygon> shortOfIt = doc.addLine({0, 0, 0}, {8, 0, 0});
    std::shared_ptr<KRVPolygon> across = doc.addLine({0, 10, 0}, {13, 10, 0});
    std::shared_ptr<KRVPolygon> turned = doc.addLine({12, 20, 0}, {0, 20, 0});
    // Written as origin and size: x runs from 7 to 7 + 7 = 14 and y from -5 to -5 + 30 = 25. The
    // foundation's ends at y = -20 and 40 both lie outside.
    KRVRect rect{{7, -5, 0}, {7, 30}};
};

TEST(TrimToFoundation, EndsInTheRectMoveOntoTheOneLineRunningThroughIt)
{
    TrimScene scene;
    scene.doc.lineView.dragOver(scene.rect);
    KRVTrueUpTheEdgesByMouseRectCommand tool;
    commandtest::BeepCounter counter;
    scene.doc.run(tool);

    EXPECT_EQ(counter.beeps, 0);
    expectPoints(pointsOf(*scene.shortOfIt), {{0, 0, 0}, {10, 0, 0}});
    expectPoints(pointsOf(*scene.across), {{0, 10, 0}, {10, 10, 0}});
    // This line was drawn from (12, 20) to (0, 20). The tool reverses it so that the end inside
    // the rect comes last, then moves that end to x = 10.
    expectPoints(pointsOf(*scene.turned), {{0, 20, 0}, {10, 20, 0}});
    expectPoints(pointsOf(*scene.foundation), {{10, -20, 0}, {10, 40, 0}});

    scene.doc.undo().undo();
    expectPoints(pointsOf(*scene.shortOfIt), {{0, 0, 0}, {8, 0, 0}});
    // The single undo also restores the direction, not just the moved end.
    expectPoints(pointsOf(*scene.turned), {{12, 20, 0}, {0, 20, 0}});
}

TEST(TrimToFoundation, AnEndOnTheRectsBorderCounts)
{
    TrimScene scene;
    // The short line's end (8, 0) on the left edge.
    scene.doc.lineView.dragOver({{8, -5, 0}, {6, 30}});
    KRVTrueUpTheEdgesByMouseRectCommand tool;
    scene.doc.run(tool);
    // The rect starts at x = 8, exactly where the line ends. The line reaches x = 10 only if a
    // point on the border counts as inside.
    expectPoints(pointsOf(*scene.shortOfIt), {{0, 0, 0}, {10, 0, 0}});
}

TEST(TrimToFoundation, ALineParallelToTheFoundationKeepsItsPoints)
{
    TrimScene scene;
    // Its first point is the one in the rect: it is not even turned.
    const auto parallel = scene.doc.addLine({12, 22, 0}, {12, 60, 0});
    scene.doc.lineView.dragOver(scene.rect);
    KRVTrueUpTheEdgesByMouseRectCommand tool;
    commandtest::BeepCounter counter;
    scene.doc.run(tool);
    EXPECT_EQ(counter.beeps, 0);
    expectPoints(pointsOf(*parallel), {{12, 22, 0}, {12, 60, 0}});
    // A parallel line never meets x = 10, so it has no point to move to, but it does not make the
    // tool refuse the rect: the other lines are still trimmed.
    expectPoints(pointsOf(*scene.across), {{0, 10, 0}, {10, 10, 0}});
}

TEST(TrimToFoundation, ARefusedRectBeepsAndChangesNothing)
{
    const struct {
        const char* name;
        // Adds one more shape to the full TrimScene, whose own lines would be trimmed without it.
        std::function<void(LineDocument&)> addToScene;
        KRVRect rect;
    } rows[] = {
        {"two lines run through the rect",
         [](LineDocument& doc) {
             // Enters at the left side and leaves at the right with both ends outside, so there
             // are two candidates for the foundation.
             doc.addLine({0, 5, 0}, {30, 6, 0});
         },
         {{7, -5, 0}, {7, 30}}},
        // Regression: the lines classified before this one were left turned, with undo
        // entries behind the beep.
        {"both ends of the last line in the rect",
         [](LineDocument& doc) {
             doc.addLine({8, 2, 0}, {13, 3, 0});
         },
         {{7, -5, 0}, {7, 30}}},
        {"a circle among the lines",
         [](LineDocument& doc) {
             auto circle = std::make_shared<KRVCircle>();
             // Covers x 9 to 13 and y 12 to 16, wholly inside the rect.
             circle->setRectangle({{9, 12, 0}, {4, 4}});
             doc.add(circle);
         },
         {{7, -5, 0}, {7, 30}}},
        {"nothing in the rect", [](LineDocument&) {}, {{100, 100, 0}, {5, 5}}},
        {"a line of no length",
         [](LineDocument& doc) {
             doc.addLine({9, 3, 0}, {9, 3, 0});
         },
         {{7, -5, 0}, {7, 30}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TrimScene scene;
        row.addToScene(scene.doc);
        // Taken after the row's shape is added, so that shape is compared as well.
        std::vector<Points> before;
        for (const auto& shape : scene.doc.section->shapes())
            if (const auto* line = dynamic_cast<const KRVPolygon*>(shape.get()))
                before.push_back(pointsOf(*line));
        scene.doc.lineView.dragOver(row.rect);
        KRVTrueUpTheEdgesByMouseRectCommand tool;
        commandtest::BeepCounter counter;
        scene.doc.run(tool);
        EXPECT_EQ(counter.beeps, 1);
        // Counts only the polygons, as the loop that filled the list did, so a circle among the
        // shapes does not shift the pairs.
        std::size_t i = 0;
        for (const auto& shape : scene.doc.section->shapes())
            if (const auto* line = dynamic_cast<const KRVPolygon*>(shape.get()))
                expectPoints(pointsOf(*line), before[i++]);
        EXPECT_FALSE(scene.doc.undo().canUndo());
    }
}

TEST(TrimToFoundation, ALineWithoutDirectionIsRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first line has a start that is not a number, the second has two equal points. Neither
    // gives a direction to extend along, and unlike the parallel line this refuses the whole run.
    for (const Points& broken : {Points{{nan, 0, 0}, {8, 0, 0}}, Points{{8, 0, 0}, {8, 0, 0}}}) {
        LineDocument doc;
        doc.addLine({10, -20, 0}, {10, 40, 0});
        const auto line = doc.addPolyline(broken);
        doc.lineView.dragOver({{7, -5, 0}, {7, 30}});
        KRVTrueUpTheEdgesByMouseRectCommand tool;
        commandtest::BeepCounter counter;
        doc.run(tool);
        EXPECT_EQ(counter.beeps, 1);
        // Only the second point is compared, because NaN is not equal even to itself. It is 8 in
        // both cases and would be 10 after a trim.
        EXPECT_DOUBLE_EQ(pointsOf(*line)[1].x, 8);
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

// The pick tool: the foundation is the straight segment under the pointer at the press.
struct PickScene {
    LineDocument doc;
    std::shared_ptr<KRVPolygon> foundation = doc.addLine({5, -20, 0}, {5, 40, 0});
    KRVTrueUpTheEdgesToSelectElementCommand tool;

    void clickOn(KRVPoint point)
    {
        // The hover has to come first, as it sets what the tool finds under the pointer; the press
        // then goes to the same point.
        doc.lineView.hover(point);
        doc.run(tool, point);
    }
};

TEST(TrimToFoundation, APickedSegmentTrimsTheSelectedLinesAtTheirNearerEnds)
{
    PickScene scene;
    // Both ends are 5 away from the foundation at x = 5. On such a tie the first point moves,
    // giving (5, 0) to (10, 0).
    const auto midway = scene.doc.addLine({0, 0, 0}, {10, 0, 0});
    // The ends are 15 and 3 away from x = 5, so the last point moves, from 8 to 5.
    const auto lastNearer = scene.doc.addLine({-10, 10, 0}, {8, 10, 0});
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{20, 20, 0}, {4, 4}});
    scene.doc.add(circle);
    // The circle stands between the two lines to show that a shape that is no line is passed over
    // without a beep and without stopping the lines after it.
    scene.doc.lineView.selectManager()->replaceSelectedShapes({midway, circle, lastNearer});
    const KRVRect circleBounds = circle->realBounds();
    commandtest::BeepCounter counter;
    scene.clickOn({5, 30, 0});

    EXPECT_EQ(counter.beeps, 0);
    expectPoints(pointsOf(*midway), {{5, 0, 0}, {10, 0, 0}});
    expectPoints(pointsOf(*lastNearer), {{-10, 10, 0}, {5, 10, 0}});
    EXPECT_EQ(circle->realBounds().origin.x, circleBounds.origin.x);
}

TEST(TrimToFoundation, APickWithoutSelectionOrStraightSegmentBeeps)
{
    PickScene scene;
    const auto line = scene.doc.addLine({0, 0, 0}, {10, 0, 0});
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{20, 20, 0}, {4, 4}});
    scene.doc.add(circle);
    // One counter serves all three clicks, so the expected number grows by one each time.
    commandtest::BeepCounter counter;

    // The point lies on the foundation, a valid pick, so the beep comes from the missing
    // selection.
    scene.clickOn({5, 30, 0});
    EXPECT_EQ(counter.beeps, 1) << "nothing selected";

    scene.doc.lineView.selectManager()->replaceSelectedShapes({line});
    // The circle spans 20 to 24 both ways, so this point is on its outline at the far right. The
    // line stays selected for this click and the next, which leaves the pick as the reason for the
    // beep.
    scene.clickOn({24, 22, 0});
    EXPECT_EQ(counter.beeps, 2) << "a circle under the pointer";
    scene.clickOn({50, 50, 0});
    EXPECT_EQ(counter.beeps, 3) << "nothing under the pointer";
    expectPoints(pointsOf(*line), {{0, 0, 0}, {10, 0, 0}});
}

} // namespace
