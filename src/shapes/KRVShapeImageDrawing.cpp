#include "curves/KRVStrokePath.h"
#include "geometry/KRVPathDashing.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShape.h"

double KRVImageDrawing::widthFor(const KRVShape& shape) const
{
    if (strokeWidth != 0)
        return strokeWidth;
    const auto item = shape.lineWidthItem();
    return item ? item->lineWidth() * scale : 0;
}

std::optional<pf::Color> KRVImageDrawing::colorFor(const KRVShape& shape) const
{
    return strokeColor ? strokeColor : shape.strokeColor();
}

void KRVShape::drawInImageWithScale(const KRVImageDrawing& drawing)
{
    if (const std::optional<pf::BezierPath> path = bezierPathWithRatio(1.0f))
        drawOutlinesInImage(drawing, path, *path);
}

// A shape without a stroke colour, given none, strokes nothing: stroking would take whatever
// colour the context holds from the shape drawn before.
void KRVShape::drawOutlinesInImage(const KRVImageDrawing& drawing,
                                   const std::optional<pf::BezierPath>& fillPath,
                                   pf::BezierPath strokePath)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;

    if (fillPath)
        drawFillInImage(drawing, *fillPath);
    if (fillPath && drawing.canDrawHatch && drawsHatch() && hatchItem()) {
        context->saveGraphicsState();
        fillPath->addClip();
        drawHatchPathsWithStrokeWidth(drawing.widthFor(*this), drawing.strokeColor);
        context->restoreGraphicsState();
    }
    const std::optional<pf::Color> color = drawing.colorFor(*this);
    if (!drawing.strokes() || !color)
        return;
    if (const auto dash = dashItem(); dash && drawing.canDrawDash)
        KRVSetDash(strokePath, dash.get(), 1.0);
    strokePath.setLineCapStyle(static_cast<pf::BezierPath::LineCapStyle>(lineCapStyle()));
    strokePath.setLineJoinStyle(static_cast<pf::BezierPath::LineJoinStyle>(lineJoinStyle()));
    strokePath.setLineWidth(drawing.widthFor(*this));
    color->set();
    strokePath.stroke();
}

void KRVShape::drawFillInImage(const KRVImageDrawing& drawing, const pf::BezierPath& path)
{
    if (!drawing.canDrawFill || !canDrawFill())
        return;
    const KRVFill fill = fillColor();
    if (const auto* color = std::get_if<pf::Color>(&fill)) {
        color->setFill();
        path.fill();
    } else if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
               gradient && *gradient) {
        // An off-screen picture has no view: the gradient is laid out as in a drawing outside
        // any window: a pattern is anchored at the bounds in the picture's space.
        const auto section = sectionItem();
        const auto manager = section ? section->manager() : nullptr;
        const auto general = manager ? manager->general() : nullptr;
        const KRVDrawingOptions options = KRVDrawingOptions::make(general.get(), nullptr);
        (*gradient)->fillGradientToBezierPath(path, options);
    }
}

void KRVShape::drawHatchPathsWithStrokeWidth(double width, const std::optional<pf::Color>& color)
{
    const pf::Color lineColor = color.value_or(pf::Color::blackColor());
    for (const auto& hatch : hatchPaths()) {
        if (!hatch || !hatch->hasStrokePath())
            continue;
        lineColor.set();
        hatch->strokeWithWidth(width, nullptr);
    }
}
