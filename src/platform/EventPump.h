#pragma once

#include "platform/ModalLoop.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QEvent;
class QEventLoop;
class QTimer;
class QWidget;

namespace pf {

class TrackingScope;

// Event kinds, numbered as the masks count them: the mask of a kind is 1 << kind.
enum class EventType : int {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    Periodic = 16,
    BeginGesture = 19,
    EndGesture = 20,
    ScrollWheel = 22,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
    Magnify = 30,
};

using EventMask = quint64;
constexpr EventMask eventMask(EventType type) noexcept
{
    return EventMask{1} << static_cast<int>(type);
}
inline constexpr EventMask AnyEventMask = ~EventMask{0};
// Left button up or dragged: what a drag-tracking loop waits for (0x44).
inline constexpr EventMask LeftMouseUpOrDraggedMask =
    eventMask(EventType::LeftMouseUp) | eventMask(EventType::LeftMouseDragged);

// Modifier flags of an event. Keys on Linux: Command is Ctrl, Option is Alt, Control is Meta.
enum ModifierFlag : quint64 {
    AlphaShiftKeyMask = 1u << 16,
    ShiftKeyMask = 1u << 17,     // 0x20000
    ControlKeyMask = 1u << 18,   // Meta
    AlternateKeyMask = 1u << 19, // Alt
    CommandKeyMask = 1u << 20,   // Ctrl
};

// One input event as a tracking loop sees it.
struct Event {
    EventType type = EventType::MouseMoved;
    // In the coordinates of the top-level window the event arrived in, y down, logical
    // pixels (QMouseEvent::scenePosition). Views convert it into their own coordinates.
    QPointF locationInWindow;
    quint64 modifierFlags = 0;
    // Seconds since the pump started.
    double timestamp = 0;
    int clickCount = 0;
    // Mouse events: 0 left, 1 right, 2 middle, higher for further buttons.
    int buttonNumber = 0;
    // Key events: the text typed and the Qt key code.
    QString characters;
    int keyCode = 0;
    // Key events: the number of the key pressed as the X11 and Wayland platforms give it (the
    // X key code, the same whatever the keyboard layout); 0 where the platform gives none.
    quint32 nativeScanCode = 0;
    // Scroll wheel: the angle delta in degrees. Subtype 0 is a mouse wheel (notches, no
    // pixel delta, no scroll phase), 1 a touchpad or another device that scrolls by pixels;
    // a momentum phase other than 0 marks the scrolling that goes on after the fingers left.
    double deltaX = 0;
    double deltaY = 0;
    int subtype = 0;
    int momentumPhase = 0;
    // Magnify: the change of scale the pinch asks for, positive to zoom in.
    double magnification = 0;
    // The widget the event was aimed at; null for scripted events.
    QPointer<QWidget> widget;
    // For an event the pump took from a widget, a copy of the Qt event: the pump hands it
    // back to the widget if no loop takes the event (after postEvent too). Null otherwise.
    // Its scene and global positions may follow later events of its pointing device (Qt
    // 6.4): use locationInWindow, or its position() in the widget.
    std::shared_ptr<const QEvent> qtEvent;

