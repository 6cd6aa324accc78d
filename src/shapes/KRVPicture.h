#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

namespace pf {
class GraphicsContext;
class PdfPicture;
} // namespace pf

// The picture an image shape shows: a decoded raster (TIFF, PNG, JPEG, GIF or BMP) or the
// first page of a PDF document, together with the encoded data that documents, copies and the
// pasteboard carry. The data is kept as it was read, so that a document saved again writes
// back the very bytes it read; a picture made from a raster gets LZW TIFF data. A picture
// never changes once made, so shapes, their copies and their undo steps share it.
class KRVPicture {
public:
    // The picture the data holds. Data from files is outside input: empty data, data that is
    // no picture, a broken picture and EPS, which no reader here can draw, answer nullptr and
    // a message for the user in `error`.
    static std::shared_ptr<const KRVPicture> pictureWithData(const QByteArray& data,
                                                             QString& error);
    // A picture of the raster, encoded as TIFF (PNG where TIFF cannot be written). A raster
    // without a resolution of its own is taken at 72 pixels an inch and written so. A null
    // raster answers nullptr and a message.
    static std::shared_ptr<const KRVPicture> pictureWithImage(const QImage& image, QString& error);

    ~KRVPicture();

    // The picture's pixels, for what needs pixels (a pattern fill, TIFF for other programs):
    // the raster as read, or a PDF page rendered at 72 pixels an inch (coarser for a page too
    // large for that), with that resolution recorded. Drawing goes through drawInRect.
    const QImage& image() const;
    const QByteArray& data() const { return m_data; }
    // The format of the data, in capitals ("TIFF", "PNG", "PDF").
    QString formatName() const;
    // The size in points: the pixels at the resolution the data gives, at 72 pixels an inch
    // where it gives none; a PDF's page size.
    QSizeF size() const { return m_size; }
    // Whether the picture is drawn afresh at each resolution rather than from pixels.
    bool isVector() const { return m_pdf != nullptr; }

    // The whole picture into the destination, upright in the y-up user space of the context,
    // at the opacity: a raster resampled, a PDF page rendered at the resolution the device
    // needs there.
    void drawInRect(pf::GraphicsContext& context, const QRectF& destination,
                    double opacity = 1.0) const;

private:
    KRVPicture(QImage image, QByteArray data, bool givesResolution);
    KRVPicture(std::unique_ptr<const pf::PdfPicture> pdf, QByteArray data);

    // Rendered on first use for a PDF picture, which is drawn without it.
    mutable QImage m_image;
    mutable bool m_rendered = false;
    QByteArray m_data;
    QSizeF m_size;
    std::unique_ptr<const pf::PdfPicture> m_pdf;
};

// The picture toned sepia with the usual sepia matrix, mixed with the original by the
// intensity (0 the original, 1 full sepia); alpha is kept. The result is ARGB32.
QImage KRVSepiaToneImage(const QImage& image, double intensity = 1.0);
