/*
 * Draws elliptical arcs from scripted clicks: two for the axis, one for the width, then one each
 * for the start and end angle. RubberBandView stands in for a graphic view; it reads the axis from
 * the shared event queue and records the rubber line the tool sets. EllipseArcDocument queues the
 * clicks and hands the tool the first press with that view. The tests check rectangle and
 * parametric angles, the rubber line while drawing, and that an ellipse without size is dropped.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateEllipseArcByMouseCommand.h"
#include "shapes/KRVEllipseArc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using creationtest::CreationDocument;
using creationtest::CreationView;
using creationtest::expectRect;
using pf::EventType;

// A creation view with the line rubber band of a graphic view: the release that follows fixes
// the start, the next release the end; and the rubber line a tool moves.
class RubberBandView : public CreationView {
public:
    using CreationView::CreationView;

    void lineRubberBandFromStartPoint(KRVPoint& start, KRVPoint& end, bool, bool&) override
    {
        // Gives end a value even if the queue runs out before a second release arrives.
        end = start;
        const pf::EventMask mask = pf::eventMask(EventType::LeftMouseUp) |
                                   pf::eventMask(EventType::LeftMouseDown) |
                                   pf::eventMask(EventType::MouseMoved);
        bool started = false;
        while (const std::optional<pf::Event> next =
                   pf::EventPump::shared().nextEventMatchingMask(mask)) {
            // Presses and moves are taken off the queue and skipped, so the release of the
            // starting press gives the start and the release of the next click gives the end.
            if (next->type != EventType::LeftMouseUp)
                continue;
            // The event holds window coordinates; they go through the view's to the section's
            // inner ones, in which the tool receives the axis.
            const NSPoint shown = convertPointFromWindow(next->locationInWindow);
            const KRVPoint p =
                sectionItem()->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
            if (started) {
                end = p;
                return;
            }
            start = p;
            started = true;
        }
    }
    void setIsRubberBandVisible(bool on) override { rubberBandVisible = on; }
    void setRubberBandStartPoint(NSPoint p) override { bandStart = p; }
    void setRubberBandEndPoint(NSPoint p) override { bandEnd = p; }
    NSPoint rubberBandStartPoint() const override { return bandStart; }
    NSPoint rubberBandEndPoint() const override { return bandEnd; }

    bool rubberBandVisible = false;
    NSPoint bandStart, bandEnd;
};

struct EllipseArcDocument : CreationDocument {
    // The base class is constructed first, so section is ready when the view takes it.
    RubberBandView view{section};

    // Something the user does while the loop of this view runs.
    void during(std::function<void()> action)
    {
        // The action waits in the view, while the wheel event posted below holds its place between
        // the mouse events queued before and after it.
        view.actions.push_back(std::move(action));
        pf::Event wheel;
        wheel.type = EventType::ScrollWheel;
        pf::EventPump::shared().postEvent(wheel);
    }

    // The axis by two clicks from the press that starts the tool, then the width, the start
    // and the end by a move and a click each.
    void run(KRVCreateEllipseArcByMouseCommand& tool, KRVPoint axisStart, KRVPoint axisEnd,
             KRVPoint width, KRVPoint start, KRVPoint end)
    {
        // A release without a press: the press that belongs to it is not queued but passed to the
        // tool directly below.
        queue(EventType::LeftMouseUp, axisStart);
        move(axisEnd);
        click(axisEnd);
        for (const KRVPoint p : {width, start, end}) {
            move(p);
            click(p);
        }
        const pf::Event press = event(EventType::LeftMouseDown, axisStart);
        // The tool reads the queue during this call, so the whole script has to be queued before
        // it.
        tool.actionCommandWithEvent(&press, &view);
        // Ends the undo group of this event before a test counts the steps or looks at whether it
        // can undo.
        undo().endEventGroup();
    }
};

TEST(EllipseArcToolTest, TheAxisAndTheMouseSpanTheEllipse)
{
    // On the level axis the centre is (10, 0) and the mouse 5 away from the axis, so the height is
    // 10 and the rectangle starts at y = -5. The start and end points of the arc lie outside the
    // ellipse: they give a direction and need not be on the curve.
    const struct {
        const char* name;
        KRVPoint axisStart, axisEnd, width;
        KRVRect rectangle;
    } rows[] = {
        {"a level axis", {0, 0, 0}, {20, 0, 0}, {10, 5, 0}, {{0, -5, 0}, {20, 10}}},
        // The upright axis turns the figure by 90, but the rectangle takes the edge in
        // [0, 90) as its width: no turn, 8 wide and 20 high.
        {"an upright axis", {0, 0, 0}, {0, 20, 0}, {4, 10, 0}, {{-4, 0, 0}, {8, 20}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EllipseArcDocument doc;
        KRVCreateEllipseArcByMouseCommand tool;
        doc.run(tool, row.axisStart, row.axisEnd, row.width, {30, 30, 0}, {-30, 30, 0});
        const auto arc = creationtest::onlyShape<KRVEllipseArc>(doc);
        ASSERT_TRUE(arc);
        expectRect(arc->rectangle(), row.rectangle);
        EXPECT_NEAR(arc->rotationAngle(), 0, 1e-6);
        EXPECT_FALSE(arc->clockwise());
        EXPECT_TRUE(std::isfinite(arc->startAngle()) && std::isfinite(arc->endAngle()));
        EXPECT_FALSE(doc.view.rubberBandVisible);
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

TEST(EllipseArcToolTest, TheAnglesAreParametric)
{
    // The centre is (10, 0) and the half axes are 10 and 5, so heights are doubled before the
    // angle is taken. The point (13, 3) is (3, 3) from the centre, stretched to (3, 6), which
    // gives about 63.4 degrees instead of 45. Points on an axis keep their angle: (10, -7) is
    // straight below, at 270.
    const struct {
        const char* name;
        KRVPoint start, end;
        double startAngle, endAngle;
    } rows[] = {
        {"straight above and to the right of the centre", {10, 3, 0}, {25, 0, 0}, 90, 0},
        // On the flat ellipse (20 by 10) the stretched point (3, 6) is at atan(2).
        {"45 degrees on screen", {13, 3, 0}, {10, -7, 0}, std::atan(2.0) * 180 / M_PI, 270},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EllipseArcDocument doc;
        KRVCreateEllipseArcByMouseCommand tool;
        doc.run(tool, {0, 0, 0}, {20, 0, 0}, {10, 5, 0}, row.start, row.end);
        const auto arc = creationtest::onlyShape<KRVEllipseArc>(doc);
        ASSERT_TRUE(arc);
        EXPECT_NEAR(arc->startAngle(), row.startAngle, 1e-4);
        EXPECT_NEAR(arc->endAngle(), row.endAngle, 1e-4);
    }
}

TEST(EllipseArcToolTest, TheRubberLineRunsFromTheCentreToTheMouse)
{
    EllipseArcDocument doc;
    KRVCreateEllipseArcByMouseCommand tool;
    NSPoint from, to;
    bool shown = false;
    // The script is written out here because the look at the rubber line has to fall between the
    // move to (10, 30) and the click that fixes the start.
    doc.queue(EventType::LeftMouseUp, {0, 0, 0});
    doc.move({20, 0, 0});
    doc.click({20, 0, 0});
    doc.move({10, 5, 0});
    doc.click({10, 5, 0});
    doc.move({10, 30, 0});
    doc.during([&] {
        // Copied while the tool runs, since the band is expected to be hidden again by the time it
        // returns.
        from = doc.view.bandStart;
        to = doc.view.bandEnd;
        shown = doc.view.rubberBandVisible;
    });
    doc.click({10, 30, 0});
    doc.click({0, 0, 0});
    const pf::Event press = doc.event(EventType::LeftMouseDown, {0, 0, 0});
    tool.actionCommandWithEvent(&press, &doc.view);
    EXPECT_TRUE(shown);
    // The band's points are in display coordinates, so the expected centre and mouse position are
    // converted before comparing.
    const NSPoint centre = doc.section->convertPointToDisplayFromInner({10, 0, 0});
    const NSPoint mouse = doc.section->convertPointToDisplayFromInner({10, 30, 0});
    EXPECT_NEAR(from.x, centre.x, 1e-9);
    EXPECT_NEAR(from.y, centre.y, 1e-9);
    EXPECT_NEAR(to.x, mouse.x, 1e-9);
    EXPECT_NEAR(to.y, mouse.y, 1e-9);
    EXPECT_FALSE(doc.view.rubberBandVisible);
    EXPECT_FALSE(doc.view.repaints.empty());
}

// A zero axis stretched to the other one divided by zero: the angles became NaN and were
// saved.
TEST(EllipseArcToolTest, AnEllipseWithAZeroAxisIsDroppedWithABeep)
{
    // The first row has an axis of length 0. In the second the axis runs from 0 to 20, so a width
    // click at (10, 0) is on the centre and leaves the other axis at 0.
    const struct {
        const char* name;
        KRVPoint axisEnd, width;
    } rows[] = {
        {"the axis ends on its start", {0, 0, 0}, {10, 5, 0}},
        {"the width fixed with the mouse on the centre", {20, 0, 0}, {10, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EllipseArcDocument doc;
        KRVCreateEllipseArcByMouseCommand tool;
        // Made anew for each row, so the count of one belongs to this ellipse alone.
        commandtest::BeepCounter beeps;
        doc.run(tool, {0, 0, 0}, row.axisEnd, row.width, {10, 3, 0}, {25, 0, 0});
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_TRUE(doc.shapes().empty());
        EXPECT_FALSE(doc.undo().canUndo());
        // Dropping the ellipse must not leave undo registration switched off, or later changes to
        // the drawing could not be undone.
        EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
        EXPECT_FALSE(doc.view.creating);
        EXPECT_FALSE(doc.view.rubberBandVisible);
    }
    KRVEllipseArc flat;
    flat.setRectangle({{0, 0, 0}, {20, 0}});
    // With a height of 0 there is no factor that stretches the short axis to the long one, so the
    // function has to return no point rather than a NaN.
    EXPECT_FALSE(KRVCreateEllipseArcByMouseCommand::transformPoint({10, 3, 0}, {10, 0, 0}, flat));
}

} // namespace
