#include "resources/KRVGradient.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVTolerances.h"
#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The side of a gradient's thumbnail.
constexpr int thumbnailSide = 26;
// The largest resolution multiple a pattern tile is drawn at ("resolutionTimes").
constexpr double maxPatternTimes = 16;
// A pattern's repeating cell is drawn once into an image of at most this many pixels; a
// larger one (a huge image at a high resolution multiple) is not drawn.
constexpr double maxPatternCellPixels = 16.0 * 1024 * 1024;

// The path as the platform's Quartz form gives it: none for a path without elements or
// with a coordinate that is no number. Filled with the non-zero rule, every subpath closed.
std::optional<QPainterPath> drawablePath(const pf::BezierPath& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QPainterPath outline = path.toQPainterPath();
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        if (!std::isfinite(element.x) || !std::isfinite(element.y))
            return std::nullopt;
    }
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

bool gradientPointIsFinite(NSPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A transform Qt can draw through: finite and invertible.
bool gradientTransformIsDrawable(const QTransform& t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy()) &&
           t.isInvertible();
}

NSRect boundsOfPath(const pf::BezierPath* path)
{
    return path ? KRVNSRectFromQRectF(path->controlPointBounds()) : NSRect();
}

// Qt takes stops at 0 to 1 in ascending order; the platform clamps what lies outside.
QGradientStops qtStops(const KRVGradient::ColorStops& stops)
{
    QGradientStops result;
    result.reserve(stops.size());
    for (const KRVGradient::ColorStop& stop : stops) {
        const double location = std::isfinite(stop.location) ? stop.location : 0.0;
        result.append({std::clamp(location, 0.0, 1.0), stop.color.toQColor()});
    }
    std::stable_sort(
        result.begin(), result.end(),
        [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    return result;
}

// Extended beyond both ends, as the platform's drawing option 3 does.
QBrush linearBrush(const KRVGradient::ColorStops& stops, NSPoint start, NSPoint end)
{
    QLinearGradient gradient(KRVQPointF(start), KRVQPointF(end));
    gradient.setStops(qtStops(stops));
    gradient.setSpread(QGradient::PadSpread);
    return QBrush(gradient);
}

// From the start circle to the end circle, extended beyond both.
QBrush radialBrush(const KRVGradient::ColorStops& stops, NSPoint startCentre, double startRadius,
                   NSPoint endCentre, double endRadius)
{
    QRadialGradient gradient(KRVQPointF(endCentre), std::max(endRadius, 0.0),
                             KRVQPointF(startCentre), std::max(startRadius, 0.0));
    gradient.setStops(qtStops(stops));
    gradient.setSpread(QGradient::PadSpread);
    return QBrush(gradient);
}

// Tile space (the image's cell at the origin, y up) to the display space of a tile
// anchored at the anchor, turned and scaled.
QTransform tileTransform(NSPoint anchor, double rotationDeg, double scale)
{
    QTransform transform;
    transform.translate(anchor.x, anchor.y);
    transform.rotate(rotationDeg);
    transform.scale(scale, scale);
    return transform;
}

// The repeating cell of a pattern: step × step tile units at times pixels a unit, with
// every tile of the lattice that reaches into it drawn upright, later ones over earlier
// ones. Row 0 of the image is the top of the cell (tile y = step height).
QImage patternCell(const QImage& tile, double stepWidth, double stepHeight, double times)
{
    const double pixelsWide = std::ceil(stepWidth * times);
    const double pixelsHigh = std::ceil(stepHeight * times);
    if (pixelsWide * pixelsHigh > maxPatternCellPixels)
        return QImage();
    QImage cell(int(pixelsWide), int(pixelsHigh), QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    pf::GraphicsContext::Scope scope(cell);
    pf::GraphicsContext& context = scope.context();
    context.setImageInterpolation(pf::ImageInterpolation::High);
    context.concat(QTransform::fromScale(times, times));
    const double w = tile.width(), h = tile.height();
    // The tiles of cells i ≤ 0 that still reach x = 0: i × step + w > 0.
    const int reachX = int(std::ceil(w / stepWidth)) - 1;
    const int reachY = int(std::ceil(h / stepHeight)) - 1;
    for (int j = -reachY; j <= 0; ++j) {
        for (int i = -reachX; i <= 0; ++i)
            context.drawImage(tile, QRectF(i * stepWidth, j * stepHeight, w, h));
    }
    return cell;
}

} // namespace

void KRVGradient::fillGradientToBezierPath(const pf::BezierPath& path,
                                           const KRVDrawingOptions& options)
{
    if (m_gradientType == Pattern) {
        if (!m_patternImage.isNull())
            fillGradientPatternToBezierPath(path, options);
        return;
    }
    drawDetailGradientInBezierPath(path);
}

void KRVGradient::fillGradientToRect(NSRect rect)
{
    if (m_gradientType != Pattern) {
        drawDetailGradientInBezierPath(pf::BezierPath::bezierPathWithRect(KRVQRectF(rect)));
        return;
    }
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (m_patternImage.isNull() || !context)
        return;
    // A plain pattern colour: the image upright in y-up space, one unit a pixel, tiled from
    // the origin of the user space.
    QBrush brush(m_patternImage);
    brush.setTransform(QTransform(1, 0, 0, -1, 0, m_patternImage.height()));
    QPainterPath area;
    area.addRect(KRVQRectF(rect));
    context->fillPath(area, brush);
}

void KRVGradient::drawDetailGradientInBezierPath(const pf::BezierPath& path)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::optional<QPainterPath> outline = drawablePath(path);
    if (!context || !outline)
        return;
    // A gradient without stops (read from unreadable data) draws nothing.
    const ColorStops& stops = cgGradientRef();
    if (stops.isEmpty())
        return;

    // Stored values are outside input: a placement that is no number draws nothing.
    QBrush brush;
    if (m_gradientType == Linear) {
        NSPoint start = m_startPoint, end = m_endPoint;
        if (!m_isDetail)
            setDetailLinerSPoint(start, end, &path);
        if (!gradientPointIsFinite(start) || !gradientPointIsFinite(end))
            return;
        brush = linearBrush(stops, start, end);
    } else {
        NSPoint startCentre = m_startPoint, endCentre = m_endPoint;
        double startRadius = m_startRadius, endRadius = m_endRadius;
        if (!m_isDetail) {
            setDetailRadialSPoint(endCentre, startRadius, endRadius, &path);
            startCentre = endCentre;
        }
        if (!gradientPointIsFinite(startCentre) || !gradientPointIsFinite(endCentre) ||
            !std::isfinite(startRadius) || !std::isfinite(endRadius))
            return;
        brush = radialBrush(stops, startCentre, startRadius, endCentre, endRadius);
    }
    context->saveGraphicsState();
    context->setAlpha(m_alpha);
    context->fillPath(*outline, brush);
    context->restoreGraphicsState();
}

void KRVGradient::fillGradientPatternToBezierPath(const pf::BezierPath& path,
                                                  const KRVDrawingOptions& options)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    setTimes(1.0);
    if (m_patternImage.isNull() || !context)
        return;
    const double w = m_patternImage.width(), h = m_patternImage.height();
    const double stepWidth = m_patternOverlapped ? w - 1 : w;
    const double stepHeight = m_patternOverlapped ? h - 1 : h;
    // A one-unit image that overlaps has no step: its tiles would all lie on one another.
    if (!(stepWidth >= 1) || !(stepHeight >= 1))
        return;
    const std::optional<QPainterPath> outline = drawablePath(path);
    if (!outline)
        return;
    const NSRect bounds = boundsOfPath(&path);

    // The tiles live in display space: in a section, drawn in its own tab or placed on the
    // layout sheet, the anchor is the top-left corner of the bounds in the sheet's display
    // coordinates, and the user space (the section's inner coordinates) is reached through
    // the inverse of the section's display transform, so a tile is as big on the layout as in
    // the section's tab. The view's zoom and a bitmap's resolution are in the context's
    // transform, so tiles grow with them and keep their place. Without a section the anchor
    // is the bounds' origin in the user space.
    QTransform tileToUser;
    const KRVSectionItem* section = options.drawnSection ? options.drawnSection
                                    : options.isKind(KRVDrawingView::Kind::Graphic)
                                        ? options.viewSection.get()
                                        : nullptr;
    if (section) {
        const NSPoint anchor = section->convertPointToDisplayFromInner(
            KRVMakePoint(bounds.origin.x, bounds.origin.y + bounds.size.height));
        bool invertible = false;
        const QTransform displayToInner =
            section->toDisplayTransform().toQTransform().inverted(&invertible);
        if (!invertible)
            return;
        tileToUser = tileTransform(anchor, m_patternRotation, m_patternScale) * displayToInner;
    } else {
        tileToUser = tileTransform(bounds.origin, m_patternRotation, m_patternScale);
    }

    // A scale of 0 or a value that is no number (stored values are outside input) places no
    // tile.
    if (!gradientTransformIsDrawable(tileToUser))
        return;

    if (context->imageInterpolation() == pf::ImageInterpolation::High)
        setTimes(std::clamp(options.resolutionTimes, 1.0, maxPatternTimes));
    const QImage cell = patternCell(m_patternImage, stepWidth, stepHeight, m_times);
    if (cell.isNull())
        return;
    // Brush pixels (y down from the cell's top) to tile units (y up).
    const QTransform cellToTile(1 / m_times, 0, 0, -1 / m_times, 0, stepHeight);
    QBrush brush(cell);
    brush.setTransform(cellToTile * tileToUser);

    context->saveGraphicsState();
    context->setAlpha(context->alpha() * m_patternAlpha);
    context->fillPath(*outline, brush);
    context->restoreGraphicsState();
}

