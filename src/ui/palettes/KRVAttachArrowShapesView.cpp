#include "ui/palettes/KRVAttachArrowShapesView.h"

#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVAttachArrowSectionItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShape.h"
#include "ui/panels/KRVAttachArrowPaletteController.h"

#include <QPainter>

#include <algorithm>

namespace {

std::optional<pf::AffineTransform> arrowTransform(const KRVShape& shape, bool atEnd)
{
    KRVPoint tip;
    KRVPoint other;
    if (!KRVAttachArrowPaletteController::arrowEndOfLine(shape, atEnd, tip, other))
        return std::nullopt;
    return KRVAttachArrowPaletteController::transformPoint(tip, other, 1.0);
}

} // namespace

KRVAttachArrowShapesView::KRVAttachArrowShapesView(QWidget* parent)
    : QWidget(parent), m_sectionItem(KRVAttachArrowSectionItem::make())
{
}

KRVAttachArrowShapesView::~KRVAttachArrowShapesView() = default;

void KRVAttachArrowShapesView::bind(KRVAttachArrowPaletteController* observer)
{
    m_observer = observer;
    update();
}

void KRVAttachArrowShapesView::unbind()
{
    m_observer = nullptr;
    update();
}

pf::AffineTransform KRVAttachArrowShapesView::makeTransformFromBounds(KRVRect bounds)
{
    const double insetWidth = width() * 0.8;
    const double insetHeight = height() * 0.8;
    const double w = bounds.size.width;
    const double h = bounds.size.height;
    double s = 1;
    if (h == 0)
        s = w != 0 ? insetWidth / w : 1;
    else if (w == 0)
        s = insetHeight / h;
    else
        s = std::min(insetWidth / w, insetHeight / h);
    m_ratio = s;
    pf::AffineTransform transform;
    transform.translateXBy(width() * 0.5, height() * 0.5);
    transform.scaleBy(s);
    transform.translateXBy(-(bounds.origin.x + w / 2), -(bounds.origin.y + h / 2));
    return transform;
}

std::optional<pf::AffineTransform>
KRVAttachArrowShapesView::makeFirstArrowTransformByShape(const KRVShape& shape)
{
    return arrowTransform(shape, false);
}

std::optional<pf::AffineTransform>
KRVAttachArrowShapesView::makeEndArrowTransformByShape(const KRVShape& shape)
{
    return arrowTransform(shape, true);
}

void KRVAttachArrowShapesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::darkGray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const std::shared_ptr<KRVShape> line = m_observer ? m_observer->selectedShape() : nullptr;
    if (!line)
        return;
    // The model is y up.
    painter.translate(0, height());
    painter.scale(1, -1);
    pf::GraphicsContext::Scope scope(painter, true);
    pf::GraphicsContext& context = scope.context();
    context.saveGraphicsState();
    makeTransformFromBounds(line->realBounds()).concat();

    const KRVDrawingOptions options;
    const std::optional<pf::Color> stroke = m_sectionItem->strokeColorOnShape(*line, options);
    const std::optional<pf::BezierPath> outline = line->bezierPathWithRatio(1.0f);
    if (outline && stroke) {
        pf::BezierPath path = *outline;
        // At least a hairline on screen, whatever the fit.
        path.setLineWidth(std::max(m_sectionItem->strokeWidthOnShape(*line, options, 1.0f),
                                   1.0 / std::max(m_ratio, 1e-9)));
        stroke->setStroke();
        path.stroke();
    }

    const std::shared_ptr<KRVSectionItem> section = line->sectionItem();
    const double scale = section ? section->scaleFactor() : 1.0;
    const std::shared_ptr<KRVLineWidthItem> width = line->lineWidthItem();
    const double halfWidth = (width ? width->lineWidth() : 0) * scale * 0.5;
    const std::optional<pf::BezierPath> arrows[2] = {
        m_observer->firstArrowPathWithLineWidth(halfWidth, line->lineCapStyle(), scale),
        m_observer->endArrowPathWithLineWidth(halfWidth, line->lineCapStyle(), scale)};
    for (int end = 0; end < 2; ++end) {
        const std::optional<pf::AffineTransform> place = arrowTransform(*line, end == 1);
        if (!arrows[end] || !place)
            continue;
        context.saveGraphicsState();
        place->concat();
        stroke.value_or(pf::Color::blackColor()).setFill();
        arrows[end]->fill();
        context.restoreGraphicsState();
    }
    context.restoreGraphicsState();
}
