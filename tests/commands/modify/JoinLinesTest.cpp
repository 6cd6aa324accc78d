/*
 * Tests the tools that join two lines at their crossing, one working on the selection and the
 * other on a drag from line to line. The selection tool moves the nearer end of each line to the
 * crossing. The drag tool also uses the places pressed and released to decide which part of a line
 * goes, and in its T state leaves the second line alone. DragScene holds a document and a drag
 * tool and plays one whole drag. The tests compare the end points and count beeps, which mark a
 * refused join.
 */
#include "LineToolTestSupport.h"
#include "commands/modify/KRVCutLineBasedOnSelectShapeCommand.h"
#include "commands/modify/KRVJoinLinesByMouseClickCommand.h"
#include "commands/modify/KRVJoinLinesOnSelectedShapesCommand.h"
#include "resources/KRVLayerItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

namespace {

using linetest::LineDocument;
using linetest::Points;
using linetest::pointsOf;

TEST(JoinLines, SelectedLinesMeetAtTheCrossingByTheirNearerEnds)
{
    // In the first row the crossing is (3, 0): the first line moves its end at distance 3, not the
    // one at 7, and the second its end at 2, not the one at 8. In the second row the crossing (10,
    // 0) lies on neither line, and the ends (5, 0) and (10, 2) grow to it. Parallel lines have no
    // crossing and are left without a beep.
    const struct {
        const char* name;
        Points first, second, firstAfter, secondAfter;
    } rows[] = {
        {"crossing lines keep their far parts",
         {{0, 0, 0}, {10, 0, 0}},
         {{3, -2, 0}, {3, 8, 0}},
         {{3, 0, 0}, {10, 0, 0}},
         {{3, 0, 0}, {3, 8, 0}}},
        {"lines short of each other meet in a corner",
         {{0, 0, 0}, {5, 0, 0}},
         {{10, 2, 0}, {10, 10, 0}},
         {{0, 0, 0}, {10, 0, 0}},
         {{10, 0, 0}, {10, 10, 0}}},
        {"parallel lines stay",
         {{0, 0, 0}, {5, 0, 0}},
         {{0, 2, 0}, {5, 2, 0}},
         {{0, 0, 0}, {5, 0, 0}},
         {{0, 2, 0}, {5, 2, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LineDocument doc;
        const auto first = doc.addPolyline(row.first);
        const auto second = doc.addPolyline(row.second);
        doc.lineView.selectManager()->replaceSelectedShapes({first, second});
        KRVJoinLinesOnSelectedShapesCommand tool;
        commandtest::BeepCounter counter;
        doc.run(tool);
        EXPECT_EQ(counter.beeps, 0);
        expectPoints(pointsOf(*first), row.firstAfter);
        expectPoints(pointsOf(*second), row.secondAfter);
    }
}

TEST(JoinLines, ASelectionOfOtherThanTwoLinesWithADirectionBeeps)
{
    LineDocument doc;
    const auto a = doc.addLine({0, 0, 0}, {5, 0, 0});
    const auto b = doc.addLine({10, 2, 0}, {10, 10, 0});
    const auto c = doc.addLine({20, 2, 0}, {20, 10, 0});
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{30, 0, 0}, {5, 5}});
    doc.add(rectangle);
    KRVJoinLinesOnSelectedShapesCommand tool;
    commandtest::BeepCounter counter;
    // Both ends are the same point, so this line has no direction and can't be joined.
    const auto point = doc.addLine({40, 0, 0}, {40, 0, 0});
    for (const KRVSelectManager::ShapeList& selection :
         {KRVSelectManager::ShapeList{a, b, c}, KRVSelectManager::ShapeList{a, rectangle},
          KRVSelectManager::ShapeList{}, KRVSelectManager::ShapeList{a, point}}) {
        doc.lineView.selectManager()->replaceSelectedShapes(selection);
        doc.run(tool);
    }
    // One counter runs through the loop, so the four selections must give one beep each: three
    // lines, a line with a rectangle, nothing, and a line with a point.
    EXPECT_EQ(counter.beeps, 4);
    expectPoints(pointsOf(*a), {{0, 0, 0}, {5, 0, 0}});
    EXPECT_FALSE(doc.undo().canUndo());
}

// A drag from the first line at the press to the second at the release.
struct DragScene {
    LineDocument doc;
    KRVJoinLinesByMouseClickCommand tool;

    DragScene() { tool.setHighlightType(1); }
    // The hover, the release point and the banding hook must all be set before run(), which plays
    // the drag through. The T state is switched on from the hook, while the drag is under way, and
    // not beforehand. The hook captures this scene, so a copied DragScene would still act on the
    // tool of the first one.
    void drag(KRVPoint pressed, KRVPoint released, bool tJoin = false)
    {
        doc.lineView.hover(pressed);
        doc.lineView.end = released;
        doc.lineView.whileBanding = [this, tJoin] {
            if (tJoin)
                tool.TtypeCross();
        };
        doc.run(tool, pressed);
    }
};

TEST(JoinLines, ADragCutsThePartsPressedAndReleasedOnByTheCrossingState)
{
    // The crossing is (6, 0) in each row. In row 0 line A is pressed at x = 2 and loses 0 to 6,
    // while B is released on at y = 4 and loses the part above. A line that stops short grows to
    // the crossing instead, wherever it was pressed: in row 1 A goes from 4 to 6.
    const struct {
        const char* name;
        Points a, b;
        KRVPoint pressed, released;
        Points aAfter, bAfterL;
    } rows[] = {
        {"0: the segments cross",
         {{0, 0, 0}, {10, 0, 0}},
         {{6, -4, 0}, {6, 6, 0}},
         {2, 0, 0},
         {6, 4, 0},
         {{6, 0, 0}, {10, 0, 0}},
         {{6, -4, 0}, {6, 0, 0}}},
        {"1: A stops short of B",
         {{0, 0, 0}, {4, 0, 0}},
         {{6, -4, 0}, {6, 6, 0}},
         {2, 0, 0},
         {6, 4, 0},
         {{0, 0, 0}, {6, 0, 0}},
         {{6, -4, 0}, {6, 0, 0}}},
        {"2: B stops short of A",
         {{0, 0, 0}, {10, 0, 0}},
         {{6, 2, 0}, {6, 8, 0}},
         {8, 0, 0},
         {6, 3, 0},
         {{0, 0, 0}, {6, 0, 0}},
         {{6, 0, 0}, {6, 8, 0}}},
        {"3: neither reaches the other",
         {{0, 0, 0}, {4, 0, 0}},
         {{6, 2, 0}, {6, 8, 0}},
         {2, 0, 0},
         {6, 5, 0},
         {{0, 0, 0}, {6, 0, 0}},
         {{6, 0, 0}, {6, 8, 0}}},
    };
    // The state changes nothing for A, so both passes share its expected points. With a T join B
    // must keep the points it began with.
    for (const bool tJoin : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (tJoin ? ", T join" : ", L join"));
            DragScene scene;
            const auto a = scene.doc.addPolyline(row.a);
            const auto b = scene.doc.addPolyline(row.b);
            commandtest::BeepCounter counter;
            scene.drag(row.pressed, row.released, tJoin);
            EXPECT_EQ(counter.beeps, 0);
            expectPoints(pointsOf(*a), row.aAfter);
            expectPoints(pointsOf(*b), tJoin ? row.b : row.bAfterL);
            EXPECT_EQ(scene.tool.isTtypeCross(), tJoin);
        }
    }
}

