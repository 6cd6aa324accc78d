/*
 * Checks how a rectangle responds when a handle is dragged, when a point or cursor meets a handle,
 * and when some of its corners are moved. The resize and corner tests share a fixture that puts
 * one rectangle in a section, changes it and reads back its fields, corner points and undo state.
 * Fields and points are compared separately because a corner move can change the points and leave
 * the fields as they were. Undo is checked only after the event group is closed. The handle tests
 * build their shapes directly and map local coordinates through the shape's own transform.
 */
#include "ShapeTestSupport.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/EventPump.h"
#include "platform/GraphicsContext.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVSnapMark.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>

#include <cmath>
#include <vector>

namespace {

// A rectangle in a section, resized as the view does it: in the resizing condition, with
// snapping to itself off, by scripted left-button drags.
struct RectangleResizing : SectionDocument {
    std::shared_ptr<KRVRectangle> shape = std::make_shared<KRVRectangle>();
    // Built from the section inherited from SectionDocument, which already exists here because
    // base classes are initialised before members.
    shapetest::SheetView view;

    explicit RectangleResizing(KRVRect rect = {{0, 0, 0}, {10, 5}}, double angle = 0,
                               bool withMark = true)
        : view(section, withMark)
    {
        shape->setSectionItem(section);
        // The pause lasts to the end of the constructor, so the starting rectangle and angle
        // register nothing. Tests rely on this when they expect canUndo() to be false after
        // undoing their own single change.
        const pf::UndoRegistrationPause pause(&undo());
        shape->setRectangle(rect);
        shape->setRotationAngle(angle);
    }

    // Points are in section coordinates and are visited in order. The expected rectangles follow
    // from the last one, with the earlier ones serving as intermediate positions that must leave
    // no trace in the result.
    void drag(unsigned long nob, const std::vector<KRVPoint>& sectionPoints, quint64 modifiers = 0)
    {
        shapetest::resizeByScriptedDrag(*shape, *section, view, nob, sectionPoints, modifiers);
    }

    bool stepRecorded()
    {
        // The group has to be closed before the manager is asked, so call this after the change
        // and before undo(). It is a step with an effect, not a plain query.
        undo().endEventGroup();
        return undo().canUndo();
    }
};

} // namespace

TEST(RectangleResize, CornerHandleFollowsThePointerAboutTheOppositeCorner)
{
    RectangleResizing resizing;
    resizing.drag(KRVNobMinXMaxY, {KRVMakePoint(-1, 6), KRVMakePoint(-2, 8)});
    // The fixed corner is (10, 0). With the pointer ending at (-2, 8), the width is 10 - (-2) = 12
    // and the height is 8.
    shapetest::expectRectNear(resizing.shape->rectangle(), -2, 0, 12, 8);
    EXPECT_EQ(resizing.shape->realBounds(), resizing.shape->rectangle());
}

TEST(RectangleResize, CornerHandleDraggedPastTheFixedCorner)
{
    RectangleResizing resizing;
    resizing.drag(KRVNobMinXMaxY, {KRVMakePoint(-2, 8), KRVMakePoint(20, -3)});
    // The pointer ends to the right of and below the fixed corner (10, 0), so the rectangle spans
    // x 10..20 and y -3..0. Its size stays positive because the origin moves to the new minimum
    // corner, and pAt0 has to follow it there.
    shapetest::expectRectNear(resizing.shape->rectangle(), 10, -3, 10, 3);
    shapetest::expectPointNear(resizing.shape->pAt0(), 10, -3);
}

TEST(RectangleResize, TopEdgeHandleSetsTheHeightFromTheBottomEdge)
{
    {
        RectangleResizing resizing;
        // Only the pointer's y counts for this handle: the 3 leaves the width at 10, and the 9
        // becomes the height above the bottom edge at 0.
        resizing.drag(KRVNobMidXMaxY, {KRVMakePoint(3, 9)});
        shapetest::expectRectNear(resizing.shape->rectangle(), 0, 0, 10, 9);
    }
    {
        RectangleResizing resizing;
        // Below the bottom edge the rectangle turns over: it spans y -2..0, giving origin y -2 and
        // height 2 instead of a negative height.
        resizing.drag(KRVNobMidXMaxY, {KRVMakePoint(3, -2)});
        shapetest::expectRectNear(resizing.shape->rectangle(), 0, -2, 10, 2);
    }
    {
        RectangleResizing resizing;
        // Here the pointer's x of 14 lies beyond the right edge at 10, and the expected height
        // stays 5 although the pointer's y is 3.
        resizing.drag(KRVNobMidXMaxY, {KRVMakePoint(14, 3)});
        shapetest::expectRectNear(resizing.shape->rectangle(), 0, 0, 10, 5);
    }
}

