#include "platform/EventPump.h"

#include "platform/KeyCharacters.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

namespace pf {

namespace {

// The flag a modifier key pressed alone changes; 0 for any other key.
quint64 pumpModifierKeyFlag(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return ShiftKeyMask;
    case Qt::Key_Control:
        return CommandKeyMask;
    case Qt::Key_Alt:
        return AlternateKeyMask;
    case Qt::Key_Meta:
        return ControlKeyMask;
    default:
        return 0;
    }
}

// Whether the platform's scan codes of key events are X key codes: the X11 and Wayland
// platforms give them; others give numbers of their own, or none.
bool pumpPlatformGivesKeyCodes()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

EventType pumpMouseEventType(const QMouseEvent& mouse)
{
    const bool down = mouse.type() != QEvent::MouseButtonRelease;
    if (mouse.type() == QEvent::MouseMove) {
        if (mouse.buttons() & Qt::LeftButton)
            return EventType::LeftMouseDragged;
        if (mouse.buttons() & Qt::RightButton)
            return EventType::RightMouseDragged;
        if (mouse.buttons() != Qt::NoButton)
            return EventType::OtherMouseDragged;
        return EventType::MouseMoved;
    }
    switch (mouse.button()) {
    case Qt::LeftButton:
        return down ? EventType::LeftMouseDown : EventType::LeftMouseUp;
    case Qt::RightButton:
        return down ? EventType::RightMouseDown : EventType::RightMouseUp;
    default:
        return down ? EventType::OtherMouseDown : EventType::OtherMouseUp;
    }
}

int pumpButtonNumber(const QMouseEvent& mouse)
{
    const Qt::MouseButton button = mouse.type() == QEvent::MouseMove
                                       ? Qt::MouseButton(int(mouse.buttons() & -mouse.buttons()))
                                       : mouse.button();
    switch (button) {
    case Qt::NoButton:
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default:
        // The further buttons in Qt's order (back, forward, ...) follow the middle one.
        return 2 + std::countr_zero(unsigned(button)) -
               std::countr_zero(unsigned(Qt::MiddleButton));
    }
}

// QTimer intervals are whole milliseconds in an int.
int pumpMilliseconds(double seconds)
{
    return static_cast<int>(std::clamp(std::ceil(seconds * 1000), 0.0, double(INT_MAX)));
}

// The copy of a captured event that goes back to its widget. Qt 6.4 shares a pointer event's
// scene and global positions with its device's current point, which later events of the
// device move (only position() is the event's own; delivery detaches a mouse event's point,
// not a wheel event's), so mouse and wheel events are built anew from their own position and
// the window location taken when they came. A wheel event's window position is its position
// in the widget then: QWheelEvent takes no other.
std::unique_ptr<QEvent> pumpHandBackCopy(const Event& event, QWidget& widget)
{
    const QEvent& original = *event.qtEvent;
    switch (original.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(original);
        auto copy = std::make_unique<QMouseEvent>(
            mouse.type(), mouse.position(), event.locationInWindow,
            widget.mapToGlobal(mouse.position()), mouse.button(), mouse.buttons(),
            mouse.modifiers(), mouse.pointingDevice());
        copy->setTimestamp(mouse.timestamp());
        return copy;
    }
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(original);
        auto copy = std::make_unique<QWheelEvent>(
            wheel.position(), widget.mapToGlobal(wheel.position()), wheel.pixelDelta(),
            wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
            wheel.source(), wheel.pointingDevice());
        copy->setTimestamp(wheel.timestamp());
        return copy;
    }
    default:
        return std::unique_ptr<QEvent>(original.clone());
    }
}

bool pumpIsEscape(const Event& event)
{
    return event.type == EventType::KeyDown && event.keyCode == Qt::Key_Escape;
}

bool pumpIsPress(EventType type)
{
    return type == EventType::LeftMouseDown || type == EventType::RightMouseDown ||
           type == EventType::OtherMouseDown;
}

bool pumpIsQtPress(const QEvent& event)
{
    return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
}

// Longer waits than a QTimer can time are waits without end.
constexpr double pumpLongestTimedWaitSeconds = INT_MAX / 1000.0;

void pumpWarnException(const char* where, const std::exception* exception)
{
    qWarning("pf::EventPump: exception in %s: %s; dropped", where,
             exception ? exception->what() : "unknown");
}

} // namespace

