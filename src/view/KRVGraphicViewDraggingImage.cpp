/*
 * Makes an outline picture of the selected shapes and shows it in their place during a move or a
 * rotation. makeDraggingImageToRect draws the picture once; after that each mouse position only
 * yields a new transform, from the move or the rotate method, and drawDraggingShapesImageInRect
 * paints the same picture through it. The picture carries a margin on all sides, so its origin
 * always lies one margin before the corner of the selection. Both methods also set the ends of the
 * rubber band.
 */
#include "view/KRVGraphicView.h"

#include "app/KRVAppDelegate.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShape.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"

#include <QPainter>

#include <cmath>

namespace {

// A picture larger than a big screen is made only of what is visible, which bounds its memory.
constexpr double draggingImageMaxWidth = 3840;
// Both limits are compared with sizes after zooming: a selection 2000 points wide passes the width
// limit at zoom 2, since 4000 is more than 3840.
constexpr double draggingImageMaxHeight = 2160;
// Picture units around the selection's bounds.
constexpr double draggingImageMargin = 4;
constexpr double draggingImagePointsPerMillimetre = 2.83464566929132;

double draggingImageSingle(double value)
{
    // Rounds to single precision and widens again, so the value carries no more digits than a
    // float holds.
    return static_cast<double>(static_cast<float>(value));
}

// The transform that applies the steps to points in the order given.
pf::AffineTransform draggingImageSteps(std::initializer_list<pf::AffineTransform> steps)
{
    pf::AffineTransform result;
    for (const pf::AffineTransform& step : steps)
        result.appendTransform(step);
    return result;
}

pf::AffineTransform draggingImageTranslation(double x, double y)
{
    pf::AffineTransform t;
    t.translateXBy(x, y);
    return t;
}

pf::AffineTransform draggingImageScale(double k)
{
    pf::AffineTransform t;
    t.scaleBy(k);
    return t;
}

pf::AffineTransform draggingImageRotation(double degrees)
{
    pf::AffineTransform t;
    t.rotateByDegrees(degrees);
    return t;
}

// The platform's transformRect: the transformed centre with the transformed size.
NSRect draggingImageTransformRect(const pf::AffineTransform& transform, NSRect r)
{
    // Takes the box from its centre, so it suits transforms that scale and shift; the size is
    // transformed apart from the position.
    const QPointF centre =
        transform.transformPoint({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    const QSizeF size = transform.transformSize({r.size.width, r.size.height});
    return {{centre.x() - size.width() / 2, centre.y() - size.height() / 2},
            {size.width(), size.height()}};
}

} // namespace

void KRVGraphicView::setDraggingImage(const QImage& image)
{
    m_draggingImage = image;
    // The size must not outlive the picture, as the move and rotate methods compute their
    // rectangles from it.
    if (image.isNull())
        m_draggingImageSize = {};
}

void KRVGraphicView::makeDraggingImageToRect(NSRect& rect)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    // The caller gets an empty rectangle when there is no section to draw from.
    rect = {};
    if (!section)
        return;
    const double z = draggingImageSingle(zoomFactor());
    const double s = section->scaleFactor();
    const std::vector<std::shared_ptr<KRVShape>> shapes =
        m_selectManager->selectedShapes().value_or(std::vector<std::shared_ptr<KRVShape>>());
    NSRect r =
        section->convertRectToDisplayFromInner(KRVGeneralManager::realBoundsForShapes(shapes));
    if (r.size.width * z > draggingImageMaxWidth || r.size.height * z > draggingImageMaxHeight)
        r = KRVIntersectionOfDisplayRects(r, visibleRect());
    // The section point shown at the picture's corner: the shapes are turned about it as the
    // sheet turns them, so that the picture shows them as the view does.
    const KRVPoint o = section->convertPointToInnerFromDisplay({r.origin.x, r.origin.y, 0});

    // Light on a dark sheet, dark on a light one.
    const std::optional<pf::Color> background =
        KRVAppDelegate::sharedAppDelegate().backGroundColor();
    // With no background colour set the sheet counts as light and the outline gets the darker
    // grey.
    const pf::Color grey = background && background->whiteComponent() < 0.4
                               ? pf::Color::fromWhite(2.0 / 3.0)
                               : pf::Color::fromWhite(1.0 / 3.0);

    // A selection of 100 by 50 points at zoom 2 gives 208 by 108 picture units: the zoomed size
    // plus a margin of 4 on either side.
    m_draggingImageSize = {draggingImageSingle(z * r.size.width + 2 * draggingImageMargin),
                           draggingImageSingle(z * r.size.height + 2 * draggingImageMargin)};
    QImage picture(int(std::ceil(m_draggingImageSize.width)),
                   int(std::ceil(m_draggingImageSize.height)), QImage::Format_ARGB32_Premultiplied);
    // Set before the picture is tested, so the caller learns the selection's place even when no
    // picture could be made. It is in display points, without zoom or margin.
    rect = r;
    if (picture.isNull()) {
        setDraggingImage(QImage());
        return;
    }
    picture.fill(Qt::transparent);

    // Read before the Scope below makes the picture's own context the current one.
    const pf::GraphicsContext* current = pf::GraphicsContext::current();
    const bool antialiased = !current || current->shouldAntialias();
    KRVImageDrawing drawing;
    drawing.scale = 1;
    // The factors s and 1 / z cancel those in the picture transform, so an outline is 0.4 *
    // 2.8346, about 1.13 picture units, at every zoom and section scale.
    drawing.strokeWidth = s * (antialiased ? 0.4 : 0.3) / z;
    drawing.strokeColor = grey;
    drawing.canDrawHatch = false;
    drawing.canDrawDash = false;
    drawing.canDrawFill = false;
    drawing.canDrawStroke = 2;
    drawing.canDrawString = false;
    drawing.canDrawArrow = false;
    {
        pf::GraphicsContext::Scope scope(picture);
        pf::GraphicsContext& context = scope.context();
        context.setShouldAntialias(antialiased);
        // Section millimetres to picture units, inside the margin.
        const pf::AffineTransform toPicture = draggingImageSteps(
            {draggingImageTranslation(-o.x, -o.y), draggingImageRotation(section->angle()),
             draggingImageScale(
                 draggingImageSingle((1 / s) * draggingImagePointsPerMillimetre * z)),
             draggingImageTranslation(draggingImageMargin, draggingImageMargin)});
        // At scale 100 and zoom 2, a point 1000 section millimetres along the turned x axis from
        // the corner lands at 1000 / 100 * 2.8346 * 2 + 4, about 60.7.
        context.concat(toPicture.toQTransform());
        for (const std::shared_ptr<KRVShape>& shape : shapes) {
            if (!shape)
                continue;
            context.saveGraphicsState();
            shape->drawInImageWithScale(drawing);
            context.restoreGraphicsState();
        }
    }
    const NSSize size = m_draggingImageSize;
    setDraggingImage(picture);
    m_draggingImageSize = size;
}

NSRect KRVGraphicView::moveDraggingImageWithCurPoint(NSPoint current, NSPoint imageOrigin,
                                                     NSPoint start, double ratio)
{
    // The picture keeps its offset from the mouse: with the image origin at (10, 10), the start at
    // (15, 12) and the mouse at (40, 30), picture point (0, 0) goes to (35, 28) at ratio 1.
    const pf::AffineTransform transform = draggingImageSteps(
        {draggingImageScale(ratio),
         draggingImageTranslation(imageOrigin.x - start.x, imageOrigin.y - start.y),
         draggingImageTranslation(current.x, current.y)});
    m_draggingImageTransform = transform;
    // Picture point (0, 0) stands for the selection's corner, which leaves the margin at negative
    // coordinates.
    m_draggingImageOrigin = {-draggingImageMargin, -draggingImageMargin};
    // The band of the move loop runs from the start to the mouse.
    m_rubberBandStartPoint = start;
    m_rubberBandEndPoint = current;
    return draggingImageTransformRect(transform, {m_draggingImageOrigin, m_draggingImageSize});
}

double KRVGraphicView::draggingImageAngle(NSPoint current, NSPoint firstPoint, NSPoint center)
{
    // The turn is the difference of two directions seen from the centre: a first point at 10
    // degrees and a mouse at 55 give 45.
    return KRVNormalizeAngle(KRVAngleOfNSLine(center, current) -
                             KRVAngleOfNSLine(center, firstPoint));
}

NSRect KRVGraphicView::rotateDraggingImageWithCurPoint(NSPoint current, NSPoint imageOrigin,
                                                       NSPoint firstPoint, NSPoint center,
                                                       double ratio)
{
    const double angle = draggingImageAngle(current, firstPoint, center);
    // Scaling holds the image origin still and turning holds the centre still, hence the shifts
    // between them. With origin (20, 10), centre (30, 10) and a quarter turn, the origin goes to
    // (-10, 0), then (0, -10), then (30, 0).
    m_draggingImageTransform = draggingImageSteps(
        {draggingImageTranslation(-imageOrigin.x, -imageOrigin.y), draggingImageScale(ratio),
         draggingImageTranslation(imageOrigin.x - center.x, imageOrigin.y - center.y),
         draggingImageRotation(angle), draggingImageTranslation(center.x, center.y)});
    // Unlike in a move, the picture is laid at its real place in the view, because this transform
    // maps view points to view points.
    m_draggingImageOrigin = {imageOrigin.x - draggingImageMargin,
                             imageOrigin.y - draggingImageMargin};
    // The band runs from the centre to the mouse.
    m_rubberBandStartPoint = center;
    m_rubberBandEndPoint = current;
    const NSRect turned{m_draggingImageOrigin,
                        {ratio * m_draggingImageSize.width + draggingImageMargin,
                         ratio * m_draggingImageSize.height + draggingImageMargin}};
    return KRVBoundsOfRotatedNSRect(angle, center, turned);
}

void KRVGraphicView::drawDraggingShapesImageInRect(NSRect)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    // A picture alone is not enough: nothing shows until a move or rotate call has supplied a
    // transform.
    if (!context || m_draggingImage.isNull() || !m_draggingImageTransform)
        return;
    context->saveGraphicsState();
    context->concat(m_draggingImageTransform->toQTransform());
    // Uses the picture's pixel size, which was rounded up, and not the unrounded size, so that one
    // pixel covers one unit and is not stretched.
    context->drawImage(m_draggingImage, QRectF(m_draggingImageOrigin.x, m_draggingImageOrigin.y,
                                               m_draggingImage.width(), m_draggingImage.height()));
    // Without this the rubber band and the marks that drawOverlays draws next would be moved along
    // with the picture.
    context->restoreGraphicsState();
}
