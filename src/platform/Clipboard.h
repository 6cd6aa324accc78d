#pragma once

class QMimeData;

namespace pf {

// The system clipboard as this application uses it: it knows which data it put there itself,
// so that withdrawing that data never wipes what the user copied in another program since.

// What the clipboard holds now, whoever put it there; none without an application object.
const QMimeData* clipboardData();
// Puts the data on the clipboard, which takes it over, as this application's own.
void setOwnClipboardData(QMimeData* data);
// True while the clipboard still holds the data this application put there last.
bool clipboardHoldsOwnData();
// Empties the clipboard when it holds this application's own data; otherwise (another
// program's data, or no application object) leaves it alone.
void clearOwnClipboardData();

} // namespace pf
