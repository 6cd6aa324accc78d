/*
 * Switches the current tool of a KRVCommandManager, by name or directly, and checks what follows:
 * the order in which the two tools are asked and told, the cursor and mouse-move setting of the
 * window, the delayed announcement, and whether a locked layer stops a run. The CommandSwitching
 * fixture has a manager of its own but registers its document with the shared document controller
 * for the length of a test. Announcements arrive through the event loop, so a test calls
 * announced() to wait for them before it trusts the count. The LockedLayer tests use fresh
 * documents and managers and look at alerts instead.
 */
#include "CommandTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "platform/Alert.h"
#include "platform/EventPump.h"
#include "platform/NotificationCenter.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSnappedPoints.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A registry of plain tools with the flags the switch looks at, each with a cursor of its own,
// and an open document with a window to fit.
class CommandSwitching : public ::testing::Test {
protected:
    CommandSwitching()
    {
        const auto entry = [](const char* name, QVariantMap flags) {
            flags.insert(QStringLiteral("className"), QStringLiteral("KRVCommand"));
            flags.insert(QStringLiteral("commandName"), QString::fromLatin1(name));
            return flags;
        };
        // An action runs as soon as it is chosen. With isTemporary as well it does not become
        // current, and with instantAction on top the windows are not touched either. The "YES" is
        // text and not a bool, and has to count as true too.
        manager.setUpCommandFromArray({
            entry("plainTool", {}),
            entry("snapTool", {{"needSnap", true}}),
            entry("highlightTool", {{"highlightType", 2}}),
            entry("temporaryAction", {{"isAction", true}, {"isTemporary", true}}),
            entry("stayingAction", {{"isAction", "YES"}}),
            entry("instantAction",
                  {{"isAction", true}, {"isTemporary", true}, {"instantAction", true}}),
        });
        // Qt numbers its cursor shapes from ArrowCursor = 0, so the six tools get shapes 0 to 5 in
        // this order, and a window's cursor tells which tool it was last fitted to.
        int shape = Qt::ArrowCursor;
        for (const char* name : {"plainTool", "snapTool", "highlightTool", "temporaryAction",
                                 "stayingAction", "instantAction"})
            tool(name)->setCommandCursor(QCursor(Qt::CursorShape(shape++)));
        doc.general->setDrawWindowController(&window);
        KRVDocumentController::sharedDocumentController().addDocument(doc.document);
    }
    ~CommandSwitching() override
    {
        // The shared controller outlives the fixture, so the document is taken out here. The
        // window is unlinked in the body because it is destroyed before doc, being declared after
        // it.
        KRVDocumentController::sharedDocumentController().removeDocument(doc.document);
        doc.general->setDrawWindowController(nullptr);
    }

    std::shared_ptr<KRVCommand> tool(const char* name) const
    {
        return manager.commandFromName(QString::fromLatin1(name));
    }
    Qt::CursorShape windowCursor() const
    {
        const auto& cursor = window.sectionTabView().documentCursor();
        // A missing cursor is reported as BlankCursor, a shape that no tool here has, so it can't
        // pass for a fitted one.
        return cursor ? cursor->shape() : Qt::BlankCursor;
    }
    // How many switches were announced, once every switch made so far has been. A call sent
    // now the way an announcement is sent (a single-shot timer of the same delay, then past
    // any gesture) comes after all of them: timers of one delay fire in the order they were
    // started and calls held for a gesture's end run in the order they came. So a switch
    // that must not be announced is checked by this later event, not by waiting a while.
    int announced()
    {
        // Runs the event loop until the later call has come, then returns the total since the
        // fixture was built, not the number of new announcements.
        bool flushed = false;
        QObject context;
        QTimer::singleShot(KRVCommandManager::currentCommandPostDelayMs, &context, [&] {
            pf::EventPump::shared().performWhenNotTracking(&context, [&] { flushed = true; });
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return flushed; }, 10000)) << "the event loop stalled";
        return m_announced;
    }
    // Reads the count without running the event loop, for use inside a tracking loop, where
    // announced() would wait for a call that is held until the gesture ends.
    int announcedSoFar() const { return m_announced; }

    KRVCommandManager manager;
    SectionDocument doc;
    KRVDrawWindowController window;

private:
    int m_announced = 0;
    // Listens to this manager alone, so switches in the application's shared manager are not
    // counted. Declared last, it is initialised when the manager and the counter already exist.
    pf::ObserverToken m_token = pf::NotificationCenter::defaultCenter().observe(
        KRVCurrentCommandDidChangeNotification, pf::ObjectId(&manager),
        [this](const pf::Notification&) { ++m_announced; });
};