    bool isShiftDown() const { return modifierFlags & ShiftKeyMask; }
};

// The queue that tracking loops pull events from.
//
// A mouse-down handler that tracks a drag asks the pump for the next event of the kinds it
// wants (nextEventMatchingMask) and handles it itself, until the button goes up; nothing else
// sees those events. While a call waits, the pump runs a nested QEventLoop, so painting,
// timers and queued calls go on, and an event filter on the application takes the input
// events (mouse, keys, wheel) into the queue instead of letting them reach their widgets.
// Events outside the mask asked for stay in the queue in their order: a later call that
// wants them gets them, and once no loop is tracking any more (control is back in the
// outermost event loop) the pump hands the ones that came from widgets back to those
// widgets, in order.
//
// Calls nest: a loop may call code that runs a loop of its own; the innermost call is served
// first. Periodic events (startPeriodicEvents) are queued by a timer, at most one waiting at a
// time. postEvent puts an event in the queue, at the front when asked, which is how a loop
// hands back an event it read but does not handle.
//
// Scripted events. Tests (and scripts that drive the view) queue a whole gesture with
// postEvent inside a ScriptedEvents scope: while one is alive the pump never waits for real
// input, so a call that finds no matching event in the queue answers none at once instead of
// blocking, and no display is needed.
//
// Undo grouping: the undo manager's event group does not close inside the nested loop (see
// UndoManager), so everything one tracking loop does is one undo step.
//
// Tracking scopes. A tool that tracks the mouse in a view opens a TrackingScope for that
// view for as long as it works; its loops then read only what belongs to the view, and the
// user can end them early:
// - a mouse press elsewhere (another widget of the window, such as the menu bar, or another
//   window) is no event of the loops: the loops still read what came before it (on a busy
//   machine the release that ends the gesture may wait in the queue with it), it ends the
//   tracking when they come to it, and it reaches its widget once the loops are over,
//   followed by whatever input came after it, in order;
// - the pointer's moves, releases and wheel turns over other windows pass by the loops to
//   their widgets (their positions are not in the view's window); over the view's own window
//   the loops read them, so that a figure follows the mouse beyond the view and autoscrolls;
// - keys are the loops', wherever the window's keyboard focus is (the view or a field of the
//   tool's value view): the loops hand them on where they belong;
// - Escape ends the tracking, and cancelTracking ends it from code (another tool chosen, a
//   Cancel in the context menu).
// Once the tracking is ended every call inside the scope answers none at once, and
// isTrackingCancelled tells the tool to leave everything as it was. Events aimed at no widget
// (scripted ones) belong to every scope, and a scope for no widget takes every event.
class EventPump : public QObject {
    Q_OBJECT
public:
    // The application's pump; installs its event filter on the application on first use.
    static EventPump& shared();

    // The first queued event whose kind is in the mask, taken out of the queue (or left in it
    // when dequeue is false). When none is queued, waits up to timeoutSeconds for one (0: do
    // not wait; infinity: until one comes). None when the time runs out, when scripted events
    // are on and none matches, or when the application is quitting.
    std::optional<Event>
    nextEventMatchingMask(EventMask mask,
                          double timeoutSeconds = std::numeric_limits<double>::infinity(),
                          bool dequeue = true);

    // Queues an event: at the back, or at the front to be read next.
    void postEvent(const Event& event, bool atStart = false);
    // Drops the queued events whose kind is in the mask.
    void discardEventsMatchingMask(EventMask mask);
    // Hands an event a loop took from a widget to that widget now, as if no loop had taken
    // it; a key goes where a key typed now would (keyReceiver). False for an event that came
    // from no widget (a scripted one) or whose widget is gone.
    bool sendEventToWidget(const Event& event);
    // The widget a key taken from a widget goes to when it is handed on now, as Qt delivers
    // a key typed in the key's window: the keyboard grabber, the open popup, else the
    // window's focus widget (the widget the key was aimed at while the window has none).
    // Keys that came while the program was busy were all aimed at the focus of that time;
    // an earlier one handled since (a Tab, a press that opened a menu) may have moved it.
    // Null for a key aimed at no widget or one that is gone.
    static QWidget* keyReceiver(const Event& key);

    // Periodic events after delaySeconds, then every periodSeconds; a running series is
    // replaced.
    void startPeriodicEvents(double delaySeconds, double periodSeconds);
    void stopPeriodicEvents();

    // Runs the call once no tracking loop is waiting for events: at once when none is,
    // otherwise from the event loop after the outermost call has returned, in the order the
    // calls came. Work that must not happen in the middle of a gesture (announcing a new
    // tool) goes through here. A call whose context is gone by then is dropped.
    void performWhenNotTracking(QObject* context, std::function<void()> call);

    // Ends the tracking under way: every open tracking scope is ended, and the calls waiting
    // inside them answer none. Nothing without an open scope.
    void cancelTracking();
    // Whether a tracking scope is open and its tracking goes on.
    bool isTracking() const;
    // Whether the tracking of the innermost open scope was ended (Escape, a press elsewhere,
    // cancelTracking): the tool leaves everything as it was.
    bool isTrackingCancelled() const;

    // How many calls of nextEventMatchingMask are waiting now.
    int waitingDepth() const;
    // Whether scripted events are on.
    bool isScripted() const;
    // Queued events (tests).
    int queuedCount() const;