// Click the vertical line A low down, then the horizontal line B; the crossing is
// (-300, -140). Whatever the ends do, no line is left without length: an end already at the
// crossing stays, a line short of the crossing grows to it, one past it loses the part clicked.
TEST(JoinLines, AJoinMovesEndsAtBeforeAndPastTheCrossingWithoutLeavingALineOfNoLength)
{
    // Lies below the crossing at y = -140, so a line A that runs past it loses its lower part,
    // -180 to -140, and keeps the rest.
    const KRVPoint pressedLow{-300, -170, 0};
    // B running from -320 to -240 shows the choice: clicked at -310 it loses the part left of
    // -300, and clicked at -260 the part right of it. Where B ends at the crossing, a cut of the
    // part clicked would take the whole line, so it stays as it is. A line ending at -150 grows
    // the last 10 to the crossing.
    const struct {
        const char* name;
        Points a, b;
        KRVPoint pressed, released;
        Points aAfter, bAfter;
    } rows[] = {
        {"B ends at the crossing, clicked near its far end",
         {{-300, -180, 0}, {-300, -120, 0}},
         {{-300, -140, 0}, {-240, -140, 0}},
         pressedLow,
         {-260, -140, 0},
         {{-300, -140, 0}, {-300, -120, 0}},
         {{-300, -140, 0}, {-240, -140, 0}}},
        {"B ends at the crossing, clicked near that end",
         {{-300, -180, 0}, {-300, -120, 0}},
         {{-300, -140, 0}, {-240, -140, 0}},
         pressedLow,
         {-290, -140, 0},
         {{-300, -140, 0}, {-300, -120, 0}},
         {{-300, -140, 0}, {-240, -140, 0}}},
        {"B stops before the crossing, clicked near its far end: it grows",
         {{-300, -180, 0}, {-300, -120, 0}},
         {{-280, -140, 0}, {-240, -140, 0}},
         pressedLow,
         {-250, -140, 0},
         {{-300, -140, 0}, {-300, -120, 0}},
         {{-300, -140, 0}, {-240, -140, 0}}},
        {"B runs past the crossing, clicked beyond it",
         {{-300, -180, 0}, {-300, -120, 0}},
         {{-320, -140, 0}, {-240, -140, 0}},
         pressedLow,
         {-310, -140, 0},
         {{-300, -140, 0}, {-300, -120, 0}},
         {{-300, -140, 0}, {-240, -140, 0}}},
        {"B runs past the crossing, clicked on its long part",
         {{-300, -180, 0}, {-300, -120, 0}},
         {{-320, -140, 0}, {-240, -140, 0}},
         pressedLow,
         {-260, -140, 0},
         {{-300, -140, 0}, {-300, -120, 0}},
         {{-320, -140, 0}, {-300, -140, 0}}},
        {"A ends at the crossing",
         {{-300, -140, 0}, {-300, -120, 0}},
         {{-320, -140, 0}, {-240, -140, 0}},
         {-300, -130, 0},
         {-260, -140, 0},
         {{-300, -140, 0}, {-300, -120, 0}},
         {{-320, -140, 0}, {-300, -140, 0}}},
        {"A stops before the crossing: it grows",
         {{-300, -180, 0}, {-300, -150, 0}},
         {{-320, -140, 0}, {-240, -140, 0}},
         pressedLow,
         {-260, -140, 0},
         {{-300, -180, 0}, {-300, -140, 0}},
         {{-320, -140, 0}, {-300, -140, 0}}},
        {"both end at the crossing: the corner stays",
         {{-300, -180, 0}, {-300, -140, 0}},
         {{-300, -140, 0}, {-240, -140, 0}},
         pressedLow,
         {-260, -140, 0},
         {{-300, -180, 0}, {-300, -140, 0}},
         {{-300, -140, 0}, {-240, -140, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DragScene scene;
        const auto a = scene.doc.addPolyline(row.a);
        const auto b = scene.doc.addPolyline(row.b);
        commandtest::BeepCounter counter;
        scene.drag(row.pressed, row.released);
        EXPECT_EQ(counter.beeps, 0);
        expectPoints(pointsOf(*a), row.aAfter);
        expectPoints(pointsOf(*b), row.bAfter);
    }
}

TEST(JoinLines, ARectangleSideAsSecondShapeMovesOnlyTheLine)
{
    DragScene scene;
    const auto line = scene.doc.addLine({0, 0, 0}, {10, 0, 0});
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{6, -4, 0}, {10, 10}});
    scene.doc.add(rectangle);
    commandtest::BeepCounter counter;
    // Releases on the rectangle's left side, which runs along x = 6 from y = -4 to 6. Here the
    // line keeps the part it was pressed on, 0 to 6, whereas between two crossing lines that part
    // is the one removed.
    scene.drag({2, 0, 0}, {6, 3, 0});
    EXPECT_EQ(counter.beeps, 0);
    expectPoints(pointsOf(*line), {{0, 0, 0}, {6, 0, 0}});
    EXPECT_DOUBLE_EQ(rectangle->rectangle().origin.x, 6);
}

TEST(JoinLines, ADragFromOrOntoWhatIsNoLineBeeps)
{
    DragScene scene;
    const auto line = scene.doc.addLine({0, 0, 0}, {10, 0, 0});
    const auto other = scene.doc.addLine({6, -4, 0}, {6, 6, 0});
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{20, -4, 0}, {10, 10}});
    scene.doc.add(rectangle);
    auto circle = std::make_shared<KRVCircle>();
    // The circle spans x = 40 to 50 around y = 0, so the release at (40, 0) falls on its outline
    // and not in empty space.
    circle->setRectangle({{40, -5, 0}, {10, 10}});
    scene.doc.add(circle);
    const struct {
        const char* name;
        KRVPoint pressed, released;
    } rows[] = {
        {"from a rectangle", {20, 2, 0}, {6, 3, 0}},
        {"onto a circle", {2, 0, 0}, {40, 0, 0}},
        {"from empty space", {2, 30, 0}, {6, 3, 0}},
        {"onto empty space", {2, 0, 0}, {60, 60, 0}},
    };
    commandtest::BeepCounter counter;
    int beeps = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        scene.drag(row.pressed, row.released);
        // The scene and the counter are shared by the rows, so each refused drag must add exactly
        // one beep and leave the lines as they were for the next.
        EXPECT_EQ(counter.beeps, ++beeps);
    }
    // Onto the line it started on: parallel, silently nothing.
    scene.drag({2, 0, 0}, {8, 0, 0});
    EXPECT_EQ(counter.beeps, beeps);
    expectPoints(pointsOf(*line), {{0, 0, 0}, {10, 0, 0}});
    expectPoints(pointsOf(*other), {{6, -4, 0}, {6, 6, 0}});
    EXPECT_FALSE(scene.doc.undo().canUndo());
}

