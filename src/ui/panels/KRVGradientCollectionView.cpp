#include "ui/panels/KRVGradientCollectionView.h"

#include "platform/ModalLoop.h"
#include "platform/StringTable.h"
#include "resources/KRVGradient.h"
#include "ui/panels/KRVGradientDragView.h"
#include "ui/panels/KRVGradientPanelController.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineF>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A press has to move this far (in points) before it drags the gradient out.
constexpr double collectionDragDistance = 3;

bool collectionOffersGradient(const QMimeData* data)
{
    return data && data->hasFormat(KRVGradient::dragType());
}

} // namespace

KRVGradientCollectionView::KRVGradientCollectionView(KRVGradientPanelController& panel,
                                                     QWidget* parent)
    : QWidget(parent), m_panel(panel)
{
    setObjectName(QStringLiteral("gradientCollection"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
}

int KRVGradientCollectionView::columns() const
{
    return std::max(1, (width() - 2 * margin) / cellSide);
}

long KRVGradientCollectionView::count() const
{
    return long(m_panel.itemsController().arrangedObjects().size());
}

QRect KRVGradientCollectionView::frameForItemAtIndex(long index) const
{
    const int column = int(index % columns());
    const int row = int(index / columns());
    const int inset = (cellSide - itemSide) / 2;
    return {margin + column * cellSide + inset, margin + row * cellSide + inset, itemSide,
            itemSide};
}

long KRVGradientCollectionView::indexOfItemAtPoint(QPointF point) const
{
    for (long i = count() - 1; i >= 0; --i)
        if (QRectF(frameForItemAtIndex(i)).contains(point))
            return i;
    return -1;
}

KRVGradientCollectionView::DropTarget
KRVGradientCollectionView::dropTargetAtPoint(QPointF point) const
{
    const long total = count();
    const int column = std::clamp(int((point.x() - margin) / cellSide), 0, columns() - 1);
    const int row = std::max(0, int((point.y() - margin) / cellSide));
    const long cell = long(row) * columns() + column;
    if (cell >= total)
        return {total, false};
    const QRect frame = frameForItemAtIndex(cell);
    // The middle half of a swatch takes the drop onto it; its sides go between.
    const double x = point.x() - frame.left();
    if (x >= itemSide * 0.25 && x <= itemSide * 0.75)
        return {cell, true};
    return {x < itemSide * 0.25 ? cell : cell + 1, false};
}

QSize KRVGradientCollectionView::sizeHint() const
{
    return {8 * cellSide + 2 * margin, 3 * cellSide + 2 * margin};
}

void KRVGradientCollectionView::reloadData()
{
    const long rows = (count() + columns() - 1) / columns();
    setMinimumHeight(int(std::max(1L, rows)) * cellSide + 2 * margin);
    update();
}

void KRVGradientCollectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reloadData();
}

void KRVGradientCollectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto arranged = m_panel.itemsController().arrangedObjects();
    const auto selected = m_panel.itemsController().selectionIndex();
    for (std::size_t i = 0; i < arranged.size(); ++i) {
        const auto gradient = std::dynamic_pointer_cast<KRVGradient>(arranged[i]);
        if (!gradient)
            continue;
        const QRect frame = frameForItemAtIndex(long(i));
        painter.drawImage(frame, gradient->gradientImage());
        painter.setPen(selected == i ? QPen(palette().highlight(), 2) : QPen(Qt::gray, 1));
        painter.drawRect(QRectF(frame).adjusted(-1, -1, 0, 0));
    }
}

void KRVGradientCollectionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        m_panel.applyEditGradientToSelectedShapes();
        return;
    }
    const long hit = indexOfItemAtPoint(event->position());
    KRVArrayController& items = m_panel.itemsController();
    // The same item (or empty space) again: the edits of the loaded copy are dropped.
    if (hit == m_gIndex)
        items.clearSelection();
    m_gIndex = hit;
    if (hit >= 0)
        items.setSelectionIndex(std::size_t(hit));
    else
        items.clearSelection();
    m_pressPoint = event->position();
    m_pressIndex = hit;
    update();
}

void KRVGradientCollectionView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPoint || m_pressIndex < 0 || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    if (QLineF(*m_pressPoint, event->position()).length() < collectionDragDistance)
        return;
    m_pressPoint.reset();
    if (!m_panel.canDragItemAtIndex(m_pressIndex))
        return;
    const auto arranged = m_panel.itemsController().arrangedObjects();
    const auto gradient = std::dynamic_pointer_cast<KRVGradient>(arranged[m_pressIndex]);
    auto data = std::make_unique<QMimeData>();
    data->setData(KRVGradient::dragType(), m_panel.dataOfItemAtIndex(m_pressIndex));
    KRVGradientDragView::startDrag(this, std::move(data), gradient->gradientImage(),
                                   Qt::CopyAction | Qt::MoveAction);
}

QMenu& KRVGradientCollectionView::contextMenu()
{
    if (!m_contextMenu) {
        m_contextMenu = new QMenu(QStringLiteral("gradientCollectionContextMenu"), this);
        m_contextMenu->addAction(
            pf::StringTable::localizedString(QStringLiteral("Delete"),
                                             QStringLiteral("LocalizableMenuName")),
            this, [this] { deleteAction(); });
    }
    return *m_contextMenu;
}

void KRVGradientCollectionView::deleteAction()
{
    if (m_menuIndex >= 0)
        m_panel.deleteItemAtIndex(m_menuIndex);
    m_menuIndex = -1;
}

void KRVGradientCollectionView::contextMenuEvent(QContextMenuEvent* event)
{
    m_menuIndex = indexOfItemAtPoint(event->pos());
    pf::execMenu(contextMenu(), event->globalPos(), *this);
}

void KRVGradientCollectionView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!collectionOffersGradient(event->mimeData()))
        return event->ignore();
    event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void KRVGradientCollectionView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!collectionOffersGradient(event->mimeData()))
        return event->ignore();
    event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void KRVGradientCollectionView::dropEvent(QDropEvent* event)
{
    const bool fromHere = event->source() == this;
    event->setDropAction(fromHere ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    if (!collectionOffersGradient(event->mimeData()))
        return;
    const DropTarget target = dropTargetAtPoint(event->position());
    m_panel.acceptDrop(event->mimeData()->data(KRVGradient::dragType()), target.index,
                       target.on ? KRVGradientPanelController::DropOperation::On
                                 : KRVGradientPanelController::DropOperation::Before,
                       fromHere);
}
