/*
 * Runs the view commands on a shown view and checks the zoom factor, the visible rectangle and the
 * layer flags that result. Mouse tools are driven by scripted events: the fixture queues a drag
 * and a release, then hands the press to the command, which takes the rest from the queue. The
 * event pump is shared, so the fixture empties it after each test. A final test looks the commands
 * up by name in the application's command manager.
 */
#include "../../view/ShownViewFixture.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/view/KRVGrabHandMoveViewCommand.h"
#include "commands/view/KRVLayerDisplayCommands.h"
#include "commands/view/KRVViewZoomCommands.h"
#include "platform/NotificationCenter.h"
#include "view/KRVSelectManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using pf::EventType;
using viewtest::ShownView;

struct ViewCommands : ::testing::Test {
    // Starts at zoom 1 with the point (2000, 2000) in the centre, which is where the expected
    // values below come from.
    ViewCommands() { shown.showAt(1, {2000, 2000}); }
    ~ViewCommands() override
    {
        // Events that a command left unread would otherwise be taken by the next test's tool.
        pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
    }

    // The tool runs from a press at `from` through a drag to a release at `to`.
    void dragWith(KRVCommand& command, NSPoint from, NSPoint to)
    {
        // The drag and the release are queued before the command is called, because the command
        // handles the whole gesture before it returns. The press is passed directly and not
        // queued.
        const pf::ScriptedEvents scripted;
        shown.queue(EventType::LeftMouseDragged, to);
        shown.queue(EventType::LeftMouseUp, to);
        const pf::Event press = shown.event(EventType::LeftMouseDown, from);
        command.actionCommandWithEvent(&press, &shown.view());
    }

    ShownView shown;
};

// Compares the centres and then asks for only one matching side, since the view and the rectangle
// seldom have the same proportions. For example, an 11 by 11 rectangle in a view twice as wide as
// high shows as 22 by 11, so only the heights agree.
void expectShows(const NSRect& visible, const NSRect& rect)
{
    EXPECT_NEAR(visible.origin.x + visible.size.width / 2, rect.origin.x + rect.size.width / 2,
                1e-3);
    EXPECT_NEAR(visible.origin.y + visible.size.height / 2, rect.origin.y + rect.size.height / 2,
                1e-3);
    EXPECT_TRUE(std::fabs(visible.size.width - rect.size.width) < 1e-2 ||
                std::fabs(visible.size.height - rect.size.height) < 1e-2)
        << "the rect fills the view along one side";
}

// Both sides have to exceed 10. A drag of 10 by 50 fails on its width and a click has no size, so
// the zoom stays at 1; 11 by 11 is the first square of whole points to pass.
TEST_F(ViewCommands, ZoomInFitsOnlyARectMoreThanTenPointsEachWay)
{
    KRVViewZoomUpCommand zoomUp;
    dragWith(zoomUp, {2000, 2000}, {2010, 2050});
    EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), 1) << "10 points is not more than 10";
    dragWith(zoomUp, {2000, 2000}, {2000, 2000});
    EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), 1);

    dragWith(zoomUp, {2000, 2000}, {2011, 2011});
    expectShows(shown.view().visibleRect(), {{2000, 2000}, {11, 11}});
    // Fitting 11 points makes the zoom the view's limiting side divided by 11, so a factor above
    // 30 means that side is longer than 330 points.
    EXPECT_GT(shown.tab().zoomFactor(), 30);
}

// A press and release at one point count as a click. The zoom goes from 1 to one third, so three
// times the width is visible, while the centre stays at (2000, 2000).
TEST_F(ViewCommands, AZoomOutClickShowsThreeTimesAsMuchAboutThePoint)
{
    KRVViewZoomDownCommand zoomDown;
    const NSRect before = shown.view().visibleRect();
    dragWith(zoomDown, shown.centre(), shown.centre());
    EXPECT_NEAR(shown.tab().zoomFactor(), 1.0 / 3, 1e-6) << "the band is in single precision";
    const NSRect after = shown.view().visibleRect();
    EXPECT_NEAR(after.size.width, 3 * before.size.width, 1e-3);
    EXPECT_NEAR(shown.centre().x, 2000, 1e-3);
    EXPECT_NEAR(shown.centre().y, 2000, 1e-3);
}

TEST_F(ViewCommands, ActualSizeReturnsToZoomOneAboutTheCentre)
{
    // Starts from zoom 4 and an uneven centre, so that a command which also moved the view would
    // be noticed.
    shown.showAt(4, {2345, 1789});
    KRVEqualisedZoomFactorCommand actualSize;
    actualSize.actionCommandWithEvent(nullptr, &shown.view());
    EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), 1);
    EXPECT_NEAR(shown.centre().x, 2345, 1e-6);
    EXPECT_NEAR(shown.centre().y, 1789, 1e-6);
}

