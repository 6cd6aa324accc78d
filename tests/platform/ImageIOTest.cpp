/*
 * Encodes a small generated picture, decodes it again and compares the pixels, then feeds in
 * damaged input and renders PDF pages. The functions under test report failure by a null image or
 * empty data plus a text in the error argument, so checks come in such pairs. Two helpers parse
 * the raw TIFF and PDF bytes themselves, which tests the written file without relying on the
 * reader. PDF tests pass a callback that paints through the current graphics context, which is set
 * only while the callback runs.
 */
#include "platform/ImageIO.h"
#include "platform/GraphicsContext.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// The factors keep each channel within a byte: the largest values are 36 * 7 = 252, 22 * 11 = 242
// and 58 * 3 = 174. Full alpha keeps the colours exact in formats that drop or premultiply alpha.
QImage testPattern()
{
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 11, (x + y) * 3, 255));
    return image;
}

// The value of tag 259 (compression) in the first directory of a TIFF, or -1.
int tiffCompression(const QByteArray& tiff)
{
    // The header takes 8 bytes, so the offset read at byte 4 is in range past this point.
    if (tiff.size() < 8)
        return -1;
    const bool little = tiff.startsWith("II");
    const auto* bytes = reinterpret_cast<const uchar*>(tiff.constData());
    auto u16 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint16>(bytes + at)
                      : qFromBigEndian<quint16>(bytes + at);
    };
    auto u32 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint32>(bytes + at)
                      : qFromBigEndian<quint32>(bytes + at);
    };
    // The directory is a 2-byte entry count followed by 12-byte entries: tag, type, value count
    // and value. Entry 1 of a directory at 8 thus starts at 8 + 2 + 12 = 22.
    const qsizetype ifd = u32(4);
    if (ifd + 2 > tiff.size())
        return -1;
    const int count = u16(ifd);
    // An entry is read only if all its 12 bytes lie within the data, so a count that is too large
    // ends the search instead of reading past the end.
    for (int i = 0; i < count && ifd + 2 + (i + 1) * 12 <= tiff.size(); ++i) {
        const qsizetype entry = ifd + 2 + i * 12;
        // A 16-bit value sits in the first two bytes of the 4-byte value field in either byte
        // order, hence the short read at offset 8.
        if (u16(entry) == 259)
            return u16(entry + 8);
    }
    return -1;
}

TEST(ImageIO, TiffIsLzwAndReadsBack)
{
    QString error;
    const QImage image = testPattern();
    const QByteArray tiff = pf::tiffData(image, error);
    ASSERT_FALSE(tiff.isEmpty()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(tiffCompression(tiff), 5) << "5 is LZW";

    const QImage back = pf::readImage(tiff, error);
    ASSERT_FALSE(back.isNull()) << error.toStdString();
    // QImage equality also compares the pixel format, and a decoder may choose another one, so the
    // result is converted first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), image);
}

TEST(ImageIO, PngReadsBack)
{
    QString error;
    const QImage image = testPattern();
    const QByteArray png = pf::pngData(image, error);
    ASSERT_TRUE(png.startsWith("\x89PNG")) << error.toStdString();
    EXPECT_EQ(pf::readImage(png, error).convertToFormat(QImage::Format_ARGB32), image);
}

TEST(ImageIO, ReadsEveryFormatFromDataAndFile)
{
    // A 1 × 1 GIF (Qt reads GIF but cannot write it).
    const QByteArray gif =
        QByteArray::fromBase64("R0lGODlhAQABAIAAAP8AAAAAACH5BAAAAAAALAAAAAABAAEAAAICRAEAOw==");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* format : {"png", "tiff", "jpeg", "bmp", "gif"}) {
        SCOPED_TRACE(format);
        QByteArray data = gif;
        if (QByteArray(format) != "gif") {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(QImageWriter(&buffer, format).write(testPattern()));
        }
        QString error;
        const QImage fromData = pf::readImage(data, error);
        ASSERT_FALSE(fromData.isNull()) << error.toStdString();

        const QString path = dir.filePath(QStringLiteral("picture.") + QLatin1String(format));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        // Closing flushes the buffered bytes; the reader opens the path separately and could
        // otherwise find a short file.
        file.close();
        const QImage fromFile = pf::readImageFile(path, error);
        ASSERT_FALSE(fromFile.isNull()) << error.toStdString();
        // The GIF is 1 × 1 and the others 37 × 23, so the expected size comes from the in-memory
        // result.
        EXPECT_EQ(fromFile.size(), fromData.size());
    }
}

