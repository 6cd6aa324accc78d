#include "ui/panels/KRVPatternView.h"

#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVGradient.h"
#include "shapes/KRVDrawingOptions.h"

#include <QMouseEvent>
#include <QPainter>

KRVPatternView::KRVPatternView(QWidget* parent) : KRVGradientDragView(parent)
{
    setObjectName(QStringLiteral("pView"));
    setMinimumSize(sizeHint());
}

void KRVPatternView::editGradientDidChange()
{
    const std::shared_ptr<KRVGradient> gradient = editGradient();
    if (!gradient || gradient->gradientType() == KRVGradient::Pattern)
        update();
}

void KRVPatternView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const std::shared_ptr<KRVGradient> gradient = editGradient()) {
        painter.save();
        painter.translate(0, height());
        painter.scale(1, -1);
        {
            pf::GraphicsContext::Scope scope(painter, true);
            const pf::BezierPath path =
                pf::BezierPath::bezierPathWithRect(QRectF(0, 0, width(), height()));
            KRVDrawingOptions options;
            options.drawingToScreen = true;
            gradient->fillGradientToBezierPath(path, options);
        }
        painter.restore();
    }
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void KRVPatternView::mousePressEvent(QMouseEvent* event)
{
    if (editGradient() && event->button() == Qt::LeftButton)
        setMouseDownPoint(event->position());
}
