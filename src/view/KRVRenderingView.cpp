#include "view/KRVRenderingView.h"

#include "platform/GraphicsContext.h"
#include "platform/ImageIO.h"
#include "resources/KRVLayoutSectionItem.h"

#include <QImage>

#include <algorithm>
#include <cmath>

KRVRenderingView::KRVRenderingView(NSRect frame, const std::shared_ptr<KRVDocument>& document)
    : m_frame(frame), m_document(document)
{
}

QByteArray
KRVRenderingView::bitmapImageRepWithSectionItem(const std::shared_ptr<KRVSectionItem>& section,
                                                NSRect paperRect, QString& error)
{
    error.clear();
    const double longer = std::max(paperRect.size.width, paperRect.size.height);
    if (!section || !std::isfinite(longer) || !(paperRect.size.width > 0) ||
        !(paperRect.size.height > 0) || !std::isfinite(paperRect.origin.x) ||
        !std::isfinite(paperRect.origin.y))
        return QByteArray();
    const double scale = previewLongerSidePixels / longer;
    const int wide = std::max(1, int(std::lround(paperRect.size.width * scale)));
    const int high = std::max(1, int(std::lround(paperRect.size.height * scale)));
    QImage bitmap(wide, high, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    m_sectionItem = section;
    {
        pf::GraphicsContext::Scope scope(bitmap);
        pf::GraphicsContext& context = scope.context();
        context.concat(QTransform(scale, 0, 0, scale, -paperRect.origin.x * scale,
                                  -paperRect.origin.y * scale));
        context.saveGraphicsState();
        section->drawShapesInRect(paperRect, this);
        context.restoreGraphicsState();
        if (const auto* layout = dynamic_cast<const KRVLayoutSectionItem*>(section.get()))
            layout->drawSectionInRect(paperRect, this);
    }
    m_sectionItem.reset();
    return pf::tiffData(bitmap, error);
}
