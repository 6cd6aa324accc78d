/*
 * Paints the view in two layers: the sheet, with background, grid, form and shapes, and over it
 * the live overlays for creation, editing, selection and dragging. With a sheet layer, syncSheet
 * brings the kept image into line with scroll and zoom, renderSheet redraws its dirty parts and
 * paintThroughSheet copies it to the screen. Without one, drawRect draws straight into the widget.
 * During a drag or a live magnification both ways use m_bufferImage, a frozen copy of the sheet,
 * in place of the shapes. m_ignoreDragging suspends that for one paint, after which the copy is
 * taken again.
 */
#include "view/KRVGraphicView.h"

#include "view/KRVClipView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVModuleMan.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"
#include "view/KRVTabViewItem.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/UserDefaults.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShape.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <typeinfo>

namespace {

// The transform from view coordinates (y up) to the viewport's pixels.
QTransform graphicViewTransform(const KRVClipView& clip)
{
    // Maps the bounds origin to the lower left corner of the viewport. With zoom 2, origin (10, 5)
    // and a viewport 100 high, the point (10, 5) goes to x = 20 - 20 = 0 and y = -10 + 100 + 10 =
    // 100.
    const double z = clip.zoom();
    const NSPoint o = clip.boundsOrigin();
    return QTransform(z, 0, 0, -z, -o.x * z, clip.viewportSize().height() + o.y * z);
}

QRectF graphicViewQRect(NSRect r)
{
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

// Moves the pixels of a 32-bit image by whole pixels; what comes into view keeps old pixels
// and is to be drawn again.
void shiftImage(QImage& image, int dx, int dy)
{
    const int w = image.width(), h = image.height();
    // Nothing of the old picture would stay in view, so the image is left as it is.
    if (std::abs(dx) >= w || std::abs(dy) >= h)
        return;
    const qsizetype stride = image.bytesPerLine();
    // Asking for writable bits detaches the image, so a buffer image that shares the sheet's
    // pixels keeps its own picture.
    uchar* bits = image.bits();
    // With a height of 100 and dy = 10, 90 rows move from row 0 on to row 10 on; with dy = -10
    // they move from row 10 on to row 0 on.
    const int rows = h - std::abs(dy);
    const int from = dy >= 0 ? 0 : -dy;
    const int to = dy >= 0 ? dy : 0;
    const int pixels = w - std::abs(dx);
    const int fromX = dx >= 0 ? 0 : -dx;
    const int toX = dx >= 0 ? dx : 0;
    const auto moveRow = [&](int row) {
        // Source and target overlap within a row when dy is 0, which memmove allows and memcpy
        // does not. Each pixel takes 4 bytes.
        std::memmove(bits + (to + row) * stride + toX * 4, bits + (from + row) * stride + fromX * 4,
                     std::size_t(pixels) * 4);
    };
    // Rows moving down are copied from the bottom up, so none is overwritten before it moved.
    if (dy > 0)
        for (int row = rows - 1; row >= 0; --row)
            moveRow(row);
    else
        for (int row = 0; row < rows; ++row)
            moveRow(row);
}

const QString graphicViewModuleManKey = QStringLiteral("modulMan");
const QString graphicViewHighlightColorKey = QStringLiteral("highlightColor");

} // namespace

void KRVGraphicView::setIsDragging(bool on)
{
    // The copy is taken when the drag starts, so that the paints during it need not draw the
    // shapes again; ending the drag lets go of its memory.
    if (on)
        refreshBufferImage();
    else if (!m_bufferImage.isNull())
        setBufferImage(QImage());
    m_isDragging = on;
}

void KRVGraphicView::setBufferImage(const QImage& image)
{
    m_bufferImage = image;
    // The rectangle records which part of the view the picture shows, so the view must not scroll
    // between taking the picture and storing it here.
    m_bufferRect = image.isNull() ? NSRect() : visibleRect();
}

void KRVGraphicView::refreshBufferImage()
{
    setBufferImage(createBufferImage());
}

QImage KRVGraphicView::createBufferImage()
{
    // Callers get a null image when there is nothing to copy and have to test for it.
    if (size().isEmpty() || !clipView())
        return QImage();
    if (usesSheetLayer()) {
        syncSheet();
        // Draws all that is still dirty, not just what a paint asked for, since the copy has to be
        // complete. The image returned shares its pixels with the sheet until one of them is
        // written to.
        renderSheet(m_sheetDirty);
        return m_sheet;
    }
    // A view without a sheet layer draws what such a layer would hold into a picture of its
    // own: the overlays stay live over it.
    const qreal ratio = devicePixelRatioF();
    // The image has device pixels while the painter works in logical ones: a view of 400 by 300 at
    // ratio 2 gets 800 by 600 pixels.
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setTransform(graphicViewTransform(*clipView()));
        pf::GraphicsContext::Scope scope(painter, true);
        drawSheetInRect(clipView()->viewRectFromViewport(QRectF(rect())));
    }
    return image;
}

