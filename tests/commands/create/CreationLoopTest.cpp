/*
 * Tests what the click, move, click tools have in common: how a figure starts, follows the mouse,
 * and ends as one shape or as none. Most tests go through a shared table of tools, queue the
 * events after the first press, and let run play them; callbacks queued with during look at the
 * view while the figure is still unfinished. Afterwards the tests look at the shapes, the undo
 * manager and the view for anything left over. The extent check and the reading of typed numbers
 * are called directly, and the locked layer test sends its press through a command manager.
 */
#include "CreationTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVContextMenuManager.h"
#include "commands/create/KRVCreateCircleByMouseCenterAndRadiusCommand.h"
#include "commands/create/KRVCreateCircleByMouseOnRectCommand.h"
#include "commands/create/KRVCreateLineByMouseCommand.h"
#include "commands/create/KRVCreateRectangleByMouseCommand.h"
#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "ui/controls/KRVRealTextField.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

using creationtest::CreationDocument;
using pf::EventType;

// Every click, move, click tool, with the class of the shape it makes.
struct ClickMoveClickTool {
    const char* name;
    // Makes a new tool per call, so no test row starts with values left in a tool by the row
    // before.
    std::function<std::shared_ptr<KRVCommand>()> make;
    // Compared with classNameForCoder. The line tool makes a KRVPolygon, so this name need not
    // resemble the tool's.
    QString shapeClass;
};

// Built on the first call and then shared. A tool added here is run by all the tests that loop
// over the table, so it has to fit their gestures: start at one point, move, and end with a second
// click or Return.
const std::vector<ClickMoveClickTool>& clickMoveClickTools()
{
    static const std::vector<ClickMoveClickTool> tools{
        {"rectangle", [] { return std::make_shared<KRVCreateRectangleByMouseCommand>(); },
         QStringLiteral("KRVRectangle")},
        {"line", [] { return std::make_shared<KRVCreateLineByMouseCommand>(); },
         QStringLiteral("KRVPolygon")},
        {"circle in a rectangle",
         [] { return std::make_shared<KRVCreateCircleByMouseOnRectCommand>(); },
         QStringLiteral("KRVCircle")},
        {"circle by centre and radius",
         [] { return std::make_shared<KRVCreateCircleByMouseCenterAndRadiusCommand>(); },
         QStringLiteral("KRVCircle")},
    };
    return tools;
}

// Follows one figure from the moving state to the finished one. While moving it is held by the
// view with undo registration off; afterwards it belongs to the current layer and a single undo
// removes it.
TEST(CreationLoopTest, ClickMoveClickAddsOneFinishedShapeInOneUndoStep)
{
    for (const ClickMoveClickTool& row : clickMoveClickTools()) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        const std::shared_ptr<KRVCommand> tool = row.make();
        tool->willBecomeCurrentCommandAtView(&doc.drawing);
        // Holds shared pointers to the shapes, so the shape seen while moving can still be
        // examined and compared after the view has let go of it.
        std::optional<std::vector<std::shared_ptr<KRVShape>>> whileMoving;
        quint32 conditionWhileMoving = 0;
        // Starts as true, so the check below also fails if the callback is not reached.
        bool undoableWhileMoving = true;
        doc.move({20, 10, 0});
        doc.during([&] {
            whileMoving = doc.drawing.creating;
            // The condition is copied now because the same object changes later: it reads 1 here
            // and 32 once the run is over.
            conditionWhileMoving = whileMoving ? whileMoving->front()->shapeCondition() : 0;
            undoableWhileMoving = doc.undo().isUndoRegistrationEnabled();
        });
        doc.click({20, 10, 0});
        doc.run(*tool, {0, 0, 0});

        ASSERT_TRUE(whileMoving && whileMoving->size() == 1u);
        EXPECT_EQ((*whileMoving)[0]->classNameForCoder(), row.shapeClass);
        EXPECT_EQ(conditionWhileMoving, 1u);
        EXPECT_FALSE(undoableWhileMoving);
        EXPECT_EQ((*whileMoving)[0]->shapeCondition(), 32u);
        EXPECT_FALSE(doc.drawing.creating);
        EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
        const auto shapes = doc.shapes();
        ASSERT_EQ(shapes.size(), 1u);
        // Compares pointers: the layer must receive the very shape that was drawn while moving,
        // not a copy.
        EXPECT_EQ(shapes[0], (*whileMoving)[0]);
        EXPECT_EQ(shapes[0]->layerItem(), doc.layers[0]);
        // Counting the steps also takes the shape out again, as the next line shows, so the checks
        // on the added shape have to come before it.
        EXPECT_EQ(doc.undoSteps(), 1);
        EXPECT_TRUE(doc.shapes().empty());
    }
}