EventPump& EventPump::shared()
{
    // Owned by the application, so that it goes with it; a new application gets a new pump.
    static QPointer<EventPump> pump;
    if (!pump)
        pump = new EventPump;
    else if (!pump->parent())
        pump->attachToApplication(); // first used before the application was made
    return *pump;
}

EventPump::EventPump()
{
    m_clock.start();
    attachToApplication();
}

void EventPump::attachToApplication()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    setParent(app);
    app->installEventFilter(this);
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
        m_quitting = true;
        wakeInnermost();
    });
}

EventPump::~EventPump() = default;

double EventPump::secondsSinceStart() const
{
    return static_cast<double>(m_clock.nsecsElapsed()) / 1e9;
}

bool EventPump::isQuitting() const
{
    return m_quitting || QCoreApplication::closingDown() || !QCoreApplication::instance();
}

int EventPump::waitingDepth() const
{
    return static_cast<int>(m_waiting.size());
}

bool EventPump::isScripted() const
{
    return m_scripted > 0;
}

int EventPump::queuedCount() const
{
    return static_cast<int>(m_queue.size());
}

// The first queued event a call with the mask reads: of its kinds and, while a tool
// tracks, the view's; an Escape or a press elsewhere comes first when it came first.
std::deque<Event>::iterator EventPump::findFor(EventMask mask)
{
    const bool tracking = !m_scopes.empty();
    return std::find_if(m_queue.begin(), m_queue.end(), [&](const Event& event) {
        if (tracking && m_heldPress && event.qtEvent == m_heldPress)
            return true;
        if (!trackingTakes(event))
            return false;
        return (mask & eventMask(event.type)) || (tracking && pumpIsEscape(event));
    });
}

bool EventPump::hasMatch(EventMask mask)
{
    return findFor(mask) != m_queue.end();
}

std::optional<Event> EventPump::take(EventMask mask, bool dequeue)
{
    const auto found = findFor(mask);
    if (found == m_queue.end())
        return std::nullopt;
    // The press elsewhere stays queued for its widget.
    if (!m_scopes.empty() && m_heldPress && found->qtEvent == m_heldPress) {
        cancelTracking();
        return std::nullopt;
    }
    if (!m_scopes.empty() && pumpIsEscape(*found)) {
        m_queue.erase(found);
        cancelTracking();
        return std::nullopt;
    }
    if (!dequeue)
        return *found;
    Event event = std::move(*found);
    m_queue.erase(found);
    return event;
}

