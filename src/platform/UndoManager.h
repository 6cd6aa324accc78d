#pragma once

#include "platform/ObjectId.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pf {

// Posted on NotificationCenter::defaultCenter() with the manager as object after
// every undo and redo.
inline const QString UndoManagerDidUndoChangeNotification =
    QStringLiteral("NSUndoManagerDidUndoChangeNotification");
inline const QString UndoManagerDidRedoChangeNotification =
    QStringLiteral("NSUndoManagerDidRedoChangeNotification");

// A target the manager can watch without owning it: a QObject (watched through a
// QPointer) or an object owned by a std::shared_ptr that can hand out a
// weak_ptr to itself (std::enable_shared_from_this).
template <class T>
concept UndoTarget = std::derived_from<T, QObject> || requires(T& t)
{
    t.weak_from_this();
};

// Records the inverses of changes and replays them as undo and redo steps.
//
// Targets and lifetime. An inverse is a closure called with its target object,
// registered before the change with the values held before it:
//     undoManager.registerUndo(*this, [old](KRVShape& s) { s.setLineWidth(old); });
// The manager never owns a target and never calls a closure on a destroyed one:
// registerUndo(T&) keeps a QPointer to a QObject target, or a weak_ptr from
// weak_from_this() to a model object; registerUndo(shared_ptr) keeps a weak_ptr
// to any object so held. A closure whose target is gone is skipped. A model
// object not (yet) owned by a shared_ptr cannot be watched: its registration is
// refused with a warning. Other types do not compile. The target's identity
// (ObjectId) keys removeAllActionsWithTarget(). Whatever else a closure captures
// lives as long as the action (a removed shape captured for its re-insertion).
//
// Groups. Each step is a group of inverses, undone in reverse order as one step.
// With groupsByEvent (the default) the first registration outside any group
// opens an event group, which closes when control is back in the event loop that
// was running when it opened (a queued call; a nested loop such as a mouse
// tracking loop does not close it), so everything one user event does is one
// step. Input the loop handles in one pass (keys and clicks that queued up while the
// program was busy) is still one step per event: a key press, a click or a wheel turn
// reaching a window closes the group of the input before it, unless a tracking loop
// reads that input (EventPump) or it comes in a nested loop. Otherwise a change and
// the Save typed after it would share one pass, and the step closing after the save
// would mark the saved drawing as changed. Explicit groups nest; a nested group is part of its
// parent; an explicit group opened while nothing is open is a step of its own
// that may span events. Empty groups are dropped.
//
// While undoing, the inverses registered by the replayed closures form the redo
// step, and while redoing the undo step; any other registration clears the redo
// steps. undo() closes an open event group first and refuses (with a warning)
// while an explicit group is open.
//
// Failure. When a closure throws, the manager leaves undoing/redoing, keeps what
// the closures that ran registered as a step to redo (undo), keeps the closures
// not yet run, the failing one included, as the step to undo (redo) next, and
// rethrows: the caller (the undo command) reports the error.
class UndoManager : public QObject {
    Q_OBJECT
public:
    // The document change kinds, numbered as documents store them. The manager
    // reports Done when a step closes, Undone and Redone after replaying one; it
    // never reports Cleared (removing actions is not saving): documents use it
    // for their own updateChangeCount.
    enum class Change { Done = 0, Undone = 1, Cleared = 2, Redone = 5 };
    Q_ENUM(Change)

    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;

    template <UndoTarget T, class F>
    requires std::invocable<F&, T&>
    void registerUndo(T& target, F action);
    template <class T, class F>
    requires std::invocable<F&, T&>
    void registerUndo(const std::shared_ptr<T>& target, F action);

    // Nestable: registration resumes after as many enables as disables.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disableCount == 0; }

    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }

    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool groupsByEvent) { m_groupsByEvent = groupsByEvent; }
    void beginUndoGrouping();
    void endUndoGrouping();
    // Ends the innermost explicit group by undoing what it holds, in reverse order and as undo
    // replays it (isUndoing), registering nothing: a change found unusable once made leaves
    // neither a trace nor a step. What it displaced from the redo steps stays dropped.
    void revertUndoGrouping();
    // Open groups, the event group included.
    int groupingLevel() const { return static_cast<int>(m_open.size()); }
    // Closes the event group now (code running without an event loop).
    void endEventGroup();

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    // Names the outermost group being built, else the last closed step.
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;

    void removeAllActions();
    void removeAllActionsWithTarget(ObjectId target);

