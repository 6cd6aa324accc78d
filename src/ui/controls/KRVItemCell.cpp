#include "ui/controls/KRVItemCell.h"

#include "platform/Color.h"

#include <QLinearGradient>
#include <QPainter>

void KRVItemCell::mouseEntered()
{
    m_showBorder = true;
    if (m_controlView)
        m_controlView->update();
}

void KRVItemCell::mouseExited()
{
    m_showBorder = false;
    if (m_controlView)
        m_controlView->update();
}

void KRVItemCell::drawWithFrame(QPainter& painter, const QRectF& frame,
                                const KRVCellState& state) const
{
    if (!m_showBorder || !state.enabled)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor gray = pf::Color::grayColor().toQColor();
    // The controls are drawn top down: the gradient runs from the top edge.
    QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, gray);
    painter.fillRect(frame, gradient);
    painter.setPen(QPen(gray, 1));
    painter.setBrush(Qt::NoBrush);
    // Aliased, a one-pixel pen on whole coordinates hangs right and down: inside the frame.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.restore();
}
