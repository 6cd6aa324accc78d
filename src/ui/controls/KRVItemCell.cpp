#include "ui/controls/KRVItemCell.h"

#include "platform/Color.h"
#include "ui/controls/KRVFlatPopUp.h"

#include <QComboBox>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace {

// The cell of one control: it follows the mouse in and out of the control and draws the border
// before the control draws itself.
class ControlCell : public QObject {
public:
    explicit ControlCell(QWidget& control) : QObject(&control), m_control(control)
    {
        cell.setControlView(&control);
        control.setAttribute(Qt::WA_Hover);
        control.installEventFilter(this);
    }

    KRVItemCell cell;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_control)
            return false;
        switch (event->type()) {
        case QEvent::Enter:
            cell.mouseEntered();
            break;
        case QEvent::Leave:
            cell.mouseExited();
            break;
        case QEvent::Paint: {
            QPainter painter(&m_control);
            cell.drawWithFrame(painter, m_control.rect(), {.enabled = m_control.isEnabled()});
            if (const auto* popUp = qobject_cast<const QComboBox*>(&m_control)) {
                KRVDrawFlatPopUp(painter, *popUp);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QWidget& m_control;
};

} // namespace

void KRVItemCell::setShowsBorderOnlyWhileMouseInside(QWidget& control)
{
    if (cellOfControl(control))
        return;
    // A pop-up is drawn by its cell (its title and arrow only).
    if (auto* button = qobject_cast<QPushButton*>(&control))
        button->setFlat(true);
    new ControlCell(control);
}

const KRVItemCell* KRVItemCell::cellOfControl(const QWidget& control)
{
    for (const QObject* child : control.children())
        if (const auto* made = dynamic_cast<const ControlCell*>(child))
            return &made->cell;
    return nullptr;
}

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
