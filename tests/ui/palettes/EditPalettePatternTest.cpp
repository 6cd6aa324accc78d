#include "EditPaletteFixture.h"

#include "platform/Alert.h"
#include "shapes/KRVArc.h"
#include "support/PointExpectations.h"
#include "ui/controls/KRVFieldActions.h"
#include "ui/controls/KRVPanel.h"
#include "ui/palettes/KRVArcEditPaletteController.h"
#include "ui/palettes/KRVRectangleEditPaletteController.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

namespace {

using EditPalettePatternTest = EditPaletteFixture;

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::shared_ptr<KRVArc> arc(KRVPoint centre, KRVPoint start, KRVPoint end)
{
    auto shape = std::make_shared<KRVArc>();
    shape->setCenterOPoint(centre);
    shape->setStartOPoint(start);
    shape->setEndOPoint(end);
    return shape;
}

const QString widthKey = QStringLiteral("rectWidth");

} // namespace

TEST_F(EditPalettePatternTest, SingleOKWithoutChangeStillSetsEveryKey)
{
    // The end point lies further out than the start: setting the radius (measured at the
    // start) brings it in, which only happens when OK sets every key.
    const auto shape = arc({0, 0, 0}, {10, 0, 0}, {0, 12, 0});
    place({shape});
    edit([](KRVEditPaletteController& palette) {
        EXPECT_TRUE(palette.tickBoxForKey(QStringLiteral("radius"))->isHidden());
        palette.buttonAction(KRVEditPaletteController::Button::OK);
    });
    expectPoint(shape->endOPoint(), {0, 10, 0}, 1e-9);
    EXPECT_TRUE(undo().canUndo());
}

// A palette opened with the keyboard where it was when the palette last closed, and its text
// not selected: each run starts on the first field (the arc's has no anchor picker before it)
// with its text selected, so that what the user types replaces the value.
TEST_F(EditPalettePatternTest, EachRunStartsOnTheFirstFieldReadyToBeTypedOver)
{
    place({arc({12, 0, 0}, {22, 0, 0}, {12, 10, 0})});
    for (const char* run : {"the first run", "the run after the radius was edited"}) {
        SCOPED_TRACE(run);
        edit([&](KRVEditPaletteController& palette) {
            KRVRealTextField* centreX = palette.fieldForKey(QStringLiteral("centerXCoodinate"));
            ASSERT_TRUE(centreX);
            EXPECT_EQ(palette.window().focusWidget(), centreX);
            EXPECT_EQ(centreX->text(), QStringLiteral("12"));
            EXPECT_EQ(centreX->selectedText(), centreX->text());
            palette.fieldForKey(QStringLiteral("radius"))->setFocus();
            palette.buttonAction(KRVEditPaletteController::Button::Cancel);
        });
    }
}

TEST_F(EditPalettePatternTest, PluralOKWithNothingTickedChangesNoValue)
{
    const auto first = rectangle({{0, 0, 0}, {100, 50}});
    const auto second = rectangle({{200, 0, 0}, {30, 20}}, 15);
    place({first, second});
    edit([](KRVEditPaletteController& palette) {
        EXPECT_TRUE(palette.plural());
        EXPECT_FALSE(palette.tickBoxForKey(widthKey)->isHidden());
        EXPECT_FALSE(palette.fieldForKey(widthKey)->isEnabled());
        type(palette, widthKey, QStringLiteral("77"));
        palette.buttonAction(KRVEditPaletteController::Button::OK);
    });
    EXPECT_EQ(first->rectangle(), (KRVRect{{0, 0, 0}, {100, 50}}));
    // The turned one is rebuilt about its anchor: the same within rounding.
    expectPoint(second->rectangle().origin, {200, 0, 0}, 1e-9);
    EXPECT_NEAR(second->rectangle().size.width, 30, 1e-9);
    EXPECT_NEAR(second->rectangle().size.height, 20, 1e-9);
    EXPECT_EQ(second->rotationAngle(), 15);
}

