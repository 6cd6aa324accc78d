/*
 * Keeps a document's part items in an ordered list and converts that list to and from a positional
 * array and a keyed archive. Array reading starts in unArchiveManagerFromArray, which stores the
 * raw entries and hands them one at a time to KRVPartItem through readItemOnTheWay. While an item
 * is being built, partItemForReadingName can re-enter that path for an entry further down. This
 * reading and addedCopyOfPartItem share m_namesBeingRead as a stack, by which circles and
 * excessive depth are detected. Adding and reading use shared_from_this, so a shared_ptr has to
 * own the manager first.
 */
#include "resources/KRVPartItemManager.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVArchivedItems.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVResourceMenu.h"
#include "shapes/KRVShapeCodingClasses.h"

#include <QMenu>
#include <QScopedValueRollback>

namespace {

const QString partItemManagerGeneralKey = QStringLiteral("partItem_manager_general");
const QString partItemManagerItemsKey = QStringLiteral("partItem_manager_items");
const QString partItemManagerCurrentIndexKey = QStringLiteral("partItem_manager_currentIndex");

// The name a raw item array starts with; none for anything else.
std::optional<QString> rawItemName(const QVariant& entry)
{
    // A missing name is std::nullopt rather than an empty string: nullopt compares unequal to any
    // QString, so the lookups by name pass such entries over even when asked for an empty name.
    if (!KRVArchiveIsArray(entry))
        return std::nullopt;
    const QVariantList array = entry.toList();
    if (array.isEmpty() || !KRVArchiveIsString(array[0]))
        return std::nullopt;
    return array[0].toString();
}

QString circleText(const QStringList& names, const QString& closing)
{
    // Cuts off the names that lead up to the circle. With names A, B, C and closing B, indexOf
    // gives 1, mid keeps B, C, and the appended B closes the text as "B" → "C" → "B". A closing
    // name that is not in the list keeps the whole list.
    const qsizetype from = names.indexOf(closing);
    QStringList circle = names.mid(from < 0 ? 0 : from);
    circle.append(closing);
    for (QString& name : circle)
        name = QStringLiteral("\"%1\"").arg(name);
    return circle.join(QStringLiteral(" → "));
}

} // namespace

KRVPartItemManager::KRVPartItemManager() = default;

std::shared_ptr<KRVPartItemManager> KRVPartItemManager::make()
{
    return std::make_shared<KRVPartItemManager>();
}

KRVPartItemManager::~KRVPartItemManager() = default;

void KRVPartItemManager::addPartItem(ItemPointer item)
{
    if (!item)
        return;
    item->setManager(std::static_pointer_cast<KRVPartItemManager>(shared_from_this()));
    m_items.push_back(std::move(item));
}

void KRVPartItemManager::insertPartItem(ItemPointer item, long index)
{
    if (!item || index < 0 || index > long(m_items.size()))
        return;
    item->setManager(std::static_pointer_cast<KRVPartItemManager>(shared_from_this()));
    m_items.insert(m_items.begin() + index, std::move(item));
}

void KRVPartItemManager::removePartItemAtIndex(long index)
{
    if (index < 0 || index >= long(m_items.size()))
        return;
    m_items.erase(m_items.begin() + index);
}

void KRVPartItemManager::removePartItem(const KRVPartItem* item)
{
    removePartItemAtIndex(indexOfPartItem(item));
}

void KRVPartItemManager::movePartItemAtIndex(long from, long to)
{
    const long count = long(m_items.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    // Taken out first, so `to` counts positions in the shortened list: moving 0 to 2 in A, B, C, D
    // leaves B, C, D and then gives B, C, A, D. A `to` of count - 1 is then the end iterator,
    // which insert accepts as an append.
    ItemPointer item = std::move(m_items[std::size_t(from)]);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(item));
}

KRVPartItemManager::ItemPointer KRVPartItemManager::partItemAtIndex(long index) const
{
    if (index < 0 || index >= long(m_items.size()))
        return nullptr;
    return m_items[std::size_t(index)];
}

KRVPartItemManager::ItemPointer KRVPartItemManager::partItemFromName(const QString& name) const
{
    for (const ItemPointer& item : m_items) {
        if (item && item->partName() == name)
            return item;
    }
    return nullptr;
}

long KRVPartItemManager::indexOfPartItem(const KRVPartItem* item) const
{
    if (!item)
        return KRVNotFound;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == item)
            return long(i);
    }
    return KRVNotFound;
}

