/*
 * Drives the four handles of an arc with scripted mouse drags and checks the geometry that
 * results. The fixture holds a quarter arc in a section; its drag method sets up the resizing
 * state, plays the press, moves and release through the arc's own event loop, and restores the
 * state. The tests then read centre, ends, radius and sweep, and one of them undoes the drag. Each
 * drag starts from a fresh arc, so no result depends on an earlier one.
 */
#include "ShapeTestSupport.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVArc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using shapetest::expectPointNear;

namespace {

// A quarter of radius 10 about the origin, from (10, 0) counter-clockwise to (0, 10), resized
// as the view does it: in the resizing condition, with snapping to itself off, by scripted
// left-button drags.
struct ArcResizing : SectionDocument {
    std::shared_ptr<KRVArc> arc = std::make_shared<KRVArc>();
    shapetest::SheetView view{section};

    ArcResizing()
    {
        arc->setSectionItem(section);
        // While this pause lives nothing is registered, so the first step on the undo stack is the
        // drag under test.
        const pf::UndoRegistrationPause pause(&undo());
        arc->setCenterOPoint(KRVMakePoint(0, 0));
        arc->setStartOPoint(KRVMakePoint(10, 0));
        arc->setEndOPoint(KRVMakePoint(0, 10));
        arc->makeRealBounds();
    }

    void drag(unsigned long nob, const std::vector<KRVPoint>& sectionPoints)
    {
        pf::ScriptedEvents script;
        const pf::Event press =
            shapetest::scriptedDragPress(script, *section, KRVMakePoint(0, 0), sectionPoints);
        arc->setShapeCondition(KRVShapeConditionResizing);
        arc->setIgnoreSnap(true);
        // Only the press is passed in. The method fetches the moves and the release from the
        // shared queue, which must therefore be empty on return.
        arc->resizeByMouseDragged(press, nob, view);
        arc->setIgnoreSnap(false);
        arc->setShapeCondition(KRVShapeConditionNormal);
        EXPECT_EQ(pf::EventPump::shared().queuedCount(), 0) << "the release ends the loop";
    }
};

} // namespace

TEST(ArcHandles, FourHandlesFoundInOrder)
{
    ArcResizing resizing;
    const KRVArc& arc = *resizing.arc;
    const double d = 10 / std::sqrt(2.0);
    EXPECT_EQ(resizing.arc->nobAtInnerPoint(KRVMakePoint(0.2, 0.2), 1), KRVArc::nobCenter);
    EXPECT_EQ(resizing.arc->nobAtInnerPoint(KRVMakePoint(10.4, 0), 1), KRVArc::nobStart);
    EXPECT_EQ(resizing.arc->nobAtInnerPoint(KRVMakePoint(0, 9.6), 1), KRVArc::nobEnd);
    EXPECT_EQ(resizing.arc->nobAtInnerPoint(KRVMakePoint(d, d), 1), KRVArc::nobMiddle);
    EXPECT_EQ(resizing.arc->nobAtInnerPoint(KRVMakePoint(5, 5), 1), KRVNobNone);
    // Squares that overlap on a tiny arc: the lower number wins.
    EXPECT_EQ(resizing.arc->nobAtInnerPoint(KRVMakePoint(0, 0), 30), KRVArc::nobCenter);

    const QList<NSRect> rects = resizing.arc->addCursorRectWithReal(2);
    ASSERT_EQ(rects.size(), 4);
    const NSRect start = resizing.section->convertRectToDisplayFromInner(
        KRVSquareRectAroundPoint(arc.startOPoint(), 2));
    EXPECT_EQ(rects[1], start);
}

