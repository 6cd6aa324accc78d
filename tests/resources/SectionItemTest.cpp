/*
 * Checks a section item and its tab: the way up to the document, the freeing of the parts, what
 * counts as a change, copying, redraw requests and zoom. A section from SectionDocument sits in a
 * manager, so its setters reach a document whose change count can be read. A section made alone
 * has no document and serves where only stored values or the mapping matter. Setters store their
 * value and leave the mapping between view and sheet as it was until setTransform is called.
 */
#include "SectionFixtures.h"

#include "platform/UndoManager.h"
#include "resources/KRVShapeManager.h"
#include "view/KRVTabViewItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace {

TEST(SectionItem, ReachesItsDocumentThroughItsManager)
{
    SectionDocument d;
    EXPECT_EQ(d.section->manager(), d.sections);
    EXPECT_EQ(d.section->generalManager(), d.general);
    EXPECT_EQ(d.section->document(), d.document);
    EXPECT_EQ(d.section->undoManager(), d.document->undoManager());
    EXPECT_EQ(d.section->shapeManager()->sectionItem(), d.section);
    EXPECT_EQ(d.section->tabViewItem()->sectionItem(), d.section);

    // Made without a manager, a section has no way up to a document, so the lookups must give null
    // instead of failing on the missing link.
    const auto loose = KRVSectionItem::make();
    EXPECT_FALSE(loose->document());
    EXPECT_EQ(loose->undoManager(), nullptr);
    EXPECT_EQ(loose->sectionName(), QStringLiteral("untitled"));
    EXPECT_EQ(loose->originPoint(), (NSPoint{16384, 16384}));
}

TEST(SectionItem, SectionsAndTheirPartsAreFreedWithTheDocument)
{
    // Weak handles watch the objects without keeping them alive. They are declared outside the
    // block because they are read after the document has gone. A ring of shared pointers among
    // section, shape manager and tab would leave at least one of them unexpired.
    std::weak_ptr<KRVSectionItem> section;
    std::weak_ptr<KRVShapeManager> store;
    std::weak_ptr<KRVTabViewItem> tab;
    {
        SectionDocument d;
        section = d.section;
        store = d.section->shapeManager();
        tab = d.section->tabViewItem();
    }
    EXPECT_TRUE(section.expired());
    EXPECT_TRUE(store.expired());
    EXPECT_TRUE(tab.expired());
}

