#include "platform/UndoManager.h"
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using pf::UndoManager;

// A model object as the drawing model writes them: register the inverse with
// the old value, then change.
class Box : public std::enable_shared_from_this<Box> {
public:
    Box(UndoManager& undoManager, std::string name, std::vector<std::string>* log = nullptr)
        : m_undoManager(undoManager), m_name(std::move(name)), m_log(log)
    {
    }

    int value() const { return m_value; }
    void setValue(int value)
    {
        m_undoManager.registerUndo(*this, [old = m_value](Box& box) { box.setValue(old); });
        if (m_log)
            m_log->push_back(m_name + "=" + std::to_string(value));
        m_value = value;
    }

private:
    UndoManager& m_undoManager;
    std::string m_name;
    std::vector<std::string>* m_log;
    int m_value = 0;
};

class Counter : public QObject {
public:
    explicit Counter(UndoManager& undoManager) : m_undoManager(undoManager) {}
    int value() const { return m_value; }
    void setValue(int value)
    {
        m_undoManager.registerUndo(*this, [old = m_value](Counter& c) { c.setValue(old); });
        m_value = value;
    }

private:
    UndoManager& m_undoManager;
    int m_value = 0;
};

// Lets the event loop come round, as it does after each user event: deliver
// what is due (timers below play the user's events), then what that queued.
void endOfEvent()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

class WarningCounter {
public:
    WarningCounter() : m_previous(qInstallMessageHandler(&WarningCounter::handle)) { s_count = 0; }
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString&)
    {
        if (type == QtWarningMsg)
            ++s_count;
    }
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

TEST(UndoManager, SetterRoundTripsThroughUndoAndRedo)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    box->setValue(1);
    endOfEvent();
    box->setValue(2);
    endOfEvent();

    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    const std::vector<int> afterEachStep{1, 0, 1, 2, 1, 0};
    const std::vector<bool> isUndo{true, true, false, false, true, true};
    for (std::size_t i = 0; i < isUndo.size(); ++i) {
        SCOPED_TRACE(i);
        isUndo[i] ? undo.undo() : undo.redo();
        EXPECT_EQ(box->value(), afterEachStep[i]);
    }
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(undo.canRedo());
    undo.redo();
    undo.redo();
    EXPECT_EQ(box->value(), 2);
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, DisabledRegistrationNestsAndRecordsNothing)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    box->setValue(1);
    undo.enableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled()) << "two disables need two enables";
    box->setValue(2);
    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_EQ(undo.groupingLevel(), 0) << "a refused registration opens no group";
    box->setValue(3);
    endOfEvent();

    undo.undo();
    EXPECT_EQ(box->value(), 2);
    EXPECT_FALSE(undo.canUndo());

    WarningCounter warnings;
    undo.enableUndoRegistration();
    EXPECT_EQ(warnings.count(), 1);
    undo.disableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled()) << "an extra enable must not bank a disable";
    undo.enableUndoRegistration();
}

