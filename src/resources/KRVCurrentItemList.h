#pragma once

#include "geometry/KRVTolerances.h"

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// The ordered items of a line width or dash manager with the position of the current item.
// Current position -1 means "by layer": a new shape takes the item of its own layer. Every
// list change keeps the current position on the item it designated, except that removing the
// current item makes the one before it current (and the first one, -1).
//
// Positions outside their range make a change do nothing; nothing here reports an error.
template <class Item> class KRVCurrentItemList {
public:
    using ItemPointer = std::shared_ptr<Item>;

    // The list itself; changing it directly leaves the current position as it is.
    std::vector<ItemPointer>& items() { return m_items; }
    const std::vector<ItemPointer>& items() const { return m_items; }
    long count() const { return static_cast<long>(m_items.size()); }

    long currentIndex() const { return m_currentIndex; }
    // Accepts -1 up to count - 1 and ignores anything else.
    void setCurrentIndex(long index)
    {
        if (index >= -1 && index < count())
            m_currentIndex = index;
    }
    // Any value, as a stored document gives it; one that designates no item gives no
    // current item.
    void setStoredCurrentIndex(long index) { m_currentIndex = index; }

    void add(ItemPointer item)
    {
        if (item)
            m_items.push_back(std::move(item));
    }

    // position 0 to count inclusive.
    void insert(ItemPointer item, long position)
    {
        if (!item || position < 0 || position > count())
            return;
        m_items.insert(std::next(m_items.begin(), position), std::move(item));
        if (m_currentIndex >= position)
            ++m_currentIndex;
    }

    void remove(long position)
    {
        if (!contains(position))
            return;
        m_items.erase(std::next(m_items.begin(), position));
        if (m_currentIndex >= position)
            --m_currentIndex;
    }

    // The item ends at position `to` of the list.
    void move(long from, long to)
    {
        if (!contains(from) || !contains(to) || from == to)
            return;
        ItemPointer item = std::move(m_items[std::size_t(from)]);
        m_items.erase(std::next(m_items.begin(), from));
        m_items.insert(std::next(m_items.begin(), to), std::move(item));
        if (m_currentIndex == from)
            m_currentIndex = to;
        else if (from < to && m_currentIndex > from && m_currentIndex <= to)
            --m_currentIndex;
        else if (from > to && m_currentIndex >= to && m_currentIndex < from)
            ++m_currentIndex;
    }

    // nullptr for a position outside the list.
    ItemPointer at(long position) const
    {
        return contains(position) ? m_items[std::size_t(position)] : nullptr;
    }
    ItemPointer current() const { return at(m_currentIndex); }

    // The position of that very item, KRVNotFound when it is not in the list.
    long indexOf(const Item* item) const
    {
        if (!item)
            return KRVNotFound;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].get() == item)
                return static_cast<long>(i);
        }
        return KRVNotFound;
    }

private:
    bool contains(long position) const { return position >= 0 && position < count(); }

    std::vector<ItemPointer> m_items;
    long m_currentIndex = 0;
};
