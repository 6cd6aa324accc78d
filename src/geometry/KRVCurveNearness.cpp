/*
 * Answers closeness questions about a cubic by swapping it for short straight pieces and handing
 * each piece to the segment distance of KRVLineGeometry. One path boxes the four control points,
 * refines that list in place and stops at the first piece in range; the other evaluates the curve
 * itself and keeps a running minimum.
 */
#include "geometry/KRVCurveNearness.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVValueBoxing.h"

#include <limits>

void KRVSubdivideCurvePointValues(QVariantList& points, int depth)
{
    for (; depth >= 1; --depth) {
        // From the last cubic backwards, so the indexes of those not yet visited stay valid.
        for (qsizetype e = points.size() - 4; e >= 0; e -= 3) {
            const KRVPoint p0 = KRVPointValue(points[e]), c1 = KRVPointValue(points[e + 1]);
            const KRVPoint c2 = KRVPointValue(points[e + 2]), p3 = KRVPointValue(points[e + 3]);
            const KRVPoint m01 = KRVMidPoint(p0, c1), m12 = KRVMidPoint(c1, c2);
            const KRVPoint m23 = KRVMidPoint(c2, p3);
            const KRVPoint m012 = KRVMidPoint(m01, m12), m123 = KRVMidPoint(m12, m23);
            // The old p3 moves from e + 3 to e + 6 and p0 stays at e. All four inputs were copied
            // out before this, so the writes below cannot disturb them.
            points.insert(e + 3, 3, QVariant());
            points[e + 1] = KRVValueWithPoint(m01);
            points[e + 2] = KRVValueWithPoint(m012);
            points[e + 3] = KRVValueWithPoint(KRVMidPoint(m012, m123));
            points[e + 4] = KRVValueWithPoint(m123);
            points[e + 5] = KRVValueWithPoint(m23);
        }
    }
}

bool KRVPointNearCurve(double range, KRVPoint p, KRVPoint p0, KRVPoint c1, KRVPoint c2, KRVPoint p3)
{
    QVariantList points{KRVValueWithPoint(p0), KRVValueWithPoint(c1), KRVValueWithPoint(c2),
                        KRVValueWithPoint(p3)};
    // The 13 points give 12 segments to test. Inner control points are among them, so the polygon
    // can lie slightly off the curve.
    KRVSubdivideCurvePointValues(points, 2);
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        if (KRVDistanceFromPointToSegment(p, KRVPointValue(points[i]),
                                          KRVPointValue(points[i + 1])) <= range)
            return true;
    }
    return false;
}

double KRVDistanceFromNSPointToCurve(std::span<const NSPoint, 4> curve, NSPoint p) noexcept
{
    double best = std::numeric_limits<double>::max();
    NSPoint previous = curve[0];
    for (int i = 1; i <= 10; ++i) {
        const double t = i / 10.0;
        // The tenth point is curve[3] itself, so the last chord ends exactly there, free of
        // evaluation rounding.
        const NSPoint next =
            i < 10 ? NSPoint{KRVNSCurveXAtParameter(curve, t), KRVNSCurveYAtParameter(curve, t)}
                   : curve[3];
        const double d = KRVDistanceFromNSPointToSegment(p, previous, next);
        if (d < best)
            best = d;
        previous = next;
    }
    return best;
}
