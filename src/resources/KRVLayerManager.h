#pragma once

#include "resources/KRVManager.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class KRVGeneralManager;
class KRVLayerItem;
class QMenu;
struct Layer_StructDF;

// Posted with the layer manager as object. The add and remove notifications come first, with
// the layer's name under "newLayerName" or "removeLayerName", then "layerItemsDidChange".
inline const QString KRVAddLayerItemDidChangeNotification = QStringLiteral("addLayerItemDidChange");
inline const QString KRVRemoveLayerItemDidChangeNotification =
    QStringLiteral("removeLayerItemDidChange");
inline const QString KRVCurrentLayerDidChangeNotification = QStringLiteral("currentLayerDidChange");
inline const QString KRVLayerItemsDidChangeNotification = QStringLiteral("layerItemsDidChange");
inline const QString KRVRemoveLayerNameKey = QStringLiteral("removeLayerName");

// The ordered layers of a document and the current one, the layer new shapes go to. A layer's
// SXF code is its position plus one.
//
// Every change of the list posts notifications (see above); none of them moves the current
// index, which the caller that changes the list keeps in step. The layer menu is built on
// first request and dropped by every change of the list or of the current index.
class KRVLayerManager : public KRVManager {
    PF_KEY_VALUE_CODING
public:
    using ItemPointer = std::shared_ptr<KRVLayerItem>;

    // Empty, current index 0, no owner.
    KRVLayerManager();
    static std::shared_ptr<KRVLayerManager> make();
    ~KRVLayerManager() override;

    static QString className() { return QStringLiteral("KRVLayerManager"); }
    QString managerClassName() const override { return className(); }

    // The list itself; changing it directly posts nothing.
    std::vector<ItemPointer>& items() { return m_items; }
    const std::vector<ItemPointer>& items() const { return m_items; }
    int layerItemCount() const { return static_cast<int>(m_items.size()); }

    // Appends the layer and posts the add notification with its name and the list
    // notification. A missing item is ignored.
    void addLayerItem(ItemPointer item);
    // The same at a position from 0 to the count; any other position does nothing.
    void insertLayerItem(ItemPointer item, int position);
    // Posts the remove notification with the layer's name and the list notification; a
    // position that holds no layer does nothing.
    void removeLayerItemAtIndex(int position);
    // The user's deleting of a layer (the layer panel, scripts): the layer goes as with
    // removeLayerItemAtIndex, and the current index moves to the layer above it (the first
    // one when none is above) so that it still names a layer. A position that holds no layer
    // does nothing.
    void deleteLayerItemAtIndex(int position);
    // Sent once the user's deleting of layers is over: the document's undo steps go, since
    // they would put the deleted shapes back on no layer, and the deletion counts as an
    // unsaved change.
    void layerItemsWereDeleted() const;
    // Moves the layer at `from` to just before the layer that stands at `to` before the move (a
    // target equal to the count moves it to the end), then posts the list notification. A
    // source that holds no layer or a target past the count does nothing.
    void replaceLayerItemFromIndex(unsigned long from, unsigned long to);

    // Any value is accepted; one that designates no layer means there is no current layer. A
    // new value posts "currentLayerDidChange".
    int currentLayerItemIndex() const { return m_currentIndex; }
    void setCurrentLayerItemIndex(int index);
    ItemPointer currentLayerItem() const { return layerItemAtIndex(m_currentIndex); }

    // nullptr for a position outside the list.
    ItemPointer layerItemAtIndex(long position) const;
    // The position of that very layer; KRVNotFound when it is not in the list.
    long indexOfLayerItem(const KRVLayerItem* item) const;
    // The first layer whose name equals the string exactly.
    ItemPointer layerItemFromName(const QString& name) const;

    // Position + 1; KRVNotFound for a layer not in the list.
    long sxfCodeOfLayerItem(const KRVLayerItem* item) const;
    // The layer at position code - 1; nullptr for a code outside 1 to the count.
    ItemPointer layerItemAtSxfCode(qint64 code) const;
    // Fills the record with the name (CP932, cut between characters when longer than the
    // field) and the visible flag (1 or 0) of the layer of that code; false, and the record
    // untouched, when there is none.
    bool archiveLayerItemToSXFStruct(Layer_StructDF* record, qint64 code) const;

    // The cached menu "layerMenu", built on first request: one entry per layer, titled with
    // its name, the layer as represented object. It marks no current layer.
    std::shared_ptr<QMenu> itemsMenu();
    std::shared_ptr<QMenu> createLayerItemsMenu() const;
    // Replaces the cached menu; nullptr drops it.
    void setItemsMenu(std::shared_ptr<QMenu> menu) { m_itemsMenu = std::move(menu); }

    // ["KRVLayerManager", [layer arrays], current index as an integer number].
    QVariantList arrayOfArchiveManager() override;
    // Reads the layers without notifications, then sets the current index, which posts
    // "currentLayerDidChange" when it is not 0. The line width and dash managers must have been
    // read into the general manager before.
    static std::shared_ptr<KRVLayerManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    // The keyed form: owner, items and current index; the manager does not register itself.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;
    static void addItemCodingClasses(pf::CodingClasses& classes);

private:
    void post(const QString& name, const QVariantMap& userInfo = {}) const;

    std::vector<ItemPointer> m_items;
    int m_currentIndex = 0;
    std::shared_ptr<QMenu> m_itemsMenu;
};
