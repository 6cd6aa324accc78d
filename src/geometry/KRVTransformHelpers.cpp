#include "geometry/KRVTransformHelpers.h"

#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"

#include <array>
#include <cmath>

namespace {

NSPoint mapPoint(const pf::AffineTransform& transform, NSPoint p)
{
    return KRVNSPointFromQPointF(transform.transformPoint(KRVQPointF(p)));
}

NSSize mapSize(const pf::AffineTransform& transform, NSSize s)
{
    const QSizeF q = transform.transformSize(QSizeF(s.width, s.height));
    return {q.width(), q.height()};
}

} // namespace

KRVPoint KRVTransformPoint(const pf::AffineTransform& transform, KRVPoint p) noexcept
{
    const NSPoint q = mapPoint(transform, KRVPointToNSPoint(p));
    return {q.x, q.y, 0};
}

KRVSize KRVTransformSize(const pf::AffineTransform& transform, KRVSize s) noexcept
{
    return KRVSizeFromNSSize(mapSize(transform, KRVSizeToNSSize(s)));
}

KRVRect KRVTransformRect(const pf::AffineTransform& transform, KRVRect r) noexcept
{
    return {KRVTransformPoint(transform, r.origin), KRVTransformSize(transform, r.size)};
}

NSRect KRVTransformNSRect(const pf::AffineTransform& transform, NSRect r) noexcept
{
    const NSPoint center =
        mapPoint(transform, {r.origin.x + r.size.width * 0.5, r.origin.y + r.size.height * 0.5});
    const NSSize size = mapSize(transform, r.size);
    return KRVNSRectAroundPoint(center, static_cast<float>(size.width),
                                static_cast<float>(size.height));
}

int KRVCornersOfTransformedRectInRect(const pf::AffineTransform& transform, KRVRect frame,
                                      KRVRect r) noexcept
{
    const double x = r.origin.x, y = r.origin.y;
    const double maxX = x + r.size.width, maxY = y + r.size.height;
    int inside = 0;
    for (const KRVPoint corner :
         {KRVPoint{x, y}, KRVPoint{x, maxY}, KRVPoint{maxX, maxY}, KRVPoint{maxX, y}}) {
        if (KRVPointInRect(KRVTransformPoint(transform, corner), frame))
            ++inside;
    }
    if (inside == 0)
        return 0;
    return inside == 4 ? 2 : 1;
}

NSRect KRVBoundsOfRotatedNSRect(double degrees, NSPoint center, NSRect r) noexcept
{
    // Points move by -center first, then turn, then move back: the operation added last
    // applies first.
    pf::AffineTransform turn;
    turn.translateXBy(center.x, center.y);
    turn.rotateByDegrees(degrees);
    turn.translateXBy(-center.x, -center.y);
    const double x = r.origin.x, y = r.origin.y;
    const double maxX = x + r.size.width, maxY = y + r.size.height;
    const std::array<NSPoint, 4> corners{mapPoint(turn, {x, y}), mapPoint(turn, {maxX, y}),
                                         mapPoint(turn, {maxX, maxY}), mapPoint(turn, {x, maxY})};
    return KRVBoundsOfNSPoints(corners.data(), static_cast<unsigned int>(corners.size()));
}

KRVRect KRVBoundsOfRotatedRect(double degrees, KRVRect r, KRVPoint center) noexcept
{
    return KRVRectFromNSRect(
        KRVBoundsOfRotatedNSRect(degrees, KRVPointToNSPoint(center), KRVRectToNSRect(r)));
}

pf::AffineTransform KRVTransformFromCenter(KRVPoint center)
{
    pf::AffineTransform turn;
    turn.translateXBy(center.x, center.y);
    turn.rotateByDegrees(KRVDegeneracyTurnDegrees);
    turn.translateXBy(-center.x, -center.y);
    return turn;
}
