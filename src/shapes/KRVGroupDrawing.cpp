#include "shapes/KRVGroup.h"

#include "curves/KRVModelEnvironment.h"
#include "geometry/KRVQtConversions.h"
#include "platform/BlendMode.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVImage.h"

namespace {

// Pixels per display unit of the masked picture.
constexpr unsigned long groupMaskResolution = 4;

// The content with its opacity multiplied by the mask's grey level (the mask's colour over
// black: white paint shows the content, black paint and bare ground hide it). Both are
// premultiplied ARGB of one size.
QImage contentMaskedBy(QImage content, const QImage& mask)
{
    for (int y = 0; y < content.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(content.scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < content.width(); ++x) {
            const int level = qGray(in[x]);
            const QRgb c = out[x];
            out[x] = qRgba(qRed(c) * level / 255, qGreen(c) * level / 255, qBlue(c) * level / 255,
                           qAlpha(c) * level / 255);
        }
    }
    return content;
}

// The shapes drawn into the current context as in the view, but a lone picture with its own
// pixels, without its shadow and opacity.
void drawMaskShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                    const KRVDrawingOptions& options)
{
    auto* picture = shapes.size() == 1 ? dynamic_cast<KRVImage*>(shapes.front().get()) : nullptr;
    if (picture) {
        if (pf::GraphicsContext* context = pf::GraphicsContext::current())
            picture->drawOnCGImageRefWithContext(*context);
        return;
    }
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        shape->drawInView(options, 1.0f);
}

} // namespace

// The view's section draws the group in a view that shows one, the group's own otherwise.
void KRVGroup::drawInView(const KRVDrawingOptions& options, float ratio)
{
    switch (m_drawMode) {
    case KRVGroupDrawModeNormal:
        break;
    case KRVGroupDrawModeClip:
        drawClipModeInView(options, ratio);
        return;
    case KRVGroupDrawModeMask:
        drawMaskModeInView(options, ratio);
        return;
    case KRVGroupDrawModeBlend:
        drawBlendModeInView(options, ratio);
        return;
    default:
        return;
    }
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    const std::shared_ptr<KRVSectionItem> section =
        options.viewSection ? options.viewSection : sectionItem();
    if (hasShadow() && shapeCondition() != KRVShapeConditionResizing && section) {
        // No member that is an area: no outline casts the shadow.
        if (std::optional<pf::BezierPath> outline = bezierPathWithRatio(ratio)) {
            section->setAttributesToLinePath(*outline, *this, options, ratio);
            drawShadowInView(options, *outline, *outline);
        }
    }
    context->saveGraphicsState();
    for (const std::shared_ptr<KRVShape>& child : m_children)
        child->drawInView(options, ratio);
    context->restoreGraphicsState();
}

// The last member shows only as the clip and as its outline stroked in its own attributes
// (which the group answers in this mode); its fill, hatch and shadow are not drawn.
void KRVGroup::drawClipModeInView(const KRVDrawingOptions& options, double ratio)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::shared_ptr<KRVSectionItem> section =
        options.viewSection ? options.viewSection : sectionItem();
    if (!context)
        return;
    const float narrowRatio = static_cast<float>(ratio);
    const std::shared_ptr<KRVShape> last = lastShape();

    context->saveGraphicsState();
    std::optional<pf::BezierPath> clipPath;
    auto drawn = m_children.cend();
    if (last && last->isArea()) {
        drawn = m_children.cend() - 1;
        clipPath = last->bezierPathWithRatio(narrowRatio);
        if (clipPath) {
            if (hasShadow() && shapeCondition() != KRVShapeConditionResizing)
                drawShadowInView(options, *clipPath, *clipPath);
            clipPath->addClip();
        }
    }
    for (auto child = m_children.cbegin(); child != drawn; ++child)
        (*child)->drawInView(options, narrowRatio);
    context->restoreGraphicsState();

    if (!clipPath || !section || !canDrawStroke())
        return;
    const std::optional<pf::Color> stroke = section->strokeColorOnShape(*this, options);
    if (!stroke)
        return;
    if (dashItem())
        section->setDash(*clipPath, *this, options, section->scaleFactor());
    clipPath->setLineWidth(section->strokeWidthOnShape(*this, options, narrowRatio));
    clipPath->setLineCapStyle(static_cast<pf::BezierPath::LineCapStyle>(lineCapStyle()));
    clipPath->setLineJoinStyle(static_cast<pf::BezierPath::LineJoinStyle>(lineJoinStyle()));
    stroke->set();
    clipPath->stroke();
}