void KRVGradient::setDetailLinerSPoint(NSPoint& start, NSPoint& end,
                                       const pf::BezierPath* path) const
{
    linearGradientSPoint(start, end, boundsOfPath(path), m_angle);
}

void KRVGradient::setDetailRadialSPoint(NSPoint& centre, double& startRadius, double& endRadius,
                                        const pf::BezierPath* path) const
{
    radialGradientSPoint(centre, endRadius, boundsOfPath(path), m_rPosition);
    startRadius = 0;
}

void KRVGradient::linearGradientSPoint(NSPoint& start, NSPoint& end, NSRect bounds, double angleDeg)
{
    const double x = bounds.origin.x, y = bounds.origin.y;
    const double w = bounds.size.width, h = bounds.size.height;
    NSPoint diagonalEnd;
    if (angleDeg >= 0 && angleDeg < 90) {
        start = {x, y};
        diagonalEnd = {x + w, y + h};
    } else if (angleDeg >= 90 && angleDeg < 180) {
        start = {x + w, y};
        diagonalEnd = {x, y + h};
    } else if (angleDeg >= 180 && angleDeg < 270) {
        start = {x + w, y + h};
        diagonalEnd = {x, y};
    } else {
        start = {x, y + h};
        diagonalEnd = {x + w, y};
    }
    const double diagonal = KRVAngleOfNSLine(start, diagonalEnd);
    const double length =
        std::sqrt(w * w + h * h) * std::cos(std::abs(angleDeg - diagonal) / KRVDegreesPerRadian);
    const double a = angleDeg / KRVDegreesPerRadian;
    end = {start.x + length * std::cos(a), start.y + length * std::sin(a)};
}

