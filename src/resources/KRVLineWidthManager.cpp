#include "resources/KRVLineWidthManager.h"

#include "curves/KRVModelEnvironment.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NumberText.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVArchivedItems.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVResourceMenu.h"
#include "shapes/KRVShape.h"

#include <QMenu>

#include <algorithm>
#include <cmath>
#include <set>

KRVLineWidthManager::KRVLineWidthManager() : KRVItemListManager("lineWidth_manager") {}

KRVLineWidthManager::~KRVLineWidthManager() = default;

std::shared_ptr<KRVLineWidthManager> KRVLineWidthManager::make()
{
    return std::make_shared<KRVLineWidthManager>();
}

void KRVLineWidthManager::insertLineWidthItem(ItemPointer item, long position)
{
    m_list.insert(std::move(item), position);
}

void KRVLineWidthManager::removeLineWidthItemAtIndex(long position)
{
    m_list.remove(position);
}

void KRVLineWidthManager::moveLineWidthItemAtIndex(long from, long to)
{
    m_list.move(from, to);
}

KRVLineWidthManager::ItemPointer
KRVLineWidthManager::currentLineWidthItemWithShape(const KRVShape* shape) const
{
    if (shape && currentIndex() < 0) {
        const std::shared_ptr<KRVLayerItem> layer = shape->layerItem();
        return layer ? layer->lineWidthItem() : nullptr;
    }
    return m_list.current();
}

bool KRVLineWidthManager::isContainLineWidth(float widthMm) const
{
    const double wanted = widthMm;
    for (const ItemPointer& item : items()) {
        if (item->lineWidth() == wanted)
            return true;
    }
    return false;
}

KRVLineWidthManager::ItemPointer KRVLineWidthManager::lineWidthItemFromSxfCode(long code) const
{
    for (const ItemPointer& item : items()) {
        if (item->lineWidthCode() == code)
            return item;
    }
    return nullptr;
}

KRVLineWidthManager::ItemPointer KRVLineWidthManager::lineWidthItemForReadingCode(long code)
{
    const std::shared_ptr<KRVGeneralManager> own = general();
    const std::shared_ptr<KRVGeneralManager> copied = KRVModelEnvironment::shared().importGeneral();
    const std::shared_ptr<KRVLineWidthManager> copiedWidths =
        code >= firstUserLineWidthCode && copied && copied != own ? copied->lineWidthManager()
                                                                  : nullptr;
    const ItemPointer original =
        copiedWidths ? copiedWidths->lineWidthItemFromSxfCode(code) : nullptr;
    if (!original)
        return lineWidthItemFromSxfCode(code);
    for (const ItemPointer& item : items())
        if (item->lineWidthCode() >= firstUserLineWidthCode &&
            item->lineWidth() == original->lineWidth() &&
            item->referColor() == original->referColor())
            return item;
    if (long(items().size()) >= maximumItemCount)
        return lineWidthItemFromSxfCode(code);
    ItemPointer added = original->copy();
    added->setManager(std::static_pointer_cast<KRVLineWidthManager>(shared_from_this()));
    addLineWidthItem(added);
    setCodesFromPositions();
    return added;
}

long KRVLineWidthManager::sxfCodeOfLineWidthItem(const KRVLineWidthItem* item) const
{
    const long position = indexOfLineWidthItem(item);
    if (position == KRVNotFound)
        return KRVNotFound;
    return position <= 8 ? position + 1 : position + 2;
}

void KRVLineWidthManager::setCodesFromPositions()
{
    for (const ItemPointer& item : items())
        item->setLineWidthCode(sxfCodeOfLineWidthItem(item.get()));
}

double KRVLineWidthManager::sxfWrittenWidth(double widthMm)
{
    return std::round(widthMm * 1e6) / 1e6;
}

long KRVLineWidthManager::sxfCodeOfWrittenWidth(const KRVLineWidthItem* item) const
{
    if (indexOfLineWidthItem(item) == KRVNotFound)
        return KRVNotFound;
    const double written = sxfWrittenWidth(item->lineWidth());
    for (const ItemPointer& other : items()) {
        if (sxfWrittenWidth(other->lineWidth()) == written)
            return sxfCodeOfLineWidthItem(other.get());
    }
    return KRVNotFound;
}

