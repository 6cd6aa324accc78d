/*
 * Drags the handles of an ellipse arc by scripted mouse events and checks its rectangle, angles
 * and direction afterwards. When a handle crosses the opposite side the rectangle is turned over,
 * and the angles must be mirrored with it so that the arc keeps to its part of the ellipse. The
 * fixture places the arc in a section without recording undo, so the steps found later come from
 * the drag alone.
 */
#include "ShapeTestSupport.h"

#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVEllipseArc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An ellipse arc in a section, resized as the view does it: in the resizing condition, with
// snapping to itself off, by scripted left-button drags.
struct EllipseArcResizing : SectionDocument {
    std::shared_ptr<KRVEllipseArc> shape = std::make_shared<KRVEllipseArc>();
    shapetest::SheetView view;

    explicit EllipseArcResizing(double start = 0, double end = 90, bool clockwise = false)
        : view(section, false)
    {
        shape->setSectionItem(section);
        // The pause lasts to the end of the constructor. Without it the setters below would
        // register undo, and the test that expects a single step would find more.
        const pf::UndoRegistrationPause pause(&undo());
        shape->setRectangle({{0, 0, 0}, {10, 5}});
        shape->setStartAngle(start);
        shape->setEndAngle(end);
        shape->setClockwise(clockwise);
    }

    // The pointer visits the points in order within one drag, so several points test the states in
    // between as well as the end.
    void drag(unsigned long nob, const std::vector<KRVPoint>& sectionPoints, quint64 modifiers = 0)
    {
        shapetest::resizeByScriptedDrag(*shape, *section, view, nob, sectionPoints, modifiers);
    }

    void expectArc(double start, double end, bool clockwise) const
    {
        EXPECT_NEAR(shape->startAngle(), start, 1e-9);
        EXPECT_NEAR(shape->endAngle(), end, 1e-9);
        EXPECT_EQ(shape->clockwise(), clockwise);
    }
};

} // namespace

// The top-right handle of the arc from 0 to 90 (the upper right quarter) dragged across the
// sides through the fixed bottom-left corner: the arc stays on the same quarter of the
// ellipse as it is turned over.
TEST(EllipseArcResize, TurningTheRectangleOverMirrorsTheArc)
{
    struct Row {
        const char* name;
        unsigned long nob;
        KRVPoint to;
        double start, end;
        bool clockwise;
        KRVRect rect;
    };
    // Turning over left to right maps an angle a to 180 − a, so 0 and 90 become 180 and 90; top to
    // bottom maps it to −a, giving 0 and 270. Each mirroring reverses the direction, and both
    // together add 180 and restore it. Sizes stay positive: the corner dragged from (10, 5) to
    // (-4, 6) gives the origin (-4, 0) and the size 4 by 6.
    const Row rows[] = {
        {"not turned over",
         KRVNobMaxXMaxY,
         KRVMakePoint(12, 6),
         0,
         90,
         false,
         {{0, 0, 0}, {12, 6}}},
        {"left of the left side",
         KRVNobMaxXMaxY,
         KRVMakePoint(-4, 6),
         180,
         90,
         true,
         {{-4, 0, 0}, {4, 6}}},
        {"below the bottom side",
         KRVNobMaxXMaxY,
         KRVMakePoint(12, -3),
         0,
         270,
         true,
         {{0, -3, 0}, {12, 3}}},
        {"lower left of the fixed corner",
         KRVNobMaxXMaxY,
         KRVMakePoint(-4, -3),
         180,
         270,
         false,
         {{-4, -3, 0}, {4, 3}}},
        {"bottom-left handle past the top-right corner",
         KRVNobMinXMinY,
         KRVMakePoint(14, 8),
         180,
         270,
         false,
         {{10, 5, 0}, {4, 3}}},
        {"top-left handle past the right side",
         KRVNobMinXMaxY,
         KRVMakePoint(13, 6),
         180,
         90,
         true,
         {{10, 0, 0}, {3, 6}}},
        {"right side handle past the left side",
         KRVNobMaxXMidY,
         KRVMakePoint(-3, 2),
         180,
         90,
         true,
         {{-3, 0, 0}, {3, 5}}},
        {"top side handle below the bottom",
         KRVNobMidXMaxY,
         KRVMakePoint(5, -2),
         0,
         270,
         true,
         {{0, -2, 0}, {10, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EllipseArcResizing resizing;
        resizing.drag(row.nob, {row.to});
        resizing.expectArc(row.start, row.end, row.clockwise);
        shapetest::expectRectNear(resizing.shape->rectangle(), row.rect.origin.x, row.rect.origin.y,
                                  row.rect.size.width, row.rect.size.height);
    }
}

TEST(EllipseArcResize, DraggingBackRestoresTheAnglesAndTheDragIsOneUndoStep)
{
    EllipseArcResizing resizing;
    // The pointer crosses the left side, then the bottom, then returns over both. Mirrorings must
    // cancel out, leaving no remainder in the angles.
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(-4, 6), KRVMakePoint(-4, -3), KRVMakePoint(8, 4)});
    resizing.expectArc(0, 90, false);
    shapetest::expectRectNear(resizing.shape->rectangle(), 0, 0, 8, 4);

    EllipseArcResizing turned;
    turned.drag(KRVNobMaxXMaxY, {KRVMakePoint(5, 6), KRVMakePoint(-4, -3)});
    // The event group has to be closed before undoing, so that the drag stands as a finished step.
    turned.undo().endEventGroup();
    ASSERT_TRUE(turned.undo().canUndo());
    turned.undo().undo();
    turned.expectArc(0, 90, false);
    shapetest::expectRectNear(turned.shape->rectangle(), 0, 0, 10, 5);
    EXPECT_FALSE(turned.undo().canUndo());
}

TEST(EllipseArcResize, ShiftKeepsTheStartingProportions)
{
    EllipseArcResizing resizing;
    // The pointer alone would give 20 by 1. With Shift the width's factor 20 / 10 = 2 also sets
    // the height, 5 · 2 = 10.
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(20, 1)}, pf::ShiftKeyMask);
    shapetest::expectRectNear(resizing.shape->rectangle(), 0, 0, 20, 10);
    resizing.expectArc(0, 90, false);
}

TEST(EllipseArcResize, AWholeEllipseStaysWholeWhenTurnedOver)
{
    EllipseArcResizing resizing(0, 360);
    // Mirroring turns 0 and 360 into 180 and −180, the same direction, which must not collapse
    // into an empty sweep. The points checked are the bottom and top of the new ellipse, whose
    // centre is (-2, 3).
    resizing.drag(KRVNobMaxXMaxY, {KRVMakePoint(-4, 6)});
    EXPECT_TRUE(resizing.shape->isUnderPoint(KRVMakePoint(-2, 0), 0.01));
    EXPECT_TRUE(resizing.shape->isUnderPoint(KRVMakePoint(-2, 6), 0.01));
}
