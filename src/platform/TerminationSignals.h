#pragma once

namespace pf {

// Turns SIGTERM, SIGINT and SIGHUP into a normal QCoreApplication::quit(), so a
// session logout or a kill from a test ends the program through its ordinary
// shut-down path (and exit code 0) instead of dying mid-write.
//
// catchTerminationSignals takes the signals from the first moment of the program; one that
// comes before the event loop can hear it waits. quitOnTerminationSignals (once the
// application object exists) lets the event loop quit on a signal, one caught before
// included; it catches the signals too if that was not done yet.
void catchTerminationSignals();
void quitOnTerminationSignals();

} // namespace pf
