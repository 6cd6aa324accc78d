/*
 * Tests pf::EventPump, from which tracking loops read input one event at a time through
 * nextEventMatchingMask. Events enter its queue by postEvent, from a ScriptedEvents scope, or from
 * Qt events that arrive while a call waits; what a loop leaves goes back to its widget once the
 * event loop runs again. The tests follow that path and then cover conversion, undo grouping,
 * deferred calls and cancelled tracking. The pump is one object for the process, so the fixture
 * empties it around each test. Timers play the user, because a waiting call runs the Qt event
 * loop.
 */
#include "platform/EventPump.h"
#include "platform/UndoManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using pf::Event;
using pf::eventMask;
using pf::EventPump;
using pf::EventType;
using pf::ScriptedEvents;

// Pins the value at compile time, so a renumbering of the event kinds that moves these bits stops
// the build.
static_assert(pf::LeftMouseUpOrDraggedMask == 0x44);

// A widget that notes the input events that reach it.
class RecordingWidget : public QWidget {
public:
    std::vector<QEvent::Type> received;
    // Of the mouse and wheel events received: the position in the widget and in the window.
    std::vector<std::pair<QPointF, QPointF>> pointerPositions;

protected:
    bool event(QEvent* event) override
    {
        // In Qt 6 mouse and wheel events both derive from QSinglePointEvent, so one cast serves
        // for them; key events do not and leave no position.
        if (auto* pointer = dynamic_cast<QSinglePointEvent*>(event))
            pointerPositions.emplace_back(pointer->position(), pointer->scenePosition());
        // Show, paint and focus events come through here as well and are left out, so that tests
        // can compare the list exactly.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            received.push_back(event->type());
            break;
        default:
            break;
        }
        // Passed on so that the usual handlers still run; MenuTitle needs this to get its
        // mousePressEvent.
        return QWidget::event(event);
    }
};

// A model value as the drawing model changes them: inverse first, then the change.
class PumpSlider : public std::enable_shared_from_this<PumpSlider> {
public:
    explicit PumpSlider(pf::UndoManager& undoManager) : m_undoManager(undoManager) {}
    int value() const { return m_value; }
    void setValue(int value)
    {
        // The old value is copied into the lambda before m_value changes; in the other order undo
        // would restore the new value. Undo goes through setValue too, and so registers an inverse
        // in its turn.
        m_undoManager.registerUndo(*this, [old = m_value](PumpSlider& s) { s.setValue(old); });
        m_value = value;
    }

private:
    // A reference, so the manager has to outlive the slider.
    pf::UndoManager& m_undoManager;
    int m_value = 0;
};

void sendMouseTo(QWidget& widget, QEvent::Type type, QPointF scenePos, Qt::MouseButton button,
                 Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
{
    // One point serves as both local and window position. For a child widget that is not its true
    // place, so tests with children look at the widget and the kind of event.
    QMouseEvent event(type, scenePos, scenePos, widget.mapToGlobal(scenePos), button, buttons,
                      modifiers);
    // sendEvent runs the application's event filters and the widget before it returns, which is
    // why the event can live on the stack.
    QCoreApplication::sendEvent(&widget, &event);
}

void sendKeyTo(QWidget& widget, QEvent::Type type, int key, const QString& text,
               Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent event(type, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &event);
}

// Sets the kind and the place and names no widget, unlike an event that came in through Qt.
Event pumpTestEvent(EventType type, QPointF location = {})
{
    Event event;
    event.type = type;
    event.locationInWindow = location;
    return event;
}

// Runs the event loop for a while, as the application does between user events.
void runEventLoopFor(int milliseconds)
{
    // Even 0 milliseconds gives the event loop a turn, in which the pump hands queued events back;
    // several tests rely on that.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each test starts and ends with an empty queue and no periodic events.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        // Periodic events are stopped first, or one more could be queued after the discard. The
        // last step lets what Qt has already posted run now and not in the next test.
        EventPump::shared().stopPeriodicEvents();
        EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
        QCoreApplication::processEvents();
    }
    EventPump& pump = EventPump::shared();
};

TEST_F(EventPumpTest, EventsOutsideTheMaskStayQueuedInOrder)
{
    // Within this scope a call that finds nothing answers none at once instead of waiting, which
    // is how the reads below come to an end.
    ScriptedEvents scripted;
    pump.postEvent(pumpTestEvent(EventType::LeftMouseDown, {1, 0}));
    pump.postEvent(pumpTestEvent(EventType::KeyDown));
    pump.postEvent(pumpTestEvent(EventType::LeftMouseDragged, {2, 0}));
    pump.postEvent(pumpTestEvent(EventType::MouseMoved, {3, 0}));
    pump.postEvent(pumpTestEvent(EventType::LeftMouseUp, {4, 0}));

    // The last argument, false, leaves the event where it is, so five are still queued. The press
    // and the key in front do not match and are passed over.
    const auto peeked = pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask, 0, false);
    ASSERT_TRUE(peeked);
    EXPECT_EQ(peeked->type, EventType::LeftMouseDragged);
    EXPECT_EQ(pump.queuedCount(), 5);

    const auto dragged = pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask);
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->type, EventType::LeftMouseDragged);
    EXPECT_EQ(dragged->locationInWindow, QPointF(2, 0));
    const auto up = pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, EventType::LeftMouseUp);
    EXPECT_FALSE(pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask));

    std::vector<EventType> rest;
    // Reads whatever the narrower mask left behind, to show that taking events from the middle did
    // not disturb the order of the others.
    while (const auto event = pump.nextEventMatchingMask(pf::AnyEventMask))
        rest.push_back(event->type);
    EXPECT_EQ(rest, (std::vector<EventType>{EventType::LeftMouseDown, EventType::KeyDown,
                                            EventType::MouseMoved}));
}

