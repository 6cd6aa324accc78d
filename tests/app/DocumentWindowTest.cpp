#include "WindowedDocument.h"
#include "annotations/KRVText.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandBox.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandViewController.h"
#include "platform/Alert.h"
#include "platform/EventPump.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "view/KRVClipView.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabStack.h"
#include "view/KRVTabViewItem.h"
#include "view/editing/annotations/KRVTextView.h"

#include <QCoreApplication>
#include <QFile>
#include <QLayout>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

TEST(DocumentWindow, BuildingTheWindowFillsItFromTheTemplateOnce)
{
    WindowedDocument shown;
    ASSERT_TRUE(shown.controller().loadError().isEmpty())
        << shown.controller().loadError().toStdString();
    ASSERT_TRUE(shown.document->generalManager());
    EXPECT_EQ(shown.window().tabStack()->count(), shown.tabs().numberOfTabViewItems());

    // A second request for the window neither builds another nor reads the template again,
    // which would put a new drawing in place of the one the user works on.
    const auto drawing = shown.document->generalManager();
    EXPECT_EQ(shown.controller().window(), &shown.window());
    EXPECT_EQ(shown.document->generalManager(), drawing);
}

TEST(DocumentWindow, TheStackShowsTheSelectedTabAndAnnouncesTheView)
{
    WindowedDocument shown;
    ASSERT_EQ(shown.tabs().numberOfTabViewItems(), 2);
    int announced = 0;
    const pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        QStringLiteral("currentViewDidChange"), pf::ObjectId(&shown.controller()),
        [&announced](const pf::Notification&) { ++announced; });
    for (long index : {1L, 0L}) {
        SCOPED_TRACE(index);
        shown.tabs().selectTabViewItemAtIndex(index);
        const auto item = shown.tabs().tabViewItems()[std::size_t(index)];
        EXPECT_EQ(shown.window().tabStack()->currentWidget(), item->scrollView());
        EXPECT_EQ(shown.controller().currentView(), item->graphicView());
    }
    EXPECT_EQ(announced, 2);

    // Tabs added, moved and removed later follow into the stack.
    const auto third = KRVSectionItem::make();
    third->setSectionName(QStringLiteral("section3"));
    shown.tabs().insertTabViewItem(third->tabViewItem(), 1);
    EXPECT_EQ(shown.window().tabStack()->indexOf(third->tabViewItem()->scrollView()), 1);
    shown.tabs().moveTabViewItem(1, 2);
    EXPECT_EQ(shown.window().tabStack()->indexOf(third->tabViewItem()->scrollView()), 2);
    shown.tabs().removeTabViewItem(third->tabViewItem().get());
    EXPECT_EQ(shown.window().tabStack()->count(), 2);
    EXPECT_TRUE(third->tabViewItem()->scrollView()) << "the tab keeps its views";
}

// The rulers are the window's: every tab shows them or none, a section added later too.
TEST(DocumentWindow, TheRulersActionShowsAndHidesTheRulersOfEveryTab)
{
    WindowedDocument shown;
    const auto third = KRVSectionItem::make();
    const auto expectRulers = [&](bool on) {
        EXPECT_EQ(shown.controller().showsRulers(), on);
        for (const auto& item : shown.tabs().tabViewItems()) {
            SCOPED_TRACE(item->label().toStdString());
            ASSERT_TRUE(item->scrollView());
            EXPECT_EQ(item->scrollView()->isHorizontalRulerShown(), on);
            EXPECT_EQ(item->scrollView()->isVerticalRulerShown(), on);
        }
    };
    expectRulers(false);
    shown.controller().showOrHideRulers();
    expectRulers(true);
    shown.tabs().insertTabViewItem(third->tabViewItem(), 1);
    expectRulers(true);
    shown.controller().showOrHideRulers();
    expectRulers(false);
    shown.tabs().removeTabViewItem(third->tabViewItem().get());
}

// Hidden while a text is edited in place, the command box keeps its place: the sheet keeps its
// size, so the drawing stays under the text being typed.
TEST(DocumentWindow, HidingTheCommandBoxLeavesTheTabsTheirHeight)
{
    WindowedDocument shown;
    shown.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window()));
    QWidget* box = shown.controller().commandBoxContainer();
    KRVTabStack* stack = shown.window().tabStack();
    const int tabsHeight = stack->height();
    ASSERT_GT(box->height(), 0);

    shown.controller().hideCommandView(true);
    shown.window().centralWidget()->layout()->activate();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(stack->height(), tabsHeight);

    shown.controller().hideCommandView(false);
    shown.window().centralWidget()->layout()->activate();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(stack->height(), tabsHeight);
}

