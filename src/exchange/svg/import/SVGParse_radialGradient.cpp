/*
 * Fills a shape with a radial gradient in one of two ways. When the page shows the gradient as a
 * true circle, with its focus at the centre, plain padding and the centre inside the shape's
 * bounds, it becomes a native gradient whose stops are rescaled to the drawing's own reach.
 * Otherwise imageInShape paints it with Qt into an image and returns a pattern fill. Both ways
 * read the same circle, stops and spread, and both depend on the shape's outline.
 */
#include "exchange/svg/import/SVGParse_radialGradient.h"

#include "exchange/svg/import/SVGParse_graphic.h"
#include "exchange/svg/import/SVGParse_pattern.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "platform/BezierPath.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "shapes/KRVShape.h"

#include <QLineF>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Pixels a display point the image of a gradient is drawn at.
constexpr double gradientPixelsPerPoint = 2;

// Whether the transform keeps circles circles: its images of the axes are as long as each
// other and at right angles.
bool keepsCircles(const QTransform& t)
{
    // Both tolerances are relative, and the dot product's has an extra factor a because it grows
    // with the square of the length. A turn with an even scale of 2 passes, and so does a mirror;
    // scales of 2 and 1 fail.
    const double ax = t.m11(), ay = t.m12(), bx = t.m21(), by = t.m22();
    const double a = std::hypot(ax, ay), b = std::hypot(bx, by);
    const double tolerance = 1e-9 * std::max(a, b);
    return a > 0 && std::abs(a - b) <= tolerance && std::abs(ax * bx + ay * by) <= tolerance * a;
}

} // namespace

SVGParse_radialGradient::~SVGParse_radialGradient() = default;

KRVFill SVGParse_radialGradient::paintServerFillInShape(KRVShape& shape,
                                                        const SVGParse_graphic& element,
                                                        KRVGeneralManager& general)
{
    return radialGradientInShape(shape, element, general);
}

// Each focus coordinate falls back on its own: with only fx given, the focus moves sideways and
// keeps the centre's y. The fallback is the centre as read, not 0.5, so a cx of 0.2 also moves the
// focus to 0.2.
SVGParse_radialGradient::Circle SVGParse_radialGradient::circle() const
{
    Circle circle;
    circle.centre = QPointF(coordinate(QStringLiteral("cx"), 0.5, true),
                            coordinate(QStringLiteral("cy"), 0.5, false));
    circle.radius = coordinate(QStringLiteral("r"), 0.5, true);
    // A focus not given stands on the centre.
    circle.focus = QPointF(chainAttribute(QStringLiteral("fx")).isNull()
                               ? circle.centre.x()
                               : coordinate(QStringLiteral("fx"), 0.5, true),
                           chainAttribute(QStringLiteral("fy")).isNull()
                               ? circle.centre.y()
                               : coordinate(QStringLiteral("fy"), 0.5, false));
    return circle;
}

KRVFill SVGParse_radialGradient::radialGradientInShape(KRVShape& shape,
                                                       const SVGParse_graphic& element,
                                                       KRVGeneralManager& general) const
{
    const std::optional<QRectF> bounds = shapeOutlineBounds(shape);
    const QTransform toUser = userTransform(bounds);
    const QTransform userToPage = element.transformToPage(general);
    const QTransform toPage = toUser * userToPage;
    const Circle circle = this->circle();
    const double r = circle.radius;
    // A circle of no radius paints the colour of the last stop.
    if (r == 0 && !stops().empty())
        return stops().back().color;
    // The negated test catches a negative or NaN radius, and also a zero radius without stops.
    if (!(r > 0) || !std::isfinite(r))
        return {};

    // A missing outline leaves the box empty, which fails the area test below and leads to
    // imageInShape, where the result is an empty fill.
    const std::optional<pf::BezierPath> outline = shape.bezierPathWithRatio(1.0f);
    const QRectF box = outline && !outline->isEmpty()
                           ? userToPage.map(outline->toQPainterPath()).controlPointRect()
                           : QRectF();
    const QPointF centre = toPage.map(circle.centre);
    const QPointF focus = toPage.map(circle.focus);
    // Measured along x only, which is enough because the value is used only after keepsCircles has
    // shown that every direction gives the same length.
    const double radius = QLineF(centre, toPage.map(circle.centre + QPointF(r, 0))).length();
    const QString spread = chainAttribute(QStringLiteral("spreadMethod")).trimmed();
    const bool padded = spread.isEmpty() || spread == QLatin1StringView("pad");
    const bool centred = QLineF(circle.focus, circle.centre).length() <= 1e-9 * r;
    if (!keepsCircles(toPage) || !centred || !padded || !hasFiniteArea(box) ||
        !box.contains(centre)) {
        // The outline is in user space and the gradient in its own, so the image needs a separate
        // transform to the display for each.
        const QTransform pageToDisplay = pageToDisplayWithGeneral(general);
        return imageInShape(shape, toPage * pageToDisplay, userToPage * pageToDisplay);
    }

    // The drawing reaches from the centre, at its place in the bounds, to the far corner.
    const double x = (centre.x() - box.x()) / box.width() * 2 - 1;
    const double y = (centre.y() - box.y()) / box.height() * 2 - 1;
    const QPointF farCorner(x < 0 ? box.right() : box.left(), y < 0 ? box.bottom() : box.top());
    const double reach = QLineF(centre, farCorner).length();
    if (!(reach > 0))
        return {};
    std::shared_ptr<KRVGradient> gradient = newGradient();
    // Locations count from the gradient's radius and must count from the reach: with radius 75 and
    // reach 150, a stop at 1 moves to 0.5.
    for (const std::shared_ptr<KRVGradientValue>& value : gradient->values())
        value->setLocation(value->location() * radius / reach);
    gradient->clearCacheValue();
    gradient->setSPoint({focus.x(), focus.y()});
    gradient->setEPoint({centre.x(), centre.y()});
    gradient->setSRadius(0);
    gradient->setERadius(radius);
    // The clamp absorbs rounding when the centre lies on an edge of the box.
    gradient->setRPosition({std::clamp(x, -1.0, 1.0), std::clamp(y, -1.0, 1.0)});
    return gradient;
}