void KRVPartItemManager::setOnTheWayArray(std::optional<QVariantList> array)
{
    m_onTheWayArray = std::move(array);
    // The recorded positions belong to the previous array; if kept, they would make the reading
    // loop skip entries of a new one.
    m_readOnTheWay.clear();
}

std::optional<QVariantList> KRVPartItemManager::onTheWayObjectFromName(const QString& name) const
{
    if (!m_onTheWayArray)
        return std::nullopt;
    for (const QVariant& entry : *m_onTheWayArray) {
        if (rawItemName(entry) == name)
            return entry.toList();
    }
    return std::nullopt;
}

std::unique_ptr<QMenu> KRVPartItemManager::itemsMenu() const
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("partMenu"));
    long tag = 0;
    for (const ItemPointer& item : m_items) {
        if (item)
            KRVAddResourceMenuEntry(*menu, item->partName(), QImage(), pf::objectVariant(item),
                                    tag);
        // Counts null slots too, so the tag stays the list index: A, null, B gives tags 0 and 2.
        ++tag;
    }
    return menu;
}

void KRVPartItemManager::usedColorToDictionaryFromPartItemsAtGeneral(KRVGeneralManager& general,
                                                                     QVariantMap& dictionary) const
{
    for (const ItemPointer& item : m_items) {
        if (item)
            item->checkUsedColorHasPartInShapesAtGeneral(general, dictionary);
    }
}

// Needs m_onTheWayArray to be set and the index to lie within it, as neither is checked. The item
// is returned without being added to the list, which is left to the caller.
KRVPartItemManager::ItemPointer KRVPartItemManager::readItemOnTheWay(qsizetype index,
                                                                     QString& error)
{
    const QVariant entry = m_onTheWayArray->at(index);
    const QString name = rawItemName(entry).value_or(QString());
    if (m_namesBeingRead.contains(name)) {
        // Both strings go into one arg call, which substitutes in a single pass, so a "%2" inside
        // an item name is not taken for a placeholder.
        error = QStringLiteral("the part item %1 places itself: %2")
                    .arg(QStringLiteral("\"%1\"").arg(name), circleText(m_namesBeingRead, name));
        return nullptr;
    }
    // Tested before the append, so up to 256 names can be open and the next one is refused. The
    // limit bounds the call stack, since each forward reference nests another call of this method.
    if (m_namesBeingRead.size() >= maximumReadingDepth) {
        error = QStringLiteral("part items refer forward to each other deeper than %1")
                    .arg(maximumReadingDepth);
        return nullptr;
    }
    // Marked before its shapes are read: the item's own raw array is never read twice.
    m_readOnTheWay.insert(index);
    // Building the item can lead back to partItemForReadingName, which looks in this list, so the
    // name has to be there beforehand. It is removed on success and failure alike, which restores
    // the list for the enclosing item.
    m_namesBeingRead.append(name);
    ItemPointer item = KRVPartItem::unArchivePartItemFromArray(
        entry, std::static_pointer_cast<KRVPartItemManager>(shared_from_this()), error);
    m_namesBeingRead.removeLast();
    return item;
}

KRVPartItemManager::ItemPointer KRVPartItemManager::partItemForReadingName(const QString& name,
                                                                           QString& error)
{
    // With the error left empty, a nullptr means that no item of the name was found; a refused one
    // comes with a text.
    error.clear();
    if (ItemPointer item = partItemFromName(name))
        return item;
    if (!m_onTheWayArray)
        return nullptr;
    // An item still being read has not been added to m_items, so the search above misses it and
    // the circle shows here.
    if (m_namesBeingRead.contains(name)) {
        error = QStringLiteral("the part item %1 places itself: %2")
                    .arg(QStringLiteral("\"%1\"").arg(name), circleText(m_namesBeingRead, name));
        return nullptr;
    }
    for (qsizetype i = 0; i < m_onTheWayArray->size(); ++i) {
        if (rawItemName(m_onTheWayArray->at(i)) != name)
            continue;
        ItemPointer item = readItemOnTheWay(i, error);
        if (!item) {
            if (error.isEmpty())
                error = QStringLiteral("the part item \"%1\" cannot be read").arg(name);
            return nullptr;
        }
        // Added before the item that names it, which is still being built: if A comes first in the
        // array and places B, the list ends up as B, A.
        addPartItem(item);
        return item;
    }
    return nullptr;
}

