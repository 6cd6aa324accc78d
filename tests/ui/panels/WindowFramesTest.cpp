/*
 * Checks that panel and palette windows remember their frames in the standard user defaults. One
 * test moves and sizes a panel, waits for the frame to be stored, destroys the panel and expects a
 * new one of the same name to take up that frame. The other walks through the shared controllers
 * and compares the frame name registered for each window with the expected one.
 */
#include "commands/core/KRVToolPanelController.h"
#include "platform/UserDefaults.h"
#include "platform/WindowFrameAutosave.h"
#include "support/UserDefaultsGuard.h"
#include "ui/controls/KRVPanel.h"
#include "ui/palettes/KRVGLOperationPaletteController.h"
#include "ui/palettes/KRVMovePaletteController.h"
#include "ui/palettes/KRVRectangleCreatePaletteController.h"
#include "ui/palettes/KRVRectangleEditPaletteController.h"
#include "ui/palettes/KRVSplitShapesPaletteController.h"
#include "ui/panels/KRVHatchItemEditNibController.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "ui/panels/KRVLayerPanelController.h"
#include "ui/panels/KRVPanelController.h"
#include "ui/panels/KRVShortCutKeyEditPaletteController.h"
#include "ui/panels/KRVUserDefaultsPanelController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The fault: panels and palettes opened where the program's defaults put them after every
// restart. A panel the user moved and sized comes back there when it is made again.
TEST(WindowFrames, APanelMovedAndSizedComesBackThereWhenMadeAgain)
{
    // Declared first, so it is destroyed last, after the panels that work with the same standard
    // defaults.
    tralm::test::UserDefaultsGuard guard;
    const QString name = QStringLiteral("KRVWindowFramesTestPanel");
    // The available area leaves out space the desktop reserves, such as a task bar, so the window
    // is not asked to sit beneath it.
    const QPoint place =
        QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(64, 48);
    const QString key = pf::frameAutosaveKey(name);
    {
        // The inner scope destroys the first panel before the second is made, so the frame can
        // come back only by way of the defaults.
        KRVPanelController panel(QStringLiteral("Test"), name);
        panel.showWindow();
        panel.window().move(place);
        panel.window().resize(280, 190);
        // The stored form is x, y, width and height parted by spaces: with the available area
        // starting at 0, 0 it is "64 48 280 190".
        const QString expected = QStringLiteral("%1 %2 280 190").arg(place.x()).arg(place.y());
        // Moves and resizes may arrive as later events, so qWaitFor keeps the event loop running
        // until the text matches or its time runs out.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return pf::UserDefaults::standardUserDefaults().stringForKey(key) == expected;
        })) << pf::UserDefaults::standardUserDefaults().stringForKey(key).toStdString();
        panel.close();
    }
    ASSERT_TRUE(pf::UserDefaults::standardUserDefaults().synchronize());
    KRVPanelController again(QStringLiteral("Test"), name);
    // The new panel has not been shown, so the frame must already be applied when its constructor
    // returns.
    EXPECT_EQ(again.window().pos(), place);
    EXPECT_EQ(again.window().size(), QSize(280, 190));
}

// Every window given a frame name keeps its frame under it; the create and split palettes,
// which have none, keep nothing.
TEST(WindowFrames, TheWindowsKeepTheirFramesUnderTheirOwnNames)
{
    tralm::test::UserDefaultsGuard guard;
    const struct {
        const char* name;
        // A function rather than a reference, so a shared controller is asked for when its row is
        // reached. The lambdas name the return type because a deduced one would be a QWidget by
        // value, which cannot be copied.
        std::function<QWidget&()> window;
    } rows[] = {
        {"KRVToolPanel",
         []() -> QWidget& { return KRVToolPanelController::sharedToolPanelController().window(); }},
        {"KRVInspectorPanel",
         []() -> QWidget& {
             return KRVInspectorPanelController::sharedInspectorPanelController().window();
         }},
        {"KRVLayerPanel",
         []() -> QWidget& {
             return KRVLayerPanelController::sharedLayerPanelController().window();
         }},
        {"KRVMovePalette",
         []() -> QWidget& {
             return KRVMovePaletteController::sharedMovePaletteController().window();
         }},
        {"KRVGLOperationPalette",
         []() -> QWidget& {
             return KRVGLOperationPaletteController::sharedGLOperationPaletteController().window();
         }},
        {"KRVRectangleEditPalette",
         []() -> QWidget& {
             return KRVRectangleEditPaletteController::sharedRectangleEditPaletteController()
                 .window();
         }},
        {"KRVHatchItemEditPalette",
         []() -> QWidget& {
             return KRVHatchItemEditNibController::sharedHatchItemEditNibController().window();
         }},
        {"KRVShortCutKeyEditPalette",
         []() -> QWidget& {
             return KRVShortCutKeyEditPaletteController::sharedShortCutKeyEditPaletteController()
                 .window();
         }},
        {"KRVUserDefaultsPanel",
         []() -> QWidget& {
             return KRVUserDefaultsPanelController::sharedUserDefaultsPanelController().window();
         }},
        {"",
         []() -> QWidget& {
             return KRVRectangleCreatePaletteController::sharedRectangleCreatePaletteController()
                 .window();
         }},
        {"",
         []() -> QWidget& {
             return KRVSplitShapesPaletteController::sharedSplitShapesPaletteController().window();
         }},
    };
    for (const auto& row : rows) {
        QWidget& window = row.window();
        // The trace uses the window's own object name, since the last two rows expect the same
        // frame name and could not be told apart by it.
        SCOPED_TRACE(window.objectName().toStdString());
        EXPECT_EQ(pf::frameAutosaveName(window), QString::fromLatin1(row.name));
    }
}

} // namespace
