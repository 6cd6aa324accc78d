/*
 * Runs the letter and marker tools with scripted palettes and a scripted event queue, and checks
 * where the figure lands and what remains when none is made. A run first opens a modal palette,
 * where PaletteUser gives the next stored answer; the queued events then place the figure. Answers
 * and events must therefore both be stored before run is called. The palettes are shared objects,
 * which lets an answer reach their own controls and lets a test check afterwards that neither is
 * still running.
 */
#include "CreationTestSupport.h"
#include "annotations/KRVLetter.h"
#include "commands/create/KRVCreateLetterCommand.h"
#include "commands/create/KRVCreateMarkerByMouseCommand.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVRectangle.h"
#include "ui/controls/KRVMarkerPopUpButton.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/palettes/KRVLetterEditPaletteController.h"
#include "ui/palettes/KRVMarkerCreatePaletteController.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using creationtest::CreationDocument;
using creationtest::onlyShape;
using EditButton = KRVEditPaletteController::Button;
using pf::EventType;

KRVLetterEditPaletteController& letterPalette()
{
    return KRVLetterEditPaletteController::sharedLetterEditPaletteController();
}

KRVMarkerCreatePaletteController& markerPalette()
{
    return KRVMarkerCreatePaletteController::sharedMarkerCreatePaletteController();
}

// Plays the user's part in the palettes the tools open, one answer a run, in order.
struct PaletteUser {
    // Taken from the front, so a test that runs a tool twice pushes its answers in the order of
    // the runs.
    std::deque<KRVEditPaletteController::ModalRunner> answers;
    // Counts runs without an answer as well, so a palette that opens once too often shows up here.
    int runs = 0;
    // Declared last, so the two members the lambda uses exist before the runner is in place and
    // outlast it at destruction. The lambda holds this, so a PaletteUser must stay where it was
    // made.
    KRVEditPaletteController::ModalRunnerScope scope{[this](KRVEditPaletteController& palette) {
        ++runs;
        // A run nobody planned for ends as a Cancel.
        if (answers.empty()) {
            palette.buttonAction(EditButton::Cancel);
            return;
        }
        // The answer leaves the queue before it is called, so a palette opened from inside it
        // would get the next answer and not the same one again.
        const auto answer = std::move(answers.front());
        answers.pop_front();
        answer(palette);
    }};
};

KRVEditPaletteController::ModalRunner letterAnswer(const QString& text, unsigned long placement,
                                                   EditButton button = EditButton::OK)
{
    return [=](KRVEditPaletteController& palette) {
        KRVValuesTextField& field = letterPalette().letterField();
        field.setText(text);
        // No focus moves in a scripted palette, so the end of editing is asked for by hand. It
        // must be granted for an empty text too, which one row below relies on.
        EXPECT_TRUE(field.textShouldEndEditing());
        palette.setEditValue(qulonglong(placement), QStringLiteral("stringPlacement"));
        palette.buttonAction(button);
    };
}

KRVEditPaletteController::ModalRunner markerAnswer(long code, const char* scale, const char* angle,
                                                   EditButton button = EditButton::OK)
{
    // Copies scale and angle as pointers only, so callers must pass text that outlives the run, as
    // the string literals below do.
    return [=](KRVEditPaletteController& palette) {
        KRVMarkerPopUpButton& popUp = markerPalette().markerPopUpButton();
        // Looks up the entry by the code stored with it, not by its place in the list. A code the
        // list lacks would give -1.
        const int index = popUp.findData(QVariant::fromValue(qint64(code)));
        popUp.setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is raised here to let the palette hear of it.
        emit popUp.activated(index);
        for (const auto& [key, text] : {std::pair{"markerScale", scale}, {"rotatedAngle", angle}}) {
            KRVRealTextField* field = palette.fieldForKey(QLatin1String(key));
            field->setText(QLatin1String(text));
            EXPECT_TRUE(field->textShouldEndEditing());
        }
        palette.buttonAction(button);
    };
}

// Posts the key press to the shared event pump, so it waits its turn behind what a test has queued
// before it.
void escape()
{
    pf::Event made;
    made.type = EventType::KeyDown;
    made.keyCode = Qt::Key_Escape;
    made.characters = QStringLiteral("\x1b");
    pf::EventPump::shared().postEvent(made);
}

