/*
 * Draws double lines from queued mouse and key events and checks where the two segments, or the
 * single closed band, end up. Width, placement index and polygon switch are static values of the
 * command, shared by its instances, so the fixture sets them before the tool runs and keeps the
 * earlier ones in a PanelValuesKept. The point given to run is the start of the line; the queued
 * moves, keys and clicks are handled after it, in their order.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateDoubleLineByMouseCommand.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using pf::EventType;
using Values = KRVCreateDoubleLineByMouseCommand;

struct DoubleLineTool {
    // The members are built before this body runs, so kept is constructed while the panel still
    // has its earlier values. The tool exists by then too, and the tests depend on it using the
    // values set here when it runs.
    DoubleLineTool(double width, long index, long polygon)
    {
        Values::setDoubleLineWidth(width);
        Values::setDoubleLineIndex(index);
        Values::setIsPolygon(polygon);
    }
    // The segments shown while the line is drawn, first then second.
    std::vector<std::vector<KRVPoint>> creating() const
    {
        // Stays empty when nothing is being drawn, so a caller has to check the size before it
        // looks at the points.
        std::vector<std::vector<KRVPoint>> lines;
        if (doc.drawing.creating)
            for (const auto& shape : *doc.drawing.creating)
                lines.push_back(creationtest::pointsOf(shape));
        return lines;
    }

    // Declared first, so it is constructed before the document and the tool and destroyed after
    // them.
    creationtest::PanelValuesKept kept{"lineWidth", "doubleLineIndex", "isPolygon"};
    CreationDocument doc;
    std::shared_ptr<Values> tool = std::make_shared<Values>();
};

TEST(DoubleLineToolTest, ThePickedPointsLieAsTheIndexPlacesThem)
{
    // With width 20, the first segment lies index * 10 to the left of the drawing direction and
    // the second 20 to the right of the first. Index 0 gives offsets 0 and -20, index 1 gives 10
    // and -10, index 2 gives 20 and 0. Drawn upwards, left is -x, so index 1 puts the first
    // segment at x = -10.
    const struct {
        const char* name;
        long index;
        KRVPoint end;
        std::vector<KRVPoint> first, second;
    } rows[] = {
        {"index 0: the second segment below a line drawn to the right",
         0,
         {100, 0, 0},
         {{0, 0, 0}, {100, 0, 0}},
         {{0, -20, 0}, {100, -20, 0}}},
        {"index 1: each at half the width",
         1,
         {100, 0, 0},
         {{0, 10, 0}, {100, 10, 0}},
         {{0, -10, 0}, {100, -10, 0}}},
        {"index 2: the first segment above",
         2,
         {100, 0, 0},
         {{0, 20, 0}, {100, 20, 0}},
         {{0, 0, 0}, {100, 0, 0}}},
        {"a vertical line drawn upwards is added, its right-hand side at +x",
         1,
         {0, 100, 0},
         {{-10, 0, 0}, {-10, 100, 0}},
         {{10, 0, 0}, {10, 100, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DoubleLineTool fixture(20, row.index, 0);
        fixture.doc.move(row.end);
        fixture.doc.click(row.end);
        fixture.doc.run(*fixture.tool, {0, 0, 0});

        EXPECT_FALSE(fixture.doc.drawing.creating);
        const auto shapes = fixture.doc.shapes();
        ASSERT_EQ(shapes.size(), 2u);
        expectPoints(creationtest::pointsOf(shapes[0]), row.first);
        expectPoints(creationtest::pointsOf(shapes[1]), row.second);
        for (const auto& shape : shapes)
            EXPECT_EQ(shape->shapeCondition(), 32u);
        EXPECT_EQ(fixture.doc.undoSteps(), 1);
    }
}

TEST(DoubleLineToolTest, ThePolygonOptionMakesOneClosedBand)
{
    DoubleLineTool fixture(20, 0, 1);
    fixture.doc.move({100, 0, 0});
    fixture.doc.click({100, 0, 0});
    fixture.doc.run(*fixture.tool, {0, 0, 0});

    const auto band = creationtest::onlyShape<KRVPolygon>(fixture.doc);
    ASSERT_TRUE(band);
    // Start 1, end 1, end 2, start 2.
    expectPoints(creationtest::pointsOf(band),
                 {{0, 0, 0}, {100, 0, 0}, {100, -20, 0}, {0, -20, 0}});
    // Closing is a property of the outline: the four corners are listed once, without the start
    // repeated at the end.
    EXPECT_TRUE(band->outLine()->isPathClosed());
    EXPECT_EQ(fixture.doc.undoSteps(), 1);
}

TEST(DoubleLineToolTest, AnEndOnTheStartAddsNothing)
{
    DoubleLineTool fixture(20, 1, 0);
    // The line first gets a real length and then shrinks back to nothing, so what counts is the
    // end at the click, not that the mouse has moved.
    fixture.doc.move({30, 0, 0});
    fixture.doc.move({0, 0, 0});
    fixture.doc.click({0, 0, 0});
    fixture.doc.run(*fixture.tool, {0, 0, 0});
    creationtest::expectEnding(fixture.doc, pf::CursorStack::depth(), false);
}

TEST(DoubleLineToolTest, KeysSwitchTheBandAndStepThePlacementUnlessAFieldTakesThem)
{
    // "2" before any move recomputes from the start: all four points fall on it until the
    // next move.
    {
        // The start at x = 5 tells points placed on the start from points left at the origin.
        DoubleLineTool fixture(20, 0, 0);
        std::vector<std::vector<KRVPoint>> afterKey;
        fixture.doc.key(Qt::Key_2, QStringLiteral("2"));
        // Runs between the two keys while the tool is still drawing; after run nothing is left in
        // creating to look at.
        fixture.doc.during([&] { afterKey = fixture.creating(); });
        fixture.doc.key(Qt::Key_1, QStringLiteral("1"));
        fixture.doc.move({105, 0, 0});
        fixture.doc.click({105, 0, 0});
        fixture.doc.run(*fixture.tool, {5, 0, 0});

        ASSERT_EQ(afterKey.size(), 2u);
        for (const auto& line : afterKey)
            expectPoints(line, {{5, 0, 0}, {5, 0, 0}});
        // One press of "2" steps the index from 0 to 1, which puts the band's long sides at y = 10
        // and y = -10.
        EXPECT_EQ(Values::doubleLineIndex(), 1);
        const auto band = creationtest::onlyShape<KRVPolygon>(fixture.doc);
        ASSERT_TRUE(band) << "\"1\" switched the band on";
        expectPoints(creationtest::pointsOf(band),
                     {{5, 10, 0}, {105, 10, 0}, {105, -10, 0}, {5, -10, 0}});
    }
    // The same keys switch nothing when a field being typed into takes them: aimed at it, or
    // aimed at the sheet that had the keyboard before a Tab moved it into the field (on a busy
    // machine keys typed one after the other come together).
    for (const bool aimedAtSheet : {false, true}) {
        SCOPED_TRACE(aimedAtSheet ? "aimed at the sheet" : "aimed at the field");
        DoubleLineTool fixture(20, 0, 0);
        QWidget window;
        auto* sheet = new QWidget(&window);
        auto* field = new QLineEdit(&window);
        window.show();
        // The field has the focus in both passes; what differs is the widget the key events are
        // addressed to.
        field->setFocus();
        QWidget* aimedAt = aimedAtSheet ? sheet : field;
        fixture.doc.key(Qt::Key_2, QStringLiteral("2"), aimedAt);
        fixture.doc.key(Qt::Key_1, QStringLiteral("1"), aimedAt);
        fixture.doc.move({100, 0, 0});
        fixture.doc.click({100, 0, 0});
        fixture.doc.run(*fixture.tool, {0, 0, 0});

        // Had the keys reached the tool, index and polygon switch would both be 1 and the result
        // one band instead of two lines.
        EXPECT_EQ(Values::doubleLineIndex(), 0);
        EXPECT_EQ(Values::isPolygon(), 0);
        EXPECT_EQ(fixture.doc.shapes().size(), 2u);
    }
}

TEST(DoubleLineToolTest, ShiftAndTheMenuItemsChooseTheEnd)
{
    const KRVPoint mouse{100, 30, 0};
    CreationDocument probe;
    // The expected end comes from the drawing's own snapping, so the row holds whatever angle
    // steps snapMark uses. The mouse itself lies at about 16.7 degrees from the start.
    const KRVPoint snapped = probe.drawing.snapMark()->snapOnAngle({0, 0, 0}, mouse);
    const struct {
        const char* name;
        const char* menuItem; // none: Shift held on the move and the click
        KRVPoint end;
    } rows[] = {
        {"Shift snaps the end onto the angle steps", nullptr, snapped},
        {"vertical only keeps the start's x and ends at once",
         "reflectOnlyVirticalValue",
         {0, 30, 0}},
        {"horizontal only keeps the start's y and ends at once",
         "reflectOnlyHorizontalValue",
         {100, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DoubleLineTool fixture(20, 0, 0);
        if (row.menuItem) {
            creationtest::chooseOnRightClick(fixture.doc, *fixture.tool,
                                             QString::fromLatin1(row.menuItem));
            fixture.doc.move(mouse);
            // No left click follows: the chosen menu item has to fix the end and finish the line
            // by itself.
            fixture.doc.queue(EventType::RightMouseDown, mouse);
        } else {
            fixture.doc.move(mouse, pf::ShiftKeyMask);
            fixture.doc.click(mouse, pf::ShiftKeyMask);
        }
        fixture.doc.run(*fixture.tool, {0, 0, 0});

        const auto shapes = fixture.doc.shapes();
        ASSERT_EQ(shapes.size(), 2u);
        // At index 0 the first segment runs through the picked points, so its two ends are the
        // start and the end the tool chose.
        const std::vector<KRVPoint> first = creationtest::pointsOf(shapes[0]);
        ASSERT_EQ(first.size(), 2u);
        expectPoint(first[0], {0, 0, 0});
        expectPoint(first[1], row.end);
    }
}

TEST(DoubleLineToolTest, AWidthThatIsNoFiniteNumberIsRefused)
{
    creationtest::PanelValuesKept kept{"lineWidth"};
    const auto tool = std::make_shared<Values>();
    KRVRealTextField* field = creationtest::panelField(tool, QStringLiteral("lineWidth"));
    ASSERT_TRUE(field);
    Values::setDoubleLineWidth(20);
    // Digits the field takes but a double cannot hold, and no number at all.
    for (const QString& typed : {QString(400, u'9'), QStringLiteral("abc")}) {
        // The first eight characters are enough to tell the rows apart without printing 400
        // digits.
        SCOPED_TRACE(typed.left(8).toStdString());
        field->setText(typed);
        EXPECT_FALSE(field->textShouldEndEditing());
        // Both refusals must leave the 20 set above, and the field has to remain usable for the 35
        // that follows.
        EXPECT_EQ(Values::doubleLineWidth(), 20);
    }
    field->setText(QStringLiteral("35"));
    EXPECT_TRUE(field->textShouldEndEditing());
    EXPECT_EQ(Values::doubleLineWidth(), 35);
}

} // namespace
