/*
 * Drags a shape's resize handles with queued mouse events and checks the bounds, the mirroring and
 * the undo steps that come out. The events are queued first, the press is taken back out, and the
 * shape's own tracking loop reads the rest up to the release. Resizing wraps that for one box in a
 * section, while the record test builds its own document for a polygon, a spline and a group.
 * GeometryRecordsCounted tells how many geometry records are alive from the owners of a shared
 * token. The undo tests end the event group before they ask for a step.
 */
#include "GroupTestSupport.h"
#include "PolygonTestSupport.h"
#include "ShapeTestSupport.h"
#include "SplineTestSupport.h"

#include "curves/KRVVertexes.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSnapMark.h"

#include <QPointF>

#include <functional>
#include <utility>
#include <vector>

using shapetest::BoxShape;

namespace {

// A 10 × 10 box at the origin in a section, resized as the view does it: in the resizing
// condition, by scripted left-button drags.
struct Resizing : SectionDocument {
    std::shared_ptr<BoxShape> shape = BoxShape::make(QRectF(0, 0, 10, 10));
    // The base SectionDocument is built before the members, so its section is there when the view
    // takes it.
    shapetest::SheetView view{section};

    Resizing()
    {
        shape->setSectionItem(section);
        // drag() hands realBounds() to the resize as the starting box, so the bounds have to be
        // made before the first drag.
        shape->makeRealBounds();
    }

    // The points are section coordinates and the last one is the release. The press is at (0, 0)
    // whichever handle is dragged: the handle goes to where the pointer is, not by how far it
    // moved since the press.
    void drag(unsigned long nob, const std::vector<KRVPoint>& sectionPoints, quint64 modifiers = 0)
    {
        pf::ScriptedEvents script;
        const pf::Event press = shapetest::scriptedDragPress(script, *section, KRVMakePoint(0, 0),
                                                             sectionPoints, modifiers);
        // The condition has to be set before the loop runs, because a transform in the normal
        // condition registers no undo step.
        shape->setShapeCondition(KRVShapeConditionResizing);
        // The bounds are read afresh for every call, so a second drag in a test starts from the
        // result of the first.
        shape->resizeByMouseDraggedInRect(shape->realBounds(), press, nob, view);
        shape->setShapeCondition(KRVShapeConditionNormal);
        EXPECT_EQ(pf::EventPump::shared().queuedCount(), 0) << "the release ends the loop";
    }

    KRVRect bounds() const { return shape->realBounds(); }
};

// A shape of the kind each record of whose geometry holds a token: the token's other owners
// are the records kept, by the undo steps among others.
template <class Shape> class GeometryRecordsCounted : public Shape {
public:
    // Whoever holds the returned function holds the token too, so the use count stays raised until
    // the record is dropped. The base class's function is taken here, at the time of recording,
    // and does the actual restoring.
    KRVShape::GeometryRestore geometryRestore() const override
    {
        return [token = m_token, restore = Shape::geometryRestore()](KRVShape& shape) {
            restore(shape);
        };
    }
    // One owner is m_token itself: with no record alive the count is 1 - 1 = 0.
    long recordsKept() const { return m_token.use_count() - 1; }

private:
    // The number in it is not read; the pointer serves for its use count.
    std::shared_ptr<int> m_token = std::make_shared<int>();
};

using CountedPolygon = GeometryRecordsCounted<KRVPolygon>;

// The outline is a closed square of side 10 at the origin, so the rows that use it can share one
// expected result.
std::shared_ptr<CountedPolygon> countedSquarePolygon()
{
    auto line = std::make_shared<KRVVertexes>();
    line->vertexes() = polygontest::square(0, 0, 10);
    line->setIsPathClosed(true);
    auto polygon = std::make_shared<CountedPolygon>();
    polygon->setOutLine(line);
    return polygon;
}

// Holds a function instead of a finished shape, so a row's shape is built when its turn comes. The
// counting function owns a shared pointer to the counted shape and so keeps it alive.
struct RecordedResize {
    const char* name;
    // The shape the handle drags, and the one of it whose records are counted.
    std::function<std::pair<std::shared_ptr<KRVShape>, std::function<long()>>()> make;
};

} // namespace

