/*
 * Checks the tools that take a typed size from a palette and then place the rectangle or circle
 * with the mouse. A test scripts the palette's answer and queues the placing gesture, and run()
 * then uses both in turn: the palette comes first, and an accepted size gives a figure that
 * follows the mouse until a click drops it. The figure hangs from the mouse by a reference
 * position, which starts at the centre and is stepped by Tab and, for the rectangle, by the extra
 * mouse buttons. The rectangle palette is one shared controller, so answers set its radius fields
 * instead of relying on what they hold.
 */
#include "CreationTestSupport.h"
#include "PaletteTestSupport.h"
#include "commands/create/KRVCreateCircleByMouseOnRectCommand.h"
#include "commands/create/KRVCreateCircleByNumberCommand.h"
#include "commands/create/KRVCreateRectangleByNumberCommand.h"
#include "platform/Alert.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVRectangle.h"
#include "ui/palettes/KRVRectangleCreatePaletteController.h"

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using creationtest::expectRect;
using palettetest::Button;
using palettetest::PaletteAnswers;
using pf::EventType;

KRVRectangleCreatePaletteController& rectanglePalette()
{
    return KRVRectangleCreatePaletteController::sharedRectangleCreatePaletteController();
}

// The palette answered with a size and no corner radius.
palettetest::Answer rectangleSize(const char* width, const char* height)
{
    // The capture copies the two pointers, not the characters, so the strings must outlive the
    // callback; string literals do.
    return [=](KRVNumericPaletteController& palette) {
        // The radii go in first, because typeAndPress ends by pressing the button that submits the
        // palette.
        rectanglePalette().radiusXTextField().setText(QStringLiteral("0"));
        rectanglePalette().radiusYTextField().setText(QStringLiteral("0"));
        palettetest::typeAndPress(QString::fromLatin1(width), QString::fromLatin1(height))(palette);
    };
}

