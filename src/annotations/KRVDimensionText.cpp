#include "annotations/KRVDimension.h"

#include "annotations/KRVTextLine.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"

#include <array>
#include <cmath>

QString KRVDimension::currentString() const
{
    return isNumberString() ? m_numberString : dimensionString();
}

KRVSize KRVDimension::currentStringSize()
{
    if (m_currentStringSize.width != 0 || m_currentStringSize.height != 0)
        return m_currentStringSize;
    const QString text = currentString();
    if (text.isNull())
        return {};
    m_currentStringSize = KRVTextLine(text, stringAttributes()).size();
    return m_currentStringSize;
}

// The nine arrangements, 1 to 9, place a following text around the line from 0 to distance:
// the column (a − 1) mod 3 puts it before end 1, centred or past end 2; rows 1-3 below the
// line, 4-6 across it (the line at 40 % of the text's height), 7-9 above. The gaps are paper
// lengths. The remainder keeps the dividend's sign, so arrangement 0 lands past end 2, below.
NSPoint KRVDimension::drawPointFromDistance(double distance, KRVSize size, int arrange)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const double factor = section ? section->scaleFactor() : 0.0;
    const double spaceWidth = m_strSpaceWidth * factor;
    const double spaceHeight = m_strSpaceHeight * factor;
    NSPoint corner;
    const int column = (arrange - 1) % 3;
    if (column == 0)
        corner.x = -(spaceWidth + size.width);
    else if (column == 1)
        corner.x = (distance - size.width) * 0.5;
    else
        corner.x = distance + spaceWidth;
    if (arrange <= 3)
        corner.y = -(spaceHeight + size.height);
    else if (arrange <= 6)
        corner.y = -0.4 * size.height;
    else
        corner.y = spaceHeight;
    return corner;
}

KRVRect KRVDimension::currentStringRect()
{
    if (!KRVEqualRects(m_currentStringRect, KRVRect{}))
        return m_currentStringRect;
    const KRVSize size = currentStringSize();
    if (size.width == 0 && size.height == 0)
        return {};
    if (isFollowingLine()) {
        const NSPoint corner = drawPointFromDistance(distance(), size, stringArrangement());
        m_currentStringRect = {{corner.x, corner.y, 0}, size};
    } else {
        m_currentStringRect =
            drawRectFromOrigin(KRVPoint{}, size.width, size.height, stringPlacement());
    }
    return m_currentStringRect;
}

const pf::AffineTransform& KRVDimension::currentStringTransform()
{
    if (!m_currentStringTransform) {
        NSPoint origin;
        double angle = 0;
        transformPoint(origin, angle);
        pf::AffineTransform transform;
        transform.translateXBy(origin.x, origin.y);
        transform.rotateByDegrees(angle);
        m_currentStringTransform = transform;
    }
    return *m_currentStringTransform;
}

KRVPoint KRVDimension::svgOrigin()
{
    return KRVTransformPoint(currentStringTransform(), currentStringRect().origin);
}

bool KRVDimension::hasStringPlace() const
{
    return hasTextFrame() && (isFollowingLine() || KRVIsFoundPoint(m_numOrigin));
}

KRVRect KRVDimension::currentStringBounds()
{
    if (!hasStringPlace())
        return {};
    const KRVRect r = currentStringRect();
    if (KRVEqualRects(r, KRVRect{}))
        return {};
    const pf::AffineTransform& transform = currentStringTransform();
    const std::array<KRVPoint, 4> corners{
        KRVTransformPoint(transform, r.origin),
        KRVTransformPoint(transform, {r.origin.x, r.origin.y + r.size.height, 0}),
        KRVTransformPoint(transform, {r.origin.x + r.size.width, r.origin.y + r.size.height, 0}),
        KRVTransformPoint(transform, {r.origin.x + r.size.width, r.origin.y, 0})};
    return KRVBoundsOfPoints(corners.data(), 4);
}

void KRVDimension::makeNumOrigin(KRVPoint& origin, double& angle)
{
    NSPoint frameOrigin;
    double frameAngle = 0;
    transformPoint(frameOrigin, frameAngle);
    const NSPoint corner =
        drawPointFromDistance(distance(), currentStringSize(), stringArrangement());
    pf::AffineTransform turn;
    turn.rotateByDegrees(KRVRoundedToFloat(frameAngle));
    const QPointF turned = turn.transformPoint({corner.x, corner.y});
    origin = {frameOrigin.x + turned.x(), frameOrigin.y + turned.y(), 0};
    angle = KRVNormalizeAngle(frameAngle);
}

KRVPoint KRVDimension::followingTextOrigin(double& angle)
{
    // The flag is the frame's switch, flipped for the measuring only and without a step to
    // undo.
    const bool following = isFollowingLine();
    setFlag(isFollowingLineFlag, true);
    KRVPoint origin = KRVNoPoint;
    double along = stringAngle();
    if (hasTextFrame())
        makeNumOrigin(origin, along);
    setFlag(isFollowingLineFlag, following);
    if (KRVIsFoundPoint(origin) && std::isfinite(origin.x) && std::isfinite(origin.y)) {
        angle = along;
        return origin;
    }
    angle = stringAngle();
    return realBounds().origin;
}

KRVPoint KRVDimension::originAnchoredByPlacement(KRVPoint corner, double angle)
{
    const KRVSize size = currentStringSize();
    const KRVRect free = drawRectFromOrigin(KRVPoint{}, size.width, size.height, stringPlacement());
    pf::AffineTransform turn;
    turn.rotateByDegrees(angle);
    const QPointF back = turn.transformPoint({-free.origin.x, -free.origin.y});
    return {corner.x + back.x(), corner.y + back.y(), 0};
}

void KRVDimension::setIsFollowingLineKeepingText(bool on)
{
    const pf::UndoGroup step(undoManager());
    if (!on && isFollowingLine() && hasStringPlace()) {
        // A balloon turns its free text by the negative angle, but its following text is never
        // turned (angle 0), so the angle reads the same either way.
        KRVPoint corner = numOrigin();
        double angle = stringAngle();
        makeNumOrigin(corner, angle);
        setNumOrigin(originAnchoredByPlacement(corner, angle));
        setStringAngle(angle);
    }
    setIsFollowingLine(on);
    clearCacheStringRect();
}