// Regression: Return ended some tools while the view went on autoscrolling with the tool idle.
TEST(CreationLoopTest, NoWayOutLeavesTheViewAutoscrolling)
{
    // The ways a figure can end while the mouse is far outside the view. All of them must switch
    // the periodic events off, drop the creating shape and turn undo registration back on.
    const struct {
        const char* name;
        std::function<void(CreationDocument&)> end;
    } ends[] = {
        {"Return", [](CreationDocument& doc) { doc.returnKey(); }},
        {"second click",
         [](CreationDocument& doc) {
             doc.click({-5000, 0, 0});
         }},
        {"events run out", [](CreationDocument&) {}},
    };
    for (const ClickMoveClickTool& tool : clickMoveClickTools()) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(tool.name) + ", " + end.name);
            CreationDocument doc;
            const std::shared_ptr<KRVCommand> command = tool.make();
            bool autoscrolling = false;
            // Far enough out for the view to start autoscrolling; the single Periodic event that
            // follows accounts for the one autoscroll counted below.
            doc.move({-5000, 0, 0});
            pf::Event periodic;
            periodic.type = EventType::Periodic;
            pf::EventPump::shared().postEvent(periodic);
            doc.during([&] { autoscrolling = doc.drawing.periodic; });
            end.end(doc);
            doc.run(*command, {0, 0, 0});

            // Without this check the test could pass with a tool that had not started
            // autoscrolling at all.
            EXPECT_TRUE(autoscrolling);
            EXPECT_EQ(doc.drawing.autoscrolls, 1);
            EXPECT_FALSE(doc.drawing.periodic);
            EXPECT_FALSE(doc.drawing.creating);
            EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
        }
    }
}

// Start and second click are both at (5, 5), so the figure has no size. The tool does begin a
// shape, as everCreating shows, but adds nothing and leaves nothing to undo.
TEST(CreationLoopTest, AFigureWithoutSizeIsDroppedWithoutAnUndoStep)
{
    for (const ClickMoveClickTool& row : clickMoveClickTools()) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        const std::shared_ptr<KRVCommand> tool = row.make();
        doc.click({5, 5, 0});
        doc.run(*tool, {5, 5, 0});
        EXPECT_TRUE(doc.shapes().empty());
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_TRUE(doc.drawing.everCreating);
        EXPECT_FALSE(doc.drawing.creating);
    }
}

// A frame that needs width and height is judged by its own sides: flat on a turned sheet, it
// has no height, though it slants across the screen.
TEST(CreationLoopTest, TheExtentIsTheShapesOwnOnATurnedSheet)
{
    using Extent = KRVCreationLoop::Extent;
    CreationDocument doc;
    // On a sheet turned by 30 degrees a side of 30 covers about 26 by 15 across the screen. Judged
    // by that box the flat frame would seem to have a height.
    doc.section->setAngle(30);
    doc.section->setTransform();
    const auto frame = [&](KRVRect rect) {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setSectionItem(doc.section);
        // Keeps the setup of the rectangle out of the undo manager; registration resumes when the
        // lambda returns.
        const pf::UndoRegistrationPause pause(&doc.undo());
        shape->setRectangle(rect);
        return shape;
    };
    const auto flat = frame({{0, 0, 0}, {30, 0}});
    EXPECT_FALSE(KRVCreationLoop::hasExtent(*flat, Extent::WidthAndHeight));
    // One side of 30 is enough here, while WidthAndHeight above refuses the same frame for its
    // zero height.
    EXPECT_TRUE(KRVCreationLoop::hasExtent(*flat, Extent::WidthOrHeight));
    EXPECT_TRUE(KRVCreationLoop::hasExtent(*frame({{0, 0, 0}, {30, 20}}), Extent::WidthAndHeight));
    EXPECT_FALSE(KRVCreationLoop::hasExtent(*frame({{5, 5, 0}, {0, 0}})));
}

