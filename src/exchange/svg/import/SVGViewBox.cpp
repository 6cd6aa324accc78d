/*
 * Reads a view box and builds the scale and shift that map it onto a viewport, for callers that
 * place nested or scaled SVG content.
 */
#include "exchange/svg/import/SVGViewBox.h"

#include "exchange/svg/SVGText.h"

#include <algorithm>

std::optional<NSRect> SVGViewBoxAttribute(const QMap<QString, QString>& attributes)
{
    const auto text = attributes.constFind(QStringLiteral("viewBox"));
    if (text == attributes.constEnd())
        return std::nullopt;
    const NSRect box = viewBoxFromString(*text);
    // Written as a negated test so that a size that is not a number is refused too;
    // SVGViewBoxTransform divides by both sizes.
    if (!(box.size.width > 0 && box.size.height > 0))
        return std::nullopt;
    return box;
}

pf::AffineTransform SVGViewBoxTransform(const NSRect& viewBox, const QRectF& viewport,
                                        QStringView preserveAspectRatio)
{
    QStringList words = preserveAspectRatio.toString().simplified().split(u' ');
    if (!words.isEmpty() && words.front() == QLatin1StringView("defer"))
        words.removeFirst();
    // A missing word reads as empty, which leads to the defaults: the smaller scale and the
    // middle.
    const QString align = words.value(0);
    double sx = viewport.width() / viewBox.size.width;
    double sy = viewport.height() / viewBox.size.height;
    if (align != QLatin1StringView("none")) {
        sx = sy =
            words.value(1) == QLatin1StringView("slice") ? std::max(sx, sy) : std::min(sx, sy);
    }
    double tx = viewport.x() - viewBox.origin.x * sx;
    double ty = viewport.y() - viewBox.origin.y * sy;
    // The room left after scaling. A box of 100 by 50 in a viewport of 200 by 200 has scales 2 and
    // 4; the smaller leaves 0 and 100, so the middle shifts y by 50. With "slice" the scale is 4
    // and the spare width -200, so x shifts by -100 and both sides overflow equally.
    const double spareX = viewport.width() - viewBox.size.width * sx;
    const double spareY = viewport.height() - viewBox.size.height * sy;
    // Anything but the minimum or the maximum is the middle, as an unknown value falls back
    // to the default.
    if (!align.contains(QLatin1StringView("xMin")))
        tx += align.contains(QLatin1StringView("xMax")) ? spareX : spareX / 2;
    if (!align.contains(QLatin1StringView("YMin")))
        ty += align.contains(QLatin1StringView("YMax")) ? spareY : spareY / 2;
    return pf::AffineTransform({sx, 0, 0, sy, tx, ty});
}