void KRVGradient::radialGradientSPoint(NSPoint& centre, double& radius, NSRect bounds,
                                       NSPoint position)
{
    const double x = bounds.origin.x, y = bounds.origin.y;
    const double w = bounds.size.width, h = bounds.size.height;
    centre = {(position.x + 1) / 2 * w + x, (position.y + 1) / 2 * h + y};
    const NSPoint farCorner{position.x < 0 ? x + w : x, position.y < 0 ? y + h : y};
    radius = KRVDistanceBetweenNSPoints(centre, farCorner);
}

void KRVGradient::transformDetailValue(const pf::AffineTransform& transform)
{
    m_startPoint = KRVNSPointFromQPointF(transform.transformPoint(KRVQPointF(m_startPoint)));
    m_endPoint = KRVNSPointFromQPointF(transform.transformPoint(KRVQPointF(m_endPoint)));
    const auto transformed = [&](double radius) -> double {
        if (KRVEqualDoubles(radius, 0))
            return 0;
        return KRVDistanceBetweenNSPoints(
            KRVNSPointFromQPointF(transform.transformPoint(QPointF(0, 0))),
            KRVNSPointFromQPointF(transform.transformPoint(QPointF(radius, 0))));
    };
    m_startRadius = transformed(m_startRadius);
    m_endRadius = transformed(m_endRadius);
}

const QImage& KRVGradient::gradientImage()
{
    if (m_gradientImage.isNull()) {
        QImage image(thumbnailSide, thumbnailSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const NSRect square{{0, 0}, {thumbnailSide, thumbnailSide}};
        {
            pf::GraphicsContext::Scope scope(image);
            pf::GraphicsContext& context = scope.context();
            QPainterPath area;
            area.addRect(KRVQRectF(square));
            if (m_gradientType == Linear || m_gradientType == Radial) {
                const ColorStops& stops = gradient();
                if (!stops.isEmpty()) {
                    std::optional<QBrush> brush;
                    if (m_gradientType == Linear) {
                        NSPoint start, end;
                        linearGradientSPoint(start, end, square, m_angle);
                        if (gradientPointIsFinite(start) && gradientPointIsFinite(end))
                            brush = linearBrush(stops, start, end);
                    } else {
                        NSPoint centre;
                        double radius = 0;
                        radialGradientSPoint(centre, radius, square, m_rPosition);
                        if (gradientPointIsFinite(centre) && std::isfinite(radius))
                            brush = radialBrush(stops, centre, 0, centre, radius);
                    }
                    if (brush)
                        context.fillPath(area, *brush);
                }
            } else if (m_gradientType == Pattern && !m_patternImage.isNull()) {
                context.drawImage(m_patternImage, KRVQRectF(square));
            }
        }
        setGradientImage(image);
    }
    return m_gradientImage;
}