TEST(JoinLines, ALineOnALockedLayerIsNotJoined)
{
    DragScene scene;
    const auto locked = scene.doc.addLayers({"locked"}).front();
    // The line is moved to the second layer while that can still be edited; the other line keeps
    // the layer addLine gave it.
    const auto line = scene.doc.addLine({0, 0, 0}, {10, 0, 0});
    line->setLayerItem(locked);
    scene.doc.addLine({6, -4, 0}, {6, 6, 0});
    // Highlighted while its layer could still be edited.
    scene.doc.lineView.hover({2, 0, 0});
    // Locking comes after the hover, so the line is already highlighted and the tool has to check
    // the layer again when it runs. DragScene's drag() won't do here, because it would hover once
    // more with the layer locked.
    locked->setIsEditable(false);
    scene.doc.lineView.end = {6, 3, 0};
    commandtest::BeepCounter counter;
    scene.doc.run(scene.tool, {2, 0, 0});
    EXPECT_EQ(counter.beeps, 1);
    expectPoints(pointsOf(*line), {{0, 0, 0}, {10, 0, 0}});
}

TEST(JoinLines, TheNearPointRules)
{
    using Tool = KRVJoinLinesByMouseClickCommand;
    const KRVPoint base{0, 0, 0}, left{-1, 0, 0}, right{2, 0, 0};
    // With a pointer given, the side it lies on decides: at x = 5 the right point wins, though the
    // left one is nearer to the base, 1 against 2.
    EXPECT_EQ(Tool::nearPointAtBase(base, {5, 1, 0}, left, right).x, right.x);
    EXPECT_EQ(Tool::nearPointAtBase(base, {-5, 1, 0}, left, right).x, left.x);
    // Without a pointer the distance to the base decides, and 1 beats 2.
    EXPECT_EQ(Tool::nearPointAtBase(base, left, right).x, left.x);
    // Both points are 2 from the base; on such a tie the last argument is returned.
    EXPECT_EQ(Tool::nearPointAtBase(base, {-2, 0, 0}, right).x, right.x) << "a tie";
}