// The picture covers the rect it was rendered over, whatever the zoom; the ratio plays no
// part.
void KRVGroup::drawMaskModeInView(const KRVDrawingOptions& options, double)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    const std::optional<MaskedImage>& masked = maskedImageRepInView(options);
    if (!masked)
        return;
    context->saveGraphicsState();
    context->drawImage(masked->image, KRVQRectF(masked->bounds));
    context->restoreGraphicsState();
}

// The content (every member but the last) and the mask (the last member) are rendered over
// one rect, the drawing bounds of all the members, so that their pixels line up whatever
// their own sizes; the picture is placed back over the same rect. A picture that is the mask
// or the whole content gives its own pixels.
const std::optional<KRVGroup::MaskedImage>&
KRVGroup::maskedImageRepInView(const KRVDrawingOptions& options)
{
    if (m_maskedImage || m_children.size() < 2)
        return m_maskedImage;
    // Rendered by the convert-to-image tool; without it, no image.
    const KRVModelEnvironment& environment = KRVModelEnvironment::shared();
    const Children content(m_children.cbegin(), m_children.cend() - 1);
    const Children mask{m_children.back()};
    const KRVRect bounds = KRVGeneralManager::realDrawingBoundsForShapes(m_children);
    const auto render = [&](const Children& shapes) {
        return environment.bitmapImageRepInRect(
            bounds, groupMaskResolution, options.view,
            [&](const KRVDrawingOptions& inBitmap) { drawMaskShapes(shapes, inBitmap); });
    };
    const QImage contentImage = render(content);
    const QImage maskImage = render(mask);
    if (contentImage.isNull() || maskImage.size() != contentImage.size())
        return m_maskedImage;
    setMaskedImageRep(MaskedImage{contentMaskedBy(contentImage, maskImage), bounds});
    return m_maskedImage;
}

// A blend number outside the table (a damaged file or script) draws the last member normally.
void KRVGroup::drawBlendModeInView(const KRVDrawingOptions& options, double ratio)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || m_children.empty())
        return;
    const float narrowRatio = static_cast<float>(ratio);
    context->saveGraphicsState();
    for (auto child = m_children.cbegin(); child != m_children.cend() - 1; ++child)
        (*child)->drawInView(options, narrowRatio);
    context->setBlendMode(
        pf::blendModeFromValue(long(m_blendMode)).value_or(pf::BlendMode::Normal));
    // A picture is blended with its own pixels, without its shadow and opacity.
    if (auto* picture = dynamic_cast<KRVImage*>(m_children.back().get()))
        picture->drawOnCGImageRefWithContext(*context);
    else
        m_children.back()->drawInView(options, narrowRatio);
    context->restoreGraphicsState();
}

void KRVGroup::drawHandlesWithReal(double side)
{
    if (!visible() || shapeCondition() == KRVShapeConditionEditing)
        return;
    drawHandlesInRect(KRVRectToNSRect(realBounds()), KRVHandleColor(), side);
}

void KRVGroup::drawInImageWithScale(const KRVImageDrawing& drawing)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    context->saveGraphicsState();
    const std::shared_ptr<KRVShape> last = lastShape();
    if (m_isClip && last && last->isArea()) {
        if (const std::optional<pf::BezierPath> outline = last->bezierPathWithRatio(1.0f))
            outline->addClip();
    }
    for (const std::shared_ptr<KRVShape>& child : m_children)
        child->drawInImageWithScale(drawing);
    context->restoreGraphicsState();
}