TEST_F(CommandSwitching, AToolBecomesCurrentAndTheWindowsFollowIt)
{
    const struct {
        const char* name;
        bool mouseMoves;
    } rows[] = {{"plainTool", false}, {"snapTool", true}, {"highlightTool", true}};
    int switches = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        manager.changeCurrentCommandFromName(QString::fromLatin1(row.name));
        EXPECT_EQ(manager.currentCommand(), tool(row.name));
        EXPECT_EQ(windowCursor(), tool(row.name)->commandCursor()->shape());
        EXPECT_EQ(window.acceptsMouseMovedEvents(), row.mouseMoves);
        // This waits, so it comes after the other checks: tool, cursor and mouse moves must have
        // changed within the call itself.
        EXPECT_EQ(announced(), ++switches) << "announced after a moment";
    }
    manager.changeCurrentCommandFromName(QStringLiteral("highlightTool"));
    EXPECT_EQ(announced(), ++switches) << "choosing the current tool again repeats the switch";
}

TEST_F(CommandSwitching, AnActionRunsWithoutTakingOverUnlessItStays)
{
    // The snapping tool is the start because its mouse moves are on, which none of the actions ask
    // for; a window left fitted to an action would show it.
    manager.changeCurrentCommandFromName(QStringLiteral("snapTool"));
    ASSERT_EQ(announced(), 1);

    manager.changeCurrentCommandFromName(QStringLiteral("temporaryAction"));
    EXPECT_EQ(manager.currentCommand(), tool("snapTool"));
    EXPECT_EQ(windowCursor(), tool("snapTool")->commandCursor()->shape()) << "fitted back";
    EXPECT_TRUE(window.acceptsMouseMovedEvents());
    EXPECT_EQ(announced(), 1);

    manager.changeCurrentCommandFromName(QStringLiteral("stayingAction"));
    EXPECT_EQ(manager.currentCommand(), tool("stayingAction"));
    EXPECT_EQ(windowCursor(), tool("stayingAction")->commandCursor()->shape());
    EXPECT_FALSE(window.acceptsMouseMovedEvents());
    EXPECT_FALSE(tool("stayingAction")->actionDoing()) << "the run is over";
    EXPECT_EQ(announced(), 2);
}

TEST_F(CommandSwitching, AnInstantActionLeavesTheWindowsAlone)
{
    manager.changeCurrentCommandFromName(QStringLiteral("plainTool"));
    // The wait cursor belongs to neither tool involved: plainTool has the arrow and instantAction
    // the last shape given out. Fitting the window to either of them would replace it.
    window.sectionTabView().setDocumentCursor(QCursor(Qt::WaitCursor));
    manager.changeCurrentCommandFromName(QStringLiteral("instantAction"));
    EXPECT_EQ(windowCursor(), Qt::WaitCursor);
    EXPECT_EQ(manager.currentCommand(), tool("plainTool"));
}

