#include "platform/ModalLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
        pf::cancelDialogsOfWindow(window);
        steps << QStringLiteral("cancelled");
    });
    EXPECT_EQ(pf::execModal(*dialog), QDialog::Rejected);
    steps << QStringLiteral("loop returned");
    EXPECT_FALSE(pf::ModalLoopScope::isAnyRunning());
    ASSERT_TRUE(processEventsUntil([&] { return steps.size() == 3; }));
    EXPECT_EQ(steps, (QStringList{"cancelled", "loop returned", "work"}));
}

// Regression: the alert "this name is already used" opened behind the Make Part palette that
// asked, and an import list behind the part list. A dialog of its own belongs to the window
// that opened it, which the window manager keeps it above: the dialog being answered, else
// the active window.
TEST(ModalLoop, ADialogOfItsOwnOpensAboveTheWindowThatOpenedIt)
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

    QWidget document;
    document.show();
    document.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&document));
    const QWindow* paletteOwner = nullptr;
    QTimer::singleShot(0, &palette, [&] {
        paletteOwner = palette.windowHandle()->transientParent();
        palette.reject();
    });
    pf::execModal(palette);
    EXPECT_EQ(paletteOwner, document.windowHandle()) << "run again, above the active window";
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

    pf::cancelDialogsOfWindow(closing);

    EXPECT_TRUE(cancelClicked);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_FALSE(asked->isVisible()) << "a dialog asked for from the sheet is the window's too";
    EXPECT_TRUE(kept->isVisible());
}
