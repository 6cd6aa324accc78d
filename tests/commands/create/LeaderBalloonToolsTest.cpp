/*
 * Plays scripted clicks, moves and key presses into the leader note and balloon tools and checks
 * the shape each leaves in the document. A test queues its whole gesture on a CreationDocument and
 * pushes the palette's answer first; only the call to run makes the tool work through them, so
 * both must be in place before it. The finished shape is then fetched and its vertexes compared
 * with the clicks. The text palette is one shared object, so a radius typed in one test can still
 * be there in another.
 */
#include "CreationTestSupport.h"
#include "PaletteTestSupport.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVLeaderNote.h"
#include "commands/create/KRVCreateBalloonByMouseCommand.h"
#include "commands/create/KRVCreateLeaderNoteByMouseCommand.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/CursorStack.h"
#include "ui/palettes/KRVRequestStringPaletteController.h"

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using palettetest::PaletteAnswers;
using pf::EventType;

// The same controller the answers below act on, so a test can read back the radius the palette
// holds after a run.
KRVRequestStringPaletteController& requestPalette()
{
    return KRVRequestStringPaletteController::sharedRequestStringPaletteController();
}

// The palette's answer: the text typed and OK, or Cancel.
palettetest::Answer answerText(const QString& text, bool ok = true)
{
    // Captures by value, because the answer is called later, while the tool runs, when the
    // arguments of answerText are gone.
    return [text, ok](KRVNumericPaletteController& palette) {
        // The answer is handed the base type. The cast checks nothing, so such an answer may only
        // be given to a tool that opens the request string palette.
        auto& request = static_cast<KRVRequestStringPaletteController&>(palette);
        // The text goes in before either button, so that a Cancel has typed text to throw away.
        request.rTextField().setText(text);
        palettetest::press(palette, ok ? palettetest::Button::OK : palettetest::Button::Cancel);
    };
}

// Copies the vertexes in index order: the first is the arrow's end, the last the text's end. It
// takes the common leader type, so notes and balloons both go through it.
std::vector<KRVPoint> leaderPoints(const KRVLeaderShape& shape)
{
    std::vector<KRVPoint> points;
    for (unsigned long i = 0; i < shape.vertexes()->count(); ++i)
        points.push_back(shape.vertexes()->pointAtIndex(i));
    return points;
}

