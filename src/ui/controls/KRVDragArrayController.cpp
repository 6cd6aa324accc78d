#include "ui/controls/KRVDragArrayController.h"

#include "platform/DragSession.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace {

// The live controllers by serial number: a dragged row names its controller by number, never
// by address, so that data from elsewhere cannot point us at memory.
std::vector<std::pair<quint64, KRVDragArrayController*>>& liveControllers()
{
    static std::vector<std::pair<quint64, KRVDragArrayController*>> controllers;
    return controllers;
}

quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

struct RowDrag {
    qint64 process = 0;
    quint64 controller = 0;
    long row = 0;
};

// "<process> <controller> <row>", all decimal; none for anything else.
std::optional<RowDrag> parseRowDrag(const QMimeData& data)
{
    if (!data.hasFormat(KRVDragArrayController::rowPboardType))
        return std::nullopt;
    const QByteArray bytes = data.data(KRVDragArrayController::rowPboardType);
    if (bytes.size() > 64)
        return std::nullopt;
    const QList<QByteArray> parts = bytes.split(' ');
    if (parts.size() != 3)
        return std::nullopt;
    bool okProcess = false, okController = false, okRow = false;
    RowDrag drag;
    drag.process = parts[0].toLongLong(&okProcess);
    drag.controller = parts[1].toULongLong(&okController);
    drag.row = parts[2].toLong(&okRow);
    if (!okProcess || !okController || !okRow)
        return std::nullopt;
    return drag;
}

} // namespace

const QString KRVDragArrayController::rowPboardType =
    QStringLiteral("application/x-tralm-table-row");

KRVDragArrayController::KRVDragArrayController(QObject* parent)
    : QObject(parent), m_serial(nextSerial())
{
    liveControllers().emplace_back(m_serial, this);
}

KRVDragArrayController::~KRVDragArrayController()
{
    auto& controllers = liveControllers();
    controllers.erase(std::remove_if(controllers.begin(), controllers.end(),
                                     [this](const auto& entry) { return entry.second == this; }),
                      controllers.end());
}

void KRVDragArrayController::setMyTable(QTableView* table)
{
    if (m_table)
        m_table->viewport()->removeEventFilter(this);
    m_table = table;
    if (!table)
        return;
    // The controller starts the drags and takes the drops itself: the view's own drag and drop
    // would carry the model's data and move rows by the dragged row, not the selected one.
    table->setDragEnabled(false);
    table->setAcceptDrops(true);
    table->viewport()->setAcceptDrops(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->viewport()->installEventFilter(this);
}

long KRVDragArrayController::rowCount() const
{
    return m_table && m_table->model() ? m_table->model()->rowCount() : 0;
}

std::optional<long> KRVDragArrayController::selectionIndex() const
{
    if (!m_table || !m_table->selectionModel())
        return std::nullopt;
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    long first = rows.front().row();
    for (const QModelIndex& index : rows)
        first = std::min<long>(first, index.row());
    return first;
}

Qt::DropAction KRVDragArrayController::validateDrop(long /*row*/, DropOperation operation) const
{
    return operation == DropOperation::Above ? Qt::MoveAction : Qt::IgnoreAction;
}

bool KRVDragArrayController::acceptDrop(long row)
{
    const std::optional<long> selected = selectionIndex();
    const long count = rowCount();
    if (!selected || *selected >= count || row < 0 || row > count)
        return false;
    const long from = *selected;
    // Dropped just above or just below itself: already in place.
    if (row == from || row == from + 1)
        return true;
    QAbstractItemModel* model = m_table->model();
    if (!model->moveRow(QModelIndex(), static_cast<int>(from), QModelIndex(),
                        static_cast<int>(row)))
        return false;
    const long to = from < row ? row - 1 : row;
    m_table->selectRow(static_cast<int>(to));
    return true;
}

QMimeData* KRVDragArrayController::pasteboardWriterForRow(long row) const
{
    auto* data = new QMimeData;
    data->setData(rowPboardType, QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
                                     QByteArray::number(m_serial) + ' ' + QByteArray::number(row));
    return data;
}

bool KRVDragArrayController::isRowDrag(const QMimeData& data)
{
    const std::optional<RowDrag> drag = parseRowDrag(data);
    return drag && drag->process == QCoreApplication::applicationPid();
}

KRVDragArrayController* KRVDragArrayController::controllerOfRow(const QMimeData& data, long& row)
{
    const std::optional<RowDrag> drag = parseRowDrag(data);
    if (!drag || drag->process != QCoreApplication::applicationPid())
        return nullptr;
    for (const auto& [serial, controller] : liveControllers())
        if (serial == drag->controller) {
            if (drag->row < 0 || drag->row >= controller->rowCount())
                return nullptr;
            row = drag->row;
            return controller;
        }
    return nullptr;
}

bool KRVDragArrayController::removeObjectAtArrangedObjectIndex(long row)
{
    if (row < 0 || row >= rowCount())
        return false;
    return m_table->model()->removeRow(static_cast<int>(row));
}

std::pair<long, KRVDragArrayController::DropOperation>
KRVDragArrayController::dropTarget(QPoint position) const
{
    const int row = m_table->rowAt(position.y());
    if (row < 0)
        return {rowCount(), DropOperation::Above};
    const QRect rect = m_table->visualRect(m_table->model()->index(row, 0));
    // Near a row's top or bottom edge is between rows, as the view's own drop marker says.
    const int margin = std::clamp(static_cast<int>(rect.height() / 5.5), 2, 12);
    if (position.y() - rect.top() < margin)
        return {row, DropOperation::Above};
    if (rect.bottom() - position.y() < margin)
        return {row + 1, DropOperation::Above};
    return {row, DropOperation::On};
}

void KRVDragArrayController::startDrag(long row)
{
    // Within the table a drop moves the row; a trash view removes it.
    pf::DragSession::run(*m_table, std::unique_ptr<QMimeData>(pasteboardWriterForRow(row)),
                         QImage(), QPoint(), Qt::MoveAction, Qt::IgnoreAction);
}

bool KRVDragArrayController::eventFilter(QObject* watched, QEvent* event)
{
    // Only the mouse and the drags matter here. Other events reach the filter while the table
    // is being destroyed (its children leave the viewport), when the table may no longer be
    // touched.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    if (!m_table || watched != m_table->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int row = m_table->rowAt(mouse->position().toPoint().y());
        if (mouse->button() == Qt::LeftButton && row >= 0) {
            m_pressedRow = row;
            m_pressPosition = mouse->position().toPoint();
        } else {
            m_pressedRow.reset();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_pressedRow && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - m_pressPosition).manhattanLength() >=
                QApplication::startDragDistance()) {
            const long row = *m_pressedRow;
            m_pressedRow.reset();
            startDrag(row);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressedRow.reset();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const auto [row, operation] = dropTarget(drag->position().toPoint());
        long draggedRow = 0;
        if (controllerOfRow(*drag->mimeData(), draggedRow) == this &&
            validateDrop(row, operation) == Qt::MoveAction) {
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const auto [row, operation] = dropTarget(drop->position().toPoint());
        long draggedRow = 0;
        if (controllerOfRow(*drop->mimeData(), draggedRow) == this &&
            validateDrop(row, operation) == Qt::MoveAction && acceptDrop(row)) {
            drop->setDropAction(Qt::MoveAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
