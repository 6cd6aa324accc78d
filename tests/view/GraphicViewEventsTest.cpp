/*
 * Drives a shown graphic view with made-up mouse, wheel and key events and checks the state in
 * which the view, the current tool, the cursors and the undo stack are left. The fixtures build on
 * one another: the base puts a scripted tool in the shared command manager, and the derived ones
 * add a select tool, queued events, a selection to drag, or a whole document window. Loops that
 * track the mouse return after reading their ending event, so a test queues its events, or sets a
 * timer, before the starting call. The command manager and the event pump are shared between
 * tests, so the base fixture puts the old tool back and empties the queue. Shapes are placed in
 * inner coordinates and events in view points, with helpers converting between them.
 */
#include "PaintCounter.h"
#include "ShownViewFixture.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVChangeCurrentLayerCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/core/KRVEyedropperToolCommand.h"
#include "commands/core/KRVMeasurementCommand.h"
#include "commands/core/KRVSelectCommand.h"
#include "commands/create/KRVCreateArcByMouseTwoPointsAndRadiusCommand.h"
#include "commands/create/KRVCreateCircleByMouseCenterAndRadiusCommand.h"
#include "commands/create/KRVCreateCircleByMouseOnRectCommand.h"
#include "commands/create/KRVCreateDoorSwingByMouseCommand.h"
#include "commands/create/KRVCreateDoubleLineByMouseCommand.h"
#include "commands/create/KRVCreateDoublePolygonByMouseCommand.h"
#include "commands/create/KRVCreateInsulatorByMouseCommand.h"
#include "commands/create/KRVCreateLineByMouseCommand.h"
#include "commands/create/KRVCreateRectangleByMouseCommand.h"
#include "commands/create/KRVCreateShapeOfStarByMouseCommand.h"
#include "commands/create/KRVCreateTextByMouseCommand.h"
#include "commands/create/KRVCreateTiltedRectangleByMouseCommand.h"
#include "commands/modify/KRVAddEdgeByMouseCommand.h"
#include "commands/modify/KRVListCopyByMouseCommand.h"
#include "commands/modify/KRVMirrorByMouseCommand.h"
#include "commands/modify/KRVMoveByMouseCommand.h"
#include "commands/modify/KRVOffsetTransformateCommand.h"
#include "commands/modify/KRVRotateByMouseCommand.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/Alert.h"
#include "platform/CursorStack.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyCharacters.h"
#include "platform/UndoManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "ui/controls/KRVRealTextField.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

namespace {

using pf::EventType;
using viewtest::ScriptedTool;
using viewtest::ShownView;

// The manager belongs to the application's shared delegate, so a tool made current through it
// stays current for whatever test runs next unless it is put back.
KRVCommandManager& appCommands()
{
    return KRVAppDelegate::sharedAppDelegate().commandManager();
}

// A view with a tool of the test's current; the tool that was current comes back after.
struct GraphicViewEvents : ::testing::Test {
    // The member initialisers run before this body, so kept has already read the earlier tool when
    // the scripted one replaces it. Moving that read into the body after this call would lose the
    // earlier tool.
    GraphicViewEvents() { appCommands().setCurrentCommand(tool, nullptr); }
    ~GraphicViewEvents() override
    {
        // This body runs before the members are destroyed, so the view still exists while the tool
        // is switched back. Emptying the pump afterwards keeps events that a failed or stopped
        // test left unread out of the next test's loop.
        appCommands().setCurrentCommand(kept, nullptr);
        pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
    }

    // A shape on the first layer whose outline is the inner rect, filed in the section.
    std::shared_ptr<RectShape> addShape(KRVRect rect)
    {
        // The shape gets both its layer and its section, and is then filed in that same section.
        // Tests that call this once can rely on its being the sheet's one shape.
        auto shape = RectShape::make(rect, shown.layers[0]);
        shape->setSectionItem(shown.section);
        shown.section->addShapes({shape});
        return shape;
    }
    // Events and the scroll position are given in view points while shapes are placed in inner
    // coordinates, so a test aiming at a shape passes its inner point through here first.
    NSPoint displayOf(KRVPoint inner)
    {
        return shown.section->convertPointToDisplayFromInner(inner);
    }

    // Initialised while the fixture is being built, before the constructor body replaces the
    // current tool. It keeps the earlier tool alive for the destructor to put back.
    std::shared_ptr<KRVCommand> kept = appCommands().currentCommand();
    std::shared_ptr<ScriptedTool> tool = std::make_shared<ScriptedTool>();
    ShownView shown;
};

// A press goes to the edited shape before the tool. When the shape refuses it, the view ends the
// editing but does not pass that same press on, so the tool's count stays 0 until the second
// press.
TEST_F(GraphicViewEvents, AnEditedShapeTakesThePressUnderAnyToolAndARefusalEndsEditing)
{
    const auto shape = addShape({{0, 0, 0}, {10, 10}});
    // Editing is recorded twice, as the shape's own condition and as the view's editing shape.
    // Both are set here, and both must be cleared by the refusal.
    shape->setShapeCondition(KRVShapeConditionEditing);
    shown.view().setEditingShape(shape);

    shown.view().mouseDown(shown.event(EventType::LeftMouseDown, shown.centre()));
    EXPECT_EQ(tool->runs, 0) << "the press was the edited shape's";
    EXPECT_EQ(shown.view().editingShape(), nullptr) << "the shape did not take it";
    EXPECT_EQ(shape->shapeCondition(), KRVShapeConditionNormal);

    shown.view().mouseDown(shown.event(EventType::LeftMouseDown, shown.centre()));
    EXPECT_EQ(tool->runs, 1) << "with the editing over, the tool has the next press";
}

TEST_F(GraphicViewEvents, PressesOfEachButtonReachTheirHandlers)
{
    std::vector<NSPoint> pressedAt;
    // The work turns the window location back into view points, so the check covers the whole way
    // from a Qt press through the event's window coordinates to the tool.
    tool->work = [&](const pf::Event* event, KRVDrawingView* view) {
        pressedAt.push_back(view->convertPointFromWindow(event->locationInWindow));
    };
    const QPoint pixel(200, 150);
    QTest::mousePress(&shown.view(), Qt::LeftButton, {}, pixel);
    QTest::mouseRelease(&shown.view(), Qt::LeftButton, {}, pixel);
    // Stops the test here if the press was lost, because pressedAt[0] is read below and an empty
    // vector has no such element.
    ASSERT_EQ(pressedAt.size(), 1u);
    // Within a pixel: the offscreen platform's window frame shifts QTest's presses by one.
    const NSPoint expected = shown.clip().viewPointFromViewport(pixel);
    // A pixel covers fewer view points the further the view is zoomed in: at zoom 2 the tolerance
    // is 1.01 / 2 = 0.505 points. The extra hundredth leaves room for rounding.
    const double pixelInView = 1.01 / shown.tab().zoomFactor();
    EXPECT_NEAR(pressedAt[0].x, expected.x, pixelInView);
    EXPECT_NEAR(pressedAt[0].y, expected.y, pixelInView);

    // The back button is no middle button: no pan, no tool.
    QTest::mousePress(&shown.view(), Qt::BackButton, {}, pixel);
    QTest::mouseRelease(&shown.view(), Qt::BackButton, {}, pixel);
    EXPECT_EQ(pressedAt.size(), 1u);
    EXPECT_EQ(appCommands().currentCommand(), tool);
}

TEST_F(GraphicViewEvents, ADoubleClickBesideTheSelectionDoesNothing)
{
    const auto shape = addShape({{0, 0, 0}, {10, 10}});
    // The shape covers 0 to 10 in both directions, so (200, 200) is well clear of it and the press
    // cannot count as one on the selection.
    const NSPoint beside = displayOf({200, 200, 0});

    // The last two arguments are the modifier flags and the click count, so this is a double click
    // with no modifier held.
    shown.view().mouseDown(shown.event(EventType::LeftMouseDown, beside, 0, 2));
    EXPECT_EQ(tool->runs, 1) << "without a selection a double click is a click";

    shown.view().selectManager()->replaceSelectedShapes({shape});
    // With a shape selected, a double click that misses it is swallowed, so the count must still
    // be 1 after this call. The single click that follows shows that the click count, not the
    // selection alone, makes the difference.
    shown.view().mouseDown(shown.event(EventType::LeftMouseDown, beside, 0, 2));
    EXPECT_EQ(tool->runs, 1);
    shown.view().mouseDown(shown.event(EventType::LeftMouseDown, beside, 0, 1));
    EXPECT_EQ(tool->runs, 2) << "a single click beside it is the tool's";
}

TEST_F(GraphicViewEvents, TheMiddleButtonPansOrFitsThePaperAndOtherButtonsDoNothing)
{
    // Observed as a plain tool: the real fit runs in the main window's view.
    appCommands().setUpCommandFromArray(
        {QVariantMap{{"className", "KRVCommand"}, {"commandName", "viewFitToPaperRect"}}});
    // At zoom 1 one view point is one screen pixel, so the drag distances below can be compared
    // directly with the movement of the centre.
    shown.showAt(1, {2000, 2000});

    // A double click with button number 3: had the view taken it for the middle button, the
    // current tool would have changed to the one that fits the paper.
    pf::Event back = shown.event(EventType::OtherMouseDown, shown.centre(), 0, 2);
    back.buttonNumber = 3;
    shown.view().otherMouseDown(back);
    EXPECT_EQ(appCommands().currentCommand(), tool);

    {
        const pf::ScriptedEvents scripted;
        // The drag and the release are queued before the press is sent, because the pan reads them
        // in its own loop inside otherMouseDown and ends at the release.
        shown.queue(EventType::OtherMouseDragged, {2030, 1990});
        shown.queue(EventType::OtherMouseUp, {2030, 1990});
        shown.view().otherMouseDown(shown.event(EventType::OtherMouseDown, {2000, 2000}));
    }
    // The hand goes from (2000, 2000) to (2030, 1990), and the centre moves the opposite way by
    // the same amount, to (1970, 2010), so the point that was grabbed stays under the pointer.
    EXPECT_NEAR(shown.centre().x, 2000 - 30, 1e-9) << "the sheet follows the hand";
    EXPECT_NEAR(shown.centre().y, 2000 + 10, 1e-9);
    EXPECT_FALSE(shown.view().isDragging());
    EXPECT_EQ(appCommands().currentCommand(), tool) << "a pan switches no tool";

    // The same middle button with a click count of 2 starts no pan. It makes the registered fit
    // command current, which is why the scripted tool has to be checked before this line.
    shown.view().otherMouseDown(shown.event(EventType::OtherMouseDown, shown.centre(), 0, 2));
    ASSERT_TRUE(appCommands().currentCommand());
    EXPECT_EQ(appCommands().currentCommand()->commandName(), QStringLiteral("viewFitToPaperRect"));
}

TEST_F(GraphicViewEvents, MovesReachTheToolOnlyWhileTheWindowTakesThem)
{
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{0, 0, 0}, {10, 10}});
    rectangle->setLayerItem(shown.layers[0]);
    rectangle->setSectionItem(shown.section);
    rectangle->makeRealBounds();
    shown.section->addShapes({rectangle});
    // The rectangle's left edge runs from (0, 0) to (0, 10), so (0, 5) is its middle, as far from
    // both corners as an edge point can be.
    shown.showAt(2, displayOf({0, 5, 0}));
    tool->setHighlightType(1); // straight segments
    // The same move is sent twice with just the window's flag changed in between, so a difference
    // in the highlight can come from nothing but that flag.
    const auto moveOntoTheEdge = [&] {
        const NSPoint p = displayOf({0, 5, 0});
        const QPointF local = shown.clip().viewportPointFromView(p);
        QMouseEvent move(QEvent::MouseMove, local, shown.windowPoint(p),
                         shown.view().mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent delivers the move before it returns, so the highlight can be checked on the
        // next line without running the event loop.
        QCoreApplication::sendEvent(&shown.view(), &move);
    };

    shown.window.setAcceptsMouseMovedEvents(false);
    moveOntoTheEdge();
    EXPECT_FALSE(shown.view().highlightPath());
    shown.window.setAcceptsMouseMovedEvents(true);
    moveOntoTheEdge();
    EXPECT_TRUE(shown.view().highlightPath()) << "the edge under the pointer is highlighted";
}

