/*
 * Checks that an arrow key becomes a step vector suited to the view, and that this step reaches
 * the right target: the selected shapes, the selected points of a polygon being edited, or the
 * selected sections of a layout sheet. The vector alone is read through moveSizeAtView, while
 * whole moves run through actionCommandWithEvent with a null event. Plain cases use a recording
 * view. GraphicSection builds a real graphic view whose snap mark can turn the direction of the
 * step, and LayoutSheet builds the sheet view together with the window controller it needs.
 */
#include "../core/CommandTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/modify/KRVArrowKeyMoveCommands.h"
#include "curves/KRVVertexes.h"
#include "platform/UndoManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLayoutSectionItem.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVShape.h"
#include "view/KRVGraphicView.h"
#include "view/KRVLayoutView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSnapMark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The points go in before makeRealBounds, so the bounds cover the whole line, and the layer and
// section are set before the shape joins the section.
std::shared_ptr<KRVPolygon> lineOnSection(commandtest::ViewDocument& doc, KRVPoint a, KRVPoint b)
{
    auto line = std::make_shared<KRVPolygon>();
    line->outLine()->appendPoint(a);
    line->outLine()->appendPoint(b);
    line->setLayerItem(doc.layers[0]);
    line->setSectionItem(doc.section);
    line->makeRealBounds();
    doc.section->addShapes({line});
    return line;
}

// The tolerance absorbs the rounding in steps that come from multiplied factors or from a square
// root.
void expectSize(KRVSize actual, KRVSize expected)
{
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

// The view edits the shape the test gives.
class EditingView : public commandtest::RecordingView {
public:
    using RecordingView::RecordingView;
    // The pointer is null until a test sets it, so a fresh view reports that no shape is being
    // edited.
    std::shared_ptr<KRVShape> editingShape() const override { return edited; }
    std::shared_ptr<KRVShape> edited;
};

TEST(ArrowKeyMove, AStepIsTheDefaultAtTheSectionsScaleTimesTheHeldMultipliers)
{
    // The application registers the steps' defaults.
    KRVAppDelegate::sharedAppDelegate();
    commandtest::ViewDocument doc;
    // At scale 1 the plain step is 5. Shift multiplies it by 10 and Alternate by 1/5, and the two
    // combine: 5 × 10 / 5 = 10. The section's scale multiplies the result, so scale 100 turns 5
    // into 500.
    const struct {
        double scale;
        quint64 flags;
        double step;
    } rows[] = {
        {1, 0, 5},
        {1, pf::ShiftKeyMask, 50},
        {1, pf::AlternateKeyMask, 1},
        {1, pf::ShiftKeyMask | pf::AlternateKeyMask, 10},
        {100, 0, 500},
    };
    const KRVMoveToAboveByArrowKeyCommand up;
    const KRVMoveToBelowByArrowKeyCommand down;
    const KRVMoveToRightByArrowKeyCommand right;
    const KRVMoveToLeftByArrowKeyCommand left;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        // Each row sets its own scale on the shared section, so no row depends on the one before
        // it.
        doc.section->setScaleFactor(row.scale);
        // Up is positive y and right is positive x; the opposite keys give the same length with
        // the sign turned.
        expectSize(up.moveSizeAtView(doc.view, row.flags), {0, row.step});
        expectSize(down.moveSizeAtView(doc.view, row.flags), {0, -row.step});
        expectSize(right.moveSizeAtView(doc.view, row.flags), {row.step, 0});
        expectSize(left.moveSizeAtView(doc.view, row.flags), {-row.step, 0});
    }
}

TEST(ArrowKeyMove, SelectedShapesMoveOneStepAndUndoPutsThemBack)
{
    commandtest::ViewDocument doc;
    // Two lines alike except for their height: one is selected and the other is not, so a move
    // that ignored the selection would show in the second.
    const auto moved = lineOnSection(doc, {0, 0, 0}, {10, 0, 0});
    const auto kept = lineOnSection(doc, {0, 20, 0}, {10, 20, 0});
    doc.view.selectManager()->replaceSelectedShapes({moved});
    KRVMoveToRightByArrowKeyCommand right;
    commandtest::BeepCounter counter;

    // The explicit group gathers all that the move registers, so the single undo below takes back
    // the whole step.
    doc.undo().beginUndoGrouping();
    right.actionCommandWithEvent(nullptr, &doc.view);
    doc.undo().endUndoGrouping();
    // Without an event no multiplier applies, so both points shift by the plain 5: 0 becomes 5 and
    // 10 becomes 15.
    EXPECT_DOUBLE_EQ(moved->outLine()->pointAtIndex(0).x, 5);
    EXPECT_DOUBLE_EQ(moved->outLine()->pointAtIndex(1).x, 15);
    EXPECT_DOUBLE_EQ(kept->outLine()->pointAtIndex(0).x, 0);
    EXPECT_EQ(counter.beeps, 0);

    doc.undo().undo();
    // The check reads the same object as before, so undo has to put the points back into this very
    // shape.
    EXPECT_DOUBLE_EQ(moved->outLine()->pointAtIndex(0).x, 0);
}

