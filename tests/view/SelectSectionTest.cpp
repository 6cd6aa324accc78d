/*
 * Puts a section with one line on a layout sheet in a real window and checks that clicks select
 * sections, not shapes. A helper turns a point of the layout view into a press event in window
 * coordinates, which the tests hand straight to the tools. The results are read from the section
 * manager's selected sections and from the view's own shape selection, which has to stay empty.
 * The first test drives the section tool through a table of presses; the second checks that the
 * general select tool picks and clears sections too.
 */
#include "../resources/SectionFixtures.h"
#include "commands/core/KRVSelectCommand.h"
#include "commands/core/KRVSelectSectionCommand.h"
#include "curves/KRVVertexes.h"
#include "platform/EventPump.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLayoutSectionItem.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVClipView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVLayoutView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The layout sheet shown in a window, with one placed section that holds a line.
struct PlacedSection : SectionDocument {
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    std::shared_ptr<KRVSectionItem> layout = KRVLayoutSectionItem::makeWithSectionManager(sections);
    std::shared_ptr<KRVPolygon> line = std::make_shared<KRVPolygon>();
    KRVDrawWindowController window;
    QWidget tabView;

    PlacedSection()
    {
        form->setPaperRectInDisplay({{100, 100}, {400, 300}});
        general->setFormItem(form);
        sections->addSectionItem(layout);
        const auto layers = addLayers({"L"});
        layout->shapeManager()->setUpWithSectionManager(sections);
        line->outLine()->appendPoint({0, 0, 0});
        line->outLine()->appendPoint({50, 0, 0});
        line->setLayerItem(layers[0]);
        line->setSectionItem(section);
        // The bounds come from the two points just appended, so this follows them, and the line is
        // complete when it joins the section.
        line->makeRealBounds();
        section->addShapes({line});
        general->setDrawWindowController(&window);
        window.sectionTabView().addTabViewItem(section->tabViewItem());
        window.sectionTabView().addTabViewItem(layout->tabViewItem());
        window.sectionTabView().selectTabViewItem(layout->tabViewItem());
        tabView.resize(640, 480);
        // The scroll view is asked for from here on; scroll() dereferences it without a test for
        // null.
        layout->tabViewItem()->setUpViewWithTabView(&tabView);
        scroll().show();
        // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&scroll()));
    }
    // The window is a member here and is destroyed before the inherited document, which must not
    // keep its address.
    ~PlacedSection() { general->setDrawWindowController(nullptr); }

    KRVScrollView& scroll() { return *layout->tabViewItem()->scrollView(); }
    KRVLayoutView& view() { return dynamic_cast<KRVLayoutView&>(*scroll().documentView()); }
    pf::Event press(NSPoint at, quint64 modifiers)
    {
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        // The point passes through the clip view before mapTo() takes it to the window, as an
        // event's position is a window position.
        event.locationInWindow =
            view().mapTo(view().window(), scroll().clipView().viewportPointFromView(at));
        event.modifierFlags = modifiers;
        event.clickCount = 1;
        return event;
    }
    NSPoint onLine()
    {
        // The line is level, from 0 to 50, so the middle of its bounds lies on it.
        const NSRect b = section->drawingBounds();
        return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    }
    // Within the paper, which spans 100 to 500 by 100 to 400, but off the line.
    NSPoint away() { return {450, 350}; }
};

TEST(SelectSection, APickedSectionJoinsOrReplacesTheSelectedSectionsNeverTheShapes)
{
    enum Where { OnSection, Away };
    const struct {
        const char* name;
        bool layoutSelectedBefore;
        Where where;
        quint64 modifiers;
        int expectedCount; // selected sections after; the placed one among them unless 0
        bool layoutStays;
    } rows[] = {
        {"with none selected the section is added", false, OnSection, 0, 1, false},
        {"with one selected the section replaces it", true, OnSection, 0, 1, false},
        {"with Shift the section joins", true, OnSection, pf::ShiftKeyMask, 2, true},
        {"a miss clears the sections", true, Away, 0, 0, false},
        {"a miss with Shift keeps them", true, Away, pf::ShiftKeyMask, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, so that no selection carries over.
        PlacedSection placed;
        if (row.layoutSelectedBefore)
            placed.sections->replaceSelectedSections({placed.layout});
        KRVSelectSectionCommand tool;
        const pf::Event event =
            placed.press(row.where == OnSection ? placed.onLine() : placed.away(), row.modifiers);
        tool.actionCommandWithEvent(&event, &placed.view());
        const auto& selected = placed.sections->selectedSections();
        EXPECT_EQ(long(selected.size()), row.expectedCount);
        const auto has = [&](const std::shared_ptr<KRVSectionItem>& s) {
            return std::find(selected.begin(), selected.end(), s) != selected.end();
        };
        // On a miss the count and layoutStays say enough: with Shift, the one section left is the
        // layout.
        if (row.where == OnSection) {
            EXPECT_TRUE(has(placed.section));
        }
        EXPECT_EQ(has(placed.layout), row.layoutStays);
        // Sections are no shapes of the sheet.
        EXPECT_FALSE(placed.view().selectManager()->isSelectedShapes());
    }
}

TEST(SelectSection, TheSelectToolPicksTheSectionUnderAClickOnTheLayout)
{
    PlacedSection placed;
    // Selected beforehand, so that the click is seen to replace the selection and not just to add
    // to it.
    placed.sections->replaceSelectedSections({placed.layout});
    KRVSelectCommand tool;
    tool.selectionWithEventByPoint(placed.press(placed.onLine(), 0), placed.onLine(),
                                   &placed.view());
    EXPECT_EQ(placed.sections->selectedSections(),
              std::vector<std::shared_ptr<KRVSectionItem>>{placed.section});
    // Without Shift a click off the section clears the sections, as it does with the section tool.
    tool.selectionWithEventByPoint(placed.press(placed.away(), 0), placed.away(), &placed.view());
    EXPECT_FALSE(placed.sections->isSelectedSections());
    EXPECT_FALSE(placed.view().selectManager()->isSelectedShapes());
}

} // namespace
