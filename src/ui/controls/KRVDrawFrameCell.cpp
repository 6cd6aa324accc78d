#include "ui/controls/KRVDrawFrameCell.h"

#include "ui/controls/KRVFlatPopUp.h"

#include <QComboBox>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The cell of one pop-up: it draws the frame and then the pop-up's title and arrow, in place of
// the pop-up's own drawing.
class FramedPopUp : public QObject {
public:
    explicit FramedPopUp(QComboBox& popUp) : QObject(&popUp), m_popUp(popUp)
    {
        popUp.installEventFilter(this);
        popUp.update();
    }

    KRVDrawFrameCell cell;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_popUp || event->type() != QEvent::Paint)
            return false;
        QPainter painter(&m_popUp);
        cell.drawWithFrame(painter, m_popUp.rect(), m_popUp.isEnabled());
        KRVDrawFlatPopUp(painter, m_popUp);
        return true;
    }

private:
    QComboBox& m_popUp;
};

constexpr double frameCellCornerRadius = 4;

QColor frameCellWhite(double level)
{
    return pf::Color::fromWhite(level).toQColor();
}

QPainterPath frameCellRoundedRect(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, frameCellCornerRadius, frameCellCornerRadius);
    return path;
}

} // namespace

void KRVDrawFrameCell::frameControl(QComboBox& popUp)
{
    if (!cellOfControl(popUp))
        new FramedPopUp(popUp);
}

const KRVDrawFrameCell* KRVDrawFrameCell::cellOfControl(const QWidget& control)
{
    for (const QObject* child : control.children())
        if (const auto* made = dynamic_cast<const FramedPopUp*>(child))
            return &made->cell;
    return nullptr;
}

void KRVDrawFrameCell::frameEveryPopUp(QWidget& window)
{
    for (QComboBox* popUp : window.findChildren<QComboBox*>())
        if (!popUp->isEditable())
            frameControl(*popUp);
}

KRVDrawFrameCell::Colors KRVDrawFrameCell::normalColors()
{
    return {
        pf::Color::fromWhite(0.82),
        pf::Color::fromWhite(0.46),
        {{0.0, frameCellWhite(0.95)}, {0.75, frameCellWhite(0.73)}, {1.0, frameCellWhite(0.76)}}};
}

KRVDrawFrameCell::Colors KRVDrawFrameCell::paleColors()
{
    return {pf::Color::fromWhite(0.75),
            pf::Color::fromWhite(0.65),
            {{0.0, frameCellWhite(0.85)}, {1.0, frameCellWhite(0.75)}}};
}

void KRVDrawFrameCell::drawWithFrame(QPainter& painter, const QRectF& frame, bool enabled) const
{
    const Colors colors = enabled ? normalColors() : paleColors();
    // The whole frame in the base colour shows as a line below the frame colour, which
    // stops one pixel short of the bottom.
    const QRectF upper(frame.x(), frame.y(), frame.width(), frame.height() - 1);
    const QRectF inner = upper.adjusted(1, 1, -1, -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(frameCellRoundedRect(frame), colors.base.toQColor());
    painter.fillPath(frameCellRoundedRect(upper), colors.frame.toQColor());
    QLinearGradient gradient(inner.topLeft(), inner.bottomLeft());
    gradient.setStops(colors.gradient);
    painter.fillPath(frameCellRoundedRect(inner), gradient);
    painter.restore();
}