TEST(RectangleResize, EdgeHandlesMoveOnlyTheirOwnSide)
{
    {
        RectangleResizing resizing;
        // The right edge at 10 stays, so moving the left one to -3 gives a width of 13. The
        // pointer's y of 1 has no influence.
        resizing.drag(KRVNobMinXMidY, {KRVMakePoint(-3, 1)});
        shapetest::expectRectNear(resizing.shape->rectangle(), -3, 0, 13, 5);
    }
    {
        RectangleResizing resizing;
        resizing.drag(KRVNobMaxXMidY, {KRVMakePoint(16, 2)});
        shapetest::expectRectNear(resizing.shape->rectangle(), 0, 0, 16, 5);
    }
    {
        RectangleResizing resizing;
        // The top edge at 5 stays, so a bottom edge at -4 gives a height of 9.
        resizing.drag(KRVNobMidXMinY, {KRVMakePoint(5, -4)});
        shapetest::expectRectNear(resizing.shape->rectangle(), 0, -4, 10, 9);
    }
}

TEST(RectangleResize, ShiftKeepsTheStartingProportions)
{
    RectangleResizing resizing;
    // The start is 10 × 5, a ratio of 2 to 1. The pointer's width of 20 decides and the height
    // becomes 10, although the pointer is only 1 above the fixed corner.
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(15, 2), KRVMakePoint(20, 1)}, pf::ShiftKeyMask);
    shapetest::expectRectNear(resizing.shape->rectangle(), 0, 0, 20, 10);

    RectangleResizing below;
    // The fixed corner is now the top left one at (0, 5). A width of 14 calls for a height of 7,
    // which is measured downwards, so the origin's y is 5 - 7 = -2.
    below.drag(KRVNobMaxXMinY, {KRVMakePoint(14, 2)}, pf::ShiftKeyMask);
    shapetest::expectRectNear(below.shape->rectangle(), 0, -2, 14, 7);
}

TEST(RectangleResize, ShiftOnARectangleWithoutWidthFollowsThePointer)
{
    // A width of zero gives no usable proportion, since a ratio taken from it would divide by
    // zero. The drag then behaves as if Shift were not held, and the check on pAt2 makes sure no
    // NaN reaches the corner points.
    RectangleResizing resizing({{0, 0, 0}, {0, 5}});
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(4, 3)}, pf::ShiftKeyMask);
    shapetest::expectRectNear(resizing.shape->rectangle(), 0, 0, 4, 3);
    EXPECT_FALSE(std::isnan(resizing.shape->pAt2().y));
}

TEST(RectangleResize, ShiftOnATurnedRectangleKeepsItsProportions)
{
    RectangleResizing resizing({{0, 0, 0}, {10, 5}}, 30);
    // Taken before the drag, because the shape turns about its centre and the centre moves as the
    // size changes. The turned corner stays put only if the origin is adjusted along with the
    // size.
    const KRVPoint fixed = resizing.shape->pAt0();
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(20, 17)}, pf::ShiftKeyMask);
    EXPECT_NEAR(resizing.shape->rectWidth() / resizing.shape->rectHeight(), 2, 1e-6);
    EXPECT_NEAR(resizing.shape->rotationAngle(), 30, 1e-12);
    shapetest::expectPointNear(resizing.shape->pAt0(), fixed.x, fixed.y, 1e-6);
}

TEST(RectangleResize, CornerOfATurnedRectangleGoesToThePointer)
{
    RectangleResizing resizing({{0, 0, 0}, {10, 5}}, 30);
    const KRVPoint fixed = resizing.shape->pAt0();
    const KRVPoint corner = resizing.shape->pAt2();
    // The target is an offset from the turned corner in section axes, not along the rectangle's
    // sides, so both width and height have to be worked out in the turned frame.
    const KRVPoint target = KRVMakePoint(corner.x + 3, corner.y + 1);
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(corner.x + 1, corner.y), target});
    // Compared exactly: resizing has no reason to recompute the angle, while the corner points go
    // through trigonometry and need a tolerance.
    EXPECT_EQ(resizing.shape->rotationAngle(), 30);
    shapetest::expectPointNear(resizing.shape->pAt2(), target.x, target.y, 1e-5);
    shapetest::expectPointNear(resizing.shape->pAt0(), fixed.x, fixed.y, 1e-5);
}

