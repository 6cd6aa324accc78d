/*
 * Checks the tab bar of a document window: which labels fit, what clicks, double clicks and drags
 * do, and how the sections and the toolbar follow. ShownTabs shows a KRVTabView on a TabsDocument,
 * so a test can act on the bar and then read the result from the tab row, the document's section
 * list or posted notifications. The positions of labels are computed from measured widths, since
 * these vary with the font. The selected segment is shared state: it is also the one a drop moves,
 * so the drop tests set it first.
 */
#include "TabsTestSupport.h"

#include "platform/NotificationCenter.h"
#include "view/KRVDocumentToolbar.h"
#include "view/KRVSectionSegmentedControl.h"
#include "view/KRVSegmentedControl.h"
#include "view/KRVTabView.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using tabstest::TabsDocument;

namespace {

double widthOf(const QString& label)
{
    return KRVSectionTabView::widthForString(label);
}

// The x of the middle of a segment of the bar.
double middleOf(const KRVSegmentedControl& bar, long index)
{
    return bar.totalWidthOfIndex(index) + widthOf(bar.labels()[index]) / 2;
}

// The first name stands for the layout sheet, whose segment never moves. The rest run from plan 1
// to plan count - 1, so numberedNames(6) ends with plan 5.
QStringList numberedNames(int count)
{
    QStringList names{QStringLiteral("layout")};
    for (int i = 1; i < count; ++i)
        names.append(QStringLiteral("plan %1").arg(i));
    return names;
}

// Presses without releasing, so a test can look at the bar while the button is held; it has to
// send the release itself.
void click(QWidget& widget, double x)
{
    QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(int(std::floor(x)), 10));
}

// The payload is empty: the type alone marks the drag, and the segment to move is taken from the
// bar's selection. A test that drops has to call setSelectedSegment first.
std::unique_ptr<QMimeData> segmentDrag()
{
    auto data = std::make_unique<QMimeData>();
    data->setData(KRVSegmentedControl::segmentDragType(), QByteArray());
    return data;
}

struct ShownTabs {
    TabsDocument doc;
    // Built from doc.window, so doc has to be declared first; it is then also destroyed after the
    // tab view.
    KRVTabView tabView{doc.window};

    ShownTabs(const QStringList& names, int windowWidth) : doc(names)
    {
        tabView.resize(windowWidth, 30);
        tabView.show();
    }
    KRVSegmentedControl& bar() { return tabView.segmentedControl(); }
};

TEST(SectionTabBar, LabelsFillTheRoomTheWindowLeaves)
{
    struct Row {
        const char* name;
        int windowWidth;
        double space;
    };
    // The room is the window width less 115, with the width taken as at least 300: 1000 - 115 =
    // 885, and both 250 and 300 give 300 - 115 = 185.
    const Row rows[] = {
        {"a 1000-point window leaves 885 points", 1000, 885},
        {"a window under 300 points leaves 185", 250, 185},
        {"a 300-point window leaves 185 as well", 300, 185},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShownTabs shown(numberedNames(40), row.windowWidth);
        EXPECT_DOUBLE_EQ(shown.doc.row().segmentSpace(), row.space);
        double used = 0;
        long fitting = 0;
        for (const auto& section : shown.doc.tabs) {
            used += widthOf(section->sectionName());
            // Counting stops at the first label that does not fit, as the bar does, rather than
            // looking for shorter ones further on.
            if (used > row.space)
                break;
            ++fitting;
        }
        // If all 40 labels fitted, the row would not test the cut-off.
        ASSERT_LT(fitting, 40);
        EXPECT_EQ(shown.bar().segmentCount(), fitting);
        EXPECT_LE(shown.bar().totalWidthOfIndex(fitting), row.space);
    }
}

