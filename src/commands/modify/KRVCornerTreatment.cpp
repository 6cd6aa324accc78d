/*
 * Finds the corner that two picked segments share and computes the points that replace its vertex.
 * KRVCornerOfSegments yields the KRVLineCorner that the bevel, hollow and round functions take
 * together with the corner's position. Each of those first checks that its lengths fit the two
 * edges, then works with angles in degrees seen from the corner, and passes its points through
 * finished, which gives up the whole result if one coordinate is not finite.
 */
#include "commands/modify/KRVCornerTreatment.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/BezierPath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Half angles closer than this (degrees) to 0 or 90 make the centre of the round run off to
// infinity or the two tangent points fall on the corner.
constexpr double cornerAngleTolerance = 1e-6;

constexpr unsigned long noIndex = static_cast<unsigned long>(KRVNotFound);

// The first match wins when equal points occur more than once.
unsigned long cornerIndexOf(const std::vector<KRVPoint>& points, KRVPoint p)
{
    for (unsigned long i = 0; i < points.size(); ++i)
        if (KRVEqualPoints(points[i], p))
            return i;
    return noIndex;
}

bool allFinite(const std::vector<KRVPoint>& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const KRVPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

KRVCornerPoints finished(std::vector<KRVPoint> points)
{
    if (!allFinite(points))
        return {KRVCornerFit::Unsound, {}};
    return {KRVCornerFit::Fits, std::move(points)};
}

bool legsFit(KRVPoint corner, const KRVLineCorner& at, double d1, double d2)
{
    // Strictly shorter, so a cut never lands on a neighbouring vertex and doubles it; a NaN
    // distance fails as well.
    return d1 < KRVDistanceBetweenPoints(corner, at.firstFar) &&
           d2 < KRVDistanceBetweenPoints(corner, at.secondFar);
}

} // namespace

std::optional<KRVLineCorner> KRVCornerOfSegments(const std::vector<KRVPoint>& points, bool closed,
                                                 KRVPoint a0, KRVPoint a1, KRVPoint b0, KRVPoint b1)
{
    const unsigned long n = points.size();
    const unsigned long ia0 = cornerIndexOf(points, a0), ia1 = cornerIndexOf(points, a1);
    const unsigned long ib0 = cornerIndexOf(points, b0), ib1 = cornerIndexOf(points, b1);
    // An end that was not found is caught here too, which relies on noIndex being no smaller than
    // the number of points.
    if (n < 3 || ia0 >= n || ia1 >= n || ib0 >= n || ib1 >= n)
        return std::nullopt;
    // Two segments of one line that share a vertex; their other ends differ.
    unsigned long corner = noIndex, firstFar = 0, secondFar = 0;
    // Tries each end of one segment against each end of the other. For 0–1 and 1–2 only the
    // pairing at vertex 1 matches, with far ends 0 and 2; the same segment twice has equal far
    // ends and matches nowhere.
    for (const auto& [shared, aFar] : {std::pair{ia0, ia1}, std::pair{ia1, ia0}})
        for (const auto& [other, bFar] : {std::pair{ib0, ib1}, std::pair{ib1, ib0}})
            if (shared == other && aFar != bFar && aFar != shared && bFar != shared) {
                if (corner != noIndex && corner != shared)
                    return std::nullopt;
                corner = shared;
                firstFar = aFar;
                secondFar = bFar;
            }
    if (corner == noIndex)
        return std::nullopt;
    const auto previous = [&](unsigned long i) -> unsigned long {
        if (i > 0)
            return i - 1;
        return closed ? n - 1 : noIndex;
    };
    const auto next = [&](unsigned long i) -> unsigned long {
        if (i + 1 < n)
            return i + 1;
        return closed ? 0 : noIndex;
    };
    // The far ends must be the corner's direct neighbours, so a pair such as 0–2 on a longer line
    // is refused. On a closed square, 0–1 and 0–3 meet at vertex 0: before is 3 and after is 1,
    // hence firstPrecedes is false.
    const unsigned long before = previous(corner), after = next(corner);
    bool firstPrecedes;
    if (before == firstFar && after == secondFar)
        firstPrecedes = true;
    else if (before == secondFar && after == firstFar)
        firstPrecedes = false;
    else
        return std::nullopt;
    return KRVLineCorner{corner, points[firstFar], points[secondFar], firstPrecedes};
}

KRVCornerPoints KRVBevelCornerPoints(KRVPoint corner, const KRVLineCorner& at, double d1, double d2)
{
    if (!legsFit(corner, at, d1, d2))
        return {KRVCornerFit::TooLarge, {}};
    const KRVPoint p1 = KRVPointAtDistanceAndAngle(d1, KRVAngleOfLine(corner, at.firstFar), corner);
    const KRVPoint p2 =
        KRVPointAtDistanceAndAngle(d2, KRVAngleOfLine(corner, at.secondFar), corner);
    return finished(at.firstPrecedes ? std::vector{p1, p2} : std::vector{p2, p1});
}

