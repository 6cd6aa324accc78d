/*
 * Turns encoded bytes into a QImage and back through Qt's readers and writers, and records a
 * drawing as a one-page PDF. The reading functions share readFrom, with bounded reads checking the
 * size both before and after it; the two image encoders share writeAs. For a PDF, the drawing runs
 * inside a GraphicsContext scope on a flipped painter, and the page size is patched in the bytes
 * once the writer is done. Failures come back as an empty result with a message in the caller's
 * string, so nothing here throws an error of its own.
 */
#include "platform/ImageIO.h"

#include "platform/GraphicsContext.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cmath>

namespace pf {

namespace {

// A limit of 0 or more (MiB) bounds what the decoder may allocate.
QImage readFrom(QIODevice& device, const QString& what, QString& error, int allocationLimit = -1)
{
    QImageReader reader(&device);
    if (allocationLimit >= 0)
        reader.setAllocationLimit(allocationLimit);
    // Asked before the read so that content no decoder recognises gets its own message, apart from
    // data that is recognised but broken.
    if (reader.format().isEmpty()) {
        error = QStringLiteral("%1 is not an image in a readable format").arg(what);
        return {};
    }
    // A failed read forgets the format.
    const QString format = QString::fromLatin1(reader.format()).toUpper();
    QImage image = reader.read();
    if (image.isNull()) {
        error = QStringLiteral("%1 could not be read as %2: %3")
                    .arg(what, format, reader.errorString());
        return {};
    }
    error.clear();
    return image;
}

// The PDF writer makes pages of whole points. The page's media box is written again with the
// exact size, in the room the whole numbers took (padded with spaces), so that no offset of the
// file's cross-reference table moves. A number that needs more room than it has (which a
// rounding never leaves) keeps the whole one.
void setExactMediaBox(QByteArray& pdf, const QSizeF& size)
{
    // The key ends with the space before the width, so the end of a match is the first byte of
    // that number. Without a match the bytes stay as they are.
    static const QByteArray key = QByteArrayLiteral("/MediaBox [0 0 ");
    const qsizetype start = pdf.indexOf(key);
    if (start < 0)
        return;
    const qsizetype widthAt = start + key.size();
    const qsizetype gap = pdf.indexOf(' ', widthAt);
    const qsizetype end = gap < 0 ? -1 : pdf.indexOf(']', gap);
    if (gap < 0 || end < 0 || end - widthAt > 64)
        return;
    // Gives the number with as many decimals as the room allows, six at most, padded on the left
    // to fill it exactly. For 595.276 in 8 bytes, six and five decimals need 10 and 9, so four are
    // used: 595.2760. Empty when even the whole number is too long.
    const auto fitted = [](double value, qsizetype room) -> QByteArray {
        for (int decimals = 6; decimals >= 0; --decimals) {
            const QByteArray text = QByteArray::number(value, 'f', decimals);
            if (text.size() <= room)
                return QByteArray(room - text.size(), ' ') + text;
        }
        return {};
    };
    // The rooms are the bytes between the key and the gap, and between the gap and the bracket;
    // the 1 leaves out the separating space.
    const QByteArray width = fitted(size.width(), gap - widthAt);
    const QByteArray height = fitted(size.height(), end - gap - 1);
    // Both numbers must fit before either is written, or the page would get one exact side and one
    // rounded side.
    if (width.isEmpty() || height.isEmpty())
        return;
    // Each replacement is as long as what it replaces, so the gap found earlier still holds for
    // the second one.
    pdf.replace(widthAt, width.size(), width);
    pdf.replace(gap + 1, height.size(), height);
}

// The format is a lower-case name, since it is compared with Qt's list as it stands. A negative
// compression leaves the writer's default in place.
QByteArray writeAs(const QImage& image, const QByteArray& format, int compression, QString& error)
{
    if (image.isNull()) {
        error = QStringLiteral("There is no image to write.");
        return {};
    }
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        error = QStringLiteral("Writing %1 images is not supported here; the Qt image "
                               "format plug-ins are missing.")
                    .arg(QString::fromLatin1(format).toUpper());
        return {};
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image)) {
        error = QStringLiteral("The image could not be written as %1: %2")
                    .arg(QString::fromLatin1(format).toUpper(), writer.errorString());
        return {};
    }
    error.clear();
    return data;
}