bool KRVGraphicView::drawsModuleOverlay() const
{
    // The exact type is compared, so a subclass of this view never shows the overlay, whatever the
    // user default says.
    return typeid(*this) == typeid(KRVGraphicView) &&
           pf::UserDefaults::standardUserDefaults().boolForKey(graphicViewModuleManKey);
}

bool KRVGraphicView::showsModuleOverlay(NSRect visible)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section || !drawsModuleOverlay())
        return false;
    if (!m_moduleMan)
        m_moduleMan = std::make_unique<KRVModuleMan>();
    // Asks only whether the overlay would find a place; syncSheet needs this to decide if old
    // pixels can be kept.
    return m_moduleMan->placementInVisibleRect(visible, section->scaleFactor()).has_value();
}

void KRVGraphicView::syncSheet()
{
    const KRVClipView* clip = clipView();
    if (!clip)
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    const NSPoint origin = clip->boundsOrigin();
    const double zoom = clip->zoom();
    // Pixels of another size, ratio or zoom cannot be used again, so the image is replaced and the
    // whole view becomes dirty.
    if (m_sheet.size() != pixels || m_sheet.devicePixelRatio() != ratio || m_sheetZoom != zoom) {
        m_sheet = pixels.isEmpty() ? QImage() : QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_sheet.setDevicePixelRatio(ratio);
        m_sheetZoom = zoom;
        m_sheetOrigin = origin;
        m_sheetDirty = QRegion(rect());
        return;
    }
    if (origin == m_sheetOrigin)
        return;
    // The contents move against the origin: at zoom 2, an origin going from x = 10 to 15 shifts
    // the pixels by -10. The y sign is the other way round because view y points up and pixel y
    // down.
    const double dx = (m_sheetOrigin.x - origin.x) * zoom;
    const double dy = (origin.y - m_sheetOrigin.y) * zoom;
    // The area visible before the scroll, so it must be built before m_sheetOrigin takes the new
    // value.
    const NSRect before{m_sheetOrigin, clip->documentVisibleRect().size};
    m_sheetOrigin = origin;
    // Old pixels can be kept only for a shift by whole pixels that leaves some of them in view: a
    // shift of 10 is reused, one of 10.5 redraws everything.
    const long shiftX = std::lround(dx), shiftY = std::lround(dy);
    // The module overlay stays in the middle of the visible area: a scroll moves it on the
    // sheet, so the sheet is drawn again.
    const bool whole = std::fabs(dx - double(shiftX)) > 1e-6 ||
                       std::fabs(dy - double(shiftY)) > 1e-6 || std::abs(shiftX) >= width() ||
                       std::abs(shiftY) >= height() || showsModuleOverlay(before) ||
                       showsModuleOverlay(clip->documentVisibleRect());
    if (whole) {
        m_sheetDirty = QRegion(rect());
        return;
    }
    const QPoint shift{int(shiftX), int(shiftY)};
    shiftImage(m_sheet, int(std::lround(shiftX * ratio)), int(std::lround(shiftY * ratio)));
    const QRegion all(rect());
    // Parts not yet drawn travel with the pixels, and the strip that came into view is added. In a
    // view 100 wide, a shift of -10 makes columns 90 to 99 dirty.
    m_sheetDirty = (m_sheetDirty.translated(shift) & all) + (all - all.translated(shift));
}

void KRVGraphicView::renderSheet(const QRegion& region)
{
    const KRVClipView* clip = clipView();
    // Only parts both asked for and dirty are drawn; the other dirty parts wait for a later paint.
    // The clip view's present origin and zoom are used, so syncSheet has to run first.
    const QRegion parts = region & m_sheetDirty;
    if (!clip || m_sheet.isNull() || parts.isEmpty())
        return;
    const KRVDrawWindowController* window = windowController();
    QPainter painter(&m_sheet);
    for (const QRect& part : parts) {
        painter.save();
        // Set before the transform, because the part is given in viewport pixels and not in view
        // coordinates.
        painter.setClipRect(part);
        painter.setTransform(graphicViewTransform(*clip));
        {
            pf::GraphicsContext::Scope scope(painter, true);
            scope.context().setShouldAntialias(!window || window->shouldAntialias());
            drawSheetInRect(clip->viewRectFromViewport(QRectF(part)));
        }
        painter.restore();
    }
    // Other dirty parts stay recorded; only what was just drawn is struck off.
    m_sheetDirty -= parts;
}

