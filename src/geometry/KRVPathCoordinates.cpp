/*
 * Walks a platform path by index for three purposes: listing its coordinates, rebuilding it as a
 * Qt path and measuring how far a point is from it. elementAtIndex gives each element's kind and
 * puts its points in a three-place array, where a move or line uses the first place and a curve
 * uses all three. A line or curve does not carry its own start, so the distance walk remembers
 * where the previous element ended.
 */
#include "geometry/KRVPathCoordinates.h"

#include "geometry/KRVCurveNearness.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVQtConversions.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using Type = pf::BezierPath::ElementType;

} // namespace

void KRVCoordinatesToX(const pf::BezierPath& path, QVariantList& xs, QVariantList& ys)
{
    std::array<QPointF, 3> points;
    for (long i = 0; i < path.elementCount(); ++i) {
        const Type type = path.elementAtIndex(i, points);
        // Each counted point adds one entry to both lists, which therefore grow in step: a move
        // followed by a curve adds four entries to each.
        const int count = type == Type::MoveTo ? 1 : type == Type::CurveTo ? 3 : 0;
        for (int k = 0; k < count; ++k) {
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
    for (long i = 0; i < path.elementCount(); ++i) {
        // Points an element does not have stay 0 and pass the test.
        std::array<QPointF, 3> points{};
        const Type type = path.elementAtIndex(i, points);
        for (const QPointF& p : points) {
            // Tested before the switch, so one bad coordinate gives up the whole path instead of
            // leaving out a single element.
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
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
    // At most one close is added here; an earlier subpath that was left open before a move gets no
    // closing line.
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
            // A move sets both the begin of the next element and the point that a later close
            // returns to.
            current = start = KRVNSPointFromQPointF(points[0]);
            continue;
        case Type::LineTo: {
            const NSPoint to = KRVNSPointFromQPointF(points[0]);
            d = KRVDistanceFromNSPointToSegment(p, current, to);
            current = to;
            break;
        }
        case Type::CurveTo: {
            // The current point goes in front as the curve's first point, since the element itself
            // holds just the two controls and the end.
            const std::array<NSPoint, 4> curve{current, KRVNSPointFromQPointF(points[0]),
                                               KRVNSPointFromQPointF(points[1]),
                                               KRVNSPointFromQPointF(points[2])};
            d = KRVDistanceFromNSPointToCurve(curve, p);
            current = curve[3];
            break;
        }
        case Type::ClosePath:
            // The closing line can be the nearest part: for (0, 0), (10, 0), (10, 10), close and p
            // = (0, 5) the two lines are 5 and 10 away, the closing line about 3.54.
            d = KRVDistanceFromNSPointToSegment(p, current, start);
            break;
        }
        if (d < best)
            best = d;
    }
    return best;
}
