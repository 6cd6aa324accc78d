#pragma once

class QDialog;

namespace pf {

// Before a dialog of its own (no parent widget) runs: tells the window manager which dialog or
// palette opened it, so that it opens above that window and not behind a palette kept above
// the others. A dialog with a parent stays above its parent already.
void keepDialogAboveOpener(QDialog& dialog);

} // namespace pf
