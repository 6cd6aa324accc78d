#pragma once

class QWidget;

namespace pf {

// Tool windows (the floating panels) stay above the window the user works in, as tool windows
// do on this desktop: each one tells the window manager it belongs to the owner window, the
// main document window (WM_TRANSIENT_FOR on X11), so that it is kept above that window whenever
// that window comes to the front. When another window becomes the owner, the tool windows shown
// follow it. Nothing is raised here: keeping windows above others is the window manager's.
//
// Only the window manager is told: for Qt the tool windows stay windows of their own, so that a
// sheet on a document window does not block them, nor a panel's sheet the document windows.

// The tool window follows the owner from now on, for as long as it exists.
void keepAboveOwnerWindow(QWidget& tool);
// The window the tool windows stay above; with none, a tool window shown from then on belongs
// to the application's windows as a group.
void setToolWindowOwner(QWidget* owner);
QWidget* toolWindowOwner();

} // namespace pf
