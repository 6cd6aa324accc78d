#pragma once

#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "geometry/KRVPoint.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace boolean_test {

// The signed area of a closed ring of points: positive counter-clockwise (y up), so negative
// for an outline, positive for a hole.
inline double shoelace(const std::vector<KRVPoint>& ring)
{
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const KRVPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

// Twice the signed area enclosed by one cubic piece with the origin (Green's theorem),
// integrated by three-point Gauss, exact for the fifth-degree integrand of a cubic.
inline double greenOfCubic(const std::array<KRVPoint, 4>& c)
{
    const auto at = [&](double t, bool derivative) {
        const double u = 1 - t;
        if (!derivative)
            return KRVPoint{u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x +
                                t * t * t * c[3].x,
                            u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y +
                                t * t * t * c[3].y,
                            0};
        return KRVPoint{3 * u * u * (c[1].x - c[0].x) + 6 * u * t * (c[2].x - c[1].x) +
                            3 * t * t * (c[3].x - c[2].x),
                        3 * u * u * (c[1].y - c[0].y) + 6 * u * t * (c[2].y - c[1].y) +
                            3 * t * t * (c[3].y - c[2].y),
                        0};
    };
    const double d = std::sqrt(15.0) / 10;
    const double nodes[3] = {0.5 - d, 0.5, 0.5 + d};
    const double weights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const KRVPoint p = at(nodes[i], false), v = at(nodes[i], true);
        sum += weights[i] * (p.x * v.y - p.y * v.x);
    }
    return sum;
}

// The area one ring encloses, positive when it runs clockwise (an outline), negative when
// it runs counter-clockwise (a hole).
inline double ringArea(const KRVCurves& ring)
{
    const auto& a = ring.curves();
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& from = a[i];
        const auto& to = a[(i + 1) % a.size()];
        sum += greenOfCubic(
            {from->curveToPoint(), from->control2Point(), to->control1Point(), to->curveToPoint()});
    }
    return -sum / 2;
}

// The area the read-out rings of a result enclose: outlines count, holes subtract.
inline double netArea(const std::vector<std::shared_ptr<KRVCurves>>& rings)
{
    double sum = 0;
    for (const auto& ring : rings)
        sum += ringArea(*ring);
    return sum;
}

} // namespace boolean_test