std::optional<Event> EventPump::nextEventMatchingMask(EventMask mask, double timeoutSeconds,
                                                      bool dequeue)
{
    if (m_quitting || QCoreApplication::closingDown() || isTrackingCancelled())
        return std::nullopt;
    if (auto event = take(mask, dequeue))
        return event;
    if (m_scripted > 0 || !QCoreApplication::instance() || isTrackingCancelled())
        return std::nullopt;

    Waiter waiter{mask};
    m_waiting.push_back(&waiter);
    const auto leaving = qScopeGuard([&] { leave(waiter); });
    // Whatever runs while the call waits (a script closing the window) must leave the caller's
    // loop, its view and its window as they are until the call has returned.
    const ModalLoopScope running;

    if (!(timeoutSeconds > 0)) {
        QCoreApplication::processEvents();
        return isQuitting() || isTrackingCancelled() ? std::nullopt : take(mask, dequeue);
    }

    QEventLoop loop;
    waiter.loop = &loop;
    bool timedOut = false;
    QTimer deadline;
    if (timeoutSeconds < pumpLongestTimedWaitSeconds) {
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        connect(&deadline, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        deadline.start(std::max(1, pumpMilliseconds(timeoutSeconds)));
    }
    for (;;) {
        waiter.woken = false;
        loop.exec();
        // Nothing else knows this loop: only QCoreApplication::exit ends it unasked, and it
        // ends every loop, so that tracking loops answer none and the application can quit.
        if (!waiter.woken && !timedOut)
            return std::nullopt;
        if (isQuitting() || isTrackingCancelled())
            return std::nullopt;
        if (auto event = take(mask, dequeue))
            return event;
        // The event that woke this call went to a call nested in the meantime.
        if (timedOut || m_scripted > 0 || isTrackingCancelled())
            return std::nullopt;
    }
}

void EventPump::leave(Waiter& waiter)
{
    std::erase(m_waiting, &waiter);
    if (!m_waiting.empty()) {
        wakeInnermost();
        return;
    }
    if (!m_deferredCalls.empty())
        scheduleDeferredCalls();
    const bool captured = std::any_of(m_queue.begin(), m_queue.end(),
                                      [](const Event& event) { return event.qtEvent != nullptr; });
    if (captured)
        scheduleHandBack();
}

// Only the innermost call is served: an event for an outer one waits until the calls inside
// it have returned, and leave() wakes the outer one then.
void EventPump::wakeInnermost()
{
    if (m_waiting.empty())
        return;
    Waiter& waiter = *m_waiting.back();
    if (!waiter.loop || waiter.woken)
        return;
    if (isQuitting() || m_scripted > 0 || isTrackingCancelled() || hasMatch(waiter.mask)) {
        waiter.woken = true;
        waiter.loop->quit();
    }
}

void EventPump::postEvent(const Event& event, bool atStart)
{
    if (atStart)
        m_queue.push_front(event);
    else
        m_queue.push_back(event);
    if (!m_waiting.empty())
        wakeInnermost();
    else if (event.qtEvent)
        scheduleHandBack();
}

void EventPump::discardEventsMatchingMask(EventMask mask)
{
    std::erase_if(m_queue, [mask](const Event& event) { return mask & eventMask(event.type); });
    if (!isHoldingBack())
        m_heldPress.reset();
}

void EventPump::cancelTracking()
{
    if (m_scopes.empty())
        return;
    for (TrackingScope* scope : m_scopes)
        scope->m_cancelled = true;
    wakeInnermost();
}

bool EventPump::isTracking() const
{
    return !m_scopes.empty() && !m_scopes.back()->m_cancelled;
}

bool EventPump::isTrackingCancelled() const
{
    return !m_scopes.empty() && m_scopes.back()->m_cancelled;
}

// Keys are the loops' wherever the focus is; a press only in the view itself; the rest of the
// pointer's events anywhere in the view's window, whose coordinates the loops read.
bool EventPump::trackingTakes(const Event& event) const
{
    if (m_scopes.empty())
        return true;
    const TrackingScope& scope = *m_scopes.back();
    if (!scope.m_hasView || !event.qtEvent)
        return true;
    switch (event.type) {
    case EventType::KeyDown:
    case EventType::KeyUp:
    case EventType::FlagsChanged:
    case EventType::Periodic:
        return true;
    default:
        break;
    }
    const QWidget* view = scope.m_view;
    const QWidget* widget = event.widget;
    if (!view || !widget)
        return false;
    if (pumpIsPress(event.type))
        return widget == view || view->isAncestorOf(widget);
    return widget->window() == view->window();
}

// What the filter takes from the widgets: every input while no tool tracks a view; while one
// does, the pointer's moves, releases and wheel over other windows pass to their widgets.
// Behind a held press everything is taken, to keep its order.
bool EventPump::trackingCaptures(const QWidget& widget, const QEvent& event) const
{
    if (m_scopes.empty() || isHoldingBack())
        return true;
    const TrackingScope& scope = *m_scopes.back();
    if (!scope.m_hasView)
        return true;
    if (event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease ||
        pumpIsQtPress(event))
        return true;
    const QWidget* view = scope.m_view;
    return view && widget.window() == view->window();
}

bool EventPump::isHoldingBack() const
{
    return m_heldPress && std::any_of(m_queue.begin(), m_queue.end(), [this](const Event& event) {
               return event.qtEvent == m_heldPress;
           });
}

void EventPump::startPeriodicEvents(double delaySeconds, double periodSeconds)
{
    if (!std::isfinite(delaySeconds) || delaySeconds < 0 || !std::isfinite(periodSeconds) ||
        periodSeconds <= 0) {
        qWarning("pf::EventPump::startPeriodicEvents: delay %g s or period %g s out of range; "
                 "ignored",
                 delaySeconds, periodSeconds);
        return;
    }
    if (!m_periodicTimer) {
        m_periodicTimer = new QTimer(this);
        m_periodicTimer->setTimerType(Qt::PreciseTimer);
        connect(m_periodicTimer, &QTimer::timeout, this, &EventPump::queuePeriodicEvent);
    }
    m_periodSeconds = periodSeconds;
    m_periodicTimer->start(pumpMilliseconds(delaySeconds));
}

void EventPump::stopPeriodicEvents()
{
    if (m_periodicTimer)
        m_periodicTimer->stop();
    discardEventsMatchingMask(eventMask(EventType::Periodic));
}

void EventPump::queuePeriodicEvent()
{
    try {
        // The first timeout ends the delay; the period follows.
        const int period = std::max(1, pumpMilliseconds(m_periodSeconds));
        if (m_periodicTimer->interval() != period)
            m_periodicTimer->setInterval(period);
        if (hasMatch(eventMask(EventType::Periodic)))
            return;
        Event event;
        event.type = EventType::Periodic;
        event.timestamp = secondsSinceStart();
        postEvent(event);
    } catch (const std::exception& exception) {
        pumpWarnException("the periodic timer", &exception);
    } catch (...) {
        pumpWarnException("the periodic timer", nullptr);
    }
}

void EventPump::noteKeyTyped(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride)
        return;
    const auto& key = static_cast<const QKeyEvent&>(event);
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        // Held for a click with a modifier, not typed.
        return;
    default:
        m_keyTypedTime = key.timestamp();
    }
}