TEST_F(EventPumpTest, DiscardDropsOnlyTheKindsInTheMask)
{
    ScriptedEvents scripted;
    pump.postEvent(pumpTestEvent(EventType::KeyDown));
    pump.postEvent(pumpTestEvent(EventType::LeftMouseDragged));
    pump.postEvent(pumpTestEvent(EventType::KeyUp));
    // Masks combine with |. The two key events lie on either side of the drag, so the discard has
    // to go through the whole queue and not stop at the first event that does not match.
    pump.discardEventsMatchingMask(eventMask(EventType::KeyDown) | eventMask(EventType::KeyUp));
    EXPECT_EQ(pump.queuedCount(), 1);
    EXPECT_EQ(pump.nextEventMatchingMask(pf::AnyEventMask)->type, EventType::LeftMouseDragged);
}

TEST_F(EventPumpTest, EventPostedAtStartIsReadNext)
{
    ScriptedEvents scripted;
    pump.postEvent(pumpTestEvent(EventType::LeftMouseDown, {1, 0}));
    pump.postEvent(pumpTestEvent(EventType::LeftMouseUp, {2, 0}));
    const auto read = pump.nextEventMatchingMask(pf::AnyEventMask);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, EventType::LeftMouseDown);

    // true puts the event at the front, so the press at x = 1 is read again before the release at
    // x = 2.
    pump.postEvent(*read, true);
    EXPECT_EQ(pump.nextEventMatchingMask(pf::AnyEventMask)->locationInWindow, QPointF(1, 0));
    EXPECT_EQ(pump.nextEventMatchingMask(pf::AnyEventMask)->locationInWindow, QPointF(2, 0));
}

// An outer loop waits for the button to go up; code it runs waits for a key. The release
// arrives first but the inner call is served first: the outer one gets it after.
TEST_F(EventPumpTest, InnermostCallIsServedFirst)
{
    std::vector<std::string> log;
    int depthWhenUpArrived = 0;
    // Fires inside the outer wait and starts a second one, so the depth is 2 when the release
    // comes at 5 ms. The release does not match the inner mask and stays queued. The key at 20 ms
    // ends the inner call, and only when this function has returned can the outer call go on and
    // take the release.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(5, [&] {
            depthWhenUpArrived = pump.waitingDepth();
            log.push_back("up posted");
            pump.postEvent(pumpTestEvent(EventType::LeftMouseUp));
        });
        QTimer::singleShot(20, [&] {
            log.push_back("key posted");
            pump.postEvent(pumpTestEvent(EventType::KeyDown));
        });
        const auto key = pump.nextEventMatchingMask(eventMask(EventType::KeyDown), 5.0);
        log.push_back(key ? "inner got key" : "inner got none");
        // The inner call has ended, while the outer one still waits further down the stack.
        EXPECT_EQ(pump.waitingDepth(), 1);
    });

    // Five seconds is just a limit that keeps a failure from hanging; the events come within some
    // 20 ms.
    const auto up = pump.nextEventMatchingMask(eventMask(EventType::LeftMouseUp), 5.0);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, EventType::LeftMouseUp);
    log.push_back("outer got up");
    EXPECT_EQ(depthWhenUpArrived, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"up posted", "key posted", "inner got key",
                                             "outer got up"}));
    EXPECT_EQ(pump.waitingDepth(), 0);
}

TEST_F(EventPumpTest, PeriodicEventsComeUntilStoppedOneAtATime)
{
    pump.startPeriodicEvents(0.01, 0.005);
    // Below zero, so that the first event passes the comparison; each later one has to be strictly
    // newer than the one before.
    double last = -1;
    for (int i = 0; i < 3; ++i) {
        const auto event = pump.nextEventMatchingMask(eventMask(EventType::Periodic));
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type, EventType::Periodic);
        EXPECT_GT(event->timestamp, last);
        last = event->timestamp;
    }

    runEventLoopFor(40); // several periods pass unread
    // However many periods went by, one periodic event is queued, so a slow loop does not find a
    // backlog when it comes back.
    EXPECT_EQ(pump.queuedCount(), 1);

    pump.stopPeriodicEvents();
    // Stopping also takes the unread event out of the queue. The wait and the timed call after it
    // show that no other follows.
    EXPECT_EQ(pump.queuedCount(), 0);
    runEventLoopFor(20);
    EXPECT_EQ(pump.queuedCount(), 0);
    EXPECT_FALSE(pump.nextEventMatchingMask(eventMask(EventType::Periodic), 0.02));
}

TEST_F(EventPumpTest, TimeoutEndsAWaitWithNone)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(pump.nextEventMatchingMask(pf::AnyEventMask, 0.02));
    // The bound is lower than the 20 ms asked for, as a Qt timer may end a little early.
    EXPECT_GE(clock.elapsed(), 15);
}

// A poll delivers what is pending (here a posted mouse event) before it answers.
TEST_F(EventPumpTest, PollTakesPendingInput)
{
    RecordingWidget widget;
    // QCoreApplication::postEvent takes ownership, hence the heap. The event lies in Qt's own
    // queue, not the pump's, until the poll lets Qt deliver it.
    QCoreApplication::postEvent(
        &widget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(7, 8), QPointF(7, 8),
                                 QPointF(7, 8), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    const auto down = pump.nextEventMatchingMask(eventMask(EventType::LeftMouseDown), 0);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->locationInWindow, QPointF(7, 8));
    EXPECT_EQ(down->widget.data(), &widget);
    // The press was taken on its way, so the widget must not have seen it as well.
    EXPECT_TRUE(widget.received.empty());
}

