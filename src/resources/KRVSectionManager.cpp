/*
 * Keeps a document's sheets as an ordered list, with a second list of those that are selected, and
 * carries changes over to tabs, undo steps and notifications. The user's adding and removing runs
 * through two private functions that register each other as undo, so undo and redo take the same
 * path as the first change. The tab row belongs to the window and may be missing; the list is then
 * changed alone. A reorder of the tabs comes back as a notification and sorts the list again.
 * Selection changes work out the area to redraw before they post.
 */
#include "resources/KRVSectionManager.h"

#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTolerances.h"
#include "platform/BezierPath.h"
#include "platform/BlendMode.h"
#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include <algorithm>
#include <typeinfo>

KRVSectionManager::KRVSectionManager()
{
    observeTabReorders();
}

// The callback holds a bare `this`, so the token is kept in a member and lives no longer than the
// manager.
void KRVSectionManager::observeTabReorders()
{
    // Every sender: the document's window and its tabs come after the manager.
    m_tabReorderObservation = pf::NotificationCenter::defaultCenter().observe(
        KRVReplaceTabViewItemNotification, {},
        [this](const pf::Notification& notification) { tabViewItemsDidReplace(notification); });
}

KRVSectionManager::~KRVSectionManager() = default;

void KRVSectionManager::insertSectionItem(const ItemPointer& section, long position)
{
    // A position equal to the count is valid and appends: with 3 sections, 0 to 3 are accepted.
    if (!section || position < 0 || position > long(m_items.size()))
        return;
    // shared_from_this() needs a shared_ptr that already owns this manager, so a section with a
    // shape manager can't be added from the constructor or to a manager on the stack.
    if (section->shapeManager())
        section->shapeManager()->setUpWithSectionManager(
            std::static_pointer_cast<KRVSectionManager>(shared_from_this()));
    m_items.insert(m_items.begin() + position, section);
}

void KRVSectionManager::addSectionItem(const ItemPointer& section)
{
    insertSectionItem(section, long(m_items.size()));
}

// Changes the list alone. The tab, the undo step and the selection are the work of
// removeSectionItemWithTab.
void KRVSectionManager::removeSectionItemAtIndex(long position)
{
    if (position < 0 || position >= long(m_items.size()))
        return;
    m_items.erase(m_items.begin() + position);
}

// Looks for the very object, not for an equal name, since names may repeat. A section that is not
// held leaves the list as it is.
void KRVSectionManager::removeSectionItem(const KRVSectionItem* section)
{
    const auto it =
        std::find_if(m_items.begin(), m_items.end(),
                     [section](const ItemPointer& held) { return held.get() == section; });
    if (it != m_items.end())
        removeSectionItemAtIndex(long(it - m_items.begin()));
}

// Posts nothing and leaves the refresh bounds as they were, unlike removeSelectedSections.
void KRVSectionManager::removeAllSectionItems()
{
    m_items.clear();
    m_selectedSections.clear();
}

void KRVSectionManager::addSectionItemWithTab(const ItemPointer& section)
{
    const KRVSectionTabView* tabs = sectionTabView();
    // The new sheet is shown at once: a tab added out of sight left the next "remove" acting
    // on the sheet that happened to be shown.
    insertSectionItemWithTab(section, long(m_items.size()),
                             tabs ? tabs->numberOfTabViewItems() : KRVNotFound, true);
}

// Serves the first adding, the redo of an adding and the undo of a removal; the last passes the
// positions noted when the sheet was taken out.
void KRVSectionManager::insertSectionItemWithTab(const ItemPointer& section, long position,
                                                 long tabPosition, bool select)
{
    // These checks come before the undo registration, so a refused call leaves no step behind.
    // Refusing a section already in the list keeps each one there once, so that the removal finds
    // the right position.
    if (!section || position < 0 || position > long(m_items.size()) ||
        std::find(m_items.begin(), m_items.end(), section) != m_items.end())
        return;
    // The step holds the section by shared_ptr, which keeps it alive while it is out of the list.
    // It hands `select` on, so that a redo shows the tab again even if another one was shown when
    // the adding was undone.
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [section, select](KRVSectionManager& manager) {
            manager.removeSectionItemWithTab(section, select);
        });
    insertSectionItem(section, position);
    KRVSectionTabView* tabs = sectionTabView();
    // The list already holds the section here; without a tab row, a tab position or a tab of its
    // own there is nothing more to do.
    if (!tabs || tabPosition == KRVNotFound || !section->tabViewItem())
        return;
    // The row may have become shorter since the position was noted: a tab once at 4 goes to 3, the
    // end, when only 3 tabs are left.
    tabs->insertTabViewItem(section->tabViewItem(),
                            std::min(tabPosition, tabs->numberOfTabViewItems()));
    if (select)
        tabs->selectTabViewItem(section->tabViewItem());
}

