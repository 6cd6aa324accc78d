#pragma once

#include "geometry/KRVPoint.h"

#include <cmath>
#include <utility>

// Turn tests, products and distances of points; the most called geometry of the program,
// so everything here is inline and allocation-free.

namespace KRVPointGeometryDetail {
// The turn code from the differences d1 = p1 - p0 and d2 = p2 - p0, in the precision of Real.
template <class Real> int orientationCode(Real d1x, Real d1y, Real d2x, Real d2y) noexcept
{
    const Real u = d1x * d2y, v = d1y * d2x;
    if (u > v)
        return 1;
    if (u < v)
        return -1;
    if (d1x * d2x < 0 || d1y * d2y < 0)
        return -1;
    return d1x * d1x + d1y * d1y < d2x * d2x + d2y * d2y ? 1 : 0;
}
} // namespace KRVPointGeometryDetail

// Turn code of p0 → p1 → p2: 1 counter-clockwise, -1 clockwise. Collinear: -1 when p2 lies
// behind p0 (opposite p1), 1 when p2 lies beyond p1, 0 when it lies between them or on an end.
inline int KRVOrientationOfPoints(KRVPoint p0, KRVPoint p1, KRVPoint p2) noexcept
{
    return KRVPointGeometryDetail::orientationCode(p1.x - p0.x, p1.y - p0.y, p2.x - p0.x,
                                                   p2.y - p0.y);
}

// The same code with the differences and products in single precision.
inline int KRVOrientationOfNSPoints(NSPoint p0, NSPoint p1, NSPoint p2) noexcept
{
    return KRVPointGeometryDetail::orientationCode(
        static_cast<float>(p1.x - p0.x), static_cast<float>(p1.y - p0.y),
        static_cast<float>(p2.x - p0.x), static_cast<float>(p2.y - p0.y));
}

// (p1 - p0) × (p2 - p0)
constexpr double KRVCrossProductOfPoints(KRVPoint p0, KRVPoint p1, KRVPoint p2) noexcept
{
    return (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
}
constexpr double KRVCrossProductOfNSPoints(NSPoint p0, NSPoint p1, NSPoint p2) noexcept
{
    return (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
}
// (p1 - p0) · (p2 - p0)
constexpr double KRVDotProductOfPoints(KRVPoint p0, KRVPoint p1, KRVPoint p2) noexcept
{
    return (p1.x - p0.x) * (p2.x - p0.x) + (p1.y - p0.y) * (p2.y - p0.y);
}

inline double KRVDistanceBetweenPoints(KRVPoint p1, KRVPoint p2) noexcept
{
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    return std::sqrt(dx * dx + dy * dy);
}
// Each square narrowed to float, summed and square-rooted in single precision.
inline float KRVDistanceBetweenNSPoints(NSPoint p1, NSPoint p2) noexcept
{
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const float sx = static_cast<float>(dx * dx), sy = static_cast<float>(dy * dy);
    return std::sqrt(sx + sy);
}

constexpr KRVPoint KRVMidPoint(KRVPoint p1, KRVPoint p2) noexcept
{
    return {(p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5, 0};
}
// Any ratio, also outside [0, 1].
constexpr KRVPoint KRVPointAtRatio(double ratio, KRVPoint p1, KRVPoint p2) noexcept
{
    return {p1.x + ratio * (p2.x - p1.x), p1.y + ratio * (p2.y - p1.y), 0};
}
// All three fields change places.
inline void KRVSwapPoints(KRVPoint& a, KRVPoint& b) noexcept
{
    std::swap(a, b);
}

// 1 to 4 counter-clockwise from the upper right; points on an axis through origin belong
// to the quadrant on their larger-coordinate side, so origin itself is in 1.
constexpr int KRVQuadrantOfPoint(KRVPoint origin, KRVPoint p) noexcept
{
    if (p.y >= origin.y)
        return p.x >= origin.x ? 1 : 2;
    return p.x < origin.x ? 3 : 4;
}