TEST_F(EventPumpTest, RealInputIsTakenWhileACallWaitsAndTheRestHandedBack)
{
    RecordingWidget widget;
    widget.resize(200, 100);
    // All four events arrive in one timer call while the pump waits. The right press, the wheel
    // and the key do not match the mask and are queued with their widget; the move with the left
    // button held becomes the drag that ends the wait.
    QTimer::singleShot(5, [&] {
        sendMouseTo(widget, QEvent::MouseButtonPress, {3, 4}, Qt::RightButton, Qt::RightButton);
        QWheelEvent wheel(QPointF(6, 7), widget.mapToGlobal(QPointF(6, 7)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&widget, &wheel);
        sendKeyTo(widget, QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
        sendMouseTo(widget, QEvent::MouseMove, {30, 40}, Qt::NoButton, Qt::LeftButton,
                    Qt::ShiftModifier);
    });
    QTimer::singleShot(15, [&] {
        sendMouseTo(widget, QEvent::MouseButtonRelease, {31, 41}, Qt::LeftButton, Qt::NoButton);
    });

    const auto dragged = pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask, 5.0);
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->type, EventType::LeftMouseDragged);
    EXPECT_EQ(dragged->locationInWindow, QPointF(30, 40));
    EXPECT_TRUE(dragged->isShiftDown());
    EXPECT_EQ(dragged->widget.data(), &widget);
    EXPECT_GT(dragged->timestamp, 0);
    const auto up = pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask, 5.0);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, EventType::LeftMouseUp);
    // The release was sent without modifiers, so Shift from the drag before it must not stick.
    EXPECT_EQ(up->modifierFlags, 0u);

    EXPECT_TRUE(widget.received.empty());
    // The right press, the wheel and the key, which the two reads passed over.
    EXPECT_EQ(pump.queuedCount(), 3);

    // Back in the event loop, the events the loop did not want reach the widget, where they
    // were, though later mouse events moved the device's point.
    runEventLoopFor(0);
    EXPECT_EQ(widget.received, (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::Wheel,
                                                          QEvent::KeyPress}));
    EXPECT_EQ(pump.queuedCount(), 0);
    // Two entries for three events, because a key has no position. The drag and the release are
    // missing as the loop took them.
    EXPECT_EQ(widget.pointerPositions,
              (std::vector<std::pair<QPointF, QPointF>>{{{3, 4}, {3, 4}}, {{6, 7}, {6, 7}}}));

    // With no call waiting, input passes.
    sendMouseTo(widget, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(widget.received.back(), QEvent::MouseMove);
    EXPECT_EQ(pump.queuedCount(), 0);
}

TEST_F(EventPumpTest, EventReadAndPostedBackGoesBackToItsWidget)
{
    RecordingWidget widget;
    QTimer::singleShot(0, [&] { sendKeyTo(widget, QEvent::KeyPress, Qt::Key_B, "b"); });
    const auto key = pump.nextEventMatchingMask(eventMask(EventType::KeyDown), 5.0);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->characters, QStringLiteral("b"));
    // The event read still names its widget, so putting it back lets the pump deliver it like one
    // that no loop ever took.
    pump.postEvent(*key, true);

    runEventLoopFor(0);
    EXPECT_EQ(widget.received, (std::vector<QEvent::Type>{QEvent::KeyPress}));
}

TEST_F(EventPumpTest, EventsOfADestroyedWidgetAreDropped)
{
    // On the heap, so that it can be destroyed while its key event is still queued.
    auto widget = std::make_unique<RecordingWidget>();
    QTimer::singleShot(0, [&] {
        sendKeyTo(*widget, QEvent::KeyPress, Qt::Key_C, "c");
        // This is what the call below waits for. The key before it does not match and is the one
        // event left in the queue.
        pump.postEvent(pumpTestEvent(EventType::LeftMouseUp));
    });
    ASSERT_TRUE(pump.nextEventMatchingMask(eventMask(EventType::LeftMouseUp), 5.0));
    EXPECT_EQ(pump.queuedCount(), 1);
    widget.reset();

    runEventLoopFor(0);
    // The queued key has to be dropped once its widget is gone; sending it would go through a
    // dangling pointer.
    EXPECT_EQ(pump.queuedCount(), 0);
}

TEST_F(EventPumpTest, ShortcutKeysGoToTheWaitingCall)
{
    RecordingWidget widget;
    QTimer::singleShot(0, [&] {
        // Qt sends ShortcutOverride before it tries a shortcut. Accepting it makes the key come as
        // an ordinary KeyPress; otherwise Ctrl+Z could trigger a menu command in the middle of a
        // gesture.
        QKeyEvent shortcutOverride(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier,
                                   QStringLiteral("z"));
        // Starts out ignored, so the accepted state checked below must come from the pump.
        shortcutOverride.ignore();
        QCoreApplication::sendEvent(&widget, &shortcutOverride);
        EXPECT_TRUE(shortcutOverride.isAccepted());
        sendKeyTo(widget, QEvent::KeyPress, Qt::Key_Z, QStringLiteral("z"), Qt::ControlModifier);
    });
    const auto key = pump.nextEventMatchingMask(eventMask(EventType::KeyDown), 5.0);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->keyCode, Qt::Key_Z);
    EXPECT_EQ(key->modifierFlags, static_cast<quint64>(pf::CommandKeyMask));
}

// Qt 6.4 events of one pointing device share their window and global positions, so each
// row's event is made just before it is converted.
struct ConversionRow {
    const char* name;
    // Builds the event on demand, so it is fresh when its row is converted.
    std::function<std::shared_ptr<QEvent>()> makeEvent;
    // Empty for a Qt event that is no input and must convert to nothing.
    std::optional<EventType> type;
    QPointF location = {};
    quint64 modifierFlags = 0;
    int clickCount = 0;
    QString characters = {};
    double deltaY = 0;
};

std::function<std::shared_ptr<QEvent>()> mouseForRow(QEvent::Type type, Qt::MouseButton button,
                                                     Qt::MouseButtons buttons,
                                                     Qt::KeyboardModifiers modifiers = {})
{
    // Local and window positions differ, as in a child widget: the window's is kept.
    return [=] {
        // Local (1, 2), window (11, 22) and global (111, 222) all differ, so a mix-up of
        // coordinate systems shows in the expected (11, 22).
        return std::make_shared<QMouseEvent>(type, QPointF(1, 2), QPointF(11, 22),
                                             QPointF(111, 222), button, buttons, modifiers);
    };
}

// The arguments are kept by value, so the function can be called long after the table row was
// built.
template <class E, class... Args> std::function<std::shared_ptr<QEvent>()> eventForRow(Args... args)
{
    return [=] { return std::make_shared<E>(args...); };
}