TEST_F(CommandSwitching, AnUnknownNameChangesNothing)
{
    manager.changeCurrentCommandFromName(QStringLiteral("snapTool"));
    ASSERT_EQ(announced(), 1);
    for (const QString& name : {QStringLiteral("noSuchTool"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        manager.changeCurrentCommandFromName(name);
        EXPECT_EQ(manager.currentCommand(), tool("snapTool"));
        EXPECT_EQ(windowCursor(), tool("snapTool")->commandCursor()->shape());
        EXPECT_EQ(announced(), 1);
    }
}

// A tool without a cursor leaves every window as it is, mouse moves included.
TEST_F(CommandSwitching, AToolWithoutACursorFitsNoWindow)
{
    // Leaves mouse moves on. Fitting plainTool would turn them off, so their staying on shows that
    // a missing cursor skips the whole fit and not just the cursor.
    manager.changeCurrentCommandFromName(QStringLiteral("snapTool"));
    tool("plainTool")->setCommandCursor(std::nullopt);
    manager.changeCurrentCommandFromName(QStringLiteral("plainTool"));
    EXPECT_EQ(manager.currentCommand(), tool("plainTool"));
    EXPECT_EQ(windowCursor(), tool("snapTool")->commandCursor()->shape());
    EXPECT_TRUE(window.acceptsMouseMovedEvents());
    KRVAppDelegate::sharedAppDelegate().fitConditionToCommand(nullptr);
    EXPECT_TRUE(window.acceptsMouseMovedEvents());
}

TEST_F(CommandSwitching, TheTabsAskForMouseMovesWhileTheToolWantsThem)
{
    KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    app.mouseExitedFromTabView(&window.sectionTabView());
    EXPECT_FALSE(window.acceptsMouseMovedEvents());
    // The tab handlers look at the application's shared manager, not at the fixture's, so the
    // snapping tool is made current there and the old one is put back at the end.
    const auto kept = app.commandManager().currentCommand();
    app.commandManager().setCurrentCommand(tool("snapTool"), nullptr);
    app.mouseEnteredFromTabView(&window.sectionTabView());
    EXPECT_TRUE(window.acceptsMouseMovedEvents());
    // Leaving turns the moves off although the snapping tool is still current.
    app.mouseExitedFromTabView(&window.sectionTabView());
    EXPECT_FALSE(window.acceptsMouseMovedEvents());
    app.commandManager().setCurrentCommand(kept, nullptr);
}

// Tools chosen by name run in the view of the main window's shown tab.
TEST_F(CommandSwitching, AnActionChosenByNameRunsInTheMainWindowsView)
{
    commandtest::RecordingView view{doc.section};
    // A tool chosen by name finds its view from the shared controller's current document through
    // the window's current tab to that tab's graphic view, so all these links are set here.
    doc.section->tabViewItem()->setGraphicView(&view);
    window.setCurrentTabViewItem(doc.section->tabViewItem());
    KRVDocumentController& documents = KRVDocumentController::sharedDocumentController();
    documents.setCurrentDocument(doc.document);
    int runs = 0;
    view.onRunStart = [&] { ++runs; };

    manager.changeCurrentCommandFromName(QStringLiteral("plainTool"));
    EXPECT_EQ(runs, 0) << "a tool that is no action waits for a mouse-down";
    manager.changeCurrentCommandFromName(QStringLiteral("stayingAction"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(manager.currentCommand(), tool("stayingAction"));
    // Choosing the action ran it once; as it stayed current, this call runs it a second time.
    manager.actionCurrentCommandWithEvent(nullptr, &view);
    EXPECT_EQ(runs, 2) << "and runs again on a mouse-down";

    documents.setCurrentDocument(nullptr);
    // The view is a local of this test and the tab item was given its address, so the link is cut
    // before the view goes.
    doc.section->tabViewItem()->setGraphicView(nullptr);
}

using commandtest::ProbeTool;

// The new tool is asked and prepared and the windows fitted to it before the old tool is
// told to leave; only then is the new one current.
TEST_F(CommandSwitching, TheNewToolIsPreparedBeforeTheOldOneLeaves)
{
    std::vector<std::string> log;
    auto first = std::make_shared<ProbeTool>(&log, "first");
    auto second = std::make_shared<ProbeTool>(&log, "second");
    first->setCommandCursor(QCursor(Qt::CrossCursor));
    second->setCommandCursor(QCursor(Qt::PointingHandCursor));
    manager.setCurrentCommand(first, nullptr);
    ASSERT_EQ(announced(), 1);

    log.clear();
    // The callbacks look at the window and the manager in the middle of the switch, which a check
    // after it could not do: the old cursor is still there while the new tool prepares, and the
    // new one is already there when the old tool is told to leave.
    second->onWillBecome = [&] { EXPECT_EQ(windowCursor(), Qt::CrossCursor) << "not fitted yet"; };
    first->onWillLeave = [&] {
        EXPECT_EQ(windowCursor(), Qt::PointingHandCursor) << "fitted to the new tool";
        EXPECT_EQ(manager.currentCommand(), first) << "still current";
    };
    manager.setCurrentCommand(second, nullptr);
    EXPECT_EQ(
        log, (std::vector<std::string>{"second accept", "second will become", "first will leave"}));
    EXPECT_EQ(manager.currentCommand(), second);
    EXPECT_EQ(announced(), 2);

    log.clear();
    // A refusal comes before anything has changed, so neither a preparation nor a leaving is
    // logged and no announcement follows.
    first->accepts = false;
    manager.setCurrentCommand(first, nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"first accept"});
    EXPECT_EQ(manager.currentCommand(), second) << "a refusal keeps the old tool";
    EXPECT_EQ(windowCursor(), Qt::PointingHandCursor);
    EXPECT_EQ(announced(), 2);

    log.clear();
    // This callback expects the cross cursor, but the window now shows the pointing hand, so it is
    // taken off before the tool is chosen again.
    second->onWillBecome = nullptr;
    manager.setCurrentCommand(second, nullptr);
    EXPECT_EQ(
        log, (std::vector<std::string>{"second accept", "second will become", "second will leave"}))
        << "the current tool chosen again is switched to itself";
    EXPECT_EQ(announced(), 3);
}

// A switch made while a gesture is tracked is announced after the gesture, however long it
// takes, not from inside the tracking loop's waits.
TEST_F(CommandSwitching, ASwitchDuringAGestureIsAnnouncedAfterIt)
{
    auto other = std::make_shared<ProbeTool>();
    ProbeTool tracking;
    // No count can be -1, so the 0 expected later must have been read inside the gesture.
    int announcedInside = -1;
    tracking.work = [&](const pf::Event*, KRVDrawingView*) {
        manager.setCurrentCommand(other, nullptr);
        // The loop waits until the announcement's delay is over: a timer of the same delay,
        // started after the switch's, fires after it.
        QObject context;
        bool delayOver = false;
        QTimer::singleShot(KRVCommandManager::currentCommandPostDelayMs, &context,
                           [&] { delayOver = true; });
        // Each wait below lasts up to 0.02 seconds and expects no event, as none was posted.
        // Timers fire during these waits and set delayOver; the deadline of 10000 ms ends the loop
        // if that never happens.
        const QDeadlineTimer deadline(10000);
        while (!delayOver && !deadline.hasExpired())
            EXPECT_FALSE(
                pf::EventPump::shared().nextEventMatchingMask(tracking.createCommandMask(), 0.02));
        EXPECT_TRUE(delayOver);
        announcedInside = announcedSoFar();
    };
    tracking.actionCommandWithEvent(nullptr, nullptr);
    EXPECT_EQ(announcedInside, 0);
    EXPECT_EQ(announced(), 1);
}

// Tools of tag 99 or less edit the current layer: a mouse-down does not run them on a locked
// one but tells so. Context menus run the current tool whatever the layer.
TEST(LockedLayer, ToolsThatEditTheLayerDoNotRunOnALockedOne)
{
    // The limit lies between 99 and 100: on a locked layer 99 is refused and 100 runs. A refusal
    // also needs a current layer, a locked one, and a call that does not come from a context menu.
    // The other rows with tag 99 change one of these at a time, and the tool runs.
    const struct {
        const char* name;
        long tag;
        int currentLayer; // -1: none
        bool editable;
        bool fromContextMenu;
        bool runs;
    } rows[] = {
        {"tag 99 on a locked layer", 99, 0, false, false, false},
        {"tag 0 on a locked layer", 0, 0, false, false, false},
        {"tag 100 on a locked layer", 100, 0, false, false, true},
        {"tag 99 on an editable layer", 99, 0, true, false, true},
        {"tag 99 with no current layer", 99, -1, false, false, true},
        {"tag 100 with no current layer", 100, -1, false, false, true},
        {"tag 99 from a context menu", 99, 0, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        commandtest::ViewDocument doc;
        doc.layers[0]->setIsEditable(row.editable);
        // An index of -1 undoes the 0 set by ViewDocument: the locked layer is still in the
        // document, but it is no longer current.
        doc.general->layerManager()->setCurrentLayerItemIndex(row.currentLayer);
        KRVCommandManager manager;
        auto tool = std::make_shared<ProbeTool>();
        tool->setCommandTag(row.tag);
        manager.setCurrentCommand(tool, nullptr);

        std::vector<pf::Alert> alerts;
        // Answers an alert at once with its first button and keeps a copy, so its text and buttons
        // can be checked after the call.
        const pf::AlertPresenterScope presenter([&](const pf::Alert& alert) {
            alerts.push_back(alert);
            return pf::Alert::FirstButtonReturn;
        });
        if (row.fromContextMenu)
            manager.actionCurrentCommandFromContextMenuWithEvent(nullptr, &doc.view);
        else
            manager.actionCurrentCommandWithEvent(nullptr, &doc.view);
        EXPECT_EQ(tool->runs, row.runs ? 1 : 0);
        ASSERT_EQ(alerts.size(), row.runs ? 0u : 1u);
        if (!alerts.empty()) {
            EXPECT_EQ(alerts[0].messageText, QStringLiteral("Alert"));
            EXPECT_EQ(alerts[0].informativeText, QStringLiteral("Current layer is unEditable!"));
            EXPECT_EQ(alerts[0].buttons, QStringList{QStringLiteral("OK")});
        }
    }
}

TEST(LockedLayer, WithoutACurrentToolOrViewNothingIsAsked)
{
    commandtest::ViewDocument doc;
    doc.layers[0]->setIsEditable(false);
    int alerts = 0;
    const pf::AlertPresenterScope presenter([&](const pf::Alert&) {
        ++alerts;
        return pf::Alert::FirstButtonReturn;
    });
    KRVCommandManager manager;
    // A new manager has no current tool, so there is nothing to run and nothing to refuse, even
    // though the layer is locked.
    manager.actionCurrentCommandWithEvent(nullptr, &doc.view);
    auto tool = std::make_shared<ProbeTool>();
    // With a view, tag 1 would be refused on this locked layer. The call below passes none, so
    // there is no layer to look at and the tool runs.
    tool->setCommandTag(1);
    manager.setCurrentCommand(tool, nullptr);
    manager.actionCurrentCommandWithEvent(nullptr, nullptr);
    EXPECT_EQ(tool->runs, 1) << "no view, no layer to guard";
    EXPECT_EQ(alerts, 0);
}

} // namespace
