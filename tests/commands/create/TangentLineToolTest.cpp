/*
 * Checks the tool that draws a line touching one or two circles, first through its static geometry
 * functions and then through whole mouse gestures. A gesture test adds circles, queues moves and
 * clicks, and calls the fixture's run, which searches for a shape under the press before the tool
 * starts. Callbacks queued between the events read the line while it is still being created.
 * Expected touch points are mostly checked by geometry, distance to the centre and a right angle,
 * and a line that cannot exist is recognised by both its ends lying at the origin.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateLineOnTangentByMouseCommand.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVPolygon.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using creationtest::CreationDocument;
using pf::EventType;
using Tool = KRVCreateLineOnTangentByMouseCommand;

// What the registry gives the tool: full circles, arcs, their whole outlines highlighted.
constexpr long tangentHighlightType = 0x38;

std::shared_ptr<KRVCircle> addCircle(CreationDocument& doc, KRVPoint centre, double radius)
{
    auto circle = std::make_shared<KRVCircle>();
    circle->setSectionItem(doc.section);
    circle->setLayerItem(doc.layers[0]);
    circle->setRectangle({{centre.x - radius, centre.y - radius, 0}, {2 * radius, 2 * radius}});
    circle->makeRealBounds();
    doc.section->addShapes({circle});
    // Adding the circle is setup, so the undo stack is emptied here; the undo counts in the tests
    // then cover the tool's work alone.
    doc.undo().removeAllActions();
    return circle;
}

// Needs an outline of at least two vertexes. When a line starts at a circle or ends at a single
// one, the touch point on it is index 0.
std::array<KRVPoint, 2> endsOf(const KRVPolygon& line)
{
    return {line.outLine()->pointAtIndex(0), line.outLine()->pointAtIndex(1)};
}

// Must be called from a callback during a run, when the front shape in creation is the tool's
// polygon; before or after the run there is no such line to read.
std::array<KRVPoint, 2> creatingEnds(const CreationDocument& doc)
{
    const auto line = std::dynamic_pointer_cast<KRVPolygon>(doc.drawing.creating->front());
    return endsOf(*line);
}

// The line touches the circle at its end: on it, and at a right angle to its radius.
void expectTouches(KRVPoint touch, KRVPoint other, KRVPoint centre, double radius)
{
    EXPECT_NEAR(KRVDistanceBetweenPoints(touch, centre), radius, 1e-9);
    EXPECT_NEAR(KRVDotProductOfPoints(touch, centre, other), 0, 1e-9);
}

// Two ends at the origin are how the tool shows that there is no tangent. The test circles are
// placed so that a real tangent does not have both ends there.
void expectNoLine(const std::array<KRVPoint, 2>& ends)
{
    expectPoint(ends[0], {0, 0, 0});
    expectPoint(ends[1], {0, 0, 0});
}

struct TangentTool {
    TangentTool() { tool->setHighlightType(tangentHighlightType); }
    // The view's highlight search under the press, as a move there makes it.
    void run(KRVPoint pressed)
    {
        // The tool learns which shape was pressed from the snap mark, so the search has to come
        // before the run. Without it a press on a circle would count as a free start.
        doc.drawing.snapMark()->highlightPathAtPoint(pressed, doc.drawing, tangentHighlightType);
        doc.run(*tool, pressed);
    }
    CreationDocument doc;
    std::shared_ptr<Tool> tool = std::make_shared<Tool>();
};

TEST(TangentLineToolTest, CommonTangentsExistWhereTheCirclesAllow)
{
    // With d the distance between the centres, an outer tangent needs d above the difference of
    // the radii and a crossing one d above their sum. Radii 6 and 5 at distance 10 allow the outer
    // one (10 > 1) but not the crossing one (10 < 11); radii 6 and 2 at distance 1 allow neither.
    const struct {
        const char* name;
        KRVPoint c2;
        double r1, r2;
        bool outer, crossing;
    } rows[] = {
        {"apart: outer and crossing", {10, 0, 0}, 3, 2, true, true},
        {"overlapping: only the outer", {10, 0, 0}, 6, 5, true, false},
        {"one inside the other: none", {1, 0, 0}, 6, 2, false, false},
        // m = 0 divided the turn by zero and wrote NaN ends.
        {"two circles on one centre: none", {0, 0, 0}, 5, 5, false, false},
    };
    for (const auto& row : rows) {
        for (const bool clockwise : {true, false}) {
            for (const bool phase : {true, false}) {
                SCOPED_TRACE(std::string(row.name) + (clockwise ? ", clockwise" : "") +
                             (phase ? ", phase" : ""));
                // Equal flags ask for an outer tangent and different flags for a crossing one, so
                // the four combinations cover two of each kind.
                const bool outer = clockwise == phase;
                const KRVPoint c1{0, 0, 0};
                // A recognisable value for the output, to show that a call returning false writes
                // nothing to it.
                const KRVPoint untouched{7, 7, 0};
                std::array<KRVPoint, 2> out{untouched, untouched};
                const bool exists =
                    Tool::tangentPoints(out, c1, row.r1, row.c2, row.r2, clockwise, phase);
                EXPECT_EQ(exists, outer ? row.outer : row.crossing);
                if (!exists) {
                    expectPoint(out[0], untouched);
                    expectPoint(out[1], untouched);
                    continue;
                }
                expectTouches(out[0], out[1], c1, row.r1);
                expectTouches(out[1], out[0], row.c2, row.r2);
                // A crossing tangent passes between the centres.
                const double side1 = KRVCrossProductOfPoints(out[0], out[1], c1);
                const double side2 = KRVCrossProductOfPoints(out[0], out[1], row.c2);
                // The cross products tell on which side of the line each centre lies. Opposite
                // signs make the product negative, which must happen for a crossing tangent and
                // not for an outer one.
                EXPECT_EQ(side1 * side2 < 0, !outer);
            }
        }
    }
}

TEST(TangentLineToolTest, OnlyFullCirclesAndArcsCount)
{
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{0, 0, 0}, {10, 10}});
    // The same class as the circle, but with unequal sides. The class alone does not make a shape
    // count, and the ellipse arc below shows that equal axes alone do not either.
    auto ellipse = std::make_shared<KRVCircle>();
    ellipse->setRectangle({{0, 0, 0}, {10, 6}});
    auto ellipseArc = std::make_shared<KRVEllipseArc>();
    ellipseArc->setRectangle({{0, 0, 0}, {10, 10}});
    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint({1, 2, 0});
    // The offset from the centre is (3, 4), so the arc's radius is 5.
    arc->setStartOPoint({4, 6, 0});
    auto line = std::make_shared<KRVPolygon>();
    const struct {
        const char* name;
        const KRVShape* shape;
        bool counts;
        KRVPoint centre;
        double radius;
    } rows[] = {
        {"a circle", circle.get(), true, {5, 5, 0}, 5},
        {"an arc", arc.get(), true, {1, 2, 0}, 5},
        {"an ellipse", ellipse.get(), false, {}, 0},
        {"an ellipse arc with equal axes", ellipseArc.get(), false, {}, 0},
        {"a line", line.get(), false, {}, 0},
        {"nothing", nullptr, false, {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto got = Tool::circleOfShape(row.shape);
        ASSERT_EQ(got.has_value(), row.counts);
        if (got) {
            expectPoint(got->center, row.centre);
            EXPECT_NEAR(got->radius, row.radius, 1e-9);
        }
    }
    // The point (1, 1) is about 1.41 from the centre of a circle of radius 5. No tangent passes
    // through a point inside, so nothing is returned.
    EXPECT_FALSE(Tool::tangentPointFromCenter({0, 0, 0}, 5, true, {1, 1, 0}));
}

TEST(TangentLineToolTest, FromACircleToAFreePoint)
{
    TangentTool fixture;
    CreationDocument& doc = fixture.doc;
    const auto circle = addCircle(doc, {0, 0, 0}, 5);
    std::array<KRVPoint, 2> inside{}, onItself{}, outside{};
    // This first move gives a valid tangent, so the move inside the circle that follows has to
    // clear a line that was already there.
    doc.move({20, 0, 0});
    doc.move({1, 1, 0});
    doc.during([&] { inside = creatingEnds(doc); });
    // Hovering the first circle counts as no circle under the mouse.
    doc.move({0, 5, 0});
    doc.during([&] { onItself = creatingEnds(doc); });
    doc.move({20, 0, 0});
    doc.during([&] { outside = creatingEnds(doc); });
    doc.click({20, 0, 0});
    fixture.run({5, 0, 0});

    EXPECT_TRUE(fixture.tool->isTangent());
    expectNoLine(inside);
    expectNoLine(onItself);
    expectPoint(outside[1], {20, 0, 0});
    expectTouches(outside[0], outside[1], {0, 0, 0}, 5);
    // Clockwise round the circle from the point: the upper one.
    EXPECT_GT(outside[0].y, 0);
    const auto shapes = doc.shapes();
    ASSERT_EQ(shapes.size(), 2u);
    const auto line = std::dynamic_pointer_cast<KRVPolygon>(shapes[1]);
    ASSERT_TRUE(line);
    expectPoint(endsOf(*line)[0], outside[0]);
    // The circle the line starts from is only read; its rectangle must come out of the run
    // unchanged.
    creationtest::expectRect(circle->rectangle(), {{-5, -5, 0}, {10, 10}});
    EXPECT_EQ(doc.undoSteps(), 1);
}

TEST(TangentLineToolTest, HoveringTheFirstCircleIsNoTarget)
{
    TangentTool fixture;
    CreationDocument& doc = fixture.doc;
    const auto first = addCircle(doc, {0, 0, 0}, 5);
    addCircle(doc, {20, 0, 0}, 2);
    Tool& tool = *fixture.tool;
    // These calls go to the tool directly, without a run, so the state a run would have built up
    // is set by hand. The second circle's values are filled in beforehand to show that hovering
    // the first circle clears them.
    tool.setShape1(first);
    tool.setCenter2({20, 0, 0});
    tool.setRadius2(2);
    EXPECT_FALSE(tool.isHighlightedAtPoint({0, 5, 0}, doc.drawing));
    expectPoint(tool.center2(), {0, 0, 0});
    EXPECT_EQ(tool.radius2(), 0);
    // The point (22, 0) is on the second circle, at 20 + 2, so its centre and radius are taken
    // again. The difference to keep is that the first circle resets the target, while empty space
    // below leaves it alone.
    EXPECT_TRUE(tool.isHighlightedAtPoint({22, 0, 0}, doc.drawing));
    expectPoint(tool.center2(), {20, 0, 0});
    EXPECT_EQ(tool.radius2(), 2);
    // Nothing under the mouse leaves the last circle as it was.
    EXPECT_FALSE(tool.isHighlightedAtPoint({50, 50, 0}, doc.drawing));
    expectPoint(tool.center2(), {20, 0, 0});
}

TEST(TangentLineToolTest, FromAFreePointTheMousesSidePicksTheTangent)
{
    const struct {
        const char* name;
        KRVPoint mouse;
        double y;
    } rows[] = {{"above", {0, 5, 0}, 1}, {"below", {0, -5, 0}, -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TangentTool fixture;
        CreationDocument& doc = fixture.doc;
        addCircle(doc, {0, 0, 0}, 5);
        doc.move(row.mouse);
        doc.click(row.mouse);
        fixture.run({20, 0, 0});
        // The flag tells whether the run began on a circle, not whether the finished line touches
        // one.
        EXPECT_FALSE(fixture.tool->isTangent());
        const auto shapes = doc.shapes();
        ASSERT_EQ(shapes.size(), 2u);
        const auto ends = endsOf(*std::dynamic_pointer_cast<KRVPolygon>(shapes[1]));
        // The free point was pressed first and is still stored as the second end; the touch point
        // on the circle takes index 0.
        expectPoint(ends[1], {20, 0, 0});
        expectTouches(ends[0], ends[1], {0, 0, 0}, 5);
        // The touch point lies at x = r * r / d = 25 / 20 = 1.25, and y follows from the radius as
        // the root of 25 - 1.5625, about 4.84, with its sign taken from the mouse's side.
        expectPoint(ends[0], {1.25, row.y * std::sqrt(25 - 1.5625), 0});
    }
}

TEST(TangentLineToolTest, BetweenTwoCirclesTheMousesSideAndTheFlagPickTheKind)
{
    // The mouse is at the top or the bottom of the second circle. From the same first circle the
    // top gives the outer tangent and the bottom the crossing one, which radii 6 and 5 at distance
    // 10 do not allow.
    const struct {
        const char* name;
        double r1, r2;
        KRVPoint mouse;
        bool exists;
    } rows[] = {
        {"apart, the outer one", 3, 2, {10, 2, 0}, true},
        {"apart, the crossing one", 3, 2, {10, -2, 0}, true},
        {"overlapping, the outer one", 6, 5, {10, 5, 0}, true},
        {"overlapping, no crossing one", 6, 5, {10, -5, 0}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TangentTool fixture;
        CreationDocument& doc = fixture.doc;
        addCircle(doc, {0, 0, 0}, row.r1);
        addCircle(doc, {10, 0, 0}, row.r2);
        std::array<KRVPoint, 2> ends{};
        doc.move(row.mouse);
        doc.during([&] { ends = creatingEnds(doc); });
        doc.click(row.mouse);
        // The press is at the far left of the first circle, away from the second one, so even when
        // the two overlap the search finds the intended circle.
        fixture.run({-row.r1, 0, 0});
        if (!row.exists) {
            expectNoLine(ends);
            EXPECT_EQ(doc.shapes().size(), 2u);
            EXPECT_FALSE(doc.undo().canUndo());
            continue;
        }
        expectTouches(ends[0], ends[1], {0, 0, 0}, row.r1);
        expectTouches(ends[1], ends[0], {10, 0, 0}, row.r2);
        EXPECT_EQ(doc.shapes().size(), 3u);
    }
}

TEST(TangentLineToolTest, AltAndTheMenuItemFlipTheSideAtTheMouse)
{
    TangentTool fixture;
    CreationDocument& doc = fixture.doc;
    addCircle(doc, {0, 0, 0}, 5);
    QStringList titles;
    // Stands in for the user opening the menu and choosing its first item while the run is waiting
    // for events.
    doc.drawing.onRightMouseDown = [&](const pf::Event&) {
        QMenu* menu = fixture.tool->commandContextMenu(&doc.drawing);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->title(), QStringLiteral("createLineOnTangentByMouseMenu"));
        for (const QAction* action : menu->actions())
            titles << action->text();
        menu->actions().at(0)->trigger();
    };
    std::vector<double> sides;
    // Queues a reading of the touch point's height, so the values arrive in order as the run
    // passes each step: above 0 is the upper tangent, below 0 the lower one.
    const auto note = [&] { doc.during([&] { sides.push_back(creatingEnds(doc)[0].y); }); };
    doc.move({20, 0, 0});
    note();
    doc.queue(EventType::FlagsChanged, {20, 0, 0}, pf::AlternateKeyMask);
    note();
    // Letting Alt go flips nothing.
    doc.queue(EventType::FlagsChanged, {20, 0, 0});
    note();
    doc.queue(EventType::RightMouseDown, {20, 0, 0});
    note();
    // The third flip, after the first Alt and the menu item. An odd number of flips leaves the
    // line on the lower side, which is also where the finished line must be.
    doc.queue(EventType::FlagsChanged, {20, 0, 0}, pf::AlternateKeyMask);
    doc.click({20, 0, 0});
    fixture.run({5, 0, 0});

    ASSERT_EQ(sides.size(), 4u);
    EXPECT_GT(sides[0], 0);
    EXPECT_LT(sides[1], 0);
    EXPECT_LT(sides[2], 0);
    EXPECT_GT(sides[3], 0);
    EXPECT_EQ(titles, QStringList{QStringLiteral("Other Side")});
    const auto shapes = doc.shapes();
    ASSERT_EQ(shapes.size(), 2u);
    const auto ends = endsOf(*std::dynamic_pointer_cast<KRVPolygon>(shapes[1]));
    EXPECT_LT(ends[0].y, 0);
    expectTouches(ends[0], ends[1], {0, 0, 0}, 5);
    // The flag stays as the last flip left it until the next run sets it again.
    EXPECT_FALSE(fixture.tool->clockwise());
}

TEST(TangentLineToolTest, AFreeStartHasNoMenuAndALineToTheMouse)
{
    TangentTool fixture;
    CreationDocument& doc = fixture.doc;
    // A non-null marker that is never dereferenced. Finding nullptr afterwards proves that the
    // handler ran and that the tool returned no menu.
    QMenu* menu = reinterpret_cast<QMenu*>(1);
    doc.drawing.onRightMouseDown = [&](const pf::Event&) {
        menu = fixture.tool->commandContextMenu(&doc.drawing);
    };
    doc.queue(EventType::RightMouseDown, {30, 30, 0});
    doc.move({30, 40, 0});
    doc.click({30, 40, 0});
    fixture.run({10, 10, 0});
    EXPECT_EQ(menu, nullptr);
    const auto line = creationtest::onlyShape<KRVPolygon>(doc);
    ASSERT_TRUE(line);
    expectPoint(endsOf(*line)[0], {10, 10, 0});
    expectPoint(endsOf(*line)[1], {30, 40, 0});
}

// The first end was taken as a circle whatever the view had found under the press.
TEST(TangentLineToolTest, AStartOnAShapeThatIsNoCircleIsAFreePoint)
{
    const struct {
        const char* name;
        std::shared_ptr<KRVShape> shape;
    } rows[] = {
        {"an ellipse",
         [] {
             auto ellipse = std::make_shared<KRVCircle>();
             ellipse->setRectangle({{0, 0, 0}, {20, 8}});
             return ellipse;
         }()},
        {"a line", std::make_shared<KRVPolygon>()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TangentTool fixture;
        CreationDocument& doc = fixture.doc;
        KRVSnappedShape found;
        found.object = row.shape.get();
        found.objType = KRVSnappedTypeLine;
        // The shape is put on the snapped stack by hand and the document's own run is used, since
        // the fixture's run would do a new search under the press. The stack gets a raw pointer,
        // so the table row has to keep the shape alive through the run.
        doc.drawing.snapMark()->snappedStack().setNewSnappedShape(found, {{0, 0, 0}, {1, 1}});
        doc.move({30, 40, 0});
        doc.click({30, 40, 0});
        doc.run(*fixture.tool, {10, 4, 0});
        EXPECT_FALSE(fixture.tool->isTangent());
        const auto line = creationtest::onlyShape<KRVPolygon>(doc);
        ASSERT_TRUE(line);
        expectPoint(endsOf(*line)[0], {10, 4, 0});
    }
}

// From a free point inside the circle under the mouse asin(r / d) had r > d.
TEST(TangentLineToolTest, AFreePointInsideTheTargetCircleGivesNoLine)
{
    TangentTool fixture;
    CreationDocument& doc = fixture.doc;
    addCircle(doc, {0, 0, 0}, 5);
    // Starts away from the origin, so the check for no line fails if the callback never ran.
    std::array<KRVPoint, 2> ends{{{9, 9, 9}, {9, 9, 9}}};
    doc.move({0, 5, 0});
    doc.during([&] { ends = creatingEnds(doc); });
    doc.click({0, 5, 0});
    fixture.run({1, 0, 0});
    expectNoLine(ends);
    EXPECT_EQ(doc.shapes().size(), 1u);
    EXPECT_FALSE(doc.undo().canUndo());
    // Undo registration has to be on again after a run that drops its line, or later edits would
    // not be recorded.
    EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
}

} // namespace
