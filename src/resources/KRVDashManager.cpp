/*
 * Keeps a document's dash patterns in order and translates between list positions and SXF line
 * type codes, so that a record can name a dash by number. Because a code is derived from a
 * position, changing the list can change the codes of other items, and setCodesFromPositions
 * writes the current ones into the items. Records being read go through dashItemForReadingCode,
 * which may append a dash copied from another drawing. The rest builds the menu, posts the change
 * notification and converts the list to and from its archive array.
 */
#include "resources/KRVDashManager.h"

#include "curves/KRVModelEnvironment.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVArchivedItems.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVResourceMenu.h"
#include "resources/KRVUsedSxfCode.h"
#include "shapes/KRVShape.h"

#include <QMenu>

#include <algorithm>
#include <iterator>
#include <typeinfo>

KRVDashManager::KRVDashManager() : KRVItemListManager("dash_manager") {}

KRVDashManager::~KRVDashManager() = default;

std::shared_ptr<KRVDashManager> KRVDashManager::make()
{
    return std::make_shared<KRVDashManager>();
}

void KRVDashManager::insertDashItem(ItemPointer item, long position)
{
    m_list.insert(std::move(item), position);
}

// The items behind the removed one move up a position, so their codes change too;
// setCodesFromPositions brings the stored codes back in line.
void KRVDashManager::removeDashItemAtIndex(long position)
{
    m_list.remove(position);
}

void KRVDashManager::moveDashItemAtIndex(long from, long to)
{
    m_list.move(from, to);
}

KRVDashManager::ItemPointer KRVDashManager::currentDashItemWithShape(const KRVShape* shape) const
{
    // A negative index means by layer. Without a shape there is no layer to ask, so the list's own
    // current item is the answer; a shape without a layer gives nullptr.
    if (shape && currentIndex() < 0) {
        const std::shared_ptr<KRVLayerItem> layer = shape->layerItem();
        return layer ? layer->dashItem() : nullptr;
    }
    return m_list.current();
}

KRVDashManager::ItemPointer KRVDashManager::dashItemFromName(const QString& name) const
{
    for (const ItemPointer& item : items()) {
        if (item->dashItemName() == name)
            return item;
    }
    return nullptr;
}

KRVDashManager::ItemPointer KRVDashManager::dashItemFromSxfCode(long code) const
{
    // Code 15 gives position 14 and code 17 gives position 15. Codes outside both ranges, such as
    // 0, 16 or 33, keep position 1.
    long position = 1;
    if (code >= 1 && code <= 15)
        position = code - 1;
    else if (code >= 17 && code <= 32)
        position = code - 2;
    return m_list.at(position);
}

KRVDashManager::ItemPointer KRVDashManager::dashItemForReadingCode(long code)
{
    const std::shared_ptr<KRVGeneralManager> own = general();
    const std::shared_ptr<KRVGeneralManager> copied = KRVModelEnvironment::shared().importGeneral();
    const std::shared_ptr<KRVDashManager> copiedDashes =
        code >= firstUserDashCode && copied && copied != own ? copied->dashManager() : nullptr;
    const ItemPointer original = copiedDashes ? copiedDashes->dashItemFromSxfCode(code) : nullptr;
    // The lookup answers position 1 for an out-of-range code, so the code is worked back from the
    // item found: 40 finds position 1, whose code is 2, and the record is then resolved in this
    // list.
    if (!original || copiedDashes->sxfCodeOfDashItem(original.get()) != code)
        return dashItemFromSxfCode(code);
    // All ten lengths count, even those past segment(), so two dashes that draw alike can still
    // differ here.
    const auto equal = [&original](const KRVDashItem& item) {
        return item.dashItemName() == original->dashItemName() &&
               item.phase() == original->phase() && item.segment() == original->segment() &&
               std::equal(item.dash().begin(), item.dash().end(), original->dash().begin());
    };
    // Reusing an equal user dash keeps later records with the same code from adding another copy;
    // predefined positions are passed over even when equal.
    for (const ItemPointer& item : items())
        if (sxfCodeOfDashItem(item.get()) >= firstUserDashCode && equal(*item))
            return item;
    // The codes of the users' own dashes end at 32.
    if (long(items().size()) >= 31)
        return dashItemFromSxfCode(code);
    // At most 30 items are present here, so the copy lands no further than position 30, code 32.
    ItemPointer added = original->copy();
    // The copy still has its source's owner and stored code, so both are replaced.
    // shared_from_this requires this manager to be held by a shared_ptr, as make() arranges.
    added->setManager(std::static_pointer_cast<KRVDashManager>(shared_from_this()));
    addDashItem(added);
    setCodesFromPositions();
    return added;
}

