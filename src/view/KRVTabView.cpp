/*
 * Joins a tab row, which holds the order and the selection, to the widgets that show it. Clicks,
 * double clicks and drops become calls on the row or named commands; the row's signals then refill
 * the bar, rebuild the overflow menu and move the marks. The row stays the only keeper of the
 * state, so nothing here changes the selection on its own. The view also watches two other widgets
 * through its event filter: the top window for its width, and the page view for the pointer.
 */
#include "view/KRVTabView.h"

#include "app/KRVAppDelegate.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSectionSegmentedControl.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVSegmentedControl.h"
#include "view/KRVTabViewItem.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

KRVTabView::KRVTabView(KRVDrawWindowController& window, QWidget* parent)
    : QWidget(parent), m_window(window)
{
    KRVSectionTabView& row = tabs();
    m_bar = new KRVSegmentedControl(this);
    m_sectionControl = new KRVSectionSegmentedControl(row, this);
    m_segmentPopUp = new QToolButton(this);
    m_segmentPopUp->setArrowType(Qt::DownArrow);
    m_segmentPopUp->setPopupMode(QToolButton::InstantPopup);
    m_segmentPopUp->hide();

    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->addWidget(m_sectionControl);
    barRow->addWidget(m_bar);
    barRow->addWidget(m_segmentPopUp);
    barRow->addStretch();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addLayout(barRow);

    connect(&row, &KRVSectionTabView::tabViewItemInserted, this,
            [this](KRVTabViewItem* item, long) { tabViewItemInserted(item); });
    connect(&row, &KRVSectionTabView::segmentsDidChange, this, &KRVTabView::changeSegmentMenu);
    connect(&row, &KRVSectionTabView::selectionDidChange, this, &KRVTabView::fitSelectedSegment);
    connect(m_bar, &KRVSegmentedControl::segmentClicked, this, &KRVTabView::actionSegmented);
    connect(m_bar, &KRVSegmentedControl::segmentDoubleClicked, this,
            &KRVTabView::segmentDoubleClicked);
    connect(m_bar, &KRVSegmentedControl::segmentDropped, &row,
            &KRVSectionTabView::replaceTabViewItemFrom);
    connect(m_sectionControl, &KRVSectionSegmentedControl::commandRequested, this,
            &KRVTabView::commandRequested);
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    // The menu control's commands and the double clicks both pass through this one signal. The
    // lambda holds the delegate by reference, so the shared delegate must outlive this view.
    connect(this, &KRVTabView::commandRequested, this,
            [&delegate](const QString& name) { delegate.changeCurrentCommandToCommandName(name); });

    for (const std::shared_ptr<KRVTabViewItem>& item : row.tabViewItems())
        tabViewItemInserted(item.get());
    changeSegmentMenu();
}

KRVTabView::~KRVTabView() = default;

KRVSectionTabView& KRVTabView::tabs() const
{
    return m_window.sectionTabView();
}

QMenu* KRVTabView::segmentPopUpMenu() const
{
    return m_segmentMenu;
}

void KRVTabView::setPageView(QWidget* pageView)
{
    // Without this, the former page view would go on sending its events to the filter.
    if (m_pageView)
        m_pageView->removeEventFilter(this);
    m_pageView = pageView;
    if (!pageView)
        return;
    // The stretch of 1 gives the page view the height that the bar row leaves.
    m_layout->addWidget(pageView, 1);
    pageView->installEventFilter(this);
    // Tabs that entered the row before there was a page view still have no views. For the others
    // the call changes nothing, because a tab builds its views once.
    for (const std::shared_ptr<KRVTabViewItem>& item : tabs().tabViewItems())
        tabViewItemInserted(item.get());
}

void KRVTabView::tabViewItemInserted(KRVTabViewItem* item)
{
    // Views wait for the page view they are shown in.
    if (item && m_pageView)
        item->setUpViewWithTabView(m_pageView);
}