    // Converts a widget's input event; none for an event that is not input. The release and
    // drags after a press repeat its click count (2 after a double click). qtEvent stays null.
    static std::optional<Event> eventFromQEvent(const QEvent& event, QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ScriptedEvents;
    friend class TrackingScope;
    // Notes the time of a key typed anywhere (a short-cut too), for the click count.
    void noteKeyTyped(const QEvent& event);
    EventPump();
    ~EventPump() override;

    // A call of nextEventMatchingMask; a poll (timeout 0) has no loop.
    struct Waiter {
        EventMask mask = 0;
        QEventLoop* loop = nullptr;
        bool woken = false;
    };

    void attachToApplication();
    std::deque<Event>::iterator findFor(EventMask mask);
    std::optional<Event> take(EventMask mask, bool dequeue);
    bool hasMatch(EventMask mask);
    bool trackingTakes(const Event& event) const;
    bool trackingCaptures(const QWidget& widget, const QEvent& event) const;
    bool isHoldingBack() const;
    void leave(Waiter& waiter);
    void wakeInnermost();
    bool isQuitting() const;
    bool capture(QWidget* widget, const QEvent& event);
    void scheduleHandBack();
    void handBack();
    void scheduleDeferredCalls();
    void runDeferredCalls();
    void queuePeriodicEvent();
    double secondsSinceStart() const;

    std::deque<Event> m_queue;
    std::vector<Waiter*> m_waiting;       // innermost last
    std::vector<TrackingScope*> m_scopes; // innermost last
    // A press elsewhere that ended the tracking, until it is handed back: the input after it
    // is queued behind it, so that its widget gets the press before the release.
    std::shared_ptr<const QEvent> m_heldPress;
    int m_scripted = 0;
    bool m_quitting = false;
    const QEvent* m_handingBack = nullptr; // the copy being handed back passes the filter
    bool m_handBackScheduled = false;
    struct DeferredCall {
        QPointer<QObject> context;
        bool guarded = false; // made with a context, dropped once it is gone
        std::function<void()> call;
    };
    std::deque<DeferredCall> m_deferredCalls;
    bool m_deferredCallsScheduled = false;
    int m_clickCount = 1; // of the last press: its release and drags repeat it
    // Times (of the window system's clock) of the last single press and of the last key
    // typed: a key typed between two presses makes the second a click of its own.
    std::optional<quint64> m_singlePressTime;
    std::optional<quint64> m_keyTypedTime;
    QTimer* m_periodicTimer = nullptr;
    double m_periodSeconds = 0;
    QElapsedTimer m_clock;
};

// While alive, a tool tracks the mouse in the view (see EventPump): its loops read only the
// view's events, and Escape, a press elsewhere or EventPump::cancelTracking end them. Scopes
// nest; ending the tracking ends every open scope. The tracking is a loop run for the view
// (ModalLoopScope), from the tool's start to its end: closing the view's window ends the
// tracking, and the window goes once the tool has returned.
class TrackingScope {
public:
    explicit TrackingScope(QWidget* view = nullptr);
    ~TrackingScope();
    TrackingScope(const TrackingScope&) = delete;
    TrackingScope& operator=(const TrackingScope&) = delete;

    bool isCancelled() const { return m_cancelled; }

private:
    friend class EventPump;
    QPointer<QWidget> m_view;
    bool m_hasView = false;
    bool m_cancelled = false;
    ModalLoopScope m_running;
};

// While alive, the pump never waits for real input (see EventPump). Queue the events with
// EventPump::postEvent, or with the helpers here. Scopes nest.
class ScriptedEvents {
public:
    ScriptedEvents();
    ~ScriptedEvents();
    ScriptedEvents(const ScriptedEvents&) = delete;
    ScriptedEvents& operator=(const ScriptedEvents&) = delete;

    // Queues a mouse event of the kind at the window point with the modifiers; the other-button
    // kinds are the middle button's.
    ScriptedEvents& mouse(EventType type, QPointF locationInWindow, quint64 modifierFlags = 0);
    // A left press at from, drags through the points, a release at the last point (or at from
    // when there are none).
    ScriptedEvents& leftDrag(QPointF from, const std::vector<QPointF>& through,
                             quint64 modifierFlags = 0);
};

} // namespace pf