TEST(RectangleResize, EdgeOfATurnedRectangleMovesAcrossItsOwnFrame)
{
    RectangleResizing resizing({{0, 0, 0}, {10, 5}}, 30);
    const KRVPoint fixed = resizing.shape->pAt0();
    // Three units beyond the right edge, along the turned width.
    const KRVPoint pointer = KRVPointAtDistanceAndAngle(13, 30, fixed);
    // The pointer lies on the line of the turned bottom edge, so its distance of 13 from the fixed
    // corner is the new width directly, and the height has to remain 5.
    resizing.drag(KRVNobMaxXMidY, {pointer});
    EXPECT_NEAR(resizing.shape->rectWidth(), 13, 1e-5);
    EXPECT_NEAR(resizing.shape->rectHeight(), 5, 1e-5);
    shapetest::expectPointNear(resizing.shape->pAt0(), fixed.x, fixed.y, 1e-5);
}

TEST(RectangleResize, TheWholeDragIsOneUndoStep)
{
    RectangleResizing resizing;
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(11, 6), KRVMakePoint(13, 7), KRVMakePoint(15, 8)});
    ASSERT_TRUE(resizing.stepRecorded());
    // A single undo must skip the intermediate sizes 11 × 6 and 13 × 7 and return to 10 × 5. Redo
    // goes straight to the last size, 15 × 8.
    resizing.undo().undo();
    shapetest::expectRectNear(resizing.shape->rectangle(), 0, 0, 10, 5);
    EXPECT_FALSE(resizing.undo().canUndo());
    resizing.undo().redo();
    shapetest::expectRectNear(resizing.shape->rectangle(), 0, 0, 15, 8);
}

TEST(RectangleResize, WithoutASnapMarkThePointerIsTakenAsItIs)
{
    RectangleResizing resizing({{0, 0, 0}, {10, 5}}, 0, false);
    // Fractional coordinates show that nothing rounds or shifts the pointer on its way to the
    // rectangle when the view has no mark.
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(12.25, 6.5)});
    shapetest::expectRectNear(resizing.shape->rectangle(), 0, 0, 12.25, 6.5);
}

TEST(RectangleResize, RectangleOutsideASectionKeepsItsSize)
{
    RectangleResizing resizing;
    auto loose = std::make_shared<KRVRectangle>();
    loose->setRectangle({{0, 0, 0}, {10, 5}});
    pf::ScriptedEvents script;
    script.leftDrag({0, 0}, {{20, 20}});
    // The press is taken off the queue by hand because resizeByMouseDragged receives it as an
    // argument and reads the rest of the drag from the pump.
    const auto press = pf::EventPump::shared().nextEventMatchingMask(pf::AnyEventMask);
    ASSERT_TRUE(press);
    loose->resizeByMouseDragged(*press, KRVNobMaxXMaxY, resizing.view);
    shapetest::expectRectNear(loose->rectangle(), 0, 0, 10, 5);
    // Even though the size is left alone, the remaining events of the drag have to be consumed.
    EXPECT_EQ(pf::EventPump::shared().queuedCount(), 0);
}

