/*
 * Checks that two polylines or two splines are joined into one at the ends caught by a dragged
 * rectangle, and that other picks beep and leave the drawing as it was. ConnectScene selects the
 * shapes, gives the view the rectangle to drag and runs the tool; the tests then read the
 * section's shapes, the beeps and the current command. The command manager is shared by the whole
 * program, so each scene first switches it to a known command. A successful join is one undo step
 * that brings both originals back.
 */
#include "LineToolTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/modify/KRVConnectSelectedShapesByMouseRectCommand.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

namespace {

using linetest::LineDocument;
using linetest::Points;
using linetest::pointsOf;

KRVCommandManager& commands()
{
    return KRVAppDelegate::sharedAppDelegate().commandManager();
}

// An empty string stands for no current command.
QString currentCommandName()
{
    const std::shared_ptr<KRVCommand> current = commands().currentCommand();
    return current ? current->commandName() : QString();
}

// A rect 2 mm wide about the point.
KRVRect around(KRVPoint p)
{
    // The point is the middle of the rect, so around (10, 0) it covers x from 9 to 11 and y from
    // -1 to 1. The near ends at 9.5 and 10.5 used below are therefore inside.
    return {{p.x - 1, p.y - 1, 0}, {2, 2}};
}

// The joined shape, when the two shapes gave way to one.
template <class Shape> std::shared_ptr<Shape> onlyShape(const LineDocument& doc)
{
    // Null means either that the count is not one or that the single shape is of another type.
    const auto& shapes = doc.section->shapes();
    return shapes.size() == 1 ? std::dynamic_pointer_cast<Shape>(shapes.front()) : nullptr;
}

struct ConnectScene {
    LineDocument doc;
    KRVConnectSelectedShapesByMouseRectCommand tool;

