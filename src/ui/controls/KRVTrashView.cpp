/*
 * Accepts table rows dragged onto a label and removes them. Entering with a row drag turns the
 * highlight on, and leaving or dropping turns it off. Which controller and row are meant is worked
 * out only at the drop, from the drag's mime data.
 */
#include "ui/controls/KRVTrashView.h"

#include "ui/controls/KRVDragArrayController.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPen>

KRVTrashView::KRVTrashView(QWidget* parent) : QLabel(parent)
{
    setAcceptDrops(true);
}

void KRVTrashView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void KRVTrashView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!KRVDragArrayController::isRowDrag(*event->mimeData())) {
        event->ignore();
        return;
    }
    setHighlighted(true);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void KRVTrashView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setHighlighted(false);
    QLabel::dragLeaveEvent(event);
}

void KRVTrashView::dropEvent(QDropEvent* event)
{
    long row = 0;
    KRVDragArrayController* source =
        KRVDragArrayController::controllerOfRow(*event->mimeData(), row);
    // The event is accepted only after the controller reports the removal, so a failed one is
    // ignored like a foreign drop.
    if (source && source->removeObjectAtArrangedObjectIndex(row)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    setHighlighted(false);
}

void KRVTrashView::paintEvent(QPaintEvent* event)
{
    if (m_highlighted) {
        // Its own painter ends before the picture is drawn: one painter at a time.
        QPainter painter(this);
        QPen ring(palette().color(QPalette::Highlight), 2);
        ring.setJoinStyle(Qt::MiterJoin);
        painter.setPen(ring);
        // The 2-wide pen is centred on its line; insetting by 1 keeps its outer half inside the
        // widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    QLabel::paintEvent(event);
}
