/*
 * Drives vertex editing of polygons through simulated presses, drags, clicks and menu choices,
 * then reads the result back from the model. Each test builds its own sheet, starts editing with a
 * chosen vertex, and acts through the sheet's helpers. Selection is kept per line, so the outline
 * and each hole hold their own index sets, and the tests check them separately. Where undo is
 * tested, the step is closed with endStep before undoing.
 */
#include "ShapeEditingSupport.h"

#include "view/KRVDrawWindowController.h"
#include "view/KRVSnapMark.h"

#include <gtest/gtest.h>

namespace {

using editingtest::EditedSheet;
using editingtest::selectedOf;
using Indexes = std::vector<unsigned long>;

const std::vector<KRVPoint> vertexTriangle{{0, 0, 0}, {40, 0, 0}, {20, 30, 0}};
const std::vector<KRVPoint> bigSquare{{0, 0, 0}, {60, 0, 0}, {60, 60, 0}, {0, 60, 0}};

// Compares x and y to within 1e-9 and leaves z out. The size check stops this helper before it
// could index past the shorter list, but a fatal failure here returns only from the helper, not
// from the calling test.
void expectVertexesNear(const std::vector<KRVPoint>& actual, const std::vector<KRVPoint>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "vertex " << i;
    }
}

// A triangle edited in the view (double-clicked on its first vertex).
struct EditedVertexTriangle : EditedSheet {
    std::shared_ptr<KRVPolygon> shape = polygon(vertexTriangle);
    // The base and the shape member are built before this body runs, so the polygon is already on
    // the sheet when editing starts.
    EditedVertexTriangle() { startEditing(shape, vertexTriangle[0]); }
    bool editing() { return view().editingShape() == shape; }
};

TEST(PolygonVertexEditing, AnOptionRectOverNothingEndsEditingAndWithShiftKeepsTheSelection)
{
    EditedVertexTriangle sheet;
    ASSERT_TRUE(sheet.editing());
    sheet.click(vertexTriangle[1]);
    ASSERT_EQ(selectedOf(*sheet.shape->outLine()), Indexes{1});

    // The rect from (100, 100) to (110, 110) holds no vertex of the triangle, whose coordinates
    // end at 40 and 30.
    sheet.pressAndDrag({100, 100, 0}, {{110, 110, 0}}, pf::AlternateKeyMask | pf::ShiftKeyMask);
    EXPECT_TRUE(sheet.editing()) << "Shift keeps the editing";
    EXPECT_EQ(selectedOf(*sheet.shape->outLine()), Indexes{1});

    // This rect spans x -5 to 45 and y -5 to 5, so it takes in (0, 0) and (40, 0) but not (20,
    // 30).
    sheet.pressAndDrag({-5, -5, 0}, {{45, 5, 0}}, pf::AlternateKeyMask);
    EXPECT_TRUE(sheet.editing());
    EXPECT_EQ(selectedOf(*sheet.shape->outLine()), (Indexes{0, 1})) << "the rect's vertexes alone";

    // The same empty rect as the first, now without Shift: editing ends, and the selection goes
    // with it.
    sheet.pressAndDrag({100, 100, 0}, {{110, 110, 0}}, pf::AlternateKeyMask);
    EXPECT_FALSE(sheet.editing());
    EXPECT_EQ(sheet.shape->shapeCondition(), KRVShapeConditionNormal);
    EXPECT_TRUE(selectedOf(*sheet.shape->outLine()).empty());
}

