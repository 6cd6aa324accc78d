#pragma once

#include "GeometryTestSupport.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVEllipseEvaluation.h"

#include <array>

namespace geometry_test {

using Curve = std::array<KRVPoint, 4>;

// (0, 0) to (1, 0) through the corners of the unit square: its top is (0.5, 0.75).
inline constexpr Curve archCurve{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
// The segment (0, 0) to (3, 0) with its control points at the thirds: t maps to x = 3t.
inline constexpr Curve straightCurve{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}};

inline KRVPoint curvePoint(const Curve& c, double t)
{
    return {KRVCurveXAtParameter(c, t), KRVCurveYAtParameter(c, t), 0};
}

inline KRVPoint ellipsePoint(double a, double b, double rotation, double u, KRVPoint center)
{
    return {KRVEllipseXAtParameter(a, b, rotation, u, center),
            KRVEllipseYAtParameter(a, b, rotation, u, center), 0};
}

} // namespace geometry_test
