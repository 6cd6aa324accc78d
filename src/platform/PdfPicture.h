#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

namespace pf {

// A picture in PDF form: one page of a PDF document (the first, unless asked for another),
// rendered by the system's PDF renderer at whatever resolution the caller asks for, so that it
// stays sharp at any zoom. It keeps its parsed document and never changes; renderings are made
// on the calling thread.
class PdfPicture {
public:
    // Whether the data begins as a PDF document does.
    static bool isPdfData(const QByteArray& data);
    // The picture of the data's page (counted from 0). The data is outside input: data that is
    // no PDF, a damaged one, a document that asks for a password, one without that page and a
    // page without area answer nullptr and a message for the user in `error` (cleared on
    // success).
    static std::unique_ptr<PdfPicture> pictureWithData(const QByteArray& data, QString& error,
                                                       int page = 0);
    ~PdfPicture();
    PdfPicture(const PdfPicture&) = delete;
    PdfPicture& operator=(const PdfPicture&) = delete;

    // The number of pages of the document the picture's page belongs to.
    int pageCount() const;
    // The page's size in points: its crop box, turned as the page asks.
    QSizeF size() const;
    // The part `part` (pixels, rows downwards) of the page rendered `whole` pixels large,
    // transparent where the page draws nothing. A null image when the part lies outside the
    // whole, when either is empty or too large, or when the renderer fails. The last
    // rendering of up to a screen's size is kept and answered again for the same request, as
    // redraws ask.
    QImage render(const QSize& whole, const QRect& part) const;

    // Renderings larger than these are refused: a side of the whole page, and the pixels of
    // the part.
    static constexpr int maxWholeSide = 1 << 20;
    static constexpr qint64 maxPartPixels = qint64(8192) * 8192;

private:
    struct Private;
    explicit PdfPicture(std::unique_ptr<Private> d);

    std::unique_ptr<Private> d;
};

} // namespace pf
