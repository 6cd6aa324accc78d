#include "shapes/KRVShape.h"

#include "curves/KRVElementRecord.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCurveNearness.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "shapes/KRVSnappedShape.h"

#include <array>
#include <cmath>

namespace {

KRVPoint hitPoint(QPointF p)
{
    return KRVMakePoint(p.x(), p.y());
}

// Walks the pieces of a path, each a line (two points) or a curve (four), with the closing
// line of every closed subpath, until the visitor answers true.
template <class Visit> bool anyPieceOfPath(const pf::BezierPath& path, Visit visit)
{
    KRVPoint current = KRVNoPoint;
    KRVPoint subpathStart = KRVNoPoint;
    std::array<QPointF, 3> points;
    for (long i = 0; i < path.elementCount(); ++i) {
        switch (path.elementAtIndex(i, points)) {
        case pf::BezierPath::ElementType::MoveTo:
            current = subpathStart = hitPoint(points[0]);
            break;
        case pf::BezierPath::ElementType::LineTo: {
            const KRVPoint end = hitPoint(points[0]);
            const std::array<KRVPoint, 2> line{current, end};
            if (visit(std::span<const KRVPoint>(line)))
                return true;
            current = end;
            break;
        }
        case pf::BezierPath::ElementType::CurveTo: {
            const std::array<KRVPoint, 4> curve{current, hitPoint(points[0]), hitPoint(points[1]),
                                                hitPoint(points[2])};
            if (visit(std::span<const KRVPoint>(curve)))
                return true;
            current = curve[3];
            break;
        }
        case pf::BezierPath::ElementType::ClosePath: {
            const std::array<KRVPoint, 2> line{current, subpathStart};
            if (visit(std::span<const KRVPoint>(line)))
                return true;
            current = subpathStart;
            break;
        }
        }
    }
    return false;
}

} // namespace

bool KRVShape::isUnderPoint(KRVPoint point, double range)
{
    return isUnderPointOnPath(point, bezierPathWithRatio(1.0f), range);
}

bool KRVShape::isUnderPointOnPath(KRVPoint point, const std::optional<pf::BezierPath>& path,
                                  double range)
{
    if (!path)
        return false;
    return anyPieceOfPath(*path, [&](std::span<const KRVPoint> piece) {
        if (piece.size() == 2)
            return KRVPointOnSegment(range, point, piece[0], piece[1]);
        return KRVPointNearCurve(range, point, piece[0], piece[1], piece[2], piece[3]);
    });
}

bool KRVShape::isElementOverRect(KRVRect rect)
{
    return KRVRectsOverlapOrTouch(rect, realBounds());
}

// A curve piece counts when its outline crosses an edge of the rect, as a line does; the
// pieces after it are tested too.
bool KRVShape::isElementOverRectOnPath(KRVRect rect, const pf::BezierPath& path)
{
    return anyPieceOfPath(path, [&](std::span<const KRVPoint> piece) {
        if (piece.size() == 2)
            return KRVSegmentCrossesRect(rect, piece[0], piece[1]);
        return KRVCurveOverRect(piece.first<4>(), rect);
    });
}

bool KRVShape::isElementUnderPoint(KRVPoint, double, QVariantMap&)
{
    return false;
}

bool KRVShape::isElementInRect(KRVRect, QVariantMap&)
{
    return false;
}

bool KRVShape::isWholeShapeInRect(KRVRect rect, QVariantMap& record, int shapeType)
{
    if (!KRVRectsOverlapOrTouch(rect, realBounds()))
        return false;
    record.insert(KRVElementIsFullContainKey, KRVContainsRect(rect, realBounds()));
    record.insert(KRVElementShapeTypeKey, shapeType);
    record.insert(KRVElementObjectKey, pf::objectVariant(sharedShape()));
    return true;
}

bool KRVShape::isUnderPointOnArc(KRVPoint point, KRVPoint center, double radius, double startAngle,
                                 double endAngle, double range)
{
    if (std::fabs(radius - KRVDistanceBetweenPoints(center, point)) > range)
        return false;
    const double direction = KRVAngleOfLine(center, point);
    if (startAngle > endAngle)
        return endAngle < direction && direction < startAngle;
    if (startAngle < endAngle)
        return direction > endAngle || direction < startAngle;
    return false;
}

bool KRVShape::snappedPointAtRect(KRVRect, quint64, KRVSnapReceiver&)
{
    return false;
}

KRVPoint KRVShape::surfaceSnappedPoint(const KRVSnappedShape&) const
{
    return KRVNoPoint;
}
