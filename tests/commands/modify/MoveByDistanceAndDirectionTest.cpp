/*
 * Checks a move whose direction comes from a snapped straight edge and whose distance is typed
 * into a shared palette. The command tests plant the snapped edge in the document's view, queue a
 * closure that will answer the palette, run the tool with a press event and read the shapes back.
 * The answer has to be queued before the run, because the palette runs modally inside the command.
 * Two more tests run the palette alone to see which input it takes and which code it returns.
 */
#include "MoveTestSupport.h"
#include "annotations/KRVText.h"
#include "commands/modify/KRVMoveByDistanceAndDirectionCommand.h"
#include "shapes/KRVCircle.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/palettes/KRVDAndDMovePaletteController.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Direction = KRVDAndDMovePaletteController::Button;

KRVDAndDMovePaletteController& directionPalette()
{
    return KRVDAndDMovePaletteController::sharedDAndDMovePaletteController();
}

// Returns the answer instead of acting at once, since the palette has to be running when the
// button is clicked. Distance and button are captured by value because the closure outlives this
// call. Whatever is not Direction::End presses the start button.
std::function<void(KRVModalPaletteController&)> typeDistance(QString distance, Direction button)
{
    return [=](KRVModalPaletteController&) {
        directionPalette().distanceTextField().setText(distance);
        (button == Direction::End ? directionPalette().endButton()
                                  : directionPalette().startButton())
            .click();
    };
}

