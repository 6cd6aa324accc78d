#include "ui/panels/KRVTableView.h"

#include "platform/DragSession.h"
#include "ui/panels/KRVLayerPanelController.h"
#include "ui/panels/KRVLayerTableHeaderView.h"
#include "ui/panels/KRVLayerTableModel.h"

#include <QApplication>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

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
    // The table starts its drags and takes its drops itself. Drops reach it through its
    // viewport, which must accept them (switching the view's own drag and drop off would
    // refuse them there).
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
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
    // The panel has the keys only because it was clicked: the drawing's short-cuts work again
    // at once (not while the click's sheet or alert is up).
    KRVPanelController::returnKeyboardToDocumentWindow(*this);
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
    startRowDrag(row);
}

void KRVTableView::startRowDrag(int row)
{
    std::unique_ptr<QMimeData> data(m_controller->writeRows({row}));
    if (!data)
        return;
    // The row as it is shown follows the pointer, held where it was pressed.
    const QRect rowRect(0, rowViewportPosition(row), viewport()->width(),
                        QTableView::rowHeight(row));
    const QImage picture = viewport()->grab(rowRect).toImage();
    m_dragData = data.get();
    pf::DragSession::run(*this, std::move(data), picture, m_pressPoint - rowRect.topLeft(),
                         Qt::MoveAction, Qt::MoveAction);
    m_dragData = nullptr;
    setDropRow(-1);
}

const QObject* KRVTableView::dragSource(const QDropEvent& event) const
{
    // Qt names the widget a drag of this process started from; the data being dragged tells
    // the same, also for a drag run without the platform's (a test's).
    if (m_dragData && event.mimeData() == m_dragData)
        return this;
    return event.source();
}

void KRVTableView::setDropRow(int row)
{
    if (row == m_dropRow)
        return;
    m_dropRow = row;
    viewport()->update();
}

void KRVTableView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_dragRow = -1;
}

int KRVTableView::proposedDropRow(QPoint viewportPoint) const
{
    const int row = rowAt(viewportPoint.y());
    if (row < 0)
        return model()->rowCount();
    // On a row is above it, except near its lower edge, the gap below it: so the last row
    // can be passed when no space is left below it.
    const int below = rowViewportPosition(row) + QTableView::rowHeight(row) - viewportPoint.y();
    return below <= QTableView::rowHeight(row) / 4 ? row + 1 : row;
}

void KRVTableView::dragEnterEvent(QDragEnterEvent* event)
{
    // Whether a row is a place to drop on is asked as the drag moves.
    if (m_controller && dragSource(*event) == this && event->mimeData() &&
        event->mimeData()->hasFormat(KRVLayerPanelController::layerItemDragType())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KRVTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const int row = proposedDropRow(event->position().toPoint());
    const Qt::DropAction action =
        m_controller ? m_controller->validateDrop(event->mimeData(), dragSource(*event), row)
                     : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        setDropRow(-1);
        event->ignore();
        return;
    }
    setDropRow(row);
    event->setDropAction(action);
    event->accept();
}

void KRVTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropRow(-1);
    event->accept();
}

void KRVTableView::dropEvent(QDropEvent* event)
{
    setDropRow(-1);
    if (m_controller && m_controller->acceptDrop(event->mimeData(), dragSource(*event),
                                                 proposedDropRow(event->position().toPoint()))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KRVTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const int rows = model() ? model()->rowCount() : 0;
    if (m_dropRow < 0 || rows == 0)
        return;
    const int y = m_dropRow < rows
                      ? rowViewportPosition(m_dropRow)
                      : rowViewportPosition(rows - 1) + QTableView::rowHeight(rows - 1) - 1;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(QPoint(0, y), QPoint(viewport()->width(), y));
}
