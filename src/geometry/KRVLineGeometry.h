#pragma once

#include "geometry/KRVPointGeometry.h"

// Segments and infinite lines: intersection tests, crossing points, distances and the
// relations of a point to a line. a1 a2 is the first segment or line, b1 b2 the second.

// Touching ends and collinear overlap count as intersecting; collinear segments apart do not.
inline bool KRVSegmentsIntersect(KRVPoint a1, KRVPoint a2, KRVPoint b1, KRVPoint b2) noexcept
{
    if (KRVOrientationOfPoints(a1, a2, b1) * KRVOrientationOfPoints(a1, a2, b2) > 0)
        return false;
    return KRVOrientationOfPoints(b1, b2, a1) * KRVOrientationOfPoints(b1, b2, a2) <= 0;
}
// The same on the single-precision turn code.
inline bool KRVNSSegmentsIntersect(NSPoint a1, NSPoint a2, NSPoint b1, NSPoint b2) noexcept
{
    if (KRVOrientationOfNSPoints(a1, a2, b1) * KRVOrientationOfNSPoints(a1, a2, b2) > 0)
        return false;
    return KRVOrientationOfNSPoints(b1, b2, a1) * KRVOrientationOfNSPoints(b1, b2, a2) <= 0;
}
// Bit 1 (2): b's ends are not on opposite sides of a1 a2; bit 0 (1): a's ends are not on
// opposite sides of b1 b2. 0 means the segments cross each other.
int KRVCrossStateOfSegments(KRVPoint a1, KRVPoint a2, KRVPoint b1, KRVPoint b2) noexcept;

namespace KRVLineGeometryDetail {
template <class Point>
Point crossPointOfLines(Point a1, Point a2, Point b1, Point b2, Point parallel) noexcept
{
    const double det = (a2.y - a1.y) * (b2.x - b1.x) - (b2.y - b1.y) * (a2.x - a1.x);
    if (std::abs(det) < KRVParallelTolerance)
        return parallel;
    const double s = ((a2.x - a1.x) * (b1.y - a1.y) - (a2.y - a1.y) * (b1.x - a1.x)) / det;
    return Point{b1.x + s * (b2.x - b1.x), b1.y + s * (b2.y - b1.y)};
}
} // namespace KRVLineGeometryDetail

// Crossing of the infinite lines; KRVNoPoint when |det| < DBL_EPSILON. The tolerance is
// absolute, so nearly parallel long lines give a far but finite crossing.
inline KRVPoint KRVCrossPointOfLines(KRVPoint a1, KRVPoint a2, KRVPoint b1, KRVPoint b2) noexcept
{
    return KRVLineGeometryDetail::crossPointOfLines(a1, a2, b1, b2, KRVNoPoint);
}
// The line crossing of segments that intersect; KRVNoPoint for segments apart and for
// collinear overlapping ones.
inline KRVPoint KRVCrossPointOfSegments(KRVPoint a1, KRVPoint a2, KRVPoint b1, KRVPoint b2) noexcept
{
    return KRVSegmentsIntersect(a1, a2, b1, b2) ? KRVCrossPointOfLines(a1, a2, b1, b2) : KRVNoPoint;
}
// Platform twins; KRVNoNSPoint (2^63, 2^63) when there is no crossing.
NSPoint KRVCrossPointOfNSLines(NSPoint a1, NSPoint a2, NSPoint b1, NSPoint b2) noexcept;
NSPoint KRVCrossPointOfNSSegments(NSPoint a1, NSPoint a2, NSPoint b1, NSPoint b2) noexcept;
// The line through p1 at degrees1 against the line through p2 at degrees2, through helper
// points 100 away; the angles are single precision on purpose. Equal or opposite angles give
// the no-point of the kind, as does a determinant below DBL_EPSILON.
KRVPoint KRVCrossPointOfLinesWithAngles(float degrees1, float degrees2, KRVPoint p1,
                                        KRVPoint p2) noexcept;
NSPoint KRVCrossPointOfNSLinesWithAngles(NSPoint p1, float degrees1, NSPoint p2,
                                         float degrees2) noexcept;
// The same crossing by sines and cosines of the angles (not normalised first); KRVNoPoint
// for equal or opposite angles and when |sin(a1 - a2)| < DBL_EPSILON.
KRVPoint KRVCrossPointOfLinesWithDirections(double degrees1, double degrees2, KRVPoint p1,
                                            KRVPoint p2) noexcept;

// Distance to the nearer end when the projection of p falls outside ab, else to the line;
// a segment of zero length gives |p - a|.
double KRVDistanceFromPointToSegment(KRVPoint p, KRVPoint a, KRVPoint b) noexcept;
double KRVDistanceFromNSPointToSegment(NSPoint p, NSPoint a, NSPoint b) noexcept;
// Distance to the infinite line, from the angles of a → p and a → b.
double KRVDistanceFromPointToLine(KRVPoint p, KRVPoint a, KRVPoint b) noexcept;
// Inclusive.
inline bool KRVPointOnSegment(double tolerance, KRVPoint p, KRVPoint a, KRVPoint b) noexcept
{
    return KRVDistanceFromPointToSegment(p, a, b) <= tolerance;
}
// c moved by its segment distance along the normal of ab towards the line: the foot of the
// perpendicular when it lies inside ab. Keeps c's z.
KRVPoint KRVPerpendicularPointToSegment(KRVPoint c, KRVPoint a, KRVPoint b) noexcept;
// When ab crosses an edge of r, the perpendicular point of r's centre; else KRVNoPoint
// (also for a segment wholly inside r).
KRVPoint KRVNearestPointOfSegmentInRect(KRVPoint a, KRVPoint b, KRVRect r) noexcept;

// tolerance * 1e-9 > cross², strict.
bool KRVPointsCollinear(double tolerance, KRVPoint p0, KRVPoint p1, KRVPoint p2) noexcept;
bool KRVNSPointsCollinear(NSPoint p0, NSPoint p1, NSPoint p2, double tolerance) noexcept;
// |cross| against tolerance, scaled by the lengths once p0 p2 is at least 1 long.
bool KRVPointsCollinearWithTolerance(double tolerance, KRVPoint p0, KRVPoint p1,
                                     KRVPoint p2) noexcept;
// Whether p lies on the line ab or its extensions, within degrees seen from the nearer
// end; true when p is within 0.001 of b or a is within 0.001 of b.
bool KRVPointOnLineWithinAngle(double degrees, KRVPoint p, KRVPoint a, KRVPoint b) noexcept;
// Whether p lies on the far side of a from b.
bool KRVPointBehindLineStart(KRVPoint p, KRVPoint a, KRVPoint b) noexcept;
