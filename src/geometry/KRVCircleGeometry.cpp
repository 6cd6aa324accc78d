/*
 * Answers questions about circles, arcs and ellipses by closed formulas, apart from the ellipse
 * perimeter, which iterates. The functions share no state: the constructions take distances,
 * degree angles and points at an angle from the line helpers, the arc-rect test relies on the arc
 * range test, and the rounded rect length relies on the ellipse perimeter. Input without a
 * solution is answered with KRVNoPoint, -1 or false. Several guards are negated comparisons, so
 * that NaN fails them as well.
 */
#include "geometry/KRVCircleGeometry.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVRectGeometry.h"

#include <cmath>
#include <utility>

KRVPoint KRVCrossPointOfLineAndCircle(double radius, KRVPoint center, KRVPoint a, KRVPoint b,
                                      KRVPoint nearPoint) noexcept
{
    const double d = KRVDistanceBetweenPoints(a, b);
    if (!(d > 0))
        return KRVNoPoint;
    const double ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
    // Signed distance from the centre to the line, and the foot of the perpendicular.
    const double m = ((center.y - a.y) * (a.x - b.x) + (center.x - a.x) * (b.y - a.y)) / d;
    const double fx = center.x - m * uy, fy = center.y + m * ux;
    const double chordSquared = radius * radius - m * m;
    if (!(chordSquared >= 0))
        return KRVNoPoint;
    const double k = std::sqrt(chordSquared);
    const KRVPoint ahead{fx + k * ux, fy + k * uy, 0};
    const KRVPoint behind{fx - k * ux, fy - k * uy, 0};
    const auto squaredDistance = [nearPoint](KRVPoint p) {
        const double dx = p.x - nearPoint.x, dy = p.y - nearPoint.y;
        return dx * dx + dy * dy;
    };
    return squaredDistance(ahead) < squaredDistance(behind) ? ahead : behind;
}

int KRVCrossPointsOfCircles(QVariantList& points, double r1, double r2, KRVPoint c1, KRVPoint c2)
{
    const double d = KRVDistanceBetweenPoints(c1, c2);
    if (r1 + r2 < d)
        return -1;
    if (std::abs(r1 + r2 - d) < KRVDoubleEpsilon) {
        points.append(
            QVariant::fromValue(KRVPointAtDistanceAndAngle(r1, KRVAngleOfLine(c1, c2), c1)));
        return 0;
    }
    // Law of cosines for the angle at c1 between the centre line and a crossing: r1 = r2 = 5 and d
    // = 6 give 0.6, about 53.13 degrees either side. With d = 0 the quotient is infinite or NaN,
    // and the test below rejects it before use. Circles touching from inside reach cosine 1 or -1
    // and append the same point twice.
    const double cosine = (d * d + r1 * r1 - r2 * r2) / (2 * d * r1);
    // One circle inside the other, or both about one centre: no crossing to add.
    if (!(d > 0) || !(std::abs(cosine) <= 1))
        return -1;
    const double a = KRVAngleOfLine(c1, c2);
    const double h = std::acos(cosine) * KRVDegreesPerRadian;
    points.append(QVariant::fromValue(KRVPointAtDistanceAndAngle(r1, a + h, c1)));
    points.append(QVariant::fromValue(KRVPointAtDistanceAndAngle(r1, a - h, c1)));
    return 1;
}

KRVPoint KRVCircleCenterOfThreePoints(KRVPoint a, KRVPoint b, KRVPoint c, double& radius) noexcept
{
    // A chord's direction less 90 degrees, taken through its midpoint, is its perpendicular
    // bisector. Chords (0,0)-(2,0) and (2,0)-(2,2) give the lines x = 1 and y = 1, so the centre
    // is (1,1).
    const float bisector1 = static_cast<float>(KRVNormalizeAngle(KRVAngleOfLine(a, b) - 90));
    const float bisector2 = static_cast<float>(KRVNormalizeAngle(KRVAngleOfLine(b, c) - 90));
    const KRVPoint center =
        KRVCrossPointOfLinesWithAngles(bisector1, bisector2, KRVMidPoint(a, b), KRVMidPoint(b, c));
    radius = KRVDistanceBetweenPoints(b, center);
    return center;
}

KRVPoint KRVTangentCircleCenter(char flag, double radius, KRVPoint p) noexcept
{
    const double d = p.x * p.x + p.y * p.y;
    const double twiceRadius = 2 * radius;
    const double eSquared = d - twiceRadius * twiceRadius;
    // The second test matters when radius is 0 and p is the origin: eSquared is then 0 and passes,
    // but the division by d would fail.
    if (!(eSquared >= 0) || !(d > 0))
        return KRVNoPoint;
    // e is the tangent length from p. Both candidates lie halfway from the origin to a tangent
    // point, hence at distance radius: radius 1.5 and p = (5,0) give e = 4 and centres (0.9, 1.2)
    // and (0.9, -1.2). When p is on the larger circle, e is 0 and the two coincide.
    const double e = std::sqrt(eSquared);
    const double scale = radius / d;
    const KRVPoint m{scale * (twiceRadius * p.x - e * p.y), scale * (twiceRadius * p.y + e * p.x),
                     0};
    const KRVPoint f{scale * (twiceRadius * p.x + e * p.y), scale * (twiceRadius * p.y - e * p.x),
                     0};
    const bool counterClockwise = KRVOrientationOfPoints({}, f, m) != -1;
    if (counterClockwise)
        return flag ? m : f;
    return flag ? f : m;
}

