#pragma once

class QFileDialog;

namespace pf {

// In a save dialog that offers several file kinds, the kind shown follows the name's
// extension as the user types it ("plan.sfc" shows the kind of "*.sfc"), and a kind the user
// chooses gives the name its extension ("plan" or "plan.vexo" becomes "plan.sfc"); a name
// left without one gets the chosen kind's when the dialog is accepted. The dialog's own
// widgets carry it: a platform dialog without them is left as it is.
void linkSaveTypeToName(QFileDialog& dialog);

} // namespace pf
