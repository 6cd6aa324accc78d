/*
 * Tests the splitting of an edited polygon or spline at its selected points. KRVDivisionRuns is
 * checked first on bare numbers: it turns a point count, a closed flag and a set of indexes into
 * one run of indexes for each piece. The later tests put a shape into the view's editing state,
 * select points on its outline, run the tool and look at the pieces it leaves as the selection.
 * They also check that one undo brings the single shape back, and that shapes a tool can't divide
 * stay in editing.
 */
#include "EditedShapeTestSupport.h"
#include "commands/modify/KRVElementDivision.h"
#include "commands/modify/KRVEditPolygonDivideElementCommand.h"
#include "commands/modify/KRVEditSplineDivideElementCommand.h"

#include <gtest/gtest.h>

namespace {

using editedtest::EditingDocument;
using Runs = std::vector<std::vector<unsigned long>>;

pf::IndexSet indexSet(std::initializer_list<unsigned long> indexes)
{
    pf::IndexSet set;
    for (const unsigned long i : indexes)
        set.addIndex(i);
    return set;
}

TEST(DivideEditedShape, EachSelectedPointEndsOnePieceAndStartsTheNext)
{
    // A cut point appears in both pieces it parts, and a ring of 4 cut at 2 gives the one run 2,
    // 3, 0, 1, 2. In an open line of 5 points one end alone gives no run, but both ends give a
    // copy. With a single inner cut the tail comes before the head, {2, 3, 4} then {0, 1, 2}; the
    // comparison covers this order too.
    const struct {
        const char* name;
        unsigned long count;
        bool closed;
        std::initializer_list<unsigned long> selected;
        Runs runs;
    } rows[] = {
        {"a ring opened at one point", 4, true, {2}, {{2, 3, 0, 1, 2}}},
        {"an open line cut twice", 5, false, {1, 3}, {{0, 1}, {1, 2, 3}, {3, 4}}},
        {"from the first point", 5, false, {0, 3}, {{0, 1, 2, 3}, {3, 4}}},
        {"both ends give a copy", 5, false, {0, 4}, {{0, 1, 2, 3, 4}}},
        {"a ring cut twice runs across its closing side",
         5,
         true,
         {1, 3},
         {{1, 2, 3}, {3, 4, 0, 1}}},
        {"one open line cut once", 5, false, {2}, {{2, 3, 4}, {0, 1, 2}}},
        {"an end of an open line alone", 5, false, {4}, {}},
        {"nothing selected", 5, false, {}, {}},
        {"indexes past the end are passed over", 3, false, {1, 9}, {{1, 2}, {0, 1}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVDivisionRuns(row.count, row.closed, indexSet(row.selected)), row.runs);
    }
}

TEST(DivideEditedShape, PiecesReplaceThePolygonAsTheSelectionInOneUndoStep)
{
    EditingDocument doc;
    const auto line =
        doc.addPolygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, false);
    // The selection is set on the outline itself, through the reference it returns, and must be
    // there before the tool runs.
    line->outLine()->selectedIndexes() = indexSet({1, 3});
    doc.moving.edited = line;
    KRVEditPolygonDivideElementCommand tool;
    doc.run(tool, nullptr);

    EXPECT_FALSE(doc.moving.edited) << "the editing ended";
    const auto pieces = doc.selection();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(doc.section->shapes().size(), 3u);
    // Points 1 and 3 cut the runs {0, 1}, {1, 2, 3} and {3, 4}, so the piece at index 1 holds the
    // points at x = 1, 2 and 3.
    const auto middle = std::dynamic_pointer_cast<KRVPolygon>(pieces[1]);
    ASSERT_TRUE(middle);
    expectPoints(middle->outLine()->vertexes(), {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_FALSE(middle->outLine()->isPathClosed());
    EXPECT_EQ(middle->layerItem(), line->layerItem());
    EXPECT_EQ(middle->sectionItem(), doc.section);

    doc.undo().undo();
    ASSERT_EQ(doc.section->shapes().size(), 1u);
    // Compares pointers: undo must bring back the same object, not an equal copy.
    EXPECT_EQ(doc.section->shapes()[0], line);
}

TEST(DivideEditedShape, HolesAndOtherShapesAreNotDivided)
{
    EditingDocument doc;
    const auto polygon = doc.addPolygon({{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0}}, true);
    const auto hole = doc.addHole(*polygon, {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}}, false);
    // Point 1 would open a plain ring, so it is the hole that stops the polygon tool. The spline
    // tool then meets a shape that is no spline.
    polygon->outLine()->selectedIndexes() = indexSet({1});
    doc.moving.edited = polygon;
    KRVEditPolygonDivideElementCommand polygonTool;
    doc.run(polygonTool, nullptr);
    KRVEditSplineDivideElementCommand splineTool;
    doc.run(splineTool, nullptr);
    EXPECT_EQ(doc.moving.edited, polygon);
    EXPECT_EQ(doc.section->shapes().size(), 1u);
}

TEST(DivideEditedShape, ASplineClosedOnlyByAStraightSideDividesAsOpen)
{
    EditingDocument doc;
    const auto spline =
        doc.addSpline({editedtest::anchorWithHandles({0, -1, 0}, {0, 0, 0}, {0, 1, 0}),
                       editedtest::corner({10, 0, 0}), editedtest::corner({10, 10, 0}),
                       editedtest::corner({0, 10, 0})},
                      false);
    // The path is closed but its end is not smooth. A true ring of 4 cut at 1 would give one run;
    // treated as open it gives {1, 2, 3} and {0, 1}, hence the counts 3 and 2.
    spline->outCurve()->setIsPathClosed(true);
    spline->outCurve()->selectedIndexes() = indexSet({1});
    doc.moving.edited = spline;
    KRVEditSplineDivideElementCommand tool;
    doc.run(tool, nullptr);
    const auto pieces = doc.selection();
    ASSERT_EQ(pieces.size(), 2u);
    const auto first = std::dynamic_pointer_cast<KRVSpline>(pieces[0]);
    const auto second = std::dynamic_pointer_cast<KRVSpline>(pieces[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->outCurve()->count(), 3u);
    EXPECT_EQ(second->outCurve()->count(), 2u);
    EXPECT_FALSE(second->outCurve()->isPathClosed());
    // Anchor 0 opens the second piece and must keep its handle, or the curve would change shape at
    // the cut.
    expectPoint(second->outCurve()->anchorAtIndex(0)->control2Point(), {0, 1, 0});
    doc.undo().undo();
    EXPECT_EQ(doc.section->shapes().size(), 1u);
}

} // namespace