void KRVSectionManager::removeSectionItemWithTab(const ItemPointer& section)
{
    removeSectionItemWithTab(section, false);
}

// Position, tab position and shown state are all read before anything is taken out, because the
// undo step needs them as they were.
void KRVSectionManager::removeSectionItemWithTab(const ItemPointer& section, bool showWhenPutBack)
{
    const auto it = std::find(m_items.begin(), m_items.end(), section);
    if (it == m_items.end())
        return;
    const long position = long(it - m_items.begin());
    KRVSectionTabView* tabs = sectionTabView();
    const std::shared_ptr<KRVTabViewItem> tab = section->tabViewItem();
    const long tabPosition = tabs ? tabs->indexOfTabViewItem(tab.get()) : KRVNotFound;
    // Without a tab view the tab position is KRVNotFound, so `tabs` is followed only when it
    // exists.
    const bool selected =
        showWhenPutBack || (tabPosition != KRVNotFound && tabs->selectedTabViewItem() == tab);
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(
            *this, [section, position, tabPosition, selected](KRVSectionManager& manager) {
                manager.insertSectionItemWithTab(section, position, tabPosition, selected);
            });
    if (tabPosition != KRVNotFound)
        tabs->removeTabViewItem(tab.get());
    removeSectionItemAtIndex(position);
    // A sheet that is gone is no longer marked on the layout sheet.
    if (std::find(m_selectedSections.begin(), m_selectedSections.end(), section) !=
        m_selectedSections.end()) {
        // A copy is needed: replaceSelectedSections clears the selection before it reads its
        // argument, so handing it m_selectedSections itself would leave nothing selected. Going
        // through it also redraws the old mark and posts the change.
        std::vector<ItemPointer> kept = m_selectedSections;
        std::erase(kept, section);
        replaceSelectedSections(kept);
    }
}

KRVSectionManager::ItemPointer KRVSectionManager::sectionItemFromName(const QString& name) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&name](const ItemPointer& held) {
        return held->sectionName() == name;
    });
    return it == m_items.end() ? nullptr : *it;
}

KRVSectionManager::ItemPointer KRVSectionManager::layoutSectionItem() const
{
    return sectionItemFromName(QStringLiteral("layout"));
}

void KRVSectionManager::setUpSectionItemsWithTabView(KRVSectionTabView& tabView) const
{
    for (const ItemPointer& section : m_items)
        tabView.addTabViewItem(section->tabViewItem());
}

// Looked up on each call instead of being kept, because the window comes after the manager. A
// missing general manager or window controller gives nullptr.
KRVSectionTabView* KRVSectionManager::sectionTabView() const
{
    const std::shared_ptr<KRVGeneralManager> owner = general();
    KRVDrawWindowController* controller = owner ? owner->drawWindowController() : nullptr;
    return controller ? &controller->sectionTabView() : nullptr;
}

void KRVSectionManager::tabViewItemsDidReplace(const pf::Notification& notification)
{
    const KRVSectionTabView* tabView = sectionTabView();
    // The observation hears every tab view, so a notification from another document's row is
    // dropped here.
    if (!tabView || notification.object != pf::ObjectId(tabView))
        return;
    const auto tabIndex = [tabView](const ItemPointer& section) {
        return tabView->indexOfTabViewItem(section->tabViewItem().get());
    };
    // With the list A, B, C and the tabs C, A, B the indexes are 1, 2, 0, and the list becomes C,
    // A, B. Sections without a tab in the row share one index, and the stable sort keeps them in
    // their order.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&tabIndex](const ItemPointer& a, const ItemPointer& b) {
                         return tabIndex(a) < tabIndex(b);
                     });
}

// Each candidate is checked against the growing selection, so a section named twice in the
// argument is added once as well. Missing sections are skipped.
void KRVSectionManager::addSelectionWithoutPost(const std::vector<ItemPointer>& sections)
{
    for (const ItemPointer& section : sections) {
        if (section && std::find(m_selectedSections.begin(), m_selectedSections.end(), section) ==
                           m_selectedSections.end())
            m_selectedSections.push_back(section);
    }
}

