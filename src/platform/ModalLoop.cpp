#include "platform/ModalLoop.h"

#include "platform/DialogCancel.h"
#include "platform/DialogStacking.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace pf {

namespace {

// The running loops, the innermost last.
std::vector<ModalLoopScope*>& runningLoops()
{
    static std::vector<ModalLoopScope*> running;
    return running;
}

std::vector<std::function<void()>>& waitingWork()
{
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

void runWaitingWork();

void scheduleWaitingWork()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QTimer::singleShot(0, application, &runWaitingWork);
    else
        runWaitingWork();
}

void runWaitingWork()
{
    // A loop begun since the work was scheduled: its end schedules the work again.
    if (!runningLoops().empty())
        return;
    std::vector<std::function<void()>> work = std::exchange(waitingWork(), {});
    for (const auto& item : work)
        item();
}

// How many owners up the widget's window is, counting its own window as 1; 0 when it is not
// the window's.
int depthBelow(const QWidget& widget, const QWidget& window)
{
    int depth = 0;
    for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget()) {
        if (up->isWindow())
            ++depth;
        if (up == &window)
            return depth;
    }
    return 0;
}

} // namespace

ModalLoopScope::ModalLoopScope()
{
    runningLoops().push_back(this);
}

ModalLoopScope::ModalLoopScope(QWidget* owner, std::function<void()> cancel)
    : m_owner(owner), m_cancel(std::move(cancel))
{
    runningLoops().push_back(this);
}

ModalLoopScope::~ModalLoopScope()
{
    std::erase(runningLoops(), this);
    // From the event loop, not here: the caller of the loop still runs.
    if (runningLoops().empty() && !waitingWork().empty())
        scheduleWaitingWork();
}

bool ModalLoopScope::isAnyRunning()
{
    return !runningLoops().empty();
}

bool ModalLoopScope::isRunningLoopOf(const QWidget& window)
{
    return std::any_of(runningLoops().begin(), runningLoops().end(),
                       [&window](const ModalLoopScope* loop) { return loop->m_window == &window; });
}

int execModal(QDialog& dialog)
{
    ModalLoopScope running;
    running.m_window = &dialog;
    keepDialogAboveOpener(dialog);
    return dialog.exec();
}

QAction* execMenu(QMenu& menu, const QPoint& globalPosition, QWidget& owner)
{
    const QPointer<QMenu> shown = &menu;
    ModalLoopScope running(&owner, [shown] {
        if (shown)
            shown->close();
    });
    running.m_window = &menu;
    return menu.exec(globalPosition);
}

void whenNoModalLoopRuns(std::function<void()> work)
{
    waitingWork().push_back(std::move(work));
    if (runningLoops().empty() && waitingWork().size() == 1)
        scheduleWaitingWork();
}

void cancelLoopsOfWindow(const QWidget& window)
{
    // Innermost first: a menu opened inside a tool's tracking closes before the tracking ends.
    // A cancel only asks its loop to return, so the list stays as it is meanwhile; a scope
    // gone all the same is passed over.
    const std::vector<ModalLoopScope*> loops = runningLoops();
    for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
        ModalLoopScope* loop = *it;
        if (std::find(runningLoops().begin(), runningLoops().end(), loop) == runningLoops().end())
            continue;
        const QWidget* owner = loop->m_owner;
        if (owner && loop->m_cancel && (owner == &window || depthBelow(*owner, window) > 0))
            loop->m_cancel();
    }

    std::vector<std::pair<int, QPointer<QDialog>>> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            if (const int depth = depthBelow(*dialog, window))
                shown.emplace_back(depth, dialog);
    // The innermost first: a dialog asked for from another one ends before its asker.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : shown) {
        const QPointer<QDialog>& pointer = entry.second;
        QDialog* dialog = pointer;
        if (!dialog || !dialog->isVisible())
            continue;
        if (QAbstractButton* cancel = cancelButtonOfWindow(*dialog))
            cancel->click();
        if (pointer && dialog->isVisible())
            dialog->reject();
    }
}

} // namespace pf