TEST(ArcResize, CentreHandleSlidesOnTheBisectorAndTheArcKeepsItsEnds)
{
    for (const KRVPoint pointer :
         {KRVMakePoint(-10, -3), KRVMakePoint(9, 9), KRVMakePoint(3, 20)}) {
        SCOPED_TRACE(pointer.x);
        ArcResizing resizing;
        const double d = 10 / std::sqrt(2.0);
        resizing.drag(KRVArc::nobCenter, {KRVMakePoint(1, 1), pointer});
        const KRVPoint centre = resizing.arc->centerOPoint();
        EXPECT_NEAR(centre.x, centre.y, 1e-9) << "on the bisector y = x";
        EXPECT_LT(centre.x, d) << "never beyond the middle point where the drag started";
        // The centre moves as far from the middle point as the pointer is, whatever the pointer's
        // side. For (9, 9) that is 2.73, which puts the centre at about (5.14, 5.14), not beyond
        // the middle point.
        const double distance = KRVDistanceBetweenPoints(KRVMakePoint(d, d), pointer);
        EXPECT_NEAR(KRVDistanceBetweenPoints(KRVMakePoint(d, d), centre), distance, 1e-9);
        EXPECT_EQ(resizing.arc->startOPoint(), KRVMakePoint(10, 0));
        EXPECT_NEAR(KRVDistanceBetweenPoints(centre, KRVMakePoint(0, 10)), resizing.arc->radius(),
                    1e-9)
            << "the end still lies on the circle";
    }
}

TEST(ArcResize, EndHandlesTurnAtTheRadius)
{
    ArcResizing resizing;
    // The pointer gives the direction only: (0, -30) puts the start at (0, -10), and the sweep
    // from -90 to 90 degrees is 180.
    resizing.drag(KRVArc::nobStart, {KRVMakePoint(3, -3), KRVMakePoint(0, -30)});
    expectPointNear(resizing.arc->startOPoint(), 0, -10);
    EXPECT_DOUBLE_EQ(resizing.arc->betweenAngle(), 180);

    ArcResizing end;
    end.drag(KRVArc::nobEnd, {KRVMakePoint(-2, 2)});
    expectPointNear(end.arc->endOPoint(), -10 / std::sqrt(2.0), 10 / std::sqrt(2.0));
    EXPECT_NEAR(end.arc->betweenAngle(), 135, 1e-9);
}

TEST(ArcResize, MiddleHandleSetsTheRadiusAndIsOneUndoStep)
{
    ArcResizing resizing;
    const KRVRect bounds = resizing.arc->realBounds();
    // The last pointer is 20 from the centre, as 12² + 16² = 400, so the ends go out to (20, 0)
    // and (0, 20).
    resizing.drag(KRVArc::nobMiddle, {KRVMakePoint(3, 4), KRVMakePoint(12, 16)});
    EXPECT_NEAR(resizing.arc->radius(), 20, 1e-9);
    expectPointNear(resizing.arc->endOPoint(), 0, 20);
    EXPECT_NEAR(resizing.arc->betweenAngle(), 90, 1e-9);
    shapetest::expectRectNear(resizing.arc->realBounds(), 0, 0, 20, 20, 1e-5);

    // Closes the group that holds the drag's changes, so that the one undo() below takes them back
    // together.
    resizing.undo().endEventGroup();
    resizing.undo().undo();
    EXPECT_EQ(resizing.arc->startOPoint(), KRVMakePoint(10, 0));
    EXPECT_EQ(resizing.arc->realBounds(), bounds);
    EXPECT_FALSE(resizing.undo().canUndo());
}

TEST(ArcResize, RegressionMiddleHandleThroughTheCentreKeepsTheDirections)
{
    ArcResizing resizing;
    // At (0, 0) the radius is 0 and the ends coincide, so no direction can be read from them any
    // more. The directions have to come from before that point for (3, 4) to give a quarter of
    // radius 5.
    resizing.drag(KRVArc::nobMiddle, {KRVMakePoint(0, 0), KRVMakePoint(3, 4)});
    EXPECT_NEAR(resizing.arc->radius(), 5, 1e-9);
    expectPointNear(resizing.arc->startOPoint(), 5, 0);
    expectPointNear(resizing.arc->endOPoint(), 0, 5);
    EXPECT_NEAR(resizing.arc->betweenAngle(), 90, 1e-9) << "not a full circle";

    // Released on the centre, the arc collapses there.
    ArcResizing collapsed;
    collapsed.drag(KRVArc::nobMiddle, {KRVMakePoint(0, 0)});
    EXPECT_DOUBLE_EQ(collapsed.arc->radius(), 0);
    EXPECT_EQ(collapsed.arc->endOPoint(), KRVMakePoint(0, 0));
}
