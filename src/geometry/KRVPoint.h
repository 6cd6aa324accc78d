#pragma once

#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTolerances.h"

#include <QMetaType>

#include <array>
#include <cmath>
#include <cstdint>

// The value records of the drawing model and of the platform, their conversions and
// their equality tests. The model is y-up; inside a section the unit is the millimetre.
// Operators == are exact; the tolerant tests have their own names below.

struct NSPoint {
    double x = 0, y = 0;
    friend constexpr bool operator==(const NSPoint&, const NSPoint&) = default;
};

struct NSSize {
    double width = 0, height = 0;
    friend constexpr bool operator==(const NSSize&, const NSSize&) = default;
};

struct NSRect {
    NSPoint origin;
    NSSize size;
    friend constexpr bool operator==(const NSRect&, const NSRect&) = default;
};

// z is carried, copied and stored, but no geometric routine reads it; new points get z 0.
struct KRVPoint {
    double x = 0, y = 0, z = 0;
    friend constexpr bool operator==(const KRVPoint&, const KRVPoint&) = default;
};

struct KRVSize {
    double width = 0, height = 0;
    friend constexpr bool operator==(const KRVSize&, const KRVSize&) = default;
};

// origin is the minimum corner of every rect the geometry layer builds.
struct KRVRect {
    KRVPoint origin;
    KRVSize size;
    friend constexpr bool operator==(const KRVRect&, const KRVRect&) = default;
};

struct KRVArrange {
    std::int32_t first = 0, second = 0;
    friend constexpr bool operator==(const KRVArrange&, const KRVArrange&) = default;
};

// The four corner points of a turned rectangle, boxed as one value.
using KRVFourPoints = std::array<KRVPoint, 4>;

Q_DECLARE_METATYPE(NSPoint)
Q_DECLARE_METATYPE(NSSize)
Q_DECLARE_METATYPE(NSRect)
Q_DECLARE_METATYPE(KRVPoint)
Q_DECLARE_METATYPE(KRVSize)
Q_DECLARE_METATYPE(KRVRect)
Q_DECLARE_METATYPE(KRVArrange)
Q_DECLARE_METATYPE(KRVFourPoints)

// Answer of every function that has no point to give. Consumers recognise it with
// KRVEqualPoints, never with ==, and never by writing 1e54.
inline constexpr KRVPoint KRVNoPoint{KRVNoPointCoordinate, KRVNoPointCoordinate, 0};
// The same answer of the platform-point crossing functions.
inline constexpr NSPoint KRVNoNSPoint{KRVNoNSPointCoordinate, KRVNoNSPointCoordinate};

constexpr KRVPoint KRVMakePoint(double x, double y) noexcept
{
    return {x, y, 0};
}
// Origin z 0.
constexpr KRVRect KRVMakeRect(double x, double y, double width, double height) noexcept
{
    return {{x, y, 0}, {width, height}};
}
constexpr NSPoint KRVPointToNSPoint(KRVPoint p) noexcept
{
    return {p.x, p.y};
}
constexpr NSSize KRVSizeToNSSize(KRVSize s) noexcept
{
    return {s.width, s.height};
}
constexpr KRVSize KRVSizeFromNSSize(NSSize s) noexcept
{
    return {s.width, s.height};
}
constexpr NSRect KRVRectToNSRect(KRVRect r) noexcept
{
    return {{r.origin.x, r.origin.y}, {r.size.width, r.size.height}};
}
constexpr KRVRect KRVRectFromNSRect(NSRect r) noexcept
{
    return {{r.origin.x, r.origin.y, 0}, {r.size.width, r.size.height}};
}
// Signed: p1 → p2.
constexpr KRVSize KRVSizeFromPoints(KRVPoint p1, KRVPoint p2) noexcept
{
    return {p2.x - p1.x, p2.y - p1.y};
}
constexpr NSSize KRVNSSizeFromPoints(NSPoint p1, NSPoint p2) noexcept
{
    return {p2.x - p1.x, p2.y - p1.y};
}
constexpr NSPoint KRVZeroNSPoint() noexcept
{
    return {};
}
constexpr double KRVZeroValue() noexcept
{
    return 0;
}
// Each coordinate narrowed to float, then rounded half away from zero.
inline NSPoint KRVRoundNSPoint(double x, double y) noexcept
{
    return {KRVWidenedFloat(std::roundf(static_cast<float>(x))),
            KRVWidenedFloat(std::roundf(static_cast<float>(y)))};
}

