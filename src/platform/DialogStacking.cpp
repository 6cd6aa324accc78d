#include "platform/DialogStacking.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>

namespace pf {

namespace {

// The window a dialog run now answers to, when that is a dialog or a palette: the dialog the
// user is answering, else the palette or dialog the user works in; none otherwise (a document
// window, which a new window opens above anyway, or a script's dialog with no window in front).
QWidget* openingWindow(const QDialog& dialog)
{
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener)
        opener = QApplication::activeWindow();
    opener = opener ? opener->window() : nullptr;
    if (!opener || opener == &dialog || opener->windowType() == Qt::Window)
        return nullptr;
    return opener;
}

} // namespace

// A dialog of its own (no parent widget) is told, run by run, which window opened it, so that
// the window manager keeps it above that window (WM_TRANSIENT_FOR on X11), also above a palette
// kept above the others; without it the dialog would belong to the application as a whole and
// could open behind the palette that asked. A dialog with a parent is its parent's already.
void keepDialogAboveOpener(QDialog& dialog)
{
    if (dialog.parentWidget())
        return;
    QWidget* opener = openingWindow(dialog);
    if (!opener && !dialog.windowHandle())
        return;
    dialog.winId();
    if (QWindow* window = dialog.windowHandle())
        window->setTransientParent(opener ? opener->windowHandle() : nullptr);
}

} // namespace pf
