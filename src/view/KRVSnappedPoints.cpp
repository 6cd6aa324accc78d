/*
 * Keeps the base points of extension snapping and works out which point a search range gets from
 * them. setSnappedPoint feeds the points from marks already shown, and snappedPointInRect later
 * reads them to offer lines and crossings. For a crossing with a shape it takes the first element
 * in the snap mark's stack, so that element must be recorded before the call. crossBasePoint
 * passes it to a line, ellipse or Bezier routine, and a hit counts only inside the range. A change
 * of the current tool resets the points and the kind.
 */
#include "view/KRVSnappedPoints.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCurveCrossings.h"
#include "geometry/KRVEllipseEvaluation.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVSnappedShape.h"
#include "view/KRVSnapMark.h"

#include <cmath>

namespace {

inline constexpr double baseLineEndTolerance = 1e-4; // mm: a segment end on the base point's line

bool isBasePointSet(KRVPoint p)
{
    return !KRVEqualPoints(p, KRVNoPoint);
}

// NaN fails.
bool isParameterOnElement(double t)
{
    // Both ends belong to the element, so 0 and 1 are accepted.
    return t >= 0 && t <= 1;
}

// The direction of the base point's line in radians: vertical (0) or horizontal (1).
double baseLineRadians(int coordinate)
{
    // Coordinate 1, the horizontal line, gives the angle 0; coordinate 0, the vertical line, gives
    // a quarter turn.
    return coordinate == 1 ? 0.0 : KRVPi / 2;
}

} // namespace

// The callback captures this, so the token is a member and ends with the object; a copy would
// leave the callback pointing at the original, which is why copying is deleted.
KRVSnappedPoints::KRVSnappedPoints()
    : m_commandChangeObservation(pf::NotificationCenter::defaultCenter().observe(
          KRVCurrentCommandDidChangeNotification, {},
          [this](const pf::Notification&) { receiveCurrentCommandDidChange(); }))
{
}

KRVSnappedPoints::~KRVSnappedPoints() = default;

// Snapping A, then B gives p1 = B and p2 = A. B again changes nothing but the kind, and A after
// that swaps the two. Without the equality test a repeated snap would make both base points the
// same and lose the older one.
void KRVSnappedPoints::setSnappedPoint(KRVPoint point, quint64 kind)
{
    if (KRVIsExtensionSnapKind(kind)) {
        m_p[0] = point;
    } else if (!KRVEqualPoints(point, m_p[1])) {
        // The old p1 has to move to p2 before it is overwritten. After the very first snap p2 is
        // therefore still KRVNoPoint, and no base cross is offered.
        m_p[2] = m_p[1];
        m_p[1] = point;
    }
    m_currentType = kind;
}

KRVPoint KRVSnappedPoints::currentSnappedPoint() const
{
    return KRVIsExtensionSnapKind(m_currentType) ? m_p[0] : m_p[1];
}

