#pragma once

#include "geometry/KRVPoint.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

// The visible part of a section's document view, kept as numbers: the document view is a
// square of documentSide view points, far too large for a widget at high zooms, so the scroll
// view shows it through this model instead.
//
// View points are y-up. The bounds origin is the view point at the lower-left corner of the
// visible area and the zoom the pixels per view point; a view point p lands on the viewport
// pixel ((p.x − ox)·z, H − (p.y − oy)·z), H the viewport's height in pixels. The origin stays
// in [0, max(0, documentSide − visible size)] on each axis.
class KRVClipView {
public:
    static constexpr double documentSide = 32768;

    NSPoint boundsOrigin() const { return m_origin; }
    // Clamped into the document.
    void setBoundsOrigin(NSPoint origin);
    double zoom() const { return m_zoom; }

    QSize viewportSize() const { return m_viewport; }
    // Keeps the origin inside the document for the new size.
    void setViewportSize(QSize size);

    // The visible area in view points.
    NSRect documentVisibleRect() const;

    // Scales the unit square by the factor: the zoom is multiplied by it and the bounds origin
    // divided by it, as a clip view's bounds are, so a caller that moves the origin by
    // (f − 1)·q first keeps the point q on its pixel. A factor that would leave a zoom that is
    // not finite and positive is ignored.
    void scaleUnitSquare(double factor);
    // Moves the coordinate origin to the point: the bounds origin less the point.
    void translateOriginToPoint(NSPoint point);
    // Scrolls by the distance the point lies outside the visible area, on each axis; nothing
    // for a point inside. Answers whether the origin moved.
    bool autoscroll(NSPoint point);

    QPointF viewportPointFromView(NSPoint point) const;
    NSPoint viewPointFromViewport(QPointF pixel) const;
    // The pixel rect covering the view rect, and the view rect a pixel rect shows.
    QRectF viewportRectFromView(NSRect rect) const;
    NSRect viewRectFromViewport(const QRectF& pixels) const;

    // Scroll bar ranges and positions in pixels: the document is documentSide·zoom pixels
    // wide, clamped to what an int holds. The vertical bar counts from the document's top.
    int horizontalMaximum() const;
    int verticalMaximum() const;
    int horizontalValue() const;
    int verticalValue() const;
    void setHorizontalValue(int value);
    void setVerticalValue(int value);

private:
    double documentPixels() const;
    NSPoint clamped(NSPoint origin) const;

    NSPoint m_origin;
    double m_zoom = 1.0;
    QSize m_viewport{0, 0};
};