// The command box is hidden while a text area is edited in place, however the editing ends;
// the drawing stays where it was on the screen, under the text being typed.
TEST(DocumentWindow, TheCommandBoxMakesWayWhileATextIsEditedInPlace)
{
    WindowedDocument shown;
    shown.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window()));
    auto* view = dynamic_cast<KRVGraphicView*>(shown.controller().currentView());
    ASSERT_TRUE(view && view->sectionItem());
    const std::shared_ptr<KRVSectionItem> section = view->sectionItem();
    QWidget* box = shown.controller().commandBoxContainer();
    ASSERT_TRUE(box->isVisible());

    // A selected text area in the middle of what the sheet shows.
    const NSRect visible = view->visibleRect();
    const KRVPoint middle = section->convertPointToInnerFromDisplay(KRVMakePoint(
        visible.origin.x + visible.size.width / 2, visible.origin.y + visible.size.height / 2));
    auto area = std::make_shared<KRVText>();
    area->setSectionItem(section);
    area->setRectangle({{middle.x - 20, middle.y - 10, 0}, {40, 20}});
    area->setContents(pf::TextStorage(QStringLiteral("hello"), pf::TextAttributes()));
    area->makeRealBounds();
    view->selectManager()->replaceSelectedShapes({area});
    const auto press = [&](KRVPoint point, long clicks) {
        const NSPoint display = section->convertPointToDisplayFromInner(point);
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        event.clickCount = clicks;
        event.locationInWindow =
            view->mapTo(view->window(), view->clipView()->viewportPointFromView(display));
        view->mouseDown(event);
    };

    const struct {
        const char* name;
        std::function<void()> end;
    } endings[] = {
        {"a click beside the area",
         [&] {
             press({middle.x + 40, middle.y + 30, 0}, 1);
         }},
        {"Escape", [&] { QTest::keyClick(area->textView(), Qt::Key_Escape); }},
    };
    const auto onScreen = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const NSPoint display = section->convertPointToDisplayFromInner(middle);
        return view->mapToGlobal(view->clipView()->viewportPointFromView(display));
    };
    const QPointF before = onScreen();
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        press(middle, 2);
        ASSERT_EQ(view->editingShape(), area);
        EXPECT_FALSE(box->isVisible());
        EXPECT_LT(QLineF(onScreen(), before).length(), 0.5);
        ending.end();
        EXPECT_FALSE(view->editingShape());
        EXPECT_TRUE(box->isVisible());
        EXPECT_LT(QLineF(onScreen(), before).length(), 0.5);
    }
}

// The sheet stays fitted to the paper until the user zooms or scrolls, so it was fitted anew
// whenever the bottom of the window changed height: a tool's fields in the command box, the
// first message in the status line. The zoom and the sheet's place then changed under the
// pointer between two clicks of one tool. They stay as fields and messages come and go.
TEST(DocumentWindow, TheSheetKeepsItsSizeAsToolFieldsAndMessagesComeAndGo)
{
    WindowedDocument shown;
    shown.window().resize(1000, 700);
    shown.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window()));
    shown.controller().windowDidBecomeMain();
    auto* view = dynamic_cast<KRVGraphicView*>(shown.controller().currentView());
    ASSERT_TRUE(view && view->tabViewItem());
    KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    KRVCommandViewController& panel = KRVCommandViewController::sharedCommandViewController();
    const auto choose = [&](const char* tool) {
        app.changeCurrentCommandToCommandName(QString::fromLatin1(tool));
        // The command box follows the switch once it is announced.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return panel.currentCommand() == app.commandManager().currentCommand(); }));
    };
    struct Sheet {
        QSize size;
        double zoom;
        NSPoint origin;
    };
    const auto sheet = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        return Sheet{view->size(), view->tabViewItem()->zoomFactor(),
                     view->clipView()->boundsOrigin()};
    };
    choose("select");
    const Sheet fitted = sheet();

    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"a tool with fields", [&] { choose("createLineByMouse"); }},
        {"a message", [&] { shown.controller().showStatusMessage(KRVNoCircleOrArcUnderPointer); }},
        {"the eyedropper's switches", [&] { choose("eyedropperTool"); }},
        {"back to the selection tool, the message gone", [&] { choose("select"); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.step();
        const Sheet now = sheet();
        EXPECT_EQ(now.size, fitted.size);
        EXPECT_EQ(now.zoom, fitted.zoom);
        EXPECT_EQ(now.origin, fitted.origin);
    }
    EXPECT_TRUE(shown.controller().statusMessage().isEmpty());
}

// A tool's message says why its click did nothing: it goes from every window when a tool is
// chosen (the same one again too), and a message given after the choice stays.
TEST(DocumentWindow, AToolsMessageGoesWhenAToolIsChosen)
{
    WindowedDocument first;
    WindowedDocument second;
    KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    const QString message = KRVNoCircleOrArcUnderPointer;
    for (const char* tool : {"createRadiusDimensionByMouse", "createRadiusDimensionByMouse"}) {
        SCOPED_TRACE(tool);
        first.controller().showStatusMessage(message);
        second.controller().showStatusMessage(message);
        app.changeCurrentCommandToCommandName(QString::fromLatin1(tool));
        EXPECT_TRUE(first.controller().statusMessage().isEmpty());
        EXPECT_TRUE(second.controller().statusMessage().isEmpty());
    }
    first.controller().showStatusMessage(message);
    QCoreApplication::processEvents();
    EXPECT_EQ(first.controller().statusMessage(), message) << "only a choice takes it away";
    app.changeCurrentCommandToCommandName(QStringLiteral("select"));
}