TEST(PolygonVertexEditing, ShiftClicksToggleVertexesAndNeverEndEditing)
{
    EditedVertexTriangle sheet;
    sheet.click(vertexTriangle[1], pf::ShiftKeyMask);
    sheet.click(vertexTriangle[2], pf::ShiftKeyMask);
    // The exact set also shows that the double-click on vertex 0 that began the editing left that
    // vertex unselected.
    EXPECT_EQ(selectedOf(*sheet.shape->outLine()), (Indexes{1, 2}));
    sheet.click(vertexTriangle[1], pf::ShiftKeyMask);
    EXPECT_EQ(selectedOf(*sheet.shape->outLine()), Indexes{2}) << "a selected vertex deselects";
    sheet.click({200, 200, 0}, pf::ShiftKeyMask);
    EXPECT_TRUE(sheet.editing());
    EXPECT_EQ(selectedOf(*sheet.shape->outLine()), Indexes{2});
    EXPECT_EQ(sheet.shape->outLine()->vertexes(), vertexTriangle) << "nothing moved";
}

TEST(PolygonVertexEditing, APressOnAnUnselectedHoleVertexSelectsItAloneAndMovesNothing)
{
    EditedSheet sheet;
    const std::vector<KRVPoint> hole{{20, 20, 0}, {40, 20, 0}, {40, 40, 0}, {20, 40, 0}};
    const auto shape = sheet.polygon(bigSquare, true, {hole});
    sheet.startEditing(shape, bigSquare[0]);
    // Selecting an outline vertex first lets the checks below see that a press on a hole clears
    // the selection of the other line too.
    sheet.click(bigSquare[2]);
    ASSERT_EQ(selectedOf(*shape->outLine()), Indexes{2});

    // The drag goes from (40, 20) to (45, 25), so a press that did move the vertex would show as a
    // shift of (5, 5).
    sheet.pressAndDrag(hole[1], {{45, 25, 0}});
    EXPECT_TRUE(selectedOf(*shape->outLine()).empty());
    EXPECT_EQ(selectedOf(*shape->insideLines()->front()), Indexes{1});
    EXPECT_EQ(shape->insideLines()->front()->vertexes(), hole) << "the first press only selects";
    EXPECT_EQ(sheet.view().editingShape(), shape);
}

TEST(PolygonVertexEditing, APressOnASelectedVertexDragsEverySelectedVertexByOneSnappedDelta)
{
    EditedSheet sheet;
    const std::vector<KRVPoint> hole{{20, 20, 0}, {40, 20, 0}, {40, 40, 0}, {20, 40, 0}};
    const auto shape = sheet.polygon(bigSquare, true, {hole});
    // Its corner at (100, 80) is the snap target; the edited polygon's own are none.
    sheet.polygon({{100, 80, 0}, {120, 80, 0}, {120, 100, 0}});
    sheet.window.setSelectedSnapMask(KRVSnapMaskCorner);
    sheet.startEditing(shape, bigSquare[0]);
    sheet.click(bigSquare[1]);
    // Shift adds the hole's vertex to the outline's, so the drag has to move vertexes on two
    // different lines.
    sheet.click(hole[0], pf::ShiftKeyMask);
    sheet.endStep();

    // The pointer ends 0.4 mm off the target: the pressed vertex lands on it.
    sheet.pressAndDrag(bigSquare[1], {{61, 2, 0}, {80, 50, 0}, {100.4, 80.3, 0}});
    const auto& outline = shape->outLine()->vertexes();
    EXPECT_NEAR(outline[1].x, 100, 1e-9);
    EXPECT_NEAR(outline[1].y, 80, 1e-9);
    const auto& moved = shape->insideLines()->front()->vertexes();
    EXPECT_NEAR(moved[0].x, 60, 1e-9) << "the hole's vertex by the same delta (40, 80)";
    EXPECT_NEAR(moved[0].y, 100, 1e-9);
    EXPECT_EQ(outline[0], bigSquare[0]) << "an unselected vertex stays";
    EXPECT_FALSE(shape->ignoreSnap()) << "a snap target again after the drag";

    sheet.endStep();
    sheet.undo().undo();
    // The drag is one undo step; its moves sum up again to within rounding.
    expectVertexesNear(shape->outLine()->vertexes(), bigSquare);
    expectVertexesNear(shape->insideLines()->front()->vertexes(), hole);
}