// A change counts when the difference reaches the machine epsilon of the stored type. For the
// double positions that is about 2.2e-16, so 1e-15 counts and 1e-16 does not. For the float ratios
// it is about 1.2e-7: the step from 0.5 to 0.50000006 is 6e-8 and is ignored, while the step from
// 1 to 1.0000001 is exactly epsilon and counts.
TEST(SectionItem, SettersMarkTheDocumentOnlyForARealChange)
{
    struct Row {
        const char* name;
        std::function<void(KRVSectionItem&)> set;
        long changes;
    };
    const Row rows[] = {
        {"same name", [](KRVSectionItem& s) { s.setSectionName("untitled"); }, 0},
        {"new name", [](KRVSectionItem& s) { s.setSectionName("plan"); }, 1},
        {"same position x", [](KRVSectionItem& s) { s.setPositionX(0); }, 0},
        {"position x off by 1e-15", [](KRVSectionItem& s) { s.setPositionX(1e-15); }, 1},
        {"position y below epsilon", [](KRVSectionItem& s) { s.setPositionY(1e-16); }, 0},
        {"angle", [](KRVSectionItem& s) { s.setAngle(30); }, 1},
        {"ratio x one float step away, below float epsilon",
         [](KRVSectionItem& s) {
             // Brings the ratio to 0.5 without a change mark, as the scale factor row shows, so
             // the expected 0 judges the setRatio_x call alone.
             s.setScaleFactor(0.5);
             s.setRatio_x(0.50000006f);
         },
         0},
        {"ratio x one float step away at epsilon",
         [](KRVSectionItem& s) { s.setRatio_x(1.0000001f); }, 1},
        {"ratio x", [](KRVSectionItem& s) { s.setRatio_x(100); }, 1},
        {"ratio y", [](KRVSectionItem& s) { s.setRatio_y(50); }, 1},
        {"origin",
         [](KRVSectionItem& s) {
             // A new origin is stored but, unlike a new position or angle, leaves the change count
             // alone.
             s.setOriginPoint({1, 2});
         },
         0},
        {"scale factor", [](KRVSectionItem& s) { s.setScaleFactor(10); }, 0},
        {"dirty flag", [](KRVSectionItem& s) { s.setDirtyFlag(false); }, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh document for each row: the count is compared as a total, which works because
        // building the fixture leaves it at 0.
        SectionDocument d;
        row.set(*d.section);
        EXPECT_EQ(d.document->changeCount(), row.changes);
        // Marking the document as changed is separate from undo: a setter registers no step that
        // could be taken back.
        EXPECT_FALSE(d.undo().canUndo());
    }
}

TEST(SectionItem, SettersDoNotRebuildTheTransforms)
{
    const auto section = KRVSectionItem::make();
    // Held by value, so that rebuilding the section's transform later cannot alter what it is
    // compared with.
    const pf::AffineTransform before = section->toInnerTransform();
    section->setPositionX(10);
    section->setAngle(45);
    section->setOriginPoint({0, 0});
    EXPECT_EQ(section->toInnerTransform(), before);
    // Takes up the position, angle and origin set above in one go. Code that changes a placement
    // must make this call before it converts anything.
    section->setTransform();
    EXPECT_NE(section->toInnerTransform(), before);
}

TEST(SectionItem, OriginTextFormRoundTrips)
{
    const auto section = KRVSectionItem::make();
    // Whole numbers are written without a decimal point, and 0.1 below in its short form, which
    // must read back as the very same double.
    EXPECT_EQ(section->originPointValue(), QStringLiteral("{16384, 16384}"));
    section->setOriginPointValue("{0.1, -2.5}");
    EXPECT_EQ(section->originPoint(), (NSPoint{0.1, -2.5}));
    EXPECT_EQ(section->originPointValue(), QStringLiteral("{0.1, -2.5}"));
}

TEST(SectionItem, CopyHasTheValuesButNoManagerShapesOrUndo)
{
    SectionDocument d;
    KRVSectionItem& source = *d.section;
    source.setSectionName("elevation");
    source.setOriginPoint({100, 200});
    source.setPositionX(3);
    source.setPositionY(4);
    source.setAngle(15);
    source.setRatio_x(50);
    source.setRatio_y(20);
    // Taken after the source's own setters have marked the document, so the comparison further
    // down sees only what copying does.
    const long changes = d.document->changeCount();

    const auto copy = source.copy();
    EXPECT_NE(copy->uniqueID(), source.uniqueID());
    EXPECT_EQ(copy->sectionName(), QStringLiteral("elevation"));
    EXPECT_EQ(copy->originPoint(), (NSPoint{100, 200}));
    EXPECT_EQ(copy->positionX(), 3);
    EXPECT_EQ(copy->positionY(), 4);
    EXPECT_EQ(copy->angle(), 15);
    EXPECT_EQ(copy->ratio_x(), 50);
    EXPECT_EQ(copy->ratio_y(), 20);
    // Without a manager the copy cannot reach the source's document, so later edits to it do not
    // mark that document until it is added to one.
    EXPECT_FALSE(copy->manager());
    EXPECT_NE(copy->shapeManager(), source.shapeManager());
    EXPECT_EQ(d.document->changeCount(), changes);
    // Copying must leave undo registration switched on; a pause left open would silently drop the
    // user's next steps.
    EXPECT_TRUE(d.undo().isUndoRegistrationEnabled());
    // The copy keeps the default mapping until the editor rebuilds it.
    EXPECT_EQ(copy->convertLengthToInnerFromDisplay(72), 25.400000000000162);
}

TEST(SectionItem, RefreshGoesToItsTab)
{
    const auto section = KRVSectionItem::make();
    std::vector<NSRect> requests;
    // The lambda writes into the local vector by reference, so the vector has to outlive any
    // redraw request the tab sends.
    QObject::connect(section->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect,
                     [&](NSRect rect) { requests.push_back(rect); });
    section->refreshGraphicViewWithRect({{1, 2}, {3, 4}});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (NSRect{{1, 2}, {3, 4}}));

    // Without a tab there is nothing to redraw.
    section->setTabViewItem(nullptr);
    // No expectation follows: the call only has to return.
    section->refreshGraphicViewWithRect({{1, 2}, {3, 4}});
}

TEST(TabViewItem, ZoomMultipliesWithinItsLimitsAndIgnoresUnusableFactors)
{
    KRVTabViewItem tab;
    // The argument multiplies the present zoom and does not replace it: 1 × 2 × 2 gives 4, and the
    // reciprocal is 0.25.
    tab.setZoomFactor(2);
    tab.setZoomFactor(2);
    EXPECT_EQ(tab.zoomFactor(), 4);
    EXPECT_EQ(tab.recipZoom(), 0.25);
    // Zero, a negative factor, infinity and NaN are dropped whole, not clamped, so the zoom stays
    // at 4.
    for (double factor : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()})
        tab.setZoomFactor(factor);
    EXPECT_EQ(tab.zoomFactor(), 4);

    // A factor that goes past a limit stops there, however far it would go.
    struct Row {
        const char* name;
        double factor;
        double zoom;
    };
    // The rows run in order on one tab, each starting from the zoom the row before left. From 4
    // the tiny factor stops at the minimum, where 0.5 changes nothing; the huge one goes to the
    // maximum, where 3 changes nothing; the last 0.5 comes back to half the maximum.
    for (const Row& row : {Row{"tiny", 1e-320, KRVTabViewItem::minimumZoomFactor},
                           Row{"out past the limit", 0.5, KRVTabViewItem::minimumZoomFactor},
                           Row{"huge", 1e300, KRVTabViewItem::maximumZoomFactor},
                           Row{"in past the limit", 3, KRVTabViewItem::maximumZoomFactor},
                           Row{"back inside", 0.5, KRVTabViewItem::maximumZoomFactor / 2}}) {
        SCOPED_TRACE(row.name);
        tab.setZoomFactor(row.factor);
        EXPECT_EQ(tab.zoomFactor(), row.zoom);
    }
    // The tab now stands at half the maximum, so of a factor of 4 only 2 can be used.
    EXPECT_EQ(tab.limitedZoomFactor(4), 2) << "only as far as the limit";
}

} // namespace
