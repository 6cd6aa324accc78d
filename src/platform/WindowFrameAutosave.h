#pragma once

#include <QString>

class QWidget;

namespace pf {

class UserDefaults;

// The frame autosave name of a window: its place and size are kept in the preferences under
// "NSWindow Frame <name>" and come back when a window of that name is made again, after a
// restart too.
//
// Giving the name puts the kept frame on the window at once (moved onto a screen and made no
// larger than it, should the screens have changed); from then on the window keeps its frame
// there whenever it moves or changes size while shown, and when it hides or closes. A window
// that is made while another of the same name is shown (a second document window) opens one
// step down and to the right of the kept frame and keeps nothing of its own, so that windows
// of one name do not open on top of each other.
//
// A sheet takes only the kept size: it opens over the window it is begun on.
//
// An empty name, or a name given again to the same window, changes nothing.
enum class KeptFrame { PlaceAndSize, Size };
void setFrameAutosaveName(QWidget& window, const QString& name,
                          KeptFrame kept = KeptFrame::PlaceAndSize);
// The same with the preferences given (a test's own).
void setFrameAutosaveName(QWidget& window, const QString& name, KeptFrame kept,
                          UserDefaults& defaults);

// The name the window keeps its frame under; empty for none.
QString frameAutosaveName(const QWidget& window);

// The preferences key of a name's frame.
QString frameAutosaveKey(const QString& name);

} // namespace pf
