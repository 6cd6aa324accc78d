/*
 * Keeps an ordered row of tabs and reports its changes two ways: by signals, and by direct calls
 * to the window controller when there is one. A change to the row or to the window's width leads
 * to fitSegments, which rebuilds the labels from the front of the row, so a segment's index is
 * also its tab's index. The row owns its tabs jointly with others, while the selection is a weak
 * pointer that reads as none once its tab is gone. Both ways of reordering post their notification
 * last, when the row already has its new order.
 */
#include "view/KRVSectionTabView.h"

#include "app/KRVDocument.h"
#include "geometry/KRVTolerances.h"
#include "platform/FontMetrics.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVLayoutTabViewItem.h"
#include "view/KRVTabViewItem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

constexpr double tabBarFontSize = 10.0;
constexpr double tabSegmentMargins = 21.5;
// Equals tabBarNarrowWindowWidth less tabBarControlsWidth (300 − 115), so the room does not jump
// as a window passes 300 points. Change the three together.
constexpr double tabBarSpaceWithoutWindow = 185.0;
constexpr double tabBarNarrowWindowWidth = 300.0;
constexpr double tabBarControlsWidth = 115.0;

} // namespace

KRVSectionTabView::KRVSectionTabView(KRVDrawWindowController* window) : m_window(window) {}

KRVSectionTabView::~KRVSectionTabView() = default;

std::shared_ptr<KRVTabViewItem> KRVSectionTabView::tabViewItemAtIndex(long index) const
{
    if (index < 0 || index >= numberOfTabViewItems())
        return nullptr;
    return m_items[std::size_t(index)];
}

void KRVSectionTabView::insertTabViewItem(const std::shared_ptr<KRVTabViewItem>& item,
                                          long position)
{
    // A position equal to the count is valid and appends. A tab may stand in the row only once,
    // since lookups by pointer stop at the first match.
    if (!item || position < 0 || position > long(m_items.size()) ||
        indexOfTabViewItem(item.get()) != KRVNotFound)
        return;
    m_items.insert(m_items.begin() + position, item);
    emit tabViewItemInserted(item.get(), position);
    fitSegments();
    if (m_window)
        m_window->tabViewDidInsertTabViewItem(item, position);
}

void KRVSectionTabView::addTabViewItem(const std::shared_ptr<KRVTabViewItem>& item)
{
    insertTabViewItem(item, long(m_items.size()));
}

void KRVSectionTabView::removeTabViewItem(const KRVTabViewItem* item)
{
    const long index = indexOfTabViewItem(item);
    if (index == KRVNotFound)
        return;
    // Held until the views let go of it.
    const std::shared_ptr<KRVTabViewItem> removed = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    emit tabViewItemRemoved(removed.get());
    if (m_window)
        m_window->tabViewDidRemoveTabViewItem(removed);
    // The labels are rebuilt only here, so code handling the removal signal above still reads the
    // old ones.
    fitSegments();
    // As a platform tab view does, the window goes on to the tab that took its place.
    if (selectedTabViewItem() == removed) {
        // The local pointer still holds the tab, which is why the weak selection could be compared
        // with it.
        m_selectedItem.reset();
        // In a row A, B, C, removing a selected C (index 2) leaves two tabs and min(2, 1) selects
        // B; removing a selected A selects B, now at index 0.
        if (m_items.empty())
            emit selectionDidChange();
        else
            selectTabViewItemAtIndex(std::min(index, numberOfTabViewItems() - 1));
    }
}

void KRVSectionTabView::removeAllTabViewItems()
{
    // Moved into a local, the tabs stay alive while each removal is announced, and listeners
    // already find the row empty and nothing selected.
    const std::vector<std::shared_ptr<KRVTabViewItem>> removed = std::move(m_items);
    m_items.clear();
    m_selectedItem.reset();
    for (const std::shared_ptr<KRVTabViewItem>& item : removed) {
        emit tabViewItemRemoved(item.get());
        if (m_window)
            m_window->tabViewDidRemoveTabViewItem(item);
    }
    m_segmentLabels.clear();
    emit segmentsDidChange();
    emit selectionDidChange();
}

void KRVSectionTabView::selectTabViewItem(const std::shared_ptr<KRVTabViewItem>& item)
{
    if (m_items.empty() || !item || indexOfTabViewItem(item.get()) == KRVNotFound)
        return;
    // Exactly the layout sheet's tab: the layout view draws with its own settings.
    if (typeid(*item) == typeid(KRVLayoutTabViewItem)) {
        if (m_window)
            m_window->disableAntiAndLineWidthButton();
        // Goes out with or without a window, and before m_selectedItem changes.
        postShowLayoutViewNotification();
    } else if (m_window) {
        m_window->enableAntiAndLineWidthButton();
    }
    m_selectedItem = item;
    emit selectionDidChange();
    // The window shows the tab's views and announces the new current view.
    if (m_window)
        m_window->tabViewDidSelectTabViewItem(item);
}

void KRVSectionTabView::selectTabViewItemAtIndex(long index)
{
    if (const std::shared_ptr<KRVTabViewItem> item = tabViewItemAtIndex(index))
        selectTabViewItem(item);
}

void KRVSectionTabView::postShowLayoutViewNotification()
{
    pf::NotificationCenter::defaultCenter().post(KRVShowLayoutViewNotification, this);
}