bool EventPump::eventFilter(QObject* watched, QEvent* event)
{
    if (event == m_handingBack || !watched->isWidgetType())
        return false;
    noteKeyTyped(*event);
    if (m_waiting.empty() && !m_heldPress)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel: {
        auto* widget = static_cast<QWidget*>(watched);
        if (m_waiting.empty() && !isHoldingBack())
            return false;
        if (!trackingCaptures(*widget, *event) || !capture(widget, *event))
            return false;
        // Accepted, so that Qt does not offer it to the parent widgets too.
        event->accept();
        return true;
    }
    case QEvent::ShortcutOverride:
        if (m_waiting.empty())
            return false;
        // Claimed for the widget, so that no shortcut fires and the key press comes (and is
        // queued): a key typed while a loop tracks belongs to the loop.
        event->accept();
        return true;
    default:
        return false;
    }
}

bool EventPump::capture(QWidget* widget, const QEvent& event)
{
    try {
        std::optional<Event> converted = eventFromQEvent(event, widget);
        if (!converted)
            return false;
        converted->qtEvent.reset(event.clone());
        // A press elsewhere while a tool tracks: no event of its loops. It ends the
        // tracking once they have read what came before it (take), and waits in the queue
        // for the loops to be over.
        const bool elsewhere = !m_waiting.empty() && isTracking() && pumpIsPress(converted->type) &&
                               !trackingTakes(*converted);
        if (elsewhere && !isHoldingBack())
            m_heldPress = converted->qtEvent;
        postEvent(*converted);
        return true;
    } catch (const std::exception& exception) {
        pumpWarnException("the event filter", &exception);
    } catch (...) {
        pumpWarnException("the event filter", nullptr);
    }
    return false;
}

// Waits for a queued call: a tracking loop calls again and again with no call waiting in
// between but runs no event loop there, so the call comes only when the loop is over and
// control is back in the event loop (or in a later wait, which schedules it again).
void EventPump::scheduleHandBack()
{
    if (m_handBackScheduled)
        return;
    m_handBackScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_handBackScheduled = false;
            try {
                handBack();
            } catch (const std::exception& exception) {
                pumpWarnException("handing events back", &exception);
            } catch (...) {
                pumpWarnException("handing events back", nullptr);
            }
        },
        Qt::QueuedConnection);
}

void EventPump::performWhenNotTracking(QObject* context, std::function<void()> call)
{
    if (!call)
        return;
    m_deferredCalls.push_back({context, context != nullptr, std::move(call)});
    if (m_waiting.empty())
        runDeferredCalls();
}

// Like the hand-back: a queued call that finds a loop waiting leaves the calls for the
// leave() of the outermost wait to schedule again.
void EventPump::scheduleDeferredCalls()
{
    if (m_deferredCallsScheduled)
        return;
    m_deferredCallsScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_deferredCallsScheduled = false;
            runDeferredCalls();
        },
        Qt::QueuedConnection);
}

