#pragma once

#include "geometry/KRVPoint.h"

#include <QVariantList>

#include <span>

// Circles and circular arcs: crossings with lines and circles, the circle through three
// points, tangent constructions, arcs against rects, and closed formulas for areas and
// lengths. Angles are degrees, arcs run counter-clockwise unless their flag says clockwise.

// Of the two crossings of the infinite line ab with the circle, the one nearer to nearPoint
// (on a tie the one against the direction a → b). KRVNoPoint when the line misses the circle
// or a equals b.
KRVPoint KRVCrossPointOfLineAndCircle(double radius, KRVPoint center, KRVPoint a, KRVPoint b,
                                      KRVPoint nearPoint) noexcept;
// Appends boxed crossing points: -1 and none when the circles do not meet (apart, one inside
// the other, or concentric), 0 and one point when they touch from outside, 1 and two points
// otherwise.
int KRVCrossPointsOfCircles(QVariantList& points, double r1, double r2, KRVPoint c1, KRVPoint c2);
// Centre of the circle through a, b and c, radius = |b - centre|. Collinear points give
// KRVNoPoint and a huge radius.
KRVPoint KRVCircleCenterOfThreePoints(KRVPoint a, KRVPoint b, KRVPoint c, double& radius) noexcept;
// Centre of a circle of radius about the origin that touches a tangent from p to the circle
// of radius 2 * radius; flag picks the side. p is relative to the centre the caller works
// about. KRVNoPoint when p lies inside that circle (no tangent exists).
KRVPoint KRVTangentCircleCenter(char flag, double radius, KRVPoint p) noexcept;
// Distance from the corner points[1] to where a circle of radius inscribed in the corner
// touches its legs; -1 when radius is not shorter than both legs.
double KRVCornerTangentLength(std::span<const KRVPoint, 3> points, double radius) noexcept;
// Whether the arc of radius about center passes through r.
bool KRVArcIntersectsRect(char clockwise, float startDegrees, float endDegrees, double radius,
                          KRVPoint center, KRVRect r) noexcept;
// Whether degrees lies on the arc from start to end: counter-clockwise [start, end) with
// wrap-round, its complement when clockwise.
bool KRVAngleInArcRange(char clockwise, float startDegrees, float endDegrees,
                        float degrees) noexcept;
// Point of the axis-aligned ellipse with half axes a (x) and b (y) about the origin, in the
// direction of degrees.
KRVPoint KRVEllipsePointAtAngle(double a, double b, double degrees) noexcept;

constexpr double KRVCircleArea(double radius) noexcept
{
    return radius * radius * KRVPi;
}
constexpr double KRVEllipseArea(double a, double b) noexcept
{
    return a * b * KRVPi;
}
constexpr double KRVSectorArea(double radius, double degrees) noexcept
{
    return radius * radius * KRVPi * degrees / 360;
}
constexpr double KRVArcLength(double radius, double degrees) noexcept
{
    return 2 * radius * KRVPi * degrees / 360;
}
// The length of the whole ellipse with half axes a and b (their signs ignored): the complete
// elliptic integral of the second kind by the arithmetic-geometric mean, exact to rounding.
// The closed approximations are off by up to 0.4 % for flat ellipses, which a price per cut
// length notices. A half axis of 0 gives the flat ellipse, 4 × the other.
double KRVEllipsePerimeter(double a, double b) noexcept;
// A rectangle of the size whose four corners are quarter ellipses of the half axes radii
// (each at most half the side it lies on; radii of 0 for square corners).
double KRVRoundedRectArea(KRVSize size, KRVSize radii) noexcept;
double KRVRoundedRectLength(KRVSize size, KRVSize radii) noexcept;
