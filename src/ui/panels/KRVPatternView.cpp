/*
 * Paints the edit gradient, when there is one, and notes where a left press lands, so that a press
 * on an empty swatch leaves no start point.
 */
#include "ui/panels/KRVPatternView.h"

#include "resources/KRVGradient.h"

#include <QMouseEvent>
#include <QPainter>

KRVPatternView::KRVPatternView(QWidget* parent) : KRVGradientDragView(parent)
{
    setObjectName(QStringLiteral("pView"));
    setMinimumSize(sizeHint());
}

void KRVPatternView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const std::shared_ptr<KRVGradient> gradient = editGradient()) {
        painter.save();
        fillView(painter, *gradient, false);
        painter.restore();
    }
    // Drawn last, over the fill, and also without a gradient.
    frameView(painter);
}

void KRVPatternView::mousePressEvent(QMouseEvent* event)
{
    if (editGradient() && event->button() == Qt::LeftButton)
        setMouseDownPoint(event->position());
}