TEST(SectionTabBar, OverflowingLabelEndsTheSegmentsAndTheMenuListsTheRest)
{
    const QString wide(100, QLatin1Char('W'));
    ShownTabs shown({"layout", "a", "b", wide, "c"}, 250);
    // These two checks guard the premise of the test: without the wide label the others fit into
    // 185, and with it all five fit into the 1885 that a 2000-point window leaves.
    ASSERT_LT(widthOf("layout") + widthOf("a") + widthOf("b") + widthOf("c"), 185)
        << "the short label after the wide one would fit";
    ASSERT_LT(widthOf("layout") + widthOf("a") + widthOf("b") + widthOf("c") + widthOf(wide), 1885);
    EXPECT_EQ(shown.bar().labels(), QStringList({"layout", "a", "b"}));
    ASSERT_TRUE(shown.tabView.segmentPopUpMenu());
    EXPECT_FALSE(shown.tabView.segmentPopUp().isHidden());
    QStringList titles;
    QList<qlonglong> tags;
    for (QAction* entry : shown.tabView.segmentPopUpMenu()->actions()) {
        titles.append(entry->text());
        tags.append(entry->data().toLongLong());
    }
    EXPECT_EQ(titles, QStringList({wide, "c"}));
    // An entry carries its tab index, not its place in the menu, so after three visible tabs the
    // first entry has 3.
    EXPECT_EQ(tags, QList<qlonglong>({3, 4}));

    // The overflow menu selects by tab index; the bar then shows no selection and the menu
    // checks that tab.
    shown.tabView.segmentPopUpMenu()->actions()[1]->trigger();
    EXPECT_EQ(shown.doc.row().selectedTabViewItem(), shown.doc.tabs[4]->tabViewItem());
    EXPECT_EQ(shown.bar().selectedSegment(), -1);
    EXPECT_TRUE(shown.tabView.segmentPopUpMenu()->actions()[1]->isChecked());
    EXPECT_FALSE(shown.tabView.segmentPopUpMenu()->actions()[0]->isChecked());
    shown.doc.row().selectTabViewItemAtIndex(1);
    EXPECT_EQ(shown.bar().selectedSegment(), 1);
    for (QAction* entry : shown.tabView.segmentPopUpMenu()->actions())
        EXPECT_FALSE(entry->isChecked());

    // Wide enough for all: no overflow button.
    shown.tabView.resize(2000, 30);
    // Lets events still queued after the resize run before the bar is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.bar().segmentCount(), 5);
    EXPECT_TRUE(shown.tabView.segmentPopUp().isHidden());
    EXPECT_EQ(shown.tabView.segmentPopUpMenu(), nullptr);
}

TEST(SectionTabBar, LabelOperationsKeepTheOrderAndTheSelectedSegment)
{
    const QStringList start{"A", "B", "A", "C"};
    // The selection follows its segment, not the index: removing both A's from A, B, A, C takes
    // the selected C from 3 to 1, and inserting at 1 takes it to 4. Valid places for an insert run
    // from 0 to the count, both included.
    const struct {
        const char* name;
        std::function<bool(KRVSegmentedControl&)> change;
        bool changed;
        QStringList labels;
        long selected; // "C" was selected at index 3
    } rows[] = {
        {"add appends",
         [](KRVSegmentedControl& bar) {
             bar.addSegmentWithLabel("D");
             return true;
         },
         true, {"A", "B", "A", "C", "D"}, 3},
        {"insert before the selection moves it right",
         [](KRVSegmentedControl& bar) { return bar.insertSegmentWithLabel("D", 1); }, true,
         {"A", "D", "B", "A", "C"}, 4},
        {"insert at the count appends",
         [](KRVSegmentedControl& bar) { return bar.insertSegmentWithLabel("D", 4); }, true,
         {"A", "B", "A", "C", "D"}, 3},
        {"insert past the count does nothing",
         [](KRVSegmentedControl& bar) { return bar.insertSegmentWithLabel("D", 5); }, false,
         start, 3},
        {"insert below 0 does nothing",
         [](KRVSegmentedControl& bar) { return bar.insertSegmentWithLabel("D", -1); }, false,
         start, 3},
        {"remove takes every segment of the label",
         [](KRVSegmentedControl& bar) { return bar.removeSegmentWithLabel("A"); }, true,
         {"B", "C"}, 1},
        {"removing the selected one leaves none selected",
         [](KRVSegmentedControl& bar) { return bar.removeSegmentWithLabel("C"); }, true,
         {"A", "B", "A"}, -1},
        {"remove of an unknown label",
         [](KRVSegmentedControl& bar) { return bar.removeSegmentWithLabel("Z"); }, false, start,
         3},
        {"rename gives every match the new label",
         [](KRVSegmentedControl& bar) { return bar.setLabel("plan", "A"); }, true,
         {"plan", "B", "plan", "C"}, 3},
        {"rename of an unknown label",
         [](KRVSegmentedControl& bar) { return bar.setLabel("plan", "Z"); }, false, start, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVSegmentedControl bar;
        bar.setLabels(start);
        bar.setSelectedSegment(3);
        const int widthBefore = bar.sizeHint().width();
        EXPECT_EQ(row.change(bar), row.changed);
        EXPECT_EQ(bar.labels(), row.labels);
        EXPECT_EQ(bar.selectedSegment(), row.selected);
        // Sized to fit: the bar's width follows its labels.
        if (row.labels.size() != start.size()) {
            // Rows that keep four labels are skipped, as some of them change nothing and so keep
            // the width.
            EXPECT_NE(bar.sizeHint().width(), widthBefore);
        }
        EXPECT_NEAR(bar.totalWidthOfIndex(bar.segmentCount()),
                    [&] {
                        double total = 0;
                        for (const QString& label : row.labels)
                            total += widthOf(label);
                        return total;
                    }(),
                    1e-9);
    }
}

TEST(SectionTabBar, HitTestFindsTheSegmentUnderTheClick)
{
    ShownTabs shown({"layout", "plan", "elevation"}, 1000);
    const KRVSegmentedControl& bar = shown.bar();
    const double end = bar.totalWidthOfIndex(3);
    struct Row {
        const char* name;
        double x;
        long index;
    };
    // A segment owns its right edge but not its left one. So 0 belongs to none, the first boundary
    // still counts as segment 0, and the end of the last label as segment 2. NaN has to end up as
    // -1 too, rather than as some index.
    const Row rows[] = {
        {"left of the bar", -1, -1},
        {"at its left edge", 0, -1},
        {"inside the first", 1, 0},
        {"on the first boundary", widthOf("layout"), 0},
        {"just after it", widthOf("layout") + 0.5, 1},
        {"the last point of the last", end, 2},
        {"right of the last", end + 1, -1},
        {"far right", 1e9, -1},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bar.indexOfLocation(row.x), row.index);
    }
}

