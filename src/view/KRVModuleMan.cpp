/*
 * Draws a picture centred in the visible rect, sized by the section's scale factor and fading out
 * as it outgrows the view. The constructor fixes the base size from the image,
 * placementInVisibleRect works out place and opacity, and the draw method paints that result or
 * nothing.
 */
#include "view/KRVModuleMan.h"

#include "platform/Bundle.h"
#include "platform/GraphicsContext.h"

#include <cmath>

KRVModuleMan::KRVModuleMan() : KRVModuleMan(pf::Bundle::image(QStringLiteral("moduleMan2"))) {}

KRVModuleMan::KRVModuleMan(QImage image) : m_moduleMan(std::move(image))
{
    m_moduleManRect = {{0, 0}, {double(m_moduleMan.width()), double(m_moduleMan.height())}};
}

std::optional<KRVModuleMan::Placement>
KRVModuleMan::placementInVisibleRect(NSRect visibleRect, double scaleFactor) const
{
    // A null image would give a zero height to divide by below.
    if (m_moduleMan.isNull() || !std::isfinite(scaleFactor) || !(scaleFactor > 0))
        return std::nullopt;
    const NSSize drawn{m_moduleManRect.size.width * 10 / scaleFactor,
                       m_moduleManRect.size.height * 10 / scaleFactor};
    const float q = static_cast<float>(visibleRect.size.height / drawn.height);
    // Written as a negation so that NaN is refused too.
    if (!(q > 0.4f))
        return std::nullopt;
    Placement placement;
    placement.destination = {
        {visibleRect.origin.x + visibleRect.size.width / 2 - drawn.width / 2,
         visibleRect.origin.y + visibleRect.size.height / 2 - drawn.height / 2},
        drawn};
    // Opacity grows with q up to 0.7: q of 1.2 gives f 0.5 and 0.35, and above 2.4 it stays 0.7.
    const float f = q / 2.4f;
    placement.fraction = f > 1 ? 0.7f : f * 0.7f;
    return placement;
}

void KRVModuleMan::drawInViewWithVisibleRect(NSRect visibleRect, double scaleFactor) const
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::optional<Placement> placement = placementInVisibleRect(visibleRect, scaleFactor);
    if (!context || !placement)
        return;
    const NSRect d = placement->destination;
    context->saveGraphicsState();
    context->setCompositingOperation(pf::CompositingOperation::SourceOver);
    context->drawImage(m_moduleMan, QRectF(d.origin.x, d.origin.y, d.size.width, d.size.height),
                       QRectF(), placement->fraction);
    context->restoreGraphicsState();
}
