#include "geometry/KRVTransformHelpers.h"

#include "geometry/KRVRectGeometry.h"

#include <array>
#include <cmath>

void KRVAffineMatrix::translate(double dx, double dy) noexcept
{
    tX += m11 * dx + m21 * dy;
    tY += m12 * dx + m22 * dy;
}

void KRVAffineMatrix::rotateByDegrees(double degrees) noexcept
{
    const double radians = degrees * KRVPi / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    const double n11 = c * m11 + s * m21, n12 = c * m12 + s * m22;
    const double n21 = -s * m11 + c * m21, n22 = -s * m12 + c * m22;
    m11 = n11;
    m12 = n12;
    m21 = n21;
    m22 = n22;
}

void KRVAffineMatrix::scale(double sx, double sy) noexcept
{
    m11 *= sx;
    m12 *= sx;
    m21 *= sy;
    m22 *= sy;
}

NSPoint KRVAffineMatrix::transformPoint(NSPoint p) const noexcept
{
    return {m11 * p.x + m21 * p.y + tX, m12 * p.x + m22 * p.y + tY};
}

NSSize KRVAffineMatrix::transformSize(NSSize s) const noexcept
{
    return {m11 * s.width + m21 * s.height, m12 * s.width + m22 * s.height};
}

KRVPoint KRVTransformPoint(const KRVAffineMatrix& transform, KRVPoint p) noexcept
{
    const NSPoint q = transform.transformPoint(KRVPointToNSPoint(p));
    return {q.x, q.y, 0};
}

KRVSize KRVTransformSize(const KRVAffineMatrix& transform, KRVSize s) noexcept
{
    return KRVSizeFromNSSize(transform.transformSize(KRVSizeToNSSize(s)));
}

KRVRect KRVTransformRect(const KRVAffineMatrix& transform, KRVRect r) noexcept
{
    return {KRVTransformPoint(transform, r.origin), KRVTransformSize(transform, r.size)};
}

NSRect KRVTransformNSRect(const KRVAffineMatrix& transform, NSRect r) noexcept
{
    const NSPoint center = transform.transformPoint(
        {r.origin.x + r.size.width * 0.5, r.origin.y + r.size.height * 0.5});
    const NSSize size = transform.transformSize(r.size);
    return KRVNSRectAroundPoint(center, static_cast<float>(size.width),
                                static_cast<float>(size.height));
}

int KRVCornersOfTransformedRectInRect(const KRVAffineMatrix& transform, KRVRect frame,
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
    KRVAffineMatrix turn;
    turn.translate(center.x, center.y);
    turn.rotateByDegrees(degrees);
    turn.translate(-center.x, -center.y);
    const double x = r.origin.x, y = r.origin.y;
    const double maxX = x + r.size.width, maxY = y + r.size.height;
    const std::array<NSPoint, 4> corners{
        turn.transformPoint({x, y}), turn.transformPoint({maxX, y}),
        turn.transformPoint({maxX, maxY}), turn.transformPoint({x, maxY})};
    return KRVBoundsOfNSPoints(corners.data(), static_cast<unsigned int>(corners.size()));
}

KRVRect KRVBoundsOfRotatedRect(double degrees, KRVRect r, KRVPoint center) noexcept
{
    return KRVRectFromNSRect(
        KRVBoundsOfRotatedNSRect(degrees, KRVPointToNSPoint(center), KRVRectToNSRect(r)));
}
