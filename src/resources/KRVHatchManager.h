#pragma once

#include "resources/KRVItemListManager.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class KRVGeneralManager;
class KRVHatchItem;
class QMenu;

inline const QString KRVHatchItemsDidChangeNotification = QStringLiteral("hatchItemsDidChange");

// The ordered hatch items of a document and the current one, the hatch new closed shapes get
// (-1: none). Every change of the list posts "hatchItemsDidChange" once, after the change;
// changes of an item's values are signalled by the item. Positions outside their range make a
// change do nothing; a move to a position equal to the count is refused too, since it lies
// beyond the list once the item is taken out.
class KRVHatchManager : public KRVItemListManager<KRVHatchItem> {
    PF_KEY_VALUE_CODING
public:
    // Empty, current index -1, no owner.
    KRVHatchManager();
    static std::shared_ptr<KRVHatchManager> make();
    ~KRVHatchManager() override;

    static QString className() { return QStringLiteral("KRVHatchManager"); }
    QString managerClassName() const override { return className(); }

    // Sets the item's manager to this one and appends it; nullptr is ignored.
    void addHatchItem(ItemPointer item);
    // 0 to count inclusive; sets the item's manager as addHatchItem does.
    void insertHatchItem(ItemPointer item, long position);
    void removeHatchItemAtIndex(long position);
    void moveHatchItemAtIndex(long from, long to);

    // Stored unchecked; readers of the current item check the range.
    void setCurrentIndex(long index) { m_list.setStoredCurrentIndex(index); }
    ItemPointer currentHatchItem() const { return m_list.current(); }
    ItemPointer hatchItemAtIndex(long position) const { return m_list.at(position); }
    long indexOfHatchItem(const KRVHatchItem* item) const { return m_list.indexOf(item); }
    // The first item of that exact name.
    ItemPointer hatchItemFromName(const QString& name) const;

    // A new menu "hatchMenu": one entry per item, titled with its name, tagged with its index.
    std::unique_ptr<QMenu> itemsMenu() const;
    std::unique_ptr<QMenu> createHatchItemsMenu() const;
    void postHatchItemsDidChange() const;

    // ["KRVHatchManager", [item arrays], current index]; an index designating no item is
    // written as -1 and the manager's own index set to -1 too.
    QVariantList arrayOfArchiveManager() override;
    static std::shared_ptr<KRVHatchManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    static void addItemCodingClasses(pf::CodingClasses& classes);
};
