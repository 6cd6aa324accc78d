#pragma once

#include "resources/KRVManager.h"
#include "ui/controls/KRVArrayController.h"
#include "ui/controls/KRVPaletteController.h"
#include "ui/panels/KRVEditSheetWindow.h"
#include "ui/panels/KRVListRowDragging.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class QBoxLayout;
class QTableView;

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

// An editor of a manager's list of items (line widths, dashes, hatches, part items): its
// items controller shows the content's items or copies of them, and marks the document
// changed at each edit.
//
// Copies may also be added and removed. OK then writes each remaining copy back into the item
// it was made of, takes out the items whose copies were removed (unless they are in use by
// then, see refusalToRemove) and adds the new entries as items (applyListChanges). An item
// is removed only when nothing uses it: the user is told why not.
template <class Manager, class Item>
class KRVListEditSheetController : public KRVEditSheetController<Manager>,
                                   public KRVPaletteController {
public:
    using Items = std::vector<std::shared_ptr<Item>>;

    explicit KRVListEditSheetController(QString title,
                                        KRVListContent mode = KRVListContent::InPlace)
        : KRVEditSheetController<Manager>(std::move(title)), m_mode(mode)
    {
        m_itemsController.setPaletteController(this);
        if (mode == KRVListContent::Copies)
            m_itemsController.setRemovalTest([this](const pf::ObjectPointer& entry) {
                const std::shared_ptr<Item> item = originalOf(entry);
                const QString refusal = item ? refusalToRemove(*item) : QString();
                if (!refusal.isEmpty())
                    KRVArrayController::alertRefusal(refusal);
                return refusal.isEmpty();
            });
    }

    KRVEditManager paletteEditManager() const override
    {
        return std::shared_ptr<KRVManager>(this->editManager());
    }

    void setContentObject(std::shared_ptr<Manager> manager)
    {
        KRVEditSheetController<Manager>::setContentObject(manager);
        m_editItems.clear();
        m_originals.clear();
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
            m_originals.push_back(item);
            copies.push_back(m_editItems.back());
        }
        m_itemsController.setContent(std::move(copies));
    }
    KRVArrayController& itemsController() { return m_itemsController; }
    // The table's rows are reordered by dragging and the dragged entry removed on a trash
    // view at the end of the list's buttons (KRVAddRowDragging); the entries fixed in place
    // keep their places.
    void addRowDragging(QTableView& table, QBoxLayout& listButtons)
    {
        KRVAddRowDragging(m_itemsController, table, listButtons,
                          [this](const pf::ObjectPointer& entry) { return isFixedInPlace(entry); });
    }
    // The copies made when the content was set, in the manager's order (none for an editor
    // working in place); the list may since have lost some and gained new entries.
    const Items& editItems() const { return m_editItems; }
    // The manager's item the entry is a copy of; none for an entry added in the sheet, and
    // for an editor working in place.
    std::shared_ptr<Item> originalOf(const pf::ObjectPointer& entry) const
    {
        for (std::size_t i = 0; i < m_editItems.size(); ++i)
            if (entry && m_editItems[i] == entry)
                return m_originals[i];
        return nullptr;
    }
    // Selects the entry that stands for the manager's item; none for an item not in the
    // manager (or none).
    void selectEntryOfItem(const std::shared_ptr<Item>& item)
    {
        const std::shared_ptr<Manager>& manager = this->editManager();
        m_itemsController.clearSelection();
        if (!manager || !item)
            return;
        const auto& items = manager->items();
        if (std::find(items.begin(), items.end(), item) == items.end())
            return;
        if (m_mode == KRVListContent::InPlace) {
            m_itemsController.setSelectedObject(item);
            return;
        }
        for (std::size_t i = 0; i < m_originals.size(); ++i)
            if (m_originals[i] == item)
                m_itemsController.setSelectedObject(m_editItems[i]);
    }

protected:
    void applyEditProperties() override
    {
        const std::shared_ptr<Manager>& manager = this->editManager();
        if (!manager || m_mode == KRVListContent::InPlace)
            return;
        const KRVArrayController::Objects listed = m_itemsController.content();
        const auto isListed = [&listed](const pf::ObjectPointer& entry) {
            return std::find(listed.begin(), listed.end(), entry) != listed.end();
        };
        Items removed;
        for (std::size_t i = 0; i < m_editItems.size(); ++i) {
            if (isListed(m_editItems[i]))
                writeBack(*m_originals[i], *m_editItems[i]);
            else if (refusalToRemove(*m_originals[i]).isEmpty())
                removed.push_back(m_originals[i]);
        }
        Items added;
        for (const pf::ObjectPointer& entry : listed)
            if (!originalOf(entry))
                if (auto item = std::dynamic_pointer_cast<Item>(entry))
                    added.push_back(std::move(item));
        if (!removed.empty() || !added.empty())
            applyListChanges(*manager, removed, added);
        Items listedItems;
        for (const pf::ObjectPointer& entry : listed) {
            if (std::shared_ptr<Item> item = originalOf(entry))
                listedItems.push_back(std::move(item));
            else if (auto fresh = std::dynamic_pointer_cast<Item>(entry))
                listedItems.push_back(std::move(fresh));
        }
        applyListOrder(*manager, listedItems);
    }
    // Puts the manager's items in the order of the list (the items of the list once the
    // removals and additions are applied). Nothing here: such lists are not reordered.
    virtual void applyListOrder(Manager&, const Items&) {}
    // Moves each listed item to its place through the manager's index and move operations.
    template <class IndexOf, class Move>
    static void moveItemsIntoOrder(const Items& listed, IndexOf indexOf, Move move)
    {
        for (std::size_t to = 0; to < listed.size(); ++to) {
            const long from = indexOf(listed[to].get());
            if (from >= 0 && from != long(to))
                move(from, long(to));
        }
    }
    // Whether the entry keeps its place in the list (a standard width or dash); none do here.
    virtual bool isFixedInPlace(const pf::ObjectPointer&) const { return false; }
    // What OK takes of a copy; nothing for an editor working in place.
    virtual void writeBack(Item&, const Item&) {}
    // Why the item may not leave the list; empty when it may. Every item may here.
    virtual QString refusalToRemove(const Item&) { return QString(); }
    // Takes the removed items out of the manager's list and appends the added ones, in the
    // list's order. Nothing here.
    virtual void applyListChanges(Manager&, const Items&, const Items&) {}
    // A new entry's name: the first free one of the names the key gives the listed entries.
    QString newEntryName(const QString& nameKey) const
    {
        const KRVArrayController::Objects listed = m_itemsController.content();
        return KRVArrayController::firstFreeName([&](const QString& name) {
            return std::any_of(listed.begin(), listed.end(), [&](const pf::ObjectPointer& entry) {
                return entry && entry->valueForKeyPath(nameKey).toString() == name;
            });
        });
    }

private:
    KRVListContent m_mode;
    KRVArrayController m_itemsController;
    Items m_editItems;
    // The manager's item of each copy, by position in m_editItems.
    Items m_originals;
};
