#pragma once

#include <QByteArray>
#include <QString>

namespace pf {

// Writes the bytes to a new file beside `path` and moves it over `path` only once all of them
// are on disk: a write that fails leaves the old file as it was and no new file behind. False
// and, in `reason`, the system's words for why ("No space left on device", "File too large"),
// also when the disk takes part of the bytes before it fails. A link is followed: the file it
// leads to is replaced, and the link stays. The new file takes the old one's permissions.
//
// The new file is ".NAME.tralm-save-XXXXXX" (NAME the file's name, six letters or digits
// after it), locked while it is written, and noted in the replacement journal until it has
// taken its place: a program killed in between leaves it behind, and the next write (or the
// next start, through removeLeftoverReplacements) removes it.
bool replaceFileContents(const QString& path, const QByteArray& bytes, QString& reason);

// The folder where the writer notes the new files it begins (made when first needed); none,
// the default, notes nothing.
void setReplacementJournal(const QString& folder);
QString replacementJournal();

// Removes the new files that writes cut short left, as the journal notes them: only a file of
// the writer's own name beside its target, that no write holds locked (another program may be
// writing it), is removed. Called by every write; the program calls it once as it starts.
void removeLeftoverReplacements();

} // namespace pf
