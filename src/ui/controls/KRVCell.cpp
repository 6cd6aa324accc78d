#include "ui/controls/KRVCell.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

void KRVCell::setTitle(const QString& title)
{
    m_title = title;
    m_titleFont = m_font;
}

QSizeF KRVCell::titleSize() const
{
    const QFontMetricsF metrics(m_titleFont);
    return {metrics.horizontalAdvance(m_title), metrics.height()};
}

void KRVCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, bool selected) const
{
    const double width = titleSize().width();
    double x = frame.x();
    if (m_alignment & Qt::AlignRight)
        x = frame.x() + frame.width() - width;
    else if (m_alignment & Qt::AlignHCenter)
        x = frame.x() + (frame.width() - width) * 0.5;
    painter.save();
    if (selected)
        painter.fillRect(frame, QGuiApplication::palette().color(QPalette::Highlight));
    painter.setFont(m_titleFont);
    painter.setPen(selected ? Qt::white : Qt::black);
    painter.drawText(QPointF(x, frame.y() + QFontMetricsF(m_titleFont).ascent()), m_title);
    painter.restore();
}
