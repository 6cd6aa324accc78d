#include "platform/UndoManager.h"

#include "platform/EventPump.h"
#include "platform/NotificationCenter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <algorithm>
#include <utility>

namespace pf {

// Closures capture model objects whose destructors may call back into the
// manager (removeAllActionsWithTarget). Everything below therefore takes the
// closures it drops out of its containers first and lets them die at the end of
// the function, when the manager is consistent again.

namespace {

// The managers of the program, whose event groups an input event closes. Never destroyed:
// a manager owned by a static object may outlive every other static.
std::vector<UndoManager*>& liveManagers()
{
    static auto* managers = new std::vector<UndoManager*>;
    return *managers;
}

} // namespace

// Watches the application for the start of each input event. A key press reaches the
// focus object first as its shortcut override (a menu key such as Save fires from there),
// then the window; a click or a wheel turn reaches the window before its widget. A double
// click's second event belongs to the press before it, as one click.
class InputEventBoundary : public QObject {
public:
    static void watchApplication()
    {
        static QPointer<InputEventBoundary> boundary;
        QCoreApplication* application = QCoreApplication::instance();
        if (boundary || !application)
            return;
        boundary = new InputEventBoundary(application);
        application->installEventFilter(boundary);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            UndoManager::closeEventGroupsOfEarlierInput();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            if (watched->isWindowType() && event->spontaneous())
                UndoManager::closeEventGroupsOfEarlierInput();
            break;
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;
};

UndoManager::UndoManager(QObject* parent) : QObject(parent)
{
    liveManagers().push_back(this);
}

UndoManager::~UndoManager()
{
    std::erase(liveManagers(), this);
    removeAllActions();
}

void UndoManager::closeEventGroupsOfEarlierInput()
{
    // Input a tracking loop reads belongs to the gesture under way: one step.
    if (EventPump::shared().waitingDepth() > 0)
        return;
    const int level = QThread::currentThread()->loopLevel();
    // A closing step is announced, and what hears it may make or drop managers.
    const std::vector<UndoManager*> managers = liveManagers();
    for (UndoManager* manager : managers) {
        if (std::ranges::find(liveManagers(), manager) == liveManagers().end())
            continue;
        if (manager->m_eventGroupOpen && !manager->m_undoing && !manager->m_redoing &&
            manager->m_eventGroupLoopLevel == level)
            manager->atEventLoopTurn();
    }
}

void UndoManager::warnUnownedTarget()
{
    qWarning("pf::UndoManager: undo target is not owned by a std::shared_ptr; action dropped");
}

void UndoManager::disableUndoRegistration()
{
    ++m_disableCount;
}

void UndoManager::enableUndoRegistration()
{
    if (m_disableCount == 0) {
        qWarning("pf::UndoManager: enableUndoRegistration without a matching disable; ignored");
        return;
    }
    --m_disableCount;
}

void UndoManager::addAction(ObjectId target, std::function<void()> run)
{
    if (m_open.empty()) {
        if (!m_groupsByEvent) {
            qWarning("pf::UndoManager: registration outside any group; ignored");
            return;
        }
        openEventGroup();
    }
    std::vector<Group> dropped;
    if (!m_undoing && !m_redoing)
        dropped = std::exchange(m_redoStack, {});
    m_open.back().actions.push_back(Action{target, std::move(run)});
}

void UndoManager::openEventGroup()
{
    m_open.emplace_back();
    m_eventGroupOpen = true;
    m_eventGroupCloseDue = false;
    m_eventGroupLoopLevel = QThread::currentThread()->loopLevel();
    InputEventBoundary::watchApplication();
    const quint64 serial = ++m_eventGroupSerial;
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (serial == m_eventGroupSerial)
                atEventLoopTurn();
        },
        Qt::QueuedConnection);
}

// Called when the event loop comes round after the event that opened the group.
// A nested loop (a tracking loop of that same event) also comes round: there the
// group stays open and the manager watches the loop until it is back out.
void UndoManager::atEventLoopTurn()
{
    if (!m_eventGroupOpen) {
        stopWatchingEventLoop();
        return;
    }
    if (QThread::currentThread()->loopLevel() > m_eventGroupLoopLevel) {
        watchEventLoop();
        return;
    }
    stopWatchingEventLoop();
    if (m_open.size() > 1)
        m_eventGroupCloseDue = true; // endUndoGrouping closes it
    else
        closeOutermostGroup();
}