    // Starting from a command other than "select" lets a test see whether the tool handed over to
    // it.
    ConnectScene() { commands().changeCurrentCommandFromName(QStringLiteral("measurement")); }
    void connect(const KRVSelectManager::ShapeList& selected, KRVRect rect)
    {
        // The selection and the drag are prepared before the tool runs, since it needs both during
        // the run.
        doc.lineView.selectManager()->replaceSelectedShapes(selected);
        doc.lineView.dragOver(rect);
        doc.run(tool);
    }
};

TEST(ConnectShapes, TwoPolylinesBecomeOneThroughTheEndsInTheRect)
{
    // The joined line runs from A's far end through the joint to B's far end, whichever way each
    // was drawn. A gap of 0.00005 is closed and keeps A's point (10, 0), while a gap of 0.001
    // keeps both points with a short piece between them.
    const struct {
        const char* name;
        Points a, b, joined;
    } rows[] = {
        {"ends meeting",
         {{0, 0, 0}, {10, 0, 0}},
         {{10, 0, 0}, {10, 10, 0}},
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"ends closer than the joint tolerance",
         {{0, 0, 0}, {10, 0, 0}},
         {{10.00005, 0, 0}, {10, 10, 0}},
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"ends apart get a bridge",
         {{0, 0, 0}, {10, 0, 0}},
         {{10.001, 0, 0}, {10, 10, 0}},
         {{0, 0, 0}, {10, 0, 0}, {10.001, 0, 0}, {10, 10, 0}}},
        {"A chosen at its start runs reversed",
         {{10, 0, 0}, {0, 0, 0}},
         {{10, 0, 0}, {10, 10, 0}},
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"B chosen at its end runs backwards",
         {{0, 0, 0}, {10, 0, 0}},
         {{10, 10, 0}, {10, 5, 0}, {10, 0, 0}},
         {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ConnectScene scene;
        const auto a = scene.doc.addPolyline(row.a);
        const auto b = scene.doc.addPolyline(row.b);
        // Different colours show whose attributes survive: the joined shape must be red like A.
        a->setStrokeColor(pf::Color(1, 0, 0));
        b->setStrokeColor(pf::Color(0, 0, 1));
        commandtest::BeepCounter counter;
        scene.connect({a, b}, around({10, 0, 0}));

        EXPECT_EQ(counter.beeps, 0);
        const auto joined = onlyShape<KRVPolygon>(scene.doc);
        ASSERT_TRUE(joined);
        expectPoints(pointsOf(*joined), row.joined);
        EXPECT_FALSE(joined->outLine()->isPathClosed());
        EXPECT_EQ(joined->strokeColor(), pf::Color(1, 0, 0));
        EXPECT_EQ(currentCommandName(), QStringLiteral("select"));

        scene.doc.undo().undo();
        // Undo must return the same two objects in the same order. A's points are checked too, as
        // A runs reversed in one of the rows.
        EXPECT_EQ(scene.doc.section->shapes(), (std::vector<std::shared_ptr<KRVShape>>{a, b}));
        expectPoints(pointsOf(*a), row.a);
    }
}

TEST(ConnectShapes, OtherPicksBeepAndChangeNothing)
{
    // Each row breaks one condition. In the first, 9.5 and 10 both lie in the rect, so A offers
    // two ends. In the last, (10, 0) is the one point of A inside, so being closed is what rules
    // it out.
    const struct {
        const char* name;
        Points a, b;
        KRVRect rect;
        bool closed;
    } rows[] = {
        {"both ends of A in the rect",
         {{9.5, 0, 0}, {10, 0, 0}},
         {{10, 0, 0}, {10, 10, 0}},
         around({10, 0, 0}),
         false},
        {"a middle point in the rect",
         {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
         {{10, 0, 0}, {10, 10, 0}},
         around({10, 0, 0}),
         false},
        // Regression: the missing second record was read all the same.
        {"the rect reaches only one shape",
         {{0, 0, 0}, {10, 0, 0}},
         {{20, 0, 0}, {20, 10, 0}},
         around({10, 0, 0}),
         false},
        {"nothing in the rect",
         {{0, 0, 0}, {10, 0, 0}},
         {{10, 0, 0}, {10, 10, 0}},
         around({50, 50, 0}),
         false},
        {"a closed polyline",
         {{0, 0, 0}, {10, 0, 0}, {5, -5, 0}},
         {{10, 0, 0}, {10, 10, 0}},
         around({10, 0, 0}),
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ConnectScene scene;
        const auto a = scene.doc.addPolyline(row.a);
        const auto b = scene.doc.addPolyline(row.b);
        // The flag is set before the tool runs, and just the last row closes the outline.
        a->outLine()->setIsPathClosed(row.closed);
        commandtest::BeepCounter counter;
        scene.connect({a, b}, row.rect);
        EXPECT_EQ(counter.beeps, 1);
        EXPECT_EQ(scene.doc.section->shapes(), (std::vector<std::shared_ptr<KRVShape>>{a, b}));
        expectPoints(pointsOf(*a), row.a);
        // A refused pick must leave nothing to undo, not even an empty step.
        EXPECT_FALSE(scene.doc.undo().canUndo());
        // The drag took place, so the tool gives way to "select" even though it joined nothing.
        EXPECT_EQ(currentCommandName(), QStringLiteral("select"));
    }
}

TEST(ConnectShapes, ASelectionOfOtherThanTwoPolylinesOrTwoSplinesBeeps)
{
    ConnectScene scene;
    const auto a = scene.doc.addLine({0, 0, 0}, {10, 0, 0});
    const auto b = scene.doc.addLine({10, 0, 0}, {10, 10, 0});
    const auto c = scene.doc.addLine({10, 10, 0}, {0, 10, 0});
    // The spline has an anchor at (10, 0), inside the rect, so the mixed kinds cause the beep and
    // not a missed end.
    auto spline = std::make_shared<KRVSpline>();
    spline->outCurve()->appendAnchor(KRVAnchor::anchorWithPoint({10, 0, 0}));
    spline->outCurve()->appendAnchor(KRVAnchor::anchorWithPoint({20, 5, 0}));
    scene.doc.add(spline);
    commandtest::BeepCounter counter;
    scene.connect({a, b, c}, around({10, 0, 0}));
    scene.connect({a, spline}, around({10, 0, 0}));
    // One beep for the three polylines and one for the line paired with a spline.
    EXPECT_EQ(counter.beeps, 2);
    EXPECT_EQ(scene.doc.section->shapes().size(), 4u);
    // No rubber band ran: the tool stays.
    EXPECT_EQ(currentCommandName(), QStringLiteral("measurement"));
}

// Handles are given as positions in the drawing, not as offsets from the anchor. The first is the
// incoming side and the second the outgoing one.
std::shared_ptr<KRVAnchor> anchorAt(KRVPoint p, KRVPoint control1, KRVPoint control2)
{
    auto anchor = KRVAnchor::anchorWithPoint(p);
    anchor->setControl1Point(control1);
    anchor->setControl2Point(control2);
    return anchor;
}

TEST(ConnectShapes, SplinesMeetInOneCornerOrAcrossAStraightBridge)
{
    for (const bool apart : {false, true}) {
        SCOPED_TRACE(apart ? "apart" : "meeting");
        ConnectScene scene;
        // A from (0, 0) to (10, 0); B chosen at its last anchor, so it runs backwards.
        auto a = std::make_shared<KRVSpline>();
        a->outCurve()->appendAnchor(anchorAt({0, 0, 0}, {-1, 1, 0}, {1, 1, 0}));
        a->outCurve()->appendAnchor(anchorAt({10, 0, 0}, {9, 1, 0}, {11, -1, 0}));
        auto b = std::make_shared<KRVSpline>();
        // At 10.5 B's end is still inside the rect, but the gap of 0.5 is too wide to close, so a
        // bridge is needed.
        const KRVPoint bEnd{apart ? 10.5 : 10, 0, 0};
        b->outCurve()->appendAnchor(anchorAt({10, 10, 0}, {9, 11, 0}, {11, 9, 0}));
        b->outCurve()->appendAnchor(anchorAt(bEnd, {12, 2, 0}, {8, -2, 0}));
        scene.doc.add(a);
        scene.doc.add(b);
        commandtest::BeepCounter counter;
        scene.connect({a, b}, around({10, 0, 0}));
        EXPECT_EQ(counter.beeps, 0);

        const auto joined = onlyShape<KRVSpline>(scene.doc);
        ASSERT_TRUE(joined);
        const KRVAnchorArray& anchors = joined->outCurve()->curves();
        // Four anchors go in. Ends that meet share one and leave three, while ends apart keep all
        // four.
        ASSERT_EQ(anchors.size(), apart ? 4u : 3u);
        const KRVAnchor& joint = *anchors[1];
        // The joint must be a corner: from (10, 0) the handles go to (9, 1) and (12, 2), which do
        // not lie on one line.
        EXPECT_TRUE(joint.isBreak());
        EXPECT_EQ(joint.control1Point().x, 9) << "A's incoming handle";
        if (!apart) {
            // B's outgoing handle towards (10, 10) was its incoming one.
            EXPECT_EQ(joint.control2Point().x, 12);
            EXPECT_EQ(joint.control2Point().y, 2);
        } else {
            // A handle drawn back onto its anchor at both ends of the bridge makes that piece
            // straight.
            EXPECT_EQ(joint.control2Point().x, 10) << "retracted";
            const KRVAnchor& bridgeEnd = *anchors[2];
            EXPECT_EQ(bridgeEnd.curveToPoint().x, 10.5);
            EXPECT_EQ(bridgeEnd.control1Point().x, 10.5) << "retracted";
            EXPECT_TRUE(bridgeEnd.isBreak());
            EXPECT_EQ(bridgeEnd.control2Point().x, 12) << "B's handle, reversed";
        }
        // B's far anchor, reversed: its handles swapped.
        EXPECT_EQ(anchors.back()->curveToPoint().y, 10);
        // Running B backwards turns its outgoing handle at (11, 9) into the incoming one here.
        EXPECT_EQ(anchors.back()->control1Point().x, 11);

        scene.doc.undo().undo();
        EXPECT_EQ(scene.doc.section->shapes(), (std::vector<std::shared_ptr<KRVShape>>{a, b}));
        // After the undo A has its own two anchors again and none of B's.
        EXPECT_EQ(a->outCurve()->count(), 2u);
    }
}

} // namespace
