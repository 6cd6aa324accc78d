/*
 * Checks the two circle tools, one spanning a rectangle and one working from centre and radius, by
 * the rectangle of the circle they leave. Mouse moves, typed numbers and Return are queued in a
 * CreationDocument, and run then starts the tool at the first point and plays them. The panel
 * fields are fetched after the tool has been made current at the view and before run, because the
 * queued typing needs them. Typed values have to win over the mouse position, except where the
 * number is refused or was typed while no circle was being made.
 */
#include "CreationTestSupport.h"
#include "commands/create/KRVCreateCircleByMouseCenterAndRadiusCommand.h"
#include "commands/create/KRVCreateCircleByMouseOnRectCommand.h"
#include "shapes/KRVCircle.h"

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using creationtest::expectRect;

// The rectangle is spanned between the start given to run and the clicked end, in either
// direction. With Shift the end (30, 28), at about 43 degrees, moves onto the 45 degree ray with x
// kept, giving (30, 30) and so equal sides.
TEST(CircleToolsTest, TheCircleInARectangleFillsTheSpannedRectangle)
{
    const struct {
        const char* name;
        KRVPoint start, end;
        quint64 flags;
        KRVRect added;
        bool ellipse;
    } rows[] = {
        {"unequal sides give an ellipse", {0, 0, 0}, {30, 20, 0}, 0, {{0, 0, 0}, {30, 20}}, true},
        {"spanned backwards", {30, 20, 0}, {0, 0, 0}, 0, {{0, 0, 0}, {30, 20}}, true},
        {"Shift at 45 degrees gives a circle",
         {0, 0, 0},
         {30, 28, 0},
         pf::ShiftKeyMask,
         {{0, 0, 0}, {30, 30}},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        KRVCreateCircleByMouseOnRectCommand tool;
        tool.willBecomeCurrentCommandAtView(&doc.drawing);
        // The flags go with both the move and the click, so the point is snapped the same way
        // while moving and when the circle ends.
        doc.move(row.end, row.flags);
        doc.click(row.end, row.flags);
        doc.run(tool, row.start);
        const auto circle = creationtest::onlyShape<KRVCircle>(doc);
        ASSERT_TRUE(circle);
        expectRect(circle->rectangle(), row.added);
        EXPECT_EQ(circle->isEllipse(), row.ellipse);
        // The tool must still report the spanned size after the run, and as positive numbers even
        // when spanned backwards.
        EXPECT_NEAR(tool.rectWidth(), row.added.size.width, 1e-6);
        EXPECT_NEAR(tool.rectHeight(), row.added.size.height, 1e-6);
    }
}

// The mouse alone would span 15 by 10. The typed 40 and 70 replace both sides, and the corner
// stays at the start point.
TEST(CircleToolsTest, ATypedWidthSpansFromTheStartAndReturnTakesTheEditedField)
{
    CreationDocument doc;
    const auto tool = std::make_shared<KRVCreateCircleByMouseOnRectCommand>();
    tool->willBecomeCurrentCommandAtView(&doc.drawing);
    KRVRealTextField* width = creationtest::panelField(tool, QStringLiteral("width"));
    KRVRealTextField* height = creationtest::panelField(tool, QStringLiteral("height"));
    // Both pointers are used by the queued typing, so the test stops here if the panel lacks a
    // field.
    ASSERT_TRUE(width && height);
    doc.move({15, 10, 0});
    doc.typeInto(width, QStringLiteral("40"));
    // Return while the height is edited: the field takes the typed height, then the circle
    // ends.
    doc.during([height] { height->setText(QStringLiteral("70")); });
    doc.returnKey(height);
    doc.run(*tool, {0, 0, 0});
    const auto circle = creationtest::onlyShape<KRVCircle>(doc);
    ASSERT_TRUE(circle);
    expectRect(circle->rectangle(), {{0, 0, 0}, {40, 70}});
}

// From the centre (10, 10) the mouse at (13, 14) is sqrt(9 + 16) = 5 away, which gives the
// rectangle from (5, 5) with sides of 10. A typed 12 gives 10 - 12 = -2 for the corner and sides
// of 24. A refused -3 leaves the mouse radius of 5.
TEST(CircleToolsTest, TheCentreAndRadiusCircleTakesItsRadiusFromTheMouseOrTheField)
{
    const struct {
        const char* name;
        const char* typed; // none: no typing
        bool returnInField;
        KRVRect added;
    } rows[] = {
        {"radius from the mouse", nullptr, false, {{5, 5, 0}, {10, 10}}},
        {"a typed radius applies at once", "12", false, {{-2, -2, 0}, {24, 24}}},
        {"Return in the field takes the typed radius", "12", true, {{-2, -2, 0}, {24, 24}}},
        {"a negative radius is refused", "-3", false, {{5, 5, 0}, {10, 10}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        const auto tool = std::make_shared<KRVCreateCircleByMouseCenterAndRadiusCommand>();
        tool->willBecomeCurrentCommandAtView(&doc.drawing);
        KRVRealTextField* radius = creationtest::panelField(tool, QStringLiteral("radius"));
        ASSERT_TRUE(radius);
        doc.move({13, 14, 0});
        if (row.typed && row.returnInField) {
            const QString text = QString::fromLatin1(row.typed);
            // Only puts the text into the field, so it is the Return that has to take the number
            // over. The text is captured by value because the callback runs inside run, after this
            // block and its local string are gone.
            doc.during([radius, text] { radius->setText(text); });
            doc.returnKey(radius);
        } else {
            if (row.typed)
                doc.typeInto(radius, QString::fromLatin1(row.typed));
            // Return outside a field ends the circle with the radius it has by then, from the
            // mouse or from the typing before it.
            doc.returnKey();
        }
        doc.run(*tool, {10, 10, 0});
        const auto circle = creationtest::onlyShape<KRVCircle>(doc);
        ASSERT_TRUE(circle);
        expectRect(circle->rectangle(), row.added);
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

// Editing the field with no circle under way changes the tool's radius to 7 but makes no shape.
// The circle that follows comes out with the mouse radius of 5, so the 7 must not carry over into
// it.
TEST(CircleToolsTest, ARadiusTypedBetweenCirclesOnlyStaysInTheField)
{
    CreationDocument doc;
    const auto tool = std::make_shared<KRVCreateCircleByMouseCenterAndRadiusCommand>();
    tool->willBecomeCurrentCommandAtView(&doc.drawing);
    KRVRealTextField* radius = creationtest::panelField(tool, QStringLiteral("radius"));
    ASSERT_TRUE(radius);
    radius->setText(QStringLiteral("7"));
    EXPECT_TRUE(radius->textShouldEndEditing());
    EXPECT_DOUBLE_EQ(tool->radius(), 7);
    EXPECT_TRUE(doc.shapes().empty());
    // The next circle takes its radius from the mouse from the first move.
    doc.move({13, 14, 0});
    doc.returnKey();
    doc.run(*tool, {10, 10, 0});
    const auto circle = creationtest::onlyShape<KRVCircle>(doc);
    ASSERT_TRUE(circle);
    expectRect(circle->rectangle(), {{5, 5, 0}, {10, 10}});
}

} // namespace
