#include "annotations/KRVVerticalString.h"

#include "platform/GraphicsContext.h"

namespace {

// The vertical line's width over the horizontal line's ink height: room either side of the
// glyphs.
constexpr double verticalWidthFactor = 1.4;

} // namespace

KRVVerticalString::KRVVerticalString(const QString& string, const KRVStringAttributes& attributes)
    : m_line(string, attributes)
{
}

KRVRect KRVVerticalString::imageBounds() const
{
    const KRVRect ink = m_line.imageBounds();
    return {ink.origin, {verticalWidthFactor * ink.size.height, ink.size.width}};
}

QTransform KRVVerticalString::lineTransformInRect(KRVRect rect)
{
    // A turn by 270 degrees, then the move to the top of the centre line.
    return QTransform(0, -1, 1, 0, rect.origin.x + rect.size.width / 2,
                      rect.origin.y + rect.size.height);
}

QPainterPath KRVVerticalString::outlineInRect(KRVRect rect) const
{
    return lineTransformInRect(rect).map(m_line.outline());
}

void KRVVerticalString::drawInRect(KRVRect rect) const
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    context->saveGraphicsState();
    context->concat(lineTransformInRect(rect));
    m_line.drawAtPoint(QPointF(0, 0));
    context->restoreGraphicsState();
}
