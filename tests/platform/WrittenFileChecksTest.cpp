/*
 * Checks two judgements about written files: whether the bytes of a PDF are complete, and what
 * error text explains a file that ends at a given size. The PDF cases are all cut from one
 * generated page or written by hand; the size case asks the same question with and without a limit
 * in force.
 */
#include "platform/WrittenFileChecks.h"

#include "support/FileSizeLimit.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// A PDF of one page with a line on it, as the printer's engine writes one.
QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter is destroyed before the writer, and both before the buffer is read. Only
        // then is the end of the PDF in the buffer.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawLine(0, 0, 100, 100);
    }
    return buffer.data();
}

} // namespace

// Whatever a failed write leaves of a PDF is told from the whole file.
TEST(WrittenFileChecks, APdfIsWholeOnlyWhenItsTrailerPointsAtItsTable)
{
    const QByteArray whole = onePagePdf();
    ASSERT_TRUE(whole.endsWith("%%EOF\n")) << whole.right(32).toStdString();
    QByteArray gap = whole;
    // The 100 missing bytes move the table forward while the trailer keeps its old offset. The end
    // still looks right, so checking for the end marker alone would accept this file.
    gap.remove(whole.size() / 3, 100);
    const struct {
        const char* name;
        QByteArray pdf;
        bool whole;
    } rows[] = {
        {"as written", whole, true},
        {"cut off half way", whole.left(whole.size() / 2), false},
        {"cut off just before its end", whole.left(whole.size() - 3), false},
        {"a gap inside, the end written after it", gap, false},
        {"nothing", QByteArray(), false},
        {"an end and no table", QByteArray("startxref\n0\n%%EOF\n"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pf::isWholePdf(row.pdf), row.whole);
    }
}

TEST(WrittenFileChecks, AFileCutOffAtTheSizeLimitSaysSo)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("print.pdf"));
    EXPECT_EQ(pf::reasonFileWasCutOff(path, 4096), std::nullopt) << "no limit, room on the disk";
    const tralm::test::FileSizeLimit limit(4096);
    // A size that reaches the limit yields the system's text for EFBIG, while 100 bytes stay below
    // it and give no reason.
    EXPECT_EQ(pf::reasonFileWasCutOff(path, 4096), QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(pf::reasonFileWasCutOff(path, 100), std::nullopt) << "short of the limit";
}
