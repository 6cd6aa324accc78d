#pragma once

class QWidget;

namespace pf {

// Tool windows (the floating panels) stay above the window the user works in, as tool windows
// do on this desktop: each one is shown as transient for the owner window, the main document
// window, which tells the window manager to keep it above that window whenever that window
// comes to the front. When another window becomes the owner, the tool windows shown follow it.
//
// The window system learns a window's owner only as the window is shown, so a shown tool window
// is hidden and shown again, where it was, to follow a new owner.

// The tool window follows the owner from now on, for as long as it exists.
void keepAboveOwnerWindow(QWidget& tool);
// The window the tool windows stay above; none keeps them above the application's windows as a
// group.
void setToolWindowOwner(QWidget* owner);
QWidget* toolWindowOwner();

} // namespace pf
