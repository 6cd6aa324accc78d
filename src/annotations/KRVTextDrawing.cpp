#include "annotations/KRVText.h"

#include "annotations/KRVLetter.h"
#include "annotations/KRVTextLine.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/GraphicsContext.h"
#include "platform/UndoManager.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"

#include <QPainter>
#include <QRectF>

namespace {

QRectF textAreaQRect(KRVRect r)
{
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

// The outline of the container while the area is resized: a dash of 2 and a line of 0.5 at
// the section's scale, kept the same on screen at every zoom.
constexpr double resizingOutlineWidth = 0.5;
constexpr double resizingOutlineDash = 2;

} // namespace

void KRVText::drawInView(const KRVDrawingOptions& options, float ratio)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::shared_ptr<KRVSectionItem> section = sectionItemForView(options);
    if (!visible() || !context || !section)
        return;
    const double s = section->scaleFactor();
    const std::optional<pf::Color> stroke = section->strokeColorOnShape(*this, options);
    const KRVFill fill = section->fillColorOnShape(*this, options);
    const double zoom = options.zoom > 0 ? options.zoom : 1;
    const quint32 condition = shapeCondition();

    const QRectF box = textAreaQRect(rectangle());
    pf::BezierPath frame =
        radiusOfX() > 0
            ? pf::BezierPath::bezierPathWithRoundedRect(box, radiusOfX() * s, radiusOfX() * s)
            : pf::BezierPath::bezierPathWithRect(box);
    section->setAttributesToLinePath(frame, *this, options, ratio);

    if (hasShadow() && condition != KRVShapeConditionResizing)
        drawShadowInView(options, frame, frame);
    if (canDrawFill()) {
        if (condition == KRVShapeConditionCreating || condition == KRVShapeConditionEditing) {
            pf::Color::whiteColor().setFill();
            pf::BezierPath::fillRect(textAreaQRect(textContainerRect()));
        } else {
            drawFillColor(fill, options, frame);
        }
    }
    if (stroke && canDrawStroke()) {
        stroke->set();
        frame.stroke();
    }
    if (condition == KRVShapeConditionResizing) {
        pf::BezierPath outline =
            pf::BezierPath::bezierPathWithRect(textAreaQRect(textContainerRect()));
        outline.setLineWidth(s * resizingOutlineWidth / zoom);
        const double dash[2] = {resizingOutlineDash * s / zoom, resizingOutlineDash * s / zoom};
        outline.setLineDash(dash, 2, 0);
        (isContainAllStrings() ? pf::Color::darkGrayColor() : pf::Color::redColor()).set();
        outline.stroke();
    }
    // While edited in place the editing view shows the text.
    if (condition != KRVShapeConditionEditing)
        drawContents(*context);
}

void KRVText::drawContents(pf::GraphicsContext& context)
{
    if (m_contents.length() == 0)
        return;
    const KRVTextAreaLayout& layout = layoutManagerInDraw();
    const qsizetype shown = layout.characterCountWithinDepth(containerDepth());
    if (shown == 0)
        return;
    context.saveGraphicsState();
    context.concat(textTransform());
    context.draw(layout.usedRect(),
                 [&layout, shown](QPainter& painter) { layout.draw(painter, shown); });
    context.restoreGraphicsState();
}

// A text area without a stroke colour, given none, frames nothing rather than framing in
// whatever colour the context holds.
void KRVText::drawInImageWithScale(const KRVImageDrawing& drawing)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    const QRectF box = textAreaQRect(rectangle());
    drawFillInImage(drawing, pf::BezierPath::bezierPathWithRect(box));
    if (const std::optional<pf::Color> colour = drawing.colorFor(*this)) {
        pf::BezierPath frame = pf::BezierPath::bezierPathWithRect(box);
        frame.setLineWidth(drawing.widthFor(*this));
        colour->set();
        frame.stroke();
    }
    drawContents(*context);
}

bool KRVText::isUnderPoint(KRVPoint point, double)
{
    return KRVPointInRect(point, realBounds());
}

void KRVText::drawHandlesWithReal(double side)
{
    drawHandlesInRect(KRVRectToNSRect(rectangle()), KRVHandleColor(), side);
}

