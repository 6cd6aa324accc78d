/*
 * Drives the Bezier path tool with scripted mouse and key events and compares the spline it leaves
 * with the expected anchors and handles. A test queues its gestures in a CreationDocument first
 * and then calls run with the tool and the point of the first press, which becomes anchor 0; the
 * queued gestures are read during that run. Callbacks queued with during look at the unfinished
 * spline between two gestures. The close square, which decides whether a click ends the path, is
 * also checked on its own, without running the tool.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateBezierPathCommand.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "platform/CursorStack.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using pf::EventType;

struct BezierTool {
    CreationDocument doc;
    std::shared_ptr<KRVCreateBezierPathCommand> tool =
        std::make_shared<KRVCreateBezierPathCommand>();

    // The choice has to be set up before run reads the right press that it answers.
    void chooseOnRightClick(const QString& key)
    {
        creationtest::chooseOnRightClick(doc, *tool, key);
    }
    // A drag of the last pressed anchor's handle to the point, then the release.
    void dragTo(KRVPoint point, quint64 flags = 0)
    {
        doc.queue(EventType::LeftMouseDragged, point, flags);
        pf::Event up = doc.event(EventType::LeftMouseUp, point, flags);
        up.clickCount = 1;
        pf::EventPump::shared().postEvent(up);
    }
    // Gives null when nothing is being created, when the list is empty, or when the first shape is
    // no spline. The empty test comes first because front() on an empty vector is undefined.
    std::shared_ptr<KRVSpline> creating() const
    {
        return doc.drawing.creating && !doc.drawing.creating->empty()
                   ? std::dynamic_pointer_cast<KRVSpline>(doc.drawing.creating->front())
                   : nullptr;
    }
};

// An anchor as the test expects it: its point and both handles.
struct ExpectedAnchor {
    KRVPoint point, control1, control2;
};

// An anchor that was clicked and not dragged has both handles lying on its point.
ExpectedAnchor plain(KRVPoint p)
{
    return {p, p, p};
}

TEST(BezierPathToolTest, ClicksAddAnchorsAndDragsPullTheirHandles)
{
    // Where Shift takes a handle dragged from (20, 0) to (30, 9): about the anchor.
    const KRVPoint snapped =
        CreationDocument().drawing.snapMark()->snapOnAngle({20, 0, 0}, {30, 9, 0});
    const struct {
        const char* name;
        std::function<void(BezierTool&)> gesture;
        // Includes the anchor at (0, 0) from the press that run is given, so a row lists one more
        // point than its gesture adds.
        std::vector<ExpectedAnchor> anchors; // empty: nothing is added
        bool smoothEnd;
    } rows[] = {
        {"three clicks and a double click: four anchors, handles on them",
         [](BezierTool& t) {
             t.doc.clickCounted({10, 0, 0}, 1);
             t.doc.clickCounted({20, 5, 0}, 1);
             t.doc.doubleClick({30, 0, 0});
         },
         {plain({0, 0, 0}), plain({10, 0, 0}), plain({20, 5, 0}), plain({30, 0, 0})},
         false},
        {"a drag pulls the handle and mirrors the other through the anchor",
         [](BezierTool& t) {
             // The drag belongs to the anchor of the starting press. control2 follows the mouse to
             // (5, 5) and control1 is its mirror, 2 * 0 - 5 = -5 on both axes.
             t.dragTo({5, 5, 0});
             t.doc.doubleClick({20, 0, 0});
         },
         {{{0, 0, 0}, {-5, -5, 0}, {5, 5, 0}}, plain({20, 0, 0})},
         false},
        {"after b the dragged handle moves alone",
         [](BezierTool& t) {
             t.doc.queue(EventType::LeftMouseDragged, {5, 5, 0});
             // The key comes after the first drag, so control1 already sits at (-5, -5) and stays
             // there while control2 goes on to (6, 0).
             t.doc.keyUp(QStringLiteral("b"));
             t.dragTo({6, 0, 0});
             t.doc.doubleClick({20, 0, 0});
         },
         {{{0, 0, 0}, {-5, -5, 0}, {6, 0, 0}}, plain({20, 0, 0})},
         false},
        {"a click in the close square after two anchors ends it smooth",
         [](BezierTool& t) {
             t.doc.clickCounted({20, 0, 0}, 1);
             t.doc.move({0.5, -0.5, 0});
             // The click lies half a unit from the first anchor on both axes. It ends the path and
             // adds no third anchor, so two are expected.
             t.doc.clickCounted({0.5, -0.5, 0}, 1);
         },
         {plain({0, 0, 0}), plain({20, 0, 0})},
         true},
        {"a click in the close square after the first anchor adds one",
         [](BezierTool& t) {
             // Just as near the first anchor, but the path has only that one so far, so the click
             // is an ordinary one and adds (1, 1).
             t.doc.clickCounted({1, 1, 0}, 1);
             t.doc.doubleClick({20, 0, 0});
         },
         {plain({0, 0, 0}), plain({1, 1, 0}), plain({20, 0, 0})},
         false},
        {"Shift turns the handle about its anchor",
         [](BezierTool& t) {
             t.doc.queue(EventType::LeftMouseDown, {20, 0, 0});
             // The expected mirror of the snapped handle through (20, 0) is 2 * 20 - x and 2 * 0 -
             // y, hence the 40 - snapped.x in the row.
             t.dragTo({30, 9, 0}, pf::ShiftKeyMask);
             t.doc.doubleClick({40, 0, 0});
         },
         {plain({0, 0, 0}),
          {{20, 0, 0}, {40 - snapped.x, -snapped.y, 0}, snapped},
          plain({40, 0, 0})},
         false},
        {"a single anchor is dropped",
         [](BezierTool& t) {
             t.chooseOnRightClick(QStringLiteral("finish"));
             t.doc.queue(EventType::RightMouseDown, {10, 10, 0});
         },
         {},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BezierTool fixture;
        // Read before the tool runs, so that expectEnding has the depth from before the run to
        // compare with.
        const int cursors = pf::CursorStack::depth();
        row.gesture(fixture);
        fixture.doc.run(*fixture.tool, {0, 0, 0});

        // The row without anchors has to leave the loop body here, since the spline asserted below
        // does not exist for it.
        if (!creationtest::expectEnding(fixture.doc, cursors, !row.anchors.empty()))
            continue;
        const auto spline = creationtest::onlyShape<KRVSpline>(fixture.doc);
        ASSERT_TRUE(spline);
        const auto outline = spline->outCurve();
        // The count is asserted before the loop, so that anchorAtIndex is not asked for an anchor
        // beyond the end.
        ASSERT_EQ(outline->count(), row.anchors.size());
        for (unsigned long i = 0; i < row.anchors.size(); ++i) {
            SCOPED_TRACE(i);
            const auto anchor = outline->anchorAtIndex(i);
            expectPoint(anchor->curveToPoint(), row.anchors[i].point);
            expectPoint(anchor->control1Point(), row.anchors[i].control1);
            expectPoint(anchor->control2Point(), row.anchors[i].control2);
        }
        EXPECT_EQ(outline->isSmoothEnd(), row.smoothEnd);
        EXPECT_FALSE(outline->isPathClosed());
        EXPECT_TRUE(spline->selected().namesNothing());
        EXPECT_EQ(spline->shapeCondition(), 32u);
        // The whole path is one undo step, however many anchors were clicked.
        EXPECT_EQ(fixture.doc.undoSteps(), 1);
    }
}

// The selection must follow the newest anchor, forwards while clicking and back when one is
// removed. The indices go 0, 1, 2 and then 1 after the right press takes (20, 0) away; the double
// click then puts (30, 10) in its place as anchor 2.
TEST(BezierPathToolTest, TheViewShowsTheNewestAnchorAndRemovingStepsBack)
{
    BezierTool fixture;
    CreationDocument& doc = fixture.doc;
    fixture.chooseOnRightClick(QStringLiteral("remove just before control"));
    std::vector<std::pair<unsigned long, unsigned long>> named;
    // Queues a look at the spline for this place in the event order; nothing is recorded until run
    // gets there. A failed ASSERT leaves only the inner lambda, and the missing pair then shows up
    // in the comparison of named.
    const auto record = [&] {
        doc.during([&] {
            const auto spline = fixture.creating();
            ASSERT_TRUE(spline);
            const KRVSelected& selected = spline->selected();
            EXPECT_EQ(selected.curves(), spline->outCurve());
            named.emplace_back(selected.firstIndex, selected.secondIndex);
        });
    };
    record();
    doc.clickCounted({10, 0, 0}, 1);
    record();
    doc.clickCounted({20, 0, 0}, 1);
    record();
    doc.queue(EventType::RightMouseDown, {20, 0, 0});
    record();
    doc.doubleClick({30, 10, 0});
    doc.run(*fixture.tool, {0, 0, 0});

    EXPECT_EQ(named, (std::vector<std::pair<unsigned long, unsigned long>>{
                         {0, 0}, {1, 1}, {2, 2}, {1, 1}}));
    const auto spline = creationtest::onlyShape<KRVSpline>(doc);
    ASSERT_TRUE(spline);
    ASSERT_EQ(spline->outCurve()->count(), 3u);
    expectPoint(spline->outCurve()->anchorAtIndex(1)->curveToPoint(), {10, 0, 0});
    expectPoint(spline->outCurve()->anchorAtIndex(2)->curveToPoint(), {30, 10, 0});
}

// The side is 5 * scale / zoom, so 1:100 at 400 % gives 5 * 100 / 4 = 125. In the last row
// float(1.0 / 3) makes the side about 0.55555557 instead of 0.55555556, a difference
// EXPECT_DOUBLE_EQ does not let pass.
TEST(BezierPathToolTest, TheCloseSquareRoundsScaleAndZoomBeforeDividing)
{
    const struct {
        const char* name;
        double scale, zoom, side;
    } rows[] = {
        {"full size at 100 %", 1, 1, 5},
        {"1:100 at 400 %", 100, 4, 125},
        {"1:3 at 300 %: each factor in single precision first", 1.0 / 3, 3,
         double(float(1.0 / 3)) * 5 / 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const KRVRect square =
            KRVCreateBezierPathCommand::closeRectAroundPoint({10, 20, 0}, row.scale, row.zoom);
        EXPECT_DOUBLE_EQ(square.size.width, row.side);
        // Origin plus half the side must give back the point, so the square is centred on it.
        EXPECT_DOUBLE_EQ(square.origin.x + row.side / 2, 10);
        EXPECT_DOUBLE_EQ(square.origin.y + row.side / 2, 20);
    }
}

} // namespace