TEST(EventPumpConversion, QtEventsBecomeEventsOfTheirKind)
{
    // The order of the rows matters, because the click count carries over from one conversion to
    // the next. The double click makes it 2, the drag and the release after it repeat the 2, and
    // the right press starts again at 1. A move with no button held counts 0.
    const std::vector<ConversionRow> rows = {
        {"left press",
         mouseForRow(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton),
         EventType::LeftMouseDown,
         {11, 22},
         0,
         1},
        {"double click counts two",
         mouseForRow(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton),
         EventType::LeftMouseDown,
         {11, 22},
         0,
         2},
        {"drag after it repeats the count",
         mouseForRow(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier),
         EventType::LeftMouseDragged,
         {11, 22},
         pf::ShiftKeyMask,
         2},
        {"release after it too",
         mouseForRow(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton),
         EventType::RightMouseUp,
         {11, 22},
         0,
         2},
        {"right press",
         mouseForRow(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton),
         EventType::RightMouseDown,
         {11, 22},
         0,
         1},
        {"move with right held",
         mouseForRow(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, Qt::ControlModifier),
         EventType::RightMouseDragged,
         {11, 22},
         pf::CommandKeyMask,
         1},
        {"move with middle held",
         mouseForRow(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton),
         EventType::OtherMouseDragged,
         {11, 22},
         0,
         1},
        {"move with no button",
         mouseForRow(QEvent::MouseMove, Qt::NoButton, Qt::NoButton,
                     Qt::AltModifier | Qt::MetaModifier),
         EventType::MouseMoved,
         {11, 22},
         pf::AlternateKeyMask | pf::ControlKeyMask,
         0},
        {"middle press",
         mouseForRow(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton),
         EventType::OtherMouseDown,
         {11, 22},
         0,
         1},
        {"middle release",
         mouseForRow(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton),
         EventType::OtherMouseUp,
         {11, 22},
         0,
         1},
        {"key with Ctrl",
         eventForRow<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier,
                                QStringLiteral("a")),
         EventType::KeyDown,
         {},
         pf::CommandKeyMask,
         0,
         QStringLiteral("a")},
        {"key release",
         eventForRow<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")),
         EventType::KeyUp,
         {},
         0,
         0,
         QStringLiteral("a")},
        {"Shift pressed alone sets its flag",
         eventForRow<QKeyEvent>(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier),
         EventType::FlagsChanged,
         {},
         pf::ShiftKeyMask},
        {"Shift released alone clears its flag",
         eventForRow<QKeyEvent>(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier),
         EventType::FlagsChanged,
         {},
         0},
        {"Ctrl pressed alone",
         eventForRow<QKeyEvent>(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier),
         EventType::FlagsChanged,
         {},
         pf::CommandKeyMask},
        {"Meta pressed alone is Control",
         eventForRow<QKeyEvent>(QEvent::KeyPress, Qt::Key_Meta, Qt::NoModifier),
         EventType::FlagsChanged,
         {},
         pf::ControlKeyMask},
        {"Alt pressed alone is Option",
         eventForRow<QKeyEvent>(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier),
         EventType::FlagsChanged,
         {},
         pf::AlternateKeyMask},
        {"wheel one notch up",
         eventForRow<QWheelEvent>(QPointF(1, 2), QPointF(111, 222), QPoint(), QPoint(0, 120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false),
         EventType::ScrollWheel,
         {1, 2},
         0,
         0,
         QString(),
         15},
        {"not input", eventForRow<QEvent>(QEvent::Enter), std::nullopt},
    };
    for (const ConversionRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto event = EventPump::eventFromQEvent(*row.makeEvent(), nullptr);
        ASSERT_EQ(event.has_value(), row.type.has_value());
        if (!event)
            continue;
        EXPECT_EQ(event->type, *row.type);
        // Qt's key events carry no position, so there is nothing to compare for them.
        if (event->type != EventType::KeyDown && event->type != EventType::KeyUp &&
            event->type != EventType::FlagsChanged) {
            EXPECT_EQ(event->locationInWindow, row.location);
        }
        // For a modifier key the flags give the state after the event, whatever Qt reports: Shift
        // pressed with NoModifier gives ShiftKeyMask, and Shift released with ShiftModifier gives
        // 0.
        EXPECT_EQ(event->modifierFlags, row.modifierFlags);
        EXPECT_EQ(event->clickCount, row.clickCount);
        EXPECT_EQ(event->characters, row.characters);
        // Qt gives wheel angles in eighths of a degree, so one notch of 120 becomes 120 / 8 = 15.
        EXPECT_EQ(event->deltaY, row.deltaY);
        // nullptr was passed for the widget, and the result does not hold on to the Qt event it
        // was made from.
        EXPECT_TRUE(event->widget.isNull());
        EXPECT_EQ(event->qtEvent, nullptr);
    }
}

