/*
 * Drives the three arc tools with scripted mouse and key input and compares the arcs they leave in
 * the document. Clicks, moves, keys and checks are lined up on a CreationDocument first; run then
 * starts the tool at its own point, which counts as the first click, and plays them in order. Code
 * passed to during runs at its place in that order and can look at an unfinished arc. The last
 * test draws nothing and checks the tools' short-cuts instead.
 */
#include "CreationTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVShortCutManager.h"
#include "commands/create/KRVCreateArcByMouseOnAngleCommand.h"
#include "commands/create/KRVCreateArcByMouseThreePointsCommand.h"
#include "commands/create/KRVCreateArcByMouseTwoPointsAndRadiusCommand.h"
#include "platform/UserDefaults.h"
#include "shapes/KRVArc.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using creationtest::CreationDocument;
using pf::EventType;

// Start and end follow the arc's clockwise direction, not the order of the clicks. An arc drawn
// counter-clockwise about the origin from (10, 0) to (0, 10) is therefore expected to start at (0,
// 10) and end at (10, 0).
struct ArcEnds {
    KRVPoint center, start, end;
};

// The direction is checked along with the ends because the same two ends taken the other way round
// describe the rest of the circle.
void expectArc(const std::shared_ptr<KRVArc>& arc, const ArcEnds& want)
{
    ASSERT_TRUE(arc);
    expectPoint(arc->centerOPoint(), want.center);
    expectPoint(arc->startOPoint(), want.start);
    expectPoint(arc->endOPoint(), want.end);
    EXPECT_TRUE(arc->clockwise());
}

// The arc under creation, as the view holds it.
std::shared_ptr<KRVArc> creatingArc(const CreationDocument& doc)
{
    // Null also when several shapes are under creation or the single one is not an arc.
    return doc.drawing.creating && doc.drawing.creating->size() == 1u
               ? std::dynamic_pointer_cast<KRVArc>(doc.drawing.creating->front())
               : nullptr;
}

// The clicks (0, 0), (10, 10) and (20, 0) lie on the circle of radius 10 about (10, 0). Passing
// over the top from left to right is clockwise, so the ends stay in the order clicked.
TEST(ArcToolsTest, TheThreePointArcRunsFromTheStartThroughTheSecondClickToTheEnd)
{
    CreationDocument doc;
    KRVCreateArcByMouseThreePointsCommand tool;
    doc.click({10, 10, 0});
    doc.move({18, 6, 0});
    // Return does not end this tool.
    doc.returnKey();
    doc.move({20, 0, 0});
    doc.click({20, 0, 0});
    doc.run(tool, {0, 0, 0});
    const auto arc = creationtest::onlyShape<KRVArc>(doc);
    expectArc(arc, {{10, 0, 0}, {0, 0, 0}, {20, 0, 0}});
    expectPoint(arc->middleOPoint(), {10, 10, 0});
    // The tool passes Return back to the view's handling instead of using it, and the third click
    // is what finishes the arc.
    EXPECT_EQ(doc.drawing.handedBack, (std::vector<std::string>{"key \r"}));
    EXPECT_EQ(doc.undoSteps(), 1);
}

// Collinear points have the no-point centre (1e54, 1e54): an arc about it would be saved
// with absurd bounds and numbers.
TEST(ArcToolsTest, ThreeCollinearPointsAddNoArc)
{
    CreationDocument doc;
    KRVCreateArcByMouseThreePointsCommand tool;
    commandtest::BeepCounter beeps;
    doc.click({10, 0, 0});
    doc.move({30, 10, 0});
    doc.move({20, 0, 0});
    // Starts as the no-point, so the checks fail if the code below is never run.
    KRVPoint centreOnTheLine = KRVNoPoint;
    // Placed after the move onto the line and before the last click, while the arc under creation
    // still exists.
    doc.during([&] { centreOnTheLine = creatingArc(doc)->centerOPoint(); });
    doc.click({20, 0, 0});
    doc.run(tool, {0, 0, 0});
    // The arc keeps the last circle it had while the mouse is on the line.
    EXPECT_NEAR(centreOnTheLine.x, 5, 1e-3);
    // The last real circle goes through (0, 0), (10, 0) and (30, 10). Its centre has x = 5, and 25
    // + y² = 625 + (y - 10)² gives y = 35.
    EXPECT_NEAR(centreOnTheLine.y, 35, 1e-3);
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_TRUE(doc.shapes().empty());
    EXPECT_FALSE(doc.undo().canUndo());
    // Giving up the arc has to leave undo registration on, or later edits could not be undone.
    EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
    EXPECT_FALSE(doc.drawing.creating);
}