void KRVSectionManager::addSelectedSections(const std::vector<ItemPointer>& sections)
{
    addSelectionWithoutPost(sections);
    // The marks already there do not change, so the area of the sections passed in is enough.
    m_refreshBounds = boundsFromArray(sections);
    postSelectedSectionsDidChange();
}

void KRVSectionManager::replaceSelectedSections(const std::vector<ItemPointer>& sections)
{
    // The old area has to be measured before the list is cleared; the union then covers both the
    // marks that vanish and those that appear.
    const NSRect old = boundsFromArray(m_selectedSections);
    m_selectedSections.clear();
    addSelectionWithoutPost(sections);
    m_refreshBounds = KRVUnionOfNSRects(old, boundsFromArray(m_selectedSections));
    postSelectedSectionsDidChange();
}

void KRVSectionManager::removeSelectedSections()
{
    // Taken before the clearing, since afterwards there would be no sections left to measure.
    m_refreshBounds = boundsFromArray(m_selectedSections);
    m_selectedSections.clear();
    postSelectedSectionsDidChange();
}

void KRVSectionManager::postSelectedSectionsDidChange()
{
    pf::NotificationCenter::defaultCenter().post(KRVSelectedSectionsDidChangeNotification,
                                                 pf::ObjectId(this));
}

void KRVSectionManager::drawNobOfSelectedSectionsInRect(NSRect rect) const
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    for (const ItemPointer& section : m_selectedSections) {
        const NSRect bounds = section->drawingBounds();
        if (!KRVDisplayRectsOverlap(bounds, rect))
            continue;
        const QRectF box(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
        // Saved and restored for each section, so that neither the colours nor the compositing
        // mode reach the next section or the caller's drawing.
        context->saveGraphicsState();
        context->setCompositingOperation(pf::CompositingOperation::SourceOver);
        context->setFillColor(pf::Color(0.06, 0.06, 0.1, 0.06).toQColor());
        pf::BezierPath::fillRect(box);
        pf::BezierPath frame = pf::BezierPath::bezierPathWithRect(box);
        frame.setLineWidth(2);
        // 16 on and 8 off repeat every 24 units, so a side 240 long shows 10 dashes.
        const double dash[2] = {16, 8};
        frame.setLineDash(dash, 2, 0);
        context->setStrokeColor(pf::Color(0.6, 0.1, 0.1, 1).toQColor());
        frame.stroke();
        context->restoreGraphicsState();
    }
}

bool KRVSectionManager::isSelectedSectionsUnderPoint(NSPoint point,
                                                     const KRVDrawingView* view) const
{
    return std::any_of(
        m_selectedSections.begin(), m_selectedSections.end(),
        [&](const ItemPointer& section) { return section->sectionItemIsUnderPoint(point, view); });
}

unsigned long KRVSectionManager::shapesCountAtLayerItem(const KRVLayerItem* layer) const
{
    unsigned long count = 0;
    for (const ItemPointer& section : m_items)
        count += (unsigned long)section->shapesCountAtLayerItem(layer);
    return count;
}

NSRect KRVSectionManager::boundsFromArray(const std::vector<ItemPointer>& sections) const
{
    // Without a general manager the zero rect is grown instead.
    const NSRect bounds =
        general() ? KRVGeneralManager::drawingBoundsForShapes(sections) : NSRect();
    // A negative inset grows the rect: a width of 100 becomes 106. The selection frame is 2 wide
    // and centred on the edge, so 1 of it lies outside the bounds, and the margin of 3 takes it
    // in.
    return KRVInsetDisplayRect(bounds, -3, -3);
}

// For the list layout, A, B, C the result is C, B, A, layout.
std::vector<KRVSectionManager::ItemPointer> KRVSectionManager::itemsInPrintOrder() const
{
    const auto isLayout = [](const ItemPointer& section) {
        // Compares the exact class. A class derived from KRVLayoutSectionItem would count as an
        // ordinary sheet, and the name "layout" plays no part here, unlike in layoutSectionItem.
        return typeid(*section) == typeid(KRVLayoutSectionItem);
    };
    std::vector<ItemPointer> ordered;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (*it && !isLayout(*it))
            ordered.push_back(*it);
    for (const ItemPointer& section : m_items)
        if (section && isLayout(section))
            ordered.push_back(section);
    return ordered;
}

std::vector<std::shared_ptr<KRVShape>> KRVSectionManager::allSectionsOfShapes() const
{
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (const ItemPointer& section : m_items) {
        if (!section->shapeManager())
            continue;
        const KRVShapeManager::ShapeList sectionShapes = section->shapeManager()->allShapes();
        shapes.insert(shapes.end(), sectionShapes.begin(), sectionShapes.end());
    }
    return shapes;
}