void KRVGraphicView::drawSheetInRect(NSRect rect)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    std::optional<pf::Color> background;
    if (m_tabViewItem)
        background = m_tabViewItem->backgroundColor();
    if (!background && m_scrollView)
        background = m_scrollView->backgroundColor();
    context->painter().fillRect(graphicViewQRect(rect),
                                background ? background->toQColor() : QColor(Qt::white));
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return;
    // From here on the order is back to front: grid, form, shapes, then the module overlay.
    if (m_tabViewItem)
        m_tabViewItem->drawGridInVisibleRect(rect, *this);
    const std::shared_ptr<KRVGeneralManager> general = section->generalManager();
    if (const std::shared_ptr<KRVFormItem> form = general ? general->formItem() : nullptr)
        form->drawFormRectInRect(rect, this);
    section->drawShapesInRect(rect, this);
    if (drawsModuleOverlay()) {
        if (!m_moduleMan)
            m_moduleMan = std::make_unique<KRVModuleMan>();
        // Placed by the whole visible rectangle and not by the part being drawn, so that parts
        // painted one by one agree on where it lies.
        m_moduleMan->drawInViewWithVisibleRect(visibleRect(), section->scaleFactor());
    }
}

void KRVGraphicView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (usesSheetLayer())
        paintThroughSheet(painter, event->region());
    else
        for (const QRect& part : event->region())
            paintViewportRect(painter, part);
}

void KRVGraphicView::drawBufferImage(QPainter& painter, const QRect& pixels) const
{
    const KRVClipView* clip = clipView();
    const QRectF target = clip->viewportRectFromView(m_bufferRect);
    const QSizeF shown = m_bufferImage.deviceIndependentSize();
    // Plain copying needs an equal size and a position on whole pixels; otherwise the picture is
    // scaled into place.
    if (std::fabs(target.width() - shown.width()) < 1e-6 &&
        std::fabs(target.height() - shown.height()) < 1e-6 &&
        target.topLeft() == target.topLeft().toPoint()) {
        // The copy of the sheet at the zoom it was taken at: its pixels as they are.
        const QRect source = pixels.translated(-target.topLeft().toPoint());
        // The source rectangle counts image pixels: with the target at (5, 0), the part at (20,
        // 10) starts at (15, 10) in the picture, which is (30, 20) at ratio 2.
        const qreal ratio = m_bufferImage.devicePixelRatio();
        painter.drawImage(pixels.topLeft(), m_bufferImage,
                          QRectF(source.x() * ratio, source.y() * ratio, source.width() * ratio,
                                 source.height() * ratio));
    } else {
        // The whole picture is drawn; the clip the caller has set confines it to the part.
        painter.drawImage(target, m_bufferImage);
    }
}

void KRVGraphicView::drawStandIn(QPainter& painter, const QRegion& region, const QImage& image,
                                 NSRect shows, const QColor& around) const
{
    const QRectF target = clipView()->viewportRectFromView(shows);
    for (const QRect& part : region) {
        painter.save();
        painter.setClipRect(part);
        // The picture may cover only some of the part, for instance after zooming out, so the
        // surroundings are filled first.
        painter.fillRect(part, around);
        painter.drawImage(target, image);
        painter.restore();
    }
}