KRVPoint KRVSnappedPoints::snappedPointInRect(KRVRect range, quint64& kind) const
{
    const KRVPoint base1 = p1();
    const KRVPoint base2 = p2();
    if (isBasePointSet(base1) && isBasePointSet(base2)) {
        // With p1 = (10, 20) and p2 = (50, 80) the candidates are (10, 80) and (50, 20); the first
        // one inside the range wins.
        for (const KRVPoint candidate :
             {KRVMakePoint(base1.x, base2.y), KRVMakePoint(base2.x, base1.y)}) {
            if (KRVPointInRect(candidate, range)) {
                kind = KRVSnapKindBaseCross;
                return candidate;
            }
        }
    }

    const double x = range.origin.x, y = range.origin.y;
    const double w = range.size.width, h = range.size.height;
    const KRVSnappedStack* stack = m_snapMark ? &m_snapMark->snappedStack() : nullptr;
    const bool hasElement = stack && stack->snappedCount() > 0;
    // The vertical line through the base point wins over the horizontal one; on either, a
    // crossing with the recorded element wins over the point at the middle of the range.
    const auto onLinesThrough = [&](KRVPoint base, quint64 crossKind, quint64 lineKind,
                                    KRVPoint& answer) {
        int coordinate;
        KRVPoint onLine;
        // The range includes its lower edge but not its upper one: with x = 8 and w = 4, a base at
        // 8 matches and one at 12 does not. For a base (10, 20) and a 4 by 4 range at (8, 40), the
        // vertical line matches and onLine is (10, 42).
        if (x <= base.x && base.x < x + w) {
            coordinate = 0;
            onLine = KRVMakePoint(base.x, y + h / 2);
        } else if (y <= base.y && base.y < y + h) {
            coordinate = 1;
            onLine = KRVMakePoint(x + w / 2, base.y);
        } else {
            return false;
        }
        // A local value, because crossBasePointLine may write a point outside the range before it
        // returns false; answer must not pick that up.
        KRVPoint crossing = KRVNoPoint;
        if (hasElement &&
            crossBasePoint(base, range, stack->snappedShape1(), crossing, coordinate)) {
            kind = crossKind;
            answer = crossing;
        } else {
            kind = lineKind;
            answer = onLine;
        }
        return true;
    };

    KRVPoint answer = KRVNoPoint;
    // The newest base point goes first, so p2 is tried only when neither line through p1 meets the
    // range.
    if (isBasePointSet(base1) &&
        onLinesThrough(base1, KRVSnapKindExtensionCross1, KRVSnapKindExtension1, answer))
        return answer;
    if (isBasePointSet(base2) &&
        onLinesThrough(base2, KRVSnapKindExtensionCross2, KRVSnapKindExtension2, answer))
        return answer;
    kind = KRVSnapKindNone;
    return KRVNoPoint;
}

KRVRect KRVSnappedPoints::snappedPointsRect(float margin) const
{
    const double d = KRVWidenedFloat(margin);
    // The guide runs along one axis, so its length extends only that side of the rectangle. With d
    // = 4, base (10, 20) and extension (10, 50), the size is 4 by 34 around (10, 35).
    const auto alongGuide = [d](KRVPoint base, KRVPoint extension) {
        const double length = KRVDistanceBetweenPoints(extension, base);
        const KRVPoint center = KRVMidPoint(extension, base);
        const KRVSize size =
            KRVEqualDoubles(base.x, extension.x) ? KRVSize{d, length + d} : KRVSize{length + d, d};
        return KRVRectAroundPoint(center, size);
    };
    switch (m_currentType) {
    case KRVSnapKindBaseCross:
        // The base cross guide touches all three points, so their common bounds are taken; the
        // negative inset enlarges them by d.
        return KRVInsetRect(KRVBoundsOfPoints(m_p.data(), unsigned(m_p.size())), -d, -d);
    case KRVSnapKindExtension1:
    case KRVSnapKindExtensionCross1:
        return alongGuide(p1(), exPoint());
    case KRVSnapKindExtension2:
    case KRVSnapKindExtensionCross2:
        return alongGuide(p2(), exPoint());
    default:
        return KRVSquareRectAroundPoint(p1(), d);
    }
}

bool KRVSnappedPoints::crossBasePoint(KRVPoint base, KRVRect range, const KRVSnappedShape& element,
                                      KRVPoint& crossing, int coordinate)
{
    switch (element.objType) {
    case KRVSnappedTypeLine:
        return crossBasePointLine(base, range, element, crossing, coordinate);
    case KRVSnappedTypeCircle:
    case KRVSnappedTypeEllipse:
        return crossBasePointCircle(base, range, element, crossing, coordinate);
    case KRVSnappedTypeCurve:
        return crossBasePointBezier(base, range, element, crossing, coordinate);
    default:
        return false;
    }
}