KRVPartItemManager::ItemPointer
KRVPartItemManager::addedCopyOfPartItem(const QString& name, const KRVPartItemManager& source,
                                        QString& error)
{
    error.clear();
    // This list is not searched for the name, so a copy is added even when it already holds such
    // an item.
    const ItemPointer original = source.partItemFromName(name);
    if (!original)
        return nullptr;
    if (m_namesBeingRead.contains(name)) {
        error = QStringLiteral("the part item %1 places itself: %2")
                    .arg(QStringLiteral("\"%1\"").arg(name), circleText(m_namesBeingRead, name));
        return nullptr;
    }
    if (m_namesBeingRead.size() >= maximumReadingDepth) {
        error = QStringLiteral("part items refer to each other deeper than %1")
                    .arg(maximumReadingDepth);
        return nullptr;
    }
    m_namesBeingRead.append(name);
    // The original goes through its archive array, and this manager is passed along, so that names
    // in the copy are resolved here and not in the source.
    ItemPointer item = KRVPartItem::unArchivePartItemFromArray(
        QVariant(original->arrayOfArchivePartItem()),
        std::static_pointer_cast<KRVPartItemManager>(shared_from_this()), error);
    m_namesBeingRead.removeLast();
    if (!item)
        return nullptr;
    addPartItem(item);
    return item;
}

QVariantList KRVPartItemManager::arrayOfArchiveManager()
{
    QVariantList entries;
    for (const ItemPointer& item : m_items) {
        if (item)
            entries.append(QVariant(item->arrayOfArchivePartItem()));
    }
    // The entry list is wrapped in a QVariant to stay one nested element, and qint64 gives the
    // index the same width on platforms where long has 32 bits.
    return {className(), QVariant(entries), QVariant(qint64(m_currentIndex))};
}

std::shared_ptr<KRVPartItemManager> KRVPartItemManager::unArchiveManagerFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    const std::shared_ptr<KRVPartItemManager> manager = make();
    manager->registerWithGeneral(general);
    const std::optional<QVariantList> entries =
        KRVArchivedItemEntries(array, QStringLiteral("part items"), error);
    if (!entries)
        return nullptr;
    manager->setOnTheWayArray(*entries);
    bool read = true;
    for (qsizetype i = 0; i < entries->size() && read; ++i) {
        // Read already, when a part of an earlier item named it.
        if (manager->m_readOnTheWay.contains(i))
            continue;
        QString itemError;
        const ItemPointer item = manager->readItemOnTheWay(i, itemError);
        if (!item) {
            error = QStringLiteral("part item %1: %2").arg(i).arg(itemError);
            read = false;
            break;
        }
        manager->addPartItem(item);
    }
    // Done on success and failure alike: while the array is set, partItemForReadingName would go
    // on reading raw entries.
    manager->setOnTheWayArray(std::nullopt);
    manager->m_namesBeingRead.clear();
    if (!read) {
        // Nothing of a refused list stays with the document.
        manager->m_items.clear();
        return nullptr;
    }
    if (array.size() > 2)
        manager->m_currentIndex = KRVArchiveIntValue(array[2]);
    return manager;
}

void KRVPartItemManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), partItemManagerGeneralKey);
    coder.encodeObject(m_items, partItemManagerItemsKey);
    coder.encodeInt32(static_cast<qint32>(m_currentIndex), partItemManagerCurrentIndexKey);
}

void KRVPartItemManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(coder.decodeObjectOfClass<KRVGeneralManager>(partItemManagerGeneralKey));
    m_items = coder.decodeArrayOfObjectsOfClass<KRVPartItem>(partItemManagerItemsKey);
    m_currentIndex = coder.decodeInt32(partItemManagerCurrentIndexKey);
    // Gives a null pointer where shared_from_this would throw, when no shared_ptr owns the manager
    // yet.
    const auto self = std::static_pointer_cast<KRVPartItemManager>(weak_from_this().lock());
    for (const ItemPointer& item : m_items) {
        if (item && !item->manager())
            item->setManager(self);
    }
}

void KRVPartItemManager::addItemCodingClasses(pf::CodingClasses& classes)
{
    // The items, and the shapes they own.
    KRVAddShapeCodingClasses(classes);
}

const pf::PropertyTable& KRVPartItemManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVPartItemManager>(KRVManager::staticPropertyTable())
            .property("currentIndex", &KRVPartItemManager::currentIndex,
                      &KRVPartItemManager::setCurrentIndex);
    return table;
}
