#include "view/KRVScrollView.h"

#include "view/KRVGraphicView.h"

#include "app/KRVAppDelegate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>
#include <typeinfo>

KRVScrollView::KRVScrollView(const QRect& frame, std::unique_ptr<KRVGraphicView> documentView,
                             QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setGeometry(frame);
    const bool plainGraphicView = documentView && typeid(*documentView) == typeid(KRVGraphicView);
    if (documentView) {
        m_documentView = documentView.get();
        documentView->setScrollView(this);
        setViewport(documentView.release());
    }
    setUpScrollView();
    if (plainGraphicView)
        m_backgroundColor = KRVAppDelegate::sharedAppDelegate().backGroundColor();
    // Lay the scroll bars and the viewport out now, not when first shown: the tab fits the
    // view to a rect before the window shows it.
    QResizeEvent resize(size(), QSize());
    QCoreApplication::sendEvent(this, &resize);
    m_clip.setViewportSize(viewport()->size());
    updateScrollBars();
}

KRVScrollView::~KRVScrollView() = default;

QLabel* KRVScrollView::makeField()
{
    auto* field = new QLabel(this);
    QFont font = field->font();
    font.setPointSizeF(10);
    field->setFont(font);
    field->setAutoFillBackground(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f));
    field->setPalette(palette);
    field->setFixedWidth(fieldWidth - 2);
    field->setContentsMargins(1, 0, 1, 0);
    field->setTextInteractionFlags(Qt::NoTextInteraction);
    return field;
}

void KRVScrollView::setUpScrollView()
{
    m_zoomField = makeField();
    m_scaleField = makeField();
    // Each right-aligned scroll bar widget goes left of those added before: the zoom
    // read-out at the right end, the scale read-out beside it.
    addScrollBarWidget(m_zoomField, Qt::AlignRight);
    addScrollBarWidget(m_scaleField, Qt::AlignRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void KRVScrollView::updateScrollBars()
{
    m_settingBars = true;
    horizontalScrollBar()->setRange(0, m_clip.horizontalMaximum());
    horizontalScrollBar()->setPageStep(std::max(1, m_clip.viewportSize().width()));
    horizontalScrollBar()->setValue(m_clip.horizontalValue());
    verticalScrollBar()->setRange(0, m_clip.verticalMaximum());
    verticalScrollBar()->setPageStep(std::max(1, m_clip.viewportSize().height()));
    verticalScrollBar()->setValue(m_clip.verticalValue());
    m_settingBars = false;
}

bool KRVScrollView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        m_clip.setViewportSize(viewport()->size());
        updateScrollBars();
    }
    // The graphic view paints and takes its input itself; what it leaves (a plain wheel
    // scroll) comes up to the scroll area as to any parent.
    return false;
}

void KRVScrollView::scrollContentsBy(int dx, int dy)
{
    if (m_settingBars)
        return;
    // Moved by the whole pixels the bars moved, so the picture on screen is shifted and only
    // the strips that come into view are drawn.
    const NSPoint origin = m_clip.boundsOrigin();
    m_clip.setBoundsOrigin({origin.x - dx / m_clip.zoom(), origin.y + dy / m_clip.zoom()});
    const NSPoint moved = m_clip.boundsOrigin();
    const double shiftX = (origin.x - moved.x) * m_clip.zoom();
    const double shiftY = (moved.y - origin.y) * m_clip.zoom();
    if (std::fabs(shiftX - dx) < 1e-6 && std::fabs(shiftY - dy) < 1e-6)
        viewport()->scroll(dx, dy);
    else
        viewport()->update();
}
