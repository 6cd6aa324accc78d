/*
 * Checks moving and copying by a vector picked with the mouse. MoveByMouseSheet shows a view with
 * one selected rectangle; a test queues the later mouse events, hands the first press to the tool,
 * and the tool reads the rest from the queue. Context menu choices and answers to the copy count
 * dialog are therefore prepared before the run. The tests for a missing selection and for an
 * element rectangle use a MoveDocument instead, and the count dialog is also run alone.
 */
#include "../../view/ShownViewFixture.h"
#include "MoveTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/modify/KRVMoveByMouseCommand.h"
#include "support/UserDefaultsGuard.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/palettes/KRVRequestTimesPaletteController.h"
#include "view/KRVSelectManager.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using pf::EventType;

// This manager is shared by the whole application, so a test that changes the current command has
// to put the old one back.
KRVCommandManager& appCommands()
{
    return KRVAppDelegate::sharedAppDelegate().commandManager();
}

// Chooses the item of the menu the next time it shows, as the user would.
struct MenuChoice {
    // The key is copied into the closures because they run later, when the menu shows, and the
    // argument is gone by then.
    MenuChoice(QMenu& menu, QString key)
    {
        m_connection = QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, key] {
            // aboutToShow comes before the menu is on screen, so closing it there would be too
            // early. The zero timer puts the choice off until the menu's event loop runs.
            QTimer::singleShot(0, &menu, [&menu, key] {
                menu.close();
                // Items are matched by object name, which does not depend on the title shown to
                // the user. With no match the menu just closes and nothing is triggered.
                for (QAction* item : menu.actions())
                    if (item->objectName() == key)
                        item->trigger();
            });
        });
    }
    // Without this, a later showing of the same menu would be answered by this choice as well.
    ~MenuChoice() { QObject::disconnect(m_connection); }
    QMetaObject::Connection m_connection;
};

// A shown sheet with one rectangle selected and the move tool current. Points are display
// points about the middle of the view, far from the rectangle so that nothing snaps to it.
struct MoveByMouseSheet {
    MoveByMouseSheet()
    {
        shown.showAt(1, {2000, 2000});
        // Kept in section coordinates, so that at() can add millimetres to it before it converts
        // back to display points.
        origin = shown.inner({2000, 2000});
        rectangle = std::make_shared<KRVRectangle>();
        rectangle->setSectionItem(shown.section);
        rectangle->setLayerItem(shown.layers[0]);
        {
            // The pause ends with this block. It keeps setRectangle out of the undo history, but
            // does not cover addShapes below.
            const pf::UndoRegistrationPause pause(&shown.undo());
            // The rectangle covers -60 to -50 from the origin on both axes, while the gestures
            // stay between 0 and 30.
            rectangle->setRectangle({{origin.x - 60, origin.y - 60, 0}, {10, 10}});
        }
        shown.section->addShapes({rectangle});
        shown.view().selectManager()->replaceSelectedShapes({rectangle});
        appCommands().setCurrentCommand(tool, nullptr);
    }
    // Runs before the members are destroyed, so the tool and the view still exist while the
    // earlier command is put back. Events that a test left unread are dropped, or the next sheet
    // would read them as its own.
    ~MoveByMouseSheet()
    {
        appCommands().setCurrentCommand(kept, nullptr);
        pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
    }

    // Display point of the section point d millimetres from the origin.
    NSPoint at(double dx, double dy)
    {
        return shown.section->convertPointToDisplayFromInner({origin.x + dx, origin.y + dy, 0});
    }
    // Later events must be queued before this call, because the tool picks its points while it
    // runs. The undo group around the action makes one undo() take back what the tool registered.
    void run(const pf::Event& press)
    {
        shown.undo().beginUndoGrouping();
        tool->actionCommandWithEvent(&press, &shown.view());
        shown.undo().endUndoGrouping();
    }
    // Rectangles of the sheet other than the selected one, by their lower-left corner
    // relative to the selected one's.
    std::vector<KRVPoint> copiesOffsets()
    {
        // Offsets are measured from where the selected rectangle is now, not from where it
        // started. They equal the picked vector as long as the original stayed in place, which
        // expectMovedAndCopied checks separately. The order is that of the section's shapes.
        std::vector<KRVPoint> offsets;
        for (const auto& shape : shown.section->shapes())
            if (auto copy = std::dynamic_pointer_cast<KRVRectangle>(shape);
                copy && copy != rectangle)
                offsets.push_back({copy->rectangle().origin.x - rectangle->rectangle().origin.x,
                                   copy->rectangle().origin.y - rectangle->rectangle().origin.y,
                                   0});
        return offsets;
    }

