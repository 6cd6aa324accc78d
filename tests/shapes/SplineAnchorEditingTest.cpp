/*
 * Edits the anchors and handles of a spline with scripted clicks and drags, and checks which
 * anchors end up selected and what the spline's selection record names. The selection is kept in
 * two places: an index set in each curve list, and one record in the spline that names a list with
 * two indexes. Presses in the view update both; a test that changes the index sets directly calls
 * checkTheSelectedIndexes() to bring the record in line. The remaining tests check where handles
 * go under the modifier keys, and that a record whose anchor is gone names nothing.
 */
#include "ShapeEditingSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using editingtest::EditedSheet;
using editingtest::selectedOf;
using Indexes = std::vector<unsigned long>;

void expectAnchorPoint(KRVPoint actual, KRVPoint expected, const char* what = "")
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

// Equal indexes stand for a single anchor, two different ones for the segment from the first to
// the second. The list is compared by pointer, so an equal copy would not pass.
void expectRecord(const KRVSpline& spline, const std::shared_ptr<KRVCurves>& curve,
                  unsigned long first, unsigned long second)
{
    EXPECT_EQ(spline.selected().curves(), curve);
    EXPECT_EQ(spline.selected().firstIndex, first);
    EXPECT_EQ(spline.selected().secondIndex, second);
}

// Gives the anchor at the index handles at the offsets from its point.
void setAnchorHandles(KRVCurves& curve, unsigned long index, KRVSize in, KRVSize out)
{
    // The index must be one of an existing anchor, as the result is used without a check.
    KRVAnchor& a = *curve.anchorAtIndex(index);
    const KRVPoint p = a.curveToPoint();
    a.setControl1Point({p.x + in.width, p.y + in.height, 0});
    a.setControl2Point({p.x + out.width, p.y + out.height, 0});
}

// An open spline of three anchors (0, 0), (20, 10), (40, 0), edited in the view.
struct EditedSpline : EditedSheet {
    // The spline keeps this very list, so the tests can read and change its anchors and selection
    // from here.
    std::shared_ptr<KRVCurves> outline = corners({{0, 0, 0}, {20, 10, 0}, {40, 0, 0}});
    std::shared_ptr<KRVSpline> shape;
    explicit EditedSpline(std::vector<std::shared_ptr<KRVCurves>> holes = {})
    {
        shape = spline(outline, holes);
        startEditing(shape, {20, 10, 0});
    }
};

TEST(SplineAnchorEditing, APressOnAnOutlineAnchorLeavesItTheOnlySelectedOne)
{
    EditedSpline sheet;
    // Anchor 1 is left out of the starting selection, so the result shows that the press replaces
    // the selection and does not add to it.
    sheet.outline->selectedIndexes() = pf::IndexSet{0, 2};
    sheet.click({20, 10, 0});
    EXPECT_EQ(selectedOf(*sheet.outline), Indexes{1});
    expectRecord(*sheet.shape, sheet.outline, 1, 1);
    expectAnchorPoint(sheet.outline->anchorAtIndex(1)->curveToPoint(), {20, 10, 0});
}

TEST(SplineAnchorEditing, ASegmentPressSelectsBothEndsAndTheClosingSegmentRunsBackToTheFirst)
{
    EditedSheet sheet;
    const auto outline =
        EditedSheet::corners({{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}}, true);
    const auto shape = sheet.spline(outline);
    sheet.startEditing(shape, {0, 0, 0});
    sheet.click({20, 0, 0});
    EXPECT_EQ(selectedOf(*outline), (Indexes{0, 1}));
    expectRecord(*shape, outline, 0, 1);
    // (0, 20) lies on the side from anchor 3 at (0, 40) back to anchor 0. The record keeps that
    // direction, 3 then 0, while the index set has no order to keep and lists 0 and 3.
    sheet.click({0, 20, 0});
    EXPECT_EQ(selectedOf(*outline), (Indexes{0, 3}));
    expectRecord(*shape, outline, 3, 0);
}

TEST(SplineAnchorEditing, AHandleDragLeavesThatHandlesAnchorSelectedAlone)
{
    EditedSpline sheet;
    setAnchorHandles(*sheet.outline, 2, {-10, 0}, {10, 0});
    // Anchor 1 has no handle of its own, so the curve has the control points (20, 10), (20, 10),
    // (30, 0), (40, 0). Halfway, x = (20 + 60 + 90 + 40) / 8 = 26.25 and y = (10 + 30) / 8 = 5.
    sheet.click({26.25, 5, 0}); // the middle of the curve from anchor 1 to 2
    expectRecord(*sheet.shape, sheet.outline, 1, 2);

    // Grabs the incoming handle of anchor 2, at 40 - 10 = 30. The segment's record 1, 2 must give
    // way to that one anchor.
    sheet.pressAndDrag({30, 0, 0}, {{30, -10, 0}});
    EXPECT_EQ(selectedOf(*sheet.outline), Indexes{2});
    expectRecord(*sheet.shape, sheet.outline, 2, 2);
    const KRVAnchor& dragged = *sheet.outline->anchorAtIndex(2);
    expectAnchorPoint(dragged.control1Point(), {30, -10, 0});
    // From the dragged handle (30, -10) to the anchor (40, 0) the direction is (10, 10). The twin
    // goes on along it at its old length of 10, not the new 14.14 of the dragged one, so each part
    // is 10 / √2, about 7.07.
    const double d = 10 / std::sqrt(2.0);
    expectAnchorPoint(dragged.control2Point(), {40 + d, d, 0}, "the twin turns opposite, 10 long");
}

