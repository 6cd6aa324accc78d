/*
 * Checks moving by typed distances, for whole shapes, for the parts inside an element rectangle
 * and for the selected points of an edited polygon. A test queues an answer that fills in the
 * palette and presses a button, then runs the command, which opens the palette and applies what
 * was typed. A copy count of zero moves the selection itself, and a higher one leaves it in place
 * and adds that many generations of copies. Other tests call the move directly or run the palette
 * alone to check the limits of the count.
 */
#include "../create/PaletteTestSupport.h"
#include "MoveTestSupport.h"
#include "commands/modify/KRVMoveByNumberCommand.h"
#include "commands/modify/KRVMoveElementByNumberCommand.h"
#include "support/UserDefaultsGuard.h"
#include "ui/palettes/KRVElementMovePaletteController.h"
#include "ui/palettes/KRVMovePaletteController.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using palettetest::Button;
using palettetest::PaletteAnswers;

KRVMovePaletteController& movePalette()
{
    return KRVMovePaletteController::sharedMovePaletteController();
}

// Types the distances and the count into the move palette and presses the button.
palettetest::Answer typeMove(QString x, QString y, QString copies, Button button = Button::OK)
{
    // The distances go into the palette handed to the closure, but the count goes into the shared
    // move palette, so this answer suits runs that open that one. The strings are captured by
    // value because the closure runs after this call has returned.
    return [=](KRVNumericPaletteController& palette) {
        palette.widthCombo().setText(x);
        palette.heightCombo().setText(y);
        movePalette().copyComboBox().setText(copies);
        palettetest::press(palette, button);
    };
}

TEST(MoveByNumber, TheSelectionMovesOrLeavesGenerationsOfCopies)
{
    movetest::MoveDocument doc;
    const auto a = doc.addRectangle({{0, 0, 0}, {5, 5}});
    const auto b = doc.addRectangle({{0, 20, 0}, {5, 5}});
    doc.select({a, b});
    KRVMoveByNumberCommand tool;

    {
        // The block ends the life of these answers after one run, so that the next run starts with
        // its own.
        PaletteAnswers answers;
        answers.answers.push_back(typeMove("10", "0", "3"));
        doc.run(tool, nullptr);
    }
    EXPECT_EQ(a->rectangle().origin.x, 0) << "the originals stay";
    const auto shapes = doc.section->shapes();
    // Two originals and three generations of two copies each make eight.
    ASSERT_EQ(shapes.size(), 8u);
    // Generation by generation, each one step further.
    for (std::size_t i = 2; i < 8; ++i) {
        // For i = 5 the generation is (5 - 2) / 2 + 1 = 2, so x is 20, and the odd index stands
        // for a copy of b, with y 20.
        const auto copy = std::dynamic_pointer_cast<KRVRectangle>(shapes[i]);
        ASSERT_TRUE(copy);
        expectPoint(copy->rectangle().origin,
                    {10.0 * double((i - 2) / 2 + 1), i % 2 == 0 ? 0.0 : 20.0, 0});
    }
    doc.undo().undo();
    EXPECT_EQ(doc.section->shapes().size(), 2u) << "the copies came in one step";
    // Selected again so that the next run does not depend on what the copying and the undo left
    // selected.
    doc.select({a, b});

    {
        PaletteAnswers answers;
        // With a count of 0 the originals move: b goes from (0, 20) by (-2.5, 4) to (-2.5, 24).
        answers.answers.push_back(typeMove("-2.5", "4", "0"));
        doc.run(tool, nullptr);
    }
    expectPoint(b->rectangle().origin, {-2.5, 24, 0});
    EXPECT_EQ(doc.section->shapes().size(), 2u);

    {
        PaletteAnswers answers;
        // Distances and count are valid here, so it is the Cancel button alone that keeps the
        // shapes as they are.
        answers.answers.push_back(typeMove("7", "7", "1", Button::Cancel));
        doc.run(tool, nullptr);
    }
    expectPoint(b->rectangle().origin, {-2.5, 24, 0});
}

// A count that makes nothing once handed an empty list on, which emptied the selection.
TEST(MoveByNumber, ANegativeCountChangesNothing)
{
    tralm::test::UserDefaultsGuard defaults;
    // Newly made shapes become the selection while this default is on, which is what puts the
    // selection at risk when none are made.
    pf::UserDefaults::standardUserDefaults().setObject(true,
                                                       QStringLiteral("isSelectedOnCreateShape"));
    movetest::MoveDocument doc;
    const auto a = doc.addRectangle({{0, 0, 0}, {5, 5}});
    doc.select({a});
    doc.undo().removeAllActions();
    KRVMoveByNumberCommand tool;
    // Called without the palette, which refuses a negative count and so would not let -2 through.
    tool.moveSelectedShapes(doc.moving, {10, 0}, -2);
    // Closes the open undo group before canUndo() is asked, so that the answer covers the whole
    // call.
    doc.undo().endEventGroup();
    EXPECT_EQ(doc.section->shapes().size(), 1u);
    EXPECT_EQ(doc.selection(), (std::vector<std::shared_ptr<KRVShape>>{a}));
    EXPECT_FALSE(doc.undo().canUndo());
    expectPoint(a->rectangle().origin, {0, 0, 0});
}