TEST(LetterMarkerToolsTest, TabStepsTheLettersPlacementAndWrapsAfterNine)
{
    CreationDocument doc;
    KRVCreateLetterCommand tool;
    PaletteUser user;
    user.answers.push_back(letterAnswer(QStringLiteral("A"), 8));
    std::vector<unsigned long> seen;
    // Reads the letter while it is still being placed; the creating list is only there during the
    // run.
    const auto note = [&] {
        const auto letter = std::dynamic_pointer_cast<KRVLetter>(doc.drawing.creating->front());
        seen.push_back(letter->stringPlacement());
    };
    doc.move({10, 10, 0});
    for (int i = 0; i < 3; ++i) {
        doc.tab();
        // Queued behind its Tab, so each reading shows the placement after exactly one more step.
        doc.during(note);
    }
    doc.click({10, 10, 0});
    doc.run(tool, {0, 0, 0});
    // Starts from the palette's 8: the first Tab gives 9, the second wraps to 1, the third gives
    // 2. Zero is never reached.
    EXPECT_EQ(seen, (std::vector<unsigned long>{9, 1, 2}));
    const auto letter = onlyShape<KRVLetter>(doc);
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->stringPlacement(), 2u);
}

TEST(LetterMarkerToolsTest, LetterLandsAtTheReleaseOfTheNextClick)
{
    CreationDocument doc;
    KRVCreateLetterCommand tool;
    PaletteUser user;
    user.answers.push_back(letterAnswer(QStringLiteral("No.12"), 1));
    doc.move({10, 10, 0});
    // The release of the click that started the tool ends nothing.
    doc.queue(EventType::LeftMouseUp, {5, 5, 0});
    doc.move({20, 20, 0});
    // Press and release are at different points, so the origin checked below shows that the
    // release decides.
    doc.queue(EventType::LeftMouseDown, {30, 30, 0});
    doc.queue(EventType::LeftMouseUp, {40, 40, 0});
    doc.run(tool, {0, 0, 0});
    const auto letter = onlyShape<KRVLetter>(doc);
    ASSERT_TRUE(letter);
    expectPoint(letter->origin(), {40, 40, 0}, 1e-9);
    EXPECT_EQ(letter->line(), QStringLiteral("No.12"));
    EXPECT_FALSE(doc.drawing.creating);
    EXPECT_EQ(doc.undoSteps(), 1);
    // The letter was found by onlyShape, yet it is not among the document's shapes.
    EXPECT_TRUE(doc.shapes().empty());
}

TEST(LetterMarkerToolsTest, MarkerLandsAtTheNextPressAndTheNextStartsFromItsValues)
{
    CreationDocument doc;
    KRVCreateMarkerByMouseCommand tool;
    PaletteUser user;
    user.answers.push_back(markerAnswer(3, "2", "45"));
    doc.move({10, 10, 0});
    // The press is away from the last move at (10, 10), so the centre checked below can only come
    // from the press.
    doc.queue(EventType::LeftMouseDown, {12, 34, 0});
    doc.run(tool, {0, 0, 0});
    const auto marker = onlyShape<KRVMarker>(doc);
    ASSERT_TRUE(marker);
    expectPoint(marker->centerOPoint(), {12, 34, 0}, 1e-9);
    EXPECT_EQ(marker->markerCode(), 3);
    EXPECT_FLOAT_EQ(marker->markerScale(), 2);
    EXPECT_FLOAT_EQ(marker->rotatedAngle(), 45);
    EXPECT_TRUE(marker->visible());
    // The tool object keeps the values it used, and the second run below depends on that. It has
    // to be the same tool.
    EXPECT_EQ(tool.markerCode(), 3u);

    // The next run offers the same values; its Cancel keeps them and creates nothing.
    user.answers.push_back([](KRVEditPaletteController& palette) {
        EXPECT_TRUE(markerPalette().isCreationMode());
        EXPECT_EQ(markerPalette().markerPopUpButton().currentData().toLongLong(), 3);
        EXPECT_EQ(palette.fieldForKey(QStringLiteral("markerScale"))->text(), QStringLiteral("2"));
        EXPECT_EQ(palette.fieldForKey(QStringLiteral("rotatedAngle"))->text(),
                  QStringLiteral("45"));
        palette.buttonAction(EditButton::Cancel);
    });
    // No event is queued for this run, since the Cancel ends it before any placing starts.
    doc.run(tool, {0, 0, 0});
    EXPECT_EQ(user.runs, 2);
    EXPECT_EQ(doc.shapes().size(), 1u);
    EXPECT_EQ(tool.markerCode(), 3u);
    EXPECT_FLOAT_EQ(tool.markerScale(), 2);
    EXPECT_FLOAT_EQ(tool.rotatedAngle(), 45);
    // Still the one step from the first marker: the cancelled run added none.
    EXPECT_EQ(doc.undoSteps(), 1);
}

