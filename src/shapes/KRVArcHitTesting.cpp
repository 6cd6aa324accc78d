/*
 * Answers picking, area-selection and snapping queries for an arc. Most tests split the question
 * in two: whether the direction from the centre lies in the sweep, and whether a distance from the
 * centre agrees with the radius. Rectangle queries usually stand in the rectangle's centre for its
 * direction, so wide rectangles need the extra point and path tests. Hits go out through the
 * caller's record or snap mark, and the arc's points are not changed.
 */
#include "shapes/KRVArc.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

#include <array>
#include <cmath>

namespace {

// The highlight search offers arcs only when the mark's highlight type has this bit.
constexpr quint64 arcHighlightsArcs = 0x10;

KRVPoint arcRectCentre(KRVRect rect)
{
    return KRVMakePoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
}

} // namespace

bool KRVArc::isUnderPoint(KRVPoint point, double range)
{
    const KRVPoint centre = centerOPoint();
    if (!holdsDirection(KRVAngleOfLine(centre, point)))
        return false;
    // The distance is measured to the curve, not the sector: with radius 10 and range 2, points 8
    // to 12 from the centre hit, while one at 5 misses even in a filled arc.
    return std::fabs(KRVDistanceBetweenPoints(centre, point) - radius()) <= range;
}

// The corner count finds the circle passing between the corners in the direction of the rect;
// a rect the arc crosses with all four corners outside the circle (a thin rect across the
// piece) is found by the curved piece crossing one of its edges.
bool KRVArc::isElementOverRect(KRVRect rect)
{
    // An arc wholly inside the rect crosses none of its edges, and its circle may leave all four
    // corners outside, so these points have to be tested first.
    for (const KRVPoint p : {startOPoint(), endOPoint(), middleOPoint()}) {
        if (KRVPointInRect(p, rect))
            return true;
    }
    const KRVPoint centre = centerOPoint();
    if (holdsDirection(KRVAngleOfLine(centre, arcRectCentre(rect)))) {
        const double x = rect.origin.x, y = rect.origin.y;
        const double maxX = x + rect.size.width, maxY = y + rect.size.height;
        const double r = radius();
        int outside = 0;
        for (const KRVPoint corner : {KRVMakePoint(x, y), KRVMakePoint(x, maxY),
                                      KRVMakePoint(maxX, maxY), KRVMakePoint(maxX, y)}) {
            if (KRVDistanceBetweenPoints(centre, corner) > r)
                ++outside;
        }
        // Mixed corners mean the circle cuts the rect. For radius 10 about the origin, a rect from
        // (6, 6) to (9, 9) has one corner at about 8.5 and three beyond 10, so it counts as
        // touched.
        if (outside > 0 && outside < 4)
            return true;
    }
    return isElementOverRectOnPath(rect, strokePath());
}

bool KRVArc::isElementUnderPoint(KRVPoint point, double range, QVariantMap& record)
{
    if (!isUnderPoint(point, range))
        return false;
    record.insert(KRVElementShapeTypeKey, KRVElementShapeTypeArc);
    record.insert(KRVElementObjectKey, pf::objectVariant(sharedShape()));
    return true;
}

bool KRVArc::isElementInRect(KRVRect rect, QVariantMap& record)
{
    return isWholeShapeInRect(rect, record, KRVElementShapeTypeArc);
}

unsigned long KRVArc::snappedPointAtRectParameter(KRVRect rect, double& parameter) const
{
    const KRVPoint centre = centerOPoint();
    const KRVPoint c = arcRectCentre(rect);
    if (!holdsDirection(KRVAngleOfLine(centre, c)))
        return KRVNotFound;
    const double d = KRVDistanceBetweenPoints(centre, c);
    const double h = KRVDistanceBetweenPoints(rect.origin, c);
    const double r = radius();
    // h is half the rect's diagonal, so this accepts a circle that meets the rect's circumscribed
    // circle, even if it just misses the rect. Written as a negation, it also refuses values that
    // are not numbers.
    if (!(r >= d - h && r <= d + h))
        return KRVNotFound;
    double t = std::atan2(c.y - centre.y, c.x - centre.x);
    // atan2 gives -pi to pi; shifting zero as well makes direction 0 come out as 1, and -90
    // degrees as 0.75. The turn is counted from the x axis, not from the arc's start.
    if (t <= 0)
        t += 2 * KRVPi;
    parameter = t / (2 * KRVPi);
    return 1;
}

// Elements are recorded as circles with their points (start on the circle, end, centre, the
// point found), which the crossing with a line or a circle and the nearest-point snap read.
bool KRVArc::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    const KRVPoint centre = centerOPoint();
    // The first match returns, so corners win over the middle, and both over crossings and
    // highlights.
    if (snapMask & KRVSnapMaskCorner) {
        for (const KRVPoint p : {centre, startOPoint(), endOPoint()}) {
            if (KRVPointInRect(p, rect)) {
                mark.setSnappedPoint(p, KRVSnapKindCorner);
                return true;
            }
        }
    }
    if (snapMask & KRVSnapMaskMiddle) {
        const KRVPoint middle = middleOPoint();
        if (KRVPointInRect(middle, rect)) {
            mark.setSnappedPoint(middle, KRVSnapKindMiddle);
            return true;
        }
    }
    if (snapMask & (KRVSnapMaskCrossing | KRVSnapMaskOnLine)) {
        double parameter = 0;
        if (snappedPointAtRectParameter(rect, parameter) != KRVNotFound) {
            const KRVPoint found = KRVPointAtDistanceAndAngle(
                radius(), KRVAngleOfLine(centre, arcRectCentre(rect)), centre);
            const std::array<KRVPoint, 4> points{startOPoint(), endOPoint(), centre, found};
            const KRVPoint crossing = mark.snappedObject(this, nullptr, points.data(), KRVNotFound,
                                                         parameter, rect, KRVSnappedTypeCircle);
            if (!KRVEqualPoints(crossing, KRVNoPoint)) {
                mark.setSnappedPoint(crossing, KRVSnapKindCrossing);
                return true;
            }
        }
    }
    if ((snapMask & KRVSnapMaskHighlight) && (mark.highlightType() & arcHighlightsArcs)) {
        const double a = KRVAngleOfLine(centre, arcRectCentre(rect));
        const KRVPoint q = KRVPointAtDistanceAndAngle(radius(), KRVNormalizeAngle(a), centre);
        // Stricter than the crossing test: the point itself must be in the rect, and a
        // counter-clockwise arc's end direction is excluded.
        if (inRangeAngle(a) && KRVPointInRect(q, rect)) {
            const std::array<KRVPoint, 4> points{startOPoint(), endOPoint(), centre, q};
            mark.snappedObject(this, nullptr, points.data(), KRVNotFound, 0, rect,
                               KRVSnappedTypeCircle);
            mark.setSnappedPoint(KRVNoPoint, KRVSnapKindHighlight);
            return true;
        }
    }
    return false;
}

KRVPoint KRVArc::surfaceSnappedPoint(const KRVSnappedShape& record) const
{
    // Depends on snappedPointAtRect placing the found point last in its four-point array.
    return record.p[3];
}

std::optional<KRVSnappingEllipse> KRVArc::snappingEllipse() const
{
    const double r = radius();
    return KRVSnappingEllipse{r, r, 0, centerOPoint()};
}