TEST_F(EditPalettePatternTest, CancelAndEveryOtherWayOutLeaveTheDocumentAsBefore)
{
    const auto send = [](int key) {
        return [key](KRVEditPaletteController& palette) {
            type(palette, widthKey, QStringLiteral("70"));
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&palette.window(), &press);
        };
    };
    const struct {
        const char* way;
        Script user;
    } cases[] = {{"Cancel",
                  [](KRVEditPaletteController& palette) {
                      type(palette, widthKey, QStringLiteral("70"));
                      palette.buttonAction(KRVEditPaletteController::Button::Cancel);
                  }},
                 {"Escape", send(Qt::Key_Escape)},
                 {"close box",
                  [](KRVEditPaletteController& palette) {
                      type(palette, widthKey, QStringLiteral("70"));
                      palette.window().close();
                  }},
                 {"no button", [](KRVEditPaletteController& palette) {
                      type(palette, widthKey, QStringLiteral("70"));
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const auto shape = rectangle({{0, 0, 0}, {100, 50}});
        place({shape});
        edit(c.user);
        auto& palette = KRVRectangleEditPaletteController::sharedRectangleEditPaletteController();
        EXPECT_FALSE(palette.isRunning());
        EXPECT_FALSE(palette.window().isVisible());
        EXPECT_EQ(shape->rectangle(), (KRVRect{{0, 0, 0}, {100, 50}}));
        EXPECT_TRUE(undo().isUndoRegistrationEnabled());
        EXPECT_FALSE(undo().canUndo());
        // A later edit of the document can be undone.
        shape->setRectangle({{5, 0, 0}, {100, 50}});
        undo().endEventGroup();
        ASSERT_TRUE(undo().canUndo());
        undo().undo();
        EXPECT_EQ(shape->rectangle().origin.x, 0);
        undo().removeAllActions();
    }
}

TEST_F(EditPalettePatternTest, RejectedTextHoldsOKBackUntilMendedAndCancelClosesAllTheSame)
{
    const auto shape = rectangle({{0, 0, 0}, {100, 50}});
    place({shape});
    for (const bool mend : {true, false}) {
        SCOPED_TRACE(mend ? "mended, then OK" : "Cancel");
        edit([mend](KRVEditPaletteController& palette) {
            palette.window().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&palette.window()));
            KRVRealTextField* field = palette.fieldForKey(widthKey);
            field->setFocus();
            field->setText(QStringLiteral("abc"));
            palette.buttonAction(KRVEditPaletteController::Button::OK);
            EXPECT_TRUE(palette.isRunning());
            EXPECT_TRUE(palette.isUndoRegistrationPaused());
            if (mend) {
                field->setText(QStringLiteral("60"));
                palette.buttonAction(KRVEditPaletteController::Button::OK);
            } else {
                palette.buttonAction(KRVEditPaletteController::Button::Cancel);
                EXPECT_EQ(field->text(), QStringLiteral("60")) << "the refused text is dropped";
            }
            EXPECT_FALSE(palette.isRunning());
        });
        EXPECT_EQ(shape->rectangle().size.width, 60);
    }
}

TEST_F(EditPalettePatternTest, EmptiedFieldBeepsAndShowsItsValueAgain)
{
    int beeps = 0;
    const pf::BeepHook previous = pf::setBeepHook([&beeps] { ++beeps; });
    const auto shape = rectangle({{0, 0, 0}, {100, 50}});
    place({shape});
    edit([&beeps](KRVEditPaletteController& palette) {
        palette.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&palette.window()));
        KRVRealTextField* field = palette.fieldForKey(widthKey);
        field->setText(QString());
        EXPECT_TRUE(field->textShouldEndEditing());
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(field->text(), QString());
        EXPECT_TRUE(waitFor([field] { return field->text() == QStringLiteral("100"); }));
        palette.buttonAction(KRVEditPaletteController::Button::Cancel);
    });
    pf::setBeepHook(previous);
}

TEST_F(EditPalettePatternTest, OpenDrawerReopensShortlyAfterThePaletteIsActiveAgain)
{
    auto& palette = KRVArcEditPaletteController::sharedArcEditPaletteController();
    palette.window().show();
    palette.openSender();
    palette.windowDidResignKey();
    EXPECT_FALSE(palette.isDrawerOpen());
    EXPECT_EQ(palette.drawerState(), KRVPaletteDrawer::DrawerOpen);
    palette.windowDidBecomeKey();
    EXPECT_FALSE(palette.isDrawerOpen());
    EXPECT_TRUE(palette.isDrawerReopenPending());
    EXPECT_TRUE(waitFor([&palette] { return palette.isDrawerOpen(); }));
    palette.toggleBottomDrawer();
    palette.windowDidResignKey();
    palette.windowDidBecomeKey();
    EXPECT_FALSE(palette.isDrawerReopenPending());
    palette.window().hide();
}

