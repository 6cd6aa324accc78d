#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace pf {

// Escape in a dialog presses its Cancel button, so the dialog ends as a click on Cancel ends
// it, whatever it is built of. The key reaches the dialog's window when no control in it took
// it (an open pop-up list, an edited table cell); a dialog without a Cancel button is left to
// do with it what it does. Installed once for the application; later calls do nothing.
void installEscapePressesCancel();

// Whether a button's title reads Cancel, in any case and with or without its mnemonic sign.
bool readsCancel(const QString& title);

// The Cancel button of a dialog window: a shown, enabled button of that window itself (not
// of a window inside it) that a button box gives the reject role or whose title reads
// Cancel; none.
QAbstractButton* cancelButtonOfWindow(const QWidget& window);

} // namespace pf