TEST_F(GraphicViewEvents, TabMovesTheFocusOnInsteadOfReachingTheView)
{
    QWidget* window = shown.view().window();
    QWidget next(window);
    // Tab needs somewhere to go: without a second widget in the window that accepts the focus, the
    // view could keep it even though the key was handled rightly.
    next.setFocusPolicy(Qt::StrongFocus);
    next.show();
    window->activateWindow();
    // Qt gives a widget the keyboard focus when its window is active, so hasFocus would be false
    // below if the test did not wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    shown.view().setFocus();
    ASSERT_TRUE(shown.view().hasFocus());
    QTest::keyClick(&shown.view(), Qt::Key_Tab);
    EXPECT_FALSE(shown.view().hasFocus());
}

// The registered keys reach their tools: "E" once beeped, its tool missing from the registry.
TEST_F(GraphicViewEvents, KeysChooseTheToolsOfTheShortCutTable)
{
    int beeps = 0;
    const pf::BeepHook previous = pf::setBeepHook([&beeps] { ++beeps; });
    const struct {
        const char* name;
        Qt::Key key;
        // A reference is enough here, since type_info objects live until the program ends.
        const std::type_info& tool;
    } rows[] = {
        {"changeCurrentLayer", Qt::Key_E, typeid(KRVChangeCurrentLayerCommand)},
        {"measurement", Qt::Key_Y, typeid(KRVMeasurementCommand)},
        {"select", Qt::Key_X, typeid(KRVSelectCommand)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starting each row from the scripted tool means a key that does nothing cannot pass on
        // the strength of the tool chosen in the row before.
        appCommands().setCurrentCommand(tool, nullptr);
        QTest::keyClick(&shown.view(), row.key);
        const auto current = appCommands().currentCommand();
        ASSERT_TRUE(current);
        EXPECT_EQ(current->commandName().toStdString(), row.name);
        // The name alone could belong to a tool of another class. typeid on the dereferenced
        // pointer gives the class of the object itself, so the registry's name and class are both
        // checked.
        EXPECT_EQ(typeid(*current), row.tool);
    }
    pf::setBeepHook(previous);
    EXPECT_EQ(beeps, 0);
}

TEST_F(GraphicViewEvents, OptionSwitchesToTheAlternateCursorOfATool)
{
    // The cursor stack is shared by the application. Its depth before the tool is set is the level
    // to which the end of the test unwinds it.
    const int depth = pf::CursorStack::depth();
    const auto eyedropper = std::make_shared<KRVEyedropperToolCommand>();
    appCommands().setCurrentCommand(eyedropper, nullptr);
    ASSERT_TRUE(pf::CursorStack::currentCursor());
    const int withTool = pf::CursorStack::depth();
    // Cursors are told apart here by their hot spots: the table further down puts the eyedropper's
    // at 0.056 of the image width and the fill bucket's at 0.2. Dereferencing is sound because the
    // assertion above found a current cursor.
    const auto cursorHotSpot = [] { return pf::CursorStack::currentCursor()->hotSpot(); };
    EXPECT_EQ(cursorHotSpot(), KRVCursor::eyedropperCursor().hotSpot());

    // Option goes down and up twice, so a view that pushed a cursor on each change instead of
    // replacing the top one would show up in the depth afterwards.
    for (int i = 0; i < 2; ++i) {
        shown.view().flagsChanged(shown.event(EventType::FlagsChanged, {}, pf::AlternateKeyMask));
        EXPECT_EQ(cursorHotSpot(), KRVCursor::fillBucketCursor().hotSpot());
        shown.view().flagsChanged(shown.event(EventType::FlagsChanged, {}, 0));
        EXPECT_EQ(cursorHotSpot(), KRVCursor::eyedropperCursor().hotSpot());
    }
    EXPECT_EQ(pf::CursorStack::depth(), withTool) << "Option never grows the cursor stack";

    // A tool without an alternate cursor keeps its own.
    appCommands().setCurrentCommand(tool, nullptr);
    // The cross shape is set after the tool, so it is what must remain when Option is pressed with
    // a tool that has nothing to switch to.
    pf::CursorStack::set(QCursor(Qt::CrossCursor));
    shown.view().flagsChanged(shown.event(EventType::FlagsChanged, {}, pf::AlternateKeyMask));
    EXPECT_EQ(pf::CursorStack::currentCursor()->shape(), Qt::CrossCursor);
    while (pf::CursorStack::depth() > depth)
        pf::CursorStack::pop();
}

TEST_F(GraphicViewEvents, TheWheelScrollsByStepsAndZoomsAboutThePointer)
{
    const struct {
        const char* name;
        quint64 flags;
        double deltaX, deltaY;
        int subtype;
        double zoom;     // after, from 2
        // Scrolling is by 48 screen points, and at zoom 2 that is 48 / 2 = 24 view points. The
        // rows that zoom leave this empty, since the origin has to move for the pointer's spot to
        // stay put.
        NSPoint shift;   // of the visible origin, in view points
        bool keepsPoint; // the point under the pointer stays on its pixel
        // The touchpad row expects a repaint although neither zoom nor origin changes, while
        // Option with just a sideways delta expects no repaint at all.
        bool redraws;
    } rows[] = {
        {"option without upright delta does nothing",
         pf::AlternateKeyMask,
         15,
         0,
         0,
         2,
         {},
         false,
         false},
        {"option down scrolls down", pf::AlternateKeyMask, 0, -15, 0, 2, {0, -24}, false, true},
        {"option up scrolls up", pf::AlternateKeyMask, 0, 15, 0, 2, {0, 24}, false, true},
        {"sideways only scrolls 48 screen points", 0, 15, 0, 0, 2, {-24, 0}, false, true},
        {"sideways the other way", 0, -15, 0, 0, 2, {24, 0}, false, true},
        {"a notch up zooms in by 1.25", 0, 0, 15, 0, 2.5, {}, true, true},
        {"a notch down zooms out by 0.8", 0, 0, -15, 0, 1.6, {}, true, true},
        {"a touchpad swipe does not zoom", 0, 0, 15, 1, 2, {}, false, true},
    };
    // The pointer lies off the centre on purpose. Going from zoom 2 to 2.5 about the centre would
    // carry it from 200 to 250 pixels beside the centre, so such a zoom fails the check on its
    // pixel.
    const NSPoint pointer{2100, 1950};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts again from zoom 2 at the same place, so the expected zooms are 2 * 1.25
        // = 2.5 and 2 * 0.8 = 1.6, whatever the row before it did.
        shown.showAt(2, {2000, 2000});
        // Lets the repaint caused by showAt happen before the counter is installed. Otherwise it
        // would be counted as the wheel's, and the row that expects no redraw would fail.
        QCoreApplication::processEvents();
        const NSRect before = shown.view().visibleRect();
        const QPointF pixel = shown.clip().viewportPointFromView(pointer);
        PaintCounter counter;
        shown.view().installEventFilter(&counter);
        pf::Event wheel = shown.event(EventType::ScrollWheel, pointer, row.flags);
        wheel.deltaX = row.deltaX;
        wheel.deltaY = row.deltaY;
        wheel.subtype = row.subtype;
        shown.view().scrollWheel(wheel);
        // Qt repaints from the event loop, not inside scrollWheel, so the counter has to stay
        // installed until the pending events have been handled.
        QCoreApplication::processEvents();
        shown.view().removeEventFilter(&counter);

        EXPECT_NEAR(shown.tab().zoomFactor(), row.zoom, 1e-9);
        const NSRect after = shown.view().visibleRect();
        if (row.keepsPoint) {
            const QPointF moved = shown.clip().viewportPointFromView(pointer);
            EXPECT_NEAR(moved.x(), pixel.x(), 1e-6);
            EXPECT_NEAR(moved.y(), pixel.y(), 1e-6);
        } else {
            EXPECT_NEAR(after.origin.x - before.origin.x, row.shift.x, 1e-6);
            EXPECT_NEAR(after.origin.y - before.origin.y, row.shift.y, 1e-6);
        }
        EXPECT_EQ(counter.paints > 0, row.redraws);
    }
}

