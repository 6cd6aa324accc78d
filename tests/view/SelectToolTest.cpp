/*
 * Drives presses, moves, resizes and autoscroll of the select tool on a graphic view with queued
 * events. A test queues the drags, periodic events and the release first and then calls the view
 * with the press, because the view takes the rest of the gesture from that queue. The checks read
 * the shapes' bounds, the selection and the undo stack; a move or resize has to be a single undo
 * step, and a press that goes nowhere none. At zoom 1 a window point is 25.4 / 72 section units,
 * and window y runs down while section y runs up.
 */
#include "SelectionViewSupport.h"

#include "platform/Alert.h"
#include "platform/CursorStack.h"
#include "platform/DragSession.h"
#include "platform/UndoManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"

#include <QMimeData>

#include <cmath>

namespace {

using selectiontest::ShownSelection;

KRVPoint originOf(const KRVShape& shape)
{
    return shape.realBounds().origin;
}

// A shape whose resize loop notes what the view and the shape look like while it runs.
class ResizeProbe : public RectShape {
public:
    static std::shared_ptr<ResizeProbe> make(KRVRect rect,
                                             const std::shared_ptr<KRVLayerItem>& layer)
    {
        auto shape = std::make_shared<ResizeProbe>();
        // One rect kept twice: m_bounds feeds the path below, the real bounds are what the shape
        // reports to others.
        shape->m_bounds = rect;
        shape->setLayerItem(layer);
        shape->setRealBounds(rect);
        return shape;
    }
    // Answers knob 3 wherever the point lies, and keeps the side so that the test can check how
    // the view scaled it.
    unsigned long nobAtInnerPoint(KRVPoint, double side) override
    {
        askedSide = side;
        return answer;
    }
    // Runs in place of a real drag loop: it takes no events and changes no bounds, it just notes
    // the state the view has set up by then.
    void resizeByMouseDragged(const pf::Event&, unsigned long nob, KRVDrawingView& view) override
    {
        resizedBy = nob;
        conditionWhileResizing = shapeCondition();
        hadResizeCopy = view.resizeCopyShape() != nullptr;
        auto& graphic = dynamic_cast<KRVGraphicView&>(view);
        wasCreating = graphic.creatingShapes().has_value();
    }
    std::optional<pf::BezierPath> bezierPathWithRatio(float) override
    {
        return pf::BezierPath::bezierPathWithRect(
            {m_bounds.origin.x, m_bounds.origin.y, m_bounds.size.width, m_bounds.size.height});
    }

    unsigned long answer = 3;
    double askedSide = 0;
    // 0 means that the loop did not run; the last check of the knob test sets it back and relies
    // on that.
    unsigned long resizedBy = 0;
    quint32 conditionWhileResizing = 0;
    bool hadResizeCopy = false;
    bool wasCreating = false;

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        // A fresh probe with m_bounds at its default; the rect is not carried over here.
        return std::make_shared<ResizeProbe>();
    }

private:
    KRVRect m_bounds;
};

// Catches the drags the view starts.
struct DragCatcher {
    int drags = 0;
    QByteArray gradientData;
    // Declared last, so the count and the bytes exist before a drag can reach them. IgnoreAction
    // tells the view that the drag was not accepted.
    pf::DragPresenterScope presenter{[this](const QMimeData& data, const QImage&) {
        ++drags;
        gradientData = data.data(KRVGradient::dragType());
        return Qt::IgnoreAction;
    }};
};