// Qt pairs two presses by time and place alone; a key typed between them (a number into a
// tool's field) makes the second a click of its own, while a modifier held for it does not.
TEST_F(EventPumpTest, AKeyTypedBetweenTwoPressesMakesTheSecondAClickOfItsOwn)
{
    struct Row {
        const char* name;
        std::optional<int> key;
        // Milliseconds from the row's base. The presses come at 1000 and 1200, so 900 lies before
        // the pair and 1100 between them.
        quint64 keyTime = 0;
        int clickCount;
    };
    const std::vector<Row> rows = {
        {"no key between", std::nullopt, 0, 2},
        {"a digit between", Qt::Key_5, 1100, 1},
        {"Control+A between (its letter)", Qt::Key_A, 1100, 1},
        {"a key before the first press", Qt::Key_5, 900, 2},
        {"Shift held for the click", Qt::Key_Shift, 1100, 2},
    };
    RecordingWidget widget;
    // Timestamps are set by hand, so the outcome does not depend on how fast the test runs.
    const auto press = [](QEvent::Type type, quint64 time) {
        QMouseEvent event(type, QPointF(1, 2), QPointF(1, 2), QPointF(1, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(time);
        return EventPump::eventFromQEvent(event, nullptr);
    };
    quint64 base = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts ten seconds after the last, which keeps time rising and a key of one row
        // from falling between the presses of the next.
        base += 10000;
        if (row.key && row.keyTime < 1000) {
            QKeyEvent key(QEvent::KeyPress, *row.key, Qt::NoModifier);
            key.setTimestamp(base + row.keyTime);
            // Sent to the widget and not converted: the pump has to notice the key as it passes,
            // though no call is waiting.
            QCoreApplication::sendEvent(&widget, &key);
        }
        // The first press counts 1 in each row. The second one arrives as MouseButtonDblClick,
        // which is how Qt reports it, and shows whether the key in between broke the pair.
        ASSERT_EQ(press(QEvent::MouseButtonPress, base + 1000)->clickCount, 1);
        if (row.key && row.keyTime >= 1000) {
            QKeyEvent key(QEvent::KeyPress, *row.key, Qt::NoModifier);
            key.setTimestamp(base + row.keyTime);
            QCoreApplication::sendEvent(&widget, &key);
        }
        // Converted twice, as when a loop's queue hands it back to the widget.
        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(press(QEvent::MouseButtonDblClick, base + 1200)->clickCount, row.clickCount);
    }
}

TEST_F(EventPumpTest, ScriptedScopeAnswersNoneWithoutWaiting)
{
    // Should the scope not work, this ends the wait with an event, in its own time.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout,
                     [&] { pump.postEvent(pumpTestEvent(EventType::KeyDown)); });
    rescue.start(30000);

    EXPECT_FALSE(pump.isScripted());
    {
        ScriptedEvents scripted;
        EXPECT_TRUE(pump.isScripted());
        // No timeout is given and the queue is empty; outside a scripted scope such a call would
        // go on waiting.
        EXPECT_FALSE(pump.nextEventMatchingMask(pf::AnyEventMask));
    }
    EXPECT_TRUE(rescue.isActive()) << "answered before the rescue came";
    EXPECT_FALSE(pump.isScripted());
}

// A drag-tracking loop as a mouse-down handler writes it, fed a scripted gesture.
TEST_F(EventPumpTest, ScriptedDragDrivesATrackingLoop)
{
    ScriptedEvents scripted;
    // Queues a press at (10, 10), a drag for each listed point and a release at the last of them,
    // (30, 20). The move added after it has to survive the loop, which stops at the release.
    scripted.leftDrag({10, 10}, {{20, 15}, {30, 20}}, pf::ShiftKeyMask);
    scripted.mouse(EventType::MouseMoved, {40, 40});

    const auto down = pump.nextEventMatchingMask(eventMask(EventType::LeftMouseDown));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->clickCount, 1);
    EXPECT_TRUE(down->widget.isNull());
    std::vector<QPointF> dragged;
    std::optional<QPointF> releasedAt;
    while (const auto event = pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask)) {
        EXPECT_TRUE(event->isShiftDown());
        if (event->type == EventType::LeftMouseUp) {
            releasedAt = event->locationInWindow;
            break;
        }
        dragged.push_back(event->locationInWindow);
    }
    EXPECT_EQ(dragged, (std::vector<QPointF>{{20, 15}, {30, 20}}));
    EXPECT_EQ(releasedAt, QPointF(30, 20));
    EXPECT_EQ(pump.nextEventMatchingMask(pf::AnyEventMask)->type, EventType::MouseMoved);

    // Without drag points the release falls where the press was. The discard removes the press, so
    // the event read next is that release at (5, 5).
    scripted.leftDrag({5, 5}, {});
    pump.discardEventsMatchingMask(eventMask(EventType::LeftMouseDown));
    EXPECT_EQ(pump.nextEventMatchingMask(pf::AnyEventMask)->locationInWindow, QPointF(5, 5));
}

// The application quits while a loop waits: the wait ends with none, and so does every call
// after, or the loop would keep the program from ending. Quitting cannot be undone, so this
// runs in a process of its own.
void quitWhileAPumpWaits()
{
    EventPump& pump = EventPump::shared();
    bool waited = false;
    // Starts with a value, so an empty answer at the end must have come from the call.
    std::optional<Event> answer = Event{};
    // The wait begins inside the application's main loop, as in a running program, and the quit 20
    // ms later has to end both.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(20, [] { QCoreApplication::quit(); });
        answer = pump.nextEventMatchingMask(pf::AnyEventMask);
        waited = true;
    });
    QApplication::exec();
    // Without a timeout this would hang if the pump did not know that the application has quit.
    const bool noneAfterQuitting = !pump.nextEventMatchingMask(pf::AnyEventMask);
    // The parent process matches this text, so its wording has to stay in step with the death test
    // below.
    std::fprintf(stderr, "waited %d, answer %d, none after quitting %d\n", waited,
                 answer.has_value(), noneAfterQuitting);
    std::fflush(stderr);
    // Leaves at once, without static destructors or exit handlers, and carries the result in the
    // exit code.
    std::_Exit(waited && !answer && noneAfterQuitting ? 0 : 1);
}

TEST(EventPumpDeathTest, QuittingEndsWaits)
{
    // In this style the child runs the test program from its start rather than going on from a
    // fork, so Qt is set up anew in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitWhileAPumpWaits(), ::testing::ExitedWithCode(0),
                "waited 1, answer 0, none after quitting 1");
}

