/*
 * Drives the drawing tools that start from an existing shape with mouse events and checks what
 * they leave in the section, once with the grid snap on and once with it off. A table row draws
 * its shapes into a fresh PickingWindow and returns the clicks, clickWith sends these through the
 * event pump and the view, and the row's check then reads the section's shapes. Both snap states
 * must give the same result. A second table clicks on empty paper instead and expects one beep, a
 * reason in the status line and no new shape.
 */
#include "../../app/ShownDrawing.h"
#include "../create/PaletteTestSupport.h"
#include "CommandTestSupport.h"
#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandViewController.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSnapKinds.h"
#include "support/UserDefaultsGuard.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/palettes/KRVDAndDMovePaletteController.h"
#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVGrid.h"
#include "view/KRVScrollView.h"
#include "view/KRVTabViewItem.h"

#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// Grid points every 20 mm: each pick below lies 5 mm or more from the nearest one, so that a
// pick through the grid snap would miss the outline.
constexpr double gridSpacing = 20;

// A new drawing in its shown window, on the sheet "section1" with its grid shown every 20 mm
// and "Snap to the grid" on or off, its tools those of the application's registry.
struct PickingWindow : ShownDrawing {
    // A window is built for one row and one snap state, so this guard lives for a single run of a
    // tool.
    tralm::test::UserDefaultsGuard defaults;

    // With gridSnap true the grid is the one kind of snap in the mask; with false the mask is
    // empty. No other snap can therefore pull a click onto an outline and hide a pick that went to
    // the grid point.
    explicit PickingWindow(bool gridSnap)
    {
        KRVGrid& grid = *section->tabViewItem()->grid();
        grid.setShowGrid(true);
        grid.setShowOnlyInSheet(false);
        grid.setSubGrid(false);
        grid.setSpacing(gridSpacing);
        controller().setSelectedSnapMask(gridSnap ? KRVSnapMaskGrid : 0);
    }

    // Filed on the current layer, as drawn before the tool runs.
    template <class Shape> std::shared_ptr<Shape> add(std::shared_ptr<Shape> shape)
    {
        // The pause lasts until add returns, so filing a set-up shape registers no undo step. The
        // shape gets its section, layer and bounds before the section takes it in.
        const pf::UndoRegistrationPause pause(document->undoManager());
        shape->setSectionItem(section);
        shape->setLayerItem(document->generalManager()->layerManager()->currentLayerItem());
        shape->makeRealBounds();
        section->addShapes({shape});
        return shape;
    }
    // The order of the calls matters to the checks: they tell the lines apart by index, so the
    // line drawn first is expected as lines[0].
    std::shared_ptr<KRVPolygon> line(std::initializer_list<KRVPoint> points, bool closed = false)
    {
        auto shape = std::make_shared<KRVPolygon>();
        for (const KRVPoint& p : points)
            shape->outLine()->appendPoint(p);
        shape->outLine()->setIsPathClosed(closed);
        return add(shape);
    }
    std::shared_ptr<KRVCircle> circle(KRVPoint centre, double radius)
    {
        auto shape = std::make_shared<KRVCircle>();
        // The circle is given by its bounding square: centre (30, 30) with radius 9 makes the
        // origin (21, 21) and the size 18 by 18.
        shape->setRectangle({{centre.x - radius, centre.y - radius, 0}, {2 * radius, 2 * radius}});
        return add(shape);
    }
    // Replaces the selection. Rows call it with shapes that add or line has already filed in the
    // section.
    void select(const ShapeList& shapes) { view().selectManager()->replaceSelectedShapes(shapes); }