TEST(SelectTool, APressOnASelectedImageWaitsForTheHoldAndLeavesOtherEventsToTheMove)
{
    const struct {
        const char* name;
        bool hold;         // the press is held still until the periodic event
        double moveBy;     // points the pointer is dragged before the release (0: none)
        quint64 modifiers; // of the press and the release
        bool staysSelected;
        int drags;
    } rows[] = {
        {"a quick click is no move and leaves the selection", false, 0, 0, true, 0},
        {"a quick Option-click takes the image out of the selection", false, 0,
         pf::AlternateKeyMask, false, 0},
        {"a move within the wait moves the image", false, 10, 0, true, 0},
        {"holding still drags a pattern gradient", true, 0, 0, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ShownSelection shown;
        const auto image = shown.image({0, 0, 0});
        shown.selection().replaceSelectedShapes({image});
        const KRVPoint before = originOf(*image);
        const KRVPoint on{5, 5, 0};
        DragCatcher catcher;
        {
            pf::ScriptedEvents script;
            // With the periodic event first in the queue, the hold is over before a drag or
            // release is seen. This row queues no release of its own.
            if (row.hold)
                ShownSelection::post(pf::EventType::Periodic, {});
            const QPointF end = shown.at(on) + QPointF(row.moveBy, 0);
            if (row.moveBy != 0)
                ShownSelection::post(pf::EventType::LeftMouseDragged, end, row.modifiers);
            if (!row.hold)
                ShownSelection::post(pf::EventType::LeftMouseUp, end, row.modifiers);
            // A later gesture already queued is not taken for this one.
            const QPointF later = shown.at(on) + QPointF(0, 40);
            ShownSelection::post(pf::EventType::LeftMouseDragged, later);
            ShownSelection::post(pf::EventType::LeftMouseUp, later);
            shown.view().mouseDownWithSelectTool(shown.press(on, row.modifiers));
            // Both later events must still be queued: the gesture ended with its own release or,
            // in the hold row, with the gradient drag.
            EXPECT_EQ(pf::EventPump::shared().queuedCount(), 2);
            // Takes them out, so that nothing is left over for the next row.
            pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
        }
        EXPECT_EQ(shown.selection().isSelectedForShape(image.get()), row.staysSelected);
        EXPECT_EQ(catcher.drags, row.drags);
        const KRVPoint after = originOf(*image);
        // 10 points make 3.528 units; the rows without a move expect 0.
        EXPECT_NEAR(after.x - before.x, row.moveBy * 25.4 / 72, 1e-3);
        EXPECT_EQ(shown.leftAnUndoStep(), row.moveBy != 0);
        if (row.drags) {
            QString error;
            // Parsing the bytes back shows that the drag carried a usable gradient and not merely
            // that a drag was started.
            const auto gradient = KRVGradient::gradientFromCheckedData(catcher.gradientData, error);
            ASSERT_TRUE(gradient) << error.toStdString();
            EXPECT_EQ(gradient->gradientType(), KRVGradient::Pattern);
            EXPECT_EQ(gradient->patternImage().size(), QSize(40, 30));
        }
    }
}

TEST(SelectTool, DraggingTheSelectionMovesEveryShapeAsOneUndoStep)
{
    ShownSelection shown;
    const auto a = shown.square({0, 0, 0}, 20);
    const auto b = shown.square({40, 0, 0}, 20);
    shown.selection().replaceSelectedShapes({a, b});
    const KRVPoint on{0, 10, 0}; // on the left edge of a
    {
        pf::ScriptedEvents script;
        ShownSelection::post(pf::EventType::LeftMouseDragged, shown.at(on) + QPointF(5, -5));
        // A change of the modifier keys arrives in mid-drag and must not end the move. The release
        // carries no Shift, so the move stays free in both directions.
        ShownSelection::post(pf::EventType::FlagsChanged, shown.at(on), pf::ShiftKeyMask);
        ShownSelection::post(pf::EventType::LeftMouseUp, shown.at(on) + QPointF(20, -10));
        EXPECT_TRUE(shown.view().selectedShapesMoveBymouseDragged(shown.press(on)));
    }
    const double mm = 25.4 / 72;
    for (const auto& [shape, x] : {std::pair{a, 0.0}, std::pair{b, 40.0}}) {
        // The offset is release minus press, 20 points or 7.056 units; the 5 of the first drag are
        // not added to it.
        EXPECT_NEAR(originOf(*shape).x, x + 20 * mm, 1e-3);
        EXPECT_NEAR(originOf(*shape).y, 10 * mm, 1e-3); // window y runs down
    }
    // The drag state does not outlive the call, nor does the image shown while dragging.
    EXPECT_FALSE(shown.view().isMoving());
    EXPECT_FALSE(shown.view().isDragging());
    EXPECT_TRUE(shown.view().draggingImage().isNull());

    shown.undo().endEventGroup();
    shown.undo().undo();
    EXPECT_NEAR(originOf(*a).x, 0, 1e-3);
    EXPECT_NEAR(originOf(*b).x, 40, 1e-3);
    EXPECT_FALSE(shown.undo().canUndo());
}

TEST(SelectTool, AMoveUnderAHundredthOfAPointIsNoMove)
{
    ShownSelection shown;
    const auto a = shown.square({0, 0, 0}, 20);
    shown.selection().replaceSelectedShapes({a});
    const KRVPoint on{0, 10, 0};
    pf::ScriptedEvents script;
    ShownSelection::post(pf::EventType::LeftMouseDragged, shown.at(on) + QPointF(0.004, 0));
    // Option at the release would ask for copies, but a move this short is dropped first, so the
    // section keeps its one shape.
    ShownSelection::post(pf::EventType::LeftMouseUp, shown.at(on) + QPointF(0.004, 0),
                         pf::AlternateKeyMask);
    EXPECT_FALSE(shown.view().selectedShapesMoveBymouseDragged(shown.press(on)));
    EXPECT_NEAR(originOf(*a).x, 0, 1e-9);
    EXPECT_EQ(shown.section->shapes().size(), 1u);
    EXPECT_FALSE(shown.leftAnUndoStep());
}

TEST(SelectTool, OptionAtTheReleaseLeavesACopyOfEachShapeAtTheOldPlace)
{
    const struct {
        const char* name;
        quint64 whileDragging;
        quint64 atRelease;
        // The two originals, plus two copies where Option is down at the release.
        std::size_t shapesAfter;
    } rows[] = {
        {"Option held to the end copies", pf::AlternateKeyMask, pf::AlternateKeyMask, 4},
        {"Option let go before the release only moves", pf::AlternateKeyMask, 0, 2},
        {"Option only at the release copies", 0, pf::AlternateKeyMask, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ShownSelection shown;
        const auto a = shown.square({0, 0, 0}, 20);
        const auto b = shown.square({40, 0, 0}, 20);
        shown.selection().replaceSelectedShapes({a, b});
        // Taken before the drag and compared afterwards, so the test does not depend on an empty
        // stack.
        const int cursors = pf::CursorStack::depth();
        const KRVPoint on{0, 10, 0};
        {
            pf::ScriptedEvents script;
            ShownSelection::post(pf::EventType::LeftMouseDragged, shown.at(on) + QPointF(10, 0),
                                 row.whileDragging);
            ShownSelection::post(pf::EventType::LeftMouseDragged, shown.at(on) + QPointF(30, 0),
                                 row.whileDragging);
            ShownSelection::post(pf::EventType::LeftMouseUp, shown.at(on) + QPointF(30, 0),
                                 row.atRelease);
            EXPECT_TRUE(shown.view().selectedShapesMoveBymouseDragged(shown.press(on)));
        }
        // The drag-copy cursor was pushed once and is gone again.
        EXPECT_EQ(pf::CursorStack::depth(), cursors);
        const auto shapes = shown.section->shapes();
        ASSERT_EQ(shapes.size(), row.shapesAfter);
        EXPECT_NEAR(originOf(*a).x, 30 * 25.4 / 72, 1e-3);
        // The copies follow the originals in the list, at index 2 and 3, and stand at the old x of
        // a and b.
        if (row.shapesAfter == 4) {
            EXPECT_NEAR(originOf(*shapes[2]).x, 0, 1e-3);
            EXPECT_NEAR(originOf(*shapes[3]).x, 40, 1e-3);
            // The copies are not selected; the moved shapes stay so.
            EXPECT_FALSE(shown.selection().isSelectedForShape(shapes[2].get()));
        }
        // Copies and moves are one step.
        shown.undo().endEventGroup();
        shown.undo().undo();
        EXPECT_EQ(shown.section->shapes().size(), 2u);
        EXPECT_NEAR(originOf(*a).x, 0, 1e-3);
    }
}

TEST(SelectTool, ShiftConstrainsTheMoveByAngleFromThePress)
{
    ShownSelection shown;
    const auto a = shown.square({0, 0, 0}, 20);
    shown.selection().replaceSelectedShapes({a});
    const KRVPoint on{0, 10, 0};
    pf::ScriptedEvents script;
    // (40, -1) is about 1.4 degrees off level, so Shift turns it into a purely horizontal move. No
    // drag is queued: the release alone gives the distance, about 14.1 units.
    ShownSelection::post(pf::EventType::LeftMouseUp, shown.at(on) + QPointF(40, -1),
                         pf::ShiftKeyMask);
    EXPECT_TRUE(shown.view().selectedShapesMoveBymouseDragged(shown.press(on)));
    EXPECT_NEAR(originOf(*a).y, 0, 1e-6);
    EXPECT_GT(originOf(*a).x, 10);
}

TEST(SelectTool, LeavingTheVisibleRectAutoscrollsUntilThePointerComesBack)
{
    ShownSelection shown;
    const auto a = shown.square({0, 0, 0}, 20);
    shown.selection().replaceSelectedShapes({a});
    const KRVPoint on{0, 10, 0};
    // 700 is past the right edge of what is visible and 100 is within its height, so the scroll
    // runs along x alone.
    const QPointF outside = shown.view().mapTo(shown.view().window(), QPointF(700, 100));
    const NSPoint start = shown.clip().boundsOrigin();
    pf::ScriptedEvents script;
    ShownSelection::post(pf::EventType::LeftMouseDragged, outside);
    // One periodic event while the pointer is outside; the drag back and the release then end the
    // gesture inside.
    ShownSelection::post(pf::EventType::Periodic, {});
    ShownSelection::post(pf::EventType::LeftMouseDragged, shown.at(on));
    ShownSelection::post(pf::EventType::LeftMouseUp, shown.at(on));
    NSPoint afterScroll;
    // The origin after the periodic event, seen when the pointer has come back.
    shown.view().selectedShapesMoveBymouseDragged(shown.press(on));
    afterScroll = shown.clip().boundsOrigin();
    EXPECT_GT(afterScroll.x, start.x);
    EXPECT_DOUBLE_EQ(afterScroll.y, start.y);

    // Inside the visible rect a periodic event scrolls nothing.
    ShownSelection::post(pf::EventType::LeftMouseDragged, shown.at(on) + QPointF(2, 0));
    ShownSelection::post(pf::EventType::Periodic, {});
    ShownSelection::post(pf::EventType::LeftMouseUp, shown.at(on));
    shown.view().selectedShapesMoveBymouseDragged(shown.press(on));
    EXPECT_EQ(shown.clip().boundsOrigin().x, afterScroll.x);
}

TEST(SelectTool, TheViewsAutoscrollRunsWhileTheDragIsOutside)
{
    ShownSelection shown;
    KRVGraphicView& view = shown.view();
    // Stopping without a running autoscroll does nothing.
    view.stopPeriodicEvents();
    EXPECT_FALSE(view.isPeriodic());

    pf::Event drag;
    drag.type = pf::EventType::LeftMouseDragged;
    // The event keeps the place in window coordinates; the point passed beside it is the same
    // place in view coordinates.
    drag.locationInWindow = view.mapTo(view.window(), QPointF(700, 100));
    const NSPoint outside = view.convertPointFromWindow(drag.locationInWindow);
    // A point outside the visible rect starts the periodic events and makes the view hold on to an
    // event for them.
    view.occurPeriodicEventsIfNeeded(drag, outside);
    EXPECT_TRUE(view.isPeriodic());
    ASSERT_TRUE(view.autoscrollEvent());

    const NSPoint before = shown.clip().boundsOrigin();
    // Called by hand here, without waiting for a periodic event. It scrolls toward the place of
    // the drag, and afterwards ignoreDragging() holds.
    view.doAutoscrollEvent();
    EXPECT_GT(shown.clip().boundsOrigin().x, before.x);
    EXPECT_TRUE(view.ignoreDragging());

    const NSRect visible = view.visibleRect();
    // The event still carries the outside position. The view goes by the point, which is 10 inside
    // the visible rect on both axes, and stops.
    view.occurPeriodicEventsIfNeeded(drag, {visible.origin.x + 10, visible.origin.y + 10});
    EXPECT_FALSE(view.isPeriodic());
    EXPECT_FALSE(view.autoscrollEvent());
    const NSPoint after = shown.clip().boundsOrigin();
    // No event is held now, so the call has nothing to scroll toward.
    view.doAutoscrollEvent();
    EXPECT_EQ(shown.clip().boundsOrigin().x, after.x);
}

TEST(SelectTool, AKnobResizesTheOneSelectedShapeInTheResizingCondition)
{
    ShownSelection shown(2);
    shown.section->setScaleFactor(1);
    const auto probe = ResizeProbe::make({{0, 0, 0}, {20, 20}}, shown.layers[0]);
    probe->setSectionItem(shown.section);
    shown.section->addShapes({probe});
    shown.selection().replaceSelectedShapes({probe});

    pf::ScriptedEvents script;
    // A press on a knob that does not move leaves the shape alone, so these 3 points are what
    // turns it into a resize.
    ShownSelection::post(pf::EventType::LeftMouseDragged, shown.at({20, 20, 0}) + QPointF(3, 0));
    ShownSelection::post(pf::EventType::LeftMouseUp, shown.at({20, 20, 0}) + QPointF(3, 0));
    shown.view().mouseDownWithSelectTool(shown.press({20, 20, 0}));
    // Six screen points in section units: 6 * 0.35278 * scale 1 / zoom 2, about 1.0583.
    EXPECT_DOUBLE_EQ(probe->askedSide, 6 * 0.35277777777778 * 1 / 2);
    EXPECT_EQ(probe->resizedBy, 3u);
    // 8 is the condition during the loop and 32 the one after it; the resize of a real square in
    // the next test also ends at 32.
    EXPECT_EQ(probe->conditionWhileResizing, 8u);
    EXPECT_TRUE(probe->hadResizeCopy);
    EXPECT_TRUE(probe->wasCreating);
    EXPECT_EQ(probe->shapeCondition(), 32u);
    // The resize copy and the creating list, both seen during the loop, are gone again.
    EXPECT_EQ(shown.view().resizeCopyShape(), nullptr);
    EXPECT_FALSE(shown.view().creatingShapes());
    EXPECT_FALSE(shown.view().isDragging());

    // With a second shape selected the knob is not looked at.
    probe->resizedBy = 0;
    const auto other = shown.square({100, 100, 0}, 5);
    shown.selection().addSelectedShapes({other});
    shown.view().mouseDownWithSelectTool(shown.press({20, 20, 0}));
    EXPECT_EQ(probe->resizedBy, 0u);
}

TEST(SelectTool, AResizeByAKnobIsOneUndoStep)
{
    ShownSelection shown;
    const auto a = shown.square({0, 0, 0}, 20);
    shown.selection().replaceSelectedShapes({a});
    const KRVPoint knob{20, 20, 0};
    // 0 would mean that no knob lies under the point, and the gesture below would then not test a
    // resize.
    ASSERT_NE(shown.view().selectedShapeKnobOnMousePoint(
                  shown.section->convertPointToDisplayFromInner(knob)),
              0u);
    {
        pf::ScriptedEvents script;
        ShownSelection::post(pf::EventType::LeftMouseDragged, shown.at(knob) + QPointF(10, -5));
        // A second drag shows that the steps on the way do not register undo steps of their own.
        ShownSelection::post(pf::EventType::LeftMouseDragged, shown.at(knob) + QPointF(20, -10));
        ShownSelection::post(pf::EventType::LeftMouseUp, shown.at(knob) + QPointF(20, -10));
        shown.view().mouseDownWithSelectTool(shown.press(knob));
    }
    // (20, -10) in window points is right and up, so the upper right corner moves away from the
    // origin and the square widens.
    EXPECT_GT(a->realBounds().size.width, 20);
    EXPECT_EQ(a->shapeCondition(), 32u);
    shown.undo().endEventGroup();
    shown.undo().undo();
    // One undo goes straight back to 20, past the width the first drag gave.
    EXPECT_NEAR(a->realBounds().size.width, 20, 1e-6);
    EXPECT_FALSE(shown.undo().canUndo());
}

// Regression: a click on a knob resized the shape to the point of the release (the top
// knob of a 40 × 25 rectangle, clicked a little inside the edge, left it 24.7747 high) and
// made an undo step.
TEST(SelectTool, AClickOnAKnobWithoutMovingChangesNothing)
{
    const struct {
        const char* name;
        int dragsOnTheSpot;
    } rows[] = {
        {"press and release", 0},
        {"drags that stay on the press point", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ShownSelection shown;
        auto rectangle = std::make_shared<KRVRectangle>();
        rectangle->setLayerItem(shown.layers[0]);
        rectangle->setSectionItem(shown.section);
        {
            // Without the pause, setting the rectangle could leave an undo step and spoil the
            // canUndo() check at the end.
            const pf::UndoRegistrationPause pause(&shown.undo());
            rectangle->setRectangle({{0, 0, 0}, {40, 25}});
            rectangle->makeRealBounds();
        }
        shown.section->addShapes({rectangle});
        shown.selection().replaceSelectedShapes({rectangle});
        // Half of the width, and 0.2253 below the top edge.
        const KRVPoint topKnob{20, 24.7747, 0};
        ASSERT_NE(shown.view().selectedShapeKnobOnMousePoint(
                      shown.section->convertPointToDisplayFromInner(topKnob)),
                  0u);
        {
            pf::ScriptedEvents script;
            // A drag event alone is no movement: its position equals that of the press.
            for (int i = 0; i < row.dragsOnTheSpot; ++i)
                ShownSelection::post(pf::EventType::LeftMouseDragged, shown.at(topKnob));
            ShownSelection::post(pf::EventType::LeftMouseUp, shown.at(topKnob));
            shown.view().mouseDownWithSelectTool(shown.press(topKnob));
        }
        // Compared exactly, because a height set again from a converted point could differ
        // slightly from 25.
        EXPECT_EQ(rectangle->rectangle().size.height, 25);
        EXPECT_EQ(rectangle->rectangle().size.width, 40);
        shown.undo().endEventGroup();
        EXPECT_FALSE(shown.undo().canUndo());
        EXPECT_EQ(pf::EventPump::shared().queuedCount(), 0) << "the release was the click's";
        EXPECT_FALSE(shown.view().creatingShapes());
    }
}

// Regression: a tree part 23 pixels across, selected at 90 %, did not move when dragged: the
// press landed on a corner square of its bounds, taken for a resize handle, and a part has
// nothing a handle resizes (it is sized through its ratios). And a part 4 × 3 mm at 50 % did
// not move from the corner of its handles, which reach beyond it: the press fell outside the
// part and went to the select tool, which dropped the selection.
TEST(SelectTool, APressOnACornerOfASmallPartMovesIt)
{
    const struct {
        const char* name;
        double zoom;
        KRVSize size;
    } rows[] = {
        {"4 x 3 mm at 50 %", 0.5, {4, 3}},     {"4 x 3 mm at 90 %", 0.9, {4, 3}},
        {"9 mm square at 90 %", 0.9, {9, 9}},  {"32 x 24 mm at 50 %", 0.5, {32, 24}},
        {"32 x 24 mm at 90 %", 0.9, {32, 24}}, {"1 mm square at 25 %", 0.25, {1, 1}},
    };
    const double mm = 25.4 / 72;
    for (const auto& row : rows) {
        // The outer corners of what shows selected: the part and its corner squares, which
        // lie inside its bounds against the corners.
        const double side = 6 * mm / row.zoom;
        const KRVRect bounds{{10, 20, 0}, row.size};
        // At 50 % the side is 6 * 0.35278 / 0.5 = 4.233, more than a 4 x 3 part measures, so the
        // squares stick out: left becomes 14 - 4.233 = 9.767 instead of 10, and top 20 + 4.233 =
        // 24.233 instead of 23. For 32 x 24 they fit inside, and min and max pick the part's own
        // edges.
        const double left = std::min(bounds.origin.x, bounds.origin.x + row.size.width - side);
        const double right = std::max(bounds.origin.x + row.size.width, bounds.origin.x + side);
        const double bottom = std::min(bounds.origin.y, bounds.origin.y + row.size.height - side);
        const double top = std::max(bounds.origin.y + row.size.height, bounds.origin.y + side);
        // A press is the upper-left corner of its pixel (window y runs down): the pixel whose
        // middle lies a tenth of a pixel inside the corner.
        const double pixel = mm / row.zoom;
        // A pixel's middle lies half a pixel right of and below its corner. So left - 0.4 + 0.5 is
        // 0.1 inside the left edge, and right - 0.6 + 0.5 is 0.1 short of the right one; the y
        // values work the same way.
        const struct {
            const char* name;
            KRVPoint at;
        } corners[] = {
            {"upper left", {left - 0.4 * pixel, top + 0.4 * pixel, 0}},
            {"lower right", {right - 0.6 * pixel, bottom + 0.6 * pixel, 0}},
        };
        for (const auto& corner : corners) {
            SCOPED_TRACE(std::string(row.name) + ", " + corner.name);
            ShownSelection shown(row.zoom);
            auto tree = std::make_shared<KRVRectangle>();
            tree->setIsChild(true);
            // The part takes its extent from this shape, so at ratio 1 it has the row's size.
            tree->setRectangle({{0, 0, 0}, row.size});
            auto item = std::make_shared<KRVPartItem>();
            item->setPartName(QStringLiteral("tree"));
            item->addShape(tree);
            auto part = std::make_shared<KRVPart>();
            part->setLayerItem(shown.layers[0]);
            part->setSectionItem(shown.section);
            {
                const pf::UndoRegistrationPause pause(&shown.undo());
                part->setPartItem(item);
                part->setPosition_x(bounds.origin.x);
                part->setPosition_y(bounds.origin.y);
                // Follows the item and the position, as the bounds depend on both.
                part->makeRealBounds();
            }
            shown.section->addShapes({part});
            shown.selection().replaceSelectedShapes({part});
            // Rebuilds the cursor rects for the new selection, so the empty list speaks about this
            // part and not about an earlier state.
            shown.view().resetCursorRects();
            EXPECT_TRUE(shown.view().cursorRects().isEmpty()) << "no resize cursor on its corners";
            {
                pf::ScriptedEvents script;
                ShownSelection::post(pf::EventType::LeftMouseDragged,
                                     shown.at(corner.at) + QPointF(9, -4));
                ShownSelection::post(pf::EventType::LeftMouseDragged,
                                     shown.at(corner.at) + QPointF(18, -9));
                ShownSelection::post(pf::EventType::LeftMouseUp,
                                     shown.at(corner.at) + QPointF(18, -9));
                shown.view().mouseDownWithSelectTool(shown.press(corner.at));
            }
            // At 50 % the 18 points are 18 / 0.5 * 0.35278 = 12.7 units, so x ends at 22.7; y,
            // with 9 points, ends at 26.35.
            EXPECT_NEAR(part->position_x(), 10 + 18 / row.zoom * mm, 1e-3);
            EXPECT_NEAR(part->position_y(), 20 + 9 / row.zoom * mm, 1e-3); // window y runs down
            EXPECT_EQ(part->ratio_x(), 1.0f) << "moved, not resized";
            EXPECT_TRUE(shown.selection().isSelectedForShape(part.get()));
            shown.undo().endEventGroup();
            shown.undo().undo();
            // The undo also puts the part back to the bounds from which the corners were worked
            // out, which the press below needs.
            EXPECT_NEAR(part->position_x(), 10, 1e-9);
            EXPECT_FALSE(shown.undo().canUndo()) << "one undo step";

            // On the pixel beyond, the press is the select tool's, which lets go of the part.
            const KRVPoint beyond{left - 0.6 * pixel, top + 0.6 * pixel, 0};
            {
                pf::ScriptedEvents script;
                // The middle of this pixel falls 0.1 of a pixel outside the corner, where the
                // press before was 0.1 inside.
                ShownSelection::post(pf::EventType::LeftMouseUp, shown.at(beyond));
                shown.view().mouseDownWithSelectTool(shown.press(beyond));
            }
            EXPECT_NEAR(part->position_x(), 10, 1e-9);
            EXPECT_FALSE(shown.selection().isSelectedForShape(part.get()));
        }
    }
}

TEST(SelectTool, APressOffTheSelectionGoesToTheSelectTool)
{
    ShownSelection shown;
    const auto a = shown.square({0, 0, 0}, 20);
    const auto b = shown.square({40, 0, 0}, 20);
    shown.selection().replaceSelectedShapes({a});
    pf::ScriptedEvents script;
    // On the left edge of b, which is not selected: the tool selects b in place of a.
    shown.view().mouseDownWithSelectTool(shown.press({40, 10, 0}));
    EXPECT_TRUE(shown.selection().isSelectedForShape(b.get()));
    EXPECT_FALSE(shown.selection().isSelectedForShape(a.get()));
    // No shape lies there, so the press empties the selection.
    shown.view().mouseDownWithSelectTool(shown.press({200, 200, 0}));
    EXPECT_FALSE(shown.selection().isSelectedShapes());
}

TEST(SelectTool, EditingShapesOfDifferentClassesTogetherBeeps)
{
    ShownSelection shown;
    const auto a = shown.square({0, 0, 0}, 20);
    const auto b = shown.square({40, 0, 0}, 20);
    // Selected without being added to the section or given points; its class is what counts here.
    auto spline = std::make_shared<KRVSpline>();
    spline->setLayerItem(shown.layers[0]);
    spline->setSectionItem(shown.section);
    int beeps = 0;
    // The hook counts through a reference to a local variable, so the previous hook has to be put
    // back before the test ends.
    const pf::BeepHook previous = pf::setBeepHook([&] { ++beeps; });
    shown.selection().replaceSelectedShapes({a, spline});
    shown.view().startEditingWithEvent(shown.press({0, 10, 0}, 0, 2));
    EXPECT_EQ(beeps, 1);
    shown.selection().replaceSelectedShapes({a, b});
    shown.view().startEditingWithEvent(shown.press({0, 10, 0}, 0, 2));
    // Two squares are of one class, so the count stays at the one beep from before.
    EXPECT_EQ(beeps, 1);
    pf::setBeepHook(previous);
}

} // namespace
