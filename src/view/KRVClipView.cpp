/*
 * Keeps the scroll origin and zoom of a viewport over a square document, and converts between view
 * coordinates, with y upwards, and viewport pixels, with y downwards. Scrolling goes through
 * setBoundsOrigin; resizing and zooming store the new size or zoom first and then clamp the
 * origin, because the limits depend on both. Scroll bar values are worked out from origin and zoom
 * at each call, so they need no state of their own.
 */
#include "view/KRVClipView.h"

#include <algorithm>
#include <climits>
#include <cmath>

void KRVClipView::setBoundsOrigin(NSPoint origin)
{
    m_origin = clamped(origin);
}

void KRVClipView::setViewportSize(QSize size)
{
    m_viewport = QSize(std::max(0, size.width()), std::max(0, size.height()));
    m_origin = clamped(m_origin);
}

NSRect KRVClipView::documentVisibleRect() const
{
    return {m_origin, {m_viewport.width() / m_zoom, m_viewport.height() / m_zoom}};
}

void KRVClipView::scaleUnitSquare(double factor)
{
    const double zoom = m_zoom * factor;
    // The negated tests also catch NaN. A refused factor leaves zoom and origin unchanged; 1 /
    // zoom must be finite because other methods divide by the zoom.
    if (!(factor > 0) || !std::isfinite(zoom) || !(zoom > 0) || !std::isfinite(1 / zoom))
        return;
    m_zoom = zoom;
    // Dividing keeps origin times zoom: from zoom 1 and origin 100, factor 2 gives origin 50,
    // still 100 pixels, unless the clamp steps in.
    m_origin = clamped({m_origin.x / factor, m_origin.y / factor});
}

void KRVClipView::translateOriginToPoint(NSPoint point)
{
    setBoundsOrigin({m_origin.x - point.x, m_origin.y - point.y});
}

bool KRVClipView::autoscroll(NSPoint point)
{
    const NSRect visible = documentVisibleRect();
    const auto outside = [](double p, double min, double size) {
        if (p < min)
            return p - min;
        if (p > min + size)
            return p - (min + size);
        return 0.0;
    };
    const double dx = outside(point.x, visible.origin.x, visible.size.width);
    const double dy = outside(point.y, visible.origin.y, visible.size.height);
    const NSPoint before = m_origin;
    // With x from 100 to 500 visible, a point at 520 gives dx = 20 and origin 120. At the
    // document's edge the clamp can hold the origin, and the result is then false.
    setBoundsOrigin({m_origin.x + dx, m_origin.y + dy});
    return !(m_origin == before);
}

QPointF KRVClipView::viewportPointFromView(NSPoint point) const
{
    // At zoom 2, origin (100, 50) and viewport height 600, the point (150, 100) lands on pixel
    // (100, 500).
    return {(point.x - m_origin.x) * m_zoom, m_viewport.height() - (point.y - m_origin.y) * m_zoom};
}

NSPoint KRVClipView::viewPointFromViewport(QPointF pixel) const
{
    return {pixel.x() / m_zoom + m_origin.x,
            (m_viewport.height() - pixel.y()) / m_zoom + m_origin.y};
}

QRectF KRVClipView::viewportRectFromView(NSRect rect) const
{
    // The pixel rectangle starts at its upper edge, which is y + height in the view.
    const QPointF topLeft =
        viewportPointFromView({rect.origin.x, rect.origin.y + rect.size.height});
    return {topLeft.x(), topLeft.y(), rect.size.width * m_zoom, rect.size.height * m_zoom};
}

NSRect KRVClipView::viewRectFromViewport(const QRectF& pixels) const
{
    const NSPoint lowerLeft = viewPointFromViewport(pixels.bottomLeft());
    return {lowerLeft, {pixels.width() / m_zoom, pixels.height() / m_zoom}};
}

double KRVClipView::documentPixels() const
{
    // Capped so that the scroll maxima fit an int.
    return std::min(std::round(documentSide * m_zoom), double(INT_MAX));
}

int KRVClipView::horizontalMaximum() const
{
    return int(std::max(0.0, documentPixels() - m_viewport.width()));
}

int KRVClipView::verticalMaximum() const
{
    return int(std::max(0.0, documentPixels() - m_viewport.height()));
}

int KRVClipView::horizontalValue() const
{
    return int(std::clamp(std::lround(m_origin.x * m_zoom), 0L, long(horizontalMaximum())));
}

int KRVClipView::verticalValue() const
{
    // The bar counts from the top, the origin from the bottom: 1000 document pixels, 300 visible
    // and 200 below give 500. setVerticalValue reverses this.
    const double fromTop = documentPixels() - m_viewport.height() - m_origin.y * m_zoom;
    return int(std::clamp(std::lround(fromTop), 0L, long(verticalMaximum())));
}

void KRVClipView::setHorizontalValue(int value)
{
    setBoundsOrigin({value / m_zoom, m_origin.y});
}

void KRVClipView::setVerticalValue(int value)
{
    const double fromBottom = documentPixels() - m_viewport.height() - value;
    setBoundsOrigin({m_origin.x, fromBottom / m_zoom});
}

NSPoint KRVClipView::clamped(NSPoint origin) const
{
    const NSRect visible = documentVisibleRect();
    const auto clampAxis = [](double value, double visibleSide) {
        if (!std::isfinite(value))
            return 0.0;
        // The inner max pins the origin to 0 when the view exceeds the document, and keeps the
        // limits in the order std::clamp requires.
        return std::clamp(value, 0.0, std::max(0.0, documentSide - visibleSide));
    };
    return {clampAxis(origin.x, visible.size.width), clampAxis(origin.y, visible.size.height)};
}
