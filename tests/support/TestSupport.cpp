/*
 * Helpers that tests call to build input bytes, run an outside reader over them and look at
 * rendered pages. plistlibAccepts goes through runPython, which hands the data over on standard
 * input and gathers the exit code and both output streams. The helpers share no state. Those that
 * write a property list or a PDF report a failure through a non-fatal expectation, so the calling
 * test is marked failed but runs on with whatever bytes came back.
 */
#include "support/TestSupport.h"

#include "platform/ImageIO.h"
#include "platform/PdfPicture.h"
#include "platform/PropertyList.h"

#include <QPainter>

#include <QProcess>

namespace tralm::test {

ProcessResult runPython(const QString& script, const QByteArray& input, const QStringList& args)
{
#ifdef TRALM_PYTHON3
    const QString python = QStringLiteral(TRALM_PYTHON3);
#else
    const QString python = QStringLiteral("python3");
#endif
    ProcessResult result;
    QProcess process;
    process.start(python, QStringList{QStringLiteral("-c"), script} + args);
    if (!process.waitForStarted(10000)) {
        result.err = QStringLiteral("%1 could not be started: %2")
                         .arg(python, process.errorString())
                         .toUtf8();
        // exitCode still holds its initial -1 here, so a caller that checks for 0 fails and can
        // print err.
        return result;
    }
    process.write(input);
    // A script that reads standard input to its end, as plistlibAccepts' does, would wait forever
    // without this end of file.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

::testing::AssertionResult plistlibAccepts(const QByteArray& plist, const QString& checks,
                                           const QStringList& args)
{
    // The checks are joined to the same script, so they see `a` and must start at column one.
    const QString script = QStringLiteral("import datetime, plistlib, struct, sys\n"
                                          "a = plistlib.loads(sys.stdin.buffer.read())\n") +
                           checks;
    const ProcessResult result = runPython(script, plist, args);
    if (result.exitCode == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "plistlib check exited with " << result.exitCode << "\n"
                                         << result.out.toStdString() << result.err.toStdString();
}

QByteArray binaryPlist(const QVariant& value)
{
    QString error;
    const QByteArray bytes = pf::PropertyList::write(value, pf::PropertyListFormat::Binary, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return bytes;
}

QVariant uid(quint64 value)
{
    // The wrapper type keeps a UID apart from a plain integer of the same value.
    return QVariant::fromValue(pf::PlistUid{value});
}

QByteArray utf16WithBom(const QString& text)
{
    QByteArray bytes("\xff\xfe");
    // size() counts 16-bit units, not characters: two letters give 2 + 4 = 6 bytes, one surrogate
    // pair the same.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

void expectNear(QPointF actual, QPointF expected, double tol)
{
    EXPECT_NEAR(actual.x(), expected.x(), tol) << "y: " << actual.y() << " vs " << expected.y();
    EXPECT_NEAR(actual.y(), expected.y(), tol) << "x: " << actual.x() << " vs " << expected.x();
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(TRALM_SOURCE_DIR "/") + relative;
}

QColor pdfPageColourAt(const pf::PdfPicture& page, double x, double y)
{
    const QSize whole = page.size().toSize();
    // The casts drop the fraction, so x = 30.9 reads pixel column 30.
    return page.render(whole, QRect(QPoint(0, 0), whole)).pixelColor(int(x), int(y));
}

QByteArray inkedPdf()
{
    QString error;
    const QByteArray pdf = pf::pdfData(
        QSizeF(40, 20),
        [](QPainter& painter) {
            painter.fillRect(QRectF(0, 0, 20, 20), Qt::black);
            painter.fillRect(QRectF(30, 10, 10, 10), Qt::red);
        },
        error);
    EXPECT_TRUE(pdf.startsWith("%PDF")) << error.toStdString();
    return pdf;
}

} // namespace tralm::test
