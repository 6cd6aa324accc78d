#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <functional>

namespace pf {

// Reading and writing the image forms drawings, previews and the clipboard
// use. Every function answers a null image or empty data on failure and puts
// a message for the user into `error` (cleared on success).

// PNG, TIFF, JPEG, GIF or BMP, recognised by content.
QImage readImage(const QByteArray& data, QString& error);
QImage readImageFile(const QString& path, QString& error);

// The largest picture that outside data may make us decode: 32768 pixels a side and 256 MiB
// of decoded pixels (four bytes a pixel).
inline constexpr int maxDecodedImageSide = 32768;
inline constexpr qint64 maxDecodedImageBytes = qint64(256) << 20;
// readImage for outside data: a picture beyond those bounds is refused before its pixels are
// decoded (judged from its header, or by the decoder's allocation limit where the header does
// not tell).
QImage readBoundedImage(const QByteArray& data, QString& error);

// TIFF with LZW compression.
QByteArray tiffData(const QImage& image, QString& error);
QByteArray pngData(const QImage& image, QString& error);

// A one-page PDF of `size` points drawn by `drawing`. While it runs a
// GraphicsContext (not to the screen) is current, and the user space is in
// points, y up, with the origin at the bottom-left corner of the page, which
// is exactly `size` points large.
QByteArray pdfData(const QSizeF& size, const std::function<void(QPainter&)>& drawing,
                   QString& error);

} // namespace pf