    // The selected rectangle moved by `moved` from where it was, and its copies at `copies`
    // from it, within a thousandth of a millimetre (points of the screen, snapped).
    void expectMovedAndCopied(KRVPoint before, KRVPoint moved, const std::vector<KRVPoint>& copies)
    {
        const KRVPoint after = rectangle->rectangle().origin;
        expectPoint({after.x - before.x, after.y - before.y, 0}, moved, 1e-3);
        const auto offsets = copiesOffsets();
        // Ends this helper when the counts differ, so the loop below does not index past the
        // shorter list. The calling test goes on.
        ASSERT_EQ(offsets.size(), copies.size());
        for (std::size_t i = 0; i < offsets.size(); ++i)
            expectPoint(offsets[i], copies[i], 1e-3);
    }

    tralm::test::UserDefaultsGuard defaults;
    // Members are initialised in the order of their declaration and before the constructor body,
    // so this reads the current command before the body replaces it with the tool.
    std::shared_ptr<KRVCommand> kept = appCommands().currentCommand();
    std::shared_ptr<KRVMoveByMouseCommand> tool = std::make_shared<KRVMoveByMouseCommand>();
    viewtest::ShownView shown;
    pf::ScriptedEvents scripted;
    KRVPoint origin;
    std::shared_ptr<KRVRectangle> rectangle;
};

