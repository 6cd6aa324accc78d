/*
 * Turns shapes in three ways, by two mouse directions, by numbers typed into a dialog and by a
 * fixed right angle, and compares outline points, the sheet and undo. What the user would do is
 * arranged before the command is called: pickView carries the start, the end and the Option key,
 * and PaletteAnswers holds the answer that fills in the dialog while the command runs. The
 * rotation palette is one shared object, so an answer sets the boxes it depends on and does not
 * rely on what an earlier test left.
 */
#include "../create/PaletteTestSupport.h"
#include "TransformTestSupport.h"

#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "commands/modify/KRVRotateByMouseCommand.h"
#include "commands/modify/KRVRotateByNumberCommand.h"
#include "commands/modify/KRVRotateRightAngleCommand.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVGroup.h"
#include "ui/palettes/KRVRotateByNumberPaletteController.h"

#include <QCheckBox>
#include <QMenu>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using commandtest::BeepCounter;
using palettetest::PaletteAnswers;
using palettetest::typeAndPress;
using transformtest::outlineOf;
using transformtest::ShapeList;
using transformtest::TransformDocument;

namespace {

KRVRotateByNumberPaletteController& rotationPalette()
{
    return KRVRotateByNumberPaletteController::sharedRotateByNumberPaletteController();
}

// The palette's answer: the angle and count typed, the copy box and the origin set, OK.
palettetest::Answer rotationAnswer(QString angle, QString times, bool copy)
{
    // Captures by value, because the answer runs later, when the dialog opens and these arguments
    // are gone. The cast requires that the dialog is the rotation palette. The copy box and the
    // origin are set before typeAndPress, which ends the dialog.
    return [=](KRVNumericPaletteController& palette) {
        auto& rotation = static_cast<KRVRotateByNumberPaletteController&>(palette);
        rotation.setIsCopy(copy);
        rotation.setOriginIsMouseDownPoint(false);
        typeAndPress(angle, times)(palette);
    };
}

TEST(RotateCommands, ByMouseTurnsByTheAngleBetweenTheTwoDirections)
{
    // The turn is the end's direction minus the start's, about the point (0, 0); how far out the
    // two points lie does not matter. Start at 0 and end at 270 degrees carries (1, 0) to (0, -1),
    // and an end just 3 away still gives a full quarter turn.
    const struct {
        const char* name;
        KRVPoint start, end;
        KRVPoint first, second;
    } rows[] = {
        {"start at 0, end at 270: 270 counter-clockwise",
         {10, 0, 0},
         {0, -10, 0},
         {0, -1, 0},
         {0, -2, 0}},
        {"a quarter turn", {10, 0, 0}, {0, 3, 0}, {0, 1, 0}, {0, 2, 0}},
        {"equal directions leave the shapes", {10, 0, 0}, {20, 0, 0}, {1, 0, 0}, {2, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        const auto line = doc.polygon({{1, 0, 0}, {2, 0, 0}}, false);
        doc.select({line});
        doc.pickView.start = row.start;
        doc.pickView.end = row.end;
        KRVRotateByMouseCommand command;
        command.actionCommandWithEvent(nullptr, &doc.pickView);
        doc.endEvent();
        const auto points = outlineOf(*line);
        ASSERT_EQ(points.size(), 2u);
        expectPoint(points[0], row.first);
        expectPoint(points[1], row.second);
        // A single undo has to bring the line back and leave the stack empty, so both points moved
        // in one step.
        doc.undo().undo();
        EXPECT_FALSE(doc.undo().canUndo()) << "one step";
        expectPoint(outlineOf(*line)[0], {1, 0, 0});
    }
}

TEST(RotateCommands, OptionAtTheEndOrCopyFromTheMenuLeavesTurnedCopies)
{
    const struct {
        const char* name;
        bool option;
        bool menu;
    } rows[] = {{"Option at the third click", true, false}, {"copy from the menu", false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        const auto line = doc.polygon({{1, 0, 0}, {2, 0, 0}}, false);
        doc.select({line});
        KRVRotateByMouseCommand command;
        doc.pickView.start = {10, 0, 0};
        doc.pickView.end = {0, 10, 0};
        doc.pickView.optionAtEnd = row.option;
        // The menu is used while the pick is still going on, as a user would, so the callback runs
        // inside actionCommandWithEvent. It holds the command by reference, which works because
        // the command outlives that call.
        if (row.menu)
            doc.pickView.duringPick = [&command] {
                QMenu* menu = command.commandContextMenu(nullptr);
                ASSERT_TRUE(menu);
                EXPECT_EQ(menu->title(), QStringLiteral("rotateByMouseMenu"));
                ASSERT_EQ(menu->actions().size(), 1);
                menu->actions().front()->trigger();
                EXPECT_TRUE(command.stopAction()) << "the pick ends at once";
            };
        command.actionCommandWithEvent(nullptr, &doc.pickView);
        doc.endEvent();
        const ShapeList sheet = doc.onSheet();
        ASSERT_EQ(sheet.size(), 2u);
        expectPoint(outlineOf(*line)[0], {1, 0, 0});
        // The quarter turn takes the copy's second point from (2, 0) to (0, 2), while the source
        // line keeps its place.
        expectPoint(outlineOf(static_cast<KRVPolygon&>(*sheet[1]))[1], {0, 2, 0});
        doc.undo().undo();
        EXPECT_EQ(doc.onSheet(), ShapeList{line}) << "the copies leave in one step";
    }
}

TEST(RotateCommands, ByNumbersCopiesAreTurnedOnceMoreEach)
{
    TransformDocument doc;
    const auto line = doc.polygon({{-1, 0, 0}, {1, 0, 0}}, false);
    doc.select({line});
    PaletteAnswers answers;
    answers.answers.push_back(rotationAnswer(QStringLiteral("30"), QStringLiteral("3"), true));
    KRVRotateByNumberCommand command;
    command.actionCommandWithEvent(nullptr, &doc.pickView);
    doc.endEvent();
    const ShapeList sheet = doc.onSheet();
    ASSERT_EQ(sheet.size(), 4u);
    expectPoint(outlineOf(*line)[1], {1, 0, 0});
    // The source stays at index 0 and the copies follow in order, turned by 30, 60 and 90 degrees
    // about the line's middle at (0, 0). The end at (1, 0) therefore reaches (0, 1) in the third
    // copy.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const double a = 30.0 * k / 180 * M_PI;
        expectPoint(outlineOf(static_cast<KRVPolygon&>(*sheet[k]))[1],
                    {std::cos(a), std::sin(a), 0});
    }
    doc.undo().undo();
    EXPECT_EQ(doc.onSheet(), ShapeList{line});
}

TEST(RotateCommands, MinusNinetyTurnsAsTwoHundredSeventy)
{
    // -90 + 360 = 270, so both rows must take the end at (1, 0) to (0, -1).
    for (const char* angle : {"-90", "270"}) {
        SCOPED_TRACE(angle);
        TransformDocument doc;
        const auto line = doc.polygon({{-1, 0, 0}, {1, 0, 0}}, false);
        doc.select({line});
        PaletteAnswers answers;
        answers.answers.push_back(
            rotationAnswer(QString::fromLatin1(angle), QStringLiteral("1"), false));
        KRVRotateByNumberCommand command;
        command.actionCommandWithEvent(nullptr, &doc.pickView);
        expectPoint(outlineOf(*line)[1], {0, -1, 0});
    }
}

TEST(RotateCommands, ARightAngleTurnsARectangleAboutItsOwnCentre)
{
    TransformDocument doc;
    const auto rectangle = doc.rectangle({{0, 0, 0}, {20, 10}});
    doc.select({rectangle});
    KRVRotateRightAngleCommand command;
    command.actionCommandWithEvent(nullptr, &doc.pickView);
    // The centre (10, 5) stays put while the half sizes 10 and 5 change places: the origin becomes
    // (10 - 5, 5 - 10) and the size 10 x 20.
    transformtest::expectRect(rectangle->realBounds(), {{5, -5, 0}, {10, 20}});
}

namespace {

// A straight dimension of a new style measuring from a to b, its line at the offset point.
std::shared_ptr<KRVStraightDimension> dimensionAlong(KRVPoint a, KRVPoint b, KRVPoint line)
{
    auto dimension = std::make_shared<KRVStraightDimension>();
    auto style = KRVStraightDimensionStyle::make();
    // Dimension and style are linked in both directions before the points are set.
    style->setDimension(dimension);
    dimension->setDimensionStyle(style);
    dimension->setPoint0(a);
    dimension->setPoint1(b);
    dimension->setPoint2(line);
    // Distance and angle are worked out from the same two points that were set above, so the
    // dimension's stored values agree with its geometry.
    dimension->setDistance(KRVDistanceBetweenPoints(a, b));
    dimension->setAngle(KRVAngleOfLine(a, b));
    return dimension;
}

// Each member's first three points (a dimension's measured points and its line's start; its
// fourth is scratch) and bounds.
std::vector<KRVPoint> memberPoints(const KRVGroup& group)
{
    // A member adds five entries, three points and two opposite corners of its bounds, so a
    // failing index i belongs to member i / 5: index 7 is the third point of the second member.
    std::vector<KRVPoint> points;
    for (const auto& member : group.children()) {
        points.insert(points.end(), member->p().begin(), member->p().begin() + 3);
        const KRVRect b = member->realBounds();
        points.push_back(b.origin);
        points.push_back({b.origin.x + b.size.width, b.origin.y + b.size.height, 0});
    }
    return points;
}

} // namespace

// Regression: the turns' centre was the middle of bounds that took in the dimensions' texts,
// which turn to stay upright, and the arrowheads' growth up and right: a group of a rectangle
// 800 × 720 and a dimension along each of two sides, on a sheet at 1:10, turned a quarter four
// times ended 3.94 mm from where it was; a quarter turn and Rotate by Numbers -90 moved it.
TEST(RotateCommands, QuarterTurnsOfAGroupHoldingDimensionsGiveItBack)
{
    const struct {
        const char* name;
        std::vector<const char*> turns; // "F" or the angle typed into Rotate by Numbers
    } rows[] = {
        {"four quarter turns", {"F", "F", "F", "F"}},
        {"a quarter turn and its opposite", {"F", "-90"}},
        {"its opposite and a quarter turn", {"-90", "F"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        doc.section->setScaleFactor(10);
        auto group = std::make_shared<KRVGroup>();
        auto rectangle = std::make_shared<KRVRectangle>();
        // The sides differ, so a quarter turn changes the outline and cannot pass for no turn.
        // Both dimensions stand 100 outside, one below and one to the left, which pulls the
        // group's bounds away from the rectangle's centre at (400, 360).
        rectangle->setRectangle({{0, 0, 0}, {800, 720}});
        group->addChild(rectangle);
        group->addChild(dimensionAlong({0, 0, 0}, {800, 0, 0}, {0, -100, 0}));
        group->addChild(dimensionAlong({0, 720, 0}, {0, 0, 0}, {-100, 720, 0}));
        doc.add(group);
        // Read once the group is in the section with its scale set, so both readings are taken
        // under the same conditions.
        const std::vector<KRVPoint> before = memberPoints(*group);
        for (const char* turn : row.turns) {
            // The group is selected afresh before each turn, so no turn depends on the selection
            // the one before it left.
            doc.select({group});
            if (std::string(turn) == "F") {
                KRVRotateRightAngleCommand command;
                command.actionCommandWithEvent(nullptr, &doc.pickView);
            } else {
                PaletteAnswers answers;
                answers.answers.push_back(
                    rotationAnswer(QString::fromLatin1(turn), QStringLiteral("1"), false));
                KRVRotateByNumberCommand command;
                command.actionCommandWithEvent(nullptr, &doc.pickView);
            }
            doc.endEvent();
        }
        const std::vector<KRVPoint> after = memberPoints(*group);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            // The index finds the member and point as laid out by memberPoints. A tolerance of
            // 1e-9 leaves no room for a centre that drifts from turn to turn.
            SCOPED_TRACE(i);
            expectPoint(after[i], before[i], 1e-9);
        }
    }
}

TEST(RotateCommands, WithNothingSelectedOnlyTheTurnByMouseBeeps)
{
    KRVRotateByMouseCommand byMouse;
    KRVRotateByNumberCommand byNumber;
    KRVRotateRightAngleCommand rightAngle;
    const struct {
        const char* name;
        KRVCommand* command;
        int beeps;
    } rows[] = {
        {"by mouse", &byMouse, 1}, {"by numbers", &byNumber, 0}, {"right angle", &rightAngle, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        // No answer is queued, because no dialog may open; runs counts the dialogs that did.
        PaletteAnswers answers;
        BeepCounter beeps;
        row.command->actionCommandWithEvent(nullptr, &doc.pickView);
        EXPECT_EQ(beeps.beeps, row.beeps);
        EXPECT_EQ(answers.runs, 0) << "no dialog";
    }
}

// A count outside 0 to 999 once made no copy (below 0) or ran without end (huge); an angle too
// large for a double read as 0. Each keeps the dialog open and changes nothing.
TEST(RotateCommands, TheDialogRefusesABadCountOrAngle)
{
    // A row has one bad value and one good one, so the refusal can be traced to that value. The
    // last angle has 401 digits, far beyond the largest double of about 1.8e308.
    const struct {
        const char* name;
        std::string angle;
        const char* times;
    } rows[] = {
        {"count -1", "30", "-1"},
        {"count 1000", "30", "1000"},
        {"count 1.5", "30", "1.5"},
        {"angle beyond a double", "9" + std::string(400, '9'), "1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        const auto line = doc.polygon({{-1, 0, 0}, {1, 0, 0}}, false);
        doc.select({line});
        PaletteAnswers answers;
        // Starts as false, so the test also fails if the dialog never opens and the answer never
        // runs.
        bool stillOpen = false;
        answers.answers.push_back([&](KRVNumericPaletteController& palette) {
            rotationAnswer(QString::fromStdString(row.angle), QString::fromLatin1(row.times),
                           true)(palette);
            // Asked right after OK was pressed: a dialog still running means that OK was refused.
            // The copy box was on, so an accepted count would also show as extra shapes on the
            // sheet.
            stillOpen = palette.isRunning();
        });
        KRVRotateByNumberCommand command;
        command.actionCommandWithEvent(nullptr, &doc.pickView);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(doc.onSheet(), ShapeList{line});
        expectPoint(outlineOf(*line)[1], {1, 0, 0});
    }
    // A count in range is taken.
    rotationPalette().timesField().setText(QStringLiteral("999"));
    // 999 is the largest count taken; the rows above show 1000 refused.
    EXPECT_EQ(rotationPalette().copyTimes(), 999);
}

TEST(RotateCommands, ANonFiniteAngleLeavesTheTransform)
{
    pf::AffineTransform transform;
    // The transform starts with a move of (3, 4) and not as the identity, so a reset to the
    // identity would be noticed as well as a matrix filled with NaN.
    transform.translateXBy(3, 4);
    const pf::AffineTransform before = transform;
    for (double angle :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        KRVRotateByMouseCommand::rotateAtCenter({1, 1, 0}, angle, transform);
        EXPECT_EQ(transform, before);
    }
}

} // namespace
