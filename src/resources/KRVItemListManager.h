#pragma once

#include "resources/KRVCurrentItemList.h"
#include "resources/KRVManager.h"

#include <memory>
#include <vector>

class KRVDashItem;
class KRVHatchItem;
class KRVLineWidthItem;

// A manager of an ordered list of items with a current one (line widths, dashes, hatches):
// the list, the current index, and the keyed form: owner, items and current index under the
// kind's keys ("dash_manager_general", "dash_manager_items", "dash_manager_currentIndex");
// the manager does not register itself.
template <class Item> class KRVItemListManager : public KRVManager {
public:
    using ItemPointer = std::shared_ptr<Item>;

    std::vector<ItemPointer>& items() { return m_list.items(); }
    const std::vector<ItemPointer>& items() const { return m_list.items(); }
    long currentIndex() const { return m_list.currentIndex(); }

    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

protected:
    // The keys begin with the prefix ("dash_manager").
    explicit KRVItemListManager(const char* keyPrefix) : m_keyPrefix(keyPrefix) {}

    KRVCurrentItemList<Item> m_list;

private:
    QString codingKey(const char* name) const;

    const char* m_keyPrefix;
};

extern template class KRVItemListManager<KRVDashItem>;
extern template class KRVItemListManager<KRVHatchItem>;
extern template class KRVItemListManager<KRVLineWidthItem>;