TEST(SectionTabBar, ClicksOutsideTheLabelsSelectNothingNewAndStartNoDrag)
{
    ShownTabs shown({"layout", "plan", "elevation"}, 1000);
    // Selecting tab 1 first gives the missed clicks something to disturb: the selection must stay
    // there rather than fall to -1.
    shown.doc.row().selectTabViewItemAtIndex(1);
    QSignalSpy clicks(&shown.bar(), &KRVSegmentedControl::segmentClicked);
    for (double x : {-1.0, shown.bar().totalWidthOfIndex(3) + 5}) {
        SCOPED_TRACE(x);
        click(shown.bar(), x);
        EXPECT_EQ(shown.bar().selectedSegment(), 1);
        EXPECT_EQ(shown.doc.row().selectedTabViewItem(), shown.doc.tabs[1]->tabViewItem());
        EXPECT_FALSE(shown.bar().isDragPending());
        QTest::mouseRelease(&shown.bar(), Qt::LeftButton);
    }
    EXPECT_EQ(clicks.count(), 0);
}

TEST(SectionTabBar, ClickSelectsTheTabAndHoldingStartsTheDragOfAnyButTheFirst)
{
    ShownTabs shown({"layout", "plan", "elevation"}, 1000);
    KRVSegmentedControl& bar = shown.bar();

    // The press alone selects the tab, without waiting for the release. It also starts the hold,
    // which is still pending when checked below.
    click(bar, middleOf(bar, 2));
    EXPECT_EQ(shown.doc.row().selectedTabViewItem(), shown.doc.tabs[2]->tabViewItem());
    EXPECT_EQ(bar.selectedSegment(), 2);
    EXPECT_TRUE(bar.isDragPending()) << "a hold of 0.6 s would start the drag";
    // Moving at once makes it a click.
    QMouseEvent moved(QEvent::MouseMove, QPointF(middleOf(bar, 2) + 3, 12), QPointF(), Qt::NoButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(&bar, &moved);
    EXPECT_FALSE(bar.isDragPending());
    QTest::mouseRelease(&bar, Qt::LeftButton);

    click(bar, middleOf(bar, 1));
    QTest::mouseRelease(&bar, Qt::LeftButton);
    EXPECT_FALSE(bar.isDragPending()) << "letting go ends the hold";

    // The first segment can be selected like the others but starts no hold, so the layout sheet
    // keeps its place.
    click(bar, middleOf(bar, 0));
    EXPECT_EQ(bar.selectedSegment(), 0);
    EXPECT_FALSE(bar.isDragPending()) << "the first segment never moves";
    QTest::mouseRelease(&bar, Qt::LeftButton);
}

TEST(SectionTabBar, DoubleClickOpensTheDocumentValuesOnTheFirstSegmentElseTheSection)
{
    ShownTabs shown({"layout", "plan", "elevation"}, 1000);
    QStringList requested;
    QObject::connect(&shown.tabView, &KRVTabView::commandRequested,
                     [&requested](const QString& name) { requested.append(name); });
    for (long segment : {0, 2}) {
        const QPointF at(middleOf(shown.bar(), segment), 10);
        // A full click goes first, because a double click reaches a widget after an ordinary press
        // and release. It also selects the tab that the double click is about.
        click(shown.bar(), at.x());
        QTest::mouseRelease(&shown.bar(), Qt::LeftButton);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&shown.bar(), &twice);
        QTest::mouseRelease(&shown.bar(), Qt::LeftButton);
    }
    EXPECT_EQ(requested,
              QStringList({"showDocumentValueEditPalette", "showSectionItemEditPalette"}));
}

