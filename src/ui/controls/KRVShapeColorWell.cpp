#include "ui/controls/KRVShapeColorWell.h"

#include "ui/controls/KRVColorMatrix.h"
#include "ui/controls/KRVColorSwatchDrawing.h"
#include "ui/controls/KRVRectInVisibleFrame.h"
#include "ui/controls/KRVShapeColorCell.h"
#include "ui/controls/KRVShapeColorMatrixController.h"

#include <QMouseEvent>
#include <QPainter>

KRVShapeColorWell::KRVShapeColorWell(QWidget* parent) : KRVColorWell(parent) {}

void KRVShapeColorWell::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QWidget& window = KRVShapeColorMatrixController::sharedShapeColorMatrixController().myWindow();
    const QRect candidate(mapToGlobal(rect().center()), window.size());
    m_popUpTopLeft = KRVRectInVisibleFrame(screen(), candidate).topLeft();
    window.move(m_popUpTopLeft);
    window.show();
    window.raise();
    m_tracking = true;
    event->accept();
}

void KRVShapeColorWell::trackTo(QPointF globalPoint)
{
    KRVShapeColorMatrixController& controller =
        KRVShapeColorMatrixController::sharedShapeColorMatrixController();
    const QPointF point = globalPoint - QPointF(m_popUpTopLeft);
    KRVShapeColorCell& row = controller.colorPanelControl();
    KRVColorMatrix& grid = controller.colorMatrix();
    if (QRectF(row.geometry()).contains(point)) {
        grid.selectedColorByPoint(QPointF(0, 0));
        row.setSelected(true);
    } else if (QRectF(grid.geometry()).contains(point)) {
        row.setSelected(false);
        grid.selectedColorByPoint(point - QPointF(grid.pos()));
    } else {
        row.setSelected(false);
    }
}

void KRVShapeColorWell::mouseMoveEvent(QMouseEvent* event)
{
    if (m_tracking)
        trackTo(event->globalPosition());
    event->accept();
}

void KRVShapeColorWell::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_tracking = false;
    trackTo(event->globalPosition());
    KRVShapeColorMatrixController& controller =
        KRVShapeColorMatrixController::sharedShapeColorMatrixController();
    KRVShapeColorCell& row = controller.colorPanelControl();
    const bool toPanel = row.selected();
    row.setSelected(false);
    controller.myWindow().hide();
    event->accept();
    if (toPanel) {
        activate();
    } else {
        setColor(controller.colorMatrix().selectedColor());
        deactivate();
    }
}

void KRVShapeColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = rect();
    if (isActive())
        KRVDrawColorBevel(painter, frame, 0.6, 0.8);
    else
        KRVDrawColorBevel(painter, frame, 0.9, 0.7);
    KRVDrawColorSwatch(painter, frame.adjusted(3, 3, -3, -3), color(), isEnabled());
}