TEST_F(GraphicViewEvents, AWheelInAGestureOrItsMomentumScrollsPlainly)
{
    shown.showAt(2, {2000, 2000});
    pf::Event wheel = shown.event(EventType::ScrollWheel, {2000, 2000});
    wheel.deltaY = 15;
    // Any other wheel event with this upright delta and no flags would zoom in, as the table above
    // shows. The nonzero momentum phase is what turns it into a scroll.
    wheel.momentumPhase = 1;
    shown.view().scrollWheel(wheel);
    EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), 2) << "momentum never zooms";
    EXPECT_GT(shown.centre().y, 2000) << "it scrolls up";

    // The phase goes back to 0 so that in the second half the gesture flag alone keeps the wheel
    // from zooming.
    wheel.momentumPhase = 0;
    shown.view().setBeginGesture(true);
    shown.view().scrollWheel(wheel);
    shown.view().setBeginGesture(false);
    EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), 2);
}

// Cursor rects belong to the registry's "select" tool.
struct CursorRects : GraphicViewEvents {
    CursorRects()
    {
        // The tool registered here is a plain KRVCommand, so the cursor rects cannot depend on the
        // class of the select tool, just on its being the one found under this name.
        appCommands().setUpCommandFromArray(
            {QVariantMap{{"className", "KRVCommand"}, {"commandName", "select"}}});
        select = appCommands().commandFromName(QStringLiteral("select"));
    }
    std::shared_ptr<KRVCommand> select;
};

TEST_F(CursorRects, OnlyTheSelectToolShowsTheKnobsOfOneShapeNotEdited)
{
    const auto first = addShape({{0, 0, 0}, {10, 10}});
    const auto second = addShape({{20, 0, 0}, {10, 10}});
    shown.showAt(2, displayOf({5, 5, 0}));
    KRVGraphicView& view = shown.view();
    // The view works out this tolerance for itself, and the two lists of rects are compared whole,
    // so the expression has to agree with the view's. At a scale factor of 1 it gives 3 *
    // 0.35277777777778 / 2, about 0.529.
    const double tolerance = 3 * 0.35277777777778 * shown.section->scaleFactor() / 2;

    view.selectManager()->replaceSelectedShapes({first});
    EXPECT_TRUE(view.cursorRects().isEmpty()) << "another tool is current";

    appCommands().setCurrentCommand(select, nullptr);
    // A change of the selection brings the rects up to date by itself in the steps below. After a
    // change of tool or of the edited shape the test asks for the update.
    view.resetCursorRects();
    EXPECT_EQ(view.cursorRects(), first->addCursorRectWithReal(tolerance));
    EXPECT_EQ(view.cursorRects().size(), 8);

    view.selectManager()->replaceSelectedShapes({first, second});
    EXPECT_TRUE(view.cursorRects().isEmpty()) << "two shapes have no resize rects";

    view.selectManager()->replaceSelectedShapes({first});
    EXPECT_FALSE(view.cursorRects().isEmpty());
    view.setEditingShape(first);
    view.didChangeCursorRects();
    EXPECT_TRUE(view.cursorRects().isEmpty()) << "nothing resizes while a shape is edited";
    view.setEditingShape(nullptr);
}

TEST_F(CursorRects, TheResizeCursorShowsOverAKnobAndTheTabsCursorElsewhere)
{
    const auto shape = addShape({{0, 0, 0}, {10, 10}});
    shown.showAt(2, displayOf({5, 5, 0}));
    // The cross is neither the bitmap resize cursor nor the default arrow, so seeing it proves
    // that the view took the tab's cursor.
    shown.window.sectionTabView().setDocumentCursor(QCursor(Qt::CrossCursor));
    appCommands().setCurrentCommand(select, nullptr);
    shown.view().selectManager()->replaceSelectedShapes({shape});
    // Calling front() on an empty list is undefined, so the test must stop here if no rects were
    // made.
    ASSERT_FALSE(shown.view().cursorRects().isEmpty());
    const NSRect knob = shown.view().cursorRects().front();
    const NSPoint onKnob{knob.origin.x + knob.size.width / 2, knob.origin.y + knob.size.height / 2};

    const auto moveTo = [&](NSPoint p) {
        const QPointF local = shown.clip().viewportPointFromView(p);
        QMouseEvent move(QEvent::MouseMove, local, shown.windowPoint(p),
                         shown.view().mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&shown.view(), &move);
    };
    moveTo(onKnob);
    EXPECT_EQ(shown.view().cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.view().cursor().hotSpot(), KRVCursor::resizeCursor().hotSpot());
    // The middle of the 10 by 10 shape is as far from its outline as a point inside can be, so it
    // lies over none of the knobs.
    moveTo(displayOf({5, 5, 0}));
    EXPECT_EQ(shown.view().cursor().shape(), Qt::CrossCursor);
}

TEST(Cursors, EachIsOneSharedCursorWithItsHotSpotOnItsImage)
{
    const struct {
        const char* name;
        // Each row holds the accessor itself and not a cursor, so the loop can call it twice and
        // compare the addresses of the results.
        const QCursor& (*cursor)();
        double x, y; // fractions of the image from its top-left corner
    } rows[] = {
        {"mouse drag", &KRVCursor::mouseDragCursor, 0.1, 0},
        {"zoom in", &KRVCursor::zoomInCursor, 0.5, 0.5},
        {"zoom out", &KRVCursor::zoomOutCursor, 0.5, 0.5},
        {"creation", &KRVCursor::creationCursor, 0.5, 0.5},
        {"creation on snap", &KRVCursor::creationOnSnapCursor, 0.5, 0.5},
        {"resize", &KRVCursor::resizeCursor, 0.5, 0.5},
        {"dispose", &KRVCursor::disposeCursor, 0.5, 0.5},
        {"pointed hand", &KRVCursor::pointedHandCursor, 1.0 / 3, 0},
        {"select element", &KRVCursor::selectElementCursor, 1.0 / 3, 0},
        {"eyedropper, near its lower-left tip", &KRVCursor::eyedropperCursor, 0.056, 0.95},
        {"fill bucket", &KRVCursor::fillBucketCursor, 0.2, 0.95},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QCursor& cursor = row.cursor();
        EXPECT_EQ(&cursor, &row.cursor());
        // Without its image a cursor has no pixmap of a useful size, and the fractions checked
        // below would mean nothing, so the row must stop here.
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << "its bundle image is missing";
        const QSize size = cursor.pixmap().size();
        EXPECT_EQ(cursor.hotSpot(), KRVCursor::hotSpot(size, row.x, row.y));
        // Hot spots are whole pixels, so a fraction can be met just to within one: 0.1 of a 24
        // pixel image is 2.4, which no pixel position equals.
        EXPECT_NEAR(cursor.hotSpot().x(), size.width() * row.x, 1);
        EXPECT_NEAR(cursor.hotSpot().y(), size.height() * row.y, 1);
    }
    // The full fraction of 24 would give pixel 24, one beyond the last, which is 23. A hot spot
    // has to lie on the image, so it is held back to 23.
    EXPECT_EQ(KRVCursor::hotSpot({24, 24}, 1, 1), QPoint(23, 23)) << "never past the edge";
}

struct RubberBands : GraphicViewEvents {
    // At zoom 1 and centred on (2000, 2000), the view points used by these tests are also screen
    // distances, and the nearby ones are in view.
    RubberBands() { shown.showAt(1, {2000, 2000}); }
    // Lives as long as the test. As a member of the derived fixture it is destroyed before the
    // base destructor switches the tool back and empties the pump.
    pf::ScriptedEvents scripted;
};

