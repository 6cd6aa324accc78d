#include "curves/KRVOffsetManager.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVCurveFitting.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVValueBoxing.h"
#include "resources/KRVLineUnits.h"
#include "shapes/KRVDrawingOptions.h"

#include <cmath>
#include <vector>

namespace {

// A round corner never cuts its arc into more chords than this, however small the flatness is
// against the radius: a half turn then still has chords of under 3 degrees.
constexpr int roundCornerMaximumChords = 64;

// What every corner of one polyline offset shares.
struct PolylineOffsetSide {
    double radius = 0;
    bool left = true;
    // Degrees from the direction of travel to the offset side.
    double sideAngle = 90;
    // The largest distance a chord of a round corner may keep from its arc, in section units.
    double roundFlatness = 0;
};

// The flatness curved outlines are drawn with is a display length in points; in the section
// it is that many points of paper, times the section's scale, as the curve offset's own fit
// tolerance grows with the scale.
PolylineOffsetSide polylineOffsetSide(const KRVOffsetManager& manager)
{
    PolylineOffsetSide side;
    side.radius = manager.offsetDistance();
    side.left = manager.isOffsetLeft();
    side.sideAngle = manager.offsetSideAngle();
    side.roundFlatness = KRVDefaultsFlatness() * KRVMillimetresPerPoint * manager.toleranceScale();
    return side;
}

// The points of the arc of the radius about the vertex from p1 (direction a1 from the vertex)
// turning by sweep degrees (signed, counter-clockwise positive) to p2: p1, the inner points
// and p2, so many that no chord leaves the arc by more than the flatness.
void appendRoundCorner(const PolylineOffsetSide& side, KRVPoint vertex, double a1, double sweep,
                       KRVPoint p1, KRVPoint p2, std::vector<KRVPoint>& out)
{
    int chords = 1;
    if (side.roundFlatness < side.radius) {
        const double largestStep = 2 * std::acos(1 - side.roundFlatness / side.radius);
        const double needed = std::ceil(KRVRadiansFromDegrees(std::abs(sweep)) / largestStep);
        if (needed > 1)
            chords = needed < roundCornerMaximumChords ? static_cast<int>(needed)
                                                       : roundCornerMaximumChords;
    }
    out.push_back(p1);
    for (int i = 1; i < chords; ++i)
        out.push_back(KRVPointAtDistanceAndAngle(side.radius, a1 + sweep * i / chords, vertex));
    out.push_back(p2);
}

// The corner points of the vertex s (arrived at from b, left towards e) in path order.
KRVPoint appendPolylineCorner(const PolylineOffsetSide& side, unsigned long cornerType, KRVPoint b,
                              KRVPoint s, KRVPoint e, std::vector<KRVPoint>& out)
{
    const double t = KRVAngleOfLine(b, s), u = KRVAngleOfLine(s, e);
    const double a1 = KRVNormalizeAngle(t + side.sideAngle);
    const double a2 = KRVNormalizeAngle(u + side.sideAngle);
    const KRVPoint p1 = KRVPointAtDistanceAndAngle(side.radius, a1, s);
    const KRVPoint p2 = KRVPointAtDistanceAndAngle(side.radius, a2, s);

    // The turn at the vertex in (-180, 180], counter-clockwise positive. The offset lines
    // part (an outer corner) where the path turns away from the offset side; a reversal
    // parts them on both sides, and the way round goes ahead of the vertex.
    double turn = KRVNormalizeAngle(u - t);
    if (turn > 180)
        turn -= 360;
    if (turn == 180 && side.left)
        turn = -180;
    const bool outer = side.left ? turn < 0 : turn > 0;

    const auto appendMiter = [&] {
        const KRVPoint x = KRVCrossPointOfLinesWithDirections(t, u, p1, p2);
        if (!KRVEqualPoints(x, KRVNoPoint))
            out.push_back(x);
    };
    switch (cornerType) {
    case KRVMiterCorner:
        appendMiter();
        break;
    case KRVRoundCorner:
        if (outer)
            appendRoundCorner(side, s, a1, turn, p1, p2, out);
        else
            appendMiter();
        break;
    case KRVBevelCorner:
    default:
        // A corner type the offset does not know joins as the plainest one does: leaving
        // the corner out would drop the whole ring of a closed polygon.
        out.push_back(p1);
        out.push_back(p2);
        break;
    }
    return p1;
}

// The points with every point that repeats the one before it left out (and on a ring a last
// point that repeats the first): a segment without length has no direction to offset along.
std::vector<KRVPoint> distinctPolylinePoints(const std::vector<KRVPoint>& points, bool closed)
{
    std::vector<KRVPoint> distinct;
    distinct.reserve(points.size());
    for (const KRVPoint& p : points) {
        if (distinct.empty() || !KRVEqualPoints(distinct.back(), p))
            distinct.push_back(p);
    }
    while (closed && distinct.size() > 1 && KRVEqualPoints(distinct.back(), distinct.front()))
        distinct.pop_back();
    return distinct;
}

void appendBoxedPoints(const std::vector<KRVPoint>& from, QVariantList& to)
{
    to.reserve(to.size() + qsizetype(from.size()));
    for (const KRVPoint& p : from)
        to.append(KRVValueWithPoint(p));
}

} // namespace

bool KRVVertexes::offsetVertexesWithManager(KRVOffsetManager& manager, QVariantList& points) const
{
    const PolylineOffsetSide side = polylineOffsetSide(manager);
    if (!std::isfinite(side.radius))
        return true;
    const std::vector<KRVPoint> p = distinctPolylinePoints(m_vertexes, m_isPathClosed);
    const std::size_t n = p.size();
    if (n < 2)
        return true;

    // Collected in path order; the corner type is still asked in the order the corners are
    // made: the interior vertexes first, then the two ends.
    std::vector<KRVPoint> interior;
    interior.reserve(n + 2);
    for (std::size_t k = 1; k + 1 < n; ++k)
        appendPolylineCorner(side, manager.cornerType(), p[k - 1], p[k], p[k + 1], interior);

    std::vector<KRVPoint> first, last;
    if (m_isPathClosed) {
        appendPolylineCorner(side, manager.cornerType(), p[n - 1], p[0], p[1], first);
        appendPolylineCorner(side, manager.cornerType(), p[n - 2], p[n - 1], p[0], last);
    } else {
        first.push_back(KRVPointAtDistanceAndAngle(
            side.radius, KRVNormalizeAngle(KRVAngleOfLine(p[0], p[1]) + side.sideAngle), p[0]));
        last.push_back(KRVPointAtDistanceAndAngle(
            side.radius, KRVNormalizeAngle(KRVAngleOfLine(p[n - 2], p[n - 1]) + side.sideAngle),
            p[n - 1]));
    }
    appendBoxedPoints(first, points);
    appendBoxedPoints(interior, points);
    appendBoxedPoints(last, points);
    return true;
}

KRVPoint KRVVertexes::makeCornerWithManager(KRVOffsetManager& manager, KRVPoint before,
                                            KRVPoint start, KRVPoint end, unsigned long index,
                                            QVariantList& points) const
{
    std::vector<KRVPoint> corner;
    const KRVPoint p1 = appendPolylineCorner(polylineOffsetSide(manager), manager.cornerType(),
                                             before, start, end, corner);
    // An index past the end appends, as KRVNotFound does.
    qsizetype at =
        index < static_cast<unsigned long>(points.size()) ? qsizetype(index) : points.size();
    for (const KRVPoint& p : corner)
        points.insert(at++, KRVValueWithPoint(p));
    return p1;
}
