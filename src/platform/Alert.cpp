#include "platform/Alert.h"

#include "platform/DialogCancel.h"
#include "platform/ModalLoop.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pf {

namespace {

int messageBoxAlert(const Alert& alert)
{
    QMessageBox box;
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);
    const QStringList buttons =
        alert.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : alert.buttons;
    QList<QAbstractButton*> made;
    for (const QString& title : buttons) {
        made.append(box.addButton(title, QMessageBox::AcceptRole));
        // Escape and closing the box answer Cancel, never the first (default) button.
        if (readsCancel(title))
            box.setEscapeButton(made.back());
    }
    box.setDefaultButton(static_cast<QPushButton*>(made.front()));
    execModal(box);
    qsizetype index = made.indexOf(box.clickedButton());
    // No button clicked: the box ended with its event loop (the program is ending). That is
    // Cancel where there is one, never the first (default) button, which may save or delete.
    if (index < 0)
        index = made.indexOf(box.escapeButton());
    return Alert::FirstButtonReturn + int(qMax<qsizetype>(0, index));
}

Alert::Presenter& alertPresenter()
{
    static Alert::Presenter presenter;
    return presenter;
}

} // namespace

int Alert::runModal() const
{
    const Presenter& presenter = alertPresenter();
    return presenter ? presenter(*this) : messageBoxAlert(*this);
}

Alert::Presenter Alert::setPresenter(Presenter presenter)
{
    return std::exchange(alertPresenter(), std::move(presenter));
}

} // namespace pf

namespace pf {

namespace {

BeepHook& alertBeepHook()
{
    static BeepHook hook;
    return hook;
}

} // namespace

void beep()
{
    if (const BeepHook& hook = alertBeepHook())
        hook();
    else
        QApplication::beep();
}

BeepHook setBeepHook(BeepHook hook)
{
    return std::exchange(alertBeepHook(), std::move(hook));
}

} // namespace pf
