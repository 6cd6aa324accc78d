/*
 * Checks the section manager's list of sections: the order in which it is archived, how it follows
 * the tabs of the document's window, lookups by name, and the selection with its redraw bounds and
 * marks. The list order and the tab order are kept apart on purpose. Archiving takes the tab order
 * where there is a window, and moving a tab sorts the list of the document that owns that tab
 * view. Sections often share a name here, so they are told apart by position x or by pointer.
 */
#include "SectionFixtures.h"

#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTolerances.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVArchiveValues.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include "platform/GraphicsContext.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A section told apart from others of the same name by its position x.
std::shared_ptr<KRVSectionItem> namedSection(const QString& name, double tag)
{
    // The section has no manager yet, so setting its name and position marks no document; the
    // caller adds it to a manager.
    auto section = KRVSectionItem::make();
    section->setSectionName(name);
    section->setPositionX(tag);
    return section;
}

// The (name, position x) of each section array in element 1 of a manager's array.
std::vector<std::pair<QString, double>> writtenSections(const QVariantList& array)
{
    std::vector<std::pair<QString, double>> written;
    for (const QVariant& entry : array[1].toList()) {
        // The fields are found by their place in the section's array, index 1 for the name and
        // index 3 for position x, so a change to that layout has to be followed here.
        const QVariantList section = entry.toList();
        written.emplace_back(section[1].toString(), section[3].toDouble());
    }
    return written;
}

// A document shown in a window whose tabs are those of the given sections, in that order;
// the sections are listed in the manager in `listOrder`.
struct WindowedSections : SectionDocument {
    KRVDrawWindowController window;

    // The general manager gets the plain address of a member of this struct and does not own the
    // window.
    WindowedSections() { general->setDrawWindowController(&window); }
    // Members of this struct are destroyed before those of its base, so the window goes while the
    // general manager still exists. Its pointer has to be cleared first, or it would dangle.
    ~WindowedSections() { general->setDrawWindowController(nullptr); }

    void showTabs(const std::vector<std::shared_ptr<KRVSectionItem>>& tabs)
    {
        for (const auto& tab : tabs)
            window.sectionTabView().addTabViewItem(tab->tabViewItem());
    }
};

using Written = std::vector<std::pair<QString, double>>;

} // namespace

TEST(SectionManagerArchive, SectionsGoInTabOrderEachTabWritingItsOwnSection)
{
    WindowedSections doc;
    // Drops the section the fixture starts with, which would otherwise appear in the written
    // array.
    doc.sections->removeAllSectionItems();
    const auto layout = namedSection("layout", 0);
    const auto a = namedSection("A", 1);
    const auto b = namedSection("B", 2);
    // The list order B, layout, A differs from the tab order on purpose; were they alike, the test
    // could not tell which one the archive follows.
    for (const auto& section : {b, layout, a})
        doc.sections->addSectionItem(section);
    doc.showTabs({layout, a, b});
    EXPECT_EQ(writtenSections(doc.sections->arrayOfArchiveManager()),
              (Written{{"layout", 0}, {"A", 1}, {"B", 2}}));

    // Two sheets of one name are two tabs: both are written, each once, in the tabs' order.
    // A section without a tab follows in list order rather than being dropped.
    const auto secondA = namedSection("A", 3);
    const auto untabbed = namedSection("C", 4);
    doc.sections->addSectionItem(secondA);
    // Put first in the list, yet written last: the list is now C, B, layout, A(1), A(3), but C has
    // no tab and so follows the tabbed sections.
    doc.sections->insertSectionItem(untabbed, 0);
    // Lands between layout and the older A, so A(3) is written before A(1) although it was added
    // to the list later.
    doc.window.sectionTabView().insertTabViewItem(secondA->tabViewItem(), 1);
    EXPECT_EQ(writtenSections(doc.sections->arrayOfArchiveManager()),
              (Written{{"layout", 0}, {"A", 3}, {"A", 1}, {"B", 2}, {"C", 4}}));
}

TEST(SectionManagerArchive, WindowlessDocumentWritesEverySectionAndNoneAsNotFound)
{
    // With no window there are no tabs to follow, so the list order decides, and two sections of
    // one name must still both be written.
    SectionDocument doc;
    doc.sections->removeAllSectionItems();
    for (const auto& section : {namedSection("A", 1), namedSection("A", 2)})
        doc.sections->addSectionItem(section);
    const QVariantList array = doc.sections->arrayOfArchiveManager();
    EXPECT_EQ(writtenSections(array), (Written{{"A", 1}, {"A", 2}}));

    QString error;
    const auto read =
        KRVSectionManager::unArchiveManagerFromArray(array, KRVGeneralManager::make(), error);
    // A failed read gives null and a text in error; stopping here keeps the lines below from using
    // a null manager.
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->items().size(), 2u);
    EXPECT_EQ(read->items()[1]->positionX(), 2);

    // No sections at all: the not-found marker, which reads back as none.
    WindowedSections empty;
    empty.sections->removeAllSectionItems();
    const QVariantList none = empty.sections->arrayOfArchiveManager();
    // Element 1 then holds the marker in place of a list of sections, and the reader must take
    // that as an empty document, not as a failure.
    EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(none[1]));
    const auto readNone =
        KRVSectionManager::unArchiveManagerFromArray(none, KRVGeneralManager::make(), error);
    ASSERT_TRUE(readNone) << error.toStdString();
    EXPECT_TRUE(readNone->items().empty());
}