// The corners may come in any order: a press at (2030, 2010) released at (1990, 1980) gives the
// origin (1990, 1980) and the size 40 by 30. The flag depends on the horizontal direction alone,
// and a release at the same x counts as not going right.
TEST_F(RubberBands, TheRectLoopAnswersTheDraggedRectAndWhetherItWentRight)
{
    const struct {
        const char* name;
        NSPoint press;
        std::vector<NSPoint> drags;
        NSPoint release;
        NSRect rect;
        bool fullContain;
    } rows[] = {
        {"a click is a zero rect at the point",
         {2000, 2000},
         {},
         {2000, 2000},
         {{2000, 2000}, {}},
         false},
        {"to the right takes only what is inside",
         {1990, 1980},
         {{2000, 2000}},
         {2030, 2010},
         {{1990, 1980}, {40, 30}},
         true},
        {"to the left takes what it touches",
         {2030, 2010},
         {{2000, 2000}},
         {1990, 1980},
         {{1990, 1980}, {40, 30}},
         false},
        {"straight up is not to the right",
         {2000, 1980},
         {{2000, 1990}},
         {2000, 2010},
         {{2000, 1980}, {0, 30}},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (NSPoint p : row.drags)
            shown.queue(EventType::LeftMouseDragged, p);
        // The release is queued last and ends the loop. The call below would otherwise have no
        // event on which to finish.
        shown.queue(EventType::LeftMouseUp, row.release);
        // Starts as the opposite of the expected answer, so the row fails if the loop leaves the
        // caller's flag untouched.
        bool fullContain = !row.fullContain;
        const NSRect rect = shown.view().rectRubberBandWithEvent(
            shown.event(EventType::LeftMouseDown, row.press), fullContain);
        EXPECT_NEAR(rect.origin.x, row.rect.origin.x, 1e-3);
        EXPECT_NEAR(rect.origin.y, row.rect.origin.y, 1e-3);
        EXPECT_NEAR(rect.size.width, row.rect.size.width, 1e-3);
        EXPECT_NEAR(rect.size.height, row.rect.size.height, 1e-3);
        EXPECT_EQ(fullContain, row.fullContain);
        EXPECT_FALSE(shown.view().isRubberBandVisible());
        EXPECT_FALSE(shown.view().isDragging());
        // The loop must read up to the release and leave nothing behind, or the next row would
        // begin with this row's events.
        EXPECT_EQ(pf::EventPump::shared().queuedCount(), 0);
    }
}

TEST_F(RubberBands, TheRectanglesDashMarchesThroughTenPhases)
{
    KRVGraphicView& view = shown.view();
    view.setIsRubberBandRect(true);
    view.setRubberBandStartPoint({1990, 1990});
    view.setRubberBandEndPoint({2010, 2010});
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Makes the image's painter the current graphics context for the rest of the test, and the
    // drawing calls below take their context from there.
    pf::GraphicsContext::Scope scope(painter, true);
    std::vector<double> phases;
    // Twelve drawings go two past the wrap. With dashes of 5 on and 5 off the pattern repeats
    // every 10, so ten steps of 1 bring it back to where it began and the march shows no jump.
    for (int i = 0; i < 12; ++i) {
        view.drawRubberBandRectInRect(*pf::GraphicsContext::current(), {{1980, 1980}, {40, 40}});
        phases.push_back(view.rubberBandPhase());
    }
    // The counter after each drawing: the eleventh starts again at 0.
    EXPECT_EQ(phases, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
}

TEST_F(RubberBands, TheBandIsDrawnDashedOverTheSheet)
{
    KRVGraphicView& view = shown.view();
    view.setIsRubberBandRect(true);
    view.setIsRubberBandVisible(true);
    view.setRubberBandStartPoint({1950, 1900});
    view.setRubberBandEndPoint({2050, 2100});
    const QImage picture = view.grab().toImage();
    // The sheet's colour is read in the middle of the band, 50 points from its left and right
    // edges, where no dash can reach.
    const QColor sheet =
        picture.pixelColor(shown.clip().viewportPointFromView({2000, 2000}).toPoint());
    // Along the band's left edge, away from its corners: 5 points on, 5 off.
    int marked = 0, counted = 0;
    // From 1920 to 2080 in steps of 0.5 there are 320 samples. Equal dashes and gaps mark about
    // 160 of them, between the limits of 80 and 240. A solid edge would mark 320 and a band not
    // drawn would mark 0.
    for (double y = 1920; y < 2080; y += 0.5, ++counted) {
        const QPoint pixel = shown.clip().viewportPointFromView({1950, y}).toPoint();
        marked += picture.pixelColor(pixel) != sheet;
    }
    EXPECT_GT(marked, counted / 4);
    EXPECT_LT(marked, counted * 3 / 4);
    view.setIsRubberBandVisible(false);
    // The same edge in a second picture, with the band hidden, must show the sheet's colour. This
    // ties the marks counted above to the band and not to something lying on the sheet.
    const QImage without = view.grab().toImage();
    EXPECT_EQ(without.pixelColor(shown.clip().viewportPointFromView({1950, 2000}).toPoint()),
              sheet);
}

TEST_F(RubberBands, TheTimerKeepsTheRectOnScreenUntilStopped)
{
    KRVGraphicView& view = shown.view();
    // Stopping is allowed before any start, so callers need not ask first whether a timer is
    // running.
    view.stopTimerToDrawRubberBandRect();
    EXPECT_FALSE(view.isTimerDoing()) << "stopping without a timer only hides the band";
    view.setIsRubberBandVisible(true);
    view.startTimerToDrawRubberBandRect();
    EXPECT_TRUE(view.isTimerDoing());
    // One call both ends the timer and hides the band, which was made visible separately before
    // the start.
    view.stopTimerToDrawRubberBandRect();
    EXPECT_FALSE(view.isTimerDoing());
    EXPECT_FALSE(view.isRubberBandVisible());
}

TEST_F(RubberBands, TheBandsPointSettersAreUndoneOnlyWhileRegistering)
{
    KRVGraphicView& view = shown.view();
    view.setRubberBandStartPoint({1, 2});
    view.setRubberBandEndPoint({3, 4});
    // Closes the group in which both setters registered, so the single undo that follows takes
    // back the start and the end together.
    shown.undo().endEventGroup();
    shown.undo().undo();
    EXPECT_EQ(view.rubberBandStartPoint(), NSPoint());
    EXPECT_EQ(view.rubberBandEndPoint(), NSPoint());

    {
        // The pause lasts to the end of this block. The setter still changes the point, but no
        // step is registered for it, which the two checks after the block tell apart.
        const pf::UndoRegistrationPause pause(&shown.undo());
        view.setRubberBandEndPoint({5, 6});
    }
    shown.undo().endEventGroup();
    EXPECT_EQ(view.rubberBandEndPoint(), (NSPoint{5, 6}));
    EXPECT_FALSE(shown.undo().canUndo()) << "a tool drawing its own band registers nothing";
}

TEST_F(RubberBands, ThePickLoopFixesTheStartAtTheReleaseAndTheEndAtTheNext)
{
    // Drags with the button held move nothing: the release fixes the start.
    shown.queue(EventType::LeftMouseDragged, {2010, 2000});
    shown.queue(EventType::LeftMouseDragged, {2020, 2000});
    // The first release settles the start at (2030, 2000), replacing the point passed in. The
    // later press at (2050, 2020) settles nothing, and the second release gives the end at (2060,
    // 2020).
    shown.queue(EventType::LeftMouseUp, {2030, 2000});
    shown.queue(EventType::MouseMoved, {2040, 2010});
    shown.queue(EventType::LeftMouseDown, {2050, 2020});
    shown.queue(EventType::LeftMouseDragged, {2055, 2020});
    shown.queue(EventType::LeftMouseUp, {2060, 2020});
    // The start goes in and comes out through the same variable: the loop reads it as the point to
    // begin from and overwrites it with the one picked.
    KRVPoint start = shown.inner({2000, 2000});
    KRVPoint end;
    bool copy = false;
    shown.view().lineRubberBandFromStartPoint(start, end, false, copy);
    EXPECT_TRUE(KRVEqualPoints(start, shown.inner({2030, 2000})));
    EXPECT_TRUE(KRVEqualPoints(end, shown.inner({2060, 2020})));
    EXPECT_FALSE(copy);
    EXPECT_FALSE(shown.view().isDragging());
    EXPECT_FALSE(shown.view().isRubberBandVisible());
}

TEST_F(RubberBands, ShiftSnapsTheAngleFromTheStartPassedInAndOptionOnlySetsTheCopyFlag)
{
    // A separate copy is needed because the loop overwrites start, and the expected angle has to
    // be measured from the point that was passed in.
    const KRVPoint passed = shown.inner({2000, 2000});
    // From the passed start this release lies 30 across and 3 up, an angle of about 5.7 degrees.
    // Shift brings it to 0, so the start keeps the passed y.
    shown.queue(EventType::LeftMouseUp, {2030, 2003}, pf::ShiftKeyMask);
    shown.queue(EventType::LeftMouseUp, {2060, 2010});
    KRVPoint start = passed;
    KRVPoint end;
    // Starts as true while neither release has Option held, so the check shows that the loop
    // leaves the flag alone rather than clearing it.
    bool copy = true;
    shown.view().lineRubberBandFromStartPoint(start, end, false, copy);
    const KRVPoint snapped =
        shown.view().snapMark()->snapOnAngle(passed, shown.inner({2030, 2003}));
    EXPECT_TRUE(KRVEqualPoints(start, snapped));
    EXPECT_NEAR(start.y, passed.y, 1e-9) << "3 points off level is level";
    EXPECT_TRUE(copy) << "the caller's flag is kept";

    shown.queue(EventType::LeftMouseUp, {2030, 2000});
    // Option is held on the release that gives the end. The flag is cleared beforehand, so the
    // loop itself must have set it.
    shown.queue(EventType::LeftMouseUp, {2060, 2010}, pf::AlternateKeyMask);
    copy = false;
    shown.view().lineRubberBandFromStartPoint(start, end, false, copy);
    EXPECT_TRUE(copy);
}

TEST_F(RubberBands, ARightClickEndsThePickOnlyWhenTheToolsMenuAskedToStop)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Stop"));
    bool stopFromMenu = false;
    int menusShown = 0;
    tool->menu = [&] {
        // The menu is modal; it closes itself once shown, as a chosen item would.
        QTimer::singleShot(0, &menu, [&] {
            ++menusShown;
            // This flag is how a menu choice tells the loop to finish. Closing the menu alone
            // means that nothing was chosen, and the pick goes on.
            tool->setStopAction(stopFromMenu);
            menu.close();
        });
        return &menu;
    };
    KRVPoint start, end;
    // The loop runs as the current tool's work because a right click inside it brings up that
    // tool's menu.
    tool->work = [&](const pf::Event*, KRVDrawingView* view) {
        bool copy = false;
        start = shown.inner({2000, 2000});
        static_cast<KRVGraphicView*>(view)->lineRubberBandFromStartPoint(start, end, false, copy);
    };

    shown.queue(EventType::LeftMouseUp, {2000, 2000});
    shown.queue(EventType::RightMouseDown, {2020, 2000});
    shown.queue(EventType::LeftMouseUp, {2040, 2000});
    // The work ignores its event, so none is needed. This first run leaves the stop flag false, so
    // the right click at (2020, 2000) is passed over and the release at (2040, 2000) gives the
    // end.
    tool->actionCommandWithEvent(nullptr, &shown.view());
    EXPECT_EQ(menusShown, 1);
    EXPECT_TRUE(KRVEqualPoints(end, shown.inner({2040, 2000}))) << "the pick went on";

    stopFromMenu = true;
    shown.queue(EventType::LeftMouseUp, {2000, 2000});
    shown.queue(EventType::RightMouseDown, {2020, 2000});
    shown.queue(EventType::LeftMouseUp, {2040, 2000});
    tool->actionCommandWithEvent(nullptr, &shown.view());
    EXPECT_EQ(menusShown, 2);
    EXPECT_TRUE(KRVEqualPoints(end, shown.inner({2020, 2000}))) << "the menu ended it";
    // The second run ended at the right click and left the release at (2040, 2000) unread, so it
    // is thrown away here.
    pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
}

// What a loop shows, taken from inside it when the right click's menu comes up.
struct LoopState {
    bool picture = false;
    // QImage's cacheKey changes when an image is made anew, so two different keys show that the
    // loop replaced its picture rather than keeping the old one.
    qint64 pictureKey = 0;
    // Empty while no picture is being moved or turned, which is different from a transform that
    // leaves the picture in place.
    std::optional<pf::AffineTransform> transform;
    bool band = false;
    bool moving = false;
    NSPoint bandStart;
    NSPoint bandEnd;
};

// Prepares a selected shape, whose picture the loops drag, and a tool menu used as a probe. The
// band, the picture and the moving flag are gone once a loop has ended, so they can be seen just
// from inside it, when a queued right click opens the menu.
struct DraggingImageLoops : RubberBands {
    DraggingImageLoops()
    {
        const auto shape = addShape({{-30, -30, 0}, {10, 10}});
        shown.view().selectManager()->replaceSelectedShapes({shape});
        // Each right click notes the view's state; the menu closes with nothing chosen.
        tool->menu = [this] {
            QTimer::singleShot(0, &menu, [this] {
                KRVGraphicView& view = shown.view();
                states.push_back({!view.draggingImage().isNull(), view.draggingImage().cacheKey(),
                                  view.draggingImageTransform(), view.isRubberBandVisible(),
                                  view.isMoving(), view.rubberBandStartPoint(),
                                  view.rubberBandEndPoint()});
                // False unless a test changes it, so a right click normally records the state and
                // lets the loop carry on.
                tool->setStopAction(stopAtMenu);
                menu.close();
            });
            return &menu;
        };
    }
    // Runs the loop as the current tool's work, as the tools do.
    void run(const std::function<void(KRVGraphicView&)>& loop)
    {
        // The work holds a reference to loop, which is good for as long as this call lasts. Each
        // run therefore installs its own work before starting the tool.
        tool->work = [&](const pf::Event*, KRVDrawingView* view) {
            loop(*static_cast<KRVGraphicView*>(view));
        };
        tool->actionCommandWithEvent(nullptr, &shown.view());
    }
    // Used after a normal ending, a stop from the menu and Escape alike: whichever way a loop
    // ends, it must clear the picture, its transform, the band and both flags.
    void expectEndedClean()
    {
        KRVGraphicView& view = shown.view();
        EXPECT_TRUE(view.draggingImage().isNull());
        EXPECT_FALSE(view.draggingImageTransform());
        EXPECT_FALSE(view.isRubberBandVisible());
        EXPECT_FALSE(view.isMoving());
        EXPECT_FALSE(view.isDragging());
    }
    // Goes the way the rotate loop does for a mouse position, from view point to inner point and
    // then to the snapped point. Expected values made this way hold even where a position snaps to
    // the selected shape.
    KRVPoint snapped(NSPoint p)
    {
        return shown.view().snapMark()->snappedPointAtPoint(shown.inner(p), shown.view());
    }

    QMenu menu;
    bool stopAtMenu = false;
    std::vector<LoopState> states;
};

TEST_F(DraggingImageLoops, TheMovePictureFollowsTheMouseFromWhereTheLoopBegan)
{
    NSRect pictureRect;
    // Called to learn where the picture of the selection lies. The image is then cleared, so a
    // picture seen later must have been made by the loop itself.
    shown.view().makeDraggingImageToRect(pictureRect);
    shown.view().setDraggingImage(QImage());
    tool->setCommandCursor(QCursor(Qt::CrossCursor));

    shown.queue(EventType::MouseMoved, {2010, 2000});
    // The three right clicks are probes: one before the start is settled, one while the picture
    // moves, and one after the wheel.
    shown.queue(EventType::RightMouseDown, {2010, 2000});
    shown.queue(EventType::LeftMouseUp, {2005, 2000});
    shown.queue(EventType::MouseMoved, {2030, 1990});
    shown.queue(EventType::RightMouseDown, {2030, 1990});
    // The wheel makes the loop give up its current picture, and the move after it has a new one
    // made at the same mouse position. The keys of the second and third probe must therefore
    // differ.
    shown.queue(EventType::ScrollWheel, {2030, 1990});
    shown.queue(EventType::MouseMoved, {2030, 1990});
    shown.queue(EventType::RightMouseDown, {2030, 1990});
    shown.queue(EventType::LeftMouseUp, {2040, 1990}, pf::AlternateKeyMask);
    KRVPoint start = shown.inner({2000, 2000});
    KRVPoint end;
    bool copy = false;
    run([&](KRVGraphicView& view) {
        view.lineRubberBandWithDraggingImageFromStartPoint(start, end, false, copy);
    });

    // The probes are read by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_FALSE(states[0].picture) << "nothing moves before the start is fixed";
    EXPECT_FALSE(states[0].band);
    EXPECT_TRUE(states[0].moving) << "the knobs hide from the start";

    ASSERT_TRUE(states[1].picture);
    ASSERT_TRUE(states[1].transform);
    EXPECT_TRUE(states[1].band);
    // The band and the picture go by the way from the loop's start, not from the release
    // that fixed the start.
    // (Points pass through section coordinates, kept in single precision.)
    EXPECT_NEAR(states[1].bandStart.x, 2000, 2e-3);
    EXPECT_NEAR(states[1].bandStart.y, 2000, 2e-3);
    EXPECT_NEAR(states[1].bandEnd.x, 2030, 2e-3);
    EXPECT_NEAR(states[1].bandEnd.y, 1990, 2e-3);
    // The picture's corner is moved by the way from (2000, 2000) to (2030, 1990), which is +30 and
    // -10. Measured from the release at (2005, 2000) it would have been +25.
    const QPointF corner = states[1].transform->transformPoint({0, 0});
    EXPECT_NEAR(corner.x(), pictureRect.origin.x + 30, 2e-3);
    EXPECT_NEAR(corner.y(), pictureRect.origin.y - 10, 2e-3);

    ASSERT_TRUE(states[2].picture);
    EXPECT_NE(states[2].pictureKey, states[1].pictureKey) << "made afresh after the wheel";

    EXPECT_TRUE(KRVEqualPoints(start, shown.inner({2005, 2000})));
    EXPECT_TRUE(KRVEqualPoints(end, shown.inner({2040, 1990})));
    EXPECT_TRUE(copy);
    expectEndedClean();
    const std::optional<QCursor> cursor = pf::CursorStack::currentCursor();
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(pf::CursorStack::isSameCursor(*cursor, QCursor(Qt::CrossCursor)))
        << "the tool's own cursor while it moves";
}

TEST_F(DraggingImageLoops, TheRotateLoopTakesCentreFirstPointAndEndAndTurnsThePicture)
{
    // Shift does nothing before the centre; after it, it keeps the angle from the centre.
    shown.queue(EventType::LeftMouseUp, {2000, 2003}, pf::ShiftKeyMask);
    shown.queue(EventType::MouseMoved, {2030, 2000});
    shown.queue(EventType::RightMouseDown, {2030, 2000});
    // Neither a key press without a key code nor a mouse press settles a point. The first point
    // comes from the release that follows them.
    shown.queue(EventType::KeyDown, {2030, 2000});
    shown.queue(EventType::LeftMouseDown, {2030, 2000});
    shown.queue(EventType::LeftMouseUp, {2030, 2000}, pf::ShiftKeyMask);
    shown.queue(EventType::MouseMoved, {2000, 2040});
    shown.queue(EventType::RightMouseDown, {2000, 2040});
    shown.queue(EventType::LeftMouseUp, {1990, 2040}, pf::AlternateKeyMask);
    KRVPoint centre, first, end;
    bool copy = false;
    run([&](KRVGraphicView& view) {
        view.lineRubberBandForRotateCommandAtCenter(centre, first, end, copy);
    });

    const KRVPoint expectedCentre = snapped({2000, 2003});
    EXPECT_TRUE(KRVEqualPoints(centre, expectedCentre));
    // Built in the loop's order: the mouse position is snapped first, and then its angle from the
    // centre. From (2000, 2003) the release at (2030, 2000) is 3 points off level, and the angle
    // snap levels it.
    const KRVPoint expectedFirst =
        shown.view().snapMark()->snapOnAngle(expectedCentre, snapped({2030, 2000}));
    EXPECT_TRUE(KRVEqualPoints(first, expectedFirst));
    EXPECT_NEAR(first.y, centre.y, 1e-9) << "3 points off level is level";
    EXPECT_TRUE(KRVEqualPoints(end, snapped({1990, 2040})));
    EXPECT_TRUE(copy);

    ASSERT_EQ(states.size(), 2u);
    EXPECT_FALSE(states[0].picture) << "between the first two clicks only the band runs";
    EXPECT_TRUE(states[0].band);
    const NSPoint centreInView = displayOf(centre);
    EXPECT_EQ(states[0].bandStart, centreInView);
    // The band still runs to the mouse itself here, because Shift is not held on this move. The
    // levelled point appears at the release.
    EXPECT_EQ(states[0].bandEnd, displayOf(snapped({2030, 2000})));

    ASSERT_TRUE(states[1].picture);
    ASSERT_TRUE(states[1].transform);
    const NSPoint mouse = displayOf(snapped({2000, 2040}));
    EXPECT_EQ(states[1].bandStart, centreInView);
    EXPECT_EQ(states[1].bandEnd, mouse);
    // At zoom 1 the centre stays put and the first point turns onto the ray to the mouse.
    const QPointF fixed = states[1].transform->transformPoint({centreInView.x, centreInView.y});
    EXPECT_NEAR(fixed.x(), centreInView.x, 1e-6);
    EXPECT_NEAR(fixed.y(), centreInView.y, 1e-6);
    const NSPoint firstInView = displayOf(first);
    const QPointF turned = states[1].transform->transformPoint({firstInView.x, firstInView.y});
    // If nothing else snaps, the centre is (2000, 2003) and the first point (2030, 2003), so the
    // radius is 30. The mouse at (2000, 2040) is 37 away, and the first point must land at 2003 +
    // 37 * 30 / 37 = 2033 on the upright line through the centre.
    const double radius =
        std::hypot(firstInView.x - centreInView.x, firstInView.y - centreInView.y);
    const double toMouse = std::hypot(mouse.x - centreInView.x, mouse.y - centreInView.y);
    EXPECT_NEAR(turned.x(), centreInView.x + (mouse.x - centreInView.x) * radius / toMouse, 1e-6);
    EXPECT_NEAR(turned.y(), centreInView.y + (mouse.y - centreInView.y) * radius / toMouse, 1e-6);
    expectEndedClean();
}

TEST_F(DraggingImageLoops, AMenuChoiceThatStopsEndsTheTurnAtTheRightClick)
{
    stopAtMenu = true;
    shown.queue(EventType::LeftMouseUp, {2000, 2000});
    // After the centre has been given, this right click takes the place of the remaining clicks:
    // its position becomes the end and its Option key sets the copy flag.
    shown.queue(EventType::RightMouseDown, {2020, 2010}, pf::AlternateKeyMask);
    shown.queue(EventType::LeftMouseUp, {2040, 2000});
    // Unlike any point the queued events could give, so it reveals whether the loop wrote a first
    // point although none was picked.
    const KRVPoint untouched{-1, -1, 0};
    KRVPoint centre, first = untouched, end;
    bool copy = false;
    run([&](KRVGraphicView& view) {
        view.lineRubberBandForRotateCommandAtCenter(centre, first, end, copy);
    });
    EXPECT_TRUE(KRVEqualPoints(end, snapped({2020, 2010})));
    EXPECT_TRUE(KRVEqualPoints(first, untouched)) << "no first point was given";
    EXPECT_TRUE(copy) << "Option on the right click";
    expectEndedClean();
    pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
}

// The tools that pick points in the view's own loops end them on Escape and leave the
// selection where it was, with no undo step.
TEST_F(DraggingImageLoops, EscapeEndsTheMoveTurnAndMirrorOfTheSelection)
{
    const struct {
        const char* name;
        // A function rather than a ready tool, so the row's tool is built when its turn comes.
        std::function<std::shared_ptr<KRVCommand>()> make;
        // The turn needs two points, centre and first point, before the selection follows the
        // mouse. The move and the mirror need one.
        int clicksBeforeEscape; // releases fixing points before it
    } rows[] = {
        {"move", [] { return std::make_shared<KRVMoveByMouseCommand>(); }, 1},
        {"turn", [] { return std::make_shared<KRVRotateByMouseCommand>(); }, 2},
        {"mirror", [] { return std::make_shared<KRVMirrorByMouseCommand>(); }, 1},
    };
    const auto selected = shown.view().selectManager()->selectedFirstShape();
    ASSERT_TRUE(selected);
    const KRVRect before = selected->realBounds();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<KRVCommand> moving = row.make();
        for (int i = 0; i < row.clicksBeforeEscape; ++i)
            shown.queue(EventType::LeftMouseUp, {2000.0 + 20 * i, 2000});
        shown.queue(EventType::MouseMoved, {2050, 2020});
        // Built by hand because it has to carry a key code, which the queue helper takes no
        // argument for.
        pf::Event escape;
        escape.type = EventType::KeyDown;
        escape.keyCode = Qt::Key_Escape;
        pf::EventPump::shared().postEvent(escape);
        // A tool that missed the Escape would finish at this release, and the bounds or the undo
        // state would give it away. When Escape works, the release stays unread and is thrown away
        // at the end of the row.
        shown.queue(EventType::LeftMouseUp, {2060, 2030});
        const pf::Event press = shown.event(EventType::LeftMouseDown, {2000, 2000});
        moving->actionCommandWithEvent(&press, &shown.view());
        // Closes the undo group, so a step registered by the tool would show up in canUndo.
        shown.undo().endEventGroup();

        const KRVRect after = selected->realBounds();
        EXPECT_TRUE(KRVEqualPoints(after.origin, before.origin));
        EXPECT_EQ(after.size.width, before.size.width);
        EXPECT_EQ(shown.section->shapeManager()->allShapes().size(), 1u) << "no copy";
        EXPECT_FALSE(shown.undo().canUndo());
        expectEndedClean();
        pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
    }
}