TEST(MoveByNumber, ThePaletteHoldsBackWhatIsNoFiniteNumberOrCount)
{
    // A 1 followed by 400 zeros is made of digits only, but is too large for a finite double.
    const QString huge = QStringLiteral("1") + QString(400, u'0');
    const struct {
        const char* name;
        QString x, copies;
        // Whole counts from 0 to 999 are taken. The y distance is "0" in all rows, so a refusal
        // comes from x or from the count.
        bool taken;
    } rows[] = {
        {"999 copies", "1", "999", true},
        {"no copy", "1", "0", true},
        {"1000 copies", "1", "1000", false},
        {"a hundred million copies", "1", "100000000", false},
        {"a negative count", "1", "-2", false},
        {"a part of a copy", "1", "1.5", false},
        {"a distance too long for a number", huge, "0", false},
        {"a distance that is no number", "east", "0", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PaletteAnswers answers;
        bool upAfterOK = false;
        answers.answers.push_back([&](KRVNumericPaletteController& palette) {
            typeMove(row.x, "0", row.copies)(palette);
            upAfterOK = palette.isRunning();
            // A refused OK leaves the palette running, so the answer has to cancel it or it would
            // still be up after the check.
            if (upAfterOK)
                palettetest::press(palette, Button::Cancel);
        });
        movePalette().runModal();
        EXPECT_EQ(upAfterOK, !row.taken);
    }
}

TEST(MoveByNumber, RecRecordsBothDistancesAndMoves)
{
    movetest::MoveDocument doc;
    // Has to exist before the run, because REC records into these presets and they are read back
    // below.
    palettetest::CurrentPresets current(doc.document, doc.general);
    const auto a = doc.addRectangle({{0, 0, 0}, {5, 5}});
    doc.select({a});
    KRVMoveByNumberCommand tool;
    PaletteAnswers answers;
    // REC records the values and also carries out the move, so the rectangle ends at x 12.5
    // without a press of OK.
    answers.answers.push_back(typeMove("12.5", "0", "0", Button::REC));
    doc.run(tool, nullptr);

    // Both are offered afterwards (0 is among the move values from the start).
    std::vector<double> values;
    for (const QVariant& value :
         current.presets->arrayForValuesType(KRVMovePaletteController::moveValuesType))
        values.push_back(value.toDouble());
    EXPECT_NE(std::find(values.begin(), values.end(), 12.5), values.end());
    EXPECT_NE(std::find(values.begin(), values.end(), 0.0), values.end());
    expectPoint(a->rectangle().origin, {12.5, 0, 0});
}

TEST(MoveByNumber, AnElementRectangleTakesTheSmallerPalettesDistances)
{
    movetest::MoveDocument doc;
    const auto rectangle = doc.addRectangle({{0, 0, 0}, {10, 10}});
    doc.select({rectangle});
    // Holds the corners at x 10 but not those at x 0, so a distance of 5 widens the rectangle from
    // 10 to 15.
    doc.moving.keepElementRect({{8, -2, 0}, {4, 14}});
    const auto tool = movetest::registeredTool<KRVMoveByNumberCommand>("moveByNumber");
    ASSERT_TRUE(tool);
    {
        PaletteAnswers answers;
        // Two distances and no count are typed here, as the palette for parts of shapes makes no
        // copies.
        answers.answers.push_back(palettetest::typeAndPress("5", "0", Button::Cancel));
        doc.run(*tool, nullptr);
    }
    EXPECT_TRUE(doc.moving.timerDoing) << "a cancel leaves the rectangle for another tool";
    {
        PaletteAnswers answers;
        answers.answers.push_back(palettetest::typeAndPress("5", "0"));
        doc.run(*tool, nullptr);
        // One palette per run: the larger move palette must not open as well.
        EXPECT_EQ(answers.runs, 1);
    }
    EXPECT_FALSE(doc.moving.timerDoing);
    EXPECT_EQ(rectangle->rectangle().size.width, 15);
}

TEST(MoveByNumber, OnlyTheSelectedPointsOfAnEditedPolygonMove)
{
    movetest::MoveDocument doc;
    const auto polygon = doc.addPolygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    // Points 0 and 2 are opposite corners, (0, 0) and (10, 10). The two between them must stay,
    // which moves the outline out of square.
    polygon->outLine()->selectedIndexes() = pf::IndexSet{0, 2};
    KRVMoveElementByNumberCommand tool;
    commandtest::BeepCounter counter;
    // The view has no edited polygon yet, so the command has to refuse before it opens a palette;
    // no answer is queued for one.
    doc.run(tool, nullptr);
    EXPECT_EQ(counter.beeps, 1) << "no polygon is edited";

    doc.moving.edited = polygon;
    PaletteAnswers answers;
    answers.answers.push_back(typeMove("1", "1", "5"));
    doc.run(tool, nullptr);
    const auto& outline = *polygon->outLine();
    expectPoint(outline.pointAtIndex(0), {1, 1, 0});
    expectPoint(outline.pointAtIndex(1), {10, 0, 0});
    expectPoint(outline.pointAtIndex(2), {11, 11, 0});
    expectPoint(outline.pointAtIndex(3), {0, 10, 0});
    EXPECT_EQ(doc.section->shapes().size(), 1u) << "the count is not used";
}

} // namespace