// The press goes through the command manager instead of straight to the tool. It must bring up
// exactly one alert and stop there, before the tool puts any shape into the view.
TEST(CreationLoopTest, ALockedCurrentLayerShowsTheAlertAndCreatesNothing)
{
    for (const ClickMoveClickTool& row : clickMoveClickTools()) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        doc.layers[0]->setIsEditable(false);
        KRVCommandManager manager;
        const std::shared_ptr<KRVCommand> tool = row.make();
        tool->setCommandTag(1);
        manager.setCurrentCommand(tool, nullptr);
        std::vector<pf::Alert> alerts;
        // Records alerts and answers them at once with the first button, so the test can count
        // them and does not wait for a user.
        const pf::AlertPresenterScope presenter([&](const pf::Alert& alert) {
            alerts.push_back(alert);
            return pf::Alert::FirstButtonReturn;
        });
        // Queued so that a tool that started in spite of the lock would have the events to finish
        // a shape, which the checks below would then find.
        doc.move({20, 10, 0});
        doc.click({20, 10, 0});
        const pf::Event press = doc.event(EventType::LeftMouseDown, {0, 0, 0});
        manager.actionCurrentCommandWithEvent(&press, &doc.drawing);

        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].informativeText, QStringLiteral("Current layer is unEditable!"));
        EXPECT_FALSE(doc.drawing.everCreating);
        EXPECT_TRUE(doc.shapes().empty());
    }
}

// At x = 100 the 10 degree point has y of about 17.63 and the 15 degree ray about 26.79. Return
// ends the line at the moved point, so its second point must have the snapped y with x unchanged.
TEST(CreationLoopTest, ShiftStepsThePointOntoFifteenDegreeRaysWhereTheToolAsks)
{
    CreationDocument doc;
    KRVCreateLineByMouseCommand tool;
    // 10° from the start: Shift turns it onto the 15° ray, keeping x.
    const KRVPoint off{100, 100 * std::tan(10 * M_PI / 180), 0};
    doc.move(off, pf::ShiftKeyMask);
    doc.returnKey();
    doc.run(tool, {0, 0, 0});
    ASSERT_EQ(doc.shapes().size(), 1u);
    const auto line = std::dynamic_pointer_cast<KRVPolygon>(doc.shapes()[0]);
    ASSERT_TRUE(line);
    const KRVPoint end = line->outLine()->pointAtIndex(1);
    EXPECT_NEAR(end.x, 100, 1e-6);
    EXPECT_NEAR(end.y, 100 * std::tan(15 * M_PI / 180), 1e-6);
}

