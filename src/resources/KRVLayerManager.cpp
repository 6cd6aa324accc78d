/*
 * Keeps a document's layers in order, with a current one known by its index, and announces changes
 * through notifications. Position carries meaning, since a layer's SXF code is its position plus
 * one. Inserting, moving and plain removal leave the index number as it is, and
 * deleteLayerItemAtIndex adjusts it. List edits and index changes drop the cached menu, which
 * itemsMenu() builds again when next asked. The list is stored as a positional array or in keyed
 * form.
 */
#include "resources/KRVLayerManager.h"

#include "app/KRVDocument.h"
#include "geometry/KRVTolerances.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVArchivedItems.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVResourceMenu.h"

#include <QMenu>

#include <iterator>

KRVLayerManager::KRVLayerManager() = default;

KRVLayerManager::~KRVLayerManager() = default;

std::shared_ptr<KRVLayerManager> KRVLayerManager::make()
{
    return std::make_shared<KRVLayerManager>();
}

void KRVLayerManager::post(const QString& name, const QVariantMap& userInfo) const
{
    pf::NotificationCenter::defaultCenter().post(name, pf::ObjectId(this), userInfo);
}

void KRVLayerManager::addLayerItem(ItemPointer item)
{
    insertLayerItem(std::move(item), layerItemCount());
}

void KRVLayerManager::insertLayerItem(ItemPointer item, int position)
{
    // A position equal to the count is valid and appends, which is how addLayerItem uses it.
    if (!item || position < 0 || position > layerItemCount())
        return;
    // Taken now because the item is moved into the list before the notification needs its name.
    const QString name = item->layerName();
    m_items.insert(std::next(m_items.begin(), position), std::move(item));
    m_itemsMenu.reset();
    post(KRVAddLayerItemDidChangeNotification, {{KRVNewLayerNameKey, name}});
    post(KRVLayerItemsDidChangeNotification);
}

void KRVLayerManager::removeLayerItemAtIndex(int position)
{
    if (position < 0 || position >= layerItemCount())
        return;
    // Copied before the erase, which may destroy the layer if the list was its last owner.
    const QString name = m_items[std::size_t(position)]->layerName();
    m_items.erase(std::next(m_items.begin(), position));
    m_itemsMenu.reset();
    post(KRVRemoveLayerItemDidChangeNotification, {{KRVRemoveLayerNameKey, name}});
    post(KRVLayerItemsDidChangeNotification);
}

void KRVLayerManager::deleteLayerItemAtIndex(int position)
{
    if (position < 0 || position >= layerItemCount())
        return;
    const int current = m_currentIndex;
    removeLayerItemAtIndex(position);
    // Keeps the same layer current when an earlier one goes: with 3 current, deleting 1 gives 2.
    // Deleting the current layer selects the one before it, but at index 0 the number stays and
    // now means the layer that followed.
    if (current >= position && current > 0)
        setCurrentLayerItemIndex(current - 1);
}

// Deletes nothing itself; it is for use after the deletions. Emptying the undo stack means that
// earlier steps can no longer be undone, and the document counts one more change.
void KRVLayerManager::layerItemsWereDeleted() const
{
    const auto owner = general();
    const auto document = owner ? owner->document() : nullptr;
    if (!document)
        return;
    if (pf::UndoManager* undo = document->undoManager())
        undo->removeAllActions();
    document->updateChangeCount(pf::UndoManager::Change::Done);
}

void KRVLayerManager::replaceLayerItemFromIndex(unsigned long from, unsigned long to)
{
    if (from >= m_items.size() || to > m_items.size())
        return;
    ItemPointer item = std::move(m_items[from]);
    m_items.erase(std::next(m_items.begin(), long(from)));
    // The target is a gap in the list as it was before the erase, so it shifts down by one when
    // the item came from before it. In A B C D, moving 1 to 4 inserts at 3 and gives A C D B;
    // moving 3 to 1 gives A D B C.
    const unsigned long target = from < to ? to - 1 : to;
    m_items.insert(std::next(m_items.begin(), long(target)), std::move(item));
    m_itemsMenu.reset();
    post(KRVLayerItemsDidChangeNotification);
}

void KRVLayerManager::setCurrentLayerItemIndex(int index)
{
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    m_itemsMenu.reset();
    post(KRVCurrentLayerDidChangeNotification);
}

KRVLayerManager::ItemPointer KRVLayerManager::layerItemAtIndex(long position) const
{
    if (position < 0 || position >= long(m_items.size()))
        return nullptr;
    return m_items[std::size_t(position)];
}

