/*
 * Places equal squares in a rectangle by working out only their origins. Small helpers subtract
 * the side, or half of it, from a far edge or a centre line, and each public function pairs one x
 * with one y and passes them to the shared square builder. The size of r is not checked: once it
 * is less than twice the side wide, the squares at minimum and maximum x overlap.
 */
#pragma once

#include "geometry/KRVPoint.h"

// The eight handle squares of a selected shape's bounds: side by side, inside r against a
// corner or an edge midpoint. The half side is taken in single precision. Computed for every
// knob on every redraw, so inline and allocation-free.

namespace KRVHandleRectsDetail {
// x and y are the origin corner, not the centre, so callers subtract the side or its half
// beforehand.
inline NSRect square(double x, double y, float side) noexcept
{
    const double s = KRVWidenedFloat(side);
    return {{x, y}, {s, s}};
}
inline double maxX(NSRect r, float side) noexcept
{
    // The far side of the square lies on the far edge: x 10, width 100 and side 8 give 102, and
    // the square spans 102 to 110.
    return r.origin.x + r.size.width - KRVWidenedFloat(side);
}
inline double maxY(NSRect r, float side) noexcept
{
    return r.origin.y + r.size.height - KRVWidenedFloat(side);
}
inline double midX(NSRect r, float side) noexcept
{
    // Centres the square on the middle: x 10, width 100 and side 8 give 56, and the square spans
    // 56 to 64 around 60.
    return r.origin.x + r.size.width * 0.5 - KRVWidenedFloat(side * 0.5f);
}
inline double midY(NSRect r, float side) noexcept
{
    return r.origin.y + r.size.height * 0.5 - KRVWidenedFloat(side * 0.5f);
}
} // namespace KRVHandleRectsDetail

inline NSRect KRVHandleRectAtMinXMaxY(float side, NSRect r) noexcept
{
    return KRVHandleRectsDetail::square(r.origin.x, KRVHandleRectsDetail::maxY(r, side), side);
}
inline NSRect KRVHandleRectAtMaxXMaxY(float side, NSRect r) noexcept
{
    return KRVHandleRectsDetail::square(KRVHandleRectsDetail::maxX(r, side),
                                        KRVHandleRectsDetail::maxY(r, side), side);
}
inline NSRect KRVHandleRectAtMinXMinY(float side, NSRect r) noexcept
{
    return KRVHandleRectsDetail::square(r.origin.x, r.origin.y, side);
}
inline NSRect KRVHandleRectAtMaxXMinY(float side, NSRect r) noexcept
{
    return KRVHandleRectsDetail::square(KRVHandleRectsDetail::maxX(r, side), r.origin.y, side);
}
// Centred in x, flush in y: r at (10, 20) sized 100 by 50 with side 8 gives the origin (56, 62).
inline NSRect KRVHandleRectAtMidXMaxY(float side, NSRect r) noexcept
{
    return KRVHandleRectsDetail::square(KRVHandleRectsDetail::midX(r, side),
                                        KRVHandleRectsDetail::maxY(r, side), side);
}
inline NSRect KRVHandleRectAtMinXMidY(float side, NSRect r) noexcept
{
    return KRVHandleRectsDetail::square(r.origin.x, KRVHandleRectsDetail::midY(r, side), side);
}
inline NSRect KRVHandleRectAtMaxXMidY(float side, NSRect r) noexcept
{
    return KRVHandleRectsDetail::square(KRVHandleRectsDetail::maxX(r, side),
                                        KRVHandleRectsDetail::midY(r, side), side);
}
inline NSRect KRVHandleRectAtMidXMinY(float side, NSRect r) noexcept
{
    return KRVHandleRectsDetail::square(KRVHandleRectsDetail::midX(r, side), r.origin.y, side);
}
