#pragma once

namespace pf {

// Escape in a menu opened from a menu bar closes it altogether and gives the keys back to the
// control of the window that had them, as Escape in a context menu does. Qt would leave the
// menu bar holding the keys, its title lit, and a digit or letter typed next would choose a
// menu item by its short-cut instead of going where it was meant to (a tool's field on the
// sheet). Escape in a submenu still goes back to the menu above it. Installed once for the
// application; later calls do nothing.
void installEscapeClosesMenuBarMenus();

} // namespace pf