TEST(ShapeResize, CornerHandleFollowsThePointerAboutTheOppositeCorner)
{
    Resizing resizing;
    // The pointer ends at (20, 15) and so does the corner. Adding the movement since the press to
    // the old corner (10, 10) would give (30, 25) instead.
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(14, 12), KRVMakePoint(20, 15)});
    shapetest::expectRectNear(resizing.bounds(), 0, 0, 20, 15);
}

TEST(ShapeResize, EdgeHandleMirrorsOnceWhenDraggedPastItsAnchorAndBack)
{
    Resizing resizing;
    // The anchor is the left edge at x = 0. Point 2 goes from x = 10 to 5 and then to -6 while
    // point 0 stays at 0, which swaps their order. The pointer's y is ignored, so the height stays
    // 10.
    resizing.drag(KRVNobMaxXMidY, {KRVMakePoint(5, 3), KRVMakePoint(-6, 7)});
    shapetest::expectRectNear(resizing.bounds(), -6, 0, 6, 10);
    EXPECT_GT(resizing.shape->pAt0().x, resizing.shape->pAt2().x) << "mirrored";

    // The box now spans -6 to 0 and its left edge is dragged, so the anchor is x = 0 again. Point
    // 2 goes to -2 and then to 4, back to the right of point 0.
    resizing.drag(KRVNobMinXMidY, {KRVMakePoint(-2, 1), KRVMakePoint(4, 2)});
    shapetest::expectRectNear(resizing.bounds(), 0, 0, 4, 10);
    EXPECT_LT(resizing.shape->pAt0().x, resizing.shape->pAt2().x) << "mirrored back";
}

TEST(ShapeResize, ShiftKeepsTheProportionsOfTheBoxAtTheStart)
{
    Resizing resizing;
    // The outline of a BoxShape depends on points 0 and 2 alone, so the other two can stay empty.
    resizing.shape->setP({KRVMakePoint(0, 0), {}, KRVMakePoint(20, 10), {}});
    resizing.shape->makeRealBounds();
    resizing.drag(KRVNobMinXMinY, {KRVMakePoint(-10, -1), KRVMakePoint(-20, -4)}, pf::ShiftKeyMask);
    const KRVRect box = resizing.bounds();
    // Measured from the anchor (20, 10), the last point asks for 40 × 14, which is not 2 : 1. The
    // ratio and the anchor are checked, not which of the two sides gives way.
    EXPECT_NEAR(box.size.width / box.size.height, 2, 1e-9);
    EXPECT_NEAR(box.origin.x + box.size.width, 20, 1e-9) << "the anchor stays";
    EXPECT_NEAR(box.origin.y + box.size.height, 10, 1e-9);
}

TEST(ShapeResize, StepLevelWithTheAnchorIsSkippedAndTheReleaseStillEnds)
{
    Resizing resizing;
    // The release at (30, 0) has the anchor's y, so its scale would flatten the box to no height.
    // The step is left out as a whole: the width stays 20 and does not become 30.
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(20, 15), KRVMakePoint(30, 0)});
    shapetest::expectRectNear(resizing.bounds(), 0, 0, 20, 15);
}

TEST(ShapeResize, TheWholeDragIsOneUndoStep)
{
    Resizing resizing;
    resizing.drag(KRVNobMaxXMaxY,
                  {KRVMakePoint(12, 11), KRVMakePoint(15, 13), KRVMakePoint(20, 15)});
    resizing.undo().endEventGroup();
    ASSERT_TRUE(resizing.undo().canUndo());
    resizing.undo().undo();
    shapetest::expectRectNear(resizing.bounds(), 0, 0, 10, 10);
    // Nothing is left after one undo, so the three steps of the drag were registered as one.
    EXPECT_FALSE(resizing.undo().canUndo());
    resizing.undo().redo();
    shapetest::expectRectNear(resizing.bounds(), 0, 0, 20, 15);
}