unsigned long KRVText::nobAtInnerPoint(KRVPoint point, double side)
{
    return nobInRect(KRVRectToNSRect(rectangle()), point, side);
}

QList<NSRect> KRVText::addCursorRectWithReal(double side)
{
    return addCursorRectInRect(KRVRectToNSRect(rectangle()), side, nullptr);
}

std::optional<pf::BezierPath> KRVText::bezierPathWithRatio(float)
{
    return pf::BezierPath::bezierPathWithRect(textAreaQRect(realBounds()));
}

std::optional<KRVSize> KRVText::drawnCornerRadii() const
{
    const double radius = radiusOfX() * scaleFactor();
    const std::optional<QSizeF> radii =
        pf::BezierPath::roundedRectRadii(textAreaQRect(rectangle()), radius, radius);
    if (!radii)
        return std::nullopt;
    return KRVSize{radii->width(), radii->height()};
}

// Each letter is set in the attributes of its line's first character and placed so that its
// glyphs fall where the area draws them: a horizontal line on the area's baseline from the
// line's start, a vertical one down the line's centre from the top of the container. Both
// depend on the letter's own font measures, so the origin is worked out once the letter is
// set up.
std::vector<std::shared_ptr<KRVLetter>> KRVText::letters()
{
    std::vector<std::shared_ptr<KRVLetter>> result;
    if (m_contents.length() == 0)
        return result;
    const double s = scaleFactor();
    const double ks = KRVMillimetresPerPoint * s;
    const KRVRect r = textContainerRect();
    const double top = r.origin.y + r.size.height;
    const double right = r.origin.x + r.size.width;
    const bool vertical = isVertical();
    const KRVTextAreaLayout& layout = layoutManagerInDraw();
    const qsizetype shown = layout.characterCountWithinDepth(containerDepth());
    const QString layerOfArea = layerName();
    for (const KRVTextAreaLayout::Fragment& fragment : layout.fragments()) {
        if (fragment.location >= shown)
            break;
        QString text = m_contents.attributedSubstring(fragment.location, fragment.length).string();
        if (!text.isEmpty() && text.back().category() == QChar::Other_Control)
            text.chop(1);
        // A CR LF pair ends a line as one.
        if (!text.isEmpty() && text.back() == QLatin1Char('\r'))
            text.chop(1);
        const pf::TextAttributes first = m_contents.attributesAtIndex(fragment.location);
        auto letter = std::make_shared<KRVLetter>();
        letter->setSectionItem(sectionItem());
        {
            const pf::UndoRegistrationPause pause(letter->undoManager());
            letter->setLine(text);
            letter->setStringDirect(vertical ? KRVShapeWithString::verticalDirect
                                             : KRVShapeWithString::horizontalDirect);
            letter->setStringPlacement(vertical ? 7 : 1);
            letter->setLayerName(layerOfArea);
            letter->setFontName(KRVTextAreaLayout::fontNameForAttributes(first));
            letter->setFontSize(first.fontSize * s);
            letter->setStrokeColor(first.foregroundColor.value_or(pf::Color::blackColor()));
            if (first.backgroundColor)
                letter->setFillColor(*first.backgroundColor);
            letter->setStringSlant(first.obliqueness);
            letter->setExpansion(static_cast<float>(first.expansion));
            const QRectF& u = fragment.usedRect;
            // Where the area's line runs: its baseline, across the lines, in the section.
            const double baseline = ks * (u.y() + fragment.ascent);
            const KRVTextLine measures(text, letter->stringAttributes());
            if (vertical) {
                // The glyphs' em boxes are centred on the column, in the area and the letter.
                const double centre =
                    right - baseline + (measures.ascent() - measures.descent()) / 2;
                letter->setOrigin(
                    KRVPoint{centre - letter->stringRect().size.width / 2, top - ks * u.x(), 0});
            } else {
                letter->setOrigin(
                    KRVPoint{r.origin.x + ks * u.x(), top - baseline - measures.descent(), 0});
            }
        }
        letter->makeRealBounds();
        result.push_back(std::move(letter));
    }
    return result;
}
