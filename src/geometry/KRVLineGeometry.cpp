/*
 * Relates points to segments and lines by turn codes, determinants, projections and angles. Turn
 * codes decide whether segments meet, and one shared determinant template then gives the crossing
 * point. The functions that take angles reject parallel ones first, and two of them then build
 * helper points and hand over to the line crossing. Where no crossing exists, the answer is a
 * marker point that callers must test for before using its coordinates.
 */
#include "geometry/KRVLineGeometry.h"

#include "geometry/KRVAngles.h"

namespace {

// How far the direction from one end of a line to p is off the line's own direction seen
// from that end, in degrees.
double directionGap(double fromX, double fromY, double lineX, double lineY, double pointX,
                    double pointY) noexcept
{
    const double line = std::atan2(lineY - fromY, lineX - fromX);
    const double point = std::atan2(pointY - fromY, pointX - fromX);
    // Both angles lie between -pi and pi, so the raw gap can reach 2 pi: 179 and -179 degrees are
    // 358 apart, which folds to 2.
    double gap = std::abs(line - point);
    // atan2 jumps at the negative x axis: directions just above and just below it are close.
    if (gap > KRVPi)
        gap = 2 * KRVPi - gap;
    return gap * 180 / KRVPi;
}

// Lines whose angles are equal or opposite are parallel. Their helper points round
// differently (p.x + 100 cos a - p.x depends on p.x), so the determinant of two such lines is
// rarely exactly 0 and would give a far, finite crossing: they are caught here instead.
bool parallelAngles(double degrees1, double degrees2) noexcept
{
    // The comparison is exact: 10 and 190 degrees count as parallel, while 10 and 190.001 go on to
    // the determinant.
    return std::fmod(std::abs(degrees1 - degrees2), 180.0) == 0;
}

// The first product of the line-start tests, falling back to y for a nearly vertical line.
double lineStartProduct(KRVPoint p, KRVPoint a, KRVPoint b) noexcept
{
    // A negative product puts p on the other side of a from b. With a (0, 0), b (10, 0) and p (-3,
    // 5) it is -30. The fallback also applies when p is almost level with a in x.
    double h = (b.x - a.x) * (p.x - a.x);
    if (std::abs(h) < KRVLineStartTolerance)
        h = (b.y - a.y) * (p.y - a.y);
    return h;
}

} // namespace

int KRVCrossStateOfSegments(KRVPoint a1, KRVPoint a2, KRVPoint b1, KRVPoint b2) noexcept
{
    int state = 0;
    // Ends on opposite sides have codes that cancel to 0, which leaves the bit clear.
    if (KRVOrientationOfPoints(a1, a2, b1) + KRVOrientationOfPoints(a1, a2, b2) != 0)
        state |= 2;
    if (KRVOrientationOfPoints(b1, b2, a1) + KRVOrientationOfPoints(b1, b2, a2) != 0)
        state |= 1;
    return state;
}

NSPoint KRVCrossPointOfNSLines(NSPoint a1, NSPoint a2, NSPoint b1, NSPoint b2) noexcept
{
    return KRVLineGeometryDetail::crossPointOfLines(a1, a2, b1, b2, KRVNoNSPoint);
}

NSPoint KRVCrossPointOfNSSegments(NSPoint a1, NSPoint a2, NSPoint b1, NSPoint b2) noexcept
{
    // Infinite lines can cross where the segments do not reach, so the segment test has to come
    // first.
    return KRVNSSegmentsIntersect(a1, a2, b1, b2) ? KRVCrossPointOfNSLines(a1, a2, b1, b2)
                                                  : KRVNoNSPoint;
}

KRVPoint KRVCrossPointOfLinesWithAngles(float degrees1, float degrees2, KRVPoint p1,
                                        KRVPoint p2) noexcept
{
    if (parallelAngles(degrees1, degrees2))
        return KRVNoPoint;
    // The helper point only fixes the direction; the crossing may lie farther away than its
    // distance, or behind p1.
    const KRVPoint q1 = KRVPointAtDistanceAndAngle(KRVHelperLineLength, degrees1, p1);
    const KRVPoint q2 = KRVPointAtDistanceAndAngle(KRVHelperLineLength, degrees2, p2);
    return KRVCrossPointOfLines(p1, q1, p2, q2);
}