TEST(UndoManager, RegistrationPauseResumesOnEveryWayOut)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    {
        const pf::UndoRegistrationPause outer(&undo);
        {
            const pf::UndoRegistrationPause inner(&undo);
        }
        EXPECT_FALSE(undo.isUndoRegistrationEnabled()) << "the outer pause still holds";
        box->setValue(1);
    }
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());

    try {
        const pf::UndoRegistrationPause pause(&undo);
        throw std::runtime_error("edit failed halfway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(undo.isUndoRegistrationEnabled()) << "a throwing edit must not silence undo";

    const pf::UndoRegistrationPause none(nullptr);
    box->setValue(2);
    endOfEvent();
    undo.undo();
    EXPECT_EQ(box->value(), 1) << "only the edit outside the pauses was recorded";
}

TEST(UndoManager, GroupScopeMakesOneNamedStepOnEveryWayOut)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    try {
        const pf::UndoGroup step(&undo, QStringLiteral("Two"));
        box->setValue(1);
        box->setValue(2);
        throw std::runtime_error("edit failed halfway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(undo.groupingLevel(), 0) << "the group closed as the scope was left";
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Two"));
    undo.undo();
    EXPECT_EQ(box->value(), 0) << "both edits were one step";

    // Inside a step already named, an unnamed one keeps the name.
    undo.beginUndoGrouping();
    box->setValue(3);
    undo.setActionName(QStringLiteral("Outer"));
    {
        const pf::UndoGroup inner(&undo);
        box->setValue(4);
    }
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Outer"));
    const pf::UndoGroup none(nullptr, QStringLiteral("Nothing"));
}

TEST(UndoManager, GroupsOneStepPerEvent)
{
    UndoManager undo;
    auto a = std::make_shared<Box>(undo, "a");
    auto b = std::make_shared<Box>(undo, "b");

    // Two events delivered by the loop, each changing both boxes.
    QTimer::singleShot(0, [&] {
        a->setValue(1);
        b->setValue(1);
        a->setValue(2);
    });
    endOfEvent();
    EXPECT_EQ(undo.groupingLevel(), 0);
    QTimer::singleShot(0, [&] { b->setValue(5); });
    endOfEvent();

    undo.undo();
    EXPECT_EQ(a->value(), 2);
    EXPECT_EQ(b->value(), 1);
    undo.undo();
    EXPECT_EQ(a->value(), 0);
    EXPECT_EQ(b->value(), 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, UndoClosesTheOpenEventGroupFirst)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    box->setValue(1);
    box->setValue(2);
    EXPECT_EQ(undo.groupingLevel(), 1);
    EXPECT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(box->value(), 0);
    EXPECT_EQ(undo.groupingLevel(), 0);
    endOfEvent(); // the stale close request finds nothing to close
    undo.redo();
    EXPECT_EQ(box->value(), 2);
}

// A tool that tracks the mouse in a nested loop and then changes the drawing
// is still one user event: the nested loop must not close the step.
TEST(UndoManager, NestedEventLoopDoesNotSplitTheEventStep)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    QTimer::singleShot(0, [&] {
        box->setValue(1);
        QEventLoop tracking;
        QTimer::singleShot(0, &tracking, [&] {
            QCoreApplication::processEvents();
            tracking.quit();
        });
        tracking.exec();
        EXPECT_EQ(undo.groupingLevel(), 1);
        box->setValue(2);
    });
    endOfEvent();
    endOfEvent();
    EXPECT_EQ(undo.groupingLevel(), 0);

    undo.undo();
    EXPECT_EQ(box->value(), 0);
    EXPECT_FALSE(undo.canUndo());
}

// A window of the program: a typed "a" raises the box by one, a click by ten; Ctrl+S saves.
class InputWindow : public QWidget {
public:
    std::function<void(int)> raise;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_A)
            raise(1);
    }
    void mousePressEvent(QMouseEvent*) override { raise(10); }
};

// Input as the window system hands over what queued up: one event after another with no
// turn of the event loop between them (QTest's clicks turn the loop after each event).
void typeKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers = {})
{
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers);
}

void click(QWindow* window, QPointF at)
{
    // Clicks a second apart: never a double click.
    static int clock = 0;
    const QPointF global = window->mapToGlobal(at);
    qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, {}, clock += 1000);
    qt_handleMouseEvent(window, at, global, {}, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                        clock += 50);
}

struct DocumentWindow {
    explicit DocumentWindow(UndoManager& undo) : box(std::make_shared<Box>(undo, "b"))
    {
        // The document's change count, as the window title shows it.
        QObject::connect(&undo, &UndoManager::changeRecorded, [this](UndoManager::Change c) {
            changes += c == UndoManager::Change::Done     ? 1
                       : c == UndoManager::Change::Undone ? -1
                                                          : 0;
        });
        window.raise = [this](int by) { box->setValue(box->value() + by); };
        save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        QObject::connect(&save, &QAction::triggered, [this] { changes = 0; });
        window.addAction(&save);
        window.resize(200, 100);
        window.show();
        window.activateWindow();
    }
    // Shown and holding the keyboard, as a document window the user types in.
    bool isActive() { return QTest::qWaitForWindowActive(&window); }
    QWindow* handle() { return window.windowHandle(); }

    std::shared_ptr<Box> box;
    int changes = 0;
    InputWindow window;
    QAction save;
};

