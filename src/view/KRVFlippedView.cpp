/*
 * Keeps a child widget lying over a rect of the graphic view while that view scrolls, zooms or
 * changes size. The frame in display coordinates is the lasting value; the pixel geometry is
 * worked out from it again whenever the frame, the parent or the parent's picture changes. An
 * event filter on the parent reports its paints and resizes.
 */
#include "view/KRVFlippedView.h"

#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVTabViewItem.h"

#include <QEvent>
#include <QResizeEvent>

KRVFlippedView::KRVFlippedView(NSRect frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    placeInView();
}

void KRVFlippedView::setFrame(NSRect frame)
{
    m_frame = frame;
    placeInView();
}

void KRVFlippedView::setDocumentView(QWidget* view)
{
    if (!view)
        return;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
}

QWidget* KRVFlippedView::documentView() const
{
    for (QObject* child : children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            return widget;
    return nullptr;
}

void KRVFlippedView::setNewFrameSize(NSSize size)
{
    // A frame at (10, 20) of 100 × 50 given the size 60 × 80 moves to (50, −10): the right edge
    // stays at 110 and the top at 70.
    setFrame({{m_frame.origin.x + m_frame.size.width - size.width,
               m_frame.origin.y + m_frame.size.height - size.height},
              size});
}

void KRVFlippedView::placeInView()
{
    auto* view = qobject_cast<KRVGraphicView*>(parentWidget());
    const KRVClipView* clip = view ? view->clipView() : nullptr;
    if (!clip)
        return;
    // Rounding outwards makes the widget cover every pixel the frame touches.
    const QRect pixels = clip->viewportRectFromView(m_frame).toAlignedRect();
    // Placement runs on each paint of the parent, and moving a child causes another paint; the
    // comparison ends that circle.
    if (pixels != geometry())
        setGeometry(pixels);
}

// The view scrolls and zooms by redrawing: the holder follows it then.
bool KRVFlippedView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedParent &&
        (event->type() == QEvent::Paint || event->type() == QEvent::Resize))
        placeInView();
    // False lets the parent go on to handle its own event.
    return false;
}

bool KRVFlippedView::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        if (m_watchedParent)
            m_watchedParent->removeEventFilter(this);
        m_watchedParent = parentWidget();
        if (m_watchedParent)
            m_watchedParent->installEventFilter(this);
        placeInView();
    }
    return QWidget::event(event);
}

void KRVFlippedView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (QWidget* view = documentView())
        view->setGeometry(rect());
}