TEST(RectangleHandles, HandleUnderAPointOfTheTurnedFrame)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setRectangle({{0, 0, 0}, {20, 10}});
    shape->setRotationAngle(30);
    const double side = 2;
    // Local coordinates have their origin at the rectangle's centre, so this 20 × 10 shape covers
    // x -10..10 and y -5..5 before turning. The probes sit 0.5 inside an edge and so fall within
    // handles of side 2.
    const auto at = [&shape](double x, double y) {
        return KRVTransformPoint(shape->regularTransform(), KRVMakePoint(x, y));
    };
    // Just inside the turned top-left corner, and on the other handles.
    EXPECT_EQ(shape->nobAtInnerPoint(at(-10 + 0.5, 5 - 0.5), side), KRVNobMinXMaxY);
    EXPECT_EQ(shape->nobAtInnerPoint(at(10 - 0.5, 5 - 0.5), side), KRVNobMaxXMaxY);
    EXPECT_EQ(shape->nobAtInnerPoint(at(-10 + 0.5, -5 + 0.5), side), KRVNobMinXMinY);
    EXPECT_EQ(shape->nobAtInnerPoint(at(10 - 0.5, -5 + 0.5), side), KRVNobMaxXMinY);
    EXPECT_EQ(shape->nobAtInnerPoint(at(0, 5 - 0.5), side), KRVNobMidXMaxY);
    EXPECT_EQ(shape->nobAtInnerPoint(at(-10 + 0.5, 0), side), KRVNobMinXMidY);
    EXPECT_EQ(shape->nobAtInnerPoint(at(10 - 0.5, 0), side), KRVNobMaxXMidY);
    EXPECT_EQ(shape->nobAtInnerPoint(at(0, -5 + 0.5), side), KRVNobMidXMinY);
    EXPECT_EQ(shape->nobAtInnerPoint(at(0, 0), side), KRVNobNone);
    // The unturned top-left corner of the bounds holds no handle of a turned rectangle.
    const KRVRect bounds = shape->realBounds();
    EXPECT_EQ(
        shape->nobAtInnerPoint(
            KRVMakePoint(bounds.origin.x + 0.5, bounds.origin.y + bounds.size.height - 0.5), side),
        KRVNobNone);
}

TEST(RectangleHandles, CursorRectsTurnWithTheShape)
{
    SectionDocument document;
    auto shape = std::make_shared<KRVRectangle>();
    shape->setSectionItem(document.section);
    shape->setRectangle({{0, 0, 0}, {20, 10}});
    shape->setRotationAngle(90);
    const QList<NSRect> rects = shape->addCursorRectWithReal(2);
    ASSERT_EQ(rects.size(), 8);
    // Handle 1 is the square in the local top-left corner (-10, 5); its centre, one unit
    // inside along both local axes, turns with the shape.
    const NSRect handle1 = rects.at(0);
    const NSPoint centre = {handle1.origin.x + handle1.size.width / 2,
                            handle1.origin.y + handle1.size.height / 2};
    // The local point (-9, 4) turned by 90° becomes (-4, -9), which from the centre (10, 5) is (6,
    // -4) in the section. A rect of zero size carries that point through the conversion, so only
    // its origin needs comparing.
    const NSRect inside = document.section->convertRectToDisplayFromInner(
        KRVRect{KRVTransformPoint(shape->regularTransform(), KRVMakePoint(-9, 4)), {0, 0}});
    EXPECT_NEAR(centre.x, inside.origin.x, 1e-3);
    EXPECT_NEAR(centre.y, inside.origin.y, 1e-3);

    auto loose = std::make_shared<KRVRectangle>();
    loose->setRectangle({{0, 0, 0}, {20, 10}});
    const QList<NSRect> zero = loose->addCursorRectWithReal(2);
    // Without a section there is nothing to convert to, yet the list keeps its eight places, each
    // holding an empty rect.
    ASSERT_EQ(zero.size(), 8);
    for (const NSRect& r : zero)
        EXPECT_EQ(r, NSRect{});
}

TEST(RectangleHandles, HandlesAreDrawnTurnedAndNotWhileEditing)
{
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "normal");
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle({{10, 10, 0}, {20, 20}});
        shape->setRotationAngle(45);
        if (editing)
            shape->setShapeCondition(KRVShapeConditionEditing);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            pf::GraphicsContext::Scope scope(image);
            shape->drawHandlesWithReal(4);
        }
        // Handle 6 (left middle) sits just inside the turned left corner's edge midpoint:
        // local (-8, 0), in the section at (20, 20) + R(45)·(-8, 0).
        const KRVPoint handle = KRVTransformPoint(shape->regularTransform(), KRVMakePoint(-8, 0));
        const int px = static_cast<int>(std::floor(handle.x));
        // Image rows count downwards and section y upwards, so row = 39 - floor(y) in this
        // 40-pixel image. The handle at about (14.34, 14.34) is read at pixel (14, 25).
        const int py = 39 - static_cast<int>(std::floor(handle.y));
        EXPECT_EQ(image.pixelColor(px, py) == KRVHandleColor().toQColor(), !editing);
        EXPECT_EQ(image.pixelColor(20, 19), QColor(Qt::white)) << "nothing in the middle";
        // The unturned bounds' corner is outside the turned square.
        EXPECT_EQ(image.pixelColor(11, 28), QColor(Qt::white));
    }
}

