#pragma once

#include "geometry/KRVPoint.h"

#include <span>

class BOSegment;

// What the segments ask of one curve and a parameter, and the side test of two stretches.
// The curve free functions are in geometry/KRVBezierImplicit.h.
class BOMath {
public:
    static double xCoordinateFromBezierPointer(std::span<const KRVPoint, 4> curve,
                                               double t) noexcept;
    static double yCoordinateFromBezierPointer(std::span<const KRVPoint, 4> curve,
                                               double t) noexcept;
    // atan2(y'(t), x'(t)), radians.
    static double tangentAtBezierPointer(std::span<const KRVPoint, 4> curve, double t) noexcept;
    // Whether the stretch [a0, a1] of a and the stretch [b0, b1] of b cross: each starts and
    // ends strictly on opposite sides of the other's implicit curve. A stretch that only
    // touches the other curve at an end (a value of exactly 0) does not.
    static bool intersect(const BOSegment& a, double a0, double a1, const BOSegment& b, double b0,
                          double b1) noexcept;
};
