#include "ui/panels/KRVTableView.h"

#include "ui/panels/KRVLayerPanelController.h"
#include "ui/panels/KRVLayerTableHeaderView.h"
#include "ui/panels/KRVLayerTableModel.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

KRVTableView::KRVTableView(QWidget* parent) : QTableView(parent) {}

void KRVTableView::initLayerTable(KRVLayerPanelController& controller)
{
    m_controller = &controller;
    setModel(&controller.tableModel());
    auto* header = new KRVLayerTableHeaderView(this);
    header->setController(&controller);
    setHorizontalHeader(header);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setIconSize(QSize(12, 12));
    // Compact rows of a fixed height; the image columns are as wide as their marks with a
    // margin, the count as a few digits, and the name takes what is left.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    header->setFixedHeight(headerHeight);
    header->setMinimumSectionSize(markColumnWidth);
    for (int column = 0; column < model()->columnCount(); ++column) {
        const QString identifier = KRVLayerTableModel::columnIdentifier(column);
        if (identifier == QLatin1String("name")) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            setColumnWidth(column, identifier == QLatin1String("shapes") ? shapesColumnWidth
                                                                         : markColumnWidth);
        }
    }
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void KRVTableView::routeClick(QMouseEvent* event, int clickCount)
{
    event->accept();
    m_dragRow = -1;
    if (!m_controller || event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int column = columnAt(point.x());
    // Outside every column nothing happens.
    if (column < 0)
        return;
    const int row = rowAt(point.y());
    const QString identifier = KRVLayerTableModel::columnIdentifier(column);
    if (identifier == QLatin1String("name")) {
        if (clickCount < 2) {
            m_dragRow = row;
            m_pressPoint = point;
        } else {
            m_controller->editLayerItemAtRow(row);
        }
    }
    m_controller->clickedColumn(identifier, row);
}

void KRVTableView::mousePressEvent(QMouseEvent* event)
{
    routeClick(event, 1);
}

void KRVTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    routeClick(event, 2);
}

void KRVTableView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_dragRow < 0 || !(event->buttons() & Qt::LeftButton) || !m_controller ||
        (event->position().toPoint() - m_pressPoint).manhattanLength() <
            QApplication::startDragDistance())
        return;
    const int row = m_dragRow;
    m_dragRow = -1;
    QMimeData* data = m_controller->writeRows({row});
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void KRVTableView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_dragRow = -1;
}

int KRVTableView::proposedDropRow(QPoint viewportPoint) const
{
    const int row = rowAt(viewportPoint.y());
    return row < 0 ? model()->rowCount() : row;
}

void KRVTableView::dragEnterEvent(QDragEnterEvent* event)
{
    // Whether a row is a place to drop on is asked as the drag moves.
    if (m_controller && event->source() == this && event->mimeData() &&
        event->mimeData()->hasFormat(KRVLayerPanelController::layerItemDragType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KRVTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action =
        m_controller ? m_controller->validateDrop(event->mimeData(), event->source(),
                                                  proposedDropRow(event->position().toPoint()))
                     : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void KRVTableView::dropEvent(QDropEvent* event)
{
    if (m_controller && m_controller->acceptDrop(event->mimeData(), event->source(),
                                                 proposedDropRow(event->position().toPoint()))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}
