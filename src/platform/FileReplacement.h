#pragma once

#include <QByteArray>
#include <QString>

namespace pf {

// Writes the bytes to a new file beside `path` and moves it over `path` only once all of them
// are on disk: a write that fails leaves the old file as it was and no new file behind. False
// and, in `reason`, the system's words for why ("No space left on device", "File too large"),
// also when the disk takes part of the bytes before it fails.
bool replaceFileContents(const QString& path, const QByteArray& bytes, QString& reason);

} // namespace pf
