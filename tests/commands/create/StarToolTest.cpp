/*
 * Drives the star tool with queued mouse events and checks the outline it leaves in the document.
 * The fixture writes the point count and the ratio to the shared command panel, queues a move and
 * a click at the first vertex, and then runs the tool with its press at the centre. The gesture
 * must be queued before the run, because the run is what works through it. The tests then read the
 * polygon back vertex by vertex and look at undo steps and beeps.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateShapeOfStarByMouseCommand.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"

#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using creationtest::CreationDocument;

KRVCommandViewController& panel()
{
    return KRVCommandViewController::sharedCommandViewController();
}

struct StarTool {
    StarTool(long points, double ratio)
    {
        panel().setInteger(points, QStringLiteral("numberOfPoints"));
        panel().setDouble(ratio, QStringLiteral("ratioOfLength"));
    }
    // The panel is shared and outlives the fixture, so without this reset a later test would start
    // from the count and ratio set here.
    ~StarTool()
    {
        panel().setInteger(5, QStringLiteral("numberOfPoints"));
        panel().setDouble(0.38, QStringLiteral("ratioOfLength"));
    }
    // A star around the centre with its first vertex at the second click.
    void draw(KRVPoint centre, KRVPoint vertex)
    {
        // The move and the click are only queued; the run presses at the centre and then consumes
        // them, so it has to come last.
        doc.move(vertex);
        doc.click(vertex);
        doc.run(*tool, centre);
    }
    // A null star gives an empty list, so the caller's size check fails instead of the loop
    // reading through a null pointer.
    std::vector<KRVPoint> vertexes(const std::shared_ptr<KRVPolygon>& star) const
    {
        std::vector<KRVPoint> points;
        for (unsigned long i = 0; star && i < star->outLine()->count(); ++i)
            points.push_back(star->outLine()->pointAtIndex(i));
        return points;
    }

    CreationDocument doc;
    std::shared_ptr<KRVCreateShapeOfStarByMouseCommand> tool =
        std::make_shared<KRVCreateShapeOfStarByMouseCommand>();
};

double degrees(double d)
{
    return d * std::numbers::pi / 180;
}

TEST(StarToolTest, TheVertexesAlternateClockwiseFromTheMouse)
{
    StarTool fixture(5, 0.5);
    fixture.draw({0, 0, 0}, {0, 10, 0});
    const auto star = creationtest::onlyShape<KRVPolygon>(fixture.doc);
    ASSERT_TRUE(star);
    const std::vector<KRVPoint> points = fixture.vertexes(star);
    ASSERT_EQ(points.size(), 10u);
    EXPECT_TRUE(star->outLine()->isPathClosed());
    expectPoint(points[0], {0, 10, 0});
    expectPoint(points[1], {5 * std::cos(degrees(54)), 5 * std::sin(degrees(54)), 0});
    expectPoint(points[2], {10 * std::cos(degrees(18)), 10 * std::sin(degrees(18)), 0});
    for (unsigned long i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        // Ten vertexes stand 360 / 10 = 36 degrees apart, counted down from the mouse at 90
        // because the order is clockwise. Index 1 is at 54 and index 3 at -18; normalizing does
        // not change the direction.
        const double angle = KRVNormalizeAngle(90 - 36.0 * i);
        const double radius = i % 2 == 0 ? 10 : 5;
        expectPoint(points[i],
                    {radius * std::cos(degrees(angle)), radius * std::sin(degrees(angle)), 0});
    }
    EXPECT_EQ(star->shapeCondition(), 32u);
    EXPECT_EQ(fixture.doc.undoSteps(), 1);
}

TEST(StarToolTest, RatiosShapeTheInnerVertexes)
{
    // The outer radius is 20, the distance from (10, 10) to (30, 10), and the inner one is that
    // times the ratio: 1.5 gives 30.
    const struct {
        const char* name;
        double ratio;
        double innerRadius;
    } rows[] = {
        {"a ratio of 1 gives a regular 2n-gon", 1, 20},
        {"a ratio of 0 puts every inner vertex on the centre, and the star is kept", 0, 0},
        {"a ratio above 1 puts the inner vertexes farther out", 1.5, 30},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StarTool fixture(4, row.ratio);
        fixture.draw({10, 10, 0}, {30, 10, 0});
        const auto star = creationtest::onlyShape<KRVPolygon>(fixture.doc);
        ASSERT_TRUE(star);
        const std::vector<KRVPoint> points = fixture.vertexes(star);
        ASSERT_EQ(points.size(), 8u);
        for (unsigned long i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(KRVDistanceBetweenPoints(points[i], {10, 10, 0}),
                        i % 2 == 0 ? 20 : row.innerRadius, 1e-9);
            // With an inner radius of 0 the inner vertexes lie on the centre and have no
            // direction, so that row checks distances alone.
            if (row.innerRadius > 0) {
                EXPECT_NEAR(KRVAngleOfLine({10, 10, 0}, points[i]), KRVNormalizeAngle(-45.0 * i),
                            1e-9);
            }
        }
        EXPECT_EQ(fixture.doc.undoSteps(), 1);
    }
}

TEST(StarToolTest, SettingsAreTakenAtTheFirstClick)
{
    StarTool fixture(5, 0.5);
    CreationDocument& doc = fixture.doc;
    doc.move({0, 10, 0});
    // This runs in the middle of the gesture, after the press. The star in progress must keep 5
    // points and ratio 0.5, hence 10 vertexes and an inner radius of 12 * 0.5 = 6.
    doc.during([] {
        panel().setInteger(3, QStringLiteral("numberOfPoints"));
        panel().setDouble(1, QStringLiteral("ratioOfLength"));
    });
    doc.move({0, 12, 0});
    doc.click({0, 12, 0});
    doc.run(*fixture.tool, {0, 0, 0});
    const auto shapes = doc.shapes();
    ASSERT_EQ(shapes.size(), 1u);
    const auto first = std::dynamic_pointer_cast<KRVPolygon>(shapes[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->outLine()->count(), 10u);
    EXPECT_NEAR(KRVDistanceBetweenPoints(first->outLine()->pointAtIndex(1), {0, 0, 0}), 6, 1e-9);

    // The changed settings are still in the panel and the next press takes them: 3 points make 6
    // vertexes.
    fixture.draw({50, 0, 0}, {50, 10, 0});
    const auto next = std::dynamic_pointer_cast<KRVPolygon>(doc.shapes().back());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->outLine()->count(), 6u);
}

TEST(StarToolTest, CountsOutsideZeroToAThousandBeepAndDrawNothing)
{
    // 1000 and 1001 sit on either side of the upper limit. A star has two vertexes per point, so
    // 1000 points give 2000.
    const struct {
        const char* name;
        long points;
        unsigned long vertexes; // 0: refused
    } rows[] = {
        {"a negative count", -1, 0},
        {"a count above a thousand", 1001, 0},
        {"a huge count", 4'000'000'000L, 0},
        {"a thousand points", 1000, 2000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StarTool fixture(row.points, 0.5);
        commandtest::BeepCounter beeps;
        fixture.draw({0, 0, 0}, {0, 10, 0});
        if (row.vertexes == 0) {
            EXPECT_EQ(beeps.beeps, 1);
            EXPECT_TRUE(fixture.doc.shapes().empty());
            EXPECT_FALSE(fixture.doc.undo().canUndo());
            // A refused count stops the run before a shape is put up as being created, rather than
            // dropping a finished one.
            EXPECT_FALSE(fixture.doc.drawing.everCreating);
            continue;
        }
        EXPECT_EQ(beeps.beeps, 0);
        const auto star = creationtest::onlyShape<KRVPolygon>(fixture.doc);
        ASSERT_TRUE(star);
        EXPECT_EQ(star->outLine()->count(), row.vertexes);
        EXPECT_EQ(fixture.doc.undoSteps(), 1);
    }
}

TEST(StarToolTest, TheFieldsRefuseNegativeCountsAndNumbersThatAreNotFinite)
{
    StarTool fixture(5, 0.38);
    const struct {
        const char* key;
        const char* text;
        bool accepted;
    } rows[] = {
        {"numberOfPoints", "-1", false}, {"numberOfPoints", "1e999", false},
        {"numberOfPoints", "7", true},   {"ratioOfLength", "1e999", false},
        {"ratioOfLength", "0", true},
    };
    // The rows share one tool and run in order, so a refused text must leave the value before it
    // in place. The last accepted texts, 7 and 0, are what the tool holds at the end. 1e999 is too
    // large for a double, so it is not finite.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.text);
        KRVRealTextField* field =
            creationtest::panelField(fixture.tool, QString::fromLatin1(row.key));
        ASSERT_TRUE(field);
        field->setText(QString::fromLatin1(row.text));
        EXPECT_EQ(field->textShouldEndEditing(), row.accepted);
    }
    EXPECT_EQ(fixture.tool->numberOfPoints(), 7);
    EXPECT_EQ(fixture.tool->ratioOfLength(), 0);
}

TEST(StarToolTest, ASecondClickOnTheCentreDropsTheStar)
{
    StarTool fixture(5, 0.5);
    // Centre and vertex coincide, so the radius is 0 and the whole outline would fall on one
    // point. Unlike a ratio of 0, which is kept, this leaves neither a shape nor an undo step.
    fixture.draw({3, 3, 0}, {3, 3, 0});
    EXPECT_TRUE(fixture.doc.shapes().empty());
    EXPECT_FALSE(fixture.doc.undo().canUndo());
}

} // namespace