double KRVCornerTangentLength(std::span<const KRVPoint, 3> points, double radius) noexcept
{
    if (radius >= KRVDistanceBetweenPoints(points[1], points[0]) ||
        radius >= KRVDistanceBetweenPoints(points[2], points[1]))
        return -1;
    double corner =
        std::abs(KRVAngleOfLine(points[1], points[0]) - KRVAngleOfLine(points[1], points[2]));
    // The raw difference may go the long way round: legs at 350 and 10 degrees differ by 340, but
    // the corner is 20.
    if (corner > 180)
        corner = 360 - corner;
    // A circle touching both legs of a corner of angle θ touches them r / tan(θ / 2) from
    // the corner; legs along one ray leave no room for it.
    const double halfTangent = std::tan(KRVRadiansFromDegrees(corner) / 2);
    if (!(halfTangent > 0))
        return -1;
    return radius / halfTangent;
}

bool KRVAngleInArcRange(char clockwise, float startDegrees, float endDegrees,
                        float degrees) noexcept
{
    // The angles are compared as given, so all three must use the same 0 to 360 range. From 350 to
    // 10, both 355 and 5 are inside and 10 is not. Equal start and end cover the full turn
    // counter-clockwise and nothing clockwise.
    const bool inCounterClockwiseRange = endDegrees > startDegrees
                                             ? startDegrees <= degrees && degrees < endDegrees
                                             : degrees >= startDegrees || degrees < endDegrees;
    return clockwise ? !inCounterClockwiseRange : inCounterClockwiseRange;
}

bool KRVArcIntersectsRect(char clockwise, float startDegrees, float endDegrees, double radius,
                          KRVPoint center, KRVRect r) noexcept
{
    if (KRVPointInRect(KRVPointAtDistanceAndAngle(radius, startDegrees, center), r))
        return true;
    if (KRVPointInRect(KRVPointAtDistanceAndAngle(radius, endDegrees, center), r))
        return true;
    const KRVPoint rectCenter{r.origin.x + r.size.width * 0.5, r.origin.y + r.size.height * 0.5, 0};
    const float towardsRect = static_cast<float>(KRVAngleOfLine(center, rectCenter));
    // With neither end inside the rect, the arc must at least span the direction to the rect's
    // centre before the corners are compared.
    if (!KRVAngleInArcRange(clockwise, startDegrees, endDegrees, towardsRect))
        return false;
    const double x = r.origin.x, y = r.origin.y;
    const double maxX = x + r.size.width, maxY = y + r.size.height;
    int outside = 0;
    for (const KRVPoint corner :
         {KRVPoint{x, y}, KRVPoint{x, maxY}, KRVPoint{maxX, maxY}, KRVPoint{maxX, y}}) {
        if (KRVDistanceBetweenPoints(center, corner) > radius)
            ++outside;
    }
    // Corners on both sides of the circle mean that its line passes through the rect. A corner
    // exactly on the circle counts as inside.
    return outside > 0 && outside < 4;
}

KRVPoint KRVEllipsePointAtAngle(double a, double b, double degrees) noexcept
{
    const double angle = KRVNormalizeAngle(degrees);
    const double radians = KRVRadiansFromDegrees(angle);
    const double c = std::cos(radians), s = std::sin(radians);
    // Polar radius of the ellipse, so degrees is the true direction and not the ellipse parameter:
    // a = 4, b = 2 at 90 degrees gives r = 2. Magnitudes are taken first and the quadrant tests
    // below restore the signs.
    const double r = std::sqrt(a * a * b * b / (b * b * c * c + a * a * s * s));
    const double x = r * std::abs(c), y = r * std::abs(s);
    if (angle < 90)
        return {x, y, 0};
    if (angle < 180)
        return {-x, y, 0};
    if (angle < 270)
        return {-x, -y, 0};
    return {x, -y, 0};
}

double KRVEllipsePerimeter(double a, double b) noexcept
{
    a = std::abs(a);
    b = std::abs(b);
    if (a < b)
        std::swap(a, b);
    // The mean of a and 0 is 0, which would end up as the divisor in the result.
    if (b == 0)
        return 4 * a;
    // P = 2π / M(a, b) × (a² − Σ 2^(n−1) c_n²), c_0² = a² − b², c_(n+1) = (a_n − b_n) / 2:
    // the mean converges quadratically, so a handful of steps reach the last bit.
    constexpr int steps = 32;
    double an = a, bn = b;
    double weight = 0.5;
    // The factored form keeps digits that a² - b² would lose when the axes are nearly equal. A
    // circle starts with sum 0, stops at the first test and yields 2πa.
    double sum = weight * (a - b) * (a + b);
    for (int n = 0; n < steps; ++n) {
        const double c = (an - bn) / 2;
        if (!(c > a * 1e-17))
            break;
        // The geometric mean needs the old an, so the new one waits in next until bn is updated.
        const double next = (an + bn) / 2;
        bn = std::sqrt(an * bn);
        an = next;
        weight *= 2;
        sum += weight * c * c;
    }
    return 2 * KRVPi / an * (a * a - sum);
}

double KRVRoundedRectArea(KRVSize size, KRVSize radii) noexcept
{
    // Each corner leaves out the square of its radii less the quarter ellipse in it.
    return size.width * size.height - (4 - KRVPi) * radii.width * radii.height;
}

// If just one radius is 0, the flat ellipse adds back the 4 × the other that was subtracted,
// leaving the plain rectangle's perimeter.
double KRVRoundedRectLength(KRVSize size, KRVSize radii) noexcept
{
    // The straight sides lose both corners' radii; the four quarters make one ellipse.
    return 2 * (size.width + size.height) - 4 * (radii.width + radii.height) +
           KRVEllipsePerimeter(radii.width, radii.height);
}
