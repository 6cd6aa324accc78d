#include "ui/controls/KRVItemCell.h"

#include "platform/Color.h"

#include <QComboBox>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// A pop-up as the cell shows it: its title and arrow, in the button's text colour, without the
// bezel the style draws whatever the frame setting. It is drawn here rather than through a
// style sheet: a sheet on the pop-up reaches the list it opens too, whose current entry then
// reads white on light grey.
void drawFlatPopUp(QPainter& painter, const QComboBox& popUp)
{
    QStyleOptionComboBox option;
    option.initFrom(&popUp);
    option.editable = false;
    option.frame = false;
    option.subControls = QStyle::SC_ComboBoxEditField | QStyle::SC_ComboBoxArrow;
    option.currentText = popUp.currentText();
    option.currentIcon = popUp.itemIcon(popUp.currentIndex());
    option.iconSize = popUp.iconSize();
    const QPalette::ColorGroup group = popUp.isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QStyle& style = *popUp.style();
    painter.save();
    painter.setPen(option.palette.color(group, QPalette::ButtonText));
    style.drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, &popUp);
    QStyleOption arrow = option;
    arrow.rect =
        style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &popUp);
    style.drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, &popUp);
    painter.restore();
}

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
                drawFlatPopUp(painter, *popUp);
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