TEST(SectionTabBar, SectionMenuEditsTheDocumentValuesOnTheLayoutSheet)
{
    ShownTabs shown({"layout", "plan"}, 1000);
    QStringList requested;
    QObject::connect(&shown.tabView, &KRVTabView::commandRequested,
                     [&requested](const QString& name) { requested.append(name); });
    KRVSectionSegmentedControl& menu = shown.tabView.sectionSegmentedControl();
    // editSection chooses its command from the selected tab: index 0 asks for the document values,
    // index 1 for the section's palette. What arrives is a command name, so the test needs nobody
    // to carry the command out.
    shown.doc.row().selectTabViewItemAtIndex(0);
    menu.editSection();
    shown.doc.row().selectTabViewItemAtIndex(1);
    menu.editSection();
    menu.sectionMenu().actions()[0]->trigger();
    menu.sectionMenu().actions()[1]->trigger();
    EXPECT_EQ(requested, QStringList({"showDocumentValueEditPalette", "showSectionItemEditPalette",
                                      "createSectionItem", "removeSectionItem"}));
}

TEST(SectionTabBar, DropZonesLieNearBoundariesAwayFromTheDraggedSegment)
{
    ShownTabs shown(numberedNames(6), 2000);
    KRVSegmentedControl& bar = shown.bar();
    bar.setSelectedSegment(3);
    // The index counts the segments before the boundary, so this gives the left edge of the
    // segment with that index, or the end of the last label for 6.
    const auto boundary = [&bar](long before) { return bar.totalWidthOfIndex(before); };
    struct Row {
        const char* name;
        double x;
        long index;
    };
    // Before a boundary the zone still holds at 11 points and has ended at 12. Boundaries 3 and 4
    // border the dragged segment, so a drop there would leave it where it is, and boundary 0 would
    // put it in front of the fixed first segment. Those three give -1 even when hit exactly.
    const Row rows[] = {
        {"on the boundary after segment 5", boundary(6), 6},
        {"11 points before it", boundary(6) - 11, 6},
        {"12 points before it", boundary(6) - 12, -1},
        {"on the boundary before segment 2", boundary(2) + 5, 2},
        {"on the boundary before segment 1", boundary(1), 1},
        {"before the first segment", 0, -1},
        {"the dragged segment's left edge", boundary(3), -1},
        {"the dragged segment's right edge", boundary(4), -1},
        {"the middle of a segment", middleOf(bar, 1), -1},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bar.draggingIndexOfLocation(row.x), row.index);
    }
}