TEST_F(EditPalettePatternTest, OneUndoAfterAPluralOKRestoresEveryShape)
{
    const auto first = rectangle({{0, 0, 0}, {100, 50}});
    const auto second = rectangle({{200, 0, 0}, {30, 20}}, 15);
    place({first, second});
    edit([](KRVEditPaletteController& palette) {
        tick(palette, widthKey);
        EXPECT_TRUE(palette.fieldForKey(widthKey)->isEnabled());
        type(palette, widthKey, QStringLiteral("60"));
        palette.buttonAction(KRVEditPaletteController::Button::OK);
    });
    EXPECT_EQ(first->rectangle().size.width, 60);
    EXPECT_NEAR(second->rectangle().size.width, 60, 1e-9);
    undo().undo();
    EXPECT_EQ(first->rectangle(), (KRVRect{{0, 0, 0}, {100, 50}}));
    EXPECT_EQ(second->rectangle(), (KRVRect{{200, 0, 0}, {30, 20}}));
    EXPECT_EQ(second->rotationAngle(), 15);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(EditPalettePatternTest, ShapesOfDifferentClassesOpenNothing)
{
    place({rectangle({{0, 0, 0}, {10, 10}}), arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0})});
    edit({});
    EXPECT_EQ(runs, 0);
}

// The number-field actions reach the user in every number field of a palette: as items of its
// context menu and as short-cuts while it is edited.
TEST_F(EditPalettePatternTest, NumberFieldItemsAndShortCutsActOnTheFieldEdited)
{
    place({rectangle({{0, 0, 0}, {100, 50}})});
    edit([](KRVEditPaletteController& palette) {
        palette.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&palette.window()));
        KRVRealTextField* field = palette.fieldForKey(widthKey);
        const auto byItem = [field](const char* title) {
            std::unique_ptr<QMenu> menu(KRVNumberFieldContextMenu(*field));
            for (QAction* item : menu->actions())
                if (item->text() == QString::fromUtf8(title))
                    return item->trigger(), true;
            return false;
        };
        const struct {
            const char* title;
            int key;
            const char* before;
            const char* after;
        } rows[] = {
            {"Calculate", Qt::Key_Equal, "12", "=12"},
            {"Calculate", Qt::Key_Equal, "=12", "12"},
            {"Change Sign", Qt::Key_Minus, "12", "-12"},
            {"Change Sign", Qt::Key_Minus, "-12", "12"},
        };
        for (const auto& row : rows) {
            for (const bool shortCut : {false, true}) {
                SCOPED_TRACE(std::string(row.title) + " from " + row.before +
                             (shortCut ? " by its short-cut" : " by its item"));
                field->setFocus();
                field->setText(QString::fromUtf8(row.before));
                if (shortCut)
                    QTest::keyClick(field, Qt::Key(row.key), Qt::ControlModifier);
                else
                    ASSERT_TRUE(byItem(row.title));
                EXPECT_EQ(field->text(), QString::fromUtf8(row.after));
            }
        }

        // Next Field goes where Tab goes, once the field's text is accepted.
        field->setFocus();
        field->setText(QStringLiteral("60"));
        QTest::keyClick(field, Qt::Key_Tab);
        QWidget* next = palette.window().focusWidget();
        ASSERT_NE(next, field);
        for (const bool shortCut : {false, true}) {
            SCOPED_TRACE(shortCut ? "Next Field by its short-cut" : "Next Field by its item");
            field->setFocus();
            field->setText(QStringLiteral("abc"));
            if (shortCut)
                QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
            else
                ASSERT_TRUE(byItem("Next Field"));
            EXPECT_EQ(palette.window().focusWidget(), field) << "no number: the field stays";
            field->setText(QStringLiteral("70"));
            if (shortCut)
                QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
            else
                ASSERT_TRUE(byItem("Next Field"));
            EXPECT_EQ(palette.window().focusWidget(), next);
        }
        palette.buttonAction(KRVEditPaletteController::Button::Cancel);
    });
}