TEST(ImageIO, BadInputGivesAnErrorAndNoImage)
{
    QString png;
    const QByteArray goodPng = pf::pngData(testPattern(), png);
    struct Row {
        const char* name;
        QByteArray data;
    };
    // Sixty bytes keep the PNG signature (8) and header chunk (25) whole, so the format is still
    // recognised. The TIFF row needs its explicit length because of the embedded zeros; its
    // directory offset, 8, points just past the end.
    const Row rows[] = {
        {"empty", {}},
        {"not an image", "hello, this is text and not a picture"},
        {"truncated PNG", goodPng.left(60)},
        {"TIFF header only", QByteArray("II*\0\x08\0\0\0", 8)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_TRUE(pf::readImage(row.data, error).isNull());
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    EXPECT_TRUE(pf::readImage(goodPng.left(60), error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("as PNG"))) << "names the format it failed in";
    EXPECT_TRUE(pf::readImageFile(QStringLiteral("/nonexistent/picture.png"), error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/picture.png")));
    EXPECT_TRUE(pf::tiffData(QImage(), error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// The drawing runs with a current context that does not draw to the screen;
// shadows, an own blend mode, a mask clip and a layer all fall back to what a
// device without reachable pixels can do.
TEST(ImageIO, PdfOfADrawing)
{
    bool called = false;
    QString error;
    // A failed ASSERT in here leaves only the lambda, so the outer test goes on; the flag is set
    // first to record that the callback ran at all.
    auto drawing = [&](QPainter&) {
        called = true;
        pf::GraphicsContext* gc = pf::GraphicsContext::current();
        ASSERT_NE(gc, nullptr);
        EXPECT_FALSE(gc->isDrawingToScreen());
        QPainterPath square;
        square.addRect(QRectF(10, 10, 50, 50));
        gc->setShadow({QPointF(3, -5), 4.0, Qt::black});
        gc->fillPath(square);
        gc->setBlendMode(pf::BlendMode::Luminosity);
        gc->fillPath(square.translated(60, 0), QBrush(Qt::red));
        QImage mask(4, 4, QImage::Format_Grayscale8);
        mask.fill(255);
        gc->clipToMask(QRectF(0, 0, 200, 100), mask);
        gc->beginTransparencyLayer();
        gc->strokePath(square.translated(120, 0), QPen(Qt::blue, 2));
        gc->endTransparencyLayer();
    };
    const QByteArray pdf = pf::pdfData(QSizeF(200, 100), drawing, error);
    EXPECT_TRUE(called);
    ASSERT_TRUE(pdf.startsWith("%PDF")) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(pf::GraphicsContext::current(), nullptr);

    EXPECT_TRUE(pf::pdfData(QSizeF(0, 100), drawing, error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

namespace {

// Whether every object the PDF's cross-reference table lists starts at its offset.
bool crossReferencesHold(const QByteArray& pdf)
{
    // The last startxref counts, and the number after it is the offset of the table. A number that
    // does not parse becomes 0, where no table starts, and gives false.
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0)
        return false;
    const qsizetype xref = pdf.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
    if (!pdf.mid(xref).startsWith("xref"))
        return false;
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    const QList<QByteArray> header = lines.value(1).trimmed().split(' ');
    const int first = header.value(0).toInt();
    const int count = header.value(1).toInt();
    for (int i = 0; i < count; ++i) {
        const QList<QByteArray> entry = lines.value(2 + i).trimmed().split(' ');
        // Entries marked f are free and have no object to find.
        if (entry.value(2) != "n")
            continue;
        const QByteArray object = QByteArray::number(first + i) + " 0 obj";
        if (!pdf.mid(entry.value(0).toLongLong()).startsWith(object))
            return false;
    }
    // A header that does not parse yields a count of 0, which must not pass as a valid table.
    return count > 0;
}

TEST(ImageIO, PdfPageHasTheExactSizeGiven)
{
    struct Row {
        const char* name;
        QSizeF size;
        QByteArray width;
        QByteArray height;
    };
    const Row rows[] = {
        {"fractions of a point", {141.732283, 70.866142}, "141.732283", "70.866142"},
        {"rounded up to more digits", {99.6, 9.5}, "99.600000", "9.500000"},
        {"whole points", {200, 100}, "200.000000", "100.000000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const QByteArray pdf = pf::pdfData(
            row.size, [](QPainter&) {}, error);
        ASSERT_TRUE(pdf.startsWith("%PDF")) << error.toStdString();
        const qsizetype box = pdf.indexOf("/MediaBox [");
        ASSERT_GE(box, 0);
        // The prefix is 11 characters long. Collapsing white space keeps empty parts out of the
        // split, and the last two of the four numbers are the right and top edges.
        const QList<QByteArray> numbers =
            pdf.mid(box + 11, pdf.indexOf(']', box) - box - 11).simplified().split(' ');
        ASSERT_EQ(numbers.size(), 4);
        EXPECT_EQ(numbers[2], row.width);
        EXPECT_EQ(numbers[3], row.height);
        // Page size text of another length would shift the bytes behind it, so the offsets are
        // checked for each size.
        EXPECT_TRUE(crossReferencesHold(pdf));
    }
}

} // namespace
