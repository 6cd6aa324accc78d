/*
 * Draws polylines with a parallel partner and checks corners, closing, and the forms the result
 * can take: two polylines, one band, or a ring with an inside line. The tool shares width, index
 * and polygon switch with the double line command, so the fixture sets them through that class.
 * Single clicks fix vertexes; a figure ends by a double click, by a click back on the start, or by
 * the finish item of the menu. One test calls the corner calculation directly, without any events.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateDoubleLineByMouseCommand.h"
#include "commands/create/KRVCreateDoublePolygonByMouseCommand.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using creationtest::CreationDocument;
using creationtest::pointsOf;
using Values = KRVCreateDoubleLineByMouseCommand;
using DoublePolygonCommand = KRVCreateDoublePolygonByMouseCommand;

struct DoublePolygonTool {
    DoublePolygonTool(double width, long index, long polygon)
    {
        // The member kept is constructed before these setters run, so it meets the panel values as
        // they were before the test.
        Values::setDoubleLineWidth(width);
        Values::setDoubleLineIndex(index);
        Values::setIsPolygon(polygon);
    }
    // Clicks at each vertex after the start, with a move before each.
    void clickAt(std::initializer_list<KRVPoint> vertexes)
    {
        for (const KRVPoint& p : vertexes) {
            doc.move(p);
            // The click count of 1 marks a plain vertex, as opposed to the double click that ends
            // the figure.
            doc.clickCounted(p, 1);
        }
    }
    std::shared_ptr<KRVPolygon> shapeAt(size_t i) const
    {
        const auto shapes = doc.shapes();
        // Null stands both for an index past the end and for a shape that is not a polygon, so a
        // test can ask for a shape before it knows how many were added.
        return i < shapes.size() ? std::dynamic_pointer_cast<KRVPolygon>(shapes[i]) : nullptr;
    }

    creationtest::PanelValuesKept kept{"lineWidth", "doubleLineIndex", "isPolygon"};
    CreationDocument doc;
    std::shared_ptr<DoublePolygonCommand> tool = std::make_shared<DoublePolygonCommand>();
};

TEST(DoublePolygonToolTest, ARightAngleCornerLiesOnTheBisector)
{
    DoublePolygonCommand::Corner corner{};
    // The segment into the vertex (100, 0) runs at 0 degrees and the new one at 90, with width 10
    // and index 0. Entries 0 and 2 of the corner are the two lines' points at the vertex, 1 and 3
    // those at the current point. Right of the first segment is y = -10, right of the second is x
    // = 110, and they meet at (110, -10).
    DoublePolygonCommand::setDoubleLineFromCurPoint({100, 100, 0}, {100, 0, 0}, 90, 0, 10, 0,
                                                    corner);
    expectPoint(corner[0], {100, 0, 0});
    expectPoint(corner[1], {100, 100, 0});
    // w√2 from the vertex, on the right-hand side of both segments.
    expectPoint(corner[2], {110, -10, 0});
    EXPECT_NEAR(KRVDistanceBetweenPoints(corner[2], {100, 0, 0}), 10 * std::sqrt(2.0), 1e-9);
    expectPoint(corner[3], {110, 100, 0});
}

// Regression: a segment that doubles back made the mitre's cosine 6e-17, and its corner
// lay some 1e17 widths away, in the saved drawing too.
TEST(DoublePolygonToolTest, ASegmentThatDoublesBackKeepsItsCornerNearTheVertex)
{
    for (const long index : {0L, 1L, 2L}) {
        SCOPED_TRACE(index);
        DoublePolygonTool fixture(20, index, 0);
        fixture.clickAt({{100, 0, 0}});
        fixture.doc.move({50, 0, 0});
        fixture.doc.doubleClick({50, 0, 0});
        fixture.doc.run(*fixture.tool, {0, 0, 0});

        // The path goes out to x = 100 and back to 50, a turn of 180 degrees, where the two offset
        // lines are parallel and have no usable crossing point.
        const std::vector<KRVPoint> vertexes{{0, 0, 0}, {100, 0, 0}, {50, 0, 0}};
        ASSERT_EQ(fixture.doc.shapes().size(), 2u);
        for (size_t s = 0; s < 2; ++s) {
            const auto line = fixture.shapeAt(s);
            ASSERT_TRUE(line);
            // The corner at the turn has to stay in the line: three picked points give three
            // points on both polylines.
            ASSERT_EQ(line->outLine()->count(), 3u);
            for (const KRVPoint& p : pointsOf(*line->outLine())) {
                double nearest = 1e300;
                for (const KRVPoint& v : vertexes)
                    nearest = std::min(nearest, KRVDistanceBetweenPoints(p, v));
                // The bound is twice the width of 20. It leaves the exact form of the corner open
                // but catches one that runs far away.
                EXPECT_LE(nearest, 40) << p.x << ", " << p.y;
            }
        }
    }
}

TEST(DoublePolygonToolTest, AClockwiseRoomClosesWithTheSecondPolylineInside)
{
    const struct {
        const char* name;
        long polygon;
    } rows[] = {{"two closed polylines", 0}, {"one ring", 1}};
    // Drawn up, right and down, the room lies on the right-hand side, where index 0 puts the
    // second polyline. It is therefore the outer square moved in by 10 on all four sides.
    const std::vector<KRVPoint> outer{{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}};
    const std::vector<KRVPoint> inner{{10, 10, 0}, {10, 90, 0}, {90, 90, 0}, {90, 10, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DoublePolygonTool fixture(10, 0, row.polygon);
        const int cursors = pf::CursorStack::depth();
        // The last click falls on the start and closes the figure, so no double click is queued.
        fixture.clickAt({{0, 100, 0}, {100, 100, 0}, {100, 0, 0}, {0, 0, 0}});
        fixture.doc.run(*fixture.tool, {0, 0, 0});

        EXPECT_EQ(pf::CursorStack::depth(), cursors);
        EXPECT_FALSE(fixture.doc.drawing.creating);
        EXPECT_EQ(fixture.doc.undoSteps(), 1);
        // The checks below look at the shapes after an undo and a redo, so the closed state and
        // the inside line must survive both.
        fixture.doc.undo().redo();
        const auto first = fixture.shapeAt(0);
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->outLine()->isPathClosed());
        expectPoints(pointsOf(*first->outLine()), outer);
        if (row.polygon == 0) {
            ASSERT_EQ(fixture.doc.shapes().size(), 2u);
            const auto second = fixture.shapeAt(1);
            EXPECT_TRUE(second->outLine()->isPathClosed());
            expectPoints(pointsOf(*second->outLine()), inner);
        } else {
            ASSERT_EQ(fixture.doc.shapes().size(), 1u);
            // As a ring, the inner square belongs to the one polygon as its inside line instead of
            // being a second shape.
            ASSERT_TRUE(first->insideLines());
            ASSERT_EQ(first->insideLines()->size(), 1u);
            expectPoints(pointsOf(*first->insideLines()->front()), inner);
        }
    }
}

TEST(DoublePolygonToolTest, AnOpenFigureInPolygonModeIsOneBand)
{
    DoublePolygonTool fixture(10, 0, 1);
    fixture.clickAt({{0, 100, 0}});
    fixture.doc.move({100, 100, 0});
    fixture.doc.doubleClick({100, 100, 0});
    fixture.doc.run(*fixture.tool, {0, 0, 0});

    const auto band = creationtest::onlyShape<KRVPolygon>(fixture.doc);
    ASSERT_TRUE(band);
    // A missing list and an empty one both count as no inside line.
    EXPECT_FALSE(band->insideLines() && !band->insideLines()->empty());
    EXPECT_TRUE(band->outLine()->isPathClosed());
    // The first polyline, then the second from its end back to its start.
    expectPoints(pointsOf(*band->outLine()),
                 {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 90, 0}, {10, 90, 0}, {10, 0, 0}});
}

TEST(DoublePolygonToolTest, TheCloseSquareClosesOnlyAfterTwoSegments)
{
    // One segment fixed: the click near the start is an ordinary vertex.
    {
        DoublePolygonTool fixture(10, 0, 0);
        fixture.clickAt({{100, 0, 0}, {0.5, 0.5, 0}});
        fixture.doc.move({0, 100, 0});
        fixture.doc.doubleClick({0, 100, 0});
        fixture.doc.run(*fixture.tool, {0, 0, 0});
        const auto first = fixture.shapeAt(0);
        ASSERT_TRUE(first);
        // The start, (100, 0), the click beside the start and the double click make four points.
        EXPECT_EQ(first->outLine()->count(), 4u);
        EXPECT_FALSE(first->outLine()->isPathClosed());
    }
    // A first segment on the line of the closing one leaves that outline open; in polygon
    // mode the open result (the clockwise first outline) becomes a band, not a ring.
    for (const long polygon : {0L, 1L}) {
        SCOPED_TRACE(polygon);
        DoublePolygonTool fixture(10, 0, polygon);
        // The last segment runs from (-100, 0) to the start along the x axis, in the same
        // direction as the first one.
        fixture.clickAt({{100, 0, 0}, {100, -100, 0}, {-100, 0, 0}, {0, 0, 0}});
        fixture.doc.run(*fixture.tool, {0, 0, 0});
        const auto first = fixture.shapeAt(0);
        ASSERT_TRUE(first);
        if (polygon == 0) {
            EXPECT_FALSE(first->outLine()->isPathClosed());
            EXPECT_EQ(first->outLine()->count(), 4u);
        } else {
            ASSERT_EQ(fixture.doc.shapes().size(), 1u);
            EXPECT_FALSE(first->insideLines() && !first->insideLines()->empty());
            // Four points of the first polyline and four of the second, joined into one outline.
            EXPECT_EQ(first->outLine()->count(), 8u);
        }
    }
}

TEST(DoublePolygonToolTest, TwoStepsThePlacementOnlyBeforeTheFirstVertexAndOneAlwaysSwitches)
{
    DoublePolygonTool fixture(10, 0, 0);
    fixture.doc.move({0, 100, 0});
    // This press comes before the first vertex is fixed and steps the index from 0 to 1; the
    // second "2" comes after it and must change nothing.
    fixture.doc.key(Qt::Key_2, QStringLiteral("2"));
    fixture.clickAt({{0, 100, 0}});
    fixture.doc.key(Qt::Key_2, QStringLiteral("2"));
    // Three presses take the switch from 0 to 1, back to 0 and to 1 again, so the result shows
    // that "1" still works after a vertex and toggles.
    fixture.doc.key(Qt::Key_1, QStringLiteral("1"));
    fixture.doc.key(Qt::Key_1, QStringLiteral("1"));
    fixture.doc.key(Qt::Key_1, QStringLiteral("1"));
    fixture.doc.move({100, 100, 0});
    fixture.doc.doubleClick({100, 100, 0});
    fixture.doc.run(*fixture.tool, {0, 0, 0});

    EXPECT_EQ(Values::doubleLineIndex(), 1);
    EXPECT_EQ(Values::isPolygon(), 1);
    const auto band = creationtest::onlyShape<KRVPolygon>(fixture.doc);
    ASSERT_TRUE(band);
    // Centred on the picked points.
    expectPoint(band->outLine()->pointAtIndex(0), {-5, 0, 0});
}

TEST(DoublePolygonToolTest, FinishFromTheMenuKeepsTheFixedVertexes)
{
    DoublePolygonTool fixture(10, 0, 0);
    creationtest::chooseOnRightClick(fixture.doc, *fixture.tool, QStringLiteral("finish"));
    fixture.clickAt({{0, 100, 0}, {100, 100, 0}});
    // The segment to (100, 0) follows the mouse but is not fixed by a click, so finishing drops it
    // and three points remain.
    fixture.doc.move({100, 0, 0});
    fixture.doc.queue(pf::EventType::RightMouseDown, {100, 0, 0});
    fixture.doc.run(*fixture.tool, {0, 0, 0});

    const auto first = fixture.shapeAt(0);
    ASSERT_TRUE(first);
    expectPoints(pointsOf(*first->outLine()), {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}});
    EXPECT_EQ(fixture.doc.shapes().size(), 2u);
}

} // namespace
