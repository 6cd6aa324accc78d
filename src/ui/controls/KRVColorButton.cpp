#include "ui/controls/KRVColorButton.h"

#include <QColorDialog>
#include <QPainter>

KRVColorButton::KRVColorButton(QWidget* parent) : QToolButton(parent)
{
    setFixedSize(40, 20);
    connect(this, &QToolButton::clicked, this, &KRVColorButton::pickColor);
}

void KRVColorButton::setSelectedColor(const std::optional<pf::Color>& color)
{
    m_selectedColor = color;
    update();
}

QVariant KRVColorButton::selectedColorVariant() const
{
    return m_selectedColor ? QVariant::fromValue(*m_selectedColor) : QVariant();
}

void KRVColorButton::pickColor()
{
    const QColor start = m_selectedColor ? m_selectedColor->toQColor() : QColor(Qt::white);
    const QColor picked =
        QColorDialog::getColor(start, this, QString(), QColorDialog::ShowAlphaChannel);
    if (!picked.isValid())
        return;
    setSelectedColor(pf::Color::fromQColor(picked));
    emit colorPicked();
}

void KRVColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF swatch = QRectF(rect()).adjusted(3, 3, -3, -3);
    painter.fillRect(rect(), palette().button());
    if (m_selectedColor) {
        painter.fillRect(swatch, m_selectedColor->toQColor());
    } else {
        painter.fillRect(swatch, Qt::white);
        painter.setPen(QPen(Qt::red, 2));
        painter.drawLine(swatch.bottomLeft(), swatch.topRight());
    }
    painter.setPen(QPen(QColor::fromRgbF(0.5, 0.5, 0.5), 1));
    painter.drawRect(swatch);
}
