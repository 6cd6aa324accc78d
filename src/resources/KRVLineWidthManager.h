#pragma once

#include "resources/KRVItemListManager.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class KRVGeneralManager;
class KRVLineWidthItem;
class KRVShape;
class QMenu;
struct Line_Width_StructDF;

// The ordered line widths of a document and the current one, the width new shapes get.
//
// Two codes name an item. Its stored code (KRVLineWidthItem::lineWidthCode) is what the
// archives of shapes, layers, hatch parts and symbols write; lineWidthItemFromSxfCode finds
// the item again by it. Its SXF code follows its position: positions 0 to 8 give 1 to 9,
// positions from 9 give position + 2 (10 is never given).
//
// The items come from the document or its template; the line width editor adds and removes
// user widths, and a dropped SVG file may add widths. Nothing here posts a notification: the
// editor that changes items posts "lineWidthItemsDidChange" and "requestRefreshView".
class KRVLineWidthManager : public KRVItemListManager<KRVLineWidthItem> {
    PF_KEY_VALUE_CODING
public:
    // Stored codes below this are the SXF predefined widths (1 to 9): fixed for scripts, and
    // kept by the editor.
    static constexpr long firstUserLineWidthCode = 11;
    // The most items a list holds: stored codes follow positions and are written as signed
    // 8-bit numbers.
    static constexpr long maximumItemCount = 126;

    // Empty, current index 0, no owner.
    KRVLineWidthManager();
    static std::shared_ptr<KRVLineWidthManager> make();
    ~KRVLineWidthManager() override;

    static QString className() { return QStringLiteral("KRVLineWidthManager"); }
    QString managerClassName() const override { return className(); }

    // A missing item is ignored.
    void addLineWidthItem(ItemPointer item) { m_list.add(std::move(item)); }
    // position 0 to the item count; the current index keeps designating its item.
    void insertLineWidthItem(ItemPointer item, long position);
    // Removing the current item makes the one before it current; removing the first item
    // while it is current leaves -1 (by layer).
    void removeLineWidthItemAtIndex(long position);
    // The item ends at position `to`; both positions must hold items.
    void moveLineWidthItemAtIndex(long from, long to);

    // -1: by layer.
    // Accepts -1 up to the item count - 1 and ignores anything else.
    void setCurrentIndex(long index) { m_list.setCurrentIndex(index); }
    // The item a new shape gets: by layer, the line width of the shape's layer; otherwise the
    // item at the current index. nullptr when that designates none.
    ItemPointer currentLineWidthItemWithShape(const KRVShape* shape) const;

    ItemPointer lineWidthItemAtIndex(long position) const { return m_list.at(position); }
    // The position of that very item; KRVNotFound when it is not in the list.
    long indexOfLineWidthItem(const KRVLineWidthItem* item) const { return m_list.indexOf(item); }
    // Whether an item's width equals the single-precision width widened to double.
    bool isContainLineWidth(float widthMm) const;

    // The first item in list order whose stored code is `code`.
    ItemPointer lineWidthItemFromSxfCode(long code) const;
    // The item a record read into this drawing names by its code. Shapes pasted from another
    // drawing name that drawing's widths: a width of the user's own there is this list's equal
    // width, or a copy of it added to this list; a predefined width, and any width read from
    // this drawing's own records, is the item of the code.
    ItemPointer lineWidthItemForReadingCode(long code);
    // By position: KRVNotFound for an item not in the list.
    long sxfCodeOfLineWidthItem(const KRVLineWidthItem* item) const;
    // Gives every item the SXF code of its position as its stored code, so that after a
    // removal the items that follow are stored, and read back, as themselves.
    void setCodesFromPositions();
    // The codes whose widths an SXF export writes in the file's width table, from the used
    // codes the general manager's used-items dictionary names: the standard ones (1 to 9) in
    // order, then those of the user's widths in the order the file numbers them from 11.
    // A file tells widths apart by their values alone, so a used item stands for the first
    // item of the list whose width is written alike: a width of the user's own equal to a
    // standard one is written as that one, and equal widths of the user's as one.
    struct SxfWrittenCodes {
        std::vector<long> standard;
        std::vector<long> user;
    };
    SxfWrittenCodes sxfWrittenCodes(const QVariantMap& used) const;
    // The code an SXF export writes for the item, that of the first item whose width is
    // written alike: SXF codes 1 to 9 as they are, the ones above renumbered from 11 in the
    // order of sxfWrittenCodes. 1 for no item, and for every item while the export has made
    // no "KRVUsedLineWidthCodeArray" entry.
    long sxfUsedCodeOfLineWidthItem(const KRVLineWidthItem* item, KRVGeneralManager* general) const;
    // A width as an SXF file holds it, to the micrometre: widths are kept in single
    // precision, and 0.13 is written as the predefined width it was read as.
    static double sxfWrittenWidth(double widthMm);
    // Fills the record with the width (mm) of the item of that stored code; false, and the
    // record untouched, when there is none.
    bool archivePreDefinedLineWithItemToSXFStruct(Line_Width_StructDF* record, long code) const;

    // A new menu "linewidthMenu" on every call: one entry per item, titled with its width
    // ("%.2f" mm), tagged with its position, the item as represented object.
    std::unique_ptr<QMenu> itemsMenu() const;
    std::unique_ptr<QMenu> createItemsMenu() const;
    // Posts nothing: the code that edits the items posts "lineWidthItemsDidChange".
    void postLineWidthItemsDidChange() const {}

    // ["KRVLineWidthManager", [item arrays], current index as a signed 8-bit number].
    QVariantList arrayOfArchiveManager() override;
    static std::shared_ptr<KRVLineWidthManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    static void addItemCodingClasses(pf::CodingClasses& classes);

private:
    // The SXF code of the first item whose width is written as the item's; KRVNotFound for an
    // item not in the list.
    long sxfCodeOfWrittenWidth(const KRVLineWidthItem* item) const;
};