    pf::Event event(pf::EventType type, KRVPoint mm)
    {
        // The point passes through three systems: millimetres of the section to display points,
        // these to the clip view's viewport, and that to the window. The conversion uses the
        // view's state at the time of the call, so events should be made after the drawing is set
        // up.
        const NSPoint shown = section->convertPointToDisplayFromInner(mm);
        pf::Event made;
        made.type = type;
        made.locationInWindow = view().mapTo(
            view().window(), view().scrollView()->clipView().viewportPointFromView(shown));
        made.clickCount = 1;
        return made;
    }
    // The user chooses the tool, then clicks at each point in turn, moving there first. The
    // first press goes through the view as any press does; the rest are the tool's own.
    void clickWith(const QString& tool, const std::vector<KRVPoint>& clicks)
    {
        // The tool is made current before an event is sent, so the press below reaches it. The
        // list of clicks must not be empty, since front() is read without a test.
        KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(tool);
        pf::EventPump& pump = pf::EventPump::shared();
        // The queue is filled before the press is handed over, because the tool takes its later
        // clicks from the pump while mouseDown is still running. The release of the first press
        // stands at the head of the queue; the loop starts at 1 because the press itself does not
        // go through the queue. Three clicks thus queue one release and two groups of move, press
        // and release.
        pump.postEvent(event(pf::EventType::LeftMouseUp, clicks.front()));
        for (std::size_t i = 1; i < clicks.size(); ++i) {
            pump.postEvent(event(pf::EventType::MouseMoved, clicks[i]));
            pump.postEvent(event(pf::EventType::LeftMouseDown, clicks[i]));
            pump.postEvent(event(pf::EventType::LeftMouseUp, clicks[i]));
        }
        view().mouseMoved(event(pf::EventType::MouseMoved, clicks.front()));
        view().mouseDown(event(pf::EventType::LeftMouseDown, clicks.front()));
        // A tool may finish before it has used up the queue, for example when its first click
        // picks nothing. What is left is thrown away here, so it cannot reach the tool of the next
        // row.
        pump.discardEventsMatchingMask(pf::AnyEventMask);
    }
    // Filters by dynamic cast and keeps the section's order, so shapes drawn in the set-up are
    // counted too. A row that draws one line and makes another expects two.
    template <class Shape> std::vector<std::shared_ptr<Shape>> shapesOf() const
    {
        std::vector<std::shared_ptr<Shape>> found;
        for (const std::shared_ptr<KRVShape>& shape : section->shapes())
            if (auto kind = std::dynamic_pointer_cast<Shape>(shape))
                found.push_back(kind);
        return found;
    }
    QString statusLine() { return window().statusBar()->currentMessage(); }
};

// The straight edges the picks below fall on: y = 5 and x = 5, crossing at (5, 5). Their
// picks at (13, 5) and (5, 13) snap to the grid point (20, 0) and (0, 20), off both.
constexpr KRVPoint onBottom{13, 5, 0};
// Of the two coordinates one lies on the edge and the other is 8 mm from the corner (5, 5), so
// each point belongs to one edge only.
constexpr KRVPoint onLeft{5, 13, 0};

// One tool with its scene. Both functions receive the same window, one before the clicks and one
// after them.
struct PickRow {
    const char* name;
    const char* tool;
    // Draws what the tool picks from and answers the clicks.
    std::function<std::vector<KRVPoint>(PickingWindow&)> setUp;
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves this function alone,
    // so the loop over the rows goes on.
    std::function<void(PickingWindow&)> check;
};

