/*
 * Turns the centre, radius, start angle and sweep of an angle dimension into the paths that are
 * drawn: the arc, the support lines and the arrowheads. Number 1 belongs to the arc's end and
 * number 2 to its start. The arc, the joined support lines and the arrowheads are kept after they
 * are built and returned without a look at the arguments, so they have to be dropped when the
 * geometry, the style or the scale factor changes. supportPointsFromCenter is the one source of
 * the support lines, for drawing as well as for snapping.
 */
#include "annotations/KRVAngleDimensionStyle.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVArrow.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVQtConversions.h"
#include "shapes/KRVDrawingOptions.h"

#include <cmath>

QStringList KRVAngleDimensionStyle::classHierarchyForCoder() const
{
    return hierarchyWithClassAbove(KRVDimensionStyle::classHierarchyForCoder(),
                                   QStringLiteral("NSObject"), KRVDimensionStyle::className());
}

// A style with no dimension, or with one of another kind, gives 0, which cornerAngle turns into no
// overshoot.
double KRVAngleDimensionStyle::dimensionRadius() const
{
    const auto angleDimension = std::dynamic_pointer_cast<KRVAngleDimension>(dimension());
    return angleDimension ? angleDimension->radius() : 0.0;
}

// Turns a length along the arc into degrees: a corner of 10 at radius 100 is 10 / 628.3 × 360,
// about 5.73. The negated test catches a NaN radius along with zero and negative ones.
float KRVAngleDimensionStyle::cornerAngle(double corner, double radius)
{
    if (!(radius > 0))
        return 0;
    const double degrees = corner / ((radius + radius) * 3.141592653589793) * 360;
    // A tiny radius can make the quotient overflow; 0 then leaves the arc without an overshoot
    // instead of with an unusable angle.
    return std::isfinite(degrees) ? static_cast<float>(degrees) : 0.0f;
}

// The radius is asked of the dimension, not taken from the arguments of the path being built.
float KRVAngleDimensionStyle::corner1Angle() const
{
    return cornerAngle(corner1(), dimensionRadius());
}

float KRVAngleDimensionStyle::corner2Angle() const
{
    return cornerAngle(corner2(), dimensionRadius());
}

std::optional<pf::BezierPath> KRVAngleDimensionStyle::support1PathFromCenter(KRVPoint center,
                                                                             double radius,
                                                                             double startAngle,
                                                                             double angle) const
{
    // Tested first because q[2] and q[3] are filled only when this line is on. The path is built
    // afresh at each call, unlike the joined one of supportPathsFromCenter.
    if (!isSupportLine1())
        return std::nullopt;
    KRVPoint q[4];
    supportPointsFromCenter(center, radius, startAngle, angle, q);
    pf::BezierPath path;
    path.moveToPoint(KRVQPointF(q[2]));
    path.lineToPoint(KRVQPointF(q[3]));
    return path;
}

std::optional<pf::BezierPath> KRVAngleDimensionStyle::support2PathFromCenter(KRVPoint center,
                                                                             double radius,
                                                                             double startAngle,
                                                                             double angle) const
{
    if (!isSupportLine2())
        return std::nullopt;
    KRVPoint q[4];
    supportPointsFromCenter(center, radius, startAngle, angle, q);
    pf::BezierPath path;
    path.moveToPoint(KRVQPointF(q[0]));
    path.lineToPoint(KRVQPointF(q[1]));
    return path;
}

std::optional<pf::BezierPath> KRVAngleDimensionStyle::supportPathsFromCenter(KRVPoint center,
                                                                             double radius,
                                                                             double startAngle,
                                                                             double angle)
{
    // A kept path is returned whatever the arguments say.
    if (suppoPath())
        return suppoPath();
    KRVPoint q[4];
    const unsigned long drawn = supportPointsFromCenter(center, radius, startAngle, angle, q);
    // With both lines off nothing is kept, so the next call asks again.
    if (!drawn)
        return std::nullopt;
    pf::BezierPath path;
    if (drawn & 1) {
        path.moveToPoint(KRVQPointF(q[0]));
        path.lineToPoint(KRVQPointF(q[1]));
    }
    if (drawn & 2) {
        path.moveToPoint(KRVQPointF(q[2]));
        path.lineToPoint(KRVQPointF(q[3]));
    }
    setSuppoPath(path);
    return path;
}

