#pragma once

namespace pf {

// Qt runs loops of its own that no code of ours wraps in a ModalLoopScope: a tool button's
// menu, the context menu of a line edit or a spin box, a dialog run by a static function. Once
// installed, a popup or modal window that shows and has a loop run on top of it counts as a
// loop from that loop's first turn until an event loop turns again at the level the window
// showed at: by then the loop has returned to its caller, and that caller to the event loop. A
// window that shows with no loop on top of it (a sheet, a combo box's list) never counts. A
// popup is a loop of the widget it belongs to (its parent, else the window active when it
// showed): closing that widget's window closes it. A modal window is waited for; a dialog of
// the closing window ends with the window's other dialogs (cancelLoopsOfWindow). A window
// whose loop a scope of ours runs (execModal, execMenu) is left to that scope. Installed once
// for the application; later calls do nothing.
void installPopupAndModalLoops();

} // namespace pf
