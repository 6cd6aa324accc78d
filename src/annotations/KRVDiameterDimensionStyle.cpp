/*
 * Builds the line and the two arrowheads of a diameter dimension from a centre, a diameter and an
 * angle in degrees. Each path is worked out on the first request and kept in the base style; later
 * calls return the kept path whatever their arguments. A change of geometry, scale or setting
 * therefore shows only after the kept paths are dropped, which KRVDimension::clearCacheValue asks
 * for through clearCachePath.
 */
#include "annotations/KRVDiameterDimensionStyle.h"

#include "annotations/KRVArrow.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVQtConversions.h"

QStringList KRVDiameterDimensionStyle::classHierarchyForCoder() const
{
    return hierarchyWithClassAbove(KRVDimensionStyle::classHierarchyForCoder(),
                                   QStringLiteral("NSObject"), KRVDimensionStyle::className());
}

unsigned long KRVDiameterDimensionStyle::dimensionPointsFromCenter(KRVPoint center, double diameter,
                                                                   double angle,
                                                                   KRVPoint (&q)[2]) const
{
    // With diameter 10, angle 0, corner1 2 and corner2 3, q[0] lies 8 from the centre towards 180
    // and q[1] lies 7 from it towards 0.
    const double radius = diameter / 2;
    q[0] = KRVPointAtDistanceAndAngle(radius + corner2(), KRVNormalizeAngle(angle + 180), center);
    q[1] = KRVPointAtDistanceAndAngle(radius + corner1(), angle, center);
    return 1;
}

std::optional<pf::BezierPath>
KRVDiameterDimensionStyle::dimensionPathFromCenter(KRVPoint center, double diameter, double angle)
{
    if (dimePath())
        return dimePath();
    KRVPoint q[2];
    dimensionPointsFromCenter(center, diameter, angle, q);
    pf::BezierPath path;
    path.moveToPoint(KRVQPointF(q[0]));
    path.lineToPoint(KRVQPointF(q[1]));
    setDimePath(path);
    return path;
}

std::optional<pf::BezierPath>
KRVDiameterDimensionStyle::arrow1BezierPathFromCenter(KRVPoint center, double diameter,
                                                      double angle, double scaleFactor)
{
    if (arrow1Path())
        return arrow1Path();
    if (arrow1Position() == 0) {
        // An empty value is no cache hit, so position 0 is tested again on the next call.
        setArrow1Path(std::nullopt);
        return std::nullopt;
    }
    // The body runs from the crossing away from the tip: at angle 30, position 1 lays it towards
    // 210, and any other position towards 30.
    const double body =
        arrow1Position() == 1 ? KRVNormalizeAngle(angle + 180) : KRVNormalizeAngle(angle);
    std::optional<pf::BezierPath> path = arrow().bezierPathFromOrigin(
        KRVQPointF(KRVPointAtDistanceAndAngle(diameter / 2, angle, center)), body,
        arrow1Scale() * scaleFactor, arrow1StyleCode());
    setArrow1Path(path);
    return path;
}

std::optional<pf::BezierPath>
KRVDiameterDimensionStyle::arrow2BezierPathFromCenter(KRVPoint center, double diameter,
                                                      double angle, double scaleFactor)
{
    if (arrow2Path())
        return arrow2Path();
    if (arrow2Position() == 0) {
        setArrow2Path(std::nullopt);
        return std::nullopt;
    }
    // The turn is the reverse of arrow 1: at angle 30 the far crossing lies at 210, so position 1
    // lays the body back towards 30.
    const double body =
        arrow2Position() == 1 ? KRVNormalizeAngle(angle) : KRVNormalizeAngle(angle + 180);
    std::optional<pf::BezierPath> path = arrow().bezierPathFromOrigin(
        KRVQPointF(KRVPointAtDistanceAndAngle(diameter / 2, angle + 180, center)), body,
        arrow2Scale() * scaleFactor, arrow2StyleCode());
    setArrow2Path(path);
    return path;
}
