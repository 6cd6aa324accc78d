/*
 * Turns the points of a polyline or the elements of a path into vertices that carry the directions
 * of the segments on either side, from which a marker takes its angle. Both builders walk the
 * outline once and write a segment's direction to the vertex it leaves and to the one it reaches.
 * A segment without length gives no direction; the angle methods then fall back on the other side,
 * or on 0.
 */
#include "exchange/svg/import/SVGMarkerVertex.h"

#include "platform/BezierPath.h"

#include <array>
#include <cmath>

namespace {

std::optional<double> directionOf(QPointF from, QPointF to)
{
    const QPointF d = to - from;
    // atan2(0, 0) is 0, which would pass for a real direction along x.
    if (d.x() == 0 && d.y() == 0)
        return std::nullopt;
    return std::atan2(d.y(), d.x());
}

// The first direction along the points that is defined.
std::optional<double> firstDirection(std::initializer_list<QPointF> points)
{
    // Each direction is measured from p[0], so points that coincide with it are passed over.
    const QPointF* p = points.begin();
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (auto angle = directionOf(p[0], p[i]))
            return angle;
    }
    return std::nullopt;
}

} // namespace

double SVGMarkerVertex::startAngle() const
{
    return outAngle.value_or(inAngle.value_or(0.0));
}

double SVGMarkerVertex::endAngle() const
{
    return inAngle.value_or(outAngle.value_or(0.0));
}

double SVGMarkerVertex::midAngle() const
{
    if (!inAngle || !outAngle)
        return startAngle();
    // The mean of the two directions, taken through their unit vectors so that it is the
    // bisector on the side of the turn; a full reversal keeps the arriving direction.
    const double x = std::cos(*inAngle) + std::cos(*outAngle);
    // Arriving at 170° and leaving at -170°, the sums are about -1.97 and 0, which gives 180°;
    // averaging the angles themselves would give 0°.
    const double y = std::sin(*inAngle) + std::sin(*outAngle);
    // Opposite unit vectors rarely cancel to exactly 0 in floating point, hence the tolerance.
    if (std::abs(x) < 1e-12 && std::abs(y) < 1e-12)
        return *inAngle;
    return std::atan2(y, x);
}

std::vector<SVGMarkerVertex> SVGMarkerVerticesOfPoints(const std::vector<KRVPoint>& points,
                                                       bool closed)
{
    std::vector<SVGMarkerVertex> vertices;
    if (points.empty())
        return vertices;
    vertices.reserve(points.size() + 1);
    for (const KRVPoint& p : points)
        vertices.push_back({QPointF(p.x, p.y), std::nullopt, std::nullopt});
    if (closed)
        vertices.push_back({vertices.front().point, std::nullopt, std::nullopt});
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        const std::optional<double> angle = directionOf(vertices[i].point, vertices[i + 1].point);
        vertices[i].outAngle = angle;
        vertices[i + 1].inAngle = angle;
    }
    // The first and last vertex are the same point, so each takes the direction it lacks from the
    // other. A single closed point has two vertices and no direction to share.
    if (closed && vertices.size() > 2) {
        vertices.front().inAngle = vertices.back().inAngle;
        vertices.back().outAngle = vertices.front().outAngle;
    }
    return vertices;
}

std::vector<SVGMarkerVertex> SVGMarkerVerticesOfPath(const pf::BezierPath& path)
{
    using Type = pf::BezierPath::ElementType;
    std::vector<SVGMarkerVertex> vertices;
    vertices.reserve(std::size_t(path.elementCount()));
    QPointF current, subpathStart;
    for (long i = 0; i < path.elementCount(); ++i) {
        std::array<QPointF, 3> p;
        const Type type = path.elementAtIndex(i, p);
        switch (type) {
        case Type::MoveTo:
            current = subpathStart = p[0];
            vertices.push_back({current, std::nullopt, std::nullopt});
            break;
        case Type::LineTo:
        // A close is a line back to the subpath's start, and a segment that follows without a move
        // starts from there.
        case Type::ClosePath: {
            const QPointF to = type == Type::LineTo ? p[0] : subpathStart;
            const std::optional<double> angle = directionOf(current, to);
            if (!vertices.empty())
                vertices.back().outAngle = angle;
            vertices.push_back({to, angle, std::nullopt});
            current = to;
            break;
        }
        case Type::CurveTo:
            if (!vertices.empty())
                vertices.back().outAngle = firstDirection({current, p[0], p[1], p[2]});
            // Measured from the end backwards, so the angle looks back along the curve and is
            // turned by half a turn below. The sign picks the way round that stays within -π to π:
            // π/4 becomes -3π/4.
            vertices.push_back({p[2], firstDirection({p[2], p[1], p[0], current}), std::nullopt});
            // Arriving: the direction from the control point towards the end.
            if (vertices.back().inAngle)
                *vertices.back().inAngle += *vertices.back().inAngle > 0 ? -M_PI : M_PI;
            current = p[2];
            break;
        }
    }
    return vertices;
}