void EventPump::runDeferredCalls()
{
    while (m_waiting.empty() && !m_deferredCalls.empty()) {
        DeferredCall deferred = std::move(m_deferredCalls.front());
        m_deferredCalls.pop_front();
        if (deferred.guarded && !deferred.context)
            continue;
        try {
            deferred.call();
        } catch (const std::exception& exception) {
            pumpWarnException("a call deferred until tracking ended", &exception);
        } catch (...) {
            pumpWarnException("a call deferred until tracking ended", nullptr);
        }
    }
}

// One at a time from the front: a handed-back press may start a loop of its own, which then
// reads the events after it.
void EventPump::handBack()
{
    while (m_waiting.empty()) {
        const auto found = std::find_if(m_queue.begin(), m_queue.end(), [](const Event& event) {
            return event.qtEvent != nullptr;
        });
        if (found == m_queue.end())
            return;
        const Event event = std::move(*found);
        m_queue.erase(found);
        // The input held behind it reaches its widgets as it comes from here on.
        if (event.qtEvent == m_heldPress)
            m_heldPress.reset();
        sendEventToWidget(event);
    }
}

QWidget* EventPump::keyReceiver(const Event& key)
{
    QWidget* aimedAt = key.widget;
    if (!aimedAt)
        return nullptr;
    if (QWidget* grabber = QWidget::keyboardGrabber())
        return grabber;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* focus = aimedAt->window()->focusWidget();
    return focus ? focus : aimedAt;
}

bool EventPump::sendEventToWidget(const Event& event)
{
    if (!event.qtEvent)
        return false;
    const bool key =
        event.qtEvent->type() == QEvent::KeyPress || event.qtEvent->type() == QEvent::KeyRelease;
    const QPointer<QWidget> widget = key ? keyReceiver(event) : event.widget.data();
    if (!widget)
        return false;
    const std::unique_ptr<QEvent> copy = pumpHandBackCopy(event, *widget);
    const QEvent* previous = std::exchange(m_handingBack, copy.get());
    const auto restore = qScopeGuard([&] { m_handingBack = previous; });
    try {
        QCoreApplication::sendEvent(widget, copy.get());
    } catch (const std::exception& exception) {
        pumpWarnException("a widget's handler of a handed-back event", &exception);
    } catch (...) {
        pumpWarnException("a widget's handler of a handed-back event", nullptr);
    }
    return true;
}