TEST(DocumentWindow, BecomingMainLendsTheCommandBoxAndTheDocument)
{
    WindowedDocument first;
    WindowedDocument second;
    first.controller().windowDidBecomeMain();
    KRVCommandViewController& panel = KRVCommandViewController::sharedCommandViewController();
    EXPECT_EQ(panel.commandBox(), first.controller().commandBox());
    EXPECT_EQ(panel.currentDocument(), first.document);
    EXPECT_EQ(KRVDocumentController::sharedDocumentController().currentDocument(), first.document);

    second.controller().windowDidBecomeMain();
    EXPECT_EQ(panel.commandBox(), second.controller().commandBox());
    EXPECT_EQ(KRVDrawWindowController::mainDocumentWindowController(), &second.controller());

    // Key status comes and goes with clicks in panels; the tool buttons follow it, the panels
    // stay with the main window.
    second.controller().windowDidResignKey();
    EXPECT_FALSE(second.controller().isToolbuttonEnabled());
    EXPECT_EQ(panel.commandBox(), second.controller().commandBox());
    second.controller().windowDidBecomeKey();
    EXPECT_TRUE(second.controller().isToolbuttonEnabled());

    second.document->close();
    EXPECT_FALSE(panel.commandBox()) << "the closed main window takes its box back";
    EXPECT_FALSE(KRVDrawWindowController::mainDocumentWindowController());
}

TEST(DocumentWindow, ClosingTheWindowClosesTheDocument)
{
    WindowedDocument shown;
    shown.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window()));
    const auto item = shown.controller().currentTabViewItem();
    ASSERT_TRUE(item);
    shown.window().close();
    EXPECT_FALSE(shown.document->drawWindowController());
    QCoreApplication::processEvents();
    const auto& open = KRVDocumentController::sharedDocumentController().documents();
    EXPECT_EQ(std::find(open.begin(), open.end(), shown.document), open.end());
}

TEST(DocumentWindow, TheWindowCarriesTheMainMenu)
{
    WindowedDocument shown;
    EXPECT_FALSE(shown.window().menuBar()->actions().isEmpty());
}

TEST(DocumentWindow, AFileThatCannotBeReadOpensNoWindow)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("broken.vexo"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bplist00 not really");
    file.close();
    KRVDocumentController& documents = KRVDocumentController::sharedDocumentController();
    const std::size_t before = documents.documents().size();
    QString error;
    EXPECT_FALSE(documents.openDocumentWithContentsOfFile(path, error));
    EXPECT_FALSE(error.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(documents.documents().size(), before);
}

TEST(DocumentWindow, AFileOpensInAShownWindowWithItsState)
{
    QTemporaryDir directory;
    QString error;
    std::shared_ptr<KRVDocument> written;
    {
        WindowedDocument source;
        // The layout, not the first sheet a new document shows.
        source.controller().sectionTabView().selectTabViewItemAtIndex(0);
        source.controller().setCurrentStrokeColorIndex(3);
        written = source.document;
        const QByteArray data = written->dataOfType(KRVDocument::plistBinaryTypeName(), error);
        QFile file(directory.filePath(QStringLiteral("a.vexo")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    KRVDocumentController& documents = KRVDocumentController::sharedDocumentController();
    const auto opened = documents.openDocumentWithContentsOfFile(
        directory.filePath(QStringLiteral("a.vexo")), error);
    ASSERT_TRUE(opened) << error.toStdString();
    KRVDrawWindowController& controller = *opened->drawWindowController();
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_EQ(controller.currentStrokeColorIndex(), 3u);
    EXPECT_EQ(controller.window()->tabStack()->currentWidget(),
              controller.currentTabViewItem()->scrollView());
    EXPECT_EQ(controller.sectionTabView().indexOfTabViewItem(controller.currentTabViewItem().get()),
              0);
    // Shown, at the window's final size, the view holds the whole paper and fills itself
    // with it along one side, whatever the file stored as its visible rect.
    const auto* view = dynamic_cast<KRVGraphicView*>(controller.currentView());
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    const NSRect paper = opened->generalManager()->formItem()->paperRectInDisplay();
    const NSRect visible = view->visibleRect();
    // (The zoom that fits is worked out in single precision.)
    const double tolerance = 1e-3;
    EXPECT_LE(visible.origin.x, paper.origin.x + tolerance);
    EXPECT_LE(visible.origin.y, paper.origin.y + tolerance);
    EXPECT_GE(visible.origin.x + visible.size.width, paper.origin.x + paper.size.width - tolerance);
    EXPECT_GE(visible.origin.y + visible.size.height,
              paper.origin.y + paper.size.height - tolerance);
    EXPECT_NEAR(
        std::min(visible.size.width / paper.size.width, visible.size.height / paper.size.height),
        1.0, 1e-5);
    opened->close();
    QCoreApplication::processEvents();
}