// Each point comes before its angle here, whereas the KRVPoint twin takes both angles first.
NSPoint KRVCrossPointOfNSLinesWithAngles(NSPoint p1, float degrees1, NSPoint p2,
                                         float degrees2) noexcept
{
    if (parallelAngles(degrees1, degrees2))
        return KRVNoNSPoint;
    const NSPoint q1 = KRVNSPointAtDistanceAndAngle(p1, KRVHelperLineLength, degrees1);
    const NSPoint q2 = KRVNSPointAtDistanceAndAngle(p2, KRVHelperLineLength, degrees2);
    return KRVCrossPointOfNSLines(p1, q1, p2, q2);
}

KRVPoint KRVCrossPointOfLinesWithDirections(double degrees1, double degrees2, KRVPoint p1,
                                            KRVPoint p2) noexcept
{
    if (parallelAngles(degrees1, degrees2))
        return KRVNoPoint;
    const double a1 = KRVRadiansFromDegrees(degrees1), a2 = KRVRadiansFromDegrees(degrees2);
    const double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
    // This equals sin(a1 - a2), since both directions have length 1, so the tolerance does not
    // depend on how far apart p1 and p2 are.
    const double h = s1 * c2 - c1 * s2;
    if (std::abs(h) < KRVParallelTolerance)
        return KRVNoPoint;
    // f is the signed distance from p2 along the second line. For p1 (0, 0) at 0 degrees and p2
    // (5, -5) at 90 degrees, h is -1 and f is 5, so the lines cross at (5, 0).
    const double f = (c1 * (p2.y - p1.y) - s1 * (p2.x - p1.x)) / h;
    return {p2.x + f * c2, p2.y + f * s2, 0};
}

double KRVDistanceFromNSPointToSegment(NSPoint p, NSPoint a, NSPoint b) noexcept
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double px = p.x - a.x, py = p.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // This is the projection of p on ab times the length of ab, so it compares with the squared
    // length without a root. For a (0, 0), b (10, 0) and p (13, 4), 130 exceeds 100 and the
    // distance is 5, measured from b.
    const double along = px * dx + py * dy;
    if (along > lengthSquared) {
        const double qx = p.x - b.x, qy = p.y - b.y;
        return std::sqrt(qx * qx + qy * qy);
    }
    // A zero-length segment lands here too (along is 0): the distance to its one point.
    if (along < 0 || lengthSquared == 0)
        return std::sqrt(px * px + py * py);
    // The cross product is base times height, and the base is nonzero because zero length has
    // already returned.
    return std::abs(dx * py - dy * px) / std::sqrt(lengthSquared);
}

double KRVDistanceFromPointToSegment(KRVPoint p, KRVPoint a, KRVPoint b) noexcept
{
    return KRVDistanceFromNSPointToSegment(KRVPointToNSPoint(p), KRVPointToNSPoint(a),
                                           KRVPointToNSPoint(b));
}

double KRVDistanceFromPointToLine(KRVPoint p, KRVPoint a, KRVPoint b) noexcept
{
    // p and its foot on the line form a right triangle with a, so a turn of 30 degrees and a
    // distance of 10 give 5.
    const double turn = KRVNormalizeAngle(KRVAngleOfLine(a, p) - KRVAngleOfLine(a, b));
    return std::abs(std::sin(KRVRadiansFromDegrees(turn))) * KRVDistanceBetweenPoints(p, a);
}

