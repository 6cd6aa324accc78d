#include "ui/controls/KRVDrawerIndicatorButton.h"

#include <QPainter>

KRVDrawerIndicatorButton::KRVDrawerIndicatorButton(QWidget* parent) : QToolButton(parent)
{
    setText(QStringLiteral("…"));
}

void KRVDrawerIndicatorButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_cell.drawWithFrame(painter, rect());
}
