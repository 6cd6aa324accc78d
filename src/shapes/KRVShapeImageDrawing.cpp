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
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    std::optional<pf::BezierPath> path = bezierPathWithRatio(1.0f);
    if (!context || !path)
        return;

    if (drawing.canDrawFill && canDrawFill()) {
        const KRVFill fill = fillColor();
        if (const auto* color = std::get_if<pf::Color>(&fill)) {
            color->setFill();
            path->fill();
        } else if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
                   gradient && *gradient) {
            // An off-screen picture has no view: the gradient is laid out as in a drawing
            // outside any window, at the zoom of the shape's sheet.
            const auto section = sectionItem();
            const auto manager = section ? section->manager() : nullptr;
            const auto general = manager ? manager->general() : nullptr;
            const KRVDrawingOptions options = KRVDrawingOptions::make(general.get(), nullptr);
            (*gradient)->fillGradientToBezierPath(*path, options, zoomFactorOfSection());
        }
    }
    if (drawing.canDrawHatch && drawsHatch() && hatchItem()) {
        context->saveGraphicsState();
        path->addClip();
        drawHatchPathsWithStrokeWidth(drawing.widthFor(*this), drawing.strokeColor);
        context->restoreGraphicsState();
    }
    if (!drawing.strokes())
        return;
    if (const auto dash = dashItem(); dash && drawing.canDrawDash)
        KRVSetDash(*path, dash.get(), 1.0);
    path->setLineCapStyle(static_cast<pf::BezierPath::LineCapStyle>(lineCapStyle()));
    path->setLineJoinStyle(static_cast<pf::BezierPath::LineJoinStyle>(lineJoinStyle()));
    path->setLineWidth(drawing.widthFor(*this));
    if (const auto color = drawing.colorFor(*this))
        color->set();
    path->stroke();
}

void KRVShape::drawHatchPathsWithStrokeWidth(double width, const std::optional<pf::Color>& color)
{
    const pf::Color lineColor = color.value_or(pf::Color::blackColor());
    for (const auto& hatch : hatchPaths()) {
        if (!hatch || !hatch->strokePath())
            continue;
        pf::BezierPath line = *hatch->strokePath();
        line.setLineWidth(width);
        lineColor.set();
        line.stroke();
    }
}
