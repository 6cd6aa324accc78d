#pragma once

#include "platform/HookScope.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pf {

// A modal alert: a message, an informative text below it and its buttons, the first the
// default. runModal answers FirstButtonReturn for the first button, + 1 for each further one;
// a button whose title reads Cancel ("Cancel", "CANCEL") is what Escape, closing the alert and
// its end without a click (as the program ends) answer.
//
// Everything that alerts goes through the presenter, a message box by default; tests and
// headless runs put one in its place that answers without a window.
struct Alert {
    static constexpr int FirstButtonReturn = 1000;

    QString messageText;
    QString informativeText;
    QStringList buttons;

    int runModal() const;

    using Presenter = std::function<int(const Alert&)>;
    // Puts the presenter in place (an empty one restores the message box) and answers the
    // one it replaces.
    static Presenter setPresenter(Presenter presenter);
};

// Puts a presenter in place for its lifetime.
using AlertPresenterScope = HookScope<Alert::Presenter, &Alert::setPresenter>;

// The system beep that tells the user an action found nothing to act on. Everything that
// beeps goes through it so that tests can count the beeps: a hook in place replaces the
// sound.
void beep();
using BeepHook = std::function<void()>;
// Puts the hook in place (an empty one restores the sound) and answers the one it replaces.
BeepHook setBeepHook(BeepHook hook);

} // namespace pf
