#include "geometry/KRVPathCoordinates.h"

#include "geometry/KRVCurveNearness.h"
#include "geometry/KRVLineGeometry.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using Type = pf::BezierPath::ElementType;

int pointCount(Type type)
{
    switch (type) {
    case Type::MoveTo:
    case Type::LineTo:
        return 1;
    case Type::CurveTo:
        return 3;
    case Type::ClosePath:
        break;
    }
    return 0;
}

NSPoint toNSPoint(QPointF p)
{
    return {p.x(), p.y()};
}

} // namespace

void KRVCoordinatesToX(const pf::BezierPath& path, QVariantList& xs, QVariantList& ys)
{
    std::array<QPointF, 3> points;
    for (long i = 0; i < path.elementCount(); ++i) {
        const Type type = path.elementAtIndex(i, points);
        if (type != Type::MoveTo && type != Type::CurveTo)
            continue;
        for (int k = 0; k < pointCount(type); ++k) {
            xs.append(QVariant(points[k].x()));
            ys.append(QVariant(points[k].y()));
        }
    }
}

std::optional<QPainterPath> KRVQuartzPath(const pf::BezierPath& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    bool lastSubpathOpen = false;
    std::array<QPointF, 3> points;
    for (long i = 0; i < path.elementCount(); ++i) {
        const Type type = path.elementAtIndex(i, points);
        for (int k = 0; k < pointCount(type); ++k) {
            if (!std::isfinite(points[k].x()) || !std::isfinite(points[k].y()))
                return std::nullopt;
        }
        switch (type) {
        case Type::MoveTo:
            result.moveTo(points[0]);
            break;
        case Type::LineTo:
            result.lineTo(points[0]);
            lastSubpathOpen = true;
            break;
        case Type::CurveTo:
            result.cubicTo(points[0], points[1], points[2]);
            lastSubpathOpen = true;
            break;
        case Type::ClosePath:
            result.closeSubpath();
            lastSubpathOpen = false;
            break;
        }
    }
    if (lastSubpathOpen)
        result.closeSubpath();
    return result;
}

double KRVDistanceFromPoint(const pf::BezierPath& path, NSPoint p)
{
    double best = std::numeric_limits<double>::max();
    NSPoint current, start;
    std::array<QPointF, 3> points;
    for (long i = 0; i < path.elementCount(); ++i) {
        double d = best;
        switch (path.elementAtIndex(i, points)) {
        case Type::MoveTo:
            current = start = toNSPoint(points[0]);
            continue;
        case Type::LineTo: {
            const NSPoint to = toNSPoint(points[0]);
            d = KRVDistanceFromNSPointToSegment(p, current, to);
            current = to;
            break;
        }
        case Type::CurveTo: {
            const std::array<NSPoint, 4> curve{current, toNSPoint(points[0]), toNSPoint(points[1]),
                                               toNSPoint(points[2])};
            d = KRVDistanceFromNSPointToCurve(curve, p);
            current = curve[3];
            break;
        }
        case Type::ClosePath:
            d = KRVDistanceFromNSPointToSegment(p, current, start);
            break;
        }
        if (d < best)
            best = d;
    }
    return best;
}