std::optional<pf::BezierPath> KRVAngleDimensionStyle::dimensionPathFromCenter(KRVPoint center,
                                                                              double radius,
                                                                              double startAngle,
                                                                              double angle)
{
    if (dimePath())
        return dimePath();
    // The arc runs past both ends by the corners: start 30, sweep 60 and corners of 5 degrees draw
    // from 25 to 95. With start 0 the lower end is normalized to 355, and the counter-clockwise
    // run still passes through 0.
    pf::BezierPath path;
    path.appendBezierPathWithArcWithCenter(
        KRVQPointF(center), radius, KRVNormalizeAngle(startAngle - corner2Angle()),
        KRVNormalizeAngle(startAngle + angle + corner1Angle()), false);
    path.setFlatness(KRVDefaultsFlatness());
    setDimePath(path);
    return path;
}

std::optional<pf::BezierPath> KRVAngleDimensionStyle::arrow1BezierPathFromCenter(
    KRVPoint center, double radius, double startAngle, double angle, double scaleFactor)
{
    if (arrow1Path())
        return arrow1Path();
    // Position 0 means no arrowhead. The empty result does not count as a kept path, so the
    // position is looked at again at the next call.
    if (arrow1Position() == 0) {
        setArrow1Path(std::nullopt);
        return std::nullopt;
    }
    // Position 1 lays the arrow back along the arc, other positions lay it outside: with the end
    // at 90 the direction is 0, towards the start, or else 180.
    const double end = startAngle + angle;
    const double body =
        arrow1Position() == 1 ? KRVNormalizeAngle(end - 90) : KRVNormalizeAngle(end + 90);
    std::optional<pf::BezierPath> path =
        arrow().bezierPathFromOrigin(KRVQPointF(KRVPointAtDistanceAndAngle(radius, end, center)),
                                     body, arrow1Scale() * scaleFactor, arrow1StyleCode());
    setArrow1Path(path);
    return path;
}

// The sweep is left unnamed because the arrowhead at the start does not depend on it.
std::optional<pf::BezierPath>
KRVAngleDimensionStyle::arrow2BezierPathFromCenter(KRVPoint center, double radius,
                                                   double startAngle, double, double scaleFactor)
{
    if (arrow2Path())
        return arrow2Path();
    if (arrow2Position() == 0) {
        setArrow2Path(std::nullopt);
        return std::nullopt;
    }
    // The signs are opposite to those of arrowhead 1, because the arc leaves the start
    // counter-clockwise: with start 0, position 1 gives 90, into the arc, and other positions give
    // 270.
    const double body = arrow2Position() == 1 ? KRVNormalizeAngle(startAngle + 90)
                                              : KRVNormalizeAngle(startAngle - 90);
    std::optional<pf::BezierPath> path = arrow().bezierPathFromOrigin(
        KRVQPointF(KRVPointAtDistanceAndAngle(radius, startAngle, center)), body,
        arrow2Scale() * scaleFactor, arrow2StyleCode());
    setArrow2Path(path);
    return path;
}

unsigned long KRVAngleDimensionStyle::supportPointsFromCenter(KRVPoint center, double radius,
                                                              double startAngle, double angle,
                                                              KRVPoint (&q)[4]) const
{
    unsigned long drawn = 0;
    if (isSupportLine2()) {
        // The space is measured from the centre and the extra from the arc: radius 100, space 10
        // and extra 5 give a line from 10 to 105 along the start direction.
        q[0] = KRVPointAtDistanceAndAngle(space2(), startAngle, center);
        q[1] = KRVPointAtDistanceAndAngle(radius + extra2(), startAngle, center);
        drawn |= 1;
    }
    if (isSupportLine1()) {
        const double end = KRVNormalizeAngle(startAngle + angle);
        q[2] = KRVPointAtDistanceAndAngle(space1(), end, center);
        q[3] = KRVPointAtDistanceAndAngle(radius + extra1(), end, center);
        drawn |= 2;
    }
    return drawn;
}
