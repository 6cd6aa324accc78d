#pragma once

#include "ui/panels/KRVEditSheetWindow.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A resource editor as the sheet commands use it: the object it edits (its content, none
// between sheets) and its window.
template <class Content> class KRVEditSheetController : public KRVEditSheetWindow {
public:
    using KRVEditSheetWindow::KRVEditSheetWindow;

    const std::shared_ptr<Content>& contentObject() const { return m_content; }
    void setContentObject(std::shared_ptr<Content> content) { m_content = std::move(content); }
    // The manager or item being edited: the content.
    const std::shared_ptr<Content>& editManager() const { return m_content; }

private:
    std::shared_ptr<Content> m_content;
};

// The items of the list a list editor shows, the edited manager's items in their order, and
// the one selected in it.
template <class Item> class KRVItemsController {
public:
    const std::vector<std::shared_ptr<Item>>& arrangedObjects() const { return m_items; }
    void setArrangedObjects(std::vector<std::shared_ptr<Item>> items)
    {
        m_items = std::move(items);
        m_selection.reset();
    }
    // None when nothing is selected.
    std::shared_ptr<Item> selectedObject() const
    {
        return m_selection ? m_items[*m_selection] : nullptr;
    }
    const std::optional<std::size_t>& selectionIndex() const { return m_selection; }
    // An item not in the list (or none) leaves nothing selected.
    void setSelectedObject(const std::shared_ptr<Item>& item)
    {
        const auto found = std::find(m_items.begin(), m_items.end(), item);
        if (item && found != m_items.end())
            m_selection = std::size_t(found - m_items.begin());
        else
            m_selection.reset();
    }
    void setSelectionIndex(std::size_t index)
    {
        if (index < m_items.size())
            m_selection = index;
    }

private:
    std::vector<std::shared_ptr<Item>> m_items;
    std::optional<std::size_t> m_selection;
};

// An editor of a manager's list of items (line widths, dashes, hatches): its items controller
// shows the content's items.
template <class Manager, class Item>
class KRVListEditSheetController : public KRVEditSheetController<Manager> {
public:
    using KRVEditSheetController<Manager>::KRVEditSheetController;

    void setContentObject(std::shared_ptr<Manager> manager)
    {
        m_itemsController.setArrangedObjects(manager ? manager->items()
                                                     : std::vector<std::shared_ptr<Item>>());
        KRVEditSheetController<Manager>::setContentObject(std::move(manager));
    }
    KRVItemsController<Item>& itemsController() { return m_itemsController; }

private:
    KRVItemsController<Item> m_itemsController;
};
