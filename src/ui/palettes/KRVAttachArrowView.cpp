#include "ui/palettes/KRVAttachArrowView.h"

#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVLineUnits.h"
#include "ui/panels/KRVAttachArrowPaletteController.h"

#include <QPainter>

KRVAttachArrowView::KRVAttachArrowView(QSize frameSize, QWidget* parent)
    : QWidget(parent), m_frameSize(frameSize)
{
    const double w = frameSize.width(), h = frameSize.height();
    setMinimumSize(frameSize);
    // The arrow is scaled first, then placed at the line's right end.
    m_transform.translateXBy(0.7 * w, 0.5 * h);
    m_transform.scaleBy(KRVPointsPerMillimetre);
    m_stroke.moveToPoint({0.2 * w, 0.5 * h});
    m_stroke.lineToPoint({0.7 * w, 0.5 * h});
    m_stroke.setLineCapStyle(pf::BezierPath::LineCapStyle::Butt);
    m_stroke.setLineWidth(2.0);
}

KRVAttachArrowView::~KRVAttachArrowView() = default;

void KRVAttachArrowView::bindFirstArrowValues(KRVAttachArrowPaletteController* controller)
{
    m_firstController = controller;
    update();
}

void KRVAttachArrowView::bindEndArrowValues(KRVAttachArrowPaletteController* controller)
{
    m_endController = controller;
    update();
}

void KRVAttachArrowView::arrowValuesChanged()
{
    if (m_firstController || m_endController)
        update();
}

void KRVAttachArrowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // y up from the bottom of the frame the view was made with.
    painter.translate(0, m_frameSize.height());
    painter.scale(1, -1);
    pf::GraphicsContext::Scope scope(painter, true);
    pf::Color::blackColor().set();
    pf::BezierPath line = m_stroke;
    line.stroke();
    std::optional<pf::BezierPath> arrow;
    if (m_firstController)
        arrow = m_firstController->firstArrowPathWithLineWidth(0, 0, 1.0);
    else if (m_endController)
        arrow = m_endController->endArrowPathWithLineWidth(0, 0, 1.0);
    if (arrow) {
        m_transform.concat();
        arrow->fill();
    }
}