TEST(SplineAnchorEditing, AnOptionHandleDragKeepsTheDirectionEvenPastTheAnchor)
{
    EditedSpline sheet;
    setAnchorHandles(*sheet.outline, 1, {-10, 0}, {10, 0});
    sheet.click({20, 10, 0});
    ASSERT_TRUE(sheet.shape->selected().namesAnchor());

    // Pulled to 25 mm beyond the perpendicular through the anchor, on its far side.
    sheet.pressAndDrag({30, 10, 0}, {{5, 17, 0}, {-5, 17, 0}}, 0, pf::AlternateKeyMask);
    const KRVAnchor& anchor = *sheet.outline->anchorAtIndex(1);
    // The handle points along x, so the 7 of sideways movement is dropped. The pointer is at -5 -
    // 20 = -25 along that line, and the 25 is used as a length without its sign: 20 + 25 = 45.
    expectAnchorPoint(anchor.control2Point(), {45, 10, 0});
    expectAnchorPoint(anchor.curveToPoint(), {20, 10, 0});
}

TEST(SplineAnchorEditing, CommandDragsMoveAnOpenEndButPullHandlesOutOfARetractedInteriorAnchor)
{
    EditedSpline sheet;
    // Anchor 0 keeps only its outgoing handle; anchor 1 has retracted its incoming one.
    setAnchorHandles(*sheet.outline, 0, {0, 0}, {5, 5});
    setAnchorHandles(*sheet.outline, 1, {0, 0}, {5, 5});

    // The end anchor moves by (2, -8), and its outgoing handle by the same amount from (5, 5) to
    // (7, -3).
    sheet.pressAndDrag({0, 0, 0}, {{2, -8, 0}}, pf::CommandKeyMask);
    const KRVAnchor& end = *sheet.outline->anchorAtIndex(0);
    expectAnchorPoint(end.curveToPoint(), {2, -8, 0});
    expectAnchorPoint(end.control2Point(), {7, -3, 0}, "the handles follow their anchor");

    sheet.pressAndDrag({20, 10, 0}, {{26, 20, 0}}, pf::CommandKeyMask);
    const KRVAnchor& interior = *sheet.outline->anchorAtIndex(1);
    // The break flag uncouples the two handles: the outgoing one follows the pointer to (26, 20)
    // while the incoming one stays on the anchor and does not turn opposite.
    EXPECT_TRUE(interior.isBreak());
    expectAnchorPoint(interior.curveToPoint(), {20, 10, 0});
    expectAnchorPoint(interior.control2Point(), {26, 20, 0});
    expectAnchorPoint(interior.control1Point(), {20, 10, 0}, "with the break flag alone");
}

TEST(SplineAnchorEditing, TheRecordNamesOneAnchorOrSegmentOverAllLists)
{
    const auto hole = EditedSheet::corners({{10, 2, 0}, {14, 2, 0}, {14, 6, 0}}, true);
    EditedSpline sheet({hole});
    sheet.outline->selectedIndexes() = pf::IndexSet{0, 1, 2};
    hole->selectedIndexes() = pf::IndexSet{2};
    // Three selected anchors in the outline are neither one anchor nor one segment, so the single
    // anchor of the hole is what gets recorded.
    sheet.shape->checkTheSelectedIndexes();
    expectRecord(*sheet.shape, hole, 2, 2);

    sheet.outline->selectedIndexes() = pf::IndexSet{1};
    sheet.shape->checkTheSelectedIndexes();
    EXPECT_TRUE(sheet.shape->selected().namesNothing()) << "two anchors of two lists";

    hole->clearSelectedIndexes();
    sheet.outline->selectedIndexes() = pf::IndexSet{1, 2};
    // The flag turns the recorded segment round, so anchors 1 and 2 are named as 2, 1.
    sheet.outline->setIsInvertSelected(true);
    sheet.shape->checkTheSelectedIndexes();
    expectRecord(*sheet.shape, sheet.outline, 2, 1);
}

// An undo step that takes anchors out leaves the record naming them: it names nothing then,
// and the handles of nothing are drawn.
TEST(SplineAnchorEditing, ARecordPastTheEndOfItsListNamesNothing)
{
    EditedSpline sheet;
    setAnchorHandles(*sheet.outline, 2, {-10, 0}, {10, 0});
    sheet.outline->selectedIndexes() = pf::IndexSet{2};
    sheet.choose("editSplineDeleteElement");
    sheet.endStep();
    sheet.undo().undo();
    ASSERT_EQ(sheet.outline->count(), 3u);
    // The click comes between undo and redo: it makes the record name anchor 2, and the redo then
    // deletes that anchor. A plain press must not discard the redo step.
    sheet.click({40, 0, 0});
    expectRecord(*sheet.shape, sheet.outline, 2, 2);

    sheet.undo().redo();
    ASSERT_EQ(sheet.outline->count(), 2u);
    // Index 2 is past the end of a list of two anchors.
    EXPECT_TRUE(sheet.shape->selected().namesNothing());
    // Grabbing the view paints it, which runs the drawing of the handles while the record is out
    // of range.
    const QImage drawn = sheet.view().grab().toImage();
    EXPECT_FALSE(drawn.isNull());
}

} // namespace