// The marker is hidden until the mouse moves; a press without a move places it all the same.
TEST(LetterMarkerToolsTest, MarkerPlacedWithoutAMoveLandsAtThePressAndShows)
{
    CreationDocument doc;
    KRVCreateMarkerByMouseCommand tool;
    PaletteUser user;
    user.answers.push_back(markerAnswer(2, "1", "0"));
    // The press is the only event, so the tool gets no move that would have shown the marker.
    doc.queue(EventType::LeftMouseDown, {5, 6, 0});
    doc.run(tool, {0, 0, 0});
    const auto marker = onlyShape<KRVMarker>(doc);
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->visible());
    expectPoint(marker->centerOPoint(), {5, 6, 0}, 1e-9);
}

// Each row leaves a tool early in its own way. The checks after the run are the same for all:
// nothing added, the cursors as before, undo registration on and no palette left running.
TEST(LetterMarkerToolsTest, EveryWayOutWithoutAShapeLeavesUndoWorking)
{
    const struct {
        const char* name;
        bool letter;
        std::function<void(CreationDocument&, PaletteUser&)> gesture;
    } rows[] = {
        {"letter palette cancelled", true,
         [](CreationDocument&, PaletteUser& user) {
             user.answers.push_back(letterAnswer(QStringLiteral("A"), 1, EditButton::Cancel));
         }},
        {"letter with an empty text", true,
         [](CreationDocument&, PaletteUser& user) {
             // The palette is closed with OK here, so it is the empty text alone that must keep
             // the letter out.
             user.answers.push_back(letterAnswer(QString(), 1));
         }},
        {"Escape while placing a letter", true,
         [](CreationDocument& doc, PaletteUser& user) {
             user.answers.push_back(letterAnswer(QStringLiteral("A"), 1));
             doc.move({10, 10, 0});
             escape();
             // Had Escape not ended the placing, this click would place the figure.
             doc.click({10, 10, 0});
         }},
        {"window closed while placing a letter", true,
         [](CreationDocument& doc, PaletteUser& user) {
             user.answers.push_back(letterAnswer(QStringLiteral("A"), 1));
             // Neither click nor Escape follows, so the letter is still being placed when the
             // queued events run out.
             doc.move({10, 10, 0});
         }},
        {"marker palette cancelled", false,
         [](CreationDocument&, PaletteUser& user) {
             user.answers.push_back(markerAnswer(2, "1", "0", EditButton::Cancel));
         }},
        {"Escape while placing a marker", false,
         [](CreationDocument& doc, PaletteUser& user) {
             user.answers.push_back(markerAnswer(2, "1", "0"));
             doc.move({10, 10, 0});
             escape();
             // Had Escape not ended the placing, this click would place the figure.
             doc.click({10, 10, 0});
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        PaletteUser user;
        const int cursors = pf::CursorStack::depth();
        row.gesture(doc, user);
        // The tool lives only inside its branch, so the checks below see what remains once it is
        // gone.
        if (row.letter) {
            KRVCreateLetterCommand tool;
            doc.run(tool, {0, 0, 0});
        } else {
            KRVCreateMarkerByMouseCommand tool;
            doc.run(tool, {0, 0, 0});
        }
        EXPECT_EQ(user.runs, 1);
        creationtest::expectEnding(doc, cursors, false);
        EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
        EXPECT_FALSE(markerPalette().isRunning());
        EXPECT_FALSE(letterPalette().isRunning());

        // An edit afterwards is undoable: registration is back on.
        auto rectangle = std::make_shared<KRVRectangle>();
        rectangle->setSectionItem(doc.section);
        rectangle->setRectangle({{0, 0, 0}, {10, 10}});
        rectangle->moveBySize({5, 0});
        // Closes the group the move was recorded in, so that undo can take it as a finished step.
        doc.undo().endEventGroup();
        ASSERT_TRUE(doc.undo().canUndo());
        doc.undo().undo();
        // The move took x from 0 to 5 and undo must bring it back to 0. With registration left off
        // there would be nothing to undo.
        EXPECT_DOUBLE_EQ(rectangle->rectangle().origin.x, 0);
    }
}

} // namespace