TEST(MoveByDistanceAndDirection, TheSelectionMovesAlongTheSnappedEdge)
{
    // The expected move is the unit vector from `from` to `to` times the distance, negated for the
    // start button. On the upward edge the unit vector is (0, 1), so 3 toward the start gives (0,
    // -3).
    const struct {
        const char* name;
        KRVPoint from, to;
        const char* distance;
        Direction button;
        KRVPoint moved;
    } rows[] = {
        {"toward the end", {0, 0, 0}, {10, 0, 0}, "5", Direction::End, {5, 0, 0}},
        {"toward the start", {0, 0, 0}, {10, 0, 0}, "5", Direction::Start, {-5, 0, 0}},
        {"down an upward edge", {0, 0, 0}, {0, 10, 0}, "3", Direction::Start, {0, -3, 0}},
        {"no way at all", {0, 0, 0}, {10, 10, 0}, "0", Direction::End, {0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        movetest::MoveDocument doc;
        // The edge is a shape of the same section, so a plain move has to leave two shapes there:
        // this one and the rectangle.
        const auto edge = doc.addPolygon({row.from, row.to}, false);
        const auto moved = doc.addRectangle({{50, 50, 0}, {5, 5}});
        doc.select({moved});
        doc.moving.snapToEdge(edge.get(), row.from, row.to);
        movetest::DialogAnswers answers;
        answers.answers.push_back(typeDistance(QString::fromLatin1(row.distance), row.button));
        KRVMoveByDistanceAndDirectionCommand tool;
        const pf::Event press = doc.press(row.to);
        doc.run(tool, &press);
        expectPoint(moved->rectangle().origin, {50 + row.moved.x, 50 + row.moved.y, 0});
        EXPECT_EQ(doc.section->shapes().size(), 2u);
    }
}

TEST(MoveByDistanceAndDirection, OptionLeavesMovedCopies)
{
    movetest::MoveDocument doc;
    // The edge used here is the bottom side of a rectangle, from (0, 0) to (10, 0), so 4 toward
    // its end is a step of (4, 0).
    const auto edge = doc.addRectangle({{0, 0, 0}, {10, 10}});
    const auto moved = doc.addRectangle({{50, 50, 0}, {5, 5}});
    doc.select({moved});
    doc.moving.snapToEdge(edge.get(), {0, 0, 0}, {10, 0, 0});
    movetest::DialogAnswers answers;
    answers.answers.push_back(typeDistance("4", Direction::End));
    KRVMoveByDistanceAndDirectionCommand tool;
    const pf::Event press = doc.press({5, 0, 0}, pf::AlternateKeyMask);
    doc.run(tool, &press);
    expectPoint(moved->rectangle().origin, {50, 50, 0});
    const auto shapes = doc.section->shapes();
    // Stops the test before shapes[2] is read from a shorter list. The copy is expected last,
    // after the edge's rectangle and the one that was copied.
    ASSERT_EQ(shapes.size(), 3u);
    expectPoint(std::dynamic_pointer_cast<KRVRectangle>(shapes[2])->rectangle().origin,
                {54, 50, 0});
}

TEST(MoveByDistanceAndDirection, WhatIsNoStraightEdgeOrNoSelectionBeeps)
{
    movetest::MoveDocument doc;
    auto circle = std::make_shared<KRVCircle>();
    circle->setSectionItem(doc.section);
    circle->setLayerItem(doc.layers[0]);
    doc.section->addShapes({circle});
    const auto moved = doc.addRectangle({{50, 50, 0}, {5, 5}});
    KRVMoveByDistanceAndDirectionCommand tool;
    commandtest::BeepCounter counter;

    // The counter runs on through the whole test, so the expected number grows by one with each
    // refusal, from 1 to 4.
    EXPECT_FALSE(tool.acceptCurrentCommandAtView(&doc.moving)) << "no selection";
    EXPECT_EQ(counter.beeps, 1);

    doc.select({moved});
    EXPECT_TRUE(tool.acceptCurrentCommandAtView(&doc.moving));
    doc.moving.snapToEdge(circle.get(), {10, 0, 0}, KRVNoPoint, KRVSnappedTypeCircle);
    movetest::DialogAnswers answers;
    const pf::Event press = doc.press({10, 0, 0});
    doc.run(tool, &press);
    EXPECT_EQ(counter.beeps, 2) << "a circle under the pointer";
    // The palette was not opened: the edge is checked before a distance is asked for.
    EXPECT_EQ(answers.runs, 0);

    // Two good end points are not enough when no shape belongs to them.
    doc.moving.snapToEdge(nullptr, {0, 0, 0}, {10, 0, 0});
    doc.run(tool, &press);
    EXPECT_EQ(counter.beeps, 3) << "nothing snapped";

    // The text comes with two points that would make a straight edge, so the refusal has to come
    // from the kind of shape.
    auto text = std::make_shared<KRVText>();
    doc.moving.snapToEdge(text.get(), {0, 0, 0}, {10, 0, 0});
    doc.run(tool, &press);
    EXPECT_EQ(counter.beeps, 4) << "the frame of a text area";
    expectPoint(moved->rectangle().origin, {50, 50, 0});
}

TEST(MoveByDistanceAndDirection, ADistanceThatIsNoFiniteNumberKeepsThePaletteUp)
{
    // The second string is a 1 followed by 400 zeros. It is well formed, but lies beyond the
    // largest double, about 1.8e308, so it has no finite value.
    for (const QString& typed : {QStringLiteral("far"), QStringLiteral("1") + QString(400, u'0')}) {
        movetest::DialogAnswers answers;
        bool upAfterClick = true;
        answers.answers.push_back([&](KRVModalPaletteController& palette) {
            typeDistance(typed, Direction::End)(palette);
            upAfterClick = palette.isRunning();
        });
        // The refused click did not end the run, so the result is the code for a window that went
        // away and not endCode.
        EXPECT_EQ(directionPalette().runModal(), KRVModalPaletteController::windowGoneCode);
        EXPECT_TRUE(upAfterClick);
    }
}

TEST(MoveByDistanceAndDirection, ReturnInTheDistanceMovesTowardTheEnd)
{
    movetest::DialogAnswers answers;
    answers.answers.push_back([](KRVModalPaletteController&) {
        directionPalette().distanceTextField().setText(QStringLiteral("2"));
        // The key goes to the text field and no button is clicked, so endCode below shows that
        // Return there works like the end button.
        QTest::keyClick(&directionPalette().distanceTextField(), Qt::Key_Return);
    });
    EXPECT_EQ(directionPalette().runModal(), KRVDAndDMovePaletteController::endCode);
    EXPECT_EQ(directionPalette().distance(), 2);
}

TEST(MoveByDistanceAndDirection, AnElementRectangleMovesOnlyThePartsInsideIt)
{
    movetest::MoveDocument doc;
    const auto edge = doc.addPolygon({{0, -20, 0}, {10, -20, 0}}, false);
    const auto rectangle = doc.addRectangle({{0, 0, 0}, {10, 10}});
    doc.select({rectangle});
    // The rectangle spans x 8 to 12 and y -2 to 12, so it holds the corners (10, 0) and (10, 10)
    // but not the two at x 0. Moving those two by 5 widens the shape from 10 to 15. The edge at y
    // -20 lies outside it.
    doc.moving.keepElementRect({{8, -2, 0}, {4, 14}});
    doc.moving.snapToEdge(edge.get(), {0, -20, 0}, {10, -20, 0});
    movetest::DialogAnswers answers;
    answers.answers.push_back(typeDistance("5", Direction::End));
    const auto tool = movetest::registeredTool<KRVMoveByDistanceAndDirectionCommand>(
        "moveByDistanceAndDirection");
    ASSERT_TRUE(tool);
    const pf::Event press = doc.press({5, -20, 0}, pf::AlternateKeyMask);
    doc.run(*tool, &press);
    // The move uses the element rectangle up, so it is no longer kept on screen afterwards.
    EXPECT_FALSE(doc.moving.timerDoing);
    EXPECT_NEAR(rectangle->rectangle().size.width, 15, 1e-9);
    EXPECT_EQ(doc.section->shapes().size(), 2u) << "Option makes no copies on this road";
}

} // namespace
