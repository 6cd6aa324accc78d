#include "view/KRVPDFDataView.h"

#include "platform/GraphicsContext.h"
#include "platform/ImageIO.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShape.h"

void KRVPDFDataView::drawRect(NSRect) const
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || m_shapes.empty())
        return;
    const std::shared_ptr<KRVShape>& first = m_shapes.front();
    const std::shared_ptr<KRVSectionItem> section = first ? first->sectionItem() : nullptr;
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    const KRVDrawingOptions options = KRVDrawingOptions::make(general.get(), this);
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (!shape)
            continue;
        context->saveGraphicsState();
        m_transform.concat();
        shape->drawInView(options, 1.0f);
        context->restoreGraphicsState();
    }
}

QByteArray KRVPDFDataView::dataWithPDFInsideRect(NSRect rect, QString& error) const
{
    return pf::pdfData(
        QSizeF(rect.size.width, rect.size.height),
        [&](QPainter&) {
            pf::AffineTransform shift;
            shift.translateXBy(-rect.origin.x, -rect.origin.y);
            shift.concat();
            drawRect(rect);
        },
        error);
}
