#include "resources/KRVSectionItem.h"

#include "platform/BlendMode.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"

#include <QPainterPath>

#include <cfloat>
#include <cmath>

namespace {

// The side of a section's handles on screen, in points.
constexpr double sectionHandlePoints = 6;

// Far enough for the fetch to arrive, near enough not to crowd out the drawing's own reads.
constexpr std::size_t shapesFetchedAhead = 4;

} // namespace

void KRVSectionItem::drawShapesInRect(NSRect rect, const KRVDrawingView* view) const
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    // The shapes that may meet the rect: those meeting the rect that covers it in the
    // section's coordinates.
    const KRVRect inner = convertRectToInnerFromDisplay(KRVRectFromNSRect(rect));
    if (!m_shapeManager)
        return;
    const std::vector<KRVShape*> visible =
        m_shapeManager->shapesToDrawCrossingRect(inner, KRVLayerItem::visibleFlag);
    if (visible.empty())
        return;
    const std::shared_ptr<KRVSectionItem> shown = view ? view->sectionItem() : nullptr;
    // On the layout sheet an unturned section is cut to the area redrawn; a turned one is
    // not, as the area is then no rect in its coordinates.
    const bool clip =
        dynamic_cast<const KRVLayoutSectionItem*>(shown.get()) && std::fabs(m_angle) <= DBL_EPSILON;
    QPainterPath clipPath;
    clipPath.addRect(inner.origin.x, inner.origin.y, inner.size.width, inner.size.height);
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    KRVDrawingOptions options = KRVDrawingOptions::make(general.get(), view);
    options.drawnSection = this;
    // Every shape starts from the same state: set up once, and each shape's save and restore
    // costs the painter nothing unless the shape changes more than colours.
    context->saveGraphicsState();
    context->setCompositingOperation(pf::CompositingOperation::SourceOver);
    context->concat(m_toDisplayTransform.toQTransform());
    if (clip)
        context->clipToPath(clipPath);
    for (std::size_t i = 0; i < visible.size(); ++i) {
        // The shapes lie all over memory: the ones a few ahead are fetched while this draws.
        if (i + shapesFetchedAhead < visible.size())
            visible[i + shapesFetchedAhead]->prefetchForDrawing();
        context->saveGraphicsState();
        visible[i]->drawInView(options, 1.0f);
        context->restoreGraphicsState();
    }
    context->restoreGraphicsState();
}

void KRVSectionItem::drawHandlesInView(const KRVDrawingView* view)
{
    if (!pf::GraphicsContext::current())
        return;
    double zoomRecip = recipZoom();
    if (const std::shared_ptr<KRVSectionItem> shown = view ? view->sectionItem() : nullptr;
        shown && shown->tabViewItem())
        zoomRecip = shown->recipZoom();
    const double side = double(float(zoomRecip * sectionHandlePoints));
    const NSRect b = drawingBounds();
    const double left = b.origin.x;
    const double right = b.origin.x + b.size.width - side;
    const double bottom = b.origin.y;
    const double top = b.origin.y + b.size.height - side;
    KRVHandleColor().setFill();
    for (const QPointF corner :
         {QPointF(left, top), QPointF(right, top), QPointF(left, bottom), QPointF(right, bottom)})
        pf::BezierPath::fillRect(QRectF(corner, QSizeF(side, side)));
}

QList<NSRect> KRVSectionItem::addCursorRectInView(const KRVDrawingView*, const QCursor&) const
{
    return {};
}
