#pragma once

#include <QPointer>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

namespace pf {

// The nested event loops the program runs: a dialog's, a context menu's, a drag's and a
// tool's tracking of the mouse (EventPump), and the menus and dialogs Qt runs on its own
// (installPopupAndModalLoops). Everything up the stack of such a loop (the widget that started
// it and its window, the window controller or tool that asked for it, the document and undo
// manager they work on) must outlive the loop: work that destroys a window waits until no loop
// runs, and first ends the loops run for that window (cancelLoopsOfWindow).
class ModalLoopScope {
public:
    // A loop run for no window in particular: waited for, never ended from outside.
    ModalLoopScope();
    // A loop run for the widget: ending the loops of the widget's window calls cancel, which
    // makes the loop return soon, as a cancel by the user would (a menu closed, a drag
    // cancelled, a tracking ended).
    ModalLoopScope(QWidget* owner, std::function<void()> cancel);
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;

    static bool isAnyRunning();
    // Whether a scope runs the loop of the window (execModal, execMenu): that scope counts the
    // window's loop, to the moment it returns (installPopupAndModalLoops passes it over).
    static bool isRunningLoopOf(const QWidget& window);

private:
    friend void cancelLoopsOfWindow(const QWidget& window);
    friend int execModal(QDialog& dialog);
    friend QAction* execMenu(QMenu& menu, const QPoint& globalPosition, QWidget& owner);
    QPointer<QWidget> m_owner;
    std::function<void()> m_cancel;
    // The dialog or menu whose own loop this is.
    QPointer<const QWidget> m_window;
};

// Runs the dialog's own loop (QDialog::exec) inside a scope; answers its result code. A dialog
// without a parent opens above the window that opened it: the dialog being answered, else the
// active window.
int execModal(QDialog& dialog);

// Runs the menu's loop (QMenu::exec) at the global position inside a scope run for the owner,
// the widget whose menu it is; answers the item chosen, none when the menu was closed.
QAction* execMenu(QMenu& menu, const QPoint& globalPosition, QWidget& owner);

// Runs the work from the application's event loop once no modal loop runs: at the next turn
// of the loop when none runs, else after the last one has returned to its caller.
void whenNoModalLoopRuns(std::function<void()> work);

// Ends the loops run for the window (the window, or a widget in it or in a window it owns at
// any depth): its menus close, its drags and its tools' tracking are cancelled, innermost
// first; then every shown dialog of the window ends as a click on its Cancel button ends it,
// or is rejected when it has none: a sheet, or a dialog whose loop runs on top of the window.
// The loops return once control is back in them.
void cancelLoopsOfWindow(const QWidget& window);

} // namespace pf