// Input that queued up while the program was busy is handled in one pass of the loop: each
// key and click is still a step of its own, and a Save typed after a change leaves the
// drawing saved (the change's step used to close after the save and mark it changed).
TEST(UndoManager, InputHandledInOnePassIsOneStepPerEvent)
{
    UndoManager undo;
    DocumentWindow document(undo);
    ASSERT_TRUE(document.isActive());
    QWindow* window = document.handle();

    QTimer::singleShot(0, [&] {
        typeKey(window, Qt::Key_A);
        click(window, QPointF(20, 20));
        typeKey(window, Qt::Key_S, Qt::ControlModifier);
    });
    endOfEvent();
    EXPECT_EQ(document.changes, 0);
    EXPECT_EQ(document.box->value(), 11);

    undo.undo();
    EXPECT_EQ(document.box->value(), 1);
    undo.undo();
    EXPECT_EQ(document.box->value(), 0);
    EXPECT_FALSE(undo.canUndo());
}

// Keys and clicks a nested loop (a tool tracking the mouse) delivers belong to the gesture.
TEST(UndoManager, InputInsideANestedLoopStaysInTheEventStep)
{
    UndoManager undo;
    DocumentWindow document(undo);
    ASSERT_TRUE(document.isActive());
    QWindow* window = document.handle();

    QTimer::singleShot(0, [&] {
        document.box->setValue(5);
        QEventLoop tracking;
        QTimer::singleShot(0, &tracking, [&] {
            typeKey(window, Qt::Key_A);
            click(window, QPointF(20, 20));
            tracking.quit();
        });
        tracking.exec();
    });
    endOfEvent();
    endOfEvent();
    EXPECT_EQ(document.box->value(), 16);
    EXPECT_EQ(document.changes, 1);
    undo.undo();
    EXPECT_EQ(document.box->value(), 0);
}

// A document built while the program starts clears what building it recorded; the event
// group that recording opened, outside any loop, must not take in every later change.
TEST(UndoManager, RemovingAllActionsClosesTheEmptiedEventGroup)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    box->setValue(1);
    undo.removeAllActions();
    EXPECT_EQ(undo.groupingLevel(), 0);
    QTimer::singleShot(0, [&] { box->setValue(2); });
    endOfEvent();
    QTimer::singleShot(0, [&] { box->setValue(3); });
    endOfEvent();

    undo.undo();
    EXPECT_EQ(box->value(), 2);
    undo.undo();
    EXPECT_EQ(box->value(), 1);
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, ExplicitGroupsNestIntoOneStepUndoneInReverse)
{
    UndoManager undo;
    undo.setGroupsByEvent(false);
    std::vector<std::string> log;
    auto a = std::make_shared<Box>(undo, "a", &log);
    auto b = std::make_shared<Box>(undo, "b", &log);

    undo.beginUndoGrouping();
    a->setValue(1);
    undo.beginUndoGrouping();
    b->setValue(2);
    a->setValue(3);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 1);
    b->setValue(4);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);

    log.clear();
    undo.undo();
    EXPECT_EQ(log, (std::vector<std::string>{"b=2", "a=1", "b=0", "a=0"}));
    EXPECT_FALSE(undo.canUndo());
    log.clear();
    undo.redo();
    EXPECT_EQ(log, (std::vector<std::string>{"a=1", "b=2", "a=3", "b=4"}));

    WarningCounter warnings;
    a->setValue(9); // outside any group while not grouping by event
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(undo.groupingLevel(), 0);
}

// A change found unusable once made (a script's shapes pushed beyond the sheet) is taken back
// whole, as undo would, and leaves no step behind; the step it sits in keeps what came before.
TEST(UndoManager, RevertedGroupIsUndoneAndLeavesNoStep)
{
    UndoManager undo;
    std::vector<std::string> log;
    auto a = std::make_shared<Box>(undo, "a", &log);
    auto b = std::make_shared<Box>(undo, "b", &log);
    a->setValue(1); // opens the event group

    undo.beginUndoGrouping();
    b->setValue(2);
    a->setValue(3);
    log.clear();
    bool undoingWhileReverted = false;
    undo.registerUndo(*a, [&](Box&) { undoingWhileReverted = undo.isUndoing(); });
    undo.revertUndoGrouping();
    EXPECT_EQ(log, (std::vector<std::string>{"a=1", "b=0"}));
    EXPECT_TRUE(undoingWhileReverted) << "setters refresh as they do when undoing";
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_EQ(undo.groupingLevel(), 1);
    endOfEvent();

    undo.undo();
    EXPECT_EQ(a->value(), 0);
    EXPECT_FALSE(undo.canUndo()) << "the reverted group left no step of its own";
    undo.redo();
    EXPECT_EQ(a->value(), 1);
    EXPECT_EQ(b->value(), 0);

    WarningCounter warnings;
    undo.revertUndoGrouping();
    EXPECT_EQ(warnings.count(), 1) << "nothing to revert";
}

