#pragma once

#include "resources/KRVManager.h"
#include "ui/controls/KRVArrayController.h"
#include "ui/controls/KRVPaletteController.h"
#include "ui/panels/KRVEditSheetWindow.h"

#include <QString>

#include <algorithm>
#include <memory>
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

// How a list editor shows the manager's items: the manager's own list, changed in place, or
// copies made when the content is set, written back by the editor on OK.
enum class KRVListContent { InPlace, Copies };

// An editor of a manager's list of items (line widths, dashes, hatches): its items controller
// shows the content's items or copies of them, and marks the document changed at each edit.
template <class Manager, class Item>
class KRVListEditSheetController : public KRVEditSheetController<Manager>,
                                   public KRVPaletteController {
public:
    explicit KRVListEditSheetController(QString title,
                                        KRVListContent mode = KRVListContent::InPlace)
        : KRVEditSheetController<Manager>(std::move(title)), m_mode(mode)
    {
        m_itemsController.setPaletteController(this);
    }

    KRVEditManager paletteEditManager() const override
    {
        return std::shared_ptr<KRVManager>(this->editManager());
    }

    void setContentObject(std::shared_ptr<Manager> manager)
    {
        KRVEditSheetController<Manager>::setContentObject(manager);
        m_editItems.clear();
        if (!manager) {
            m_itemsController.unbindContent();
            return;
        }
        if (m_mode == KRVListContent::InPlace) {
            m_itemsController.bindContentToEditManager();
            return;
        }
        KRVArrayController::Objects copies;
        for (const std::shared_ptr<Item>& item : manager->items()) {
            m_editItems.push_back(item->copy());
            copies.push_back(m_editItems.back());
        }
        m_itemsController.setContent(std::move(copies));
    }
    KRVArrayController& itemsController() { return m_itemsController; }
    // The copies, in the manager's order (none for an editor working in place).
    const std::vector<std::shared_ptr<Item>>& editItems() const { return m_editItems; }
    // Selects the entry that stands for the manager's item; none for an item not in the
    // manager (or none).
    void selectEntryOfItem(const std::shared_ptr<Item>& item)
    {
        const std::shared_ptr<Manager>& manager = this->editManager();
        m_itemsController.clearSelection();
        if (!manager || !item)
            return;
        const auto& items = manager->items();
        const auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end())
            return;
        if (m_mode == KRVListContent::InPlace)
            m_itemsController.setSelectedObject(item);
        else
            m_itemsController.setSelectedObject(m_editItems[std::size_t(found - items.begin())]);
    }

    // Writes each copy into the manager's item of the same position (writeBack).
    void applyEditPropertiesToItems(const std::vector<std::shared_ptr<Item>>& items)
    {
        for (std::size_t i = 0; i < items.size() && i < m_editItems.size(); ++i)
            writeBack(*items[i], *m_editItems[i]);
    }

protected:
    void applyEditProperties() override
    {
        if (const std::shared_ptr<Manager>& manager = this->editManager())
            applyEditPropertiesToItems(manager->items());
    }
    // What OK takes of a copy; nothing for an editor working in place.
    virtual void writeBack(Item&, const Item&) {}

private:
    KRVListContent m_mode;
    KRVArrayController m_itemsController;
    std::vector<std::shared_ptr<Item>> m_editItems;
};
