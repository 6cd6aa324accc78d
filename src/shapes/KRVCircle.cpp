/*
 * Computes the outline, area, length, hit tests and snap points of an ellipse inscribed in a
 * rectangle that may be turned. Pointer tests work in a frame where the ellipse is a circle of
 * radius() about the origin: invertTransformAdvance() carries the pointer into it and
 * regularTransformAdvance() carries points back, so the two must stay inverse to each other. That
 * frame needs a positive width and height, which is why its users check for a collapsed ellipse
 * first. The Bezier outline is built once and kept, while radius, centre and both transforms are
 * worked out from the rectangle on each call.
 */
#include "shapes/KRVCircle.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVCircleGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Whether the ellipse has collapsed onto a line or a point: it then has no frame in which it
// is a circle, and the tests that work in that frame fall back to its outline.
bool circleIsDegenerate(double width, double height)
{
    // Written as negated comparisons so that a NaN size counts as collapsed too.
    return !(width > 0) || !(height > 0);
}

} // namespace

KRVCircle::KRVCircle()
{
    observeDefaultFlatness();
    setFlag(isCurvedFlag, true);
}

KRVCircle::~KRVCircle() = default;

QStringList KRVCircle::classHierarchyForCoder() const
{
    return {className(), KRVRectangle::className(), QStringLiteral("KRVShape"),
            QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

std::shared_ptr<KRVShape> KRVCircle::makeShapeOfSameClass() const
{
    return std::make_shared<KRVCircle>();
}

double KRVCircle::radius() const
{
    return std::max(rectWidth(), rectHeight()) / 2;
}

KRVPoint KRVCircle::centerOPoint() const
{
    const KRVRect& r = rectangle();
    return KRVMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

bool KRVCircle::isEllipse() const
{
    // The tolerance is absolute, not relative to the size: at a scale factor of 100, sides that
    // differ by less than about 0.001 still make a circle.
    return !KRVEqualDoublesWithTolerance(rectWidth(), rectHeight(), 1e-5 * scaleFactor());
}

pf::AffineTransform KRVCircle::regularTransformAdvance()
{
    const double w = rectWidth();
    const double h = rectHeight();
    pf::AffineTransform transform;
    // Only the shorter axis is squeezed, because radius() is half the longer one. With width 10
    // and height 4 the radius is 5 and y is scaled by 0.4, so (0, 5) lands on (0, 2), the end of
    // the short axis. When both sides are 0 the scale stays the identity.
    if (w > h)
        transform.scaleXBy(1, h / w);
    else if (h > 0)
        transform.scaleXBy(w / h, 1);
    // Appended, so the squeeze happens about the origin before the rectangle's own transform
    // places and turns the result.
    transform.appendTransform(regularTransform());
    return transform;
}

pf::AffineTransform KRVCircle::invertTransformAdvance()
{
    const double w = rectWidth();
    const double h = rectHeight();
    pf::AffineTransform transform = invertTransform();
    pf::AffineTransform scale;
    // Undoes the squeeze after the rectangle's transform has been undone, the reverse of the order
    // in regularTransformAdvance(). A zero side gives factor 1 to avoid dividing by zero; the
    // result is then no true inverse.
    if (w > h)
        scale.scaleXBy(1, h > 0 ? w / h : 1);
    else if (h > 0)
        scale.scaleXBy(w > 0 ? h / w : 1, 1);
    transform.appendTransform(scale);
    return transform;
}

std::optional<pf::BezierPath> KRVCircle::bezierPathWithRatio(float)
{
    // A kept path is returned without looking at the rectangle or the default flatness again, so a
    // change to either shows only after the kept path has been dropped. The ratio plays no part.
    if (drawPath())
        return drawPath();
    pf::BezierPath path = pf::BezierPath::bezierPathWithOvalInRect(KRVQRectF(localRectangle()));
    path.transformUsingAffineTransform(regularTransform());
    path.setFlatness(KRVDefaultsFlatness());
    setDrawPath(path);
    return path;
}

double KRVCircle::areaOfShape() const
{
    return KRVEllipseArea(rectWidth() / 2, rectHeight() / 2);
}

// Ramanujan's first approximation for an ellipse.
double KRVCircle::lengthOfShape() const
{
    // The circle case is exact. For width 10 and height 4 the formula below gives pi * (21 -
    // sqrt(187)), about 23.0; for height 0 it gives about 19.9, close to the 20 of a line run
    // there and back.
    if (!isEllipse())
        return M_PI * rectWidth();
    const double a = rectWidth() / 2;
    const double b = rectHeight() / 2;
    return M_PI * (3 * (a + b) - std::sqrt(3 * a * a + 10 * a * b + 3 * b * b));
}

// Measured in the frame where the ellipse is a circle of `radius`, so the range is stretched
// along the short axis of an ellipse.
bool KRVCircle::isUnderPoint(KRVPoint point, double range)
{
    if (circleIsDegenerate(rectWidth(), rectHeight()))
        return isUnderPointOnPath(point, bezierPathWithRatio(1.0f), range);
    // The distance is compared in the circle's frame. With width 10 and height 4, a point 1 beyond
    // the end of the short axis comes out 7.5 from the origin against a radius of 5, so a range of
    // 1 does not reach it.
    const KRVPoint q = KRVTransformPoint(invertTransformAdvance(), point);
    return std::fabs(radius() - std::hypot(q.x, q.y)) <= range;
}

bool KRVCircle::isElementUnderPoint(KRVPoint point, double range, QVariantMap& record)
{
    // The record is written only on a hit; on a miss the caller's map stays as it was.
    if (!isUnderPoint(point, range))
        return false;
    record.insert(KRVElementShapeTypeKey,
                  isEllipse() ? KRVElementShapeTypeEllipse : KRVElementShapeTypeArc);
    record.insert(KRVElementObjectKey, pf::objectVariant(sharedShape()));
    return true;
}

bool KRVCircle::isElementInRect(KRVRect rect, QVariantMap& record)
{
    return isWholeShapeInRect(rect, record, KRVElementShapeTypeArc);
}

unsigned long KRVCircle::snappedPointAtRectParameter(KRVRect rect, double& parameter)
{
    if (circleIsDegenerate(rectWidth(), rectHeight()))
        return KRVNotFound;
    const KRVPoint m =
        KRVMakePoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    // Half the diagonal of the snap rect: the test uses the circle around the rect, not the rect
    // itself. For a 6 by 8 rect s is 5, so a radius of 20 passes when d is between 15 and 25.
    const double s = KRVDistanceBetweenPoints(rect.origin, m);
    const KRVPoint q = KRVTransformPoint(invertTransformAdvance(), m);
    const double d = std::hypot(q.x, q.y);
    if (radius() < d - s || radius() > d + s)
        return KRVNotFound;
    const double alpha = std::atan2(q.y, q.x);
    // Maps the angle from atan2 to a share of a full turn. A quarter turn gives 0.25 and minus a
    // quarter turn 0.75; angle 0 takes the second branch and gives 1, so the parameter is never 0.
    parameter = alpha > 0 ? alpha / (2 * M_PI) : (alpha + 2 * M_PI) / (2 * M_PI);
    return 1;
}

// The points a circle records for crossings: a point on the circle, another, the centre and
// the point of the outline at the parameter where the pointer is, which the crossing with a
// line or a circle and the nearest-point snap read.
bool KRVCircle::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    const KRVRect& bounds = realBounds();
    const double minX = bounds.origin.x;
    const double minY = bounds.origin.y;
    const double maxX = minX + bounds.size.width;
    const double maxY = minY + bounds.size.height;
    const double midX = minX + bounds.size.width / 2;
    const double midY = minY + bounds.size.height / 2;

    // The kinds of snap are tried in a fixed order and the first hit ends the search: side
    // midpoints of the bounds, centre, crossings, then highlighting. If several midpoints lie in
    // the rect, the first in this list wins.
    if (snapMask & KRVSnapMaskCorner) {
        for (const KRVPoint p : {KRVMakePoint(minX, midY), KRVMakePoint(midX, maxY),
                                 KRVMakePoint(midX, minY), KRVMakePoint(maxX, midY)}) {
            if (KRVPointInRect(p, rect)) {
                mark.setSnappedPoint(p, 1);
                return true;
            }
        }
    }
    if (snapMask & KRVSnapMaskCenter) {
        const KRVPoint centre = KRVMakePoint(midX, midY);
        if (KRVPointInRect(centre, rect)) {
            mark.setSnappedPoint(centre, 4);
            return true;
        }
    }

    const KRVRect& r = rectangle();
    const KRVPoint centre = centerOPoint();
    const unsigned long type = isEllipse() ? KRVSnappedTypeEllipse : KRVSnappedTypeCircle;
    if (snapMask & (KRVSnapMaskCrossing | KRVSnapMaskOnLine)) {
        double parameter = 0;
        if (snappedPointAtRectParameter(rect, parameter) != KRVNotFound) {
            const double turn = 2 * M_PI * parameter;
            // Turns the parameter back into a point of the drawing. With width 10 and height 4,
            // parameter 0.25 is (0, 5) on the circle and (0, 2) after the squeeze, before the
            // rectangle's own transform.
            const KRVPoint onOutline = KRVTransformPoint(
                regularTransformAdvance(),
                KRVMakePoint(radius() * std::cos(turn), radius() * std::sin(turn)));
            const std::array<KRVPoint, 4> points{
                KRVMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height),
                KRVMakePoint(r.origin.x + r.size.width, r.origin.y + r.size.height / 2), centre,
                onOutline};
            // The receiver gets a pointer into a local array, so it must not hold on to it after
            // the call.
            const KRVPoint crossing = mark.snappedObject(this, nullptr, points.data(), KRVNotFound,
                                                         parameter, rect, type);
            // KRVNoPoint means that no crossing was found; the search then goes on to
            // highlighting.
            if (!KRVEqualPoints(crossing, KRVNoPoint)) {
                mark.setSnappedPoint(crossing, 3);
                return true;
            }
        }
    }

    // The nearest point on a circle, for highlighting: at the radius from the centre towards
    // the pointer. (The bounds of a turned circle are wider than its radius, so the radius is
    // taken, not the bounds.)
    if ((snapMask & KRVSnapMaskHighlight) && (mark.highlightType() & 8) && !isEllipse()) {
        const KRVPoint towards =
            KRVMakePoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
        // With the centre at (0, 0), radius 5 and the pointer at (6, 8), q is (3, 4). This holds
        // only for a circle, hence the isEllipse() test above.
        const KRVPoint q =
            KRVPointAtDistanceAndAngle(radius(), KRVAngleOfLine(centre, towards), centre);
        if (!KRVPointInRect(q, rect))
            return false;
        const std::array<KRVPoint, 4> points{
            KRVMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height),
            KRVMakePoint(r.origin.x + r.size.width, r.origin.y + r.size.height / 2), centre, q};
        // The answer is not used here: the call passes q to the receiver as the fourth point, and
        // the snapped point set afterwards is the centre.
        mark.snappedObject(this, nullptr, points.data(), KRVNotFound, 0, rect,
                           KRVSnappedTypeCircle);
        mark.setSnappedPoint(centre, 12);
        return true;
    }
    return false;
}

std::optional<KRVSnappingEllipse> KRVCircle::snappingEllipse() const
{
    // The receiver of this value gets half axes, not full sides, and the turn in radians, while
    // rotationAngle() is in degrees.
    return KRVSnappingEllipse{rectWidth() / 2, rectHeight() / 2, qDegreesToRadians(rotationAngle()),
                              centerOPoint()};
}

QStringList KRVCircle::keysForEditProperties()
{
    return {QStringLiteral("rectWidth"), QStringLiteral("rectHeight"),
            QStringLiteral("rotationAngle")};
}

const pf::PropertyTable& KRVCircle::staticPropertyTable()
{
    // Built once, on the first call; the rectangle's table is fetched first because this one
    // extends it.
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<KRVCircle>(KRVRectangle::staticPropertyTable()))
            .readOnly("radius", &KRVCircle::radius)
            .readOnly("centerOPoint", &KRVCircle::centerOPoint)
            .readOnly("isEllipse", &KRVCircle::isEllipse);
    return table;
}