// A mouse-down handler registers a change, then tracks the drag in nested event loops fed by
// real mouse events, changing the value on every drag. All of it is one undo step, which
// stays open through the nested loops and closes once the outer event loop has control back.
TEST_F(EventPumpTest, TrackingLoopIsOneUndoStep)
{
    pf::UndoManager undo;
    auto slider = std::make_shared<PumpSlider>(undo);
    RecordingWidget widget;
    widget.resize(200, 100);

    int drags = 0;
    // -1 is no real level, so a step that never ran shows up.
    int levelAfterTracking = -1;
    int levelBackInOuterLoop = -1;
    bool canUndoInsideLoop = false;
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        // This first change opens the undo group that the changes made during the drag then join.
        slider->setValue(1);

        // Lives in this function's frame, which stays on the stack while the loop below waits.
        QTimer feeder;
        int step = 0;
        QObject::connect(&feeder, &QTimer::timeout, [&] {
            ++step;
            // Drags to x = 10, 20 and 30, then a release. Each drag adds 1, taking the value from
            // 1 to 4.
            if (step <= 3) {
                sendMouseTo(widget, QEvent::MouseMove, {10.0 * step, 5}, Qt::NoButton,
                            Qt::LeftButton);
            } else {
                sendMouseTo(widget, QEvent::MouseButtonRelease, {30, 5}, Qt::LeftButton,
                            Qt::NoButton);
                feeder.stop();
            }
        });
        feeder.start(5);

        while (const auto event = pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask, 5.0)) {
            if (event->type == EventType::LeftMouseUp)
                break;
            ++drags;
            slider->setValue(slider->value() + 1);
            canUndoInsideLoop = undo.canUndo();
        }
        // Still one group open: the nested event loops ran in between, but control has not yet
        // returned to the outer one.
        levelAfterTracking = undo.groupingLevel();
        // Runs after this handler has returned to the outer loop, by which time the group must be
        // closed.
        QTimer::singleShot(20, &outer, [&] {
            levelBackInOuterLoop = undo.groupingLevel();
            outer.quit();
        });
    });
    outer.exec();

    EXPECT_EQ(drags, 3);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_TRUE(canUndoInsideLoop);
    EXPECT_EQ(levelAfterTracking, 1);
    EXPECT_EQ(levelBackInOuterLoop, 0);
    EXPECT_TRUE(widget.received.empty());

    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    // One undo takes back the change made at the press and the three from the drags, from 4 to 0.
    EXPECT_EQ(slider->value(), 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST(EventPumpConversion, MouseEventsNameTheirButton)
{
    const struct {
        const char* name;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        // Left is 0, right 1, middle 2 and the back button 3. A move names no button of its own,
        // so the number comes from those held: the middle drag gives 2, and with nothing held it
        // is 0.
        int buttonNumber;
    } rows[] = {
        {"left press", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 0},
        {"right release", QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, 1},
        {"middle press", QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, 2},
        {"middle drag", QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, 2},
        {"back button", QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton, 3},
        {"move with no button", QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto event = mouseForRow(row.type, row.button, row.buttons)();
        const auto converted = EventPump::eventFromQEvent(*event, nullptr);
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->buttonNumber, row.buttonNumber);
    }
}

// A call deferred while a tracking loop waits comes after the loop, never inside it: not
// while its wait runs the event loop, nor between two of its calls.
TEST_F(EventPumpTest, DeferredCallsWaitUntilTrackingIsOver)
{
    QObject context;
    std::vector<std::string> log;
    // Nothing is being tracked, so the call runs before performWhenNotTracking returns.
    pump.performWhenNotTracking(&context, [&] { log.push_back("at once"); });
    EXPECT_EQ(log, std::vector<std::string>{"at once"});

    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        // The call is deferred 5 ms into the wait, just before a drag ends that wait. The loop
        // then waits again until 30 ms with the event loop running, and the deferred call has to
        // hold back there too; it is logged after "loop over".
        QTimer::singleShot(5, [&] {
            pump.performWhenNotTracking(&context, [&] { log.push_back("deferred"); });
            pump.postEvent(pumpTestEvent(EventType::LeftMouseDragged));
        });
        QTimer::singleShot(30, [&] { pump.postEvent(pumpTestEvent(EventType::LeftMouseUp)); });
        while (const auto event = pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask, 5.0)) {
            log.push_back(event->type == EventType::LeftMouseUp ? "up" : "drag");
            if (event->type == EventType::LeftMouseUp)
                break;
        }
        log.push_back("loop over");
        // Leaves the deferred call 20 ms in the outer loop before the test ends.
        QTimer::singleShot(20, &outer, &QEventLoop::quit);
    });
    outer.exec();
    EXPECT_EQ(log, (std::vector<std::string>{"at once", "drag", "up", "loop over", "deferred"}));
}

TEST_F(EventPumpTest, DeferredCallOfAGoneContextIsDropped)
{
    bool called = false;
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        {
            // Destroyed at the end of this block, while the call is still deferred and before the
            // outer loop could run it.
            QObject context;
            // Fires inside the wait below, where the call has to be deferred; made directly here,
            // it would run at once.
            QTimer::singleShot(
                0, [&] { pump.performWhenNotTracking(&context, [&] { called = true; }); });
            EXPECT_FALSE(pump.nextEventMatchingMask(pf::AnyEventMask, 0.02));
        }
        QTimer::singleShot(20, &outer, &QEventLoop::quit);
    });
    outer.exec();
    EXPECT_FALSE(called);
}

} // namespace

namespace {

// Escape read inside a tracking scope ends the tracking of every open scope, whatever kinds a
// call asks for; the events after it wait for the calls after the scopes.
TEST_F(EventPumpTest, EscapeEndsTheTrackingOfEveryOpenScope)
{
    ScriptedEvents scripted;
    Event escape = pumpTestEvent(EventType::KeyDown);
    escape.keyCode = Qt::Key_Escape;
    EXPECT_FALSE(pump.isTracking());
    {
        // Both scopes are open when Escape is read, and the cancelling has to reach this outer one
        // as well.
        pf::TrackingScope outer;
        pump.postEvent(pumpTestEvent(EventType::MouseMoved, {1, 0}));
        pump.postEvent(escape);
        pump.postEvent(pumpTestEvent(EventType::MouseMoved, {2, 0}));
        {
            pf::TrackingScope inner;
            EXPECT_TRUE(pump.isTracking());
            const auto first = pump.nextEventMatchingMask(eventMask(EventType::MouseMoved));
            ASSERT_TRUE(first);
            EXPECT_EQ(first->locationInWindow, QPointF(1, 0));
            // Asks for moves alone, and one is queued at x = 2, but Escape lies before it. The
            // call comes to the Escape first and answers none.
            EXPECT_FALSE(pump.nextEventMatchingMask(eventMask(EventType::MouseMoved)));
            EXPECT_TRUE(pump.isTrackingCancelled());
            // A cancelled scope no longer counts as tracking, though both are still open.
            EXPECT_FALSE(pump.isTracking());
        }
        EXPECT_TRUE(pump.isTrackingCancelled()) << "the outer scope's tracking is over too";
        // The move at x = 2 is still queued, but a read within the cancelled scope must not get
        // it.
        EXPECT_FALSE(pump.nextEventMatchingMask(pf::AnyEventMask));
    }
    // Leaving the outermost scope clears the state, so later reads work again.
    EXPECT_FALSE(pump.isTrackingCancelled());
    const auto rest = pump.nextEventMatchingMask(pf::AnyEventMask);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->locationInWindow, QPointF(2, 0)) << "Escape itself reaches nobody";
    EXPECT_EQ(pump.queuedCount(), 0);

