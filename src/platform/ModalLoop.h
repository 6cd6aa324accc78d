#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace pf {

// The nested event loops of dialogs run modally. Everything up the stack of such a loop (the
// dialog itself, often a child of a document window; the window controller that asked for
// it) must outlive the loop: work that destroys a window waits until no loop runs.
class ModalLoopScope {
public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;

    static bool isAnyRunning();
};

// Runs the dialog's own loop (QDialog::exec) inside a scope; answers its result code. A dialog
// without a parent opens above the window that opened it: the dialog being answered, else the
// active window.
int execModal(QDialog& dialog);

// Runs the work from the application's event loop once no modal loop runs: at the next turn
// of the loop when none runs, else after the last one has returned to its caller.
void whenNoModalLoopRuns(std::function<void()> work);

// Ends every shown dialog of the window (the window its parent, at any depth) as a click on
// its Cancel button ends it, or rejects it when it has none: a sheet, or a dialog whose loop
// runs on top of the window.
void cancelDialogsOfWindow(const QWidget& window);

} // namespace pf
