/*
 * Draws a list of shapes through one shared transform, either for a caller that has set up a
 * graphics context or as the content of a one-page PDF. dataOfType hands drawRect to the PDF maker
 * as its painting step. drawRect finds its target through the current context, and without one it
 * draws nothing.
 */
#include "view/KRVPDFDataView.h"

#include "platform/ImageIO.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShape.h"

#include <QPainter>

KRVPDFDataView::KRVPDFDataView(NSRect frame) : m_frame(frame) {}

void KRVPDFDataView::drawRect(NSRect)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    for (const std::shared_ptr<KRVShape>& shape : m_shapes) {
        if (!shape)
            continue;
        // The manager is looked up anew for each shape, so shapes of different sections can each
        // fall back to their own.
        std::shared_ptr<KRVGeneralManager> general = m_general.lock();
        if (!general)
            if (const std::shared_ptr<KRVSectionItem> section = shape->sectionItem())
                general = section->generalManager();
        const KRVDrawingOptions options = KRVDrawingOptions::make(general.get(), this);
        // Saved and restored around each shape, so that the transform does not pile up from one
        // shape to the next.
        context->saveGraphicsState();
        context->concat(m_transform.toQTransform());
        shape->drawInView(options, 1.0f);
        context->restoreGraphicsState();
    }
}

QByteArray KRVPDFDataView::dataOfType(const QString& type, QString& error)
{
    if (type != QStringLiteral("PDF")) {
        error = type == QStringLiteral("EPS")
                    ? QStringLiteral("EPS data is not written: the platform makes no PostScript.")
                    : QStringLiteral("Data of the type \"%1\" is not written here.").arg(type);
        return QByteArray();
    }
    const NSRect bounds = m_frame;
    return pf::pdfData(
        QSizeF(bounds.size.width, bounds.size.height),
        [this, bounds](QPainter& painter) {
            painter.translate(-bounds.origin.x, -bounds.origin.y);
            drawRect(bounds);
        },
        error);
}