// A document window as the user has it: the command box above the sheet, the line tool
// current with its value view in the box, the window active and the sheet holding the focus.
struct DrawingWindow : GraphicViewEvents {
    DrawingWindow()
    {
        // The tool is made directly and not taken from the registry, so its name has to be given
        // here.
        line->setCommandName(QStringLiteral("createLineByMouse"));
        auto* layout = new QVBoxLayout(&window);
        commandBox = new QWidget(&window);
        new QVBoxLayout(commandBox);
        menuBar = new QWidget(&window);
        menuBar->setFixedHeight(20);
        menuBar->installEventFilter(&menuBarPresses);
        layout->addWidget(menuBar);
        layout->addWidget(commandBox);
        // The scroll view moves out of its tab into this window. The destructor has to hand it
        // back, because a QWidget deletes its children when it is destroyed.
        shown.scroll().setParent(&window);
        layout->addWidget(&shown.scroll());
        window.resize(700, 600);
        window.show();
        window.activateWindow();
        // The focus checks need an active window. This is EXPECT because the ASSERT macros return
        // from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        shown.showAt(1, {2000, 2000});
        // The menus' items with the keys that choose tools: a key handed back to the sheet
        // meets them.
        for (const QString key :
             {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", ".", "="}) {
            auto* item = new QAction(&window);
            item->setShortcut(QKeySequence(key));
            // The key is captured by value, since the loop's string is gone by the time the item
            // fires.
            QObject::connect(item, &QAction::triggered, &window,
                             [this, key] { menuKeys.append(key); });
            window.addAction(item);
        }
        // The panel is given the command box before the tool is put in use, because use() places
        // the tool's value view in that box. The focus goes to the sheet last, after the fields
        // exist.
        panel().setCurrentDocument(nullptr, commandBox, &shown.view());
        use(line);
        shown.view().setFocus();
    }
    // The window is a member, destroyed after this body has run, so the scroll view must leave it
    // here or it would be deleted along with the window although the tab owns it.
    ~DrawingWindow() override
    {
        panel().mainWindowResigned();
        // The tab owns the scroll view.
        shown.scroll().setParent(nullptr);
    }
    static KRVCommandViewController& panel()
    {
        return KRVCommandViewController::sharedCommandViewController();
    }
    // The tool becomes current, its value view in the command box.
    void use(const std::shared_ptr<KRVCommand>& tool)
    {
        // The parameter hides the fixture's scripted tool of the same name. The tool is also kept
        // in current, which is what draw() runs.
        current = tool;
        appCommands().setCurrentCommand(tool, nullptr);
        panel().receiveCurrentCommandDidChange(tool);
    }
    // A key as the window delivers it, to the widget that has the focus then.
    static void key(int qtKey, const QString& text, QWidget* to)
    {
        // Posting does not deliver the key: it waits in the pump until a running loop reads it.
        // Keys meant for a drawing therefore have to be posted before draw() is called.
        pf::Event made;
        made.type = EventType::KeyDown;
        made.keyCode = qtKey;
        made.characters = text;
        made.widget = to;
        made.qtEvent = std::make_shared<QKeyEvent>(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        pf::EventPump::shared().postEvent(made);
    }
    // The current tool runs from a press on the sheet through the queued events.
    void draw()
    {
        // The call returns when the tool has ended, so the events ahead of it must include one
        // that ends it. Closing the undo group afterwards turns the figure into a step that can be
        // taken back.
        const pf::Event press = shown.event(EventType::LeftMouseDown, {2000, 2000});
        current->actionCommandWithEvent(&press, &shown.view());
        shown.undo().endEventGroup();
    }
    std::vector<std::shared_ptr<KRVShape>> shapes() const
    {
        const auto all = shown.section->shapeManager()->allShapes();
        return {all.begin(), all.end()};
    }
    // The length of the one line drawn; NaN when the sheet holds anything else.
    double onlyLineLength() const
    {
        const auto all = shapes();
        // The cast gives null for a shape of another class, and that also ends in NaN. A
        // comparison with NaN fails, so the length checks fail by themselves when the sheet does
        // not hold exactly one line.
        const auto made = all.size() == 1 ? std::dynamic_pointer_cast<KRVPolygon>(all[0]) : nullptr;
        return made ? KRVDistanceBetweenPoints(made->outLine()->pointAtIndex(0),
                                               made->outLine()->pointAtIndex(1))
                    : std::nan("");
    }

    // Counts the presses and releases that reach the menu bar.
    struct PressCounter : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress ||
                event->type() == QEvent::MouseButtonRelease)
                received.push_back(event->type());
            // False lets the event go on to the menu bar, so counting does not change what the
            // press does.
            return false;
        }
        std::vector<QEvent::Type> received;
    };

    std::shared_ptr<KRVCreateLineByMouseCommand> line =
        std::make_shared<KRVCreateLineByMouseCommand>();
    std::shared_ptr<KRVCommand> current;
    QWidget window;
    // The keys of the menu items that fired.
    QStringList menuKeys;
    QWidget* commandBox = nullptr;
    QWidget* menuBar = nullptr;
    PressCounter menuBarPresses;
};

