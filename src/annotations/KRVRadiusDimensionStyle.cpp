/*
 * Builds the line and the arrowhead of a radius dimension from its centre, radius and angle. Both
 * path builders hand back a cached path whenever there is one, without looking at their arguments,
 * so the caches have to be empty before new geometry or a new scale factor can show.
 */
#include "annotations/KRVRadiusDimensionStyle.h"

#include "annotations/KRVArrow.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVQtConversions.h"

#include <cmath>

QStringList KRVRadiusDimensionStyle::classHierarchyForCoder() const
{
    return hierarchyWithClassAbove(KRVDimensionStyle::classHierarchyForCoder(),
                                   QStringLiteral("NSObject"), KRVDimensionStyle::className());
}

unsigned long KRVRadiusDimensionStyle::dimensionPointsFromCenter(KRVPoint center, double radius,
                                                                 double angle,
                                                                 KRVPoint (&q)[2]) const
{
    const double s = space1();
    // A negative space1 is turned into a direction, so the distance below takes its absolute
    // value: -3 at angle 30 starts 3 away at 30 + 180. With the sign kept, the two reversals would
    // cancel out.
    const double startDirection = s < 0 ? KRVNormalizeAngle(angle + 180) : angle;
    q[0] = KRVPointAtDistanceAndAngle(std::abs(s), startDirection, center);
    q[1] = KRVPointAtDistanceAndAngle(radius + corner1(), angle, center);
    return 1;
}

std::optional<pf::BezierPath>
KRVRadiusDimensionStyle::dimensionPathFromCenter(KRVPoint center, double radius, double angle)
{
    if (dimePath())
        return dimePath();
    KRVPoint q[2];
    dimensionPointsFromCenter(center, radius, angle, q);
    pf::BezierPath path;
    path.moveToPoint(KRVQPointF(q[0]));
    path.lineToPoint(KRVQPointF(q[1]));
    setDimePath(path);
    return path;
}

std::optional<pf::BezierPath>
KRVRadiusDimensionStyle::arrow1BezierPathFromCenter(KRVPoint center, double radius, double angle,
                                                    double scaleFactor)
{
    if (arrow1Path())
        return arrow1Path();
    if (arrow1Position() == 0) {
        // No arrow and an empty cache look the same, so position 0 comes through here on each
        // call.
        setArrow1Path(std::nullopt);
        return std::nullopt;
    }
    const double body =
        arrow1Position() == 1 ? KRVNormalizeAngle(angle + 180) : KRVNormalizeAngle(angle);
    // The arrow's origin is on the circle itself, whatever corner1 adds to the line.
    std::optional<pf::BezierPath> path =
        arrow().bezierPathFromOrigin(KRVQPointF(KRVPointAtDistanceAndAngle(radius, angle, center)),
                                     body, arrow1Scale() * scaleFactor, arrow1StyleCode());
    setArrow1Path(path);
    return path;
}