TEST(ArcToolsTest, TheOnAngleArcSumsTheTurnOfTheMouse)
{
    // The coordinate of a point at 45 degrees on the circle of radius 10, about 7.07.
    const double h = 10 / std::sqrt(2.0);
    // The long row takes ten moves of about 45 degrees, 450 in all. The sum reaches 360 at (10,
    // 0), passes it with the next move and ends at 90, so its arc equals that of the first row. In
    // the third row the mouse is about 42 away from the centre, but the arc's end stays at
    // distance 10.
    const struct {
        const char* name;
        std::vector<KRVPoint> moves;
        double angle;
        ArcEnds arc;
    } rows[] = {
        {"counter-clockwise through 90",
         {{h, h, 0}, {0, 10, 0}},
         90,
         {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}},
        {"clockwise through 90",
         {{h, -h, 0}, {0, -10, 0}},
         -90,
         {{0, 0, 0}, {10, 0, 0}, {0, -10, 0}}},
        {"the radius is the second click's, the direction the mouse's",
         {{30, 30, 0}},
         45,
         {{0, 0, 0}, {h, h, 0}, {10, 0, 0}}},
        {"past a whole turn the sum wraps back by 360",
         {{h, h, 0},
          {0, 10, 0},
          {-h, h, 0},
          {-10, 0.001, 0},
          {-h, -h, 0},
          {0, -10, 0},
          {h, -h, 0},
          {10, 0, 0},
          {h, h, 0},
          {0, 10, 0}},
         90,
         {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new tool for each row, so that no angle is carried over from the row before.
        CreationDocument doc;
        KRVCreateArcByMouseOnAngleCommand tool;
        doc.click({10, 0, 0});
        for (const KRVPoint p : row.moves)
            doc.move(p);
        doc.returnKey();
        // Clicks where the mouse already is, which adds no further turn to the sum.
        doc.click(row.moves.back());
        doc.run(tool, {0, 0, 0});
        EXPECT_NEAR(tool.angle(), row.angle, 1e-3);
        expectArc(creationtest::onlyShape<KRVArc>(doc), row.arc);
        EXPECT_EQ(doc.drawing.handedBack, (std::vector<std::string>{"key \r"}));
    }
}

TEST(ArcToolsTest, TheOnAngleTurnIsSignedAndItsSumStaysWithinATurn)
{
    // Only directions from the centre count: (10, 0) and (20, 0) lie on one ray, so the turn is
    // zero although the distances differ.
    const struct {
        const char* name;
        KRVPoint start, end;
        double turn;
    } turns[] = {
        {"a quarter counter-clockwise", {10, 0, 0}, {0, 10, 0}, 90},
        {"a quarter clockwise", {10, 0, 0}, {0, -10, 0}, -90},
        {"no turn", {10, 0, 0}, {20, 0, 0}, 0},
    };
    for (const auto& row : turns) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(
            KRVCreateArcByMouseOnAngleCommand::angleFromCenter({0, 0, 0}, row.start, row.end),
            row.turn, 1e-9);
    }
    // Wrapping keeps the sign: 450 becomes 90 and -450 becomes -90. Exactly 360 either way is left
    // alone, so a whole turn does not collapse to zero.
    EXPECT_DOUBLE_EQ(KRVCreateArcByMouseOnAngleCommand::correnctAngle(450), 90);
    EXPECT_DOUBLE_EQ(KRVCreateArcByMouseOnAngleCommand::correnctAngle(360), 360);
    EXPECT_DOUBLE_EQ(KRVCreateArcByMouseOnAngleCommand::correnctAngle(-450), -90);
    EXPECT_DOUBLE_EQ(KRVCreateArcByMouseOnAngleCommand::correnctAngle(-360), -360);
}

TEST(ArcToolsTest, TheTwoPointArcTakesItsBulgeFromTheMouseOrATypedRadius)
{
    // How far the centre lies from a chord of length 10 when the radius is 8: the root of 8² - 5²,
    // about 6.24.
    const double rise8 = std::sqrt(64.0 - 25.0);
    // The chord runs from (0, 0) to (10, 0), so the centre is on x = 5 and the mouse at (2, 3)
    // gives it y = 3. A typed radius keeps that side of the chord. At 5, half the chord, the
    // centre falls on the chord itself; anything smaller has no circle, and a refused text leaves
    // the mouse's arc as it was.
    const struct {
        const char* name;
        const char* typed; // none: no typing
        bool refused;
        ArcEnds arc;
    } rows[] = {
        {"the mouse above: the centre above, the short arc below",
         nullptr,
         false,
         {{5, 3, 0}, {10, 0, 0}, {0, 0, 0}}},
        {"a typed 8", "8", false, {{5, rise8, 0}, {10, 0, 0}, {0, 0, 0}}},
        {"a typed 5 gives the half circle below", "5", false, {{5, 0, 0}, {10, 0, 0}, {0, 0, 0}}},
        {"a typed 4 is shorter than half the chord", "4", true, {{5, 3, 0}, {10, 0, 0}, {0, 0, 0}}},
        {"no number", "abc", true, {{5, 3, 0}, {10, 0, 0}, {0, 0, 0}}},
        {"zero", "0", true, {{5, 3, 0}, {10, 0, 0}, {0, 0, 0}}},
        {"negative", "-6", true, {{5, 3, 0}, {10, 0, 0}, {0, 0, 0}}},
        {"infinite", "1e999", true, {{5, 3, 0}, {10, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        const auto tool = std::make_shared<KRVCreateArcByMouseTwoPointsAndRadiusCommand>();
        tool->willBecomeCurrentCommandAtView(&doc.drawing);
        EXPECT_DOUBLE_EQ(tool->radius(), 0);
        KRVRealTextField* radius = creationtest::panelField(tool, QStringLiteral("radius"));
        ASSERT_TRUE(radius);
        doc.click({10, 0, 0});
        doc.move({2, 3, 0});
        double shownRadius = 0;
        doc.during([&] { shownRadius = tool->radius(); });
        // Stays true for the row without typing, which is not refused and so passes the same check
        // below.
        bool ended = true;
        if (row.typed) {
            doc.during([&] {
                radius->setText(QString::fromLatin1(row.typed));
                // A false answer is how the field refuses its text.
                ended = radius->textShouldEndEditing();
            });
        }
        // Return ends this tool with the arc as it is.
        doc.returnKey();
        doc.run(*tool, {0, 0, 0});
        // The distance from the centre (5, 3) to either end: the root of 25 + 9.
        EXPECT_NEAR(shownRadius, std::sqrt(34.0), 1e-9);
        EXPECT_EQ(ended, !row.refused);
        expectArc(creationtest::onlyShape<KRVArc>(doc), row.arc);
        // Unlike the other two tools, this one uses Return itself, so nothing is handed back.
        EXPECT_TRUE(doc.drawing.handedBack.empty());
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

TEST(ArcToolsTest, TheTwoPointArcEndsOnTheThirdClick)
{
    // The mouse first puts the centre above the chord and the last click puts it below. The click
    // decides, and the clockwise arc now starts at the other end.
    CreationDocument doc;
    KRVCreateArcByMouseTwoPointsAndRadiusCommand tool;
    doc.click({10, 0, 0});
    doc.move({5, 3, 0});
    doc.click({5, -4, 0});
    doc.run(tool, {0, 0, 0});
    // Below the chord: the centre below, the short arc above, from the first end.
    expectArc(creationtest::onlyShape<KRVArc>(doc), {{5, -4, 0}, {0, 0, 0}, {10, 0, 0}});
}

// The stored table of keys stays as preferences know it: the arcs keep theirs, the ellipse
// arc and the tangent line have none, and the key editor offers all five.
TEST(ArcToolsTest, TheArcsKeepTheirKeysAndTheEditorOffersTheNewTools)
{
    QTemporaryDir directory;
    pf::UserDefaults defaults{directory.filePath(QStringLiteral("preferences.ini"))};
    // Registering comes first, then the table, then the command list.
    KRVAppDelegate::initializeUserDefault(defaults);
    KRVShortCutManager keys{defaults};
    keys.setUpShortCutFromPlistName(QString());
    ASSERT_TRUE(keys.setUpCommandListFromPlistName(QStringLiteral("commandClassList")));
    // An empty key means that the tool is listed without a short-cut, not that it is left out of
    // the list.
    const struct {
        const char* command;
        const char* key; // empty: none
    } rows[] = {
        {"createArcByMouseOnAngle", "8"},
        {"createArcByMouseThreePoints", "⇧8"},
        {"createArcByMouseTwoPointsAndRadius", "⌥8"},
        {"createEllipseArcByMouse", ""},
        {"createLineOnTangentByMouse", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        const QString command = QString::fromUtf8(row.command);
        EXPECT_EQ(keys.shortCutKeyFromCommandName(command), QString::fromUtf8(row.key));
        EXPECT_TRUE(
            std::any_of(keys.commandList().begin(), keys.commandList().end(),
                        [&](const auto& offered) { return offered.commandName == command; }));
    }
}

} // namespace
