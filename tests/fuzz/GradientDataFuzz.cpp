// A gradient's data form, as the pasteboard, drag and drop and a shape's stored fill give
// it: any input reads (unreadable data as a gradient without stops), writes back data that
// reads to the same data, and draws its thumbnail and a fill without fault.

#include "FuzzSupport.h"

#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVGradient.h"
#include "shapes/KRVDrawingOptions.h"

#include <QImage>

TRALM_FUZZ_TARGET(gradient_data)
{
    const auto gradient = KRVGradient::gradientFromData(fuzz::bytesOf(data, size));
    const QByteArray written = gradient->gradientData();
    fuzz::check(!written.isEmpty(), "a gradient read writes back");
    // The first writing settles the forms (single precision, the colour text form, the
    // picture as TIFF); from then on data reads to the same data.
    const QByteArray settled = KRVGradient::gradientFromData(written)->gradientData();
    fuzz::check(KRVGradient::gradientFromData(settled)->gradientData() == settled,
                "written data reads to the same data");

    (void)gradient->gradientImage();
    QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    pf::GraphicsContext::Scope scope(canvas);
    const pf::BezierPath path = pf::BezierPath::bezierPathWithOvalInRect(QRectF(2, 3, 25, 20));
    gradient->fillGradientToBezierPath(path, KRVDrawingOptions());
    gradient->fillGradientToRect({{0, 0}, {8, 8}});
    return 0;
}
