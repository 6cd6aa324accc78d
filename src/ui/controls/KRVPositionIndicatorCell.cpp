#include "ui/controls/KRVPositionIndicatorCell.h"

#include "platform/Color.h"

#include <QPainter>
#include <QPainterPath>

void KRVPositionIndicatorCell::drawWithFrame(QPainter& painter, const QRectF& frame,
                                             const KRVCellState& state) const
{
    QPainterPath ring;
    ring.addEllipse(frame.adjusted(1, 1, -1, -1));
    painter.save();
    if (state.on) {
        const QColor darkGray = pf::Color::darkGrayColor().toQColor();
        painter.strokePath(ring, QPen(darkGray, 2));
        QPainterPath dot;
        dot.addEllipse(frame.adjusted(3.2, 3.2, -3.2, -3.2));
        painter.fillPath(dot, darkGray);
    } else {
        painter.strokePath(ring, QPen(pf::Color::grayColor().toQColor(), 2));
    }
    painter.restore();
}
