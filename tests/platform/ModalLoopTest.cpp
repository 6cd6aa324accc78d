#include "platform/ModalLoop.h"

#include "platform/DragSession.h"
#include "platform/EventPump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

bool processEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace

// A window closed from inside a dialog's loop would take the dialog (its child) and the
// dialog's caller with it: the close waits until the loop has returned to its caller.
TEST(ModalLoop, WorkWaitsUntilTheDialogsLoopHasReturned)
{
    QWidget window;
    auto* dialog = new QDialog(&window);
    QStringList steps;
    QTimer::singleShot(0, dialog, [&] {
        EXPECT_TRUE(pf::ModalLoopScope::isAnyRunning());
        pf::whenNoModalLoopRuns([&] {
            EXPECT_FALSE(pf::ModalLoopScope::isAnyRunning());
            steps << QStringLiteral("work");
        });
        pf::cancelLoopsOfWindow(window);
        steps << QStringLiteral("cancelled");
    });
    EXPECT_EQ(pf::execModal(*dialog), QDialog::Rejected);
    steps << QStringLiteral("loop returned");
    EXPECT_FALSE(pf::ModalLoopScope::isAnyRunning());
    ASSERT_TRUE(processEventsUntil([&] { return steps.size() == 3; }));
    EXPECT_EQ(steps, (QStringList{"cancelled", "loop returned", "work"}));
}

// Regression: the alert "this name is already used" opened behind the Make Part palette that
// asked, and an import list behind the part list. A dialog of its own belongs to the dialog or
// palette that opened it, which the window manager keeps it above: the dialog being answered,
// else the active palette. Opened from a document window it belongs to none: a new window
// opens above the document window anyway.
TEST(ModalLoop, ADialogOfItsOwnOpensAboveTheDialogOrPaletteThatOpenedIt)
{
    QDialog palette;
    palette.setWindowFlag(Qt::WindowStaysOnTopHint);
    QDialog alert;
    const QWindow* alertOwner = nullptr;
    QTimer::singleShot(0, &palette, [&] {
        QTimer::singleShot(0, &alert, [&] {
            alertOwner = alert.windowHandle()->transientParent();
            alert.reject();
        });
        pf::execModal(alert);
        palette.reject();
    });
    pf::execModal(palette);
    ASSERT_TRUE(palette.windowHandle());
    EXPECT_EQ(alertOwner, palette.windowHandle()) << "above the palette being answered";

    struct Row {
        const char* name;
        Qt::WindowType type;
        bool owns;
    };
    for (const Row& row : {Row{"an active panel owns it", Qt::Tool, true},
                           Row{"an active document window does not", Qt::Window, false}}) {
        SCOPED_TRACE(row.name);
        QWidget active(nullptr, row.type);
        active.show();
        active.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
        std::optional<const QWindow*> owner;
        QTimer::singleShot(0, &alert, [&] {
            owner = alert.windowHandle()->transientParent();
            alert.reject();
        });
        pf::execModal(alert);
        ASSERT_TRUE(owner) << "the dialog ran";
        EXPECT_EQ(*owner, row.owns ? active.windowHandle() : nullptr);
    }
}

TEST(ModalLoop, WorkRunsAtTheNextTurnWhenNoLoopRuns)
{
    bool ran = false;
    pf::whenNoModalLoopRuns([&] { ran = true; });
    EXPECT_FALSE(ran) << "from the event loop, not inside the caller";
    EXPECT_TRUE(processEventsUntil([&] { return ran; }));
}

// The window's own dialogs end as a click on Cancel ends them; another window's stay up.
TEST(ModalLoop, OnlyTheWindowsDialogsAreCancelled)
{
    QWidget closing;
    QWidget other;
    auto* sheet = new QDialog(&closing);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
    (new QVBoxLayout(sheet))->addWidget(buttons);
    bool cancelClicked = false;
    QObject::connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, sheet,
                     [&] { cancelClicked = true; });
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    auto* asked = new QDialog(sheet);
    auto* kept = new QDialog(&other);
    sheet->show();
    asked->show();
    kept->show();

    pf::cancelLoopsOfWindow(closing);

    EXPECT_TRUE(cancelClicked);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_FALSE(asked->isVisible()) << "a dialog asked for from the sheet is the window's too";
    EXPECT_TRUE(kept->isVisible());
}

