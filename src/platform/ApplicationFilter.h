#pragma once

#include <QApplication>
#include <QPointer>

namespace pf {

// Installs one Filter (a QObject made with the application as its parent) as an event filter
// of the whole application, once: later calls, and calls before the application exists, do
// nothing.
template <class Filter> void installApplicationFilterOnce()
{
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new Filter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace pf
