#pragma once

#include "resources/KRVManager.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class KRVGeneralManager;
class KRVPartItem;
class QMenu;

// The part items (block definitions) of a document in list order, with a current index. The
// manager finds items by name, also while it is still reading its own positional array, in
// which a part of one item may name an item further down (a forward reference). It posts no
// notifications and does not check that names are unique: the first item of a name is the one
// found.
//
// Reading the positional array: every raw item array is read once. An item that a part of an
// earlier item named is read at that moment and added; the loop then passes its raw array over
// rather than adding a second item of the same name. A part item whose shapes place the item
// itself, directly or through others, is refused: reading it would never end. The names of
// the items being read at the moment are the visited set that finds such a circle.
class KRVPartItemManager : public KRVManager {
    PF_KEY_VALUE_CODING
public:
    using ItemPointer = std::shared_ptr<KRVPartItem>;

    // Forward references nest no deeper than this: each one is read by a further call.
    static constexpr int maximumReadingDepth = 256;

    // Empty list, current index 0, no owner.
    KRVPartItemManager();
    static std::shared_ptr<KRVPartItemManager> make();
    ~KRVPartItemManager() override;

    static QString className() { return QStringLiteral("KRVPartItemManager"); }
    QString managerClassName() const override { return className(); }

    std::vector<ItemPointer>& items() { return m_items; }
    const std::vector<ItemPointer>& items() const { return m_items; }
    // Appends the item and makes this its manager; nullptr is ignored.
    void addPartItem(ItemPointer item);
    // 0 to count inclusive; anything else, or nullptr, changes nothing.
    void insertPartItem(ItemPointer item, long index);
    void removePartItemAtIndex(long index);
    // That very item; nothing when it is not in the list.
    void removePartItem(const KRVPartItem* item);
    // The item ends at `to` of the resulting list; nothing unless `from` is an index of the list
    // and `to` one of the list without it.
    void movePartItemAtIndex(long from, long to);
    ItemPointer partItemAtIndex(long index) const;
    // The first item in list order of exactly that name (case and all).
    ItemPointer partItemFromName(const QString& name) const;
    // The position of that very item, KRVNotFound when it is not in the list.
    long indexOfPartItem(const KRVPartItem* item) const;

    // Stored and answered without checks.
    long currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(long index) { m_currentIndex = index; }
    // The item at the current index; nullptr while the index designates none.
    ItemPointer currentPartItem() const { return partItemAtIndex(m_currentIndex); }

    // The raw item arrays while the manager reads its positional array; none at other times.
    const std::optional<QVariantList>& onTheWayArray() const { return m_onTheWayArray; }
    void setOnTheWayArray(std::optional<QVariantList> array);
    // The first raw item array whose element 0 is the name; none when there is none or no
    // reading is under way.
    std::optional<QVariantList> onTheWayObjectFromName(const QString& name) const;

    // A new menu "partMenu": one entry per item in list order, titled with its name, tagged with
    // its index, the item as its represented object.
    std::unique_ptr<QMenu> itemsMenu() const;

    // Each item's checkUsedColorHasPartInShapesAtGeneral in list order, with the same dictionary:
    // the colours of the shapes of every item not yet recorded are recorded.
    void usedColorToDictionaryFromPartItemsAtGeneral(KRVGeneralManager& general,
                                                     QVariantMap& dictionary) const;

    // The item that a part read from a positional record names:
    // the first item of that name; failing that, while this manager reads its own array, the
    // raw array of that name read at once and added; otherwise none. A name whose item is being
    // read at this moment closes a circle: none, and an error naming the circle. Too deep a chain
    // of forward references is refused the same way.
    ItemPointer partItemForReadingName(const QString& name, QString& error);
    // A copy of the item of that name in another document's list, read from its positional
    // form into this list and added; none when the source has no such item. The copy's own
    // parts find their items the same way; an item that comes back to itself on that way is
    // refused with an error, as on reading.
    ItemPointer addedCopyOfPartItem(const QString& name, const KRVPartItemManager& source,
                                    QString& error);

    // ["KRVPartItemManager", [item arrays], current index].
    QVariantList arrayOfArchiveManager() override;
    // Registers the manager with the general manager, then reads the items as described
    // above. nullptr and an error for an item that cannot be read, and for a part item that
    // places itself.
    static std::shared_ptr<KRVPartItemManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    // Keyed form: "partItem_manager_general" (conditional), "partItem_manager_items",
    // "partItem_manager_currentIndex" (32 bits). Items of another class, and a part item that
    // places itself, mark the archive as bad.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;
    static void addItemCodingClasses(pf::CodingClasses& classes);

private:
    // Reads the raw array at that position of the on-the-way array and marks it read.
    ItemPointer readItemOnTheWay(qsizetype index, QString& error);

    std::vector<ItemPointer> m_items;
    long m_currentIndex = 0;
    std::optional<QVariantList> m_onTheWayArray;
    // While reading: the positions of the raw arrays already read, and the names of the items
    // being read now, outermost first.
    QSet<qsizetype> m_readOnTheWay;
    QStringList m_namesBeingRead;
};
