/*
 * Runs commands against a recording view and checks what a run does to its document, its view and
 * the application's shared command manager, then checks the helpers that build, file and remove
 * shapes. Several tests take their observations inside a ProbeTool's work, which is called during
 * the run, and compare them once actionCommandWithEvent has returned. The loop tests post events
 * to the shared pump and let trackUntilMouseUp sort them into kept and handed-back ones. Command
 * manager, pump, cursor stack and user defaults are shared by the process, so what a test changes
 * there has to be put back.
 */
#include "CommandTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "platform/Bundle.h"
#include "platform/CursorStack.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

namespace {

using commandtest::ProbeTool;
using commandtest::ViewDocument;

KRVCommandManager& appCommands()
{
    return KRVAppDelegate::sharedAppDelegate().commandManager();
}

// Each event type has one bit in a mask. Magnify's is 1 << 30 = 0x40000000, a bit that is also set
// in the tool mask 0x46590C7E checked further down.
static_assert(pf::eventMask(pf::EventType::Magnify) == 0x40000000);

TEST(CommandRun, ARunHoldsTheDocumentAndIsTheRunningCommandUntilItEnds)
{
    ViewDocument doc;
    ProbeTool tool;
    // These start as the opposite of what is expected inside the run, so values that were never
    // assigned fail the checks.
    std::shared_ptr<KRVDocument> documentInside;
    bool doingInside = false;
    KRVCommand* runningInside = nullptr;
    tool.work = [&](const pf::Event*, KRVDrawingView*) {
        documentInside = tool.document();
        doingInside = tool.actionDoing();
        runningInside = appCommands().actionCommand();
    };
    // Set ahead of the run, so that the false checked afterwards shows that the run itself cleared
    // the request.
    tool.setStopAction(true);

    tool.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(documentInside, doc.document);
    EXPECT_TRUE(doingInside);
    EXPECT_EQ(runningInside, &tool);
    EXPECT_FALSE(tool.stopAction()) << "every run starts with no stop request";
    EXPECT_EQ(tool.document(), nullptr);
    EXPECT_FALSE(tool.actionDoing());
    EXPECT_EQ(appCommands().actionCommand(), nullptr);

    // With no view the document is neither taken nor let go.
    tool.setDocument(doc.document);
    tool.actionCommandWithEvent(nullptr, nullptr);
    EXPECT_EQ(tool.runs, 2);
    EXPECT_EQ(tool.document(), doc.document);
}

TEST(CommandRun, OnlyToolsThatUseTheRubberBandRectKeepItBlinking)
{
    // Tags 203 to 205 keep the timer; 202 and 206 are the neighbours just outside that range, and
    // 0 lies far from it.
    const struct {
        long tag;
        bool keepsTimer;
    } rows[] = {{202, false}, {203, true}, {204, true}, {205, true}, {206, false}, {0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        ViewDocument doc;
        // The view lowers this flag in stopTimerToDrawRubberBandRect, so a false after the run
        // means that the run stopped the timer.
        doc.view.timerDoing = true;
        ProbeTool tool;
        tool.setCommandTag(row.tag);
        tool.actionCommandWithEvent(nullptr, &doc.view);
        EXPECT_EQ(doc.view.timerDoing, row.keepsTimer);
    }
}

TEST(CommandRun, OnlyHighlightingToolsDropTheHighlightAfterARun)
{
    ViewDocument doc;
    ProbeTool plain;
    plain.actionCommandWithEvent(nullptr, &doc.view);
    // The count rises when the view is given an empty highlight path, so 0 means that the plain
    // tool's run never asked for that.
    EXPECT_EQ(doc.view.highlightClears, 0);
    ProbeTool highlighting;
    highlighting.setHighlightType(2);
    highlighting.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(doc.view.highlightClears, 1);
    highlighting.actionCommandWithEvent(nullptr, nullptr);
    EXPECT_EQ(doc.view.highlightClears, 1);
}

// A tool chosen while another runs (a short-cut typed in its loop, a menu) ends the running
// tool's tracking, so that what it drew is dropped, and becomes current once the run is
// over; a temporary tool runs at once, inside the run.
TEST(CommandRun, AToolChosenDuringARunEndsItsTrackingAndComesAfter)
{
    ViewDocument doc;
    // The manager outlives the test, so its current tool is remembered here and set again at the
    // end.
    const std::shared_ptr<KRVCommand> kept = appCommands().currentCommand();
    const auto before = std::make_shared<ProbeTool>();
    appCommands().setCurrentCommand(before, nullptr);
    ProbeTool tool;
    std::shared_ptr<KRVCommand> currentInside;
    bool trackingCancelledInside = false;
    tool.work = [&](const pf::Event*, KRVDrawingView*) {
        appCommands().changeCurrentCommandFromName(QStringLiteral("select"));
        currentInside = appCommands().currentCommand();
        trackingCancelledInside = KRVCommand::trackingCancelled();
    };
    tool.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_EQ(currentInside, before) << "not while the run goes on";
    EXPECT_TRUE(trackingCancelledInside);
    ASSERT_TRUE(appCommands().currentCommand());
    EXPECT_EQ(appCommands().currentCommand()->commandName(), QStringLiteral("select"));
    // The cancel flag belongs to the class and not to one tool, so it has to be down again after
    // the run or it would carry over into the next tool's run.
    EXPECT_FALSE(KRVCommand::trackingCancelled());

    // A temporary tool (the fit to the paper of a middle-button double click) is no switch:
    // it runs inside, and the run's tracking goes on.
    appCommands().setCurrentCommand(before, nullptr);
    tool.work = [&](const pf::Event*, KRVDrawingView*) {
        appCommands().changeCurrentCommandFromName(QStringLiteral("viewFitToPaperRect"));
        trackingCancelledInside = KRVCommand::trackingCancelled();
    };
    tool.actionCommandWithEvent(nullptr, &doc.view);
    EXPECT_FALSE(trackingCancelledInside);
    EXPECT_EQ(appCommands().currentCommand(), before);
    appCommands().setCurrentCommand(kept, nullptr);
}

// A tool's own loop as the tools write it: it reads the tool's kinds of events, keeps the
// drags and the release, and hands everything else to the forwarding operations.
void trackUntilMouseUp(KRVCommand& tool, KRVDrawingView* view, std::vector<std::string>& kept)
{
    using pf::EventType;
    pf::EventPump& pump = pf::EventPump::shared();
    // The loop also ends when the pump gives no event; otherwise the release is the one way out.
    while (const auto event = pump.nextEventMatchingMask(tool.createCommandMask())) {
        switch (event->type) {
        case EventType::LeftMouseUp:
            kept.push_back("up");
            tool.stopPeriodicEventsAtView(view);
            return;
        case EventType::LeftMouseDragged:
            kept.push_back("drag");
            tool.occurPeriodicEventsIfNeeded(*event, {}, view);
            break;
        case EventType::Periodic:
            tool.doAutoscrollEventAtView(view);
            break;
        case EventType::OtherMouseDown:
            // A middle click can start a whole inner run from here. Control comes back to this
            // loop when that run has ended, and the next event is read as before.
            tool.otherMouseDown(*event, view);
            break;
        case EventType::RightMouseDown:
            tool.rightMouseDown(*event, view);
            break;
        case EventType::KeyDown:
            tool.keyDown(*event, view);
            break;
        case EventType::ScrollWheel:
            tool.scrollWheel(*event, view);
            break;
        case EventType::Magnify:
            tool.magnifyWithEvent(*event, view);
            break;
        case EventType::BeginGesture:
            tool.beginGestureWithEvent(*event, view);
            break;
        case EventType::EndGesture:
            tool.endGestureWithEvent(*event, view);
            break;
        default:
            kept.push_back("other");
            break;
        }
    }
}

pf::Event loopEvent(pf::EventType type)
{
    pf::Event event;
    event.type = type;
    return event;
}

TEST(CommandRun, ALoopReadsTheToolsEventKindsAndHandsTheRestToTheView)
{
    ViewDocument doc;
    ProbeTool tool;
    // The mask decides which kinds the loop can see at all. Right drags and modifier changes are
    // outside it, so the pump leaves them queued and goes on to the next match.
    EXPECT_EQ(tool.createCommandMask(), 0x46590C7Eu);
    std::vector<std::string> kept;
    tool.work = [&](const pf::Event*, KRVDrawingView* view) {
        trackUntilMouseUp(tool, view, kept);
    };

    pf::EventPump& pump = pf::EventPump::shared();
    const pf::ScriptedEvents scripted;
    pf::Event key = loopEvent(pf::EventType::KeyDown);
    key.characters = QStringLiteral("a");
    // The two kinds outside the mask go first, so the loop has to pass over them to reach the
    // drag; the release goes last because it ends the loop. Of the 11 events 9 are read: the drag
    // and the release are kept, and the other 7 go to the view.
    for (const pf::Event& event :
         {loopEvent(pf::EventType::RightMouseDragged), loopEvent(pf::EventType::FlagsChanged),
          loopEvent(pf::EventType::LeftMouseDragged), loopEvent(pf::EventType::RightMouseDown), key,
          loopEvent(pf::EventType::ScrollWheel), loopEvent(pf::EventType::BeginGesture),
          loopEvent(pf::EventType::Magnify), loopEvent(pf::EventType::EndGesture),
          loopEvent(pf::EventType::Periodic), loopEvent(pf::EventType::LeftMouseUp)})
        pump.postEvent(event);
    tool.actionCommandWithEvent(nullptr, &doc.view);

    EXPECT_EQ(kept, (std::vector<std::string>{"drag", "up"}));
    // Seven entries are the forwarded events. "position" comes from the drag and "stop periodic"
    // from the release, which is why they stand first and last.
    EXPECT_EQ(doc.view.handedBack,
              (std::vector<std::string>{"position", "right down", "key a", "wheel", "begin",
                                        "magnify", "end", "autoscroll", "stop periodic"}));
    EXPECT_EQ(pump.queuedCount(), 2) << "a right drag and a modifier change are no tool's";
    pump.discardEventsMatchingMask(pf::AnyEventMask);
}

// The pan is registered as a plain tool here; the view sees its run begin.
class MiddleButton : public ::testing::Test {
protected:
    // Registers both middle-button tools as plain KRVCommands that take no events from the pump,
    // so a queued drag and release are left for the outer tool. The fit has no isTemporary flag
    // here, so choosing it makes it current and a test can read which tool was chosen.
    MiddleButton()
    {
        appCommands().setUpCommandFromArray(
            {QVariantMap{{"className", "KRVCommand"},
                         {"commandName", "grabHandMoveViewOnOtherMouse"},
                         {"isTemporary", true}},
             QVariantMap{{"className", "KRVCommand"}, {"commandName", "viewFitToPaperRect"}}});
        pan = appCommands().commandFromName(QStringLiteral("grabHandMoveViewOnOtherMouse"));
    }
    ~MiddleButton() override
    {
        // A test may leave a cursor it pushed, as the pan test does with its cross. The stack is
        // emptied because the double-click test expects depth 0.
        while (pf::CursorStack::depth() > 0)
            pf::CursorStack::pop();
        appCommands().setCurrentCommand(kept, nullptr);
        // The shared registry gets the bundle's two entries back, icons and all, for the
        // tests that run after these in one process.
        QString error;
        QVariantList bundled;
        for (const QVariant& entry :
             pf::Bundle::propertyList(QStringLiteral("commandClassList"), error).toList()) {
            const QString name = entry.toMap().value(QStringLiteral("commandName")).toString();
            if (name == QLatin1String("grabHandMoveViewOnOtherMouse") ||
                name == QLatin1String("viewFitToPaperRect"))
                bundled.append(entry);
        }
        appCommands().setUpCommandFromArray(bundled);
    }

    static pf::Event middle(int clickCount, int button = 2)
    {
        pf::Event event = loopEvent(pf::EventType::OtherMouseDown);
        event.buttonNumber = button;
        event.clickCount = clickCount;
        return event;
    }

    ViewDocument doc;
    std::shared_ptr<KRVCommand> pan;
    // Members are initialised before the constructor's body, so this is the current tool from
    // before the registry was changed.
    std::shared_ptr<KRVCommand> kept = appCommands().currentCommand();
};

TEST_F(MiddleButton, AClickInsideAToolsLoopPansWithTheOpenHandAndComesBack)
{
    ProbeTool creating;
    // The cross gives the pan something to cover and uncover: the test expects an open hand during
    // the pan and the cross, at the same depth, after it.
    pf::CursorStack::push(QCursor(Qt::CrossCursor));
    const int depth = pf::CursorStack::depth();

    // The view is asked about its timer at the start of each run: the tool's, then the pan's.
    int runStarts = 0;
    Qt::CursorShape cursorInPan = Qt::BlankCursor;
    bool outerDoingInPan = false;
    doc.view.onRunStart = [&] {
        if (++runStarts != 2)
            return;
        cursorInPan = pf::CursorStack::currentCursor()->shape();
        outerDoingInPan = creating.actionDoing();
    };
    bool outerDoingAfterPan = false;
    // Starts as the outer tool, so the null expected later must have been read after the pan.
    KRVCommand* runningAfterPan = &creating;
    std::vector<std::string> loopKept;
    creating.work = [&](const pf::Event*, KRVDrawingView* view) {
        const pf::ScriptedEvents scripted;
        // The press starts the pan from within the loop. The drag and the release queued behind it
        // are read after the pan has returned, and so end up in loopKept.
        pf::EventPump::shared().postEvent(middle(1));
        pf::EventPump::shared().postEvent(loopEvent(pf::EventType::LeftMouseDragged));
        pf::EventPump::shared().postEvent(loopEvent(pf::EventType::LeftMouseUp));
        trackUntilMouseUp(creating, view, loopKept);
        outerDoingAfterPan = creating.actionDoing();
        runningAfterPan = appCommands().actionCommand();
    };
    creating.actionCommandWithEvent(nullptr, &doc.view);

    EXPECT_EQ(runStarts, 2);
    EXPECT_EQ(cursorInPan, Qt::OpenHandCursor);
    EXPECT_TRUE(outerDoingInPan);
    EXPECT_EQ(loopKept, (std::vector<std::string>{"drag", "up"})) << "back in the tool's loop";
    // The outer tool still counts as doing its action, while the manager's running command is
    // already null. Code that goes on after an inner run therefore can't find the outer tool
    // through actionCommand().
    EXPECT_TRUE(outerDoingAfterPan) << "the outer tool is still at work";
    EXPECT_EQ(runningAfterPan, nullptr) << "the inner run leaves no running command";
    EXPECT_EQ(pf::CursorStack::currentCursor()->shape(), Qt::CrossCursor);
    EXPECT_EQ(pf::CursorStack::depth(), depth) << "a pan leaves the stack as it found it";
    EXPECT_EQ(appCommands().currentCommand(), kept) << "the current tool is not switched";
}

TEST_F(MiddleButton, ADoubleClickFitsThePaperAndOtherButtonsDoNothing)
{
    ProbeTool tool;
    int panRuns = 0;
    // Counts any run that starts in this view, the fit's included, so 0 after the double click
    // means that the fit was chosen but not run.
    doc.view.onRunStart = [&] { ++panRuns; };
    tool.otherMouseDown(middle(1, 3), &doc.view);
    EXPECT_EQ(panRuns, 0);
    EXPECT_EQ(pf::CursorStack::depth(), 0);

    tool.otherMouseDown(middle(2), &doc.view);
    EXPECT_EQ(panRuns, 0);
    ASSERT_TRUE(appCommands().currentCommand());
    EXPECT_EQ(appCommands().currentCommand()->commandName(), QStringLiteral("viewFitToPaperRect"));
}

TEST(CommandModelHelpers, ChangeRectByIndexPutsTheReferencePointAtTheOrigin)
{
    // The index picks the point of the 10 by 4 rect that is moved to (0, 0): 0 the centre, hence
    // (-5, -2); 1 to 4 the corners; 5 to 8 the middles of the sides. Index 7, for example, goes
    // back half the width and the full height, to (-5, -4). Index 9 picks no point and leaves the
    // origin at (7, 8).
    const struct {
        quint32 index;
        KRVPoint origin;
    } rows[] = {
        {0, {-5, -2}}, {1, {0, 0}},  {2, {0, -4}},  {3, {-10, -4}}, {4, {-10, 0}},
        {5, {-5, 0}},  {6, {0, -2}}, {7, {-5, -4}}, {8, {-10, -2}}, {9, {7, 8}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        KRVRect rect{{7, 8, 3}, {10, 4}};
        KRVCommand::changeRectByIndex(row.index, rect);
        EXPECT_EQ(rect.origin.x, row.origin.x);
        EXPECT_EQ(rect.origin.y, row.origin.y);
        EXPECT_EQ(rect.size, (KRVSize{10, 4}));
    }
}

TEST(CommandModelHelpers, ANewShapeTakesTheViewsSectionWithoutUndo)
{
    ViewDocument doc;
    KRVCommand tool;
    const auto shape = tool.createShapeFromClassName(QStringLiteral("KRVRectangle"), &doc.view);
    ASSERT_TRUE(std::dynamic_pointer_cast<KRVRectangle>(shape));
    EXPECT_EQ(shape->sectionItem(), doc.section);
    EXPECT_EQ(shape->shapeCondition(), 1u);
    // The event's undo group is closed before asking, so that a step registered by the creation
    // would show up in canUndo().
    doc.undo().endEventGroup();
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_TRUE(doc.section->shapes().empty()) << "added nowhere yet";

    for (const char* name : {"KRVNoSuchShape", "KRVLayerItem", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tool.createShapeFromClassName(QString::fromLatin1(name), &doc.view), nullptr);
    }
}

TEST(CommandModelHelpers, FinishedShapesAreFiledUndoablyAndSelected)
{
    ViewDocument doc;
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    KRVCommand tool;
    auto a = RectShape::make({{0, 0, 0}, {1, 1}}, doc.layers[0]);
    auto b = RectShape::make({{2, 2, 0}, {1, 1}}, doc.layers[0]);
    a->setSectionItem(doc.section);
    b->setSectionItem(doc.section);

    defaults.setObject(true, QStringLiteral("isSelectedOnCreateShape"));
    // The null in the middle is skipped, and a and b keep their order both in the section and in
    // the selection.
    tool.setUpShapes({a, nullptr, b}, &doc.view);
    EXPECT_EQ(doc.section->shapes(), (std::vector<std::shared_ptr<KRVShape>>{a, b}));
    ASSERT_TRUE(doc.view.selectManager()->selectedShapes());
    EXPECT_EQ(*doc.view.selectManager()->selectedShapes(),
              (std::vector<std::shared_ptr<KRVShape>>{a, b}));

    tool.setUpShapes({}, &doc.view);
    EXPECT_EQ(doc.view.selectManager()->countOfSelectedShapes(), 2u)
        << "an empty list leaves the selection";

    // With the setting off a shape is filed but not selected. The selection is emptied first, or a
    // and b would still be in it and hide the difference.
    defaults.setObject(false, QStringLiteral("isSelectedOnCreateShape"));
    doc.view.selectManager()->clearSelectedShapes();
    auto c = RectShape::make({{4, 4, 0}, {1, 1}}, doc.layers[0]);
    c->setSectionItem(doc.section);
    tool.setUpShapes({c}, &doc.view);
    EXPECT_FALSE(doc.view.selectManager()->isSelectedShapes());

    // Ends the group that holds the additions, so the removal becomes a step of its own. One undo
    // then brings back a and c, from 1 shape to 3, and leaves the additions in place.
    doc.undo().endEventGroup();
    tool.removeShapes({a, c});
    EXPECT_EQ(doc.section->shapes(), (std::vector<std::shared_ptr<KRVShape>>{b}));
    doc.undo().endEventGroup();
    doc.undo().undo();
    EXPECT_EQ(doc.section->shapes().size(), 3u);
    defaults.removeObjectForKey(QStringLiteral("isSelectedOnCreateShape"));
}

TEST(CommandModelHelpers, AMoveIsAnnouncedWithTheToolAsObject)
{
    KRVCommand tool;
    int posts = 0;
    // The observer is bound to this tool's id, so it is reached when the tool posts with itself as
    // the object.
    const pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        KRVSelectedShapeMoveingDidChangeNotification, pf::ObjectId(&tool),
        [&](const pf::Notification&) { ++posts; });
    tool.postSelectedShapeMoveingDidChange();
    EXPECT_EQ(posts, 1);
}

} // namespace
