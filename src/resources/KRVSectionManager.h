#pragma once

#include "geometry/KRVPoint.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVManager.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class KRVDrawingView;
class KRVGeneralManager;
class KRVLayerItem;
class KRVSectionItem;
class KRVSectionTabView;
class KRVShape;

// Posted by a section manager, as object, when its selection of sections changed.
inline const QString KRVSelectedSectionsDidChangeNotification =
    QStringLiteral("selectedSectionsDidChange");

// The sections (sheets) of a document in order. It owns them; each refers back to it weakly
// and reaches the document through it and the general manager.
//
// The list follows the order of the tabs in the document's own window: a reorder of the tabs
// of another document's window leaves it alone.
class KRVSectionManager : public KRVManager {
    PF_KEY_VALUE_CODING
public:
    using ItemPointer = std::shared_ptr<KRVSectionItem>;

    // No sections, current index 0, no owner.
    KRVSectionManager();
    ~KRVSectionManager() override;

    static QString className() { return QStringLiteral("KRVSectionManager"); }
    QString managerClassName() const override { return className(); }

    const std::vector<ItemPointer>& items() const { return m_items; }
    // Nothing for a missing section or a position outside 0 to the count. The section's
    // shapes get a list for every layer of the document.
    void insertSectionItem(const ItemPointer& section, long position);
    void addSectionItem(const ItemPointer& section);
    // Nothing for a position that holds no section.
    void removeSectionItemAtIndex(long position);
    void removeSectionItem(const KRVSectionItem* section);
    // Empties the list and the selection.
    void removeAllSectionItems();

    // The user's adding and removing of sheets: undoable changes that keep the tabs of the
    // document's window in step (a document without a window keeps the list alone). An added
    // sheet's tab is shown, and again on redo. Undo puts a removed section back at its place
    // in the list and its tab at its place in the row, shown again when it was; the caller
    // names the step.
    void addSectionItemWithTab(const ItemPointer& section);
    // Also drops the section from the layout sheet's selection.
    void removeSectionItemWithTab(const ItemPointer& section);

    // Every section's placeholder letters measure again (KRVSectionItem::refreshRefernceLetter);
    // sent by the document when its values change and when the preferences change.
    void refreshRefernceLetter() const;

    // The first section in list order with the name; nullptr for none.
    ItemPointer sectionItemFromName(const QString& name) const;
    // The layout sheet: the section named "layout".
    ItemPointer layoutSectionItem() const;
    // Shows each section's tab in the tab view, in list order.
    void setUpSectionItemsWithTabView(KRVSectionTabView& tabView) const;
    // The section tabs of the document's window; nullptr for a document without one.
    KRVSectionTabView* sectionTabView() const;

    // The sections selected on the layout sheet; each section at most once.
    const std::vector<ItemPointer>& selectedSections() const { return m_selectedSections; }
    bool isSelectedSections() const { return !m_selectedSections.empty(); }
    // Exactly one section is selected.
    bool hasASelectedSection() const { return m_selectedSections.size() == 1; }
    long countOfSelectedSections() const { return long(m_selectedSections.size()); }
    // Each of these sets the refresh bounds to the area to redraw, then posts
    // KRVSelectedSectionsDidChangeNotification.
    void addSelectedSections(const std::vector<ItemPointer>& sections);
    void replaceSelectedSections(const std::vector<ItemPointer>& sections);
    void removeSelectedSections();
    void postSelectedSectionsDidChange();
    // The area the layout view redraws after a change of the selection.
    NSRect refreshBounds() const { return m_refreshBounds; }
    void setRefreshBounds(NSRect bounds) { m_refreshBounds = bounds; }
    // Marks each selected section whose drawing bounds meet the display rect: a faint fill
    // and a dashed dark red frame, in the layout view's coordinates.
    void drawNobOfSelectedSectionsInRect(NSRect rect) const;
    // Whether a shape of a selected section lies under the display point.
    bool isSelectedSectionsUnderPoint(NSPoint point, const KRVDrawingView* view) const;
    // The sections' united drawing bounds grown by 3 points on every side; an empty list
    // gives the zero rect grown so, (-3, -3, 6, 6).
    NSRect boundsFromArray(const std::vector<ItemPointer>& sections) const;

    // The sections as the printed paper stacks them, the lowest first: the sheets from the
    // last of the list to the first (an earlier sheet lies over a later one), then the layout
    // sheet, whose own shapes lie over every sheet placed on it.
    std::vector<ItemPointer> itemsInPrintOrder() const;

    // The shapes of every section: the sections in list order, each one's shapes in drawing
    // order.
    std::vector<std::shared_ptr<KRVShape>> allSectionsOfShapes() const;
    // The layer's shapes over all sections.
    unsigned long shapesCountAtLayerItem(const KRVLayerItem* layer) const;

    // The index of the current section as the archives keep it.
    long currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(long index) { m_currentIndex = index; }

    // ["KRVSectionManager", [section arrays], current index as a 32-bit number]. The sections
    // go in the order of the window's tabs, each tab writing its own section (names may
    // repeat), then the sections without a tab in list order, so none is lost; a document
    // without a window writes the list order. No sections: the not-found marker in their
    // place.
    QVariantList arrayOfArchiveManager() override;
    // Registers the manager with the general manager, then reads the sections; a section
    // array that names no section class is skipped. The not-found marker in place of the
    // sections means none. nullptr and an error for a form it cannot read.
    static std::shared_ptr<KRVSectionManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    // Keyed form: "section_manager_general" (conditional), "section_manager_items" in list
    // order, "section_manager_currentIndex".
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;
    static void addItemCodingClasses(pf::CodingClasses& classes);

private:
    // Sorts the list into the order of the tabs when the tabs reordered are this document's.
    void tabViewItemsDidReplace(const pf::Notification& notification);
    void observeTabReorders();
    void addSelectionWithoutPost(const std::vector<ItemPointer>& sections);
    // The tab goes in at tabPosition (at the end when that is past it; nowhere for
    // KRVNotFound) and is selected when `select` is set.
    void insertSectionItemWithTab(const ItemPointer& section, long position, long tabPosition,
                                  bool select);
    // The removal, whose undo shows the tab again when it was shown or `showWhenPutBack` is
    // set (the redo of an added sheet).
    void removeSectionItemWithTab(const ItemPointer& section, bool showWhenPutBack);

    std::vector<ItemPointer> m_items;
    std::vector<ItemPointer> m_selectedSections;
    NSRect m_refreshBounds;
    long m_currentIndex = 0;
    pf::ObserverToken m_tabReorderObservation;
};