    // Outside any scope Escape is a key like another.
    pump.postEvent(escape);
    EXPECT_EQ(pump.nextEventMatchingMask(pf::AnyEventMask)->keyCode, Qt::Key_Escape);
}

TEST_F(EventPumpTest, CancellingTheTrackingEndsAWaitingCall)
{
    pump.cancelTracking();
    EXPECT_FALSE(pump.isTrackingCancelled()) << "no scope, nothing to end";

    pf::TrackingScope tracking;
    // Fires from the event loop that the waiting call itself runs.
    QTimer::singleShot(5, [&] { pump.cancelTracking(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(pump.nextEventMatchingMask(pf::AnyEventMask, 30.0));
    // The call could have lasted 30 seconds, so ending before 20 shows that the cancelling ended
    // it, with room for a slow machine.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(tracking.isCancelled());
}

// A tool tracks the mouse in a view of a window that also holds a menu bar; a panel is a
// window of its own.
struct TrackedWindows {
    TrackedWindows()
    {
        view->setParent(&window);
        menuBar->setParent(&window);
        view->setGeometry(0, 30, 200, 100);
        menuBar->setGeometry(0, 0, 200, 30);
        // Without mouse tracking Qt drops moves with no button held before the widget gets them,
        // even those sent directly.
        for (QWidget* widget : {static_cast<QWidget*>(view), static_cast<QWidget*>(menuBar),
                                static_cast<QWidget*>(&panel)})
            widget->setMouseTracking(true);
    }
    // Becomes the parent of view and menuBar in the constructor, and so deletes them.
    QWidget window;
    RecordingWidget* view = new RecordingWidget;
    RecordingWidget* menuBar = new RecordingWidget;
    RecordingWidget panel;
};

// The loop reads the view's window and never the press on the menu bar, which ends it and
// reaches the menu bar, with its release, once the loop is over. The panel's own moves
// pass to it at once.
TEST_F(EventPumpTest, APressElsewhereEndsTheTrackingAndReachesItsWidgetAfter)
{
    TrackedWindows w;
    std::vector<QWidget*> read;
    std::vector<QEvent::Type> menuBarDuringTracking;
    std::vector<QEvent::Type> panelDuringTracking;
    bool cancelled = false;
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        {
            // Names the view, which tells the pump what counts as elsewhere: moves over the menu
            // bar in the same window are still read, but a press there is not.
            pf::TrackingScope tracking(w.view);
            QTimer::singleShot(5, [&] {
                sendMouseTo(*w.view, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
                sendMouseTo(*w.menuBar, QEvent::MouseMove, {6, 6}, Qt::NoButton, Qt::NoButton);
                sendMouseTo(w.panel, QEvent::MouseMove, {7, 7}, Qt::NoButton, Qt::NoButton);
            });
            QTimer::singleShot(15, [&] {
                sendMouseTo(*w.menuBar, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton,
                            Qt::LeftButton);
                sendMouseTo(*w.menuBar, QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton,
                            Qt::NoButton);
            });
            // Ends when a call answers none, here because the press on the menu bar cancels the
            // tracking.
            while (const auto event = pump.nextEventMatchingMask(pf::AnyEventMask, 30.0))
                read.push_back(event->widget.data());
            cancelled = pump.isTrackingCancelled();
            // Copied while the scope is still open, to tell what arrived during the tracking from
            // what was handed back later.
            menuBarDuringTracking = w.menuBar->received;
            panelDuringTracking = w.panel.received;
        }
        // Gives the outer loop time to hand the press and the release back to the menu bar.
        QTimer::singleShot(20, &outer, &QEventLoop::quit);
    });
    outer.exec();

    // The two moves in this window were read; the panel's went to the panel.
    EXPECT_EQ(read, (std::vector<QWidget*>{w.view, w.menuBar}));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(menuBarDuringTracking.empty());
    EXPECT_EQ(panelDuringTracking, std::vector<QEvent::Type>{QEvent::MouseMove});
    EXPECT_EQ(w.menuBar->received,
              (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
    EXPECT_TRUE(w.view->received.empty());
    EXPECT_EQ(pump.queuedCount(), 0);

    // With nothing held back any more, input passes again.
    sendMouseTo(*w.menuBar, QEvent::MouseMove, {8, 8}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.menuBar->received.back(), QEvent::MouseMove);
}

// On a busy machine the release that ends a gesture comes together with a press elsewhere:
// the loop reads the release, and the press ends the tracking only when the loop comes to it.
TEST_F(EventPumpTest, ThePressElsewhereEndsTheTrackingAfterWhatCameBeforeIt)
{
    TrackedWindows w;
    std::optional<EventType> first;
    // These start out opposite to what is expected, so a step that never ran fails the test.
    bool cancelledAfterFirst = true;
    bool second = true;
    bool cancelledAfterSecond = false;
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        {
            pf::TrackingScope tracking(w.view);
            QTimer::singleShot(5, [&] {
                // All three are sent in one timer call, so the press elsewhere is already there
                // when the waiting call takes the release.
                sendMouseTo(*w.view, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton,
                            Qt::NoButton);
                sendMouseTo(*w.menuBar, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton,
                            Qt::LeftButton);
                sendMouseTo(*w.menuBar, QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton,
                            Qt::NoButton);
            });
            if (const auto up = pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask, 30.0))
                first = up->type;
            cancelledAfterFirst = pump.isTrackingCancelled();
            // The press would match this mask. The call answers none all the same, since coming to
            // the press is what ends the tracking.
            second = pump.nextEventMatchingMask(pf::AnyEventMask, 30.0).has_value();
            cancelledAfterSecond = pump.isTrackingCancelled();
        }
        QTimer::singleShot(20, &outer, &QEventLoop::quit);
    });
    outer.exec();

    EXPECT_EQ(first, EventType::LeftMouseUp);
    EXPECT_FALSE(cancelledAfterFirst);
    EXPECT_FALSE(second);
    EXPECT_TRUE(cancelledAfterSecond);
    EXPECT_EQ(w.menuBar->received,
              (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
    EXPECT_EQ(pump.queuedCount(), 0);
}

// A window whose view has the keyboard and a field the focus can move to, as a tool's value
// view beside the sheet.
struct FocusedWindow {
    FocusedWindow()
    {
        for (RecordingWidget* widget : {view, field}) {
            // Given a parent before the window is shown, so both become visible along with it.
            widget->setParent(&window);
            widget->setFocusPolicy(Qt::StrongFocus);
        }
        window.show();
        view->setFocus();
    }
    QWidget window;
    RecordingWidget* view = new RecordingWidget;
    RecordingWidget* field = new RecordingWidget;
};

// Keys typed together while the program was busy were all aimed at the view that had the
// keyboard then. The first one read moves the focus into the field (as Tab does): those after
// it reach the field, whether the loop hands one on itself or the rest go back after it.
TEST_F(EventPumpTest, KeysHandedOnGoWhereTheFocusIsWhenTheirTurnComes)
{
    FocusedWindow w;
    // All three go to the view in one turn. The first call takes Tab, and the digits stay queued
    // with the view as their widget.
    QTimer::singleShot(0, [&] {
        sendKeyTo(*w.view, QEvent::KeyPress, Qt::Key_Tab, QStringLiteral("\t"));
        sendKeyTo(*w.view, QEvent::KeyPress, Qt::Key_5, QStringLiteral("5"));
        sendKeyTo(*w.view, QEvent::KeyPress, Qt::Key_0, QStringLiteral("0"));
    });
    const auto tab = pump.nextEventMatchingMask(eventMask(EventType::KeyDown), 5.0);
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->keyCode, Qt::Key_Tab);
    // Does by hand what Tab would do, while the digits are already queued.
    w.field->setFocus();

    const auto five = pump.nextEventMatchingMask(eventMask(EventType::KeyDown), 0);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->widget.data(), w.view) << "aimed where the focus was when it came";
    // The receiver comes from the present focus, not from the widget stored in the event.
    EXPECT_EQ(EventPump::keyReceiver(*five), w.field);
    // The 5 is handed on here and the 0 goes back through the event loop on the next line;
    // together they make the two presses the field must have.
    EXPECT_TRUE(pump.sendEventToWidget(*five));
    runEventLoopFor(0);

    EXPECT_EQ(w.field->received, (std::vector<QEvent::Type>{QEvent::KeyPress, QEvent::KeyPress}));
    EXPECT_TRUE(w.view->received.empty());
    EXPECT_EQ(pump.queuedCount(), 0);
}

// A menu title that opens its menu when pressed.
class MenuTitle : public RecordingWidget {
public:
    // A top-level popup with no parent, so it becomes the application's active popup when shown.
    QWidget menu{nullptr, Qt::Popup};

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        menu.setGeometry(0, 30, 80, 60);
        menu.show();
        event->accept();
    }
};