// Where a check depends on a placed point, that point is itself a grid point, such as (20, 40) or
// (100, 100), and so stays put with the snap on. Points off the grid, such as (90, 70), only place
// a dimension whose measured value does not depend on them.
const PickRow pickRows[] = {
    {"radius dimension of a circle", "createRadiusDimensionByMouse",
     [](PickingWindow& w) {
         w.circle({30, 30, 0}, 9);
         // On the outline; the grid point (40, 40) lies 5 mm outside it.
         return std::vector<KRVPoint>{{39, 30, 0}, {90, 70, 0}};
     },
     [](PickingWindow& w) {
         const auto made = w.shapesOf<KRVRadiusDimension>();
         ASSERT_EQ(made.size(), 1u);
         EXPECT_NEAR(made[0]->radius(), 9, 1e-9);
     }},
    {"diameter dimension of a circle", "createDiameterDimensionByMouse",
     [](PickingWindow& w) {
         w.circle({30, 30, 0}, 9);
         // (30, 21) is the outline point with the lowest y, 9 mm from the centre. The nearest grid
         // points, (20, 20) and (40, 20), are about 14.1 mm from the centre and so about 5.1 mm
         // off the outline.
         return std::vector<KRVPoint>{{30, 21, 0}, {90, 70, 0}};
     },
     [](PickingWindow& w) {
         const auto made = w.shapesOf<KRVDiameterDimension>();
         ASSERT_EQ(made.size(), 1u);
         EXPECT_NEAR(made[0]->diameter(), 18, 1e-9);
     }},
    {"angle dimension of two edges", "createAngleDimensionByMouse",
     [](PickingWindow& w) {
         w.line({{-10, 5, 0}, {30, 5, 0}});
         w.line({{5, -10, 0}, {5, 30, 0}});
         // The first two clicks name the sides and the third places the dimension. One edge is
         // horizontal and the other vertical, hence 90 degrees.
         return std::vector<KRVPoint>{onBottom, onLeft, {30, 30, 0}};
     },
     [](PickingWindow& w) {
         const auto made = w.shapesOf<KRVAngleDimension>();
         ASSERT_EQ(made.size(), 1u);
         EXPECT_NEAR(made[0]->angle(), 90, 1e-9);
     }},
    {"line at right angles to an edge", "createLineOnRightAngleByMouse",
     [](PickingWindow& w) {
         w.line({{-10, 5, 0}, {30, 5, 0}});
         return std::vector<KRVPoint>{onBottom, {20, 40, 0}};
     },
     [](PickingWindow& w) {
         const auto lines = w.shapesOf<KRVPolygon>();
         ASSERT_EQ(lines.size(), 2u);
         // From the foot on the edge up to the placed point.
         EXPECT_TRUE(KRVEqualPoints(lines[1]->outLine()->pointAtIndex(0), {20, 5, 0}));
         // The second click (20, 40) is the far end, and dropping it straight onto y = 5 gives the
         // foot (20, 5). The foot is not the picked point (13, 5): the pick only names the edge.
         EXPECT_TRUE(KRVEqualPoints(lines[1]->outLine()->pointAtIndex(1), {20, 40, 0}));
     }},
    {"dimension at right angles to an edge", "createStraightDimensionOnRightAngleByMouse",
     [](PickingWindow& w) {
         w.line({{-10, 5, 0}, {30, 5, 0}});
         return std::vector<KRVPoint>{onBottom, {40, 40, 0}, {60, 40, 0}};
     },
     [](PickingWindow& w) {
         const auto made = w.shapesOf<KRVStraightDimension>();
         ASSERT_EQ(made.size(), 1u);
         // The second click (40, 40) is measured against y = 5, which gives 40 - 5 = 35. Its foot
         // (40, 5) lies beyond the edge's end at x = 30, so the edge counts as an endless line
         // here. The third click only places the dimension.
         EXPECT_NEAR(made[0]->distance(), 35, 1e-9);
     }},
    {"tangent line from a circle", "createLineOnTangentByMouse",
     [](PickingWindow& w) {
         w.circle({30, 30, 0}, 9);
         // The first click names the circle and is not the point of contact. Two tangents run from
         // (100, 100) to the circle, and the check accepts either, because it only asks for a
         // first end 9 mm from the centre.
         return std::vector<KRVPoint>{{39, 30, 0}, {100, 100, 0}};
     },
     [](PickingWindow& w) {
         const auto lines = w.shapesOf<KRVPolygon>();
         ASSERT_EQ(lines.size(), 1u);
         // It touches the circle: its first end lies on the outline.
         EXPECT_NEAR(KRVDistanceBetweenPoints(lines[0]->outLine()->pointAtIndex(0), {30, 30, 0}), 9,
                     1e-9);
     }},
    {"true up the selected lines to an edge", "trueUpTheEdgesToSelectElement",
     [](PickingWindow& w) {
         w.line({{-10, 5, 0}, {30, 5, 0}});
         // The edge is drawn first and the selected line second, which makes the latter lines[1].
         // Its end at index 1 is the one nearer the edge and moves from (17, 30) to (17, 5); x
         // stays 17.
         w.select({w.line({{17, 40, 0}, {17, 30, 0}})});
         return std::vector<KRVPoint>{onBottom};
     },
     [](PickingWindow& w) {
         const auto lines = w.shapesOf<KRVPolygon>();
         ASSERT_EQ(lines.size(), 2u);
         EXPECT_TRUE(KRVEqualPoints(lines[1]->outLine()->pointAtIndex(1), {17, 5, 0}));
     }},
    {"join two lines by a drag", "joinLinesByMouseClick",
     [](PickingWindow& w) {
         w.line({{-30, 5, 0}, {0, 5, 0}});
         w.line({{5, 10, 0}, {5, 40, 0}});
         // The lines do not touch: one stops at (0, 5) and the other starts at (5, 10).
         // Lengthened, they meet at (5, 5), so the last point of the first and the first point of
         // the second move there, and both remain separate shapes. The pick (-7, 5) would snap to
         // (0, 0), 5 mm off the line.
         return std::vector<KRVPoint>{{-7, 5, 0}, onLeft};
     },
     [](PickingWindow& w) {
         const auto lines = w.shapesOf<KRVPolygon>();
         ASSERT_EQ(lines.size(), 2u);
         EXPECT_TRUE(KRVEqualPoints(lines[0]->outLine()->pointAtIndex(1), {5, 5, 0}));
         EXPECT_TRUE(KRVEqualPoints(lines[1]->outLine()->pointAtIndex(0), {5, 5, 0}));
     }},
    {"bevel a corner", "addEdgeByMouse",
     [](PickingWindow& w) {
         // The tool takes its settings from the shared panel, so they have to be in place before
         // the clicks.
         auto& panel = KRVCommandViewController::sharedCommandViewController();
         panel.setInteger(1, QStringLiteral("edgeType"));
         panel.setDouble(2, QStringLiteral("edgeDistance1"));
         panel.setDouble(2, QStringLiteral("edgeDistance2"));
         // The outline must be closed: its left side, which onLeft picks, exists only as the
         // closing edge from (5, 45) back to (5, 5). Bevelling the corner (5, 5) replaces one of
         // four points by two, which makes five.
         w.line({{5, 5, 0}, {45, 5, 0}, {45, 45, 0}, {5, 45, 0}}, true);
         return std::vector<KRVPoint>{onBottom, onLeft};
     },
     [](PickingWindow& w) {
         const auto lines = w.shapesOf<KRVPolygon>();
         ASSERT_EQ(lines.size(), 1u);
         EXPECT_EQ(lines[0]->outLine()->count(), 5u) << "the corner cut into two points";
     }},
    {"cut the selection along an edge", "cutoffOperation",
     [](PickingWindow& w) {
         w.line({{-10, 5, 0}, {30, 5, 0}});
         auto cut = std::make_shared<KRVRectangle>();
         // The rectangle spans -2 to 23 both ways, and the edge runs from x = -10 to 30, so the
         // line y = 5 crosses it from side to side. The pieces come out as polygons, which is why
         // no rectangle is left.
         cut->setRectangle({{-2, -2, 0}, {25, 25}});
         w.select({w.add(cut)});
         return std::vector<KRVPoint>{onBottom};
     },
     [](PickingWindow& w) {
         EXPECT_TRUE(w.shapesOf<KRVRectangle>().empty());
         EXPECT_EQ(w.shapesOf<KRVPolygon>().size(), 3u) << "the edge and the two pieces";
     }},
    {"join lines into a polygon", "convertLineToPolygon",
     [](PickingWindow& w) {
         // The two polylines share both ends, (45, 45) and (5, 5), so joining them leaves no gap
         // and one closed outline replaces the two. A single click on either is enough to start
         // the chain.
         w.line({{5, 5, 0}, {45, 5, 0}, {45, 45, 0}});
         w.line({{45, 45, 0}, {5, 45, 0}, {5, 5, 0}});
         return std::vector<KRVPoint>{onBottom};
     },
     [](PickingWindow& w) {
         const auto lines = w.shapesOf<KRVPolygon>();
         ASSERT_EQ(lines.size(), 1u);
         EXPECT_TRUE(lines[0]->outLine()->isPathClosed());
     }},
    {"move along an edge", "moveByDistanceAndDirection",
     [](PickingWindow& w) {
         w.line({{-10, 5, 0}, {30, 5, 0}});
         auto moved = std::make_shared<KRVRectangle>();
         moved->setRectangle({{60, 60, 0}, {5, 5}});
         w.select({w.add(moved)});
         return std::vector<KRVPoint>{onBottom};
     },
     [](PickingWindow& w) {
         const auto moved = w.shapesOf<KRVRectangle>();
         ASSERT_EQ(moved.size(), 1u);
         // The edge is horizontal, so the 4 mm entered in the palette change x alone: 60 becomes
         // 64 and y stays 60.
         EXPECT_TRUE(KRVEqualPoints(moved[0]->rectangle().origin, {64, 60, 0}));
     }},
};

