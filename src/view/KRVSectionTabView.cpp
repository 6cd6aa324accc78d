#include "view/KRVSectionTabView.h"

#include "geometry/KRVTolerances.h"
#include "platform/FontMetrics.h"
#include "platform/NotificationCenter.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double tabBarFontSize = 10.0;
constexpr double tabSegmentMargins = 21.5;
constexpr double tabBarSpaceWithoutWindow = 185.0;
constexpr double tabBarNarrowWindowWidth = 300.0;
constexpr double tabBarControlsWidth = 115.0;

} // namespace

KRVSectionTabView::KRVSectionTabView() = default;

KRVSectionTabView::~KRVSectionTabView() = default;

void KRVSectionTabView::insertTabViewItem(const std::shared_ptr<KRVTabViewItem>& item,
                                          long position)
{
    if (!item || position < 0 || position > long(m_items.size()) ||
        indexOfTabViewItem(item.get()) != KRVNotFound)
        return;
    m_items.insert(m_items.begin() + position, item);
    fitSegments();
    if (m_windowController)
        m_windowController->tabViewDidInsertTabViewItem(item, position);
}

void KRVSectionTabView::addTabViewItem(const std::shared_ptr<KRVTabViewItem>& item)
{
    insertTabViewItem(item, long(m_items.size()));
}

void KRVSectionTabView::removeTabViewItem(const KRVTabViewItem* item)
{
    const long index = indexOfTabViewItem(item);
    if (index != KRVNotFound) {
        const std::shared_ptr<KRVTabViewItem> removed = m_items[std::size_t(index)];
        m_items.erase(m_items.begin() + index);
        fitSegments();
        if (m_windowController)
            m_windowController->tabViewDidRemoveTabViewItem(removed);
    }
}

void KRVSectionTabView::removeAllTabViewItems()
{
    const std::vector<std::shared_ptr<KRVTabViewItem>> removed = std::move(m_items);
    m_items.clear();
    m_segmentLabels.clear();
    m_selectedItem.reset();
    if (m_windowController)
        for (const std::shared_ptr<KRVTabViewItem>& item : removed)
            m_windowController->tabViewDidRemoveTabViewItem(item);
}

void KRVSectionTabView::selectTabViewItem(const std::shared_ptr<KRVTabViewItem>& item)
{
    if (!item || indexOfTabViewItem(item.get()) == KRVNotFound)
        return;
    m_selectedItem = item;
    if (m_windowController)
        m_windowController->tabViewDidSelectTabViewItem(item);
}

void KRVSectionTabView::selectTabViewItemAtIndex(long index)
{
    if (index >= 0 && index < numberOfTabViewItems())
        selectTabViewItem(m_items[std::size_t(index)]);
}

void KRVSectionTabView::setSelectedTabViewItem(const std::shared_ptr<KRVTabViewItem>& item)
{
    m_selectedItem = item;
    if (m_windowController && item)
        m_windowController->tabViewDidSelectTabViewItem(item);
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
    m_items.insert(m_items.begin() + to, item);
    fitSegments();
    if (m_windowController) {
        m_windowController->tabViewDidRemoveTabViewItem(item);
        m_windowController->tabViewDidInsertTabViewItem(item, to);
        if (selectedTabViewItem() == item)
            m_windowController->tabViewDidSelectTabViewItem(item);
    }
    pf::NotificationCenter::defaultCenter().post(KRVReplaceTabViewItemNotification, this);
}

void KRVSectionTabView::setWindowWidth(std::optional<double> width)
{
    m_windowWidth = width;
    fitSegments();
}

double KRVSectionTabView::segmentSpace() const
{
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
        if (used > space)
            break;
        m_segmentLabels.append(label);
    }
}

double KRVSectionTabView::widthForString(const QString& label)
{
    static const pf::FontMetrics font(QStringLiteral("Osaka"), tabBarFontSize);
    double width = 0;
    if (font.isValid()) {
        for (const QPointF& advance : font.advances(font.glyphIndexes(label)))
            width += advance.x();
    }
    return std::floor(float(width)) + tabSegmentMargins;
}