void UndoManager::watchEventLoop()
{
    if (m_awakeWatch)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher)
        return;
    m_awakeWatch =
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &UndoManager::atEventLoopTurn);
    m_aboutToBlockWatch = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                  &UndoManager::atEventLoopTurn);
}

void UndoManager::stopWatchingEventLoop()
{
    disconnect(m_awakeWatch);
    disconnect(m_aboutToBlockWatch);
    m_awakeWatch = {};
    m_aboutToBlockWatch = {};
}

void UndoManager::endEventGroup()
{
    if (!m_eventGroupOpen)
        return;
    if (m_open.size() > 1) {
        qWarning("pf::UndoManager: endEventGroup inside an explicit group; ignored");
        return;
    }
    stopWatchingEventLoop();
    closeOutermostGroup();
}

bool UndoManager::eventGroupIsOnlyGroup() const
{
    return m_eventGroupOpen && m_open.size() == 1;
}

void UndoManager::closeOutermostGroup()
{
    Q_ASSERT(m_open.size() == 1 && !m_undoing && !m_redoing);
    Group group = std::move(m_open.front());
    m_open.clear();
    m_eventGroupOpen = false;
    m_eventGroupCloseDue = false;
    if (group.actions.empty())
        return;
    m_undoStack.push_back(std::move(group));
    emit changeRecorded(Change::Done);
}

void UndoManager::beginUndoGrouping()
{
    m_open.emplace_back();
}

void UndoManager::endUndoGrouping()
{
    // The event group and the group collecting a replay's inverses are not
    // closed by endUndoGrouping.
    const std::size_t floor = (m_eventGroupOpen || m_undoing || m_redoing) ? 1 : 0;
    if (m_open.size() <= floor) {
        qWarning("pf::UndoManager: endUndoGrouping without a matching beginUndoGrouping; ignored");
        return;
    }
    if (m_open.size() == 1) {
        closeOutermostGroup();
        return;
    }
    Group inner = std::move(m_open.back());
    m_open.pop_back();
    auto& parent = m_open.back().actions;
    std::move(inner.actions.begin(), inner.actions.end(), std::back_inserter(parent));
    if (m_eventGroupCloseDue && eventGroupIsOnlyGroup())
        closeOutermostGroup();
}

void UndoManager::revertUndoGrouping()
{
    const std::size_t floor = (m_eventGroupOpen || m_undoing || m_redoing) ? 1 : 0;
    if (m_open.size() <= floor) {
        qWarning("pf::UndoManager: revertUndoGrouping without a matching beginUndoGrouping; "
                 "ignored");
        return;
    }
    Group reverted = std::move(m_open.back());
    m_open.pop_back();
    {
        const bool wasUndoing = std::exchange(m_undoing, true);
        UndoRegistrationPause pause(this);
        struct Restore {
            bool& undoing;
            bool value;
            ~Restore() { undoing = value; }
        } restore{m_undoing, wasUndoing};
        for (auto action = reverted.actions.rbegin(); action != reverted.actions.rend(); ++action)
            action->run();
    }
    if (m_eventGroupCloseDue && eventGroupIsOnlyGroup())
        closeOutermostGroup();
}

// undo() and redo() first close an event group that is the only open group,
// and refuse while an explicit group is open or a step is being replayed.
bool UndoManager::canReplay() const
{
    return !m_undoing && !m_redoing && (m_open.empty() || eventGroupIsOnlyGroup());
}

bool UndoManager::canUndo() const
{
    const bool eventGroupHasActions = !m_open.empty() && !m_open.front().actions.empty();
    return canReplay() && (eventGroupHasActions || !m_undoStack.empty());
}

bool UndoManager::canRedo() const
{
    // A registration in the open event group has cleared the redo steps.
    return canReplay() && !m_redoStack.empty();
}

void UndoManager::undo()
{
    replay(true);
}

void UndoManager::redo()
{
    replay(false);
}

