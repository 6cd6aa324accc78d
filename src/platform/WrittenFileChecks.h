#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pf {

// Whether a PDF file was written to its end: its trailer closes the file and points at the
// cross-reference table where the writer put it. A write that failed on the way leaves the file
// without its end, or, when later writes went through, with everything after the gap moved.
bool isWholePdf(const QByteArray& pdf);

// The system's words for why a file that a writer left at `size` bytes was cut off, read off
// the file's limits and its disk when the writer keeps the error of the write to itself: the
// file-size limit the program runs under ("File too large"), or a disk with less room left
// than one buffer of a writer's ("No space left on device"). None when neither explains it.
std::optional<QString> reasonFileWasCutOff(const QString& path, qint64 size);

} // namespace pf
