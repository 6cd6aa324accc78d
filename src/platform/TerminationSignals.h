#pragma once

namespace pf {

// Turns SIGTERM, SIGINT and SIGHUP into an end of the event loops, so a session logout or a
// kill from a test ends the program through its ordinary shut-down path (aboutToQuit, exit
// code 0) instead of dying mid-write. It does not close the windows first: a window with
// unsaved changes would ask about them, and nobody may be there to answer. Documents are left
// as they are on disk. Modal dialogs that are up end as if cancelled (their event loops
// end too), and no further one waits for an answer.
//
// catchTerminationSignals takes the signals from the first moment of the program; one that
// comes before the event loop can hear it waits. quitOnTerminationSignals (once the
// application object exists) lets the event loop quit on a signal, one caught before
// included; it catches the signals too if that was not done yet.
void catchTerminationSignals();
void quitOnTerminationSignals();

} // namespace pf
