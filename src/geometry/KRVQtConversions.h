#pragma once

#include "geometry/KRVPoint.h"

#include <QPointF>
#include <QRectF>

// Our geometry records to and from Qt's, for painting and for the paths of pf::BezierPath.
// Qt keeps no z: a point or rect made from a Qt value has z 0, and z is dropped on the way
// to Qt.

inline QPointF KRVQPointF(KRVPoint p) noexcept
{
    return {p.x, p.y};
}
inline QPointF KRVQPointF(NSPoint p) noexcept
{
    return {p.x, p.y};
}
inline QRectF KRVQRectF(const KRVRect& r) noexcept
{
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}
inline QRectF KRVQRectF(const NSRect& r) noexcept
{
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

inline KRVPoint KRVPointFromQPointF(QPointF p) noexcept
{
    return {p.x(), p.y(), 0};
}
inline NSPoint KRVNSPointFromQPointF(QPointF p) noexcept
{
    return {p.x(), p.y()};
}
inline KRVRect KRVRectFromQRectF(const QRectF& r) noexcept
{
    return {{r.x(), r.y(), 0}, {r.width(), r.height()}};
}
inline NSRect KRVNSRectFromQRectF(const QRectF& r) noexcept
{
    return {{r.x(), r.y()}, {r.width(), r.height()}};
}