TEST(SectionManagerTabs, ReorderSortsOnlyTheDocumentWhoseTabsMoved)
{
    WindowedSections first;
    WindowedSections second;
    std::vector<std::shared_ptr<KRVSectionItem>> firstSections;
    std::vector<std::shared_ptr<KRVSectionItem>> secondSections;
    // Both documents get sections of the same names but separate objects. The comparisons below
    // are of pointers, so a sort in the wrong document cannot pass for the right one.
    for (auto* doc : {&first, &second}) {
        doc->sections->removeAllSectionItems();
        // A reference, so the assignment below fills the vector outside the loop that belongs to
        // this document.
        auto& made = doc == &first ? firstSections : secondSections;
        made = {namedSection("layout", 0), namedSection("A", 1), namedSection("B", 2)};
        for (const auto& section : made)
            doc->sections->addSectionItem(section);
        doc->showTabs(made);
    }

    // The user drags B before A in the first window.
    first.window.sectionTabView().moveTabViewItem(2, 1);
    // Nothing but the tab move was called: the manager's list follows it unasked and becomes
    // layout, B, A.
    EXPECT_EQ(first.sections->items(),
              (std::vector{firstSections[0], firstSections[2], firstSections[1]}));
    EXPECT_EQ(second.sections->items(), secondSections);

    // A tab view of no document's window sorts nothing.
    KRVSectionTabView loose;
    // These tabs belong to the second document's sections, but the tab view holding them is in no
    // window. Moving layout before B here must therefore not reach that document's list.
    loose.addTabViewItem(secondSections[2]->tabViewItem());
    loose.addTabViewItem(secondSections[0]->tabViewItem());
    loose.moveTabViewItem(1, 0);
    EXPECT_EQ(second.sections->items(), secondSections);
}