// A press on a menu title ends the tracking; the keys typed after it, to choose from the menu,
// reach the menu it opened once it has been handed back, as Qt gives an open menu the keys.
TEST_F(EventPumpTest, KeysAfterAPressThatOpensAMenuGoToTheMenu)
{
    FocusedWindow w;
    auto* title = new MenuTitle;
    title->setParent(&w.window);
    // The window is already visible, and a child added after that has to be shown by itself.
    title->show();
    RecordingWidget* menuItems = new RecordingWidget;
    menuItems->setParent(&title->menu);
    menuItems->setFocusPolicy(Qt::StrongFocus);
    // Done while the menu is still closed, so that the item is the popup's focus widget by the
    // time keys come.
    menuItems->setFocus();
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        {
            pf::TrackingScope tracking(w.view);
            QTimer::singleShot(5, [&] {
                // The press ends the tracking, and the release and the keys are held back behind
                // it. The keys are aimed at the view, which has the focus now. Once the scope is
                // over the press is delivered first and opens the menu, so the keys that follow
                // find it open.
                sendMouseTo(*title, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton,
                            Qt::LeftButton);
                sendMouseTo(*title, QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton,
                            Qt::NoButton);
                sendKeyTo(*w.view, QEvent::KeyPress, Qt::Key_Down, QString());
                sendKeyTo(*w.view, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
            });
            // The body is empty because the loop merely waits for the press to end the tracking.
            while (pump.nextEventMatchingMask(pf::AnyEventMask, 30.0)) {
            }
        }
        QTimer::singleShot(20, &outer, &QEventLoop::quit);
    });
    outer.exec();
    // Noted before the menu is closed, as closing it ends its time as the active popup; left open,
    // it could take the keys of later tests.
    const bool opened = QApplication::activePopupWidget() == &title->menu;
    title->menu.close();

    EXPECT_TRUE(opened);
    EXPECT_EQ(menuItems->received, (std::vector<QEvent::Type>{QEvent::KeyPress, QEvent::KeyPress}));
    EXPECT_TRUE(w.view->received.empty());
    EXPECT_EQ(pump.queuedCount(), 0);
}

} // namespace