// A script opens a group in one event and closes it in a later one.
TEST(UndoManager, ExplicitGroupKeepsTheEventGroupOpenUntilItEnds)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    box->setValue(1); // opens the event group
    undo.beginUndoGrouping();
    box->setValue(2);
    endOfEvent();
    EXPECT_EQ(undo.groupingLevel(), 2);
    box->setValue(3);
    endOfEvent();
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0) << "the event of the outer group is over";

    undo.undo();
    EXPECT_EQ(box->value(), 0);
    EXPECT_FALSE(undo.canUndo());

    undo.beginUndoGrouping(); // nothing open: a step of its own
    box->setValue(4);
    endOfEvent();
    box->setValue(5);
    endOfEvent();
    EXPECT_EQ(undo.groupingLevel(), 1);
    undo.endUndoGrouping();
    undo.undo();
    EXPECT_EQ(box->value(), 0);
}

TEST(UndoManager, RefusesUndoInsideExplicitGroupAndUnbalancedEnds)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    box->setValue(1);
    endOfEvent();

    WarningCounter warnings;
    undo.beginUndoGrouping();
    box->setValue(2);
    EXPECT_FALSE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(box->value(), 2);
    EXPECT_FALSE(undo.isUndoing());
    undo.endUndoGrouping();

    undo.endUndoGrouping();
    EXPECT_EQ(warnings.count(), 2);
    box->setValue(3); // event group open: endUndoGrouping must not close it
    undo.endUndoGrouping();
    EXPECT_EQ(warnings.count(), 3);
    EXPECT_EQ(undo.groupingLevel(), 1);
    endOfEvent();

    undo.undo();
    EXPECT_EQ(box->value(), 2);
    undo.undo();
    EXPECT_EQ(box->value(), 1);
}

TEST(UndoManager, ActionNamesFollowTheStepToUndoAndRedo)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    box->setValue(1);
    undo.setActionName(QStringLiteral("First"));
    endOfEvent();
    box->setValue(2);
    endOfEvent();
    undo.setActionName(QStringLiteral("Second")); // names the step just closed

    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Second"));
    undo.undo();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("First"));
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Second"));
    undo.undo();
    EXPECT_EQ(undo.undoActionName(), QString());
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("First"));
    undo.redo();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("First"));
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Second"));
}

TEST(UndoManager, RemoveAllActionsWithTargetKeepsOtherTargets)
{
    UndoManager undo;
    auto a = std::make_shared<Box>(undo, "a");
    auto b = std::make_shared<Box>(undo, "b");
    a->setValue(1);
    b->setValue(1);
    endOfEvent();
    a->setValue(2); // a step of a alone
    endOfEvent();
    b->setValue(2);
    endOfEvent();
    undo.undo(); // b's last change now waits on the redo stack

    undo.removeAllActionsWithTarget(a);
    undo.undo();
    EXPECT_EQ(b->value(), 0);
    EXPECT_EQ(a->value(), 2);
    EXPECT_FALSE(undo.canUndo()) << "the step of a alone is dropped, not left empty";
    undo.redo();
    undo.redo();
    EXPECT_EQ(b->value(), 2);

    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, NewRegistrationClearsRedo)
{
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    box->setValue(1);
    endOfEvent();
    undo.undo();
    EXPECT_TRUE(undo.canRedo());
    box->setValue(7);
    EXPECT_FALSE(undo.canRedo());
    endOfEvent();
    undo.redo();
    EXPECT_EQ(box->value(), 7);
}

TEST(UndoManager, DestroyedTargetIsSkipped)
{
    UndoManager undo;
    auto kept = std::make_shared<Box>(undo, "kept");
    auto shared = std::make_shared<Box>(undo, "gone");
    auto* qobject = new Counter(undo);
    auto plain = std::make_shared<int>(1);
    int plainSeen = 0;

    kept->setValue(1);
    shared->setValue(1);
    qobject->setValue(1);
    undo.registerUndo(plain, [&plainSeen](int& v) { plainSeen = v; });
    endOfEvent();
    shared.reset();
    delete qobject;
    plain.reset();

    undo.undo();
    EXPECT_EQ(kept->value(), 0);
    EXPECT_EQ(plainSeen, 0);
    EXPECT_FALSE(undo.canUndo());
    undo.redo(); // only the live target registered a redo
    EXPECT_EQ(kept->value(), 1);
}