// Regression: typing "40" while a line followed the mouse chose the tool of the short-cut
// "4", and the line went on following the mouse. The digits go to the length field, and
// Return takes them before it ends the line; the keys are the sheet's again after it.
TEST_F(DrawingWindow, ANumberTypedWhileDrawingGoesToTheToolsFirstField)
{
    pf::ScriptedEvents scripted;
    shown.queue(EventType::MouseMoved, {2030, 2000});
    // The first digit is aimed at the sheet, which hands it to the length field. The following
    // keys are aimed at the field, where the focus is by then.
    key(Qt::Key_4, QStringLiteral("4"), &shown.view());
    KRVRealTextField* length = panel().fieldForKey(QStringLiteral("length"));
    ASSERT_TRUE(length);
    key(Qt::Key_0, QStringLiteral("0"), length);
    key(Qt::Key_Return, QStringLiteral("\r"), length);
    draw();

    // The mouse stands 30 view points from the press, but the typed number decides: the line is 40
    // long.
    EXPECT_NEAR(onlyLineLength(), 40, 1e-9);
    EXPECT_EQ(appCommands().currentCommand(), line);
    EXPECT_EQ(QApplication::focusWidget(), &shown.view()) << "the focus came back";
    EXPECT_TRUE(menuKeys.isEmpty()) << menuKeys.join(u' ').toStdString();
}