namespace {

// A document window with a view in it, and another window.
struct TwoWindows {
    QWidget closing;
    QWidget* view = new QWidget(&closing);
    QWidget other;
};

// The nested loops a window runs, each run for an owner widget: run() calls inside() from
// within the loop and returns once the loop and what ran it have returned.
struct MenuLoop {
    QMenu menu;
    bool isRunning() const { return menu.isVisible(); }
    void end() { menu.close(); }
    void run(QWidget& owner, const std::function<void()>& inside)
    {
        menu.addAction(QStringLiteral("Item"));
        QTimer::singleShot(0, &menu, inside);
        EXPECT_EQ(pf::execMenu(menu, QPoint(10, 10), owner), nullptr) << "nothing was chosen";
    }
};

// A tool's tracking: its scope lasts from the tool's start to its end, around its waits.
struct TrackingLoop {
    bool isRunning() const { return pf::EventPump::shared().isTracking(); }
    void end() { pf::EventPump::shared().cancelTracking(); }
    void run(QWidget& owner, const std::function<void()>& inside)
    {
        const pf::TrackingScope tracking(&owner);
        QTimer::singleShot(0, inside);
        EXPECT_FALSE(pf::EventPump::shared().nextEventMatchingMask(pf::AnyEventMask));
        // The tool still works on its view after its wait, turning the event loop perhaps:
        // the window must stay until the tool has returned.
        QCoreApplication::processEvents();
    }
};

// The context menu a tool opens from its tracking (a right click while drawing).
struct MenuInTracking {
    MenuLoop menu;
    bool isRunning() const { return menu.isRunning() || pf::EventPump::shared().isTracking(); }
    void end()
    {
        menu.end();
        pf::EventPump::shared().cancelTracking();
    }
    void run(QWidget& owner, const std::function<void()>& inside)
    {
        TrackingLoop().run(owner, [&] { menu.run(owner, inside); });
    }
};

// A loop reading events outside any tool's tracking (a knob dragged with the select tool).
struct PlainWait {
    bool isRunning() const { return pf::EventPump::shared().waitingDepth() > 0; }
    void end()
    {
        pf::Event released;
        released.type = pf::EventType::LeftMouseUp;
        pf::EventPump::shared().postEvent(released);
    }
    void run(QWidget&, const std::function<void()>& inside)
    {
        QTimer::singleShot(0, inside);
        EXPECT_TRUE(pf::EventPump::shared().nextEventMatchingMask(pf::AnyEventMask, 30.0));
    }
};

struct ClosedDuring {
    QStringList steps;
    bool runningAfterCancel = false;
};

// Closes the window from inside a loop as a script would: the window's loops are ended, the
// work that destroys the window waits for every loop; a loop that was not ended is ended by
// the user after.
template <class Loop> ClosedDuring closeDuring(bool ofClosingWindow)
{
    TwoWindows w;
    Loop loop;
    ClosedDuring closed;
    loop.run(ofClosingWindow ? *w.view : w.other, [&] {
        pf::whenNoModalLoopRuns([&] { closed.steps << QStringLiteral("work"); });
        pf::cancelLoopsOfWindow(w.closing);
        closed.runningAfterCancel = loop.isRunning();
        if (closed.runningAfterCancel)
            loop.end();
        closed.steps << QStringLiteral("cancelled");
    });
    closed.steps << QStringLiteral("loop returned");
    EXPECT_TRUE(processEventsUntil([&] { return closed.steps.size() == 3; }));
    return closed;
}

} // namespace

TEST(ModalLoop, TheWindowsMenusAndTrackingEndAsCancelledAndTheWorkWaitsForEveryLoop)
{
    const struct {
        const char* name;
        std::function<ClosedDuring()> close;
        bool cancelled;
    } rows[] = {
        {"a context menu of the window's view closes", [] { return closeDuring<MenuLoop>(true); },
         true},
        {"a menu of another window stays open", [] { return closeDuring<MenuLoop>(false); }, false},
        {"a tool's tracking in the window's view ends",
         [] { return closeDuring<TrackingLoop>(true); }, true},
        {"a tool's tracking in another window goes on",
         [] { return closeDuring<TrackingLoop>(false); }, false},
        {"a menu opened in a tool's tracking closes, and the tracking ends",
         [] { return closeDuring<MenuInTracking>(true); }, true},
        {"a wait outside any tracking is waited for", [] { return closeDuring<PlainWait>(true); },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ClosedDuring closed = row.close();
        EXPECT_EQ(closed.runningAfterCancel, !row.cancelled);
        EXPECT_EQ(closed.steps, (QStringList{"cancelled", "loop returned", "work"}));
        EXPECT_FALSE(pf::ModalLoopScope::isAnyRunning());
    }
}

// A drag runs a loop until the drop: the window goes only after it.
TEST(ModalLoop, ADragIsALoopOfItsSource)
{
    TwoWindows w;
    QStringList steps;
    const pf::DragPresenterScope presenter{[&](const QMimeData&, const QImage&) {
        EXPECT_TRUE(pf::ModalLoopScope::isAnyRunning());
        pf::whenNoModalLoopRuns([&] { steps << QStringLiteral("work"); });
        QCoreApplication::processEvents();
        steps << QStringLiteral("dropped");
        return Qt::IgnoreAction;
    }};
    pf::DragSession::run(*w.view, std::make_unique<QMimeData>(), QImage(), QPoint(), Qt::CopyAction,
                         Qt::IgnoreAction);
    steps << QStringLiteral("drag returned");
    ASSERT_TRUE(processEventsUntil([&] { return steps.size() == 3; }));
    EXPECT_EQ(steps, (QStringList{"dropped", "drag returned", "work"}));
}