// Runs the fit first with nothing selected, which must leave the zoom alone, and then with one
// shape. The paper fit starts from the zoom this leaves behind, so it also shows that the result
// does not depend on the starting zoom.
TEST_F(ViewCommands, FitsThePaperAndTheSelectionButNotAnEmptySelection)
{
    KRVViewFitToSelectShapesCommand fitSelection;
    fitSelection.actionCommandWithEvent(nullptr, &shown.view());
    EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), 1) << "nothing selected";

    auto shape = RectShape::make({{10, 10, 0}, {40, 20}}, shown.layers[0]);
    shape->setSectionItem(shown.section);
    shown.section->addShapes({shape});
    shown.view().selectManager()->replaceSelectedShapes({shape});
    // Its drawing bounds at the zoom the command ran at.
    const NSRect bounds = shape->drawingBounds();
    fitSelection.actionCommandWithEvent(nullptr, &shown.view());
    expectShows(shown.view().visibleRect(), bounds);

    KRVViewFitToPaperRectCommand fitPaper;
    fitPaper.actionCommandWithEvent(nullptr, &shown.view());
    expectShows(shown.view().visibleRect(), viewtest::shownPaper);
}

// The sheet follows the pointer, so the centre moves the opposite way: a drag of +40 and -30 takes
// it from (2000, 2000) to (1960, 2030).
TEST_F(ViewCommands, TheHandDragsTheSheetAlongAndLeavesTheDraggingState)
{
    KRVGrabHandMoveViewCommand hand;
    dragWith(hand, {2000, 2000}, {2040, 1970});
    EXPECT_NEAR(shown.centre().x, 1960, 1e-9);
    EXPECT_NEAR(shown.centre().y, 2030, 1e-9);
    EXPECT_FALSE(shown.view().isDragging());
}

// The commands run in turn on the same three layers, so each starts from the flags the one before
// left. They set visibility and editing together: the second makes the hidden layers visible again
// while it limits editing to the middle one.
TEST_F(ViewCommands, LayerDisplayCommandsSetEveryLayersFlags)
{
    shown.general->layerManager()->setCurrentLayerItemIndex(1);
    int managerPosts = 0;
    // Serves only as the identity under which the callback is registered and later removed.
    const QObject observer;
    pf::NotificationCenter::defaultCenter().addObserver(
        &observer, KRVLayerItemValueDidChangeNotification,
        pf::ObjectId(shown.general->layerManager().get()), [&](const auto&) { ++managerPosts; });

    struct Expected {
        bool visible[3];
        bool editable[3];
    };
    const auto expectLayers = [&](const Expected& expected) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown.layers[i]->isVisible(), expected.visible[i]);
            EXPECT_EQ(shown.layers[i]->isEditable(), expected.editable[i]);
        }
    };

    KRVDisplayOnlyCurrentLayerCommand displayOnly;
    displayOnly.actionCommandWithEvent(nullptr, &shown.view());
    expectLayers({{false, true, false}, {true, true, true}});

    KRVEditOnlyCurrentLayerCommand editOnly;
    editOnly.actionCommandWithEvent(nullptr, &shown.view());
    expectLayers({{true, true, true}, {false, true, false}});

    KRVDisplayAllLayerCommand displayAll;
    displayAll.actionCommandWithEvent(nullptr, &shown.view());
    expectLayers({{true, true, true}, {true, true, true}});
    // One post per command, although each command goes through three layers.
    EXPECT_EQ(managerPosts, 3);
    EXPECT_FALSE(shown.undo().canUndo()) << "no undo for display flags";
    // The callback refers to a local counter, so it has to be removed before this function
    // returns.
    pf::NotificationCenter::defaultCenter().removeObserver(&observer);
}

// Pairs the names used to look commands up with the class names they report, so renaming either
// side alone makes a row fail.
TEST(ViewCommandRegistry, TheBundleListMakesEachViewCommand)
{
    KRVCommandManager& commands = KRVAppDelegate::sharedAppDelegate().commandManager();
    const struct {
        const char* name;
        const char* className;
    } rows[] = {
        {"viewZoomUp", "KRVViewZoomUpCommand"},
        {"viewZoomDown", "KRVViewZoomDownCommand"},
        {"viewFitToPaperRect", "KRVViewFitToPaperRectCommand"},
        {"viewFitToSelectShapes", "KRVViewFitToSelectShapesCommand"},
        {"equalisedZoomFactor", "KRVEqualisedZoomFactorCommand"},
        {"grabHandMoveView", "KRVGrabHandMoveViewCommand"},
        {"grabHandMoveViewOnOtherMouse", "KRVGrabHandMoveViewOnOtherMouseCommand"},
        {"testViewImage", "KRVTestViewImageCommand"},
        {"editOnlyCurrentLayer", "KRVEditOnlyCurrentLayerCommand"},
        {"displayOnlyCurrentLayer", "KRVDisplayOnlyCurrentLayerCommand"},
        {"displayAllLayer", "KRVDisplayAllLayerCommand"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<KRVCommand> command = commands.commandFromName(row.name);
        // Stops the test here, because the next line dereferences the command.
        ASSERT_TRUE(command);
        EXPECT_EQ(command->commandClassName(), QString::fromLatin1(row.className));
    }
}

} // namespace
