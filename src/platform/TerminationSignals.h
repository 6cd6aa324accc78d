#pragma once

namespace pf {

// Turns SIGTERM, SIGINT and SIGHUP into a normal QCoreApplication::quit(), so a
// session logout or a kill from a test ends the program through its ordinary
// shut-down path (and exit code 0) instead of dying mid-write.
// Call once, after the application object exists.
void quitOnTerminationSignals();

} // namespace pf