TEST(ShapesByNumberTest, TheRectangleHangsByItsReferencePosition)
{
    // The size is 100 by 50 in every row, so the origin shows which reference position was on the
    // mouse at (200, 300).
    const struct {
        const char* name;
        std::function<void(CreationDocument&)> placing;
        KRVPoint origin;
    } rows[] = {
        {"the centre, dropped at the release",
         [](CreationDocument& doc) {
             // The drop point counts, not the last move: the centre at (200, 300) gives 200 - 50 =
             // 150 and 300 - 25 = 275.
             doc.move({190, 290, 0});
             doc.click({200, 300, 0});
         },
         {150, 275, 0}},
        {"three Tabs: the mouse on the upper-right corner",
         [](CreationDocument& doc) {
             // Starting from the centre at index 0, three steps reach index 3, the upper-right
             // corner: 200 - 100 = 100 and 300 - 50 = 250.
             doc.move({200, 300, 0});
             doc.tab();
             doc.tab();
             doc.tab();
             doc.click({200, 300, 0});
         },
         {100, 250, 0}},
        {"nine forward buttons come back to the centre",
         [](CreationDocument& doc) {
             // There are nine reference positions, so nine steps forward make a full round.
             doc.move({200, 300, 0});
             for (int i = 0; i < 9; ++i)
                 doc.otherButton(4);
             doc.click({200, 300, 0});
         },
         {150, 275, 0}},
        {"the back button from the centre gives the middle of the right side",
         [](CreationDocument& doc) {
             doc.move({200, 300, 0});
             // A step back from index 0 wraps to the last position. The right side's middle on the
             // mouse gives 200 - 100 = 100 and 300 - 25 = 275.
             doc.otherButton(3);
             doc.click({200, 300, 0});
         },
         {100, 275, 0}},
        // Regression: a click before any move did nothing, nor did a second one.
        {"a click before any move drops it there",
         [](CreationDocument& doc) {
             doc.click({200, 300, 0});
         },
         {150, 275, 0}},
        {"a release whose press came before placing does not drop it",
         [](CreationDocument& doc) {
             // If this lone release dropped the figure at (0, 0), the origin would be (-50, -25).
             doc.queue(EventType::LeftMouseUp, {0, 0, 0});
             doc.click({200, 300, 0});
         },
         {150, 275, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        KRVCreateRectangleByNumberCommand tool;
        PaletteAnswers answers;
        // The answer has to be in place before run(), which opens the palette before any placing.
        answers.answers.push_back(rectangleSize("100", "50"));
        row.placing(doc);
        doc.run(tool, {0, 0, 0});
        const auto rectangle = creationtest::onlyShape<KRVRectangle>(doc);
        ASSERT_TRUE(rectangle);
        expectRect(rectangle->rectangle(), {row.origin, {100, 50}});
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

TEST(ShapesByNumberTest, AReferenceChangedBeforeAnyMoveHangsFromTheStartingPoint)
{
    CreationDocument doc;
    KRVCreateRectangleByNumberCommand tool;
    PaletteAnswers answers;
    answers.answers.push_back(rectangleSize("100", "50"));
    KRVRect beforeMoving;
    // Tab is first in the queue, so the tool has no mouse move to go by and must use the point
    // given to run().
    doc.tab();
    // Reads the figure between the Tab and the first move; the later click would hide a wrong
    // starting place.
    doc.during([&] {
        beforeMoving =
            std::dynamic_pointer_cast<KRVRectangle>(doc.drawing.creating->front())->rectangle();
    });
    doc.move({200, 300, 0});
    doc.click({200, 300, 0});
    doc.run(tool, {10, 20, 0});
    // Index 1 is the lower-left corner.
    expectRect(beforeMoving, {{10, 20, 0}, {100, 50}});
}

TEST(ShapesByNumberTest, RadiiOverHalfTheSideAreQuestioned)
{
    // The sides are 50, so the limit is 25: a radius of exactly 25 passes without a question and
    // 25.5 raises one.
    const struct {
        const char* name;
        const char* radius;
        // The first button is OK and the one after it CANCEL. The 0 in the first row is never
        // returned, as no alert appears there.
        int answer;
        int alerts;
        bool created;
    } rows[] = {
        {"half the side passes", "25", 0, 0, true},
        {"over half, OK: made as asked", "25.5", pf::Alert::FirstButtonReturn, 1, true},
        {"over half, CANCEL: the palette stays up", "25.5", pf::Alert::FirstButtonReturn + 1, 1,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        KRVCreateRectangleByNumberCommand tool;
        int alerts = 0;
        QString message;
        // Stands in for the alert while in scope, so the test can count the questions and answer
        // them without a user.
        pf::AlertPresenterScope alertAnswer([&](const pf::Alert& alert) {
            ++alerts;
            message = alert.messageText;
            return row.answer;
        });
        bool upAfterCancel = false;
        PaletteAnswers answers;
        answers.answers.push_back([&](KRVNumericPaletteController& palette) {
            rectanglePalette().radiusXTextField().setText(QString::fromLatin1(row.radius));
            rectanglePalette().radiusYTextField().setText(QString::fromLatin1(row.radius));
            palettetest::typeAndPress(QStringLiteral("50"), QStringLiteral("50"))(palette);
            // After OK the palette has already closed. After CANCEL it is still running and must
            // be cancelled here, or the modal run would not end.
            if (palette.isRunning()) {
                upAfterCancel = true;
                palettetest::press(palette, Button::Cancel);
            }
        });
        doc.move({100, 100, 0});
        doc.click({100, 100, 0});
        doc.run(tool, {0, 0, 0});
        EXPECT_EQ(alerts, row.alerts);
        if (row.alerts)
            EXPECT_EQ(message,
                      QStringLiteral("Some values of radius are over the size of the Rect."));
        // The palette stays up in exactly the row that creates nothing.
        EXPECT_EQ(upAfterCancel, !row.created);
        const auto rectangle = creationtest::onlyShape<KRVRectangle>(doc);
        ASSERT_EQ(bool(rectangle), row.created);
        if (rectangle)
            EXPECT_DOUBLE_EQ(rectangle->radiusOfX(), QString::fromLatin1(row.radius).toDouble());
    }
}

TEST(ShapesByNumberTest, CircleSizesAndPlacement)
{
    const struct {
        const char* name;
        const char* width;
        const char* height;
        std::function<void(CreationDocument&)> placing;
        // The bounding rectangle of the finished figure, which covers circles and ellipses alike.
        KRVRect made;
    } rows[] = {
        {"equal sides: a circle of radius 15",
         "30",
         "30",
         [](CreationDocument& doc) {
             // A radius of 15 around (100, 100) starts at 100 - 15 = 85 on both axes.
             doc.move({100, 100, 0});
             doc.click({100, 100, 0});
         },
         {{85, 85, 0}, {30, 30}}},
        {"an ellipse by its centre",
         "40",
         "20",
         [](CreationDocument& doc) {
             // The centre on the mouse gives 100 - 20 = 80 and 100 - 10 = 90.
             doc.move({100, 100, 0});
             doc.click({100, 100, 0});
         },
         {{80, 90, 0}, {40, 20}}},
        {"Shift with Tab turns it and steps to the lower-left corner",
         "40",
         "20",
         [](CreationDocument& doc) {
             doc.move({100, 100, 0});
             // One key press does two things: 40 by 20 becomes 20 by 40, and the reference steps
             // to the lower-left corner, which puts the origin on the mouse.
             doc.tab(true);
             doc.click({100, 100, 0});
         },
         {{100, 100, 0}, {20, 40}}},
        {"Tab alone does not turn it",
         "40",
         "20",
         [](CreationDocument& doc) {
             doc.move({100, 100, 0});
             // The reference still steps to the lower-left corner, but the sides keep their order.
             doc.tab();
             doc.click({100, 100, 0});
         },
         {{100, 100, 0}, {40, 20}}},
        {"the extra buttons are the view's",
         "40",
         "20",
         [](CreationDocument& doc) {
             doc.move({100, 100, 0});
             // For the rectangle tool this button steps the reference; here the centre must stay
             // on the mouse, so the origin is (80, 90) as without it.
             doc.otherButton(4);
             doc.click({100, 100, 0});
         },
         {{80, 90, 0}, {40, 20}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        KRVCreateCircleByNumberCommand tool;
        PaletteAnswers answers;
        answers.answers.push_back(palettetest::typeAndPress(QString::fromLatin1(row.width),
                                                            QString::fromLatin1(row.height)));
        row.placing(doc);
        doc.run(tool, {0, 0, 0});
        // An ellipse is a KRVCircle as well, so one lookup serves all the rows.
        const auto circle = creationtest::onlyShape<KRVCircle>(doc);
        ASSERT_TRUE(circle);
        expectRect(circle->rectangle(), row.made);
        EXPECT_EQ(doc.undoSteps(), 1);
    }
}

// Nothing is made from a refused palette, and the document and view are left as they were.
TEST(ShapesByNumberTest, BadFiguresCreateNothing)
{
    const struct {
        const char* name;
        // Null stands for a palette that closes without any button being pressed.
        palettetest::Answer answer;
    } rows[] = {
        {"Cancel", palettetest::typeAndPress("40", "20", Button::Cancel)},
        {"width 0", palettetest::typeAndPress("0", "20")},
        {"negative height", palettetest::typeAndPress("40", "-5")},
        {"a text that is no number", palettetest::typeAndPress("forty", "20")},
        {"the window closed", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool circle : {true, false}) {
            SCOPED_TRACE(circle ? "circle" : "rectangle");
            CreationDocument doc;
            KRVCreateCircleByNumberCommand circleTool;
            KRVCreateRectangleByNumberCommand rectangleTool;
            PaletteAnswers answers;
            // A negative side is "over" any radius: the question is answered with OK.
            pf::AlertPresenterScope goOn(
                [](const pf::Alert&) { return pf::Alert::FirstButtonReturn; });
            // With no callback queued the palette still has to run once, which the check on
            // answers.runs confirms.
            if (row.answer)
                answers.answers.push_back(
                    circle ? row.answer : [&](KRVNumericPaletteController& p) {
                        // The palette is shared, so radii from earlier use are overwritten before
                        // the row's own answer presses its button.
                        rectanglePalette().radiusXTextField().setText(QStringLiteral("0"));
                        rectanglePalette().radiusYTextField().setText(QStringLiteral("0"));
                        row.answer(p);
                    });
            // A full placing gesture is queued although the palette refuses, so a tool that
            // carried on regardless would make a figure and fail the test.
            doc.move({100, 100, 0});
            doc.click({100, 100, 0});
            // The cast gives both branches the common type KRVCommand&, which run() is called
            // with.
            doc.run(circle ? static_cast<KRVCommand&>(circleTool) : rectangleTool, {0, 0, 0});
            // The refused tool leaves the placing events unread; without this they would reach the
            // next tool and spoil its gesture.
            pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
            EXPECT_EQ(answers.runs, 1);
            EXPECT_TRUE(doc.shapes().empty());
            EXPECT_FALSE(doc.drawing.everCreating) << "the view showed no figure";
            EXPECT_FALSE(doc.undo().canUndo());

            // Undo registration is on: the next tool's shape is one undo step.
            KRVCreateCircleByMouseOnRectCommand next;
            doc.move({30, 20, 0});
            doc.click({30, 20, 0});
            doc.run(next, {0, 0, 0});
            // The single shape is the one the next tool made, so the refused tool has added
            // nothing late.
            EXPECT_EQ(doc.shapes().size(), 1u);
            // Had the refused tool left undo registration off, this would be 0.
            EXPECT_EQ(doc.undoSteps(), 1);
        }
    }
}

} // namespace