// A new window for each snap state keeps the shapes and the selection of one run out of the next.
TEST(PickingUnderGridSnap, EachPickingToolTakesTheShapeUnderThePointerWithGridSnapOnOrOff)
{
    for (const PickRow& row : pickRows) {
        for (const bool gridSnap : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (gridSnap ? ", grid snap on" : ", grid snap off"));
            PickingWindow w(gridSnap);
            const std::vector<KRVPoint> clicks = row.setUp(w);
            commandtest::BeepCounter beeps;
            // The move along an edge asks its distance: 4 mm towards the edge's end.
            palettetest::ModalAnswers<KRVModalPaletteController> answers;
            // The answer is queued before the tool runs, because a modal palette holds up
            // clickWith until it is closed. It is queued for each row, whether or not the tool
            // asks for a distance.
            answers.answers.push_back([](KRVModalPaletteController&) {
                auto& palette = KRVDAndDMovePaletteController::sharedDAndDMovePaletteController();
                palette.distanceTextField().setText(QStringLiteral("4"));
                palette.endButton().click();
            });
            w.clickWith(QString::fromLatin1(row.tool), clicks);
            // A beep or a message would mean that the tool refused a click, so both are checked
            // before the row's own result and point to the cause when that fails too.
            EXPECT_EQ(beeps.beeps, 0);
            EXPECT_TRUE(w.statusLine().isEmpty()) << w.statusLine().toStdString();
            row.check(w);
        }
    }
}

