/*
 * Checks the tool that draws a rectangle from a base line and a depth. The run's press and the
 * next click fix the base line; the mouse then sets how deep the rectangle is and on which side,
 * and a further click finishes it. The gesture is queued before the run, as are values typed in
 * the depth field. The results are compared by rectangle, angle or corners, because the stored
 * angle is kept below 90 degrees and need not be the direction of the base line.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateTiltedRectangleByMouseCommand.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using creationtest::CreationDocument;
using creationtest::expectRect;

struct TiltedTool {
    CreationDocument doc;
    std::shared_ptr<KRVCreateTiltedRectangleByMouseCommand> tool =
        std::make_shared<KRVCreateTiltedRectangleByMouseCommand>();
};

// Whether the rectangle's four corners are these, in any order.
void expectCorners(const KRVRectangle& rectangle, std::vector<KRVPoint> corners)
{
    // A matched corner is erased so that it can match only once, and two equal corners cannot hide
    // a missing one. This is why the list is taken by value. The assertion stops the function
    // before it could erase at the end of the list.
    for (const KRVPoint& corner : rectangle.p()) {
        const auto found = std::find_if(corners.begin(), corners.end(), [&](KRVPoint want) {
            return std::hypot(want.x - corner.x, want.y - corner.y) < 1e-6;
        });
        ASSERT_NE(found, corners.end()) << corner.x << ", " << corner.y;
        corners.erase(found);
    }
}

TEST(TiltedRectangleToolTest, BaseLineThenDepthOnTheMouseSide)
{
    const struct {
        const char* name;
        KRVPoint first;
        KRVPoint second;
        KRVPoint mouse;
        // The expected rectangle is the same whichever way the base line was drawn: both
        // horizontal lines with the mouse at y = -3 give the origin (0, -3) and the size 10 by 3.
        KRVRect normal;
        double depth;
    } rows[] = {
        {"left to right, mouse below", {0, 0, 0}, {10, 0, 0}, {5, -3, 0}, {{0, -3, 0}, {10, 3}}, 3},
        {"right to left, mouse below", {10, 0, 0}, {0, 0, 0}, {5, -3, 0}, {{0, -3, 0}, {10, 3}}, 3},
        {"left to right, mouse above", {0, 0, 0}, {10, 0, 0}, {5, 4, 0}, {{0, 0, 0}, {10, 4}}, 4},
        {"upward, mouse on the right", {0, 0, 0}, {0, 10, 0}, {2, 5, 0}, {{0, 0, 0}, {2, 10}}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TiltedTool fixture;
        CreationDocument& doc = fixture.doc;
        // This move is off the base line, so the click after it has to replace the preview's
        // direction and length with its own.
        doc.move({row.first.x + 3, row.first.y + 1, 0});
        doc.click(row.second);
        doc.move(row.mouse);
        doc.click(row.mouse);
        doc.run(*fixture.tool, row.first);
        const auto rectangle = creationtest::onlyShape<KRVRectangle>(doc);
        ASSERT_TRUE(rectangle);
        EXPECT_TRUE(rectangle->visible());
        expectRect(rectangle->rectangle(), row.normal);
        EXPECT_GE(rectangle->rotationAngle(), 0);
        EXPECT_LT(rectangle->rotationAngle(), 90);
        // The depth is the mouse's distance from the base line and is positive on either side: 3
        // for a mouse at y = -3 and 4 for one at y = 4.
        EXPECT_NEAR(fixture.tool->distance(), row.depth, 1e-9);
        EXPECT_EQ(doc.undoSteps(), 1);
        // After the run the tool must have let go of the finished shape, which the document now
        // holds.
        EXPECT_FALSE(fixture.tool->newObject());
    }
}

TEST(TiltedRectangleToolTest, TheFirstExampleHasItsCornersAndNoTurn)
{
    TiltedTool fixture;
    CreationDocument& doc = fixture.doc;
    doc.click({10, 0, 0});
    doc.move({5, -3, 0});
    doc.click({5, -3, 0});
    doc.run(*fixture.tool, {0, 0, 0});
    const auto rectangle = creationtest::onlyShape<KRVRectangle>(doc);
    ASSERT_TRUE(rectangle);
    EXPECT_NEAR(rectangle->rotationAngle(), 0, 1e-9);
    expectCorners(*rectangle, {{0, 0, 0}, {10, 0, 0}, {10, -3, 0}, {0, -3, 0}});
}

TEST(TiltedRectangleToolTest, ATurnedRectangleIsStoredWithinAQuarterTurn)
{
    TiltedTool fixture;
    CreationDocument& doc = fixture.doc;
    // Base line at 120 degrees, 10 long; depth 4 on its left.
    const double a = 120 * M_PI / 180;
    const KRVPoint end{10 * std::cos(a), 10 * std::sin(a), 0};
    // The middle of the base line moved 4 along 120 + 90 = 210 degrees, about (-5.96, 2.33). Only
    // the distance from the line matters for the depth, not the place along it.
    const KRVPoint mouse{end.x / 2 + 4 * std::cos(a + M_PI / 2),
                         end.y / 2 + 4 * std::sin(a + M_PI / 2), 0};
    doc.click(end);
    doc.move(mouse);
    doc.click(mouse);
    doc.run(*fixture.tool, {0, 0, 0});
    const auto rectangle = creationtest::onlyShape<KRVRectangle>(doc);
    ASSERT_TRUE(rectangle);
    // 120 degrees is stored as 120 - 90 = 30. A quarter turn swaps the roles of the two sides, so
    // the corners below are compared to show that the shape itself did not change.
    EXPECT_NEAR(rectangle->rotationAngle(), 30, 1e-4);
    const KRVPoint far{end.x + 4 * std::cos(a + M_PI / 2), end.y + 4 * std::sin(a + M_PI / 2), 0};
    const KRVPoint near{4 * std::cos(a + M_PI / 2), 4 * std::sin(a + M_PI / 2), 0};
    expectCorners(*rectangle, {{0, 0, 0}, end, far, near});
}

// Both gestures end before the mouse has moved away from the base line, so no depth was ever set.
// The run's own press counts as the first click.
TEST(TiltedRectangleToolTest, EndedBeforeTheDepthMovesNothingIsAdded)
{
    const struct {
        const char* name;
        std::function<void(CreationDocument&)> gesture;
    } rows[] = {
        {"Return after the first click",
         [](CreationDocument& doc) {
             doc.move({10, 0, 0});
             doc.returnKey();
         }},
        {"third click without a move",
         [](CreationDocument& doc) {
             doc.move({10, 0, 0});
             doc.click({10, 0, 0});
             doc.click({10, 0, 0});
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TiltedTool fixture;
        row.gesture(fixture.doc);
        fixture.doc.run(*fixture.tool, {0, 0, 0});
        EXPECT_TRUE(fixture.doc.shapes().empty());
        EXPECT_FALSE(fixture.doc.undo().canUndo());
    }
}

TEST(TiltedRectangleToolTest, TypedDepthIsKeptBeforeTheBaseLineAndAppliedAfter)
{
    TiltedTool fixture;
    CreationDocument& doc = fixture.doc;
    KRVRealTextField* depth =
        creationtest::panelField(fixture.tool, QStringLiteral("offsetDistance"));
    ASSERT_TRUE(depth);
    KRVRect whileHidden{};
    // Starts as true, so the check fails if the callback never ran; the callback writes to these
    // locals later, during the run.
    bool visibleBeforeBaseLine = true;
    // Typed while there is no base line to measure from: the 7 must neither show the rectangle nor
    // give it a size.
    doc.typeInto(depth, QStringLiteral("7"));
    doc.during([&] {
        whileHidden = fixture.tool->newObject()->rectangle();
        visibleBeforeBaseLine = fixture.tool->newObject()->visible();
    });
    doc.click({10, 0, 0});
    doc.move({5, -3, 0});
    // The mouse at y = -3 gave a depth of 3. The typed 6 replaces it and keeps the side, so the
    // rectangle spans -6 to 0, and the click at the old mouse point must not restore the 3.
    doc.typeInto(depth, QStringLiteral("6"));
    doc.click({5, -3, 0});
    doc.run(*fixture.tool, {0, 0, 0});

    EXPECT_FALSE(visibleBeforeBaseLine);
    expectRect(whileHidden, {{0, 0, 0}, {0, 0}});
    const auto rectangle = creationtest::onlyShape<KRVRectangle>(doc);
    ASSERT_TRUE(rectangle);
    // The depth typed once the base line was fixed shaped it, on the mouse's side.
    expectRect(rectangle->rectangle(), {{0, -6, 0}, {10, 6}});
    EXPECT_DOUBLE_EQ(fixture.tool->distance(), 6);
}

} // namespace