long KRVDashManager::sxfCodeOfDashItem(const KRVDashItem* item) const
{
    const long position = indexOfDashItem(item);
    if (position == KRVNotFound)
        return KRVNotFound;
    return position <= 14 ? position + 1 : position + 2;
}

void KRVDashManager::setCodesFromPositions()
{
    for (const ItemPointer& item : items())
        item->setDashCode(sxfCodeOfDashItem(item.get()));
}

long KRVDashManager::sxfUsedCodeOfDashItem(const KRVDashItem* item,
                                           KRVGeneralManager* general) const
{
    if (!item || !general || !general->hasUsedItemsDictionary())
        return 1;
    return KRVUsedSxfCode(
        sxfCodeOfDashItem(item),
        general->usedItemsDictionary().value(QStringLiteral("KRVUsedDashCodeArray")), 17);
}

std::unique_ptr<QMenu> KRVDashManager::itemsMenu() const
{
    return createItemsMenu();
}

std::unique_ptr<QMenu> KRVDashManager::createItemsMenu() const
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("dashMenu"));
    long tag = 0;
    for (const ItemPointer& item : items()) {
        // The tag counts listed entries only, so behind a skipped item it is lower than the list
        // position.
        if (typeid(*item) != typeid(KRVDashItem))
            continue;
        KRVAddResourceMenuEntry(*menu, QString(), item->itemImage(), pf::objectVariant(item), tag);
        ++tag;
    }
    return menu;
}

void KRVDashManager::postDashItemsDidChange() const
{
    pf::NotificationCenter::defaultCenter().post(KRVDashItemsDidChangeNotification,
                                                 pf::ObjectId(this));
}

QVariantList KRVDashManager::arrayOfArchiveManager()
{
    QVariantList entries;
    for (const ItemPointer& item : items())
        entries.append(QVariant(item->arrayOfArchiveDashItem()));
    return {className(), QVariant(entries), QVariant(static_cast<qint32>(currentIndex()))};
}

std::shared_ptr<KRVDashManager> KRVDashManager::unArchiveManagerFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    const std::shared_ptr<KRVDashManager> manager = make();
    manager->registerWithGeneral(general);
    const bool read = KRVReadArchivedItems(
        array, QStringLiteral("dashes"), QStringLiteral("dash"),
        [&](const QVariant& entry, QString& itemError) {
            return KRVDashItem::unArchiveDashItemFromArray(entry, manager, itemError);
        },
        [&](ItemPointer item) { manager->addDashItem(std::move(item)); }, error);
    if (!read)
        return nullptr;
    // The index is restored after the items are in place; an array of two elements carries none.
    if (array.size() > 2)
        manager->m_list.setStoredCurrentIndex(KRVArchiveIntValue(array[2]));
    return manager;
}

const pf::PropertyTable& KRVDashManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVDashManager>(KRVManager::staticPropertyTable())
            .property("currentIndex", &KRVDashManager::currentIndex,
                      &KRVDashManager::setCurrentIndex);
    return table;
}

void KRVDashManager::addItemCodingClasses(pf::CodingClasses& classes)
{
    classes.add<KRVDashItem>(QStringLiteral("KRVDashItem"));
}
