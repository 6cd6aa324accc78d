#include "ShapeTestSupport.h"

#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSnapMark.h"

#include <QPointF>

#include <vector>

using shapetest::BoxShape;

namespace {

// A 10 × 10 box at the origin in a section, resized as the view does it: in the resizing
// condition, by scripted left-button drags.
struct Resizing : SectionDocument {
    std::shared_ptr<BoxShape> shape = BoxShape::make(QRectF(0, 0, 10, 10));
    shapetest::SheetView view{section};

    Resizing()
    {
        shape->setSectionItem(section);
        shape->makeRealBounds();
    }

    void drag(unsigned long nob, const std::vector<KRVPoint>& sectionPoints, quint64 modifiers = 0)
    {
        pf::ScriptedEvents script;
        const pf::Event press = shapetest::scriptedDragPress(script, *section, KRVMakePoint(0, 0),
                                                             sectionPoints, modifiers);
        shape->setShapeCondition(KRVShapeConditionResizing);
        shape->resizeByMouseDraggedInRect(shape->realBounds(), press, nob, view);
        shape->setShapeCondition(KRVShapeConditionNormal);
        EXPECT_EQ(pf::EventPump::shared().queuedCount(), 0) << "the release ends the loop";
    }

    KRVRect bounds() const { return shape->realBounds(); }
};

} // namespace

TEST(ShapeResize, CornerHandleFollowsThePointerAboutTheOppositeCorner)
{
    Resizing resizing;
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(14, 12), KRVMakePoint(20, 15)});
    shapetest::expectRectNear(resizing.bounds(), 0, 0, 20, 15);
}

TEST(ShapeResize, EdgeHandleMirrorsOnceWhenDraggedPastItsAnchorAndBack)
{
    Resizing resizing;
    resizing.drag(KRVNobMaxXMidY, {KRVMakePoint(5, 3), KRVMakePoint(-6, 7)});
    shapetest::expectRectNear(resizing.bounds(), -6, 0, 6, 10);
    EXPECT_GT(resizing.shape->pAt0().x, resizing.shape->pAt2().x) << "mirrored";

    resizing.drag(KRVNobMinXMidY, {KRVMakePoint(-2, 1), KRVMakePoint(4, 2)});
    shapetest::expectRectNear(resizing.bounds(), 0, 0, 4, 10);
    EXPECT_LT(resizing.shape->pAt0().x, resizing.shape->pAt2().x) << "mirrored back";
}

TEST(ShapeResize, ShiftKeepsTheProportionsOfTheBoxAtTheStart)
{
    Resizing resizing;
    resizing.shape->setP({KRVMakePoint(0, 0), {}, KRVMakePoint(20, 10), {}});
    resizing.shape->makeRealBounds();
    resizing.drag(KRVNobMinXMinY, {KRVMakePoint(-10, -1), KRVMakePoint(-20, -4)}, pf::ShiftKeyMask);
    const KRVRect box = resizing.bounds();
    EXPECT_NEAR(box.size.width / box.size.height, 2, 1e-9);
    EXPECT_NEAR(box.origin.x + box.size.width, 20, 1e-9) << "the anchor stays";
    EXPECT_NEAR(box.origin.y + box.size.height, 10, 1e-9);
}

TEST(ShapeResize, StepLevelWithTheAnchorIsSkippedAndTheReleaseStillEnds)
{
    Resizing resizing;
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
    EXPECT_FALSE(resizing.undo().canUndo());
    resizing.undo().redo();
    shapetest::expectRectNear(resizing.bounds(), 0, 0, 20, 15);
}

TEST(ShapeResize, ShapeOutsideASectionKeepsItsSize)
{
    Resizing resizing;
    const auto loose = BoxShape::make(QRectF(0, 0, 10, 10));
    loose->makeRealBounds();
    pf::ScriptedEvents script;
    script.leftDrag({0, 0}, {{20, 20}});
    const auto press = pf::EventPump::shared().nextEventMatchingMask(pf::AnyEventMask);
    ASSERT_TRUE(press);
    loose->resizeByMouseDraggedInRect(loose->realBounds(), *press, KRVNobMaxXMaxY, resizing.view);
    shapetest::expectRectNear(loose->realBounds(), 0, 0, 10, 10);
}