KRVPoint KRVPerpendicularPointToSegment(KRVPoint c, KRVPoint a, KRVPoint b) noexcept
{
    // This is the segment distance, so when the foot lies outside ab it exceeds the height and the
    // moved point does not land on the line.
    const double r = KRVDistanceFromPointToSegment(c, a, b);
    // The normal (dy, -dx) of ab, turned round when c lies clockwise of a → b.
    const double normal = std::atan2(-(b.x - a.x), b.y - a.y);
    const double sign = KRVOrientationOfPoints(c, a, b) != -1 ? 1.0 : -1.0;
    // For a (0, 0), b (10, 0) and c (3, 4), the normal points to -90 degrees and r is 4, so c
    // moves to (3, 0) up to rounding.
    return {c.x + sign * r * std::cos(normal), c.y + sign * r * std::sin(normal), c.z};
}

KRVPoint KRVNearestPointOfSegmentInRect(KRVPoint a, KRVPoint b, KRVRect r) noexcept
{
    const double x = r.origin.x, y = r.origin.y;
    const double maxX = x + r.size.width, maxY = y + r.size.height;
    // The corners run round the rectangle, so neighbours in this order share an edge; another
    // order would test diagonals.
    const KRVPoint corner0{x, y, 0}, corner1{x, maxY, 0}, corner2{maxX, maxY, 0},
        corner3{maxX, y, 0};
    if (KRVSegmentsIntersect(a, b, corner0, corner1) ||
        KRVSegmentsIntersect(a, b, corner1, corner2) ||
        KRVSegmentsIntersect(a, b, corner2, corner3) ||
        KRVSegmentsIntersect(a, b, corner3, corner0)) {
        const KRVPoint centre{x + r.size.width * 0.5, y + r.size.height * 0.5, 0};
        return KRVPerpendicularPointToSegment(centre, a, b);
    }
    return KRVNoPoint;
}

bool KRVNSPointsCollinear(NSPoint p0, NSPoint p1, NSPoint p2, double tolerance) noexcept
{
    const double cross = KRVCrossProductOfNSPoints(p0, p1, p2);
    // Squaring drops the sign of the turn. A tolerance of 0 fails even for exactly collinear
    // points, because 0 is not greater than 0.
    return tolerance * KRVCollinearScale > cross * cross;
}

bool KRVPointsCollinear(double tolerance, KRVPoint p0, KRVPoint p1, KRVPoint p2) noexcept
{
    return KRVNSPointsCollinear(KRVPointToNSPoint(p0), KRVPointToNSPoint(p1), KRVPointToNSPoint(p2),
                                tolerance);
}

bool KRVPointsCollinearWithTolerance(double tolerance, KRVPoint p0, KRVPoint p1,
                                     KRVPoint p2) noexcept
{
    const double cross = std::abs(KRVCrossProductOfPoints(p0, p1, p2));
    const double d = KRVDistanceBetweenPoints(p0, p2);
    // Short spans are compared unscaled, since dividing by a small length would inflate the value.
    // From 1 on, a cross of 3 with lengths 4 and 1 becomes 0.6.
    if (d < 1)
        return tolerance > cross;
    return tolerance > cross / (d + KRVDistanceBetweenPoints(p0, p1));
}

bool KRVPointOnLineWithinAngle(double degrees, KRVPoint p, KRVPoint a, KRVPoint b) noexcept
{
    if (KRVEqualPointsWithTolerance(KRVSingleMillimetre, p, b))
        return true;
    const double h = lineStartProduct(p, a, b);
    // Ends that nearly coincide give no usable direction, so p is accepted wherever it lies.
    if (KRVEqualPointsWithTolerance(KRVSingleMillimetre, a, b))
        return true;
    // Behind a, the direction from a to p is nearly opposite to the line, so the view moves to b.
    // For a (0, 0), b (10, 0) and p (-10, 1), the gap is about 174 degrees from a but about 3 from
    // b.
    const double gap = h >= 0 ? directionGap(a.x, a.y, b.x, b.y, p.x, p.y)
                              : directionGap(b.x, b.y, a.x, a.y, p.x, p.y);
    return degrees > gap;
}

bool KRVPointBehindLineStart(KRVPoint p, KRVPoint a, KRVPoint b) noexcept
{
    // When p equals a the product is 0, which does not count as behind.
    return lineStartProduct(p, a, b) < 0;
}