// The tools here are those whose first click has to hit something. The expected text depends on
// what the tool looks for: a circle or arc, a straight edge, a line, an edge or an open polyline.
TEST(PickingUnderGridSnap, AClickThatPicksNothingBeepsAndSaysWhyInTheStatusLine)
{
    const struct {
        const char* name;
        const char* tool;
        const char* reason;
    } rows[] = {
        {"radius dimension", "createRadiusDimensionByMouse", "No circle or arc under the pointer."},
        {"diameter dimension", "createDiameterDimensionByMouse",
         "No circle or arc under the pointer."},
        {"angle dimension", "createAngleDimensionByMouse", "No straight edge under the pointer."},
        {"line at right angles", "createLineOnRightAngleByMouse",
         "No straight edge under the pointer."},
        {"join lines by clicks", "joinLinesByMouseClick", "No line under the pointer."},
        {"corner", "addEdgeByMouse", "No edge under the pointer."},
        {"join lines into a polygon", "convertLineToPolygon",
         "No open polyline under the pointer."},
    };
    for (const auto& row : rows) {
        for (const bool gridSnap : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (gridSnap ? ", grid snap on" : ", grid snap off"));
            PickingWindow w(gridSnap);
            auto& panel = KRVCommandViewController::sharedCommandViewController();
            // The panel is shared, so its values would otherwise come from whichever test ran
            // before. Setting them here leaves the missed pick as the reason for the corner tool's
            // refusal.
            panel.setInteger(1, QStringLiteral("edgeType"));
            panel.setDouble(2, QStringLiteral("edgeDistance1"));
            panel.setDouble(2, QStringLiteral("edgeDistance2"));
            // A circle and an edge, both away from the click on empty paper, which lies on a
            // grid point: no snap moves it onto them.
            w.circle({50, 50, 0}, 13);
            w.line({{-10, 5, 0}, {30, 5, 0}});
            const std::size_t before = w.section->shapes().size();
            commandtest::BeepCounter beeps;
            // (100, 100) is about 57 mm outside the circle and far from the edge. The second click
            // is queued as well, yet one beep is expected, so a tool must not go on to complain
            // about it.
            w.clickWith(QString::fromLatin1(row.tool), {{100, 100, 0}, {120, 120, 0}});
            EXPECT_EQ(beeps.beeps, 1);
            EXPECT_EQ(w.statusLine(), QString::fromLatin1(row.reason));
            EXPECT_EQ(w.section->shapes().size(), before) << "nothing made";
        }
    }
}

} // namespace