KRVFill SVGParse_radialGradient::imageInShape(KRVShape& shape, const QTransform& gradientToDisplay,
                                              const QTransform& userToDisplay) const
{
    const std::optional<pf::BezierPath> outline = shape.bezierPathWithRatio(1.0f);
    if (!outline || outline->isEmpty())
        return {};
    // The drawing anchors the image at the top-left corner of the outline's control points
    // in the display (y up), and repeats it beyond: it is made a pixel larger than the
    // bounds, so that no repeat shows inside them.
    const QRectF box = userToDisplay.map(outline->toQPainterPath()).controlPointRect();
    // A box of 300 by 200 gets the full 2 pixels a point, so 601 by 401 with the extra pixel. One
    // of 4096 by 1024 is held to 0.5, so 2049 by 513.
    const double perPoint =
        std::min(gradientPixelsPerPoint,
                 std::sqrt(SVGParse_pattern::maximumTilePixels / (box.width() * box.height())));
    const double pixelsWide = std::ceil(box.width() * perPoint) + 1;
    const double pixelsHigh = std::ceil(box.height() * perPoint) + 1;
    // A box without area has already gone through the division above, so its result is rejected
    // here. The allowance is requested last, once the sizes are known to be acceptable.
    if (!hasFiniteArea(box) || !(perPoint > 0) || !std::isfinite(perPoint) ||
        !(pixelsWide * pixelsHigh <= 4 * SVGParse_pattern::maximumTilePixels) ||
        !manager().takeTilePixels(pixelsWide * pixelsHigh))
        return {};
    bool invertible = false;
    // The largest y is the visual top, so it moves to row 0, and the negative scale makes rows run
    // downwards.
    const QTransform toPixels = QTransform::fromTranslate(-box.left(), -box.bottom()) *
                                QTransform::fromScale(perPoint, -perPoint);
    const QTransform gradientToPixels = gradientToDisplay * toPixels;
    const QTransform pixelsToGradient = gradientToPixels.inverted(&invertible);
    if (!invertible)
        return {};

    const Circle circle = this->circle();
    // The brush stays in the gradient's own space; the painter's transform stretches or skews its
    // circles as the page does.
    QRadialGradient brush(circle.centre, circle.radius, circle.focus);
    const QString spread = chainAttribute(QStringLiteral("spreadMethod")).trimmed();
    // An unknown word ends up as padding, although it counted as not padded when the image was
    // chosen.
    brush.setSpread(spread == QLatin1StringView("reflect")  ? QGradient::ReflectSpread
                    : spread == QLatin1StringView("repeat") ? QGradient::RepeatSpread
                                                            : QGradient::PadSpread);
    QGradientStops stops;
    for (const Stop& stop : this->stops())
        stops.append({std::clamp(stop.location, 0.0, 1.0), stop.color.toQColor()});
    // Without stops, QGradient would paint its default run from black to white.
    if (stops.isEmpty())
        return {};
    brush.setStops(stops);

    QImage image(int(pixelsWide), int(pixelsHigh), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(gradientToPixels);
        QPainterPath all;
        // The image's rectangle is mapped back into gradient space, so that filling it under the
        // painter's transform covers every pixel.
        all.addPolygon(pixelsToGradient.map(QRectF(image.rect())));
        painter.fillPath(all, brush);
    }
    // One pixel is 1 / perPoint display points, and the rotation is 0 because any turn is already
    // drawn into the pixels.
    return SVGParse_pattern::imageFill(image, 1 / perPoint, 0);
}
