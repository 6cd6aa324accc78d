#include "view/KRVSectionTabView.h"

#include "geometry/KRVTolerances.h"
#include "platform/NotificationCenter.h"
#include "view/KRVTabViewItem.h"

#include <algorithm>

KRVSectionTabView::KRVSectionTabView() = default;

KRVSectionTabView::~KRVSectionTabView() = default;

void KRVSectionTabView::insertTabViewItem(const std::shared_ptr<KRVTabViewItem>& item,
                                          long position)
{
    if (!item || position < 0 || position > long(m_items.size()) ||
        indexOfTabViewItem(item.get()) != KRVNotFound)
        return;
    m_items.insert(m_items.begin() + position, item);
}

void KRVSectionTabView::addTabViewItem(const std::shared_ptr<KRVTabViewItem>& item)
{
    insertTabViewItem(item, long(m_items.size()));
}

void KRVSectionTabView::removeTabViewItem(const KRVTabViewItem* item)
{
    const long index = indexOfTabViewItem(item);
    if (index != KRVNotFound)
        m_items.erase(m_items.begin() + index);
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
    pf::NotificationCenter::defaultCenter().post(KRVReplaceTabViewItemNotification, this);
}