TEST(SectionManagerList, PositionsOutsideTheListChangeNothing)
{
    struct Row {
        const char* name;
        // Signed, so that negative positions can be tried. An insert is valid from 0 up to and
        // including the count, a removal only below the count.
        long insertAt;
        long removeAt;
        size_t countAfterInsert;
        size_t countAfterRemove;
    };
    // The document starts with one section.
    const Row rows[] = {
        {"insert at the count appends", 1, 5, 2, 2},
        {"insert past the count does nothing", 2, -1, 1, 1},
        {"negative insert does nothing, remove at the count neither", -1, 1, 1, 1},
        {"remove at 0 removes", 5, 0, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts again from one section. In the first row the insert at 1 makes two and
        // the removal at 5 is ignored; in the last the insert at 5 is ignored and the removal at 0
        // leaves none.
        SectionDocument doc;
        const auto added = KRVSectionItem::make();
        doc.sections->insertSectionItem(added, row.insertAt);
        EXPECT_EQ(doc.sections->items().size(), row.countAfterInsert);
        // Only the first row gets here; its position equals the old count, so the new section must
        // be the last.
        if (row.countAfterInsert == 2) {
            EXPECT_EQ(doc.sections->items().back(), added);
        }
        doc.sections->removeSectionItemAtIndex(row.removeAt);
        EXPECT_EQ(doc.sections->items().size(), row.countAfterRemove);
    }
    KRVSectionManager empty;
    empty.removeSectionItemAtIndex(0);
    // Position 0 is valid in an empty list, so it is the null section alone that keeps this from
    // adding an entry.
    empty.insertSectionItem(nullptr, 0);
    EXPECT_TRUE(empty.items().empty());
}

TEST(SectionManagerList, NamesFindTheFirstSectionInListOrder)
{
    SectionDocument doc;
    const auto first = namedSection("layout", 1);
    const auto second = namedSection("layout", 2);
    doc.sections->addSectionItem(first);
    doc.sections->addSectionItem(second);
    // The layout section is the first one with the name "layout"; a second one of that name can be
    // reached by its tab but not by its name.
    EXPECT_EQ(doc.sections->layoutSectionItem(), first);
    EXPECT_EQ(doc.sections->sectionItemFromName("untitled"), doc.section);
    EXPECT_EQ(doc.sections->sectionItemFromName("missing"), nullptr);

    KRVSectionTabView tabs;
    // Makes the tabs in list order: untitled at 0, the two layouts at 1 and 2. A search by label
    // stops at 1, while a search by the tab itself finds the second layout.
    doc.sections->setUpSectionItemsWithTabView(tabs);
    ASSERT_EQ(tabs.numberOfTabViewItems(), 3);
    EXPECT_EQ(tabs.indexOfTabViewItem(second->tabViewItem().get()), 2);
    EXPECT_EQ(tabs.indexOfTabViewItemWithLabel("layout"), 1);
    EXPECT_EQ(tabs.indexOfTabViewItemWithLabel("missing"), KRVNotFound);
}

TEST(SectionManagerSelection, CountsBoundsAndChangeNotices)
{
    SectionDocument doc;
    const auto other = KRVSectionItem::make();
    doc.sections->addSectionItem(other);
    int posted = 0;
    // Listens only to notices sent by this manager, so that other managers cannot add to the
    // count.
    const pf::ObserverToken watch = pf::NotificationCenter::defaultCenter().observe(
        KRVSelectedSectionsDidChangeNotification, pf::ObjectId(doc.sections.get()),
        [&posted](const pf::Notification&) { ++posted; });

    // An empty selection has the bounds of a zero rect at the origin grown by 3 on each side, not
    // an empty rect.
    const NSRect grownZero{{-3, -3}, {6, 6}};
    EXPECT_EQ(doc.sections->boundsFromArray({}), grownZero);

    // The section given twice is selected once, so three entries count as two.
    doc.sections->addSelectedSections({doc.section, other, doc.section});
    EXPECT_EQ(doc.sections->countOfSelectedSections(), 2);
    EXPECT_TRUE(doc.sections->isSelectedSections());
    // True for exactly one selected section: false here with two, true after the replacement
    // below.
    EXPECT_FALSE(doc.sections->hasASelectedSection());

    doc.sections->replaceSelectedSections({other});
    EXPECT_TRUE(doc.sections->hasASelectedSection());

    // Read before the selection is cleared, because the refresh bounds must cover where the old
    // marks were as well as the new selection, here the grown zero rect.
    const NSRect old = doc.sections->boundsFromArray({other});
    doc.sections->replaceSelectedSections({});
    EXPECT_FALSE(doc.sections->isSelectedSections());
    EXPECT_EQ(doc.sections->refreshBounds(), KRVUnionOfNSRects(old, grownZero));
    // One notice for each of the three calls that changed the selection, however many sections
    // each one named.
    EXPECT_EQ(posted, 3);

    doc.sections->addSelectedSections({other});
    doc.sections->removeAllSectionItems();
    // Emptying the list empties the selection too, or it would go on holding sections the manager
    // no longer lists.
    EXPECT_FALSE(doc.sections->isSelectedSections());
}

TEST(SectionManagerSelection, MarksOnlySelectedSectionsMeetingTheRect)
{
    SectionDocument doc;
    // 10 mm at the default mapping is 10 × 72 / 25.4, about 28.3 points. With its corner moved to
    // pixel (10, 10) the section ends near 38, so (24, 24) lies about its middle.
    doc.section->setRealBounds({{0, 0, 0}, {10, 10}});
    const NSRect bounds = doc.section->drawingBounds();
    const auto marked = [&doc, &bounds](NSRect redraw) {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(10 - bounds.origin.x, 10 - bounds.origin.y);
        {
            // The scope works on the painter, so its block closes before the painter ends, and the
            // painter ends before the image is returned.
            const pf::GraphicsContext::Scope scope(painter, true);
            doc.sections->drawNobOfSelectedSectionsInRect(redraw);
        }
        painter.end();
        return image;
    };
    QImage blank(48, 48, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    EXPECT_EQ(marked(bounds), blank);

    doc.sections->addSelectedSections({doc.section});
    const QImage image = marked(bounds);
    const QColor inside = image.pixelColor(24, 24);
    EXPECT_GT(inside.alpha(), 0);
    // The fill is only a light tint, under 40 of 255, so that the drawing stays visible beneath
    // it.
    EXPECT_LT(inside.alpha(), 40);
    // One nearly opaque, clearly red pixel along the left edge is enough, so the test does not
    // depend on how the rest of the edge is painted.
    bool redFrame = false;
    for (int y = 10; y < 38; ++y) {
        const QColor edge = image.pixelColor(10, y);
        redFrame = redFrame || (edge.alpha() > 200 && edge.red() > 2 * edge.green());
    }
    EXPECT_TRUE(redFrame);
    // The section is still selected, but the default origin puts it near (16384, 16384), far from
    // this rect, so nothing may be drawn.
    EXPECT_EQ(marked({{0, 0}, {5, 5}}), blank);
}
