/*
 * Answers inside, area and rectangle questions about closed rings of points. The inside tests
 * share one winding count that takes its points through a callable, so plain arrays and unboxed
 * lists run the same code. The list versions first copy the boxed points into a vector, leaving
 * out other values, so the neighbours of a left-out value become joined by an edge.
 */
#include "geometry/KRVPolygonGeometry.h"

#include "geometry/KRVPointGeometry.h"

#include <vector>

namespace {

// Twice the winding number of the ring about p. An edge counts when p.x lies in its x range
// taken as (left end, right end]: one end strictly right of p, the other not. That puts
// points on a left edge inside and points on a right edge outside.
template <class PointAt>
long windingCount(unsigned long count, KRVPoint p, PointAt pointAt) noexcept
{
    long counter = 0;
    for (unsigned long i = 0; i < count; ++i) {
        const KRVPoint a = pointAt(i);
        const KRVPoint b = pointAt(i + 1 == count ? 0 : i + 1);
        const double da = p.x - a.x, db = p.x - b.x;
        // Because the range is half open, a vertex shared by two edges running the same way is
        // counted once, and vertical edges never count.
        if ((da < 0) == (db < 0))
            continue;
        // Adds 1 when p lies to the left of the directed edge, else subtracts 1. For the
        // counter-clockwise square (0, 0) to (10, 10), p = (5, 5) is left of the bottom and the
        // top edge and gives 2; p = (5, 15) gives 1 - 1 = 0.
        if ((p.y - a.y) * (b.x - a.x) > (p.x - a.x) * (b.y - a.y))
            ++counter;
        else
            --counter;
    }
    return counter;
}

std::vector<KRVPoint> unboxedPoints(const QVariantList& values)
{
    std::vector<KRVPoint> points;
    points.reserve(static_cast<std::size_t>(values.size()));
    for (const QVariant& value : values) {
        // The cast reads the variant's storage directly, so it is valid only after this exact type
        // test.
        if (value.metaType() == QMetaType::fromType<KRVPoint>())
            points.push_back(*static_cast<const KRVPoint*>(value.constData()));
    }
    return points;
}

} // namespace

bool KRVPointInPolygon(const KRVPoint* points, unsigned long count, KRVPoint p) noexcept
{
    return windingCount(count, p, [points](unsigned long i) { return points[i]; }) != 0;
}

bool KRVPointOutsidePolygonValues(const QVariantList& values, KRVPoint p)
{
    const std::vector<KRVPoint> points = unboxedPoints(values);
    return windingCount(points.size(), p, [&points](unsigned long i) { return points[i]; }) == 0;
}

double KRVAreaOfPointValues(const QVariantList& values)
{
    const std::vector<KRVPoint> points = unboxedPoints(values);
    double rightward = 0, leftward = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const KRVPoint& a = points[i];
        const KRVPoint& b = points[i + 1 == points.size() ? 0 : i + 1];
        const double dx = b.x - a.x;
        if (std::abs(dx) < KRVDoubleEpsilon)
            continue;
        // Twice the signed area between the edge and the x axis, hence the halving at the end. The
        // square (0, 0) to (10, 10) gives 0 rightward and 200 leftward, so 100.
        const double trapezoid = dx * (a.y + b.y);
        if (dx > 0)
            rightward += trapezoid;
        else
            leftward -= trapezoid;
    }
    return std::abs(rightward - leftward) / 2;
}

bool KRVPointsFormRectangle(const KRVPoint* points, unsigned long count) noexcept
{
    if (count != 4)
        return false;
    const double diagonal02 = KRVDistanceBetweenPoints(points[0], points[2]);
    const double diagonal13 = KRVDistanceBetweenPoints(points[1], points[3]);
    // Written as a negation so that a NaN length fails too. Equal diagonals are not enough; they
    // must also share their midpoint, as tested next.
    if (!(std::abs(diagonal02 - diagonal13) < KRVRectangleDiagonalTolerance))
        return false;
    return KRVEqualPointsWithTolerance(KRVSingleMillimetre, KRVMidPoint(points[0], points[2]),
                                       KRVMidPoint(points[1], points[3]));
}
