#include "ui/panels/KRVLayerTableHeaderView.h"

#include "ui/panels/KRVLayerPanelController.h"
#include "ui/panels/KRVLayerTableModel.h"

#include <QMouseEvent>

KRVLayerTableHeaderView::KRVLayerTableHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setSortIndicatorShown(false);
}

void KRVLayerTableHeaderView::press(QMouseEvent* event, long clickCount)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_controller)
        return;
    const int column = logicalIndexAt(event->position().toPoint());
    if (column < 0)
        return;
    m_controller->clickedHeaderViewColumn(KRVLayerTableModel::columnIdentifier(column), clickCount);
    // As after a click on a row, the drawing takes the keys back.
    KRVPanelController::returnKeyboardToDocumentWindow(*this);
}

void KRVLayerTableHeaderView::mousePressEvent(QMouseEvent* event)
{
    press(event, 1);
}

void KRVLayerTableHeaderView::mouseDoubleClickEvent(QMouseEvent* event)
{
    press(event, 2);
}

void KRVLayerTableHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void KRVLayerTableHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