TEST(SectionTabBar, DropReordersTheTabsAndTheDocumentsSectionsFollow)
{
    struct Row {
        const char* name;
        long from;
        long boundary;
        long landsAt;
    };
    // boundary is counted with the dragged segment still in place, landsAt after it has been taken
    // out. Moving 3 to boundary 6 therefore lands at 6 - 1 = 5, while moving 5 to boundary 2
    // shifts nothing in front of it and lands at 2.
    const Row rows[] = {
        {"3 dropped after 5 lands at 5", 3, 6, 5},
        {"5 dropped after 1 lands at 2", 5, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Two sections of one name: each tab keeps its own section.
        ShownTabs shown({"layout", "A", "B", "twin", "C", "twin"}, 2000);
        KRVSegmentedControl& bar = shown.bar();
        // Worked out on a copy by erasing first and inserting second, which is the order landsAt
        // is counted for. Comparing sections rather than labels tells the two twins apart.
        auto expected = shown.doc.tabs;
        const auto moved = expected[std::size_t(row.from)];
        expected.erase(expected.begin() + row.from);
        expected.insert(expected.begin() + row.landsAt, moved);

        bar.setSelectedSegment(row.from);
        const auto data = segmentDrag();
        // Hovering comes before the drop, as in a real drag, and notes the boundary in
        // draggingIndex; concluding the drop sets it back to -1.
        EXPECT_EQ(bar.dragOperation(data.get(), &bar, bar.totalWidthOfIndex(row.boundary)),
                  Qt::CopyAction);
        EXPECT_EQ(bar.draggingIndex(), row.boundary);
        EXPECT_TRUE(
            bar.concludeDragOperation(data.get(), &bar, bar.totalWidthOfIndex(row.boundary)));

        EXPECT_EQ(shown.doc.tabOrder(), expected);
        EXPECT_EQ(shown.doc.sections->items(), expected);
        EXPECT_EQ(shown.doc.row().selectedTabViewItem(), moved->tabViewItem());
        EXPECT_EQ(bar.selectedSegment(), row.landsAt);
        EXPECT_TRUE(shown.doc.document->isDocumentEdited());
        EXPECT_EQ(bar.draggingIndex(), -1);
    }
}

TEST(SectionTabBar, DropFromAnotherWindowsBarChangesNothing)
{
    ShownTabs shown(numberedNames(6), 2000);
    // Shown with the same labels and width, so the drop position is a valid one and the refusal
    // comes from the source alone.
    ShownTabs other(numberedNames(6), 2000);
    KRVSegmentedControl& bar = shown.bar();
    bar.setSelectedSegment(3);
    const auto before = shown.doc.tabOrder();
    const auto data = segmentDrag();
    const double x = bar.totalWidthOfIndex(6);

    for (const QObject* source :
         {static_cast<const QObject*>(&other.bar()), static_cast<const QObject*>(nullptr)}) {
        SCOPED_TRACE(source ? "another bar" : "another program");
        EXPECT_EQ(bar.dragOperation(data.get(), source, x), Qt::IgnoreAction);
        EXPECT_EQ(bar.draggingIndex(), -1);
        EXPECT_FALSE(bar.concludeDragOperation(data.get(), source, x));
    }
    // Through the widget's own drop handling too: a drop the platform delivers from outside
    // the application names no source.
    QDropEvent drop(QPointF(x, 10), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&bar, &drop);
    EXPECT_FALSE(drop.isAccepted());

    EXPECT_EQ(shown.doc.tabOrder(), before);
    EXPECT_EQ(shown.doc.sections->items(), before);
    EXPECT_FALSE(shown.doc.document->isDocumentEdited());

    // Our own drag of another type is no section drag either.
    QMimeData text;
    text.setText(QStringLiteral("plan"));
    EXPECT_EQ(bar.dragOperation(&text, &bar, x), Qt::IgnoreAction);
}

TEST(SectionTabBar, LayoutTabSwitchesTheToolbarButtonsAndIsAnnouncedFirst)
{
    ShownTabs shown({"layout", "plan"}, 1000);
    // Created before the tab changes so that it is there to follow them: the antialias and line
    // buttons go off on the layout sheet and come back on the plan.
    KRVDocumentToolbar toolbar(shown.doc.window);
    // Both observers append to this one list, so its order is the order of posting. Declared
    // before the tokens, it also outlives them.
    QStringList posted;
    pf::ObserverToken layout = pf::NotificationCenter::defaultCenter().observe(
        QStringLiteral("showLayoutView"), {},
        [&posted](auto&) { posted.append("showLayoutView"); });
    pf::ObserverToken current = pf::NotificationCenter::defaultCenter().observe(
        QStringLiteral("currentViewDidChange"), &shown.doc.window,
        [&posted](auto&) { posted.append("currentViewDidChange"); });

    shown.doc.row().selectTabViewItemAtIndex(0);
    EXPECT_EQ(posted, QStringList({"showLayoutView", "currentViewDidChange"}));
    EXPECT_FALSE(toolbar.shouldAntialiasButton().isEnabled());
    EXPECT_FALSE(toolbar.isDrawLineButton().isEnabled());

    posted.clear();
    shown.doc.row().selectTabViewItemAtIndex(1);
    EXPECT_EQ(posted, QStringList({"currentViewDidChange"}));
    EXPECT_TRUE(toolbar.shouldAntialiasButton().isEnabled());
    EXPECT_TRUE(toolbar.isDrawLineButton().isEnabled());
}

TEST(SectionTabBar, SegmentImageIsTheLabelWidthRoundedDown)
{
    ShownTabs shown({"layout", "elevation"}, 1000);
    const QImage image = shown.bar().imageOfSegment(1);
    EXPECT_EQ(image.width(), int(std::floor(widthOf("elevation"))));
    EXPECT_EQ(image.height(), 22);
    // With two segments, index 2 lies just past the last one; it and -1 give a null image, which
    // the caller can test for.
    EXPECT_TRUE(shown.bar().imageOfSegment(2).isNull());
    EXPECT_TRUE(shown.bar().imageOfSegment(-1).isNull());
}

} // namespace
