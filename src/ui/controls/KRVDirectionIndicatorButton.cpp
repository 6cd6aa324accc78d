#include "ui/controls/KRVDirectionIndicatorButton.h"

#include <QPainter>

KRVDirectionIndicatorButton::KRVDirectionIndicatorButton(long tag, QWidget* parent)
    : QAbstractButton(parent), m_tag(tag)
{
    // The arrows are made for this frame once and kept.
    setFixedSize(side, side);
}

void KRVDirectionIndicatorButton::setAngle(double degrees)
{
    m_angle = degrees;
    update();
}

void KRVDirectionIndicatorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Widget y runs down: a counter-clockwise turn on the sheet is a negative one here.
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(-m_angle);
    painter.translate(-centre);
    m_cell.drawWithFrame(painter, rect(),
                         {.enabled = isEnabled(), .highlighted = isDown(), .tag = m_tag});
}

bool KRVDirectionIndicatorButton::hitButton(const QPoint& pos) const
{
    const QPointF offset = QPointF(pos) - QRectF(rect()).center();
    return QPointF::dotProduct(offset, offset) <= side * side / 4.0;
}