KRVCornerPoints KRVHollowCornerPoints(KRVPoint corner, const KRVLineCorner& at, double d1,
                                      double d2)
{
    if (!legsFit(corner, at, d1, d2))
        return {KRVCornerFit::TooLarge, {}};
    const double secondAngle = KRVAngleOfLine(corner, at.secondFar);
    const KRVPoint p1 = KRVPointAtDistanceAndAngle(d1, KRVAngleOfLine(corner, at.firstFar), corner);
    const KRVPoint p2 = KRVPointAtDistanceAndAngle(d2, secondAngle, corner);
    // Stepping d2 along the second edge's direction from p1 closes the parallelogram: with the
    // corner at (0,0), edges along +x and +y, d1 = 2 and d2 = 3, the points are (2,0), (2,3) and
    // (0,3).
    const KRVPoint p3 = KRVPointAtDistanceAndAngle(d2, secondAngle, p1);
    return finished(at.firstPrecedes ? std::vector{p1, p3, p2} : std::vector{p2, p3, p1});
}

KRVCornerPoints KRVRoundCornerPoints(KRVPoint corner, const KRVLineCorner& at, double radius,
                                     double flatness)
{
    // From here on a lies on the preceding edge, whichever segment was picked first, so the result
    // needs no swap at the end.
    const KRVPoint a = at.firstPrecedes ? at.firstFar : at.secondFar;
    const KRVPoint b = at.firstPrecedes ? at.secondFar : at.firstFar;
    const double toA = KRVDistanceBetweenPoints(corner, a);
    const double toB = KRVDistanceBetweenPoints(corner, b);
    if (!(radius < toA && radius < toB))
        return {KRVCornerFit::TooLarge, {}};
    const double alphaA = KRVAngleOfLine(corner, a), alphaB = KRVAngleOfLine(corner, b);
    // The two differences are the angles between the edges, measured one way round and the other;
    // the smaller is the inside of the corner.
    const double phi = KRVNormalizeAngle(alphaB - alphaA);
    const double psi = KRVNormalizeAngle(alphaA - alphaB);
    const bool overPsi = phi > psi;
    const double half = (overPsi ? psi : phi) * 0.5;
    if (!(half > cornerAngleTolerance && half < 90 - cornerAngleTolerance))
        return {KRVCornerFit::Unsound, {}};
    // Going back by half from the edge at the larger angle of the sweep: for edges at 0 and 90
    // degrees, phi is 90, half is 45 and the bisector is 45.
    const double bisector = KRVNormalizeAngle((overPsi ? alphaA : alphaB) - half);
    const double h = half / 180 * 3.141592653589793;
    const KRVPoint centre =
        KRVPointAtDistanceAndAngle(std::abs(radius / std::sin(h)), bisector, corner);
    // Can exceed the radius, so the earlier test is not enough: at a half angle of 30 degrees a
    // radius of 10 needs about 17.3 along each edge.
    const double tangent = std::abs(radius / std::tan(h));
    // Tangent points at or beyond the far ends would fold the outline over itself.
    if (!(tangent < toA && tangent < toB))
        return {KRVCornerFit::Unsound, {}};
    const KRVPoint ta = KRVPointAtDistanceAndAngle(tangent, alphaA, corner);
    const KRVPoint tb = KRVPointAtDistanceAndAngle(tangent, alphaB, corner);
    const QPointF middle(centre.x, centre.y);
    pf::BezierPath arc;
    // The arc is drawn in the same turning sense in both cases, which keeps it on the side toward
    // the corner. When psi is the smaller angle that sense runs from tb to ta, so the path is
    // reversed to start on the preceding edge.
    if (overPsi) {
        arc.appendBezierPathWithArcWithCenter(middle, radius, KRVAngleOfLine(centre, tb),
                                              KRVAngleOfLine(centre, ta), true);
        arc = arc.bezierPathByReversingPath();
    } else {
        arc.appendBezierPathWithArcWithCenter(middle, radius, KRVAngleOfLine(centre, ta),
                                              KRVAngleOfLine(centre, tb), true);
    }
    const pf::BezierPath flat = arc.bezierPathByFlatteningPath(flatness);
    std::vector<KRVPoint> points;
    // Flattening leaves no curves, so the move and the line ends are the complete chord sequence.
    for (long i = 0; i < flat.elementCount(); ++i) {
        std::array<QPointF, 3> element;
        const pf::BezierPath::ElementType type = flat.elementAtIndex(i, element);
        if (type == pf::BezierPath::ElementType::MoveTo ||
            type == pf::BezierPath::ElementType::LineTo)
            points.push_back(KRVMakePoint(element[0].x(), element[0].y()));
    }
    return finished(std::move(points));
}