// Regression: with the menus' items in the window, "5" typed while a line followed the mouse
// was handed back to the sheet, met the item of Rectangle by Numbers and ended the line. The
// start of a number goes to the first number field of every tool that has one, and Return
// takes it; the tool stays current.
TEST_F(DrawingWindow, ANumberTypedWhileDrawingGoesToTheFirstFieldOfEveryTool)
{
    const struct {
        const char* name;
        std::shared_ptr<KRVCommand> tool;
        const char* field;
        // The field shows the value written out anew and not the keys as typed, so \".5\" has to
        // come back as \"0.5\".
        const char* typed;
        double value;
        // Points fixed by a click before the number is typed.
        int clicks = 0;
    } rows[] = {
        {"line", std::make_shared<KRVCreateLineByMouseCommand>(), "length", "50", 50},
        {"rectangle", std::make_shared<KRVCreateRectangleByMouseCommand>(), "wF", ".5", 0.5},
        {"circle", std::make_shared<KRVCreateCircleByMouseCenterAndRadiusCommand>(), "radius",
         "250", 250},
        {"circle in a rectangle", std::make_shared<KRVCreateCircleByMouseOnRectCommand>(), "width",
         "30", 30},
        {"arc by two points and radius",
         std::make_shared<KRVCreateArcByMouseTwoPointsAndRadiusCommand>(), "radius", "40", 40, 1},
        {"star", std::make_shared<KRVCreateShapeOfStarByMouseCommand>(), "numberOfPoints", "7", 7},
        {"tilted rectangle", std::make_shared<KRVCreateTiltedRectangleByMouseCommand>(),
         "offsetDistance", "12", 12},
        // "1" and "2" are the double line's own keys until a number is being typed.
        {"double line", std::make_shared<KRVCreateDoubleLineByMouseCommand>(), "lineWidth", "512",
         512},
        {"double polyline", std::make_shared<KRVCreateDoublePolygonByMouseCommand>(), "lineWidth",
         "80", 80},
        {"text area", std::make_shared<KRVCreateTextByMouseCommand>(), "width", "60", 60},
        {"door swing", std::make_shared<KRVCreateDoorSwingByMouseCommand>(), "angleA", "30", 30},
        {"insulation", std::make_shared<KRVCreateInsulatorByMouseCommand>(), "insHeight", "60", 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        use(row.tool);
        menuKeys.clear();
        KRVRealTextField* field = panel().fieldForKey(QString::fromLatin1(row.field));
        ASSERT_TRUE(field);
        pf::ScriptedEvents scripted;
        // The arc's radius comes into play after one point has been given, so that row clicks at
        // (2040, 2000) first. The other rows have no clicks and skip this loop.
        for (int click = 0; click < row.clicks; ++click) {
            shown.queue(EventType::LeftMouseDown, {2040, 2000});
            shown.queue(EventType::LeftMouseUp, {2040, 2000});
        }
        shown.queue(EventType::MouseMoved, {2030, 2010});
        // The first key is typed on the sheet, the others where the focus then is.
        const QString typed = QString::fromLatin1(row.typed);
        // (Qt's codes of these keys are their characters.)
        key(typed[0].unicode(), typed.left(1), &shown.view());
        for (const QChar digit : typed.mid(1))
            key(digit.unicode(), digit, field);
        // Return commits the number in the field. The Escape queued after it, aimed at the sheet,
        // ends the tools that would go on drawing, and is discarded below if the tool had already
        // ended.
        key(Qt::Key_Return, QStringLiteral("\r"), field);
        key(Qt::Key_Escape, QStringLiteral("\x1b"), &shown.view());
        draw();
        pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);

        EXPECT_TRUE(menuKeys.isEmpty()) << menuKeys.join(u' ').toStdString();
        EXPECT_EQ(appCommands().currentCommand(), row.tool);
        EXPECT_EQ(field->text(), QString::number(row.value));
        EXPECT_DOUBLE_EQ(panel().doubleForKey(QString::fromLatin1(row.field)), row.value);
    }
}

// Keys typed faster than the focus moves all reach the window aimed at the sheet: the number
// goes on in the field it started in, and Return takes it there.
TEST_F(DrawingWindow, KeysQueuedForTheSheetBeforeTheFocusMovedMakeOneNumber)
{
    pf::ScriptedEvents scripted;
    shown.queue(EventType::MouseMoved, {2030, 2000});
    // All three keys name the sheet as their target, unlike in the tests above, so the field has
    // to be chosen by where the number began and not by the widget in the event.
    key(Qt::Key_5, QStringLiteral("5"), &shown.view());
    key(Qt::Key_0, QStringLiteral("0"), &shown.view());
    key(Qt::Key_Return, QStringLiteral("\r"), &shown.view());
    draw();

    EXPECT_NEAR(onlyLineLength(), 50, 1e-9);
    EXPECT_TRUE(menuKeys.isEmpty()) << menuKeys.join(u' ').toStdString();
}

// Escape typed into the field a number went to still drops the figure.
TEST_F(DrawingWindow, EscapeAfterATypedNumberDropsTheFigure)
{
    KRVRealTextField* length = panel().fieldForKey(QStringLiteral("length"));
    ASSERT_TRUE(length);
    pf::ScriptedEvents scripted;
    shown.queue(EventType::MouseMoved, {2030, 2000});
    key(Qt::Key_5, QStringLiteral("5"), &shown.view());
    key(Qt::Key_Escape, QStringLiteral("\x1b"), length);
    draw();

    // The sheet is empty, nothing can be undone and the line tool is still current: Escape drops
    // the figure and the number but not the tool.
    EXPECT_TRUE(shapes().empty());
    EXPECT_FALSE(shown.undo().canUndo());
    EXPECT_FALSE(shown.view().creatingShapes());
    EXPECT_EQ(appCommands().currentCommand(), line);
    EXPECT_EQ(QApplication::focusWidget(), &shown.view());
    EXPECT_TRUE(menuKeys.isEmpty()) << menuKeys.join(u' ').toStdString();
}