// Chooses one source for the sheet, in this order: the frozen picture during live magnification,
// the picture at the dissolve point, the buffer image of a drag, the scaled picture after zoom
// steps, and last the sheet itself. The first two return without overlays.
void KRVGraphicView::paintThroughSheet(QPainter& painter, const QRegion& region)
{
    const KRVClipView* clip = clipView();
    if (!clip)
        return;
    // The buffer image a state drawing from it needs, taken when it is missing.
    if ((m_liveMagnify || (m_isDragging && !m_ignoreDragging)) && m_bufferImage.isNull())
        refreshBufferImage();
    const QColor around = [this] {
        std::optional<pf::Color> background;
        if (m_tabViewItem)
            background = m_tabViewItem->backgroundColor();
        if (!background && m_scrollView)
            background = m_scrollView->backgroundColor();
        return background ? background->toQColor() : QColor(Qt::white);
    }();
    if (m_liveMagnify && !m_bufferImage.isNull()) {
        drawStandIn(painter, region, m_bufferImage, m_bufferRect, around);
        return;
    }
    const bool buffered = m_isDragging && !m_ignoreDragging && !m_bufferImage.isNull();
    // A point of (0, 0) means that there is no dissolve; any other point is where the buffer
    // image's origin corner is laid.
    if (buffered && !(m_dissolvePoint == NSPoint())) {
        drawStandIn(painter, region, m_bufferImage, {m_dissolvePoint, m_bufferRect.size}, around);
        return;
    }
    // After zoom steps a picture taken before them stands for the sheet until the sheet has
    // been drawn anew, once, after the pause.
    const bool scaled = !buffered && !m_scaledSheet.isNull();
    if (scaled)
        drawStandIn(painter, region, m_scaledSheet, m_scaledSheetRect, around);
    else if (!buffered) {
        // Synchronising comes first, since it may move the pixels and add to the dirty region that
        // renderSheet then draws.
        syncSheet();
        renderSheet(region);
    }
    const KRVDrawWindowController* window = windowController();
    for (const QRect& part : region) {
        painter.save();
        painter.setClipRect(part);
        if (buffered) {
            painter.fillRect(part, around);
            drawBufferImage(painter, part);
        } else if (!scaled) {
            const qreal ratio = m_sheet.devicePixelRatio();
            painter.drawImage(part.topLeft(), m_sheet,
                              QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio,
                                     part.height() * ratio));
        }
        // Overlays are drawn in view coordinates, while the copying above worked in viewport
        // pixels, so the transform is set only now.
        painter.setTransform(graphicViewTransform(*clip));
        {
            pf::GraphicsContext::Scope scope(painter, true);
            scope.context().setShouldAntialias(!window || window->shouldAntialias());
            drawOverlays(scope.context(), clip->viewRectFromViewport(QRectF(part)),
                         !m_ignoreDragging);
        }
        painter.restore();
    }
    // The new buffer image is taken from the sheet drawn anew, not from the scaled one.
    if (m_ignoreDragging && !scaled) {
        // The flag covers one paint of the real sheet. While a scaled picture stands in, it stays
        // set for the paint that follows.
        m_ignoreDragging = false;
        refreshBufferImage();
    }
}

void KRVGraphicView::paintViewportRect(QPainter& painter, const QRect& pixels)
{
    const KRVClipView* clip = clipView();
    if (!clip)
        return;
    painter.save();
    painter.setClipRect(pixels);
    if (m_liveMagnify && !m_bufferImage.isNull()) {
        // The frozen picture, scaled to where its area lies at the present zoom.
        painter.fillRect(pixels, Qt::white);
        // The painter still has its pixel transform here, so the rectangle is converted by hand;
        // the other branch sets the view transform instead.
        painter.drawImage(clip->viewportRectFromView(m_bufferRect), m_bufferImage);
    } else {
        painter.setTransform(graphicViewTransform(*clip));
        pf::GraphicsContext::Scope scope(painter, true);
        drawRect(clip->viewRectFromViewport(QRectF(pixels)));
    }
    painter.restore();
}

void KRVGraphicView::drawRect(NSRect rect)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const KRVClipView* clip = clipView();
    if (!context || !clip)
        return;
    const KRVDrawWindowController* window = windowController();
    context->setShouldAntialias(!window || window->shouldAntialias());
    // A drag or magnification may find no picture, for example when it was taken while the view
    // was empty; it is made here before the cases below test for it.
    if ((m_liveMagnify || (m_isDragging && !m_ignoreDragging)) && m_bufferImage.isNull())
        refreshBufferImage();
    if (m_liveMagnify && !m_bufferImage.isNull()) {
        context->drawImage(m_bufferImage, graphicViewQRect(m_bufferRect));
        return;
    }
    // The sheet is drawn directly outside a drag, for the one paint that ignores the drag, and
    // when no picture could be made.
    if (!m_isDragging || m_ignoreDragging || m_bufferImage.isNull()) {
        drawSheetInRect(rect);
    } else if (!(m_dissolvePoint == NSPoint())) {
        context->drawImage(m_bufferImage,
                           graphicViewQRect(NSRect{m_dissolvePoint, m_bufferRect.size}));
        return;
    } else {
        context->drawImage(m_bufferImage, graphicViewQRect(m_bufferRect));
    }
    drawOverlays(*context, rect, !m_ignoreDragging);
    if (m_ignoreDragging) {
        m_ignoreDragging = false;
        refreshBufferImage();
    }
}

