/*
 * Works out the lines and arrowheads of a straight dimension from its base points, distance and
 * angle. supportPointsFromPoints and dimensionPointsFromPoints do the geometry, and the path
 * methods turn their points into Bezier paths. The joined support path, the dimension line and the
 * two arrowheads are kept once built and handed back whatever arguments come next. Whoever changes
 * the points, the distance, the angle, the scale or a setting therefore has to clear those paths
 * before asking again.
 */
#include "annotations/KRVStraightDimensionStyle.h"

#include "annotations/KRVArrow.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVQtConversions.h"

namespace {

KRVPoint straightStyleEnd(const KRVFourPoints& points, double distance, double angle)
{
    return KRVPointAtDistanceAndAngle(distance, angle, points[2]);
}

} // namespace

QStringList KRVStraightDimensionStyle::classHierarchyForCoder() const
{
    return hierarchyWithClassAbove(KRVDimensionStyle::classHierarchyForCoder(),
                                   QStringLiteral("NSObject"), KRVDimensionStyle::className());
}

std::optional<pf::BezierPath>
KRVStraightDimensionStyle::support1PathFromPoints(const KRVFourPoints& points, double distance,
                                                  double angle) const
{
    // The same test guards q[0] and q[1] in supportPointsFromPoints, so the two points read below
    // have been set; q[2] and q[3] may not be.
    if (!isSupportLine1())
        return std::nullopt;
    KRVPoint q[4];
    supportPointsFromPoints(points, q, distance, angle);
    pf::BezierPath path;
    path.moveToPoint(KRVQPointF(q[0]));
    path.lineToPoint(KRVQPointF(q[1]));
    return path;
}

std::optional<pf::BezierPath>
KRVStraightDimensionStyle::support2PathFromPoints(const KRVFourPoints& points, double distance,
                                                  double angle) const
{
    if (!isSupportLine2())
        return std::nullopt;
    KRVPoint q[4];
    supportPointsFromPoints(points, q, distance, angle);
    pf::BezierPath path;
    path.moveToPoint(KRVQPointF(q[2]));
    path.lineToPoint(KRVQPointF(q[3]));
    return path;
}

std::optional<pf::BezierPath>
KRVStraightDimensionStyle::supportPathsFromPoints(const KRVFourPoints& points, double distance,
                                                  double angle)
{
    if (suppoPath())
        return suppoPath();
    KRVPoint q[4];
    const unsigned long drawn = supportPointsFromPoints(points, q, distance, angle);
    if (!drawn)
        return std::nullopt;
    pf::BezierPath path;
    // Both lines open with a moveToPoint, so they stay separate strokes within one path; drawn is
    // 3 when both are on.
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

std::optional<pf::BezierPath>
KRVStraightDimensionStyle::dimensionPathFromPoints(const KRVFourPoints& points, double distance,
                                                   double angle)
{
    if (dimePath())
        return dimePath();
    KRVPoint q[2];
    dimensionPointsFromPoints(points, q, distance, angle);
    pf::BezierPath path;
    path.moveToPoint(KRVQPointF(q[0]));
    path.lineToPoint(KRVQPointF(q[1]));
    setDimePath(path);
    return path;
}

std::optional<pf::BezierPath>
KRVStraightDimensionStyle::arrow1BezierPathFromPoints(const KRVFourPoints& points, double distance,
                                                      double angle, double scaleFactor)
{
    if (arrow1Path())
        return arrow1Path();
    // An empty path is also what the cache holds before the first build, so at position 0 a later
    // call gets past the test above and comes here again.
    if (arrow1Position() == 0) {
        setArrow1Path(std::nullopt);
        return std::nullopt;
    }
    // With angle 30, position 1 gives 210, back from the end towards point 2; another position
    // gives 30, onward past the end.
    const double body =
        arrow1Position() == 1 ? KRVNormalizeAngle(angle + 180) : KRVNormalizeAngle(angle);
    std::optional<pf::BezierPath> path =
        arrow().bezierPathFromOrigin(KRVQPointF(straightStyleEnd(points, distance, angle)), body,
                                     arrow1Scale() * scaleFactor, arrow1StyleCode());
    setArrow1Path(path);
    return path;
}

std::optional<pf::BezierPath>
KRVStraightDimensionStyle::arrow2BezierPathFromPoints(const KRVFourPoints& points, double,
                                                      double angle, double scaleFactor)
{
    if (arrow2Path())
        return arrow2Path();
    if (arrow2Position() == 0) {
        setArrow2Path(std::nullopt);
        return std::nullopt;
    }
    // The reverse of arrowhead 1, as this one sits at the other end: with angle 30, position 1
    // gives 30 and another position gives 210.
    const double body =
        arrow2Position() == 1 ? KRVNormalizeAngle(angle) : KRVNormalizeAngle(angle + 180);
    std::optional<pf::BezierPath> path = arrow().bezierPathFromOrigin(
        KRVQPointF(points[2]), body, arrow2Scale() * scaleFactor, arrow2StyleCode());
    setArrow2Path(path);
    return path;
}

unsigned long KRVStraightDimensionStyle::supportPointsFromPoints(const KRVFourPoints& points,
                                                                 KRVPoint (&q)[4], double distance,
                                                                 double angle) const
{
    unsigned long drawn = 0;
    if (isSupportLine1()) {
        const KRVPoint end = straightStyleEnd(points, distance, angle);
        // The direction is measured between the points, not derived from the dimension's angle, so
        // the support line need not be square to the dimension line. With point 1 at 20 from the
        // end, space1 2 and extra1 3, the line runs from 2 to 23 along t.
        const double t = KRVAngleOfLine(points[1], end);
        q[0] = KRVPointAtDistanceAndAngle(space1(), t, points[1]);
        q[1] = KRVPointAtDistanceAndAngle(extra1(), t, end);
        drawn |= 1;
    }
    if (isSupportLine2()) {
        const double t = KRVAngleOfLine(points[0], points[2]);
        q[2] = KRVPointAtDistanceAndAngle(space2(), t, points[0]);
        q[3] = KRVPointAtDistanceAndAngle(extra2(), t, points[2]);
        drawn |= 2;
    }
    return drawn;
}

unsigned long KRVStraightDimensionStyle::dimensionPointsFromPoints(const KRVFourPoints& points,
                                                                   KRVPoint (&q)[2],
                                                                   double distance,
                                                                   double angle) const
{
    // Both ends are measured from point 2: with distance 50, corner1 3 and corner2 2, the line
    // runs from 2 behind that point to 53 ahead of it, 55 long.
    q[0] = KRVPointAtDistanceAndAngle(corner2(), KRVNormalizeAngle(angle + 180), points[2]);
    q[1] = KRVPointAtDistanceAndAngle(distance + corner1(), angle, points[2]);
    return 1;
}
