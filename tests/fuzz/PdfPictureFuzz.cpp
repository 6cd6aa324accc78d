// A picture in PDF form, as files, the pasteboard and dropped data give it: any input reads or
// is refused with a message, and a page read renders whole and in a part of a huge rendering,
// and draws through a graphics context, without fault.

#include "FuzzSupport.h"

#include "platform/GraphicsContext.h"
#include "platform/PdfPicture.h"

#include <QImage>

#include <cmath>

TRALM_FUZZ_TARGET(pdf_picture)
{
    QString error;
    const std::unique_ptr<pf::PdfPicture> picture =
        pf::PdfPicture::pictureWithData(fuzz::bytesOf(data, size), error);
    fuzz::check(picture || !error.isEmpty(), "a refused PDF says why");
    if (!picture)
        return 0;
    const QSizeF page = picture->size();
    fuzz::check(page.width() > 0 && page.height() > 0 && std::isfinite(page.width()) &&
                    std::isfinite(page.height()),
                "a page read has an area");

    const QImage whole = picture->render(QSize(24, 24), QRect(0, 0, 24, 24));
    fuzz::check(whole.isNull() || whole.size() == QSize(24, 24), "a rendering has the size asked");
    const QImage part = picture->render(QSize(50000, 30000), QRect(20000, 10000, 16, 16));
    fuzz::check(part.isNull() || part.size() == QSize(16, 16), "a part has the size asked");

    QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    pf::GraphicsContext::Scope scope(canvas);
    scope.context().concat(QTransform::fromScale(3, 2).rotate(30));
    scope.context().drawScalableImage(
        QRectF(2, 3, 10, 8), [&](const QSize& w, const QRect& p) { return picture->render(w, p); },
        0.5);
    return 0;
}
