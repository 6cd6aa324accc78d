#include "ui/panels/KRVGradientDragView.h"

#include "platform/BezierPath.h"
#include "platform/DragSession.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVGradient.h"
#include "shapes/KRVDrawingOptions.h"
#include "ui/panels/KRVGradientPanelController.h"

#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A press has to move this far (in points) before it becomes a drag.
constexpr double gradientDragDistance = 3;

} // namespace

KRVGradientDragView::KRVGradientDragView(QWidget* parent) : QWidget(parent) {}

void KRVGradientDragView::bind(KRVGradientPanelController* controller)
{
    m_controller = controller;
    m_mouseDownPoint.reset();
    update();
}

std::shared_ptr<KRVGradient> KRVGradientDragView::editGradient() const
{
    return m_controller ? m_controller->editGradient() : nullptr;
}

void KRVGradientDragView::startDrag(QWidget* source, std::unique_ptr<QMimeData> data,
                                    const QImage& swatch, Qt::DropActions actions)
{
    pf::DragSession::run(*source, std::move(data), swatch,
                         QPoint(swatch.width() / 2, swatch.height() / 2), actions, Qt::CopyAction);
}

void KRVGradientDragView::fillView(QPainter& painter, KRVGradient& gradient, bool detail)
{
    painter.translate(0, height());
    painter.scale(1, -1);
    pf::GraphicsContext::Scope scope(painter, true);
    const pf::BezierPath path = pf::BezierPath::bezierPathWithRect(QRectF(0, 0, width(), height()));
    KRVDrawingOptions options;
    options.drawingToScreen = true;
    gradient.fillGradientToBezierPath(path, options);
    if (detail)
        gradient.drawDetailGradientInBezierPath(path);
}

void KRVGradientDragView::frameView(QPainter& painter)
{
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void KRVGradientDragView::mouseMoveEvent(QMouseEvent* event)
{
    const std::shared_ptr<KRVGradient> gradient = editGradient();
    if (!gradient || !m_mouseDownPoint || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    if (QLineF(*m_mouseDownPoint, event->position()).length() < gradientDragDistance)
        return;
    m_mouseDownPoint.reset();
    auto data = std::make_unique<QMimeData>();
    data->setData(KRVGradient::dragType(), gradient->gradientData());
    startDrag(this, std::move(data), gradient->gradientImage());
}
