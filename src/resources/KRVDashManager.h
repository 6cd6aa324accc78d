#pragma once

#include "resources/KRVItemListManager.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class KRVDashItem;
class KRVGeneralManager;
class KRVShape;
class QMenu;
struct Predefined_Linetype_StructDF;
struct Userdefined_Linetype_StructDF;

inline const QString KRVDashItemsDidChangeNotification = QStringLiteral("dashItemsDidChange");

// The ordered dash patterns of a document and the current one, the dash new shapes get. The
// list operations and the current index (-1: by layer) behave as the line width manager's.
//
// Codes go by position: SXF line type codes 1 to 15 name positions 0 to 14 and 17 to 32 name
// positions 15 to 30 (16 is never used); any other code names position 1. The stored code of
// an item (KRVDashItem::dashCode) is resolved the same way, so a reference reads back to the
// same item only while the item's stored code is the code of its position.
class KRVDashManager : public KRVItemListManager<KRVDashItem> {
    PF_KEY_VALUE_CODING
public:
    // Stored codes below this are the SXF predefined line types (1 to 15): fixed for
    // scripts, and kept by the editor.
    static constexpr long firstUserDashCode = 17;
    // The most items a list holds: stored codes follow positions and are written as signed
    // 8-bit numbers.
    static constexpr long maximumItemCount = 126;

    // Empty, current index 0, no owner.
    KRVDashManager();
    static std::shared_ptr<KRVDashManager> make();
    ~KRVDashManager() override;

    static QString className() { return QStringLiteral("KRVDashManager"); }
    QString managerClassName() const override { return className(); }

    void addDashItem(ItemPointer item) { m_list.add(std::move(item)); }
    void insertDashItem(ItemPointer item, long position);
    void removeDashItemAtIndex(long position);
    void moveDashItemAtIndex(long from, long to);

    void setCurrentIndex(long index) { m_list.setCurrentIndex(index); }
    // By layer, the dash of the shape's layer; otherwise the item at the current index.
    ItemPointer currentDashItemWithShape(const KRVShape* shape) const;

    ItemPointer dashItemAtIndex(long position) const { return m_list.at(position); }
    long indexOfDashItem(const KRVDashItem* item) const { return m_list.indexOf(item); }
    // The first item whose name equals the string.
    ItemPointer dashItemFromName(const QString& name) const;

    // The item at the position the code names (see above); nullptr when the list is shorter.
    ItemPointer dashItemFromSxfCode(long code) const;
    // The item a record read into this drawing names by its code. Shapes pasted from another
    // drawing name that drawing's dashes: a dash of the user's own there is this list's equal
    // dash (name, lengths and phase), or a copy of it added to this list; a predefined dash,
    // and any dash read from this drawing's own records, is the item of the code.
    ItemPointer dashItemForReadingCode(long code);
    // By position; KRVNotFound for an item not in the list.
    long sxfCodeOfDashItem(const KRVDashItem* item) const;
    // Gives every item the code of its position as its stored code, so that after a removal
    // the items that follow are stored, and read back, as themselves.
    void setCodesFromPositions();
    // The code an SXF export writes: codes 1 to 15 as they are, user line types renumbered
    // from 17 in the order of the general manager's used-items entry "KRVUsedDashCodeArray".
    // 1 for no item, and for every item while the export has made no such entry.
    long sxfUsedCodeOfDashItem(const KRVDashItem* item, KRVGeneralManager* general) const;
    // Fill the line type table records for the item of that code; false, and the record
    // untouched, when there is none. Names are written in CP932, cut between characters when
    // longer than the field; a user-defined record holds at most eight lengths.
    bool archivePreDefinedDashItemToSXFStruct(Predefined_Linetype_StructDF* record,
                                              long code) const;
    bool archiveUserDefinedDashItemToSXFStruct(Userdefined_Linetype_StructDF* record,
                                               long code) const;

    // A new menu "dashMenu" on every call: one untitled entry per item of exactly this
    // program's dash item class (subclasses are passed over), tagged in order from 0, with the
    // item's image and the item as represented object.
    std::unique_ptr<QMenu> itemsMenu() const;
    std::unique_ptr<QMenu> createItemsMenu() const;
    // Posts "dashItemsDidChange" with this manager as object.
    void postDashItemsDidChange() const;

    // ["KRVDashManager", [item arrays], current index as a 32-bit number].
    QVariantList arrayOfArchiveManager() override;
    static std::shared_ptr<KRVDashManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    static void addItemCodingClasses(pf::CodingClasses& classes);
};