TEST(RectangleElementMove, TwoRightCornersMovedAlongTheWidthWidenIt)
{
    RectangleResizing placed;
    // Covers x 9..11 and y -1..6, which takes in pAt2 (10, 5) and pAt3 (10, 0) but neither left
    // corner.
    const KRVRect aroundRight{{9, -1, 0}, {2, 7}};
    EXPECT_EQ(placed.shape->moveElementBySize({4, 0}, aroundRight), KRVMoveElementPart);
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 0, 14, 5);
    EXPECT_EQ(placed.shape->rotationAngle(), 0);
    shapetest::expectPointNear(placed.shape->pAt2(), 14, 5);
    // The bounds have to be renewed together with the fields, or they would still describe the
    // width of 10.
    EXPECT_EQ(placed.shape->realBounds(), placed.shape->rectangle());

    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 0, 10, 5);
    shapetest::expectPointNear(placed.shape->pAt2(), 10, 5);
    placed.undo().redo();
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 0, 14, 5);
}

TEST(RectangleElementMove, CornersMovedAcrossBreakTheRectangleAndUndoPutsThemBack)
{
    RectangleResizing placed;
    const KRVRect aroundRight{{9, -1, 0}, {2, 7}};
    // Raising only the right corners by 4 yields a slanted quad with corners (0, 0), (0, 5), (10,
    // 9) and (10, 4). No width, height and angle describe it, so the result is Replace and only
    // the points change.
    EXPECT_EQ(placed.shape->moveElementBySize({0, 4}, aroundRight), KRVMoveElementReplace);
    shapetest::expectPointNear(placed.shape->pAt2(), 10, 9);
    shapetest::expectPointNear(placed.shape->pAt3(), 10, 4);
    // The fields stay.
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 0, 10, 5);

    ASSERT_TRUE(placed.stepRecorded()) << "the moved points are undoable";
    placed.undo().undo();
    shapetest::expectPointNear(placed.shape->pAt2(), 10, 5);
    shapetest::expectPointNear(placed.shape->pAt3(), 10, 0);
    placed.undo().redo();
    shapetest::expectPointNear(placed.shape->pAt2(), 10, 9);
    shapetest::expectPointNear(placed.shape->pAt3(), 10, 4);
}

TEST(RectangleElementMove, NothingInTheRectMovesNothingAndRegistersNothing)
{
    RectangleResizing placed;
    EXPECT_EQ(placed.shape->moveElementBySize({4, 0}, KRVRect{{50, 50, 0}, {2, 2}}),
              KRVMoveElementNone);
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 0, 10, 5);
    // Closing the group after a move that found no corner must leave nothing to undo.
    EXPECT_FALSE(placed.stepRecorded());
}

TEST(RectangleElementMove, EverythingInTheRectMovesTheShape)
{
    RectangleResizing placed;
    // The rect holds all four corners, so the shape moves as a unit: the origin goes to (4, 1) and
    // the size stays.
    EXPECT_EQ(placed.shape->moveElementBySize({4, 1}, KRVRect{{-1, -1, 0}, {20, 20}}),
              KRVMoveElementWhole);
    shapetest::expectRectNear(placed.shape->rectangle(), 4, 1, 10, 5);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 0, 10, 5);
    EXPECT_FALSE(placed.undo().canUndo()) << "one entry, not two";
}

TEST(RectangleElementMove, CornersMovedOntoTheOthersLeaveNoRectangleToRebuild)
{
    RectangleResizing placed;
    const KRVRect aroundTop{{-1, 4, 0}, {12, 2}};
    // The top corners onto the bottom ones: the quad passes as a rectangle without height.
    EXPECT_EQ(placed.shape->moveElementBySize({0, -5}, aroundTop), KRVMoveElementPart);
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 0, 10, 0);

    RectangleResizing sideways;
    const KRVRect aroundRight{{9, -1, 0}, {2, 7}};
    // The right corners onto the left ones: no edge is fit to be the base.
    EXPECT_EQ(sideways.shape->moveElementBySize({-10, 0}, aroundRight), KRVMoveElementReplace);
    shapetest::expectRectNear(sideways.shape->rectangle(), 0, 0, 10, 5);
}
