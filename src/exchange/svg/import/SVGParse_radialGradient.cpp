#include "exchange/svg/import/SVGParse_radialGradient.h"

#include "resources/KRVGradient.h"

#include <QLineF>
#include <QTransform>

#include <algorithm>
#include <cmath>

SVGParse_radialGradient::~SVGParse_radialGradient() = default;

KRVFill SVGParse_radialGradient::paintServerFillInShape(KRVShape& shape, const SVGParse_graphic&,
                                                        KRVGeneralManager& general)
{
    return radialGradientInShape(shape, general);
}

std::shared_ptr<KRVGradient>
SVGParse_radialGradient::radialGradientInShape(KRVShape& shape, KRVGeneralManager& general) const
{
    std::shared_ptr<KRVGradient> gradient = newGradient();
    const std::optional<QRectF> bounds = shapeOutlineBounds(shape);
    const QTransform toUser = userTransform(bounds);
    const pf::AffineTransform page = pageTransform(general);
    const double cx = coordinate(QStringLiteral("cx"), 0.5, true);
    const double cy = coordinate(QStringLiteral("cy"), 0.5, false);
    const double r = coordinate(QStringLiteral("r"), 0.5, true);
    const QPointF centreUser = toUser.map(QPointF(cx, cy));
    const QPointF focus = page.transformPoint(toUser.map(QPointF(
        chainAttribute(QStringLiteral("fx")).isNull() ? cx
                                                      : coordinate(QStringLiteral("fx"), 0.5, true),
        chainAttribute(QStringLiteral("fy")).isNull()
            ? cy
            : coordinate(QStringLiteral("fy"), 0.5, false))));
    const QPointF centre = page.transformPoint(centreUser);
    const QPointF rim = page.transformPoint(toUser.map(QPointF(cx + r, cy)));
    gradient->setSPoint({focus.x(), focus.y()});
    gradient->setEPoint({centre.x(), centre.y()});
    gradient->setSRadius(0);
    gradient->setERadius(QLineF(centre, rim).length());
    // Where the centre stands in the filled bounds, as the drawing places a radial fill: −1 at
    // the left (bottom), 1 at the right (top); the page turns the file's y down to y up.
    const QRectF box = bounds.value_or(isObjectBoundingBox() ? QRectF(0, 0, 1, 1) : QRectF());
    if (box.width() > 0 && box.height() > 0) {
        const double x = (centreUser.x() - box.x()) / box.width() * 2 - 1;
        const double y = 1 - (centreUser.y() - box.y()) / box.height() * 2;
        if (std::isfinite(x) && std::isfinite(y))
            gradient->setRPosition({std::clamp(x, -1.0, 1.0), std::clamp(y, -1.0, 1.0)});
    }
    return gradient;
}
