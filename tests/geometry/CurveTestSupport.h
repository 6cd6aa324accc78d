#pragma once

#include "GeometryTestSupport.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVEllipseEvaluation.h"

#include <array>

namespace geometry_test {

using Curve = std::array<KRVPoint, 4>;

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
