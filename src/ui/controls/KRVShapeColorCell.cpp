#include "ui/controls/KRVShapeColorCell.h"

#include <QFontMetrics>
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

namespace {

const QString title = QStringLiteral("show color panel");
constexpr int textIndent = 42;

QFont titleFont(QFont font)
{
    font.setPointSizeF(9);
    return font;
}

} // namespace

QSize KRVShapeColorCell::minimumSizeHint() const
{
    // The frame drawn while the pointer is over the row keeps three pixels from the right.
    constexpr int rightMargin = 4;
    return {textIndent + QFontMetrics(titleFont(font())).horizontalAdvance(title) + rightMargin,
            rowHeight};
}

void KRVShapeColorCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = rect();
    painter.fillRect(frame, Qt::white);
    painter.setFont(titleFont(painter.font()));
    painter.setPen(m_selected ? QColor(Qt::black) : QColor::fromRgbF(0.5, 0.5, 0.5));
    painter.drawText(frame.adjusted(textIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (m_selected) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 0.8));
        painter.drawRect(frame.adjusted(2, 2, -3, -3));
    }
}