TEST(ArrowKeyMove, AnEditedPolygonMovesOnlyItsSelectedPoints)
{
    commandtest::ViewDocument doc;
    EditingView view(doc.section);
    auto polygon = std::make_shared<KRVPolygon>();
    for (KRVPoint p :
         {KRVPoint{0, 0, 0}, KRVPoint{10, 0, 0}, KRVPoint{10, 10, 0}, KRVPoint{0, 10, 0}})
        polygon->outLine()->appendPoint(p);
    auto hole = std::make_shared<KRVVertexes>();
    for (KRVPoint p : {KRVPoint{2, 2, 0}, KRVPoint{4, 2, 0}, KRVPoint{4, 4, 0}})
        hole->appendPoint(p);
    polygon->setInsideLines(KRVVertexesArray{hole});
    polygon->setLayerItem(doc.layers[0]);
    polygon->setSectionItem(doc.section);
    polygon->makeRealBounds();
    doc.section->addShapes({polygon});
    // Selected points are kept per vertex list, as indexes into that list. Here they are (10, 0)
    // and (0, 10) of the outline and (2, 2) of the hole.
    polygon->outLine()->selectedIndexes() = pf::IndexSet{1, 3};
    hole->selectedIndexes() = pf::IndexSet{0};
    const auto other = lineOnSection(doc, {50, 50, 0}, {60, 50, 0});
    // The drawing's selection holds a different shape from the edited one, which shows that the
    // edited shape takes precedence.
    view.selectManager()->replaceSelectedShapes({other});
    view.edited = polygon;

    KRVMoveToAboveByArrowKeyCommand up;
    up.actionCommandWithEvent(nullptr, &view);
    const auto& outline = *polygon->outLine();
    // Indexes 1 and 3 rise by 5, from 0 to 5 and from 10 to 15, while 0 and 2 stay. In the hole,
    // point 0 goes from 2 to 7 and point 1 stays at 2.
    EXPECT_DOUBLE_EQ(outline.pointAtIndex(0).y, 0);
    EXPECT_DOUBLE_EQ(outline.pointAtIndex(1).y, 5);
    EXPECT_DOUBLE_EQ(outline.pointAtIndex(2).y, 10);
    EXPECT_DOUBLE_EQ(outline.pointAtIndex(3).y, 15);
    EXPECT_DOUBLE_EQ(hole->pointAtIndex(0).y, 7);
    EXPECT_DOUBLE_EQ(hole->pointAtIndex(1).y, 2);
    // The selection of the drawing stays where it was while a shape is edited.
    EXPECT_DOUBLE_EQ(other->outLine()->pointAtIndex(0).y, 50);
    // The bounds must be made anew after the points move: they now run from y = 0 at point 0 to y
    // = 15 at point 3, where the height was 10.
    EXPECT_DOUBLE_EQ(polygon->realBounds().size.height, 15);
}

// A section's real graphic view, built by its tab but not shown.
struct GraphicSection : commandtest::ViewDocument {
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    QWidget tabView;

    // The form has its paper rect and the host widget its size before setUpViewWithTabView builds
    // the views from them.
    GraphicSection()
    {
        form->setPaperRectInDisplay({{0, 0}, {842, 595}});
        general->setFormItem(form);
        tabView.resize(640, 480);
        section->tabViewItem()->setUpViewWithTabView(&tabView);
    }
    // There is no null check on this chain of pointers; it relies on the constructor having set up
    // the tab's views.
    KRVGraphicView& graphic() { return *section->tabViewItem()->scrollView()->documentView(); }

    // The snap mark shows the segment from a to b highlighted.
    void highlightSegment(KRVPoint a, KRVPoint b)
    {
        KRVSnapMark& mark = *graphic().snapMark();
        KRVSnappedShape segment;
        segment.objType = KRVSnappedTypeLine;
        segment.p[0] = a;
        segment.p[1] = b;
        // Clearing first keeps the segment of an earlier call in the same test from staying on the
        // stack beside the new one.
        mark.snappedStack().clearSnappedShapes();
        // The rect spans -1e6 to 1e6 on both axes, far beyond the segments used here.
        mark.snappedStack().setNewSnappedShape(segment, KRVRect{{-1e6, -1e6, 0}, {2e6, 2e6}});
        mark.setHighlightType(3);
        pf::BezierPath path;
        path.moveToPoint({a.x, a.y});
        path.lineToPoint({b.x, b.y});
        graphic().setHighlightPath(path);
    }
};