TEST(PolygonVertexEditing, DeletingVertexesKeepsALineOrRemovesThePolygonAndItsEditing)
{
    const struct {
        const char* name;
        Indexes deleted;
        bool kept;
    } rows[] = {
        {"two vertexes left: a line", {0}, true},
        {"one vertex left: the polygon goes", {0, 2}, false},
        {"none left", {0, 1, 2}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a fresh sheet, since deleting and undoing change the polygon and the
        // editing state.
        EditedVertexTriangle sheet;
        const auto other = sheet.polygon({{100, 0, 0}, {120, 0, 0}, {120, 20, 0}});
        for (const unsigned long i : row.deleted)
            sheet.shape->outLine()->selectedIndexes().addIndex(i);
        sheet.choose("editPolygonDeleteElement");
        const auto& stored = sheet.section->shapeManager()->allShapes();
        const bool filed = std::find(stored.begin(), stored.end(), sheet.shape) != stored.end();
        EXPECT_EQ(filed, row.kept);
        // The outline loses its vertexes even when the whole polygon goes, so undo has to bring
        // the points back as well.
        EXPECT_EQ(sheet.shape->outLine()->count(), 3 - row.deleted.size());
        if (row.kept) {
            EXPECT_TRUE(sheet.shape->isLine());
            EXPECT_TRUE(sheet.editing());
            continue;
        }
        // The polygon left its sheet: it is edited no longer, and the next press selects.
        EXPECT_EQ(sheet.view().editingShape(), nullptr);
        EXPECT_EQ(sheet.shape->shapeCondition(), KRVShapeConditionNormal);
        // (100, 0) is a vertex of the other polygon, so an ordinary selecting press picks that
        // shape.
        sheet.click({100, 0, 0});
        EXPECT_EQ(sheet.view().selectManager()->selectedFirstShape(), other);
        sheet.endStep();
        sheet.undo().undo();
        sheet.undo().undo();
        EXPECT_EQ(sheet.shape->outLine()->vertexes(), vertexTriangle) << "one undo step";
    }
}

TEST(PolygonVertexEditing, AHoleLeftWithTwoVertexesGoesAndOneWithThreeStays)
{
    EditedSheet sheet;
    const std::vector<KRVPoint> left{{5, 5, 0}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0}};
    const std::vector<KRVPoint> right{{30, 5, 0}, {40, 5, 0}, {40, 15, 0}, {30, 15, 0}};
    const auto shape = sheet.polygon(bigSquare, true, {left, right});
    sheet.startEditing(shape, bigSquare[0]);
    // Taken before the deletion, because the right hole moves from index 1 to index 0 once the
    // left one is gone.
    const auto kept = shape->insideLines()->at(1);
    // Removing two of four vertexes leaves the left hole with two, too few to stay. Removing one
    // leaves the right hole with three.
    shape->insideLines()->at(0)->selectedIndexes() = pf::IndexSet{0, 1};
    kept->selectedIndexes() = pf::IndexSet{3};
    sheet.choose("editPolygonDeleteElement");
    ASSERT_EQ(shape->insideLines()->size(), 1u);
    EXPECT_EQ(shape->insideLines()->front(), kept);
    EXPECT_EQ(kept->count(), 3u);
    EXPECT_TRUE(kept->selectedIndexes().isEmpty());
    EXPECT_EQ(shape->outLine()->vertexes(), bigSquare);
}

TEST(PolygonVertexEditing, TheElementMenuIsShared)
{
    EditedVertexTriangle sheet;
    QMenu* menu = sheet.shape->contextMenu(&sheet.view());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("polygonContextMenu"));
    // A second polygon answers the same menu pointer, so the menu does not belong to one shape.
    EXPECT_EQ(sheet.polygon(bigSquare)->contextMenu(&sheet.view()), menu);
}

} // namespace
