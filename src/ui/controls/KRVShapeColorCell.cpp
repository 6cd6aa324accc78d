#include "ui/controls/KRVShapeColorCell.h"

#include <QPainter>

KRVShapeColorCell::KRVShapeColorCell(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(rowHeight);
}

void KRVShapeColorCell::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void KRVShapeColorCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = rect();
    painter.fillRect(frame, Qt::white);
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    painter.setPen(m_selected ? QColor(Qt::black) : QColor::fromRgbF(0.5, 0.5, 0.5));
    painter.drawText(frame.adjusted(42, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("show color panel"));
    if (m_selected) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 0.8));
        painter.drawRect(frame.adjusted(2, 2, -3, -3));
    }
}