TEST(ArrowKeyMove, UpAndDownFollowAHighlightedSegmentAndLeftAndRightCrossIt)
{
    GraphicSection doc;
    doc.highlightSegment({10, 10, 0}, {0, 0, 0});
    // A step of 5 along a 45° line has equal parts of 5/√2, about 3.54, on each axis.
    const double d = 5 / std::sqrt(2.0);
    // The segment is given from its upper end to its lower one, yet Up still climbs it: the key
    // decides the sense, not the order of the ends. Right takes the perpendicular with positive x,
    // (d, -d).
    expectSize(KRVMoveToAboveByArrowKeyCommand().moveSizeAtView(doc.graphic(), 0), {d, d});
    expectSize(KRVMoveToBelowByArrowKeyCommand().moveSizeAtView(doc.graphic(), 0), {-d, -d});
    expectSize(KRVMoveToRightByArrowKeyCommand().moveSizeAtView(doc.graphic(), 0), {d, -d});
    expectSize(KRVMoveToLeftByArrowKeyCommand().moveSizeAtView(doc.graphic(), 0), {-d, d});

    // A level segment leaves the plain directions.
    doc.highlightSegment({0, 3, 0}, {10, 3, 0});
    expectSize(KRVMoveToAboveByArrowKeyCommand().moveSizeAtView(doc.graphic(), 0), {0, 5});
    expectSize(KRVMoveToRightByArrowKeyCommand().moveSizeAtView(doc.graphic(), 0), {5, 0});

    // Another kind of highlight does too.
    doc.highlightSegment({10, 10, 0}, {0, 0, 0});
    // The diagonal is put back before the type changes, because with the level segment Up would
    // give (0, 5) whatever the type.
    doc.graphic().snapMark()->setHighlightType(1);
    expectSize(KRVMoveToAboveByArrowKeyCommand().moveSizeAtView(doc.graphic(), 0), {0, 5});
}

// The section is empty and no shape is being edited, so the command finds no target and beeps
// once.
TEST(ArrowKeyMove, ASectionViewWithNothingToMoveBeeps)
{
    GraphicSection doc;
    commandtest::BeepCounter counter;
    KRVMoveToLeftByArrowKeyCommand left;
    left.actionCommandWithEvent(nullptr, &doc.graphic());
    EXPECT_EQ(counter.beeps, 1);
}

// The layout sheet's view of a document with two placed sections.
struct LayoutSheet : SectionDocument {
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    std::shared_ptr<KRVSectionItem> second = KRVSectionItem::makeWithSectionManager(sections);
    std::shared_ptr<KRVSectionItem> layout = KRVLayoutSectionItem::makeWithSectionManager(sections);
    KRVDrawWindowController window;
    QWidget tabView;

    // Both sections join the manager before the layout's shape manager is set up from it, and the
    // window controller is in place before the views are built.
    LayoutSheet()
    {
        form->setPaperRectInDisplay({{100, 100}, {400, 300}});
        general->setFormItem(form);
        sections->addSectionItem(second);
        sections->addSectionItem(layout);
        addLayers({"L"});
        layout->shapeManager()->setUpWithSectionManager(sections);
        general->setDrawWindowController(&window);
        tabView.resize(640, 480);
        layout->tabViewItem()->setUpViewWithTabView(&tabView);
    }
    // The controller is a member here, while the general object that was given its address belongs
    // to the base and is destroyed later. Clearing the pointer keeps it from dangling in between.
    ~LayoutSheet() { general->setDrawWindowController(nullptr); }
    KRVLayoutView& view()
    {
        // A cast to a reference throws std::bad_cast when the document view is of another type, so
        // a wrong view fails at once instead of giving null.
        return dynamic_cast<KRVLayoutView&>(*layout->tabViewItem()->scrollView()->documentView());
    }
};

TEST(ArrowKeyMove, TheLayoutSheetMovesItsSelectedSectionsTogetherAndNeverBeeps)
{
    KRVAppDelegate::sharedAppDelegate();
    LayoutSheet sheet;
    const KRVPoint firstBefore{sheet.section->positionX(), sheet.section->positionY(), 0};
    const KRVPoint secondBefore{sheet.second->positionX(), sheet.second->positionY(), 0};
    KRVMoveToRightByArrowKeyCommand right;
    commandtest::BeepCounter counter;

    // An empty selection is silent here, unlike in the section view, which beeps.
    right.actionCommandWithEvent(nullptr, &sheet.view());
    EXPECT_EQ(counter.beeps, 0) << "nothing selected";
    EXPECT_EQ(sheet.section->positionX(), firstBefore.x);

    sheet.sections->replaceSelectedSections({sheet.section, sheet.second});
    right.actionCommandWithEvent(nullptr, &sheet.view());
    EXPECT_EQ(counter.beeps, 0);
    // The length of the step is left open: it must be non-zero and the same for both sections,
    // with y untouched.
    const double firstStep = sheet.section->positionX() - firstBefore.x;
    EXPECT_NE(firstStep, 0);
    EXPECT_DOUBLE_EQ(sheet.second->positionX() - secondBefore.x, firstStep);
    EXPECT_DOUBLE_EQ(sheet.section->positionY(), firstBefore.y);
    EXPECT_DOUBLE_EQ(sheet.second->positionY(), secondBefore.y);
}

} // namespace
