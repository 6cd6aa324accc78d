#include "resources/KRVHatchManager.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVArchivedItems.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVResourceMenu.h"

#include <QMenu>

KRVHatchManager::KRVHatchManager() : KRVItemListManager("hatch_manager")
{
    m_list.setStoredCurrentIndex(-1);
}

std::shared_ptr<KRVHatchManager> KRVHatchManager::make()
{
    return std::make_shared<KRVHatchManager>();
}

KRVHatchManager::~KRVHatchManager() = default;

void KRVHatchManager::addHatchItem(ItemPointer item)
{
    if (!item)
        return;
    item->setManager(std::static_pointer_cast<KRVHatchManager>(shared_from_this()));
    m_list.add(std::move(item));
    postHatchItemsDidChange();
}

void KRVHatchManager::insertHatchItem(ItemPointer item, long position)
{
    if (!item || position < 0 || position > m_list.count())
        return;
    // An item of the list finds its symbol and items through its manager, whichever way it
    // came in.
    item->setManager(std::static_pointer_cast<KRVHatchManager>(shared_from_this()));
    m_list.insert(std::move(item), position);
    postHatchItemsDidChange();
}

void KRVHatchManager::removeHatchItemAtIndex(long position)
{
    if (position < 0 || position >= m_list.count())
        return;
    m_list.remove(position);
    postHatchItemsDidChange();
}

void KRVHatchManager::moveHatchItemAtIndex(long from, long to)
{
    if (from < 0 || to < 0 || from >= m_list.count() || to >= m_list.count() || from == to)
        return;
    m_list.move(from, to);
    postHatchItemsDidChange();
}

KRVHatchManager::ItemPointer KRVHatchManager::hatchItemFromName(const QString& name) const
{
    for (const ItemPointer& item : items())
        if (item->hatchName() == name)
            return item;
    return nullptr;
}

std::unique_ptr<QMenu> KRVHatchManager::itemsMenu() const
{
    return createHatchItemsMenu();
}

std::unique_ptr<QMenu> KRVHatchManager::createHatchItemsMenu() const
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("hatchMenu"));
    long tag = 0;
    for (const ItemPointer& item : items())
        KRVAddResourceMenuEntry(*menu, item->hatchName(), QImage(), pf::objectVariant(item), tag++);
    return menu;
}

void KRVHatchManager::postHatchItemsDidChange() const
{
    pf::NotificationCenter::defaultCenter().post(KRVHatchItemsDidChangeNotification,
                                                 pf::ObjectId(this));
}

QVariantList KRVHatchManager::arrayOfArchiveManager()
{
    QVariantList entries;
    for (const ItemPointer& item : items())
        entries.append(QVariant(item->arrayOfArchiveHatchItem()));
    if (!m_list.current())
        m_list.setStoredCurrentIndex(-1);
    return {className(), QVariant(entries), QVariant(static_cast<qint64>(currentIndex()))};
}

std::shared_ptr<KRVHatchManager> KRVHatchManager::unArchiveManagerFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    const std::shared_ptr<KRVHatchManager> manager = make();
    manager->registerWithGeneral(general);
    const bool read = KRVReadArchivedItems(
        array, QStringLiteral("hatches"), QStringLiteral("hatch"),
        [&](const QVariant& entry, QString& itemError) {
            return KRVHatchItem::unArchiveHatchItemFromArray(entry, manager, itemError);
        },
        [&](ItemPointer item) { manager->addHatchItem(std::move(item)); }, error);
    if (!read)
        return nullptr;
    if (array.size() > 2)
        manager->m_list.setStoredCurrentIndex(KRVArchiveIntValue(array[2]));
    return manager;
}

void KRVHatchManager::addItemCodingClasses(pf::CodingClasses& classes)
{
    classes.add<KRVHatchItem>(QStringLiteral("KRVHatchItem"));
    classes.add<KRVHatchPart>(QStringLiteral("KRVHatchPart"));
}

const pf::PropertyTable& KRVHatchManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVHatchManager>(KRVManager::staticPropertyTable())
            .property("currentIndex", &KRVHatchManager::currentIndex,
                      &KRVHatchManager::setCurrentIndex);
    return table;
}
