/*
 * Builds the outline of a balloon from its vertexes and radius: a polyline that stops at the
 * circle, and the circle about the last vertex. The combined path is cached and its end rounded to
 * single precision; the separate leader and circle are computed afresh, unrounded. The public
 * methods check the vertex count before leaderPath indexes from the end.
 */
#include "annotations/KRVBalloonStyle.h"

#include "curves/KRVModelEnvironment.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVSinglePrecision.h"

#include <QRectF>

KRVBalloonStyle::KRVBalloonStyle() : KRVSingleArrowStyle(QStringLiteral("default"), 1.0f) {}

// The end lies D − r from the last vertex but one towards the centre: a vertex inside the
// circle (D < r) puts it r − D behind that vertex, and a zero last segment (direction 90) r
// below it.
pf::BezierPath KRVBalloonStyle::leaderPath(const KRVVertexes& vertexes, double radius,
                                           bool roundedToFloat)
{
    // At least two vertexes are required: with fewer, n - 2 would wrap around.
    const std::vector<KRVPoint>& points = vertexes.vertexes();
    const std::size_t n = points.size();
    pf::BezierPath path;
    path.moveToPoint({points[0].x, points[0].y});
    // Stops before the centre; with two vertexes the loop does not run and the leader is a single
    // segment.
    for (std::size_t i = 1; i + 1 < n; ++i)
        path.lineToPoint({points[i].x, points[i].y});
    const KRVPoint p = points[n - 2];
    const KRVPoint c = points[n - 1];
    // From (0, 0) to a centre at (30, 40) the distance is 50; radius 10 leaves 40, which ends the
    // leader at (24, 32).
    double length = KRVDistanceBetweenPoints(p, c) - radius;
    double angle = KRVAngleOfLine(p, c);
    if (roundedToFloat) {
        length = KRVRoundedToFloat(length);
        angle = KRVRoundedToFloat(angle);
    }
    const NSPoint end = KRVNSPointAtDistanceAndAngle({p.x, p.y}, length, angle);
    path.lineToPoint({end.x, end.y});
    return path;
}

std::optional<pf::BezierPath> KRVBalloonStyle::dimensionPathFromPoints(const KRVVertexes* vertexes,
                                                                       double radius)
{
    if (!vertexes || vertexes->count() < 2)
        return std::nullopt;
    // The cached path is returned without comparing vertexes or radius, so whoever changes either
    // must have the cache cleared first.
    if (dimePath())
        return dimePath();
    pf::BezierPath path = leaderPath(*vertexes, radius, true);
    if (std::optional<pf::BezierPath> circle = circlePathFromPoints(vertexes, radius))
        path.appendBezierPath(*circle);
    // Set before the path is stored, so that later calls get the same flatness from the cache.
    path.setFlatness(KRVModelEnvironment::shared().defaultsFlatness());
    setDimePath(path);
    return path;
}

std::optional<pf::BezierPath> KRVBalloonStyle::strokePathFromPoints(const KRVVertexes* vertexes,
                                                                    double radius) const
{
    if (!vertexes || vertexes->count() < 2)
        return std::nullopt;
    return leaderPath(*vertexes, radius, false);
}

std::optional<pf::BezierPath> KRVBalloonStyle::circlePathFromPoints(const KRVVertexes* vertexes,
                                                                    double radius) const
{
    if (!vertexes || vertexes->count() == 0)
        return std::nullopt;
    // One vertex is enough here: centre (30, 40) and radius 10 give a square from (20, 30) with
    // side 20.
    const KRVPoint c = vertexes->pointAtIndex(vertexes->lastIndex());
    return pf::BezierPath::bezierPathWithOvalInRect(
        QRectF(c.x - radius, c.y - radius, 2 * radius, 2 * radius));
}