QVariantList KRVSectionManager::arrayOfArchiveManager()
{
    // Bare pointers are enough, because only sections held by m_items go in and the list does not
    // change during the call.
    std::vector<const KRVSectionItem*> ordered;
    if (const KRVSectionTabView* tabView = sectionTabView()) {
        for (const std::shared_ptr<KRVTabViewItem>& tab : tabView->tabViewItems()) {
            const std::shared_ptr<KRVSectionItem> section = tab->sectionItem();
            // A tab may carry no section or one this manager does not hold; neither is written.
            const bool listed =
                std::any_of(m_items.begin(), m_items.end(),
                            [&section](const ItemPointer& held) { return held == section; });
            if (section && listed &&
                std::find(ordered.begin(), ordered.end(), section.get()) == ordered.end())
                ordered.push_back(section.get());
        }
    }
    for (const ItemPointer& section : m_items) {
        if (std::find(ordered.begin(), ordered.end(), section.get()) == ordered.end())
            ordered.push_back(section.get());
    }
    QVariant sections = KRVArchiveNotFoundMarker();
    if (!ordered.empty()) {
        QVariantList arrays;
        // Wrapping the section's array in a QVariant keeps it as one nested element; appending a
        // bare QVariantList would splice its elements into the outer list.
        for (const KRVSectionItem* section : ordered)
            arrays.append(QVariant(section->arrayOfArchiveSectionItem()));
        sections = arrays;
    }
    return {className(), sections, QVariant(qint32(m_currentIndex))};
}

std::shared_ptr<KRVSectionManager> KRVSectionManager::unArchiveManagerFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    if (array.size() < 2) {
        error = QStringLiteral("the sections have %1 of their 2 elements").arg(array.size());
        return nullptr;
    }
    if (!KRVArchiveIsNotFound(array[1]) && !KRVArchiveIsArray(array[1])) {
        error = QStringLiteral("the sections are not an array");
        return nullptr;
    }
    const auto manager = std::make_shared<KRVSectionManager>();
    // Done before the sections are read, since they reach the document through this manager.
    manager->registerWithGeneral(general);
    if (KRVArchiveIsArray(array[1])) {
        for (const QVariant& entry : array[1].toList()) {
            ItemPointer section =
                KRVSectionItem::unArchiveSectionItemFromArray(entry, manager, error);
            // Failure is told by the error text, not by the null pointer: a null section with no
            // error is passed on, and insertSectionItem ignores it. `error` must therefore be
            // empty on entry, or the first section read would end the whole reading.
            if (!error.isEmpty())
                return nullptr;
            manager->addSectionItem(section);
        }
    }
    // The index is optional: an array of two elements leaves it at 0.
    if (array.size() > 2)
        manager->m_currentIndex = KRVArchiveIntValue(array[2]);
    return manager;
}

void KRVSectionManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    // Conditional, because the general manager is the owner: the reference is kept only if
    // something else in the archive encodes that object in full.
    coder.encodeConditionalObject(general(), QStringLiteral("section_manager_general"));
    coder.encodeObject(m_items, QStringLiteral("section_manager_items"));
    coder.encodeInt32(qint32(m_currentIndex), QStringLiteral("section_manager_currentIndex"));
}

void KRVSectionManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(
        coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("section_manager_general")));
    // The decoded list takes the place of the old one directly, without the checks and the shape
    // manager set-up of insertSectionItem.
    m_items =
        coder.decodeArrayOfObjectsOfClass<KRVSectionItem>(QStringLiteral("section_manager_items"));
    m_currentIndex = coder.decodeInt32(QStringLiteral("section_manager_currentIndex"));
    // The selection is not archived, and an old one would refer to sections of the list just
    // replaced.
    m_selectedSections.clear();
}

void KRVSectionManager::addItemCodingClasses(pf::CodingClasses& classes)
{
    KRVSectionItem::addCodingClasses(classes);
}

const pf::PropertyTable& KRVSectionManager::staticPropertyTable()
{
    // Built once, on the first call, on top of the base class's table.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVSectionManager>(KRVManager::staticPropertyTable())
            .property("currentIndex", &KRVSectionManager::currentIndex,
                      &KRVSectionManager::setCurrentIndex);
    return table;
}

void KRVSectionManager::refreshRefernceLetter() const
{
    for (const ItemPointer& section : m_items) {
        if (section)
            section->refreshRefernceLetter();
    }
}