void KRVTabView::changeSegmentMenu()
{
    const KRVSectionTabView& row = tabs();
    m_bar->setLabels(row.segmentLabels());
    // Later: the menu may be the one open now.
    if (m_segmentMenu)
        m_segmentMenu->deleteLater();
    // The old menu lives on until the event loop deletes it, so the pointer is cleared at once and
    // no later step can mark or hand out a menu about to go.
    m_segmentMenu = nullptr;
    if (row.segmentsDisplayFull()) {
        m_segmentPopUp->setMenu(nullptr);
        m_segmentPopUp->hide();
    } else {
        // The number of labels in the bar is also the index of the first tab without a segment:
        // with 3 labels and 5 tabs, the menu lists tabs 3 and 4.
        m_segmentMenu = segmentMenuFrom(row.segmentLabels().size());
        m_segmentPopUp->setMenu(m_segmentMenu);
        m_segmentPopUp->show();
    }
    // The new menu starts without a check mark, so the selection has to be shown again after each
    // rebuild.
    fitSelectedSegment();
}

QMenu* KRVTabView::segmentMenuFrom(long firstIndex)
{
    auto* menu = new QMenu(QStringLiteral("segmentMenu"), this);
    const auto& items = tabs().tabViewItems();
    for (long index = std::max(firstIndex, 0L); index < long(items.size()); ++index) {
        QAction* entry = menu->addAction(items[std::size_t(index)]->label());
        entry->setData(qlonglong(index));
        entry->setCheckable(true);
        // The index is fixed when the menu is built. It is right only while the row keeps its
        // order, so a changed row needs a new menu.
        connect(entry, &QAction::triggered, this, [this, index] { actionSegmented(index); });
    }
    return menu;
}

void KRVTabView::fitSelectedSegment()
{
    const long segment = tabs().selectedSegment();
    if (segment >= 0) {
        m_bar->setSelectedSegment(segment);
        // Menu items carry indexes from 0 up, so -1 matches none of them and clears every mark.
        setStateToSegmentMenuAtIndex(-1);
        return;
    }
    m_bar->selectSegmentWithLabel(QString());
    const std::shared_ptr<KRVTabViewItem> selected = tabs().selectedTabViewItem();
    // The selected tab has no segment, so its mark goes to the overflow menu, found by its index
    // in the whole row.
    setStateToSegmentMenuAtIndex(selected ? tabs().indexOfTabViewItem(selected.get()) : -1);
}

void KRVTabView::setStateToSegmentMenuAtIndex(long index)
{
    if (!m_segmentMenu)
        return;
    for (QAction* entry : m_segmentMenu->actions())
        entry->setChecked(entry->data().toLongLong() == index);
}

void KRVTabView::actionSegmented(long index)
{
    // The bar is not touched here: it follows when the row reports selectionDidChange.
    tabs().selectTabViewItemAtIndex(index);
}

void KRVTabView::segmentDoubleClicked(long index)
{
    emit commandRequested(index == 0 ? QStringLiteral("showDocumentValueEditPalette")
                                     : QStringLiteral("showSectionItemEditPalette"));
}

void KRVTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWidget* top = window();
    // The top window is certain only once the view is shown, and it can differ at a later showing
    // if the view was moved to another parent. The filter then moves along with it.
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    // Taken at every showing, since a resize that came before the filter was installed went
    // unseen.
    takeWindowWidth();
}

void KRVTabView::takeWindowWidth()
{
    // This is the width of the whole top window, not of this widget.
    tabs().setWindowWidth(double(window()->width()));
}

bool KRVTabView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow &&
        (event->type() == QEvent::Resize || event->type() == QEvent::WindowActivate))
        takeWindowWidth();
    if (watched == m_pageView && event->type() == QEvent::Enter)
        KRVAppDelegate::sharedAppDelegate().mouseEnteredFromTabView(&tabs());
    if (watched == m_pageView && event->type() == QEvent::Leave)
        KRVAppDelegate::sharedAppDelegate().mouseExitedFromTabView(&tabs());
    // The events are only observed: the base filter lets them pass on to the watched widget.
    return QWidget::eventFilter(watched, event);
}
