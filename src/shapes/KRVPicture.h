#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

// The picture an image shape shows: the decoded raster together with the encoded data (TIFF,
// PNG, JPEG, GIF or BMP) that documents, copies and the pasteboard carry. The data is kept as
// it was read, so that a document saved again writes back the very bytes it read; a picture
// made from a raster gets LZW TIFF data. A picture never changes once made, so shapes, their
// copies and their undo steps share it.
class KRVPicture {
public:
    // The picture the data holds. Data from files is outside input: empty data, data that is
    // no image, a broken image and vector pictures (PDF, EPS), which no reader here can turn
    // into pixels, answer nullptr and a message for the user in `error`.
    static std::shared_ptr<const KRVPicture> pictureWithData(const QByteArray& data,
                                                             QString& error);
    // A picture of the raster, encoded as TIFF (PNG where TIFF cannot be written). A raster
    // without a resolution of its own is taken at 72 pixels an inch and written so. A null
    // raster answers nullptr and a message.
    static std::shared_ptr<const KRVPicture> pictureWithImage(const QImage& image, QString& error);

    const QImage& image() const { return m_image; }
    const QByteArray& data() const { return m_data; }
    // The format of the data, in capitals ("TIFF", "PNG").
    QString formatName() const;
    // The size in points: the pixels at the resolution the data gives, at 72 pixels an inch
    // where it gives none.
    QSizeF size() const { return m_size; }

private:
    KRVPicture(QImage image, QByteArray data, bool givesResolution);

    QImage m_image;
    QByteArray m_data;
    QSizeF m_size;
};

// The picture toned sepia with the usual sepia matrix, mixed with the original by the
// intensity (0 the original, 1 full sepia); alpha is kept. The result is ARGB32.
QImage KRVSepiaToneImage(const QImage& image, double intensity = 1.0);