long KRVLayerManager::indexOfLayerItem(const KRVLayerItem* item) const
{
    // The item is compared by identity, not by name, and a null item ends the loop at once with
    // KRVNotFound.
    for (std::size_t i = 0; item && i < m_items.size(); ++i) {
        if (m_items[i].get() == item)
            return long(i);
    }
    return KRVNotFound;
}

KRVLayerManager::ItemPointer KRVLayerManager::layerItemFromName(const QString& name) const
{
    // If several layers share a name, the first in list order is returned.
    for (const ItemPointer& item : m_items) {
        if (item->layerName() == name)
            return item;
    }
    return nullptr;
}

long KRVLayerManager::sxfCodeOfLayerItem(const KRVLayerItem* item) const
{
    const long position = indexOfLayerItem(item);
    // KRVNotFound is passed on unchanged, since adding one would turn it into another number.
    return position == KRVNotFound ? KRVNotFound : position + 1;
}

KRVLayerManager::ItemPointer KRVLayerManager::layerItemAtSxfCode(qint64 code) const
{
    // Codes start at 1: with three layers, code 3 is index 2, while 0 and 4 give nullptr.
    if (code < 1 || code > qint64(m_items.size()))
        return nullptr;
    return m_items[std::size_t(code - 1)];
}

std::shared_ptr<QMenu> KRVLayerManager::itemsMenu()
{
    // Built on demand and kept until a change resets it; a caller still holding the earlier
    // pointer keeps the old menu.
    if (!m_itemsMenu)
        m_itemsMenu = createLayerItemsMenu();
    return m_itemsMenu;
}

std::shared_ptr<QMenu> KRVLayerManager::createLayerItemsMenu() const
{
    auto menu = std::make_shared<QMenu>();
    menu->setTitle(QStringLiteral("layerMenu"));
    for (const ItemPointer& item : m_items)
        KRVAddResourceMenuEntry(*menu, item->layerName(), QImage(), pf::objectVariant(item));
    return menu;
}

QVariantList KRVLayerManager::arrayOfArchiveManager()
{
    QVariantList entries;
    for (const ItemPointer& item : m_items)
        entries.append(QVariant(item->arrayOfArchiveLayerItem()));
    return {className(), QVariant(entries), QVariant(m_currentIndex)};
}

std::shared_ptr<KRVLayerManager> KRVLayerManager::unArchiveManagerFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    const std::shared_ptr<KRVLayerManager> manager = make();
    // Must come before the entries are read, because each layer finds its line width and dash
    // through this manager's general manager.
    manager->registerWithGeneral(general);
    // Layers are pushed straight into m_items, so no add notifications are posted while reading.
    const bool read = KRVReadArchivedItems(
        array, QStringLiteral("layers"), QStringLiteral("layer"),
        [&](const QVariant& entry, QString& itemError) {
            return KRVLayerItem::unArchiveLayerItemFromArray(entry, manager, itemError);
        },
        [&](ItemPointer item) { manager->m_items.push_back(std::move(item)); }, error);
    if (!read)
        return nullptr;
    // The index is optional: an array of two elements leaves the current index at its initial
    // value.
    if (array.size() > 2)
        manager->setCurrentLayerItemIndex(KRVArchiveIntValue(array[2]));
    return manager;
}

const pf::PropertyTable& KRVLayerManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVLayerManager>(KRVManager::staticPropertyTable())
            .property("currentLayerItemIndex", &KRVLayerManager::currentLayerItemIndex,
                      &KRVLayerManager::setCurrentLayerItemIndex);
    return table;
}

void KRVLayerManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), QStringLiteral("layer_manager_general"));
    coder.encodeObject(items(), QStringLiteral("layer_manager_items"));
    coder.encodeInt32(static_cast<qint32>(m_currentIndex),
                      QStringLiteral("layer_manager_currentIndex"));
}

void KRVLayerManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(
        coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("layer_manager_general")));
    m_items =
        coder.decodeArrayOfObjectsOfClass<KRVLayerItem>(QStringLiteral("layer_manager_items"));
    // Assigned directly, so reading an archive posts no change of the current layer.
    m_currentIndex = coder.decodeInt32(QStringLiteral("layer_manager_currentIndex"));
}

void KRVLayerManager::addItemCodingClasses(pf::CodingClasses& classes)
{
    // The name must equal the one KRVLayerItem::classNameForCoder returns, as it links the stored
    // class to this type.
    classes.add<KRVLayerItem>(QStringLiteral("KRVLayerItem"));
}
