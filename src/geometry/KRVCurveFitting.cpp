#include "geometry/KRVCurveFitting.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVLinearSolvers.h"

#include <algorithm>
#include <cmath>

namespace {

// A determinant of the 2 × 2 fit system below this share of the product of its diagonal
// (the squared sine of the angle between the end directions) counts as singular.
constexpr double parallelDirections = 1e-12;
// Share of a chord at which a bevel or miter control sits.
constexpr double straightControlShare = 0.33;

struct Vector {
    double x = 0, y = 0;
};

constexpr double dot(Vector a, Vector b) noexcept
{
    return a.x * b.x + a.y * b.y;
}

// w0 p0 + w1 c1 + w2 c2 + w3 p3 for x and y; z stays.
void setToWeightedPoint(KRVPoint& target, std::span<const KRVPoint, 4> curve, double w0, double w1,
                        double w2, double w3) noexcept
{
    target.x = w0 * curve[0].x + w1 * curve[1].x + w2 * curve[2].x + w3 * curve[3].x;
    target.y = w0 * curve[0].y + w1 * curve[1].y + w2 * curve[2].y + w3 * curve[3].y;
}

double largestDeviation(std::span<const KRVPoint, 4> curve,
                        std::span<const KRVPoint> points) noexcept
{
    const double step = 1.0 / static_cast<double>(points.size() - 1);
    double largest = 0, u = 0;
    for (const KRVPoint& p : points) {
        const double dx = KRVCurveXAtParameter(curve, u) - p.x;
        const double dy = KRVCurveYAtParameter(curve, u) - p.y;
        largest = std::max(largest, std::sqrt(dx * dx + dy * dy));
        u += step;
    }
    return largest;
}

} // namespace

double KRVFitCurveToPoints(std::span<KRVPoint, 4> curve, std::span<const KRVPoint> points,
                           std::span<KRVPoint, 4> result)
{
    if (KRVEqualPoints(curve[1], curve[0]))
        setToWeightedPoint(curve[1], curve, 0.857375, 0.135375, 0.007125, 0.000125);
    if (KRVEqualPoints(curve[2], curve[3]))
        setToWeightedPoint(curve[2], curve, 0.000125, 0.007125, 0.135375, 0.857375);

    if (points.empty()) {
        std::copy(curve.begin(), curve.end(), result.begin());
        return 0;
    }

    const double startAngle = std::atan2(curve[1].y - curve[0].y, curve[1].x - curve[0].x);
    const double endAngle = std::atan2(curve[2].y - curve[3].y, curve[2].x - curve[3].x);
    const Vector d1{std::cos(startAngle), std::sin(startAngle)};
    const Vector d2{std::cos(endAngle), std::sin(endAngle)};
    const KRVPoint first = points.front(), last = points.back();

    // Sums over the samples of the points, of the Hermite blend of the two ends, and of the
    // two control weights along their directions.
    Vector residual, v1, v2;
    double weight1 = 0, weight2 = 0;
    const double step = 1.0 / static_cast<double>(points.size() - 1);
    double u = 0;
    for (const KRVPoint& p : points) {
        const double s = 1 - u;
        const double toFirst = 2 * u * u * u - 3 * u * u + 1;
        const double toLast = 3 * u * u - 2 * u * u * u;
        const double b1 = 3 * u * s * s, b2 = 3 * u * u * s;
        residual.x += p.x - (toFirst * first.x + toLast * last.x);
        residual.y += p.y - (toFirst * first.y + toLast * last.y);
        v1.x += b1 * d1.x;
        v1.y += b1 * d1.y;
        v2.x += b2 * d2.x;
        v2.y += b2 * d2.y;
        weight1 += b1;
        weight2 += b2;
        u += step;
    }

    const double m11 = dot(v1, v1), m12 = dot(v1, v2), m22 = dot(v2, v2);
    double alpha = 0, beta = 0;
    bool solved = false;
    if (m11 * m22 - m12 * m12 > parallelDirections * m11 * m22) {
        KRVDoubleMatrix a = KRVAllocDoubleMatrix(1, 2, 1, 2);
        KRVDoubleVector b = KRVAllocDoubleVector(1, 2);
        a[1][1] = m11;
        a[1][2] = m12;
        a[2][1] = m12;
        a[2][2] = m22;
        b[1] = dot(residual, v1);
        b[2] = dot(residual, v2);
        KRVSolveLinearSystem(a, b, 2);
        alpha = b[1];
        beta = b[2];
        solved = std::isfinite(alpha) && std::isfinite(beta);
    }
    if (!solved) {
        // With parallel end directions the samples fix only alpha w1 ± beta w2 (the fit
        // along the common direction). Of those distances take the pair nearest to a third
        // of the chord each, which is exact for evenly spaced points on a line.
        const double third = KRVDistanceBetweenPoints(first, last) / 3;
        const double g1 = weight1, g2 = dot(d1, d2) < 0 ? -weight2 : weight2;
        const double norm = g1 * g1 + g2 * g2;
        const double t = norm > 0 ? (dot(residual, d1) - (g1 + g2) * third) / norm : 0;
        alpha = third + t * g1;
        beta = third + t * g2;
        if (!std::isfinite(alpha) || !std::isfinite(beta))
            alpha = beta = third;
    }

    result[0] = first;
    result[1] = {first.x + alpha * d1.x, first.y + alpha * d1.y, 0};
    result[2] = {last.x + beta * d2.x, last.y + beta * d2.y, 0};
    result[3] = last;
    return largestDeviation(result, points);
}

