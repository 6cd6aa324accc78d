/*
 * Draws a text and its outline, to the view, to an image and as a path. Text is laid out in the
 * untransformed string rectangle, and the string transform then puts it in place: drawing
 * concatenates it to the context, while the outline is mapped through it and cached. Horizontal
 * text goes through KRVTextLine, other text through KRVVerticalString. Both drawing methods can
 * stroke a plain frame instead, each by its own test.
 */
#include "annotations/KRVLetter.h"

#include "annotations/KRVTextLine.h"
#include "annotations/KRVVerticalString.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"

#include <QRectF>

#include <limits>

namespace {

// Below this size on screen, in points, a text is framed rather than set.
constexpr double smallestReadableText = 2.5;

QRectF letterQRect(KRVRect r)
{
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

} // namespace

// The outline follows the string transform, as the drawn text does.
std::optional<pf::BezierPath> KRVLetter::bezierPathWithRatio(float)
{
    // The cached path is returned without looking at the text or attributes again, so a change to
    // either shows only once the cache has been dropped.
    if (const std::optional<pf::BezierPath>& cached = drawPath())
        return cached;
    const QString text = reference();
    const KRVRect r = stringRect();
    QPainterPath outline;
    if (stringDirect() == horizontalDirect) {
        const KRVTextLine line(text, stringAttributes());
        // The same descent offset as in the two drawing methods, so that outline and drawn text
        // coincide: with the rectangle at y 100 and a descent of 3, the line is placed at 103.
        outline = line.outline().translated(r.origin.x, r.origin.y + line.descent());
    } else {
        outline = KRVVerticalString(text, stringAttributes()).outlineInRect(r);
    }
    setDrawPath(pf::BezierPath::fromQPainterPath(stringTransform().toQTransform().map(outline)));
    return drawPath();
}

void KRVLetter::drawInView(const KRVDrawingOptions& options, float ratio)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!visible() || !context)
        return;
    const std::shared_ptr<KRVSectionItem> section = sectionItemForView(options);
    const QString text = reference();
    const KRVRect r = stringRect();
    const pf::AffineTransform transform = stringTransform();

    const std::optional<pf::Color> stroke =
        section ? section->strokeColorOnShape(*this, options) : std::nullopt;
    const pf::Color colour = stroke.value_or(pf::Color::blackColor());
    // Comes before stringAttributes() is read below, so that the text is set in this colour.
    setStrokeColorToAttributes(colour);

    // Left as they are when the drawing cannot judge sizes (no window): the text is set.
    double frameWidth = 0;
    double judgeValue = std::numeric_limits<double>::infinity();
    if (section)
        section->stringRectWidth(frameWidth, judgeValue, options, *this, ratio);
    // The size across the writing direction: a factor of 0.2 and a height of 10 give 2, which is
    // framed, while exactly 2.5 is still set. Infinity times a zero height is NaN, which also
    // compares as not smaller.
    const double screenSize =
        judgeValue * (stringDirect() == horizontalDirect ? r.size.height : r.size.width);

    context->saveGraphicsState();
    transform.concat();
    // Off screen, or in a view of another kind, the text is set however small it is.
    if ((shapeCondition() != KRVShapeConditionNormal || screenSize < smallestReadableText) &&
        options.drawingToScreen && options.isKind(KRVDrawingView::Kind::Graphic)) {
        colour.set();
        pf::BezierPath frame = pf::BezierPath::bezierPathWithRect(letterQRect(r));
        frame.setLineWidth(frameWidth);
        frame.stroke();
    } else if (stringDirect() == horizontalDirect) {
        const KRVTextLine line(text, stringAttributes());
        line.drawAtPoint(QPointF(r.origin.x, r.origin.y + line.descent()));
    } else {
        KRVVerticalString(text, stringAttributes()).drawInRect(r);
    }
    context->restoreGraphicsState();
}

void KRVLetter::drawInImageWithScale(const KRVImageDrawing& drawing)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    const pf::Color colour = drawing.colorFor(*this).value_or(pf::Color::blackColor());
    const KRVRect r = stringRect();
    context->saveGraphicsState();
    stringTransform().concat();
    if (!drawing.canDrawString) {
        colour.set();
        pf::BezierPath frame = pf::BezierPath::bezierPathWithRect(letterQRect(r));
        frame.setLineWidth(drawing.widthFor(*this));
        frame.stroke();
    } else {
        // A copy, so the colour and background chosen for this image do not stay in the letter's
        // own attributes.
        KRVStringAttributes attributes = stringAttributes();
        attributes.foregroundColor = colour;
        if (!drawing.canDrawFill)
            attributes.backgroundColor.reset();
        const QString text = reference();
        if (stringDirect() == horizontalDirect) {
            const KRVTextLine line(text, attributes);
            line.drawAtPoint(QPointF(r.origin.x, r.origin.y + line.descent()));
        } else {
            KRVVerticalString(text, attributes).drawInRect(r);
        }
    }
    context->restoreGraphicsState();
}

void KRVLetter::drawHandlesWithReal(double side)
{
    if (!visible() || shapeCondition() == KRVShapeConditionEditing)
        return;
    // Drawn without the string transform, since origin() is already a placed point;
    // nobAtInnerPoint tests this same point.
    KRVHandleColor().setFill();
    pf::BezierPath::fillRect(letterQRect(KRVSquareRectAroundPoint(origin(), side)));
}
