#include "platform/ModalLoop.h"

#include "platform/DragSession.h"
#include "platform/EventPump.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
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

// The loops Qt runs on its own, with no scope of ours around them; the closing work must wait
// for the code of Qt's that ran them, which goes on after the loop.
// A tool button's menu (the sheets' section menu, the tab pop-up), run by the button itself.
struct ToolButtonMenu {
    QPointer<QMenu> menu;
    bool isRunning() const { return menu && menu->isVisible(); }
    void end() { menu->close(); }
    void run(QWidget& owner, const std::function<void()>& inside)
    {
        auto* button = new QToolButton(&owner);
        button->setPopupMode(QToolButton::InstantPopup);
        menu = new QMenu(button);
        menu->addAction(QStringLiteral("Item"));
        button->setMenu(menu);
        QTimer::singleShot(0, menu, inside);
        button->showMenu();
    }
};

// The context menu a spin box makes and runs itself.
struct SpinBoxMenu {
    QPointer<QSpinBox> box;
    QMenu* menu() const { return box ? box->findChild<QMenu*>() : nullptr; }
    bool isRunning() const { return menu() && menu()->isVisible(); }
    void end() { menu()->close(); }
    void run(QWidget& owner, const std::function<void()>& inside)
    {
        box = new QSpinBox(&owner);
        QTimer::singleShot(0, box, inside);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
        QCoreApplication::sendEvent(box, &click);
    }
};

// A file dialog run by Qt's static function for the owner.
struct StaticFileDialog {
    QPointer<QWidget> owner;
    QFileDialog* dialog() const { return owner ? owner->findChild<QFileDialog*>() : nullptr; }
    bool isRunning() const { return dialog() && dialog()->isVisible(); }
    void end() { dialog()->reject(); }
    void run(QWidget& of, const std::function<void()>& inside)
    {
        owner = &of;
        QTimer::singleShot(0, &of, inside);
        EXPECT_TRUE(QFileDialog::getOpenFileName(&of, QStringLiteral("Image"), QString(), QString(),
                                                 nullptr, QFileDialog::DontUseNativeDialog)
                        .isEmpty());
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
        // The loop may turn again before it returns: the work must not run in it.
        QCoreApplication::processEvents();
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
        {"a tool button's own menu in the window closes",
         [] { return closeDuring<ToolButtonMenu>(true); }, true},
        {"a tool button's own menu in another window stays open",
         [] { return closeDuring<ToolButtonMenu>(false); }, false},
        {"a spin box's own context menu in the window closes",
         [] { return closeDuring<SpinBoxMenu>(true); }, true},
        {"a file dialog a static function runs for the window is cancelled",
         [] { return closeDuring<StaticFileDialog>(true); }, true},
        {"a file dialog a static function runs for another window is waited for",
         [] { return closeDuring<StaticFileDialog>(false); }, false},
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

// A window that shows with no loop on top of it has nobody up the stack to wait for: work runs
// at the next turn of the event loop while the window stays up.
TEST(ModalLoop, AWindowShownWithoutALoopOnTopHoldsNoWorkBack)
{
    QWidget window;
    const struct {
        const char* name;
        std::function<QWidget*()> show;
    } rows[] = {
        {"a sheet",
         [&] {
             auto* sheet = new QDialog(&window);
             sheet->open();
             return sheet;
         }},
        {"a menu popped up",
         [&] {
             auto* menu = new QMenu(&window);
             menu->addAction(QStringLiteral("Item"));
             menu->popup(QPoint(10, 10));
             return menu;
         }},
        {"a combo box's list",
         [&] {
             auto* combo = new QComboBox(&window);
             combo->addItem(QStringLiteral("Item"));
             combo->showPopup();
             return combo->view()->window();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QPointer<QWidget> shown = row.show();
        EXPECT_FALSE(pf::ModalLoopScope::isAnyRunning());
        bool ran = false;
        pf::whenNoModalLoopRuns([&] { ran = true; });
        EXPECT_TRUE(processEventsUntil([&] { return ran; }));
        ASSERT_TRUE(shown && shown->isVisible());
        shown->close();
    }
}