std::optional<Event> EventPump::eventFromQEvent(const QEvent& event, QWidget* widget)
{
    Event converted;
    converted.widget = widget;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        converted.type = pumpMouseEventType(mouse);
        converted.locationInWindow = mouse.scenePosition();
        converted.modifierFlags = modifierFlagsFromKeyboardModifiers(mouse.modifiers());
        EventPump& pump = shared();
        int& clickCount = pump.m_clickCount;
        if (event.type() == QEvent::MouseButtonPress) {
            clickCount = 1;
            pump.m_singlePressTime = mouse.timestamp();
        } else if (event.type() == QEvent::MouseButtonDblClick) {
            // Qt pairs two presses by time and place alone; a number typed in between (into
            // a tool's field, say) makes the second press a click of its own, as the user
            // meant it.
            // Events made without a time all carry 0: only a key typed after the press counts.
            const bool typedBetween = pump.m_singlePressTime && pump.m_keyTypedTime &&
                                      *pump.m_keyTypedTime > *pump.m_singlePressTime &&
                                      *pump.m_keyTypedTime <= mouse.timestamp();
            clickCount = typedBetween ? 1 : 2;
        }
        converted.clickCount = converted.type == EventType::MouseMoved ? 0 : clickCount;
        converted.buttonNumber = pumpButtonNumber(mouse);
        break;
    }
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        converted.type = EventType::ScrollWheel;
        // A wheel event's scene position is only its position in the widget again (Qt builds
        // it so on delivery): the window's is worked out, or the zoom about the pointer would
        // zoom about a point offset by the widget's place in the window.
        converted.locationInWindow =
            widget ? widget->mapTo(widget->window(), wheel.position()) : wheel.position();
        converted.modifierFlags = modifierFlagsFromKeyboardModifiers(wheel.modifiers());
        // angleDelta counts eighths of a degree.
        QPoint angle = wheel.angleDelta();
        // Qt turns a wheel turned with Alt into a horizontal one (QTBUG-91556); Option with
        // the wheel scrolls vertically here, so the notch comes back to y.
        if ((wheel.modifiers() & Qt::AltModifier) && angle.y() == 0)
            angle = QPoint(0, angle.x());
        converted.deltaX = angle.x() / 8.0;
        converted.deltaY = angle.y() / 8.0;
        converted.subtype =
            wheel.pixelDelta().isNull() && wheel.phase() == Qt::NoScrollPhase ? 0 : 1;
        converted.momentumPhase = wheel.phase() == Qt::ScrollMomentum ? 1 : 0;
        break;
    }
    case QEvent::NativeGesture: {
        const auto& gesture = static_cast<const QNativeGestureEvent&>(event);
        switch (gesture.gestureType()) {
        case Qt::BeginNativeGesture:
            converted.type = EventType::BeginGesture;
            break;
        case Qt::EndNativeGesture:
            converted.type = EventType::EndGesture;
            break;
        case Qt::ZoomNativeGesture:
            converted.type = EventType::Magnify;
            converted.magnification = gesture.value();
            break;
        default:
            return std::nullopt;
        }
        converted.locationInWindow = gesture.scenePosition();
        converted.modifierFlags = modifierFlagsFromKeyboardModifiers(gesture.modifiers());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        const bool press = event.type() == QEvent::KeyPress;
        converted.keyCode = key.key();
        if (pumpPlatformGivesKeyCodes())
            converted.nativeScanCode = key.nativeScanCode();
        converted.modifierFlags = modifierFlagsFromKeyboardModifiers(key.modifiers());
        // Key events carry no position: the mouse's, as the platform gives it.
        if (widget)
            converted.locationInWindow = widget->window()->mapFromGlobal(QCursor::pos().toPointF());
        if (const quint64 flag = pumpModifierKeyFlag(key.key())) {
            // The flags after the change (a modifier's own press may not report it yet).
            converted.type = EventType::FlagsChanged;
            converted.modifierFlags =
                press ? (converted.modifierFlags | flag) : (converted.modifierFlags & ~flag);
        } else {
            converted.type = press ? EventType::KeyDown : EventType::KeyUp;
            converted.characters = key.text();
        }
        break;
    }
    default:
        return std::nullopt;
    }
    converted.timestamp = shared().secondsSinceStart();
    return converted;
}

TrackingScope::TrackingScope(QWidget* view)
    : m_view(view), m_hasView(view != nullptr),
      m_running(view, [] { EventPump::shared().cancelTracking(); })
{
    EventPump::shared().m_scopes.push_back(this);
}

TrackingScope::~TrackingScope()
{
    std::erase(EventPump::shared().m_scopes, this);
}

ScriptedEvents::ScriptedEvents()
{
    EventPump& pump = EventPump::shared();
    ++pump.m_scripted;
    pump.wakeInnermost();
}

ScriptedEvents::~ScriptedEvents()
{
    --EventPump::shared().m_scripted;
}

ScriptedEvents& ScriptedEvents::mouse(EventType type, QPointF locationInWindow,
                                      quint64 modifierFlags)
{
    EventPump& pump = EventPump::shared();
    Event event;
    event.type = type;
    event.locationInWindow = locationInWindow;
    event.modifierFlags = modifierFlags;
    event.timestamp = pump.secondsSinceStart();
    event.clickCount = type == EventType::MouseMoved ? 0 : 1;
    switch (type) {
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::RightMouseDragged:
        event.buttonNumber = 1;
        break;
    case EventType::OtherMouseDown:
    case EventType::OtherMouseUp:
    case EventType::OtherMouseDragged:
        event.buttonNumber = 2;
        break;
    default:
        break;
    }
    pump.postEvent(event);
    return *this;
}

ScriptedEvents& ScriptedEvents::leftDrag(QPointF from, const std::vector<QPointF>& through,
                                         quint64 modifierFlags)
{
    mouse(EventType::LeftMouseDown, from, modifierFlags);
    for (const QPointF& point : through)
        mouse(EventType::LeftMouseDragged, point, modifierFlags);
    mouse(EventType::LeftMouseUp, through.empty() ? from : through.back(), modifierFlags);
    return *this;
}

} // namespace pf