// An empty optional stands for refused text. Commas are dropped before reading, so "1,000.25"
// gives 1000.25, and text that would give an infinity or NaN is refused like letters are.
TEST(CreationLoopTest, TypedTextThatIsNoFiniteNumberIsRefused)
{
    const struct {
        const char* name;
        const char* text;
        std::optional<double> value;
    } rows[] = {
        {"plain", "12.5", 12.5},
        {"grouping commas", "1,000.25", 1000.25},
        {"negative", "-3", -3.0},
        {"empty", "", std::nullopt},
        {"letters", "abc", std::nullopt},
        {"overflow", "1e999", std::nullopt},
        {"not a number", "nan", std::nullopt},
        {"infinity", "inf", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit field;
        field.setText(QString::fromLatin1(row.text));
        EXPECT_EQ(KRVCreationLoop::typedValue(field), row.value);
    }
}

// What ends a figure early, and what that leaves: no shape, no undo step, the view without a
// creating shape and the tracking over once the run is.
TEST(CreationLoopTest, EscapeAnotherToolOrCancelDropsTheFigure)
{
    KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    // The application's command manager outlives this test, so its current tool is remembered here
    // and put back at the end.
    const std::shared_ptr<KRVCommand> kept = app.commandManager().currentCommand();
    const struct {
        const char* name;
        std::function<void(CreationDocument&, KRVCommand&)> end;
        const char* currentAfter; // the tool current after the run; none: the drawing tool
    } ends[] = {
        {"Escape",
         [](CreationDocument& doc, KRVCommand&) {
             doc.key(Qt::Key_Escape, QStringLiteral("\x1b"));
         },
         nullptr},
        {"another tool chosen",
         [&app](CreationDocument& doc, KRVCommand&) {
             // Runs in the middle of the loop, so the tool is replaced while its own figure is
             // still being drawn.
             doc.during([&app] {
                 app.commandManager().changeCurrentCommandFromName(QStringLiteral("select"));
             });
         },
         "select"},
        {"Cancel in the context menu",
         [&app](CreationDocument& doc, KRVCommand& tool) {
             // Installed before the right press is queued and called when the loop passes that
             // press to the view. An ASSERT in here leaves only this handler; the figure would
             // then go on to the later click and fail the checks after the run.
             doc.drawing.onRightMouseDown = [&app, &doc, &tool](const pf::Event& click) {
                 QMenu* menu = app.contextMenuManager().contextMenuWithEvent(click, &doc.drawing);
                 ASSERT_TRUE(menu);
                 // The tool's own items stay.
                 if (QMenu* own = tool.commandContextMenu(&doc.drawing))
                     EXPECT_EQ(menu, own);
                 QAction* cancel = nullptr;
                 // Looks the item up by its object name, so neither its title nor its place in the
                 // menu matters.
                 for (QAction* item : menu->actions())
                     if (item->objectName() == QLatin1String("cancelTracking"))
                         cancel = item;
                 ASSERT_TRUE(cancel);
                 cancel->trigger();
             };
             doc.queue(EventType::RightMouseDown, {20, 10, 0});
         },
         nullptr},
    };
    for (const ClickMoveClickTool& row : clickMoveClickTools()) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(row.name) + ", " + end.name);
            CreationDocument doc;
            const std::shared_ptr<KRVCommand> tool = row.make();
            // Gives the tool a name to be recognised by: after Escape and Cancel it must still be
            // the current tool, and after the switch "select" must be.
            tool->setCommandName(QStringLiteral("drawing"));
            app.commandManager().setCurrentCommand(tool, nullptr);
            const int cursors = pf::CursorStack::depth();
            doc.move({20, 10, 0});
            end.end(doc, *tool);
            // Nothing after the end is read: this click would have finished the figure.
            doc.move({30, 15, 0});
            doc.click({30, 15, 0});
            doc.run(*tool, {0, 0, 0});

            // The false says that no shape is expected. everCreating on the next line shows that a
            // figure had really begun and was dropped.
            creationtest::expectEnding(doc, cursors, false);
            EXPECT_TRUE(doc.drawing.everCreating);
            EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
            EXPECT_FALSE(pf::EventPump::shared().isTracking());
            EXPECT_EQ(app.commandManager().currentCommand()->commandName(),
                      QString::fromLatin1(end.currentAfter ? end.currentAfter : "drawing"));
        }
    }
    // The checks in the loops are EXPECTs, which do not leave the function, so this line is
    // reached after a failed check too.
    app.commandManager().setCurrentCommand(kept, nullptr);
}

// Regression: Return typed into a field ended the line at the mouse without the number typed.
TEST(CreationLoopTest, ReturnInAFieldTakesTheTypedNumberBeforeTheShapeEnds)
{
    // With 50 typed, Return ends the line at that length although the mouse is at 24.5, and the
    // later click is not needed. With "abc" Return must not end it, so the loop reads on to the
    // click at (30, 0) and the length is 30.
    const struct {
        const char* name;
        const char* typed;
        double length;
    } rows[] = {
        {"a number", "50", 50},
        {"no number keeps the loop to the click", "abc", 30},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        creationtest::PanelValuesKept values{"length", "angleB"};
        const auto tool = std::make_shared<KRVCreateLineByMouseCommand>();
        tool->willBecomeCurrentCommandAtView(&doc.drawing);
        KRVRealTextField* length = creationtest::panelField(tool, QStringLiteral("length"));
        ASSERT_TRUE(length);
        doc.move({24.5, 0, 0});
        const QString text = QString::fromLatin1(row.typed);
        // Sets the text without ending the edit, so the number counts only if Return itself takes
        // it from the field.
        doc.during([length, text] { length->setText(text); });
        doc.returnKey(length);
        doc.move({30, 0, 0});
        doc.click({30, 0, 0});
        doc.run(*tool, {0, 0, 0});
        const std::vector<KRVPoint> points =
            creationtest::pointsOf(creationtest::onlyShape<KRVPolygon>(doc));
        // Both points are read below, so the test stops here if the line does not have exactly
        // two.
        ASSERT_EQ(points.size(), 2u);
        EXPECT_NEAR(KRVDistanceBetweenPoints(points[0], points[1]), row.length, 1e-9);
    }
}

} // namespace