void KRVGraphicView::drawCreatingShapesInRect(KRVRect innerRect)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!section || !context || !m_creatingShapes || m_creatingShapes->empty())
        return;
    const std::shared_ptr<KRVGeneralManager> general = section->generalManager();
    const KRVRect bounds =
        general ? KRVGeneralManager::realBoundsForShapes(*m_creatingShapes) : KRVRect();
    // One test for the bounds of all the new shapes together saves setting up the drawing options
    // when none is near.
    if (!KRVRectsOverlapOrTouch(innerRect, bounds))
        return;
    const KRVDrawingOptions options = KRVDrawingOptions::make(general.get(), this);
    for (const std::shared_ptr<KRVShape>& shape : *m_creatingShapes) {
        if (!shape)
            continue;
        context->saveGraphicsState();
        // Applied within a saved state for each shape; without the restore the section transform
        // would add up from one shape to the next.
        context->concat(section->toDisplayTransform().toQTransform());
        shape->drawInView(options, 1.0f);
        context->restoreGraphicsState();
    }
}

void KRVGraphicView::drawEditingShapeInRect(KRVRect innerRect)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!section || !context || !m_editingShape)
        return;
    const KRVRect bounds = m_editingShape->realDrawingBounds();
    if (!KRVRectsOverlapOrTouch(innerRect, bounds))
        return;
    const std::shared_ptr<KRVGeneralManager> general = section->generalManager();
    const KRVDrawingOptions options = KRVDrawingOptions::make(general.get(), this);
    context->saveGraphicsState();
    context->concat(section->toDisplayTransform().toQTransform());
    // Set after the section transform, as the bounds are in section coordinates. Intersecting
    // keeps the clip to the painted part, which replacing would lose.
    context->painter().setClipRect(graphicViewQRect(KRVRectToNSRect(bounds)), Qt::IntersectClip);
    m_editingShape->drawInView(options, 1.0f);
    context->restoreGraphicsState();
}

void KRVGraphicView::drawHighlightPath(pf::GraphicsContext& context)
{
    if (!m_highlightPath)
        return;
    const std::optional<pf::Color> stored =
        pf::UserDefaults::standardUserDefaults().colorForKey(graphicViewHighlightColorKey);
    const QColor color = stored ? stored->toQColor() : QColor(Qt::red);
    const KRVDrawWindowController* window = windowController();
    m_highlightShadow.color = color;
    m_highlightShadow.blurRadius = !window || window->shouldAntialias() ? 3.0 : 2.0;
    // The shadow stays set on the context. drawOverlays therefore calls this last, and its restore
    // takes the shadow away.
    context.setShadow(m_highlightShadow);
    // Twice, each over its own glow: the outline stands out of dense drawing.
    const QPen pen(color, m_highlightPath->lineWidth());
    const QPainterPath path = m_highlightPath->toQPainterPath();
    context.strokePath(path, pen);
    context.strokePath(path, pen);
}

void KRVGraphicView::drawOverlays(pf::GraphicsContext& context, NSRect rect, bool withDraggingImage)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    // Without a section the rectangle is empty, and the two shape methods return by themselves.
    const KRVRect inner =
        section ? section->convertRectToInnerFromDisplay(KRVRectFromNSRect(rect)) : KRVRect();
    context.saveGraphicsState();
    drawCreatingShapesInRect(inner);
    drawEditingShapeInRect(inner);
    // Section scale over zoom is the size of one screen unit in the section: scale 50 at zoom 2
    // gives 25. The handles are left out while the selection moves.
    if (!m_isMoving && section)
        m_selectManager->drawNobOfSelectedShapesInRect(inner,
                                                       section->scaleFactor() / zoomFactor());
    // Left out for the paint that ignores the drag; the rubber band and the snap mark are still
    // drawn.
    if (withDraggingImage)
        drawDraggingShapesImageInRect(rect);
    drawRubberBandInRect(context, rect);
    m_snapMark->drawRect(context, rect, *this);
    drawHighlightPath(context);
    context.restoreGraphicsState();
}