// Unlike selectTabViewItem, this neither checks that the tab is in the row nor touches the
// window's switches nor posts the layout notification. A null tab clears the selection, and the
// window is not told.
void KRVSectionTabView::setSelectedTabViewItem(const std::shared_ptr<KRVTabViewItem>& item)
{
    m_selectedItem = item;
    emit selectionDidChange();
    if (m_window && item)
        m_window->tabViewDidSelectTabViewItem(item);
}

long KRVSectionTabView::indexOfTabViewItem(const KRVTabViewItem* item) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [item](const auto& held) { return held.get() == item; });
    return it == m_items.end() ? KRVNotFound : long(it - m_items.begin());
}

long KRVSectionTabView::indexOfTabViewItemWithLabel(const QString& label) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&label](const auto& held) { return held->label() == label; });
    return it == m_items.end() ? KRVNotFound : long(it - m_items.begin());
}

void KRVSectionTabView::moveTabViewItem(long from, long to)
{
    const long count = long(m_items.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    const std::shared_ptr<KRVTabViewItem> item = m_items[from];
    m_items.erase(m_items.begin() + from);
    // Inserted after the erase, the tab ends up exactly at `to`: moving 0 to 2 in A, B, C, D gives
    // B, C, A, D.
    m_items.insert(m_items.begin() + to, item);
    fitSegments();
    if (m_window) {
        m_window->tabViewDidRemoveTabViewItem(item);
        m_window->tabViewDidInsertTabViewItem(item, to);
        if (selectedTabViewItem() == item)
            m_window->tabViewDidSelectTabViewItem(item);
    }
    pf::NotificationCenter::defaultCenter().post(KRVReplaceTabViewItemNotification, this);
}

void KRVSectionTabView::replaceTabViewItemFrom(long from, long to)
{
    const long count = long(m_items.size());
    if (from < 0 || from >= count || to < 0 || to > count)
        return;
    // The boundaries behind the taken tab move down by one.
    const long target = from < to ? to - 1 : to;
    // Both boundaries beside the tab mean no move: from 1, a drop at 1 or at 2 gives target 1.
    if (target == from)
        return;
    const std::shared_ptr<KRVTabViewItem> item = m_items[from];
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + target, item);
    // Must follow the insert, because selectTabViewItem ignores a tab that is not in the row.
    selectTabViewItem(item);
    fitSegments();
    if (const std::shared_ptr<KRVDocument> owner = document())
        owner->updateChangeCount(pf::UndoManager::Change::Done);
    pf::NotificationCenter::defaultCenter().post(KRVReplaceTabViewItemNotification, this);
}

void KRVSectionTabView::setWindowWidth(std::optional<double> width)
{
    m_windowWidth = width;
    fitSegments();
}

double KRVSectionTabView::segmentSpace() const
{
    // Written as a negated comparison so that a NaN width also gets the fixed room.
    if (!m_windowWidth || !(*m_windowWidth >= tabBarNarrowWindowWidth))
        return tabBarSpaceWithoutWindow;
    return *m_windowWidth - tabBarControlsWidth;
}

void KRVSectionTabView::fitSegments()
{
    m_segmentLabels.clear();
    const double space = segmentSpace();
    double used = 0;
    for (const std::shared_ptr<KRVTabViewItem>& item : m_items) {
        const QString label = item->label();
        used += widthForString(label);
        // Stops at the first label that does not fit, even if a later one would, because
        // selectedSegment relies on the labels matching the first tabs one for one. With 185
        // points and labels of 61.5 each, three fit (184.5) and the fourth (246) ends the loop.
        if (used > space)
            break;
        m_segmentLabels.append(label);
    }
    emit segmentsDidChange();
}

long KRVSectionTabView::selectedSegment() const
{
    const std::shared_ptr<KRVTabViewItem> item = selectedTabViewItem();
    const long index = item ? indexOfTabViewItem(item.get()) : KRVNotFound;
    return index != KRVNotFound && index < m_segmentLabels.size() ? index : -1;
}

double KRVSectionTabView::widthForString(const QString& label)
{
    static const pf::FontMetrics font(QStringLiteral("Osaka"), tabBarFontSize);
    double width = 0;
    // Without a usable font the text counts as zero wide, and each label takes just the margins.
    if (font.isValid()) {
        for (const QPointF& advance : font.advances(font.glyphIndexes(label)))
            width += advance.x();
    }
    // Narrowing to float before rounding down can change the result: a sum of 40.99999999 becomes
    // 41 and gives 62.5, where double precision would give 61.5.
    return std::floor(float(width)) + tabSegmentMargins;
}

std::shared_ptr<KRVDocument> KRVSectionTabView::document() const
{
    // The first tab that leads to a document decides; tabs with no section, or whose section has
    // no manager, are passed over.
    for (const std::shared_ptr<KRVTabViewItem>& item : m_items) {
        const std::shared_ptr<KRVSectionItem> section = item->sectionItem();
        const std::shared_ptr<KRVGeneralManager> general =
            section ? section->generalManager() : nullptr;
        if (const std::shared_ptr<KRVDocument> owner = general ? general->document() : nullptr)
            return owner;
    }
    return nullptr;
}
