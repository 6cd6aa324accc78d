/*
 * Plays scripted mouse moves and clicks to the door swing tool and checks the leaf and the arc it
 * adds. The events are queued first; run then starts the tool at the first jamb, the first queued
 * click sets the second jamb, and the next click settles hinge and side. The opening angle travels
 * through the shared panel value angleA, so the tests that write it hold a PanelValuesKept for
 * that key.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateDoorSwingByMouseCommand.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using creationtest::CreationDocument;
using DoorTool = KRVCreateDoorSwingByMouseCommand;

TEST(DoorSwingToolTest, TheMouseChoosesHingeAndSideAndBothShapesAreAdded)
{
    // The x and y reach of a 900 leaf opened by 45 degrees, about 636.4: hinged at (900, 0), its
    // free end lies near (263.6, 636.4).
    const double leaf45 = 900 / std::sqrt(2.0);
    // Seen from the second jamb at (900, 0), the mouse at (1000, 100) lies at 45 degrees, (500,
    // 100) at about 166, (500, -100) at about 194 and (1000, 0) at 0: quadrants 1, 2, 3 and 4. The
    // arc runs clockwise, so swingStart is the closed position in quadrants 1 and 3 but the open
    // end of the leaf in 2 and 4.
    const struct {
        const char* name;
        double angle;
        std::vector<KRVPoint> moves;
        KRVPoint click;
        KRVPoint hinge, open, swingStart;
    } rows[] = {
        {"ahead and to the left: hinged on the second jamb",
         90,
         {{1000, 100, 0}},
         {1000, 100, 0},
         {900, 0, 0},
         {900, 900, 0},
         {0, 0, 0}},
        {"back and to the right: hinged on the first jamb",
         90,
         {{500, -100, 0}},
         {500, -100, 0},
         {0, 0, 0},
         {0, -900, 0},
         {900, 0, 0}},
        {"on the line beyond the second jamb: quadrant 4",
         90,
         {{1000, 0, 0}},
         {1000, 0, 0},
         {900, 0, 0},
         {900, -900, 0},
         {900, -900, 0}},
        {"back and to the left",
         90,
         {{500, 100, 0}},
         {500, 100, 0},
         {0, 0, 0},
         {0, 900, 0},
         {0, 900, 0}},
        {"an angle of 45 opens the leaf by 45 degrees",
         45,
         {{1000, 100, 0}},
         {1000, 100, 0},
         {900, 0, 0},
         {900 - leaf45, leaf45, 0},
         {0, 0, 0}},
        {"the release decides, not the last quadrant shown",
         90,
         {{1000, 100, 0}, {1000, 120, 0}},
         {500, -100, 0},
         {0, 0, 0},
         {0, -900, 0},
         {900, 0, 0}},
    };
    creationtest::PanelValuesKept kept{"angleA"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVCommandViewController::sharedCommandViewController().setDouble(row.angle,
                                                                          QStringLiteral("angleA"));
        CreationDocument doc;
        const auto tool = std::make_shared<DoorTool>();
        doc.move({400, 300, 0}); // before the second jamb: nothing is shown yet
        doc.click({900, 0, 0});
        for (const KRVPoint& p : row.moves)
            doc.move(p);
        doc.click(row.click);
        doc.run(*tool, {0, 0, 0});

        EXPECT_FALSE(doc.drawing.creating);
        const auto shapes = doc.shapes();
        // Stops here on a wrong count, because the lines below index the list and rely on the leaf
        // coming before the arc.
        ASSERT_EQ(shapes.size(), 2u);
        const auto leaf = std::dynamic_pointer_cast<KRVPolygon>(shapes[0]);
        const auto swing = std::dynamic_pointer_cast<KRVArc>(shapes[1]);
        ASSERT_TRUE(leaf && swing);
        ASSERT_EQ(leaf->outLine()->count(), 2u);
        expectPoint(leaf->outLine()->pointAtIndex(0), row.hinge);
        expectPoint(leaf->outLine()->pointAtIndex(1), row.open);
        expectPoint(swing->centerOPoint(), row.hinge);
        expectPoint(swing->startOPoint(), row.swingStart);
        EXPECT_TRUE(swing->clockwise());
        EXPECT_NEAR(swing->betweenAngle(), row.angle, 1e-6);
        for (const auto& shape : shapes)
            EXPECT_EQ(shape->shapeCondition(), 32u);
        // Leaf and arc have to go in as one step, so that a single undo removes the whole door.
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

TEST(DoorSwingToolTest, QuadrantsAreCountedFromTheOpeningDirection)
{
    // The quadrant follows from angle minus base, brought into one turn, with the upper bound
    // belonging to the lower quadrant: 90 is still 1 and 180 still 2. A difference of 0 counts as
    // a full turn, hence 4. Base 90 with angle 45 gives -45, so 315 and quadrant 4; base 350 with
    // angle 10 gives 20 and quadrant 1.
    const struct {
        double base, angle;
        unsigned long quadrant;
    } rows[] = {{0, 45, 1},  {0, 90, 1},  {0, 135, 2}, {0, 180, 2}, {0, 200, 3},
                {0, 270, 3}, {0, 300, 4}, {0, 0, 4},   {90, 45, 4}, {350, 10, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.base << " " << row.angle);
        EXPECT_EQ(DoorTool::quadrantFromBaseAngle(row.base, row.angle), row.quadrant);
    }
}

TEST(DoorSwingToolTest, ThreeClicksOnOneSpotAddNothing)
{
    CreationDocument doc;
    const auto tool = std::make_shared<DoorTool>();
    // The first of the three clicks is the point passed to run; both jambs then coincide and the
    // opening has no width.
    doc.click({0, 0, 0});
    doc.move({0, 0, 0});
    doc.click({0, 0, 0});
    doc.run(*tool, {0, 0, 0});
    creationtest::expectEnding(doc, pf::CursorStack::depth(), false);
}

TEST(DoorSwingToolTest, AnAngleThatIsNoFiniteNumberIsRefused)
{
    creationtest::PanelValuesKept kept{"angleA"};
    const auto tool = std::make_shared<DoorTool>();
    KRVRealTextField* field = creationtest::panelField(tool, QStringLiteral("angleA"));
    ASSERT_TRUE(field);
    KRVCommandViewController::sharedCommandViewController().setDouble(90, QStringLiteral("angleA"));
    // Digits the field takes, a number too large for a double.
    field->setText(QString(400, u'9'));
    EXPECT_FALSE(field->textShouldEndEditing());
    // A refused entry leaves the stored angle at 90, and the same field must still accept 60
    // afterwards.
    EXPECT_EQ(DoorTool::openingAngle(), 90);
    field->setText(QStringLiteral("60"));
    EXPECT_TRUE(field->textShouldEndEditing());
    EXPECT_EQ(DoorTool::openingAngle(), 60);
}

} // namespace