// The image of the data, within the bounds of outside data when asked.
QImage readImageData(const QByteArray& data, bool bounded, QString& error)
{
    if (data.isEmpty()) {
        error = QStringLiteral("The image data is empty.");
        return {};
    }
    // QBuffer wants a pointer to an array it could modify; the copy provides one and shares the
    // bytes with the caller's array.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (!bounded)
        return readFrom(buffer, QStringLiteral("The data"), error);
    QImageReader reader(&buffer);
    // Widened to 64 bits before multiplying: 32768 × 32768 × 4 would overflow an int. 8192 × 8192
    // comes to exactly 256 MiB and is still accepted.
    const auto tooLarge = [](QSize size) {
        return size.width() > maxDecodedImageSide || size.height() > maxDecodedImageSide ||
               qint64(size.width()) * size.height() * 4 > maxDecodedImageBytes;
    };
    const QSize size = reader.size();
    // An invalid size means the header does not tell; such data goes on to the decoder and is
    // judged by its result.
    if (size.isValid() && tooLarge(size)) {
        error = QStringLiteral("The image of %1 × %2 pixels is larger than an image read here "
                               "(%3 pixels a side, %4 MiB).")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(maxDecodedImageSide)
                    .arg(maxDecodedImageBytes >> 20);
        return {};
    }
    // Looking at the header may have moved the buffer, and the second reader has to start at the
    // first byte.
    buffer.seek(0);
    QImage image =
        readFrom(buffer, QStringLiteral("The data"), error, int(maxDecodedImageBytes >> 20));
    // Checked again on the decoded pixels, for a header that gave no size or a different one. The
    // message has to be set here because readFrom has just cleared it.
    if (!image.isNull() && tooLarge(image.size())) {
        error = QStringLiteral("The image is larger than an image read here.");
        return {};
    }
    return image;
}

} // namespace

QImage readImage(const QByteArray& data, QString& error)
{
    return readImageData(data, false, error);
}

QImage readBoundedImage(const QByteArray& data, QString& error)
{
    return readImageData(data, true, error);
}

QImage readImageFile(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The file %1 could not be opened: %2").arg(path, file.errorString());
        return {};
    }
    return readFrom(file, QStringLiteral("The file %1").arg(path), error);
}

QByteArray tiffData(const QImage& image, QString& error)
{
    // The TIFF plug-in's compression 1 is LZW.
    return writeAs(image, "tiff", 1, error);
}

QByteArray pngData(const QImage& image, QString& error)
{
    return writeAs(image, "png", -1, error);
}

QByteArray pdfData(const QSizeF& size, const std::function<void(QPainter&)>& drawing,
                   QString& error)
{
    // The finite tests are needed as well as the ranges: every comparison with NaN is false, so
    // NaN would pass the limits.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() < 1.0 ||
        size.height() < 1.0 || size.width() > 200000.0 || size.height() > 200000.0) {
        error = QStringLiteral("The PDF page size %1 × %2 points is out of range.")
                    .arg(size.width())
                    .arg(size.height());
        return {};
    }
    QByteArray data;
    {
        // The inner block destroys the writer and closes the buffer before the bytes are checked
        // and patched.
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one device unit is one point, so the flip below needs no scaling.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = QStringLiteral("The PDF could not be started.");
            return {};
        }
        // The height comes from the writer's own layout in whole points, so that y = 0 lands on
        // the bottom edge of the page it really makes. On a page 842 high, y = 0 maps to 842 and y
        // = 842 to 0.
        const double height = writer.pageLayout().fullRectPoints().height();
        painter.setTransform(QTransform(1, 0, 0, -1, 0, height));
        {
            // The scope has to close before painter.end(), because it restores the painter's state
            // on the way out.
            GraphicsContext::Scope scope(painter, false);
            drawing(painter);
        }
        painter.end();
    }
    // A painter that began is no proof of output, so the bytes themselves are checked for the PDF
    // signature.
    if (!data.startsWith("%PDF")) {
        error = QStringLiteral("The PDF could not be written.");
        return {};
    }
    setExactMediaBox(data, size);
    error.clear();
    return data;
}

} // namespace pf