void UndoManager::replay(bool undoing)
{
    if (m_undoing || m_redoing) {
        qWarning("pf::UndoManager: undo or redo while replaying a step; ignored");
        return;
    }
    if (!canReplay()) {
        qWarning("pf::UndoManager: undo or redo while an undo group is open; ignored");
        return;
    }
    if (!m_open.empty()) {
        stopWatchingEventLoop();
        closeOutermostGroup();
    }
    std::vector<Group>& source = undoing ? m_undoStack : m_redoStack;
    if (source.empty())
        return;
    m_replayed = std::move(source.back());
    source.pop_back();
    m_open.push_back(Group{m_replayed.name, {}});
    (undoing ? m_undoing : m_redoing) = true;
    try {
        while (!m_replayed.actions.empty()) {
            Action current = std::move(m_replayed.actions.back());
            m_replayed.actions.pop_back();
            try {
                current.run();
            } catch (...) {
                m_replayed.actions.push_back(std::move(current));
                throw;
            }
        }
    } catch (...) {
        finishReplay(undoing, true);
        throw;
    }
    finishReplay(undoing, false);
}

void UndoManager::finishReplay(bool undoing, bool failed)
{
    // Groups a closure left open belong to the step being collected.
    while (m_open.size() > 1) {
        Group inner = std::move(m_open.back());
        m_open.pop_back();
        auto& parent = m_open.back().actions;
        std::move(inner.actions.begin(), inner.actions.end(), std::back_inserter(parent));
    }
    Group collected = std::move(m_open.front());
    m_open.clear();
    m_undoing = false;
    m_redoing = false;
    if (!collected.actions.empty())
        (undoing ? m_redoStack : m_undoStack).push_back(std::move(collected));
    if (!m_replayed.actions.empty())
        (undoing ? m_undoStack : m_redoStack).push_back(std::move(m_replayed));
    m_replayed = {};
    if (failed)
        return;
    emit changeRecorded(undoing ? Change::Undone : Change::Redone);
    if (undoing) {
        emit didUndo();
        NotificationCenter::defaultCenter().post(UndoManagerDidUndoChangeNotification, this);
    } else {
        emit didRedo();
        NotificationCenter::defaultCenter().post(UndoManagerDidRedoChangeNotification, this);
    }
}

void UndoManager::setActionName(const QString& name)
{
    if (!m_open.empty())
        m_open.front().name = name;
    else if (!m_undoStack.empty())
        m_undoStack.back().name = name;
}

QString UndoManager::undoActionName() const
{
    if (eventGroupIsOnlyGroup() && !m_open.front().actions.empty())
        return m_open.front().name;
    return m_undoStack.empty() ? QString() : m_undoStack.back().name;
}

QString UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? QString() : m_redoStack.back().name;
}

void UndoManager::removeAllActions()
{
    const std::vector<Group> undoStack = std::exchange(m_undoStack, {});
    const std::vector<Group> redoStack = std::exchange(m_redoStack, {});
    std::vector<std::vector<Action>> pending;
    for (Group& group : m_open)
        pending.push_back(std::exchange(group.actions, {}));
    pending.push_back(std::exchange(m_replayed.actions, {}));
    // An event group with nothing left in it is closed: the next change starts a step of
    // its own.
    if (m_eventGroupOpen && m_open.size() == 1) {
        m_open.clear();
        m_eventGroupOpen = false;
        m_eventGroupCloseDue = false;
        stopWatchingEventLoop();
    }
}

void UndoManager::removeAllActionsWithTarget(ObjectId target)
{
    if (target.isNull())
        return;
    std::vector<Action> removed;
    const auto take = [&](std::vector<Action>& actions) {
        std::erase_if(actions, [&](Action& action) {
            if (action.target != target)
                return false;
            removed.push_back(std::move(action));
            return true;
        });
    };
    for (std::vector<Group>* stack : {&m_undoStack, &m_redoStack}) {
        std::erase_if(*stack, [&](Group& group) {
            const bool hadActions = !group.actions.empty();
            take(group.actions);
            return hadActions && group.actions.empty();
        });
    }
    for (Group& group : m_open)
        take(group.actions);
    take(m_replayed.actions);
}

} // namespace pf