// Equality tests; every comparison is strict unless noted, z never counts, NaN equals nothing.

inline bool KRVEqualPointsWithDoubleTolerance(double tolerance, KRVPoint p1, KRVPoint p2) noexcept
{
    return std::abs(p1.x - p2.x) < tolerance && std::abs(p1.y - p2.y) < tolerance;
}
// The ordinary point equality of the whole system.
inline bool KRVEqualPoints(KRVPoint p1, KRVPoint p2) noexcept
{
    return KRVEqualPointsWithDoubleTolerance(KRVPointTolerance, p1, p2);
}
// Whether p is a point and not KRVNoPoint, the answer of a search that found nothing.
inline bool KRVIsFoundPoint(KRVPoint p) noexcept
{
    return !KRVEqualPoints(p, KRVNoPoint);
}
// The tolerance is a float on purpose: callers pass single-precision constants.
inline bool KRVEqualPointsWithTolerance(float tolerance, KRVPoint p1, KRVPoint p2) noexcept
{
    return KRVEqualPointsWithDoubleTolerance(KRVWidenedFloat(tolerance), p1, p2);
}
inline bool KRVEqualNSPointsWithTolerance(NSPoint p1, NSPoint p2, double tolerance) noexcept
{
    return std::abs(p1.x - p2.x) < tolerance && std::abs(p1.y - p2.y) < tolerance;
}
inline bool KRVEqualThreePoints(KRVPoint p0, KRVPoint p1, KRVPoint p2) noexcept
{
    return KRVEqualPoints(p0, p1) && KRVEqualPoints(p1, p2);
}
constexpr bool KRVEqualThreeNSPoints(NSPoint p0, NSPoint p1, NSPoint p2) noexcept
{
    return p0 == p1 && p1 == p2;
}
// Relative to the first point and inclusive, all in single precision: a coordinate of 0
// matches only an exact 0.
inline bool KRVEqualPointsInFloat(KRVPoint p1, KRVPoint p2) noexcept
{
    const float x1 = static_cast<float>(p1.x), y1 = static_cast<float>(p1.y);
    const float x2 = static_cast<float>(p2.x), y2 = static_cast<float>(p2.y);
    return std::abs(x1 - x2) <= std::abs(x1) * KRVFloatEpsilon &&
           std::abs(y1 - y2) <= std::abs(y1) * KRVFloatEpsilon;
}

inline bool KRVEqualRectsWithTolerance(double tolerance, KRVRect a, KRVRect b) noexcept
{
    return std::abs(a.origin.x - b.origin.x) < tolerance &&
           std::abs(a.origin.y - b.origin.y) < tolerance &&
           std::abs(a.size.width - b.size.width) < tolerance &&
           std::abs(a.size.height - b.size.height) < tolerance;
}
inline bool KRVEqualRects(KRVRect a, KRVRect b) noexcept
{
    return KRVEqualRectsWithTolerance(KRVDoubleEpsilon, a, b);
}
constexpr bool KRVEqualArranges(KRVArrange a, KRVArrange b) noexcept
{
    return a == b;
}
inline bool KRVEqualFloats(float a, float b) noexcept
{
    return std::abs(a - b) < KRVFloatEpsilon;
}
inline bool KRVEqualDoublesWithTolerance(double a, double b, double tolerance) noexcept
{
    return std::abs(a - b) < tolerance;
}
inline bool KRVEqualDoubles(double a, double b) noexcept
{
    return KRVEqualDoublesWithTolerance(a, b, KRVDoubleEpsilon);
}
inline bool KRVNearlyEqualDoubles(double a, double b) noexcept
{
    return KRVEqualDoublesWithTolerance(a, b, KRVPointTolerance);
}
