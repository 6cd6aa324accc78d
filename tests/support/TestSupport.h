#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pf {
class PdfPicture;
}

namespace tralm::test {

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs python3 with the given script text and standard input. A python3 that
// cannot be started gives exit code -1 and says so in `err`, so that the caller's
// check fails: the independent reader is part of what the test checks.
ProcessResult runPython(const QString& script, const QByteArray& input = {},
                        const QStringList& args = {});

// Python's plistlib reads `plist` into `a`, then `checks` runs: Python statements,
// usually asserts, with datetime, plistlib, struct and sys imported and the
// arguments in sys.argv[1:]. Succeeds when the script exits normally; the failure
// message carries what it printed.
::testing::AssertionResult plistlibAccepts(const QByteArray& plist, const QString& checks,
                                           const QStringList& args = {});

// The binary property list of `value`; a write error fails the calling test.
QByteArray binaryPlist(const QVariant& value);

// A property-list UID as the readers and writers carry it.
QVariant uid(quint64 value);

// `text` as UTF-16 little-endian behind a byte-order mark.
QByteArray utf16WithBom(const QString& text);

void expectNear(QPointF actual, QPointF expected, double tol = 1e-12);

// A directory of the repository's source tree (for bundle/ and fixtures).
QString sourcePath(const QString& relative);

// The colour of the PDF page rendered a pixel a point, at (x, y) points from its top left.
QColor pdfPageColourAt(const pf::PdfPicture& page, double x, double y);

// A one-page PDF of 40 × 20 points, written by our PDF writer: its left half (x 0 to 20)
// black, a red square at its top-right corner (x 30 to 40, y 10 to 20, y up), nothing
// elsewhere. A write error fails the calling test.
QByteArray inkedPdf();

} // namespace tralm::test