TEST(UndoManager, ModelObjectNotOwnedBySharedPtrIsRefused)
{
    UndoManager undo;
    Box onStack(undo, "stack");
    WarningCounter warnings;
    onStack.setValue(1);
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_FALSE(undo.canUndo());
}

// Dropping closures destroys what they capture, which may call back into the
// manager: a removed shape kept by its re-insertion closure removes its own
// actions when it dies.
TEST(UndoManager, ObjectDyingWithItsClosureMayRemoveActions)
{
    struct Removing {
        explicit Removing(UndoManager* manager) : undo(manager) {}
        UndoManager* undo;
        ~Removing() { undo->removeAllActionsWithTarget(this); }
    };
    UndoManager undo;
    auto box = std::make_shared<Box>(undo, "b");
    auto captured = std::make_shared<Removing>(&undo);
    // Undoing registers a redo closure that holds the object.
    undo.registerUndo(box,
                      [captured, &undo](Box& b) { undo.registerUndo(b, [captured](Box&) {}); });
    captured.reset();
    endOfEvent();
    box->setValue(1);
    endOfEvent();
    undo.undo();
    undo.undo(); // the object now lives in the second of two redo steps
    EXPECT_TRUE(undo.canRedo());
    box->setValue(2); // clears the redo steps, and the last owner of the object with them
    EXPECT_FALSE(undo.canRedo());

    captured = std::make_shared<Removing>(&undo);
    undo.registerUndo(box, [captured](Box&) {});
    captured.reset();
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, ReportsChangesAndPostsDidUndoAndDidRedo)
{
    UndoManager undo;
    UndoManager other;
    auto box = std::make_shared<Box>(undo, "b");
    std::vector<UndoManager::Change> changes;
    QObject::connect(&undo, &UndoManager::changeRecorded,
                     [&](UndoManager::Change change) { changes.push_back(change); });
    std::vector<QString> posted;
    auto token = pf::NotificationCenter::defaultCenter().observe(
        pf::UndoManagerDidUndoChangeNotification, &undo,
        [&](const pf::Notification& n) { posted.push_back(n.name); });
    auto redoToken = pf::NotificationCenter::defaultCenter().observe(
        pf::UndoManagerDidRedoChangeNotification, &undo,
        [&](const pf::Notification& n) { posted.push_back(n.name); });
    QSignalSpy didUndo(&undo, &UndoManager::didUndo);

    box->setValue(1);
    box->setValue(2);
    endOfEvent();
    undo.disableUndoRegistration();
    box->setValue(3);
    undo.enableUndoRegistration();
    endOfEvent();
    undo.undo();
    undo.redo();
    undo.undo();
    undo.undo(); // nothing left: no report

    using C = UndoManager::Change;
    EXPECT_EQ(changes, (std::vector<C>{C::Done, C::Undone, C::Redone, C::Undone}));
    EXPECT_EQ(didUndo.count(), 2);
    EXPECT_EQ(posted, (std::vector<QString>{pf::UndoManagerDidUndoChangeNotification,
                                            pf::UndoManagerDidRedoChangeNotification,
                                            pf::UndoManagerDidUndoChangeNotification}));
}

TEST(UndoManager, ThrowingActionLeavesReplayModeAndKeepsBothHalves)
{
    UndoManager undo;
    auto a = std::make_shared<Box>(undo, "a");
    auto c = std::make_shared<Box>(undo, "c");
    bool fail = true;
    std::vector<UndoManager::Change> changes;
    QObject::connect(&undo, &UndoManager::changeRecorded,
                     [&](UndoManager::Change change) { changes.push_back(change); });

    a->setValue(1);
    undo.registerUndo(a, [&fail](Box&) {
        if (fail)
            throw std::runtime_error("inverse failed");
    });
    c->setValue(1);
    endOfEvent();
    changes.clear();

    EXPECT_THROW(undo.undo(), std::runtime_error);
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(c->value(), 0) << "ran before the failure";
    EXPECT_EQ(a->value(), 1) << "not reached";

    fail = false;
    undo.undo(); // the rest: the failing inverse and a's
    EXPECT_EQ(a->value(), 0);
    undo.redo();
    undo.redo();
    EXPECT_EQ(a->value(), 1);
    EXPECT_EQ(c->value(), 1);
}

} // namespace