// Solves the segment's line equation for the coordinate that the base line leaves open. For a =
// (0, 0), b = (10, 20) and a horizontal line at y = 5, x is 0 + 5 * 10 / 20 = 2.5.
bool KRVSnappedPoints::crossBasePointLine(KRVPoint base, KRVRect range,
                                          const KRVSnappedShape& element, KRVPoint& crossing,
                                          int coordinate)
{
    const KRVPoint a = element.p[0];
    const KRVPoint b = element.p[1];
    const auto equal = [](double u, double v) {
        return KRVEqualDoublesWithTolerance(u, v, baseLineEndTolerance);
    };
    if (coordinate == 1) {
        // The test for a segment on the base line must precede the test for a parallel one, which
        // would otherwise reject it. The parallel test in turn keeps the division below from a
        // zero or tiny divisor.
        if (equal(a.y, base.y) && equal(b.y, base.y))
            crossing = KRVMakePoint(range.origin.x + range.size.width / 2, base.y);
        else if (equal(a.y, b.y))
            return false;
        else
            crossing = KRVMakePoint(a.x + (base.y - a.y) * (b.x - a.x) / (b.y - a.y), base.y);
    } else {
        // The same steps with x and y exchanged, for the vertical line.
        if (equal(a.x, base.x) && equal(b.x, base.x))
            crossing = KRVMakePoint(base.x, range.origin.y + range.size.height / 2);
        else if (equal(a.x, b.x))
            return false;
        else
            crossing = KRVMakePoint(base.x, a.y + (base.x - a.x) * (b.y - a.y) / (b.x - a.x));
    }
    return KRVPointInRect(crossing, range);
}

bool KRVSnappedPoints::crossBasePointCircle(KRVPoint base, KRVRect range,
                                            const KRVSnappedShape& element, KRVPoint& crossing,
                                            int coordinate)
{
    // Set first, so that each failing return below leaves KRVNoPoint in crossing.
    crossing = KRVNoPoint;
    const std::optional<KRVSnappingEllipse> ellipse =
        element.object ? element.object->snappingEllipse() : std::nullopt;
    if (!ellipse)
        return false;
    const double s = KRVCrossParameterOfEllipseAndLine(
        ellipse->semiAxisA, ellipse->semiAxisB, ellipse->rotation, baseLineRadians(coordinate),
        element.para, ellipse->center, base);
    // A NaN or a parameter outside 0 to 1 means no usable crossing, so no point is computed from
    // it.
    if (!isParameterOnElement(s))
        return false;
    const KRVPoint point =
        KRVMakePoint(KRVEllipseXAtParameter(ellipse->semiAxisA, ellipse->semiAxisB,
                                            ellipse->rotation, s, ellipse->center),
                     KRVEllipseYAtParameter(ellipse->semiAxisA, ellipse->semiAxisB,
                                            ellipse->rotation, s, ellipse->center));
    if (!KRVPointInRect(point, range))
        return false;
    crossing = point;
    return true;
}

// Works like the ellipse version, but on the four control points stored in the element, so it
// needs no object.
bool KRVSnappedPoints::crossBasePointBezier(KRVPoint base, KRVRect range,
                                            const KRVSnappedShape& element, KRVPoint& crossing,
                                            int coordinate)
{
    crossing = KRVNoPoint;
    const double t =
        KRVCrossParameterOfCurveAndLine(element.p, baseLineRadians(coordinate), element.para, base);
    if (!isParameterOnElement(t))
        return false;
    const KRVPoint point = KRVCurvePointAtParameter(element.p, t);
    if (!KRVPointInRect(point, range))
        return false;
    crossing = point;
    return true;
}

void KRVSnappedPoints::receiveCurrentCommandDidChange()
{
    // With both base points unset, snappedPointInRect offers nothing until an ordinary snap is
    // recorded again.
    m_p = {KRVNoPoint, KRVNoPoint, KRVNoPoint};
    m_currentType = KRVSnapKindNone;
}