bool KRVMakeOffsetCornerCurve(std::span<KRVPoint> result, unsigned long cornerType, bool leftSide,
                              double radius, KRVPoint center, KRVPoint start, KRVPoint end)
{
    const double turn = leftSide ? 90 : -90;
    // The tangents are square to the radii to the ends, taken at full precision: the ends of
    // straight offset pieces lie on their lines to the last bits, and a corner piece built on
    // a rounded direction would leave that line. (The line angle that snaps to the axes
    // within 1e-5 is no good here: radii are short.)
    const auto exactAngle = [](KRVPoint from, KRVPoint to) {
        return KRVNormalizeAngle(std::atan2(to.y - from.y, to.x - from.x) * KRVDegreesPerRadian);
    };
    const auto startTangent = [&] { return KRVNormalizeAngle(exactAngle(start, center) + turn); };
    const auto endTangent = [&] { return KRVNormalizeAngle(exactAngle(end, center) - turn); };

    switch (cornerType) {
    case KRVBevelCorner: {
        if (result.size() < 2)
            return false;
        const double d = straightControlShare * KRVDistanceBetweenPoints(start, end);
        result[0] = KRVPointAtDistanceAndAngle(d, KRVAngleOfLine(start, end), start);
        result[1] = KRVPointAtDistanceAndAngle(d, KRVAngleOfLine(end, start), end);
        return true;
    }
    case KRVRoundCorner: {
        if (result.size() < 2)
            return false;
        const double sweep =
            leftSide ? KRVAngleAtVertex(start, center, end) : KRVAngleAtVertex(end, center, start);
        const double k = 4.0 / 3.0 * std::tan(KRVRadiansFromDegrees(sweep / 4)) * radius;
        result[0] = KRVPointAtDistanceAndAngle(k, startTangent(), start);
        result[1] = KRVPointAtDistanceAndAngle(k, endTangent(), end);
        return true;
    }
    case KRVMiterCorner: {
        if (result.size() < 5)
            return false;
        double a1 = startTangent(), a2 = endTangent();
        KRVPoint x = KRVCrossPointOfLinesWithDirections(a1, a2, start, end);
        if (KRVEqualPoints(x, KRVNoPoint)) {
            // The tangents never meet: join the ends straight, through the chord's middle.
            x = KRVMidPoint(start, end);
            a1 = KRVAngleOfLine(start, end);
            a2 = KRVAngleOfLine(end, start);
        }
        x.z = 0;
        const double d = straightControlShare * KRVDistanceBetweenPoints(x, start);
        result[0] = KRVPointAtDistanceAndAngle(d, a1, start);
        result[1] = KRVPointAtDistanceAndAngle(d, KRVNormalizeAngle(a1 + 180), x);
        result[2] = x;
        result[3] = KRVPointAtDistanceAndAngle(d, KRVNormalizeAngle(a2 + 180), x);
        result[4] = KRVPointAtDistanceAndAngle(d, a2, end);
        return true;
    }
    default:
        return true;
    }
}