TEST(JoinLines, TheContextMenuOffersTheTJoinAndTheCutToolDoesNothing)
{
    KRVJoinLinesByMouseClickCommand join;
    // The menu is built without a view or event. QMenu is a widget, so the test process needs a
    // QApplication before this runs.
    QMenu* menu = join.commandContextMenu(nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("joinLinesByMouseClickMenu"));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->objectName(), QStringLiteral("TtypeCross"));
    // A second call returns the same menu, so a caller must not delete it after use.
    EXPECT_EQ(join.commandContextMenu(nullptr), menu);
    // Goes through the action itself, which shows that it is connected to the tool's T state.
    menu->actions().front()->trigger();
    EXPECT_TRUE(join.isTtypeCross());
    EXPECT_TRUE(join.stopAction());

    LineDocument doc;
    const auto line = doc.addLine({0, 0, 0}, {10, 0, 0});
    doc.lineView.selectManager()->replaceSelectedShapes({line});
    KRVCutLineBasedOnSelectShapeCommand cut;
    commandtest::BeepCounter counter;
    // The press lies in the middle of the selected line, where a cut would show, yet the tool
    // neither beeps nor registers an undo step.
    doc.run(cut, {5, 0, 0});
    EXPECT_EQ(counter.beeps, 0);
    EXPECT_FALSE(doc.undo().canUndo());
}

} // namespace