// While nothing is being drawn the digits are the tools' keys, and the field keeps its text.
TEST_F(DrawingWindow, ADigitWhileNothingIsDrawnIsNoValue)
{
    KRVRealTextField* length = panel().fieldForKey(QStringLiteral("length"));
    ASSERT_TRUE(length);
    const QString before = length->text();
    // keyClick sends the key by Qt's own route, shortcuts included, and no tool loop is running.
    // The digit therefore fires the menu item with the key 5 and does not reach the length field.
    QTest::keyClick(&shown.view(), Qt::Key_5, Qt::NoModifier);
    EXPECT_EQ(length->text(), before);
    EXPECT_EQ(menuKeys, QStringList{QStringLiteral("5")});
}

// Regression: Shift+C, then 3 typed on the sheet chose the polyline tool of the short-cut
// "3", and the two clicks meant for the copies drew a polyline. The copy count is given before
// the clicks: typed on the sheet while the copy tool waits, it goes to the Copies field, and
// Tab takes it.
TEST_F(DrawingWindow, ANumberTypedBeforeTheClicksGoesToTheFieldOfToolsThatNeedIt)
{
    // The tools are made before the table because its lambdas refer to them and read the accepted
    // value from the tool itself, not from the text in the field.
    const auto listCopy = std::make_shared<KRVListCopyByMouseCommand>();
    const auto offset = std::make_shared<KRVOffsetTransformateCommand>();
    const auto addEdge = std::make_shared<KRVAddEdgeByMouseCommand>();
    const struct {
        const char* name;
        std::shared_ptr<KRVCommand> tool;
        QString key;
        std::function<double()> taken;
    } rows[] = {
        {"Copy in a Row's count", listCopy, QStringLiteral("copyNumber"),
         [&] { return double(listCopy->divideCount()); }},
        {"Offset's distance", offset, QStringLiteral("offsetDistance"),
         [&] { return offset->offsetDistance(); }},
        {"Add Edge's first size", addEdge, QStringLiteral("edgeDistance1"),
         [&] { return addEdge->edgeDistance1(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        menuKeys.clear();
        use(row.tool);
        KRVRealTextField* field = panel().fieldForKey(row.key);
        ASSERT_TRUE(field);
        // A known old number makes the result clear: replacing it gives \"3\", while typing on
        // would give \"13\".
        field->setText(QStringLiteral("1"));
        QTest::keyClick(&shown.view(), Qt::Key_3, Qt::NoModifier);
        EXPECT_TRUE(menuKeys.isEmpty()) << menuKeys.join(u' ').toStdString();
        EXPECT_EQ(appCommands().currentCommand(), row.tool);
        EXPECT_EQ(field->text(), QStringLiteral("3")) << "the 3 replaces the number shown";
        ASSERT_EQ(QApplication::focusWidget(), field);
        // Typing changes just the text. Tab makes the tool take the number and moves the focus out
        // of the field.
        QTest::keyClick(field, Qt::Key_Tab, Qt::NoModifier);
        EXPECT_EQ(row.taken(), 3);
        EXPECT_NE(QApplication::focusWidget(), field);
    }
}

// Regression: with the Offset tool chosen and "5" typed, Escape left the keys in the Distance
// field, and X (the select tool's key) went on typing into it: "5x". Escape gives the keys
// back to the drawing, as it does by ending a running tool.
TEST_F(DrawingWindow, EscapeInTheFieldOfAToolThatIsNotRunningGivesTheKeysBack)
{
    const auto offset = std::make_shared<KRVOffsetTransformateCommand>();
    use(offset);
    KRVRealTextField* field = panel().fieldForKey(QStringLiteral("offsetDistance"));
    ASSERT_TRUE(field);
    QTest::keyClick(&shown.view(), Qt::Key_5, Qt::NoModifier);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), &shown.view());
    EXPECT_EQ(offset->offsetDistance(), 5) << "the field took its number as it let go";
    // The key goes to whichever widget has the focus. If Escape had left it in the field, the text
    // would now be \"5x\".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(field->text(), QStringLiteral("5"));
}

// Regression: Ctrl+Z while a polyline was being drawn took back the step before it with the
// figure still following the mouse, and as the tool records no steps meanwhile, that step's
// Redo was lost. The figure is dropped first, then the step taken back, and Redo brings it
// back.
TEST_F(DrawingWindow, UndoWhileDrawingDropsTheFigureThenTakesBackTheStepBefore)
{
    auto* undoItem = new QAction(&window);
    undoItem->setShortcut(QKeySequence::Undo);
    // performAfterRun holds the undo back until the running tool has ended. That gives the order
    // this test needs: the figure is dropped first, and then the earlier line is taken back.
    QObject::connect(undoItem, &QAction::triggered, &window,
                     [this] { appCommands().performAfterRun([this] { shown.undo().undo(); }); });
    window.addAction(undoItem);
    {
        pf::ScriptedEvents scripted;
        shown.queue(EventType::MouseMoved, {2030, 2000});
        // Return on the sheet, with no number typed, ends the line at the mouse. This is the
        // earlier step that the undo must take back.
        key(Qt::Key_Return, QStringLiteral("\r"), &shown.view());
        draw();
    }
    const double drawn = onlyLineLength();
    ASSERT_GT(drawn, 0);

    pf::ScriptedEvents scripted;
    shown.queue(EventType::MouseMoved, {2000, 2040});
    // Made by hand because key() builds its events without modifiers. The text is the control
    // character that Ctrl+Z produces.
    pf::Event undoKey;
    undoKey.type = EventType::KeyDown;
    undoKey.keyCode = Qt::Key_Z;
    undoKey.characters = QStringLiteral("\x1a");
    undoKey.modifierFlags = pf::modifierFlagsFromKeyboardModifiers(Qt::ControlModifier);
    undoKey.widget = &shown.view();
    undoKey.qtEvent = std::make_shared<QKeyEvent>(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier,
                                                  undoKey.characters);
    pf::EventPump::shared().postEvent(undoKey);
    // One more move after the undo: a figure still being drawn would go on following the mouse
    // here.
    shown.queue(EventType::MouseMoved, {2000, 2050});
    draw();
    pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);

    EXPECT_TRUE(shapes().empty()) << "the figure dropped and the line taken back";
    EXPECT_FALSE(shown.view().creatingShapes());
    ASSERT_TRUE(shown.undo().canRedo());
    shown.undo().redo();
    // The redone line must have the length measured before the undo, which shows that its step
    // came through the dropped figure whole.
    EXPECT_NEAR(onlyLineLength(), drawn, 1e-9);
}

// Regression: a short-cut typed while drawing chose its tool with the figure still
// following the mouse. It ends the figure, nothing added, and its tool is chosen after.
TEST_F(DrawingWindow, AShortCutWhileDrawingEndsTheFigureThenChoosesItsTool)
{
    pf::ScriptedEvents scripted;
    shown.queue(EventType::MouseMoved, {2030, 2000});
    key(Qt::Key_X, QStringLiteral("x"), &shown.view());
    // Had the key not ended the figure, this click would have placed the line's end and left a
    // shape on the sheet.
    shown.queue(EventType::LeftMouseDown, {2040, 2000});
    shown.queue(EventType::LeftMouseUp, {2040, 2000});
    draw();

    EXPECT_TRUE(shapes().empty());
    EXPECT_FALSE(shown.undo().canUndo());
    EXPECT_FALSE(shown.view().creatingShapes());
    ASSERT_TRUE(appCommands().currentCommand());
    EXPECT_EQ(appCommands().currentCommand()->commandName(), QStringLiteral("select"));
}

// Regression: a click on the menu bar while drawing fixed the figure's point there, and the
// menu did not open. The press ends the figure, nothing added, and reaches the menu bar after.
TEST_F(DrawingWindow, APressOutsideTheViewEndsTheFigureAndReachesItsWidget)
{
    const QPointF inView = shown.windowPoint({2030, 2000});
    // These events are sent straight to the widgets rather than queued, so they need a running
    // loop to arrive in. The timer fires once draw() is waiting for events.
    QTimer::singleShot(0, [&] {
        QMouseEvent move(QEvent::MouseMove, shown.view().mapFrom(&window, inView), inView,
                         window.mapToGlobal(inView), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&shown.view(), &move);
        // The menu bar is 20 high, so a point 10 down lies in its middle.
        const QPointF title(10, 10);
        // The buttons reported as held are the left one for the press and none for the release, as
        // Qt reports them for a real click.
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, title, menuBar->mapTo(&window, title),
                              menuBar->mapToGlobal(title), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(menuBar, &click);
        }
    });
    draw();
    EXPECT_TRUE(shapes().empty());
    EXPECT_FALSE(shown.view().creatingShapes());
    EXPECT_TRUE(menuBarPresses.received.empty()) << "not while the tool ran";
    // The press and release are passed on after the tool has returned, so the event loop has to
    // run until both have arrived, for at most ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menuBarPresses.received.size() == 2; }, 10000));
    EXPECT_EQ(menuBarPresses.received,
              (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
    EXPECT_EQ(appCommands().currentCommand(), line);
}

} // namespace
