#include "ui/controls/KRVDrawerIndicatorCell.h"

#include "platform/Color.h"

#include <QPainter>
#include <QPainterPath>

void KRVDrawerIndicatorCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    QPainterPath path;
    path.addRoundedRect(
        QRectF(frame.x() + 1.5, frame.y() + 2.5, frame.width() - 4, frame.height() - 4), 4, 4);
    painter.save();
    painter.strokePath(path, QPen(pf::Color::fromWhite(0.6).toQColor(), 3));
    painter.restore();
}