TEST(MoveByMouse, TheGestureDecidesBetweenAMoveAndACopy)
{
    // `moved` is the way of the selected rectangle itself and `copies` are offsets from it, so a
    // row that copies expects a move of zero.
    const struct {
        const char* name;
        quint64 pressFlags;
        // With a drag the start is the release, not the press. The release at (10, 0) and the last
        // click at (30, 20) give a move of (20, 20), where the plain click at (0, 0) gives (30,
        // 20).
        bool dragFirst;
        quint64 lastClickFlags;
        KRVPoint moved;
        std::vector<KRVPoint> copies;
    } rows[] = {
        {"click, move, click moves by the way between the clicks", 0, false, 0, {30, 20, 0}, {}},
        {"a drag draws nothing and its release is the start", 0, true, 0, {20, 20, 0}, {}},
        {"Option at the first press leaves a copy",
         pf::AlternateKeyMask,
         false,
         0,
         {0, 0, 0},
         {{30, 20, 0}}},
        {"Option at the last click leaves a copy",
         0,
         false,
         pf::AlternateKeyMask,
         {0, 0, 0},
         {{30, 20, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MoveByMouseSheet sheet;
        const KRVPoint before = sheet.rectangle->rectangle().origin;
        if (row.dragFirst) {
            sheet.shown.queue(EventType::LeftMouseDragged, sheet.at(5, 0));
            sheet.shown.queue(EventType::LeftMouseUp, sheet.at(10, 0));
        } else {
            // A press and release at one point is a click and fixes the start there.
            sheet.shown.queue(EventType::LeftMouseUp, sheet.at(0, 0));
        }
        sheet.shown.queue(EventType::MouseMoved, sheet.at(15, 10));
        // The last click carries its flags on both the press and the release, separately from
        // those of the first press.
        sheet.shown.queue(EventType::LeftMouseDown, sheet.at(30, 20), row.lastClickFlags);
        sheet.shown.queue(EventType::LeftMouseUp, sheet.at(30, 20), row.lastClickFlags);
        // The first press is passed in directly although it comes first in time; the queue holds
        // just what follows it.
        sheet.run(sheet.shown.event(EventType::LeftMouseDown, sheet.at(0, 0), row.pressFlags));

        sheet.expectMovedAndCopied(before, row.moved, row.copies);
    }
}

TEST(MoveByMouse, TheContextMenuKeepsOnePartOfTheVectorOrCopiesInARow)
{
    // The vector is (10, 5) in each row. The vertical item drops its x and leaves (0, 5), the
    // horizontal one drops its y and leaves (10, 0). Copies in a row stand at multiples of it:
    // with a count of 3 at (10, 5), (20, 10) and (30, 15).
    const struct {
        const char* name;
        const char* item;
        // Null where the item asks for no count; then no dialog answer is queued.
        const char* times;
        KRVPoint moved;
        std::vector<KRVPoint> copies;
    } rows[] = {
        {"vertical only", "reflectOnlyVirticalValue", nullptr, {0, 5, 0}, {}},
        {"horizontal only", "reflectOnlyHorizontalValue", nullptr, {10, 0, 0}, {}},
        {"a copy", "copy", nullptr, {0, 0, 0}, {{10, 5, 0}}},
        {"a copy 5 mm above", "copyWithReflectOnlyVirticalValue", nullptr, {0, 0, 0}, {{0, 5, 0}}},
        {"three copies in a row",
         "pluralCopy",
         "3",
         {0, 0, 0},
         {{10, 5, 0}, {20, 10, 0}, {30, 15, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MoveByMouseSheet sheet;
        const KRVPoint before = sheet.rectangle->rectangle().origin;
        // Has to be connected before the run, since the menu opens inside it. Being declared after
        // the sheet, the choice is destroyed first, while the tool still exists.
        MenuChoice choice(*sheet.tool->commandContextMenu(&sheet.shown.view()),
                          QString::fromLatin1(row.item));
        movetest::DialogAnswers answers;
        if (row.times)
            answers.answers.push_back([&](KRVModalPaletteController&) {
                auto& times =
                    KRVRequestTimesPaletteController::sharedRequestTimesPaletteController();
                times.timesField().setText(QString::fromLatin1(row.times));
                times.okButton().click();
            });
        sheet.shown.queue(EventType::LeftMouseUp, sheet.at(0, 0));
        sheet.shown.queue(EventType::MouseMoved, sheet.at(10, 5));
        // Opens the context menu. No second left click is queued, so the chosen item itself has to
        // end the pick, with the pointer's place as the end point.
        sheet.shown.queue(EventType::RightMouseDown, sheet.at(10, 5));
        sheet.run(sheet.shown.event(EventType::LeftMouseDown, sheet.at(0, 0)));

        EXPECT_EQ(pf::EventPump::shared().queuedCount(), 0) << "the menu ended the pick";
        sheet.expectMovedAndCopied(before, row.moved, row.copies);
        if (!row.copies.empty()) {
            // A single undo has to remove all the copies, three of them in the last row.
            sheet.shown.undo().undo();
            EXPECT_TRUE(sheet.copiesOffsets().empty()) << "the copies came in one step";
        }
    }
}

// A count of 0 once handed an empty list on, which emptied the selection.
TEST(MoveByMouse, NoCopiesChangeNothing)
{
    MoveByMouseSheet sheet;
    // With this default on, newly made shapes become the selection, so a run that makes none is
    // the case in which the selection could be lost.
    pf::UserDefaults::standardUserDefaults().setObject(true,
                                                       QStringLiteral("isSelectedOnCreateShape"));
    // Clears what the setup registered, so that canUndo() at the end speaks for the tool alone.
    // The undo group that run() opens and closes with nothing in it must not count as a step
    // either.
    sheet.shown.undo().removeAllActions();
    MenuChoice choice(*sheet.tool->commandContextMenu(&sheet.shown.view()),
                      QStringLiteral("pluralCopy"));
    movetest::DialogAnswers answers;
    answers.answers.push_back([](KRVModalPaletteController&) {
        auto& times = KRVRequestTimesPaletteController::sharedRequestTimesPaletteController();
        times.timesField().setText(QStringLiteral("0"));
        times.okButton().click();
    });
    sheet.shown.queue(EventType::LeftMouseUp, sheet.at(0, 0));
    sheet.shown.queue(EventType::RightMouseDown, sheet.at(10, 5));
    sheet.run(sheet.shown.event(EventType::LeftMouseDown, sheet.at(0, 0)));

    EXPECT_EQ(sheet.shown.section->shapes().size(), 1u);
    EXPECT_EQ(sheet.shown.view().selectManager()->countOfSelectedShapes(), 1u);
    EXPECT_FALSE(sheet.shown.undo().canUndo());
}

TEST(MoveByMouse, TheCopyCountTakesWholeNumbersUpTo999)
{
    auto& times = KRVRequestTimesPaletteController::sharedRequestTimesPaletteController();
    const struct {
        const char* typed;
        // An accepted count is itself the result of the modal run. A negative value here marks a
        // count that must be refused and is not compared with the result.
        long code;
    } rows[] = {{"999", 999}, {"0", 0},    {"1000", -2}, {"100000000", -2},
                {"-1", -2},   {"2.5", -2}, {"x", -2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        movetest::DialogAnswers answers;
        bool upAfterOK = false;
        answers.answers.push_back([&](KRVModalPaletteController& palette) {
            times.timesField().setText(QString::fromLatin1(row.typed));
            times.okButton().click();
            // Read inside the answer, right after the click, because once runModal() has returned
            // the palette is down in either case.
            upAfterOK = palette.isRunning();
        });
        const long code = times.runModal();
        if (row.code >= 0) {
            EXPECT_FALSE(upAfterOK);
            EXPECT_EQ(code, row.code);
        } else {
            EXPECT_TRUE(upAfterOK) << "a refused count keeps the dialog up";
        }
    }
}

TEST(MoveByMouse, ReturnInTheCopyCountIsOK)
{
    auto& times = KRVRequestTimesPaletteController::sharedRequestTimesPaletteController();
    movetest::DialogAnswers answers;
    answers.answers.push_back([&](KRVModalPaletteController&) {
        times.timesField().setText(QStringLiteral("4"));
        // The key is sent to the field and the OK button is not touched, so the result 4 shows
        // that Return confirms the count.
        QTest::keyClick(&times.timesField(), Qt::Key_Return);
    });
    EXPECT_EQ(times.runModal(), 4);
}

TEST(MoveByMouse, WithoutASelectionItBeeps)
{
    // No later events are queued, so the tool has to notice the empty selection and return without
    // waiting for a second point.
    movetest::MoveDocument doc;
    KRVMoveByMouseCommand tool;
    commandtest::BeepCounter counter;
    const pf::Event press = doc.press({0, 0, 0});
    doc.run(tool, &press);
    EXPECT_EQ(counter.beeps, 1);
}

// The element-selection rectangle left on screen: only what lies inside it moves.
TEST(MoveByMouse, AnElementRectangleMovesOnlyThePartsInsideIt)
{
    // A corner moves when it lies inside `around`. In the first row that covers 8 to 12 on both
    // axes and holds just (10, 10), which goes to (13, 12). The shape is then no rectangle any
    // more and a polygon takes its place. In the second row both right corners move by 5 and the
    // width grows from 10 to 15.
    const struct {
        const char* name;
        KRVRect around;
        KRVPoint end;
        bool staysARectangle;
        std::vector<KRVPoint> points;
    } rows[] = {
        {"one corner: a polygon with that corner moved",
         {{8, 8, 0}, {4, 4}},
         {3, 2, 0},
         false,
         {{0, 0, 0}, {0, 10, 0}, {13, 12, 0}, {10, 0, 0}}},
        {"the two right corners, moved across: a wider rectangle",
         {{8, -2, 0}, {4, 14}},
         {5, 0, 0},
         true,
         {{0, 0, 0}, {0, 10, 0}, {15, 10, 0}, {15, 0, 0}}},
        {"all four corners: moved whole",
         {{-2, -2, 0}, {14, 14}},
         {5, 3, 0},
         true,
         {{5, 3, 0}, {5, 13, 0}, {15, 13, 0}, {15, 3, 0}}},
    };
    // New shapes are not selected on their own: the move keeps the selection whole.
    tralm::test::UserDefaultsGuard defaults;
    pf::UserDefaults::standardUserDefaults().setObject(false,
                                                       QStringLiteral("isSelectedOnCreateShape"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        movetest::MoveDocument doc;
        const auto rectangle = doc.addRectangle({{0, 0, 0}, {10, 10}});
        doc.select({rectangle});
        doc.moving.keepElementRect(row.around);
        // The view reports this as the end of the pick. The press below is at (0, 0), so the end
        // point is also the vector of the move.
        doc.moving.end = row.end;
        const auto tool = movetest::registeredTool<KRVMoveByMouseCommand>("moveByMouse");
        ASSERT_TRUE(tool);
        const pf::Event press = doc.press({0, 0, 0});
        doc.run(*tool, &press);

        EXPECT_FALSE(doc.moving.timerDoing) << "the rectangle leaves the screen";
        const auto shapes = doc.section->shapes();
        // A polygon made from the rectangle has to replace it, not be added beside it.
        ASSERT_EQ(shapes.size(), 1u);
        const auto& moved = shapes.front();
        EXPECT_EQ(std::dynamic_pointer_cast<KRVRectangle>(moved) != nullptr, row.staysARectangle);
        EXPECT_EQ(doc.selection(), (std::vector<std::shared_ptr<KRVShape>>{moved}))
            << "what took the rectangle's place is selected in its place";
        // A rectangle gives its corners through p(). For a polygon this list is emptied and filled
        // again from the outline, which must be closed to stand for the same shape.
        std::vector<KRVPoint> points(moved->p().begin(), moved->p().end());
        if (const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(moved)) {
            EXPECT_TRUE(polygon->outLine()->isPathClosed());
            points.clear();
            for (unsigned long i = 0; i < polygon->outLine()->count(); ++i)
                points.push_back(polygon->outLine()->pointAtIndex(i));
        }
        movetest::expectSamePoints(points, row.points);
    }
}

} // namespace