TEST(ShapeResize, ShapeOutsideASectionKeepsItsSize)
{
    Resizing resizing;
    // The shape gets no section item, which is the case under test.
    const auto loose = BoxShape::make(QRectF(0, 0, 10, 10));
    loose->makeRealBounds();
    pf::ScriptedEvents script;
    script.leftDrag({0, 0}, {{20, 20}});
    // The press is the first event queued, so a mask that matches every event returns it.
    const auto press = pf::EventPump::shared().nextEventMatchingMask(pf::AnyEventMask);
    ASSERT_TRUE(press);
    loose->resizeByMouseDraggedInRect(loose->realBounds(), *press, KRVNobMaxXMaxY, resizing.view);
    shapetest::expectRectNear(loose->realBounds(), 0, 0, 10, 10);
}

// Regression: every step of a handle's drag recorded the shape's whole geometry, so a group of
// 100,000 vertices kept about 2.4 MB for each mouse event of the drag, all for one Undo. The
// drag now keeps one record, the geometry at the press, and Undo and Redo still give back the
// very shape before and after it.
TEST(ShapeResize, ADragKeepsOneRecordOfTheShapeHoweverManyStepsItTakes)
{
    const std::vector<RecordedResize> rows{
        {"a polygon",
         [] {
             auto polygon = countedSquarePolygon();
             return std::pair{std::shared_ptr<KRVShape>(polygon),
                              std::function<long()>([polygon] { return polygon->recordsKept(); })};
         }},
        {"a spline",
         [] {
             auto spline = std::make_shared<GeometryRecordsCounted<KRVSpline>>();
             spline->setOutCurve(splinetest::outerSquare());
             spline->addInsideCurve(splinetest::innerSquare());
             return std::pair{std::shared_ptr<KRVShape>(spline),
                              std::function<long()>([spline] { return spline->recordsKept(); })};
         }},
        {"a group, counted by its polygon member",
         [] {
             // The group itself is not counted: its record has to include the geometry of its
             // members, which shows in the member's count. The other member lies within the
             // square, so the group's box is the square's.
             auto group = std::make_shared<KRVGroup>();
             auto member = countedSquarePolygon();
             group->addChild(grouptest::looseMember(grouptest::memberRect(2, 2, 4, 3)));
             group->addChild(member);
             return std::pair{std::shared_ptr<KRVShape>(group),
                              std::function<long()>([member] { return member->recordsKept(); })};
         }},
    };
    for (const RecordedResize& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row gets a document of its own, so its undo steps do not mix with those of the row
        // before.
        SectionDocument doc;
        shapetest::SheetView view(doc.section);
        const auto [shape, recordsKept] = row.make();
        {
            // Placing the shape must not add a step or a record to the ones counted below.
            const pf::UndoRegistrationPause pause(&doc.undo());
            shape->setSectionItem(doc.section);
            shape->makeRealBounds();
        }
        const KRVRect before = shape->realBounds();
        // Four points make four steps, so one record per step would show as a count of 4.
        shapetest::resizeByScriptedDrag(*shape, *doc.section, view, KRVNobMaxXMaxY,
                                        {KRVMakePoint(12, 11), KRVMakePoint(15, 13),
                                         KRVMakePoint(18, 14), KRVMakePoint(20, 15)});
        const KRVRect after = shape->realBounds();
        shapetest::expectRectNear(after, 0, 0, 20, 15, 1e-9);
        doc.undo().endEventGroup();
        ASSERT_TRUE(doc.undo().canUndo());
        EXPECT_EQ(recordsKept(), 1) << "the geometry at the press, once";

        doc.undo().undo();
        // Compared exactly: undo puts the recorded geometry back, where scaling back by the
        // inverse could be off by rounding.
        EXPECT_EQ(shape->realBounds(), before);
        EXPECT_FALSE(doc.undo().canUndo()) << "one step";
        EXPECT_LE(recordsKept(), 1) << "at most the geometry at the release, for the redo";
        doc.undo().redo();
        EXPECT_EQ(shape->realBounds(), after);
    }
}

TEST(ShapeResize, ADragThatNeverScalesLeavesNoUndoStep)
{
    // Both points are skipped, the first for its y and the second for its x, so the drag ends
    // without a change and must not leave an undo step that does nothing.
    Resizing resizing;
    // Each point level with the fixed corner (0, 0) on one axis.
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(30, 0), KRVMakePoint(0, 20)});
    shapetest::expectRectNear(resizing.bounds(), 0, 0, 10, 10);
    resizing.undo().endEventGroup();
    EXPECT_FALSE(resizing.undo().canUndo());
}