// Each row is one way of ending a leader, with the vertexes that must be left. A row with no
// vertexes expects an unchanged document.
TEST(LeaderBalloonToolsTest, ClicksDrawTheLeaderAndItsEndings)
{
    const struct {
        const char* name;
        // The tool is passed along with the document because the rows with a right click have to
        // tie a menu choice to that very tool.
        std::function<void(CreationDocument&, KRVCreateLeaderNoteByMouseCommand&)> gesture;
        std::vector<KRVPoint> points; // empty: nothing is added
        bool ok = true;
    } rows[] = {
        {"finish after two clicks and a move keeps the free end",
         [](CreationDocument& doc, KRVCreateLeaderNoteByMouseCommand& tool) {
             // Only prepares the choice. It is made when the RightMouseDown queued below comes up
             // during the run, so it has to be set before that.
             creationtest::chooseOnRightClick(doc, tool, QStringLiteral("finish"));
             doc.clickCounted({0, 0, 0}, 1);
             doc.move({20, 0, 0});
             doc.clickCounted({20, 0, 0}, 1);
             doc.move({20, 20, 0});
             // Two clicks fixed (0, 0) and (20, 0); the right click comes with the free end at
             // (20, 20), and finishing keeps that as the third vertex.
             doc.queue(EventType::RightMouseDown, {20, 20, 0});
         },
         {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}}},
        {"click, move, double click: two points",
         [](CreationDocument& doc, KRVCreateLeaderNoteByMouseCommand&) {
             doc.clickCounted({0, 0, 0}, 1);
             doc.move({30, 10, 0});
             // Return ends nothing.
             doc.returnKey();
             // The double click falls where the free end already is and must fix it once: two
             // vertexes, not three.
             doc.doubleClick({30, 10, 0});
         },
         {{0, 0, 0}, {30, 10, 0}}},
        {"a double click without a move after the first click: shown all the same",
         [](CreationDocument& doc, KRVCreateLeaderNoteByMouseCommand&) {
             doc.clickCounted({0, 0, 0}, 1);
             doc.doubleClick({30, 10, 0});
         },
         {{0, 0, 0}, {30, 10, 0}}},
        {"a double click as the first click adds nothing",
         [](CreationDocument& doc, KRVCreateLeaderNoteByMouseCommand&) {
             doc.doubleClick({10, 10, 0});
         },
         {}},
        {"finish before any click adds nothing",
         [](CreationDocument& doc, KRVCreateLeaderNoteByMouseCommand& tool) {
             creationtest::chooseOnRightClick(doc, tool, QStringLiteral("finish"));
             doc.move({20, 20, 0});
             doc.queue(EventType::RightMouseDown, {20, 20, 0});
         },
         {}},
        {"removing the point before drags the previous fixed point",
         [](CreationDocument& doc, KRVCreateLeaderNoteByMouseCommand& tool) {
             creationtest::chooseOnRightClick(doc, tool,
                                              QStringLiteral("remove just before point"));
             doc.clickCounted({0, 0, 0}, 1);
             doc.move({20, 0, 0});
             doc.clickCounted({20, 0, 0}, 1);
             doc.move({20, 20, 0});
             // The vertexes are now (0, 0), (20, 0) and the free end at (20, 20). The menu choice
             // takes out (20, 0), and the move and double click below carry the end to (5, 5),
             // which leaves two.
             doc.queue(EventType::RightMouseDown, {20, 20, 0});
             doc.move({5, 5, 0});
             doc.doubleClick({5, 5, 0});
         },
         {{0, 0, 0}, {5, 5, 0}}},
        {"Cancel in the palette makes nothing",
         [](CreationDocument& doc, KRVCreateLeaderNoteByMouseCommand&) {
             // The same clicks as in a row above that gives two vertexes, so the missing note can
             // only come from the Cancel.
             doc.clickCounted({0, 0, 0}, 1);
             doc.move({30, 10, 0});
             doc.doubleClick({30, 10, 0});
         },
         {},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        KRVCreateLeaderNoteByMouseCommand tool;
        PaletteAnswers answers;
        answers.answers.push_back(answerText(QStringLiteral("NOTE"), row.ok));
        // Read before the run, so that expectEnding has a depth to compare with once the tool has
        // ended.
        const int cursors = pf::CursorStack::depth();
        row.gesture(doc, tool);
        // The point (50, 50) given to run is in no row's list: a leader starts at the first queued
        // click, not where the tool was started.
        doc.run(tool, {50, 50, 0});

        // The palette is asked once in every row, even where too few clicks were made for a note.
        EXPECT_EQ(answers.runs, 1);
        if (!creationtest::expectEnding(doc, cursors, !row.points.empty()))
            continue;
        const auto note = creationtest::onlyShape<KRVLeaderNote>(doc);
        ASSERT_TRUE(note);
        const std::vector<KRVPoint> points = leaderPoints(*note);
        // The loop below indexes both lists by one counter, so their lengths must agree first. A
        // failed ASSERT leaves the whole test, and the rows after it are not run.
        ASSERT_EQ(points.size(), row.points.size());
        for (size_t i = 0; i < points.size(); ++i)
            expectPoint(points[i], row.points[i]);
        EXPECT_EQ(note->numberString(), QStringLiteral("NOTE"));
        EXPECT_TRUE(note->isNumberString());
        EXPECT_TRUE(note->visible());
        EXPECT_EQ(note->shapeCondition(), 32u);
        // Clicks and text together must be undone by a single step.
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

TEST(LeaderBalloonToolsTest, ShiftTurnsTheFreeEndOnlyAfterTheFirstClick)
{
    CreationDocument doc;
    KRVCreateLeaderNoteByMouseCommand tool;
    PaletteAnswers answers;
    answers.answers.push_back(answerText(QStringLiteral("N")));
    const KRVPoint first{3, 7, 0};
    const KRVPoint mouse{30, 16, 0};
    // The expected end comes from the snap mark itself, so the test holds the tool to that rule
    // and to no particular angle.
    const KRVPoint turned = doc.drawing.snapMark()->snapOnAngle(first, mouse);
    // From (3, 7) to (30, 16) is 27 by 9, about 18.4 degrees. Were that already a snapping angle,
    // the turned point would equal the mouse and the test would pass without Shift doing anything.
    ASSERT_GT(KRVDistanceBetweenPoints(turned, mouse), 0.1);
    // Shift is down here too, yet the first vertex must stay at the click, since there is no
    // earlier point to turn about.
    doc.clickCounted(first, 1, pf::ShiftKeyMask);
    doc.move(mouse, pf::ShiftKeyMask);
    doc.clickCounted(mouse, 1, pf::ShiftKeyMask);
    doc.clickCounted(mouse, 2, pf::ShiftKeyMask);
    doc.run(tool, {50, 50, 0});

    const auto note = creationtest::onlyShape<KRVLeaderNote>(doc);
    ASSERT_TRUE(note);
    const std::vector<KRVPoint> points = leaderPoints(*note);
    ASSERT_EQ(points.size(), 2u);
    expectPoint(points[0], first);
    expectPoint(points[1], turned);
}

TEST(LeaderBalloonToolsTest, LeaderTextFollowsTheLastLegAndBalloonTextStaysCentred)
{
    const KRVPoint arrow{40, 0, 0};
    const KRVPoint end{10, 0, 0};
    // One gesture for both tools, so a difference in the text's angle comes from the tool and not
    // from the drawing.
    const auto drawRightToLeft = [&](CreationDocument& doc) {
        doc.clickCounted(arrow, 1);
        doc.move(end);
        doc.doubleClick(end);
    };
    {
        CreationDocument doc;
        KRVCreateLeaderNoteByMouseCommand tool;
        PaletteAnswers answers;
        answers.answers.push_back(answerText(QStringLiteral("N")));
        drawRightToLeft(doc);
        doc.run(tool, {50, 50, 0});
        const auto note = creationtest::onlyShape<KRVLeaderNote>(doc);
        ASSERT_TRUE(note);
        // The leg runs from x = 40 to x = 10, towards negative x, which is 180 degrees.
        EXPECT_DOUBLE_EQ(note->stringAngle(), 180);
    }
    {
        CreationDocument doc;
        KRVCreateBalloonByMouseCommand tool;
        PaletteAnswers answers;
        answers.answers.push_back(answerText(QStringLiteral("B")));
        drawRightToLeft(doc);
        doc.run(tool, {50, 50, 0});
        const auto balloon = creationtest::onlyShape<KRVBalloon>(doc);
        ASSERT_TRUE(balloon);
        EXPECT_DOUBLE_EQ(balloon->stringAngle(), 0);
        EXPECT_EQ(balloon->stringPlacement(), 5u);
        // Compared with the palette's present value and not a fixed number, because
        // BalloonTakesThePaletteRadius changes the radius of the shared palette.
        EXPECT_DOUBLE_EQ(balloon->radius(), requestPalette().bRadius());
        EXPECT_EQ(balloon->numberString(), QStringLiteral("B"));
        EXPECT_EQ(leaderPoints(*balloon).size(), 2u);
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

// The text of a leader of two points once stood at the arrow: a note lays its text out from
// the start of its last leg unless its arrangement names the far end.
TEST(LeaderBalloonToolsTest, TheArrowIsAtTheFirstClickAndTheTextAtTheLast)
{
    const struct {
        const char* name;
        std::vector<KRVPoint> clicks; // the last one double-clicked
    } rows[] = {
        {"left to right", {{0, 0, 0}, {60, 0, 0}}},
        {"right to left", {{60, 0, 0}, {0, 0, 0}}},
        {"slanting down", {{0, 40, 0}, {50, 10, 0}}},
        {"a bend, then up", {{0, 0, 0}, {40, 0, 0}, {40, 60, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        KRVCreateLeaderNoteByMouseCommand tool;
        PaletteAnswers answers;
        answers.answers.push_back(answerText(QStringLiteral("Kitchen")));
        // Stops one short of the end, since the last point is double-clicked. The bend row gives:
        // click (0, 0), move to (40, 0), click there, move to (40, 60), then the double click.
        for (std::size_t i = 0; i + 1 < row.clicks.size(); ++i) {
            doc.clickCounted(row.clicks[i], 1);
            doc.move(row.clicks[i + 1]);
        }
        doc.doubleClick(row.clicks.back());
        doc.run(tool, {50, 50, 0});
        const auto note = creationtest::onlyShape<KRVLeaderNote>(doc);
        ASSERT_TRUE(note);
        const std::vector<KRVPoint> points = leaderPoints(*note);
        ASSERT_EQ(points.size(), row.clicks.size());
        const KRVPoint arrowPoint = points.front();
        const KRVPoint textPoint = points.back();
        // Every row has at least two clicks and the sizes were just matched, so this index exists.
        // With two vertexes it is the arrow point again; only the bend row tells them apart.
        const KRVPoint legStart = points[points.size() - 2];

        // The arrowhead stands on the first vertex.
        expectPoint(arrowPoint, row.clicks.front());
        expectPoint(textPoint, row.clicks.back());

        const KRVRect text = note->currentStringBounds();
        // A text of no width would make the distances below say nothing about where it was laid
        // out.
        ASSERT_GT(text.size.width, 0);
        const KRVPoint textMiddle{text.origin.x + text.size.width / 2,
                                  text.origin.y + text.size.height / 2, 0};
        const double toEnd = KRVDistanceBetweenPoints(textMiddle, textPoint);
        EXPECT_LT(toEnd, KRVDistanceBetweenPoints(textMiddle, legStart));
        EXPECT_LT(toEnd, KRVDistanceBetweenPoints(textMiddle, arrowPoint));
        // Beside the end, not halfway along the leg: no farther than the text's own size.
        EXPECT_LT(toEnd, text.size.width + text.size.height);
    }
}

TEST(LeaderBalloonToolsTest, BalloonTakesThePaletteRadius)
{
    CreationDocument doc;
    KRVCreateBalloonByMouseCommand tool;
    PaletteAnswers answers;
    // Written out because answerText leaves the radius field alone.
    answers.answers.push_back([](KRVNumericPaletteController& palette) {
        auto& request = static_cast<KRVRequestStringPaletteController&>(palette);
        request.rTextField().setText(QStringLiteral("A1"));
        request.radiusField().setText(QStringLiteral("7.5"));
        palettetest::press(palette, palettetest::Button::OK);
    });
    doc.clickCounted({0, 0, 0}, 1);
    doc.move({30, 30, 0});
    doc.doubleClick({30, 30, 0});
    doc.run(tool, {50, 50, 0});
    const auto balloon = creationtest::onlyShape<KRVBalloon>(doc);
    ASSERT_TRUE(balloon);
    EXPECT_DOUBLE_EQ(balloon->radius(), 7.5);
    // The typed radius stays in the shared palette after the run.
    EXPECT_FLOAT_EQ(requestPalette().bRadius(), 7.5f);
}

} // namespace