KRVLineWidthManager::SxfWrittenCodes
KRVLineWidthManager::sxfWrittenCodes(const QVariantMap& used) const
{
    SxfWrittenCodes codes;
    std::set<long> standard;
    const auto take = [&](long usedCode) {
        const long position = usedCode < firstUserLineWidthCode ? usedCode - 1 : usedCode - 2;
        const long code = sxfCodeOfWrittenWidth(lineWidthItemAtIndex(position).get());
        if (code == KRVNotFound)
            return;
        if (code < firstUserLineWidthCode)
            standard.insert(code);
        else if (std::find(codes.user.begin(), codes.user.end(), code) == codes.user.end())
            codes.user.push_back(code);
    };
    for (const unsigned long code :
         used.value(QStringLiteral("KRVUsedLineWidthCodeSet")).value<pf::IndexSet>().toList())
        take(long(code));
    // Only strings name user codes, as KRVUsedSxfCode reads them.
    for (const QVariant& code : used.value(QStringLiteral("KRVUsedLineWidthCodeArray")).toList())
        if (code.typeId() == QMetaType::QString)
            take(code.toString().toLong());
    codes.standard.assign(standard.begin(), standard.end());
    return codes;
}

long KRVLineWidthManager::sxfUsedCodeOfLineWidthItem(const KRVLineWidthItem* item,
                                                     KRVGeneralManager* general) const
{
    if (!item || !general || !general->hasUsedItemsDictionary())
        return 1;
    const QVariantMap& used = general->usedItemsDictionary();
    const std::shared_ptr<KRVLineWidthManager> manager = general->lineWidthManager();
    if (!manager || !used.contains(QStringLiteral("KRVUsedLineWidthCodeArray")))
        return 1;
    const long code = manager->sxfCodeOfWrittenWidth(item);
    if (code < firstUserLineWidthCode)
        return code;
    const std::vector<long> user = manager->sxfWrittenCodes(used).user;
    const auto found = std::find(user.begin(), user.end(), code);
    return found == user.end() ? code : firstUserLineWidthCode + long(found - user.begin());
}

std::unique_ptr<QMenu> KRVLineWidthManager::itemsMenu() const
{
    return createItemsMenu();
}

std::unique_ptr<QMenu> KRVLineWidthManager::createItemsMenu() const
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("linewidthMenu"));
    long position = 0;
    for (const ItemPointer& item : items()) {
        KRVAddResourceMenuEntry(*menu, pf::formatFixed(item->lineWidth(), 2), item->itemImage(),
                                pf::objectVariant(item), position);
        ++position;
    }
    return menu;
}

QVariantList KRVLineWidthManager::arrayOfArchiveManager()
{
    QVariantList entries;
    for (const ItemPointer& item : items())
        entries.append(QVariant(item->arrayOfArchiveLineWidthItem()));
    return {className(), QVariant(entries), KRVArchiveCharNumber(currentIndex())};
}

std::shared_ptr<KRVLineWidthManager> KRVLineWidthManager::unArchiveManagerFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    const std::shared_ptr<KRVLineWidthManager> manager = make();
    manager->registerWithGeneral(general);
    const bool read = KRVReadArchivedItems(
        array, QStringLiteral("line widths"), QStringLiteral("line width"),
        [&](const QVariant& entry, QString& itemError) {
            return KRVLineWidthItem::unArchiveLineWidthItemFromArray(entry, manager, itemError);
        },
        [&](ItemPointer item) { manager->addLineWidthItem(std::move(item)); }, error);
    if (!read)
        return nullptr;
    if (array.size() > 2)
        manager->m_list.setStoredCurrentIndex(KRVArchiveCharValue(array[2]));
    return manager;
}

const pf::PropertyTable& KRVLineWidthManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVLineWidthManager>(KRVManager::staticPropertyTable())
            .property("currentIndex", &KRVLineWidthManager::currentIndex,
                      &KRVLineWidthManager::setCurrentIndex);
    return table;
}

void KRVLineWidthManager::addItemCodingClasses(pf::CodingClasses& classes)
{
    classes.add<KRVLineWidthItem>(QStringLiteral("KRVLineWidthItem"));
}