signals:
    void changeRecorded(pf::UndoManager::Change change);
    void didUndo();
    void didRedo();

private:
    struct Action {
        ObjectId target;
        std::function<void()> run;
    };
    struct Group {
        QString name;
        std::vector<Action> actions;
    };

    friend class InputEventBoundary;
    // An input event begins: closes the event groups the input before it opened.
    static void closeEventGroupsOfEarlierInput();

    void addAction(ObjectId target, std::function<void()> run);
    static void warnUnownedTarget();
    void openEventGroup();
    void atEventLoopTurn();
    void watchEventLoop();
    void stopWatchingEventLoop();
    void closeOutermostGroup();
    bool eventGroupIsOnlyGroup() const;
    bool canReplay() const;
    void replay(bool undoing);
    void finishReplay(bool undoing, bool failed);

    std::vector<Group> m_undoStack;
    std::vector<Group> m_redoStack;
    std::vector<Group> m_open; // outermost first
    Group m_replayed;          // the step being undone or redone
    int m_disableCount = 0;
    bool m_undoing = false;
    bool m_redoing = false;
    bool m_groupsByEvent = true;
    bool m_eventGroupOpen = false;     // m_open.front() closes with its event
    bool m_eventGroupCloseDue = false; // its event ended inside an explicit group
    int m_eventGroupLoopLevel = 0;
    quint64 m_eventGroupSerial = 0;
    QMetaObject::Connection m_awakeWatch;
    QMetaObject::Connection m_aboutToBlockWatch;
};

// Switches registration off on an undo manager for its own lifetime, nesting with any other
// switching of the same manager, and switches it back on however the scope is left: an edit
// that throws halfway must not leave the document's undo silenced. No manager (an object
// outside any document) is fine.
class UndoRegistrationPause {
public:
    explicit UndoRegistrationPause(UndoManager* undoManager) : m_undoManager(undoManager)
    {
        if (m_undoManager)
            m_undoManager->disableUndoRegistration();
    }
    ~UndoRegistrationPause()
    {
        if (m_undoManager)
            m_undoManager->enableUndoRegistration();
    }
    UndoRegistrationPause(const UndoRegistrationPause&) = delete;
    UndoRegistrationPause& operator=(const UndoRegistrationPause&) = delete;

private:
    UndoManager* m_undoManager;
};

// Makes what is registered during its lifetime one step (a part of the group being built, when
// one is open) and names it, unless the name is empty; the group closes however the scope is
// left. No manager is fine.
class UndoGroup {
public:
    explicit UndoGroup(UndoManager* undoManager, QString actionName = {})
        : m_undoManager(undoManager), m_actionName(std::move(actionName))
    {
        if (m_undoManager)
            m_undoManager->beginUndoGrouping();
    }
    ~UndoGroup()
    {
        if (!m_undoManager)
            return;
        if (!m_actionName.isEmpty())
            m_undoManager->setActionName(m_actionName);
        m_undoManager->endUndoGrouping();
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    UndoManager* m_undoManager;
    QString m_actionName;
};

template <UndoTarget T, class F>
requires std::invocable<F&, T&>
void UndoManager::registerUndo(T& target, F action)
{
    if (!isUndoRegistrationEnabled())
        return;
    if constexpr (std::derived_from<T, QObject>) {
        addAction(ObjectId(&target),
                  [guard = QPointer<T>(&target), action = std::move(action)]() mutable {
                      if (guard)
                          action(*guard);
                  });
    } else {
        auto alive = target.weak_from_this();
        if (alive.expired()) {
            warnUnownedTarget();
            return;
        }
        addAction(ObjectId(&target), [alive = std::move(alive), object = &target,
                                      action = std::move(action)]() mutable {
            if (const auto keep = alive.lock())
                action(*object);
        });
    }
}

template <class T, class F>
requires std::invocable<F&, T&>
void UndoManager::registerUndo(const std::shared_ptr<T>& target, F action)
{
    if (!isUndoRegistrationEnabled() || !target)
        return;
    addAction(ObjectId(target.get()),
              [alive = std::weak_ptr<T>(target), action = std::move(action)]() mutable {
                  if (const auto keep = alive.lock())
                      action(*keep);
              });
}

} // namespace pf
