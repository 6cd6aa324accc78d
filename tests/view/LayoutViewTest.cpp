#include "../resources/SectionFixtures.h"
#include "PaintCounter.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "curves/KRVVertexes.h"
#include "platform/EventPump.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVClipView.h"
#include "view/KRVCursor.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVLayoutView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Road = KRVLayoutView::MouseRoad;

const NSRect layoutPaper{{100, 100}, {400, 300}};

// A document with a placed section holding one line and the layout sheet, the layout's tab
// shown in a 640 by 480 tab of a window controller that lists both tabs.
struct ShownLayout : SectionDocument {
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    std::shared_ptr<KRVSectionItem> layout = KRVLayoutSectionItem::makeWithSectionManager(sections);
    std::shared_ptr<KRVPolygon> line = std::make_shared<KRVPolygon>();
    KRVDrawWindowController window;
    QWidget tabView;

    ShownLayout()
    {
        form->setPaperRectInDisplay(layoutPaper);
        general->setFormItem(form);
        layout->setSectionName(QStringLiteral("layout"));
        sections->addSectionItem(layout);
        const auto layers = addLayers({"L"});
        layout->shapeManager()->setUpWithSectionManager(sections);
        line->outLine()->appendPoint({0, 0, 0});
        line->outLine()->appendPoint({50, 0, 0});
        line->setLayerItem(layers[0]);
        line->setSectionItem(section);
        line->makeRealBounds();
        section->addShapes({line});
        general->setDrawWindowController(&window);
        window.sectionTabView().addTabViewItem(section->tabViewItem());
        window.sectionTabView().addTabViewItem(layout->tabViewItem());
        window.sectionTabView().selectTabViewItem(layout->tabViewItem());
        tabView.resize(640, 480);
        layout->tabViewItem()->setUpViewWithTabView(&tabView);
        scroll().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&scroll()));
    }
    ~ShownLayout()
    {
        KRVAppDelegate::sharedAppDelegate().commandManager().setCurrentCommand(nullptr, nullptr);
        general->setDrawWindowController(nullptr);
    }

    KRVScrollView& scroll() { return *layout->tabViewItem()->scrollView(); }
    KRVLayoutView& view() { return dynamic_cast<KRVLayoutView&>(*scroll().documentView()); }
    QPointF windowPoint(NSPoint p)
    {
        return view().mapTo(view().window(), scroll().clipView().viewportPointFromView(p));
    }
    // A point of the placed line in the layout view.
    NSPoint onLine()
    {
        const NSRect b = section->drawingBounds();
        return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    }
    pf::Event press(NSPoint at, int clicks)
    {
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        event.locationInWindow = windowPoint(at);
        event.clickCount = clicks;
        return event;
    }
    void useTool(const QString& className)
    {
        tool->setCommandClassName(className);
        KRVAppDelegate::sharedAppDelegate().commandManager().setCurrentCommand(tool, nullptr);
    }
    // An open polyline of the layout sheet's own, through the points (layout millimetres).
    std::shared_ptr<KRVPolygon> ownPolyline(std::initializer_list<KRVPoint> points)
    {
        auto own = std::make_shared<KRVPolygon>();
        for (const KRVPoint& point : points)
            own->outLine()->appendPoint(point);
        own->setLayerItem(general->layerManager()->layerItemAtIndex(0));
        own->setStrokeColor(pf::Color::blackColor());
        own->setSectionItem(layout);
        own->makeRealBounds();
        layout->addShapes({own});
        return own;
    }
    // Lays the paper 40 points round the shape and shows it whole.
    void showOnPaper(const KRVShape& shape)
    {
        const NSRect b = layout->convertRectToDisplayFromInner(shape.realBounds());
        const NSRect paper{{b.origin.x - 40, b.origin.y - 40},
                           {b.size.width + 80, b.size.height + 80}};
        form->setPaperRectInDisplay(paper);
        view().vsibleRectFitToRect(paper);
    }
    QPointF windowPointOfInner(KRVPoint inner)
    {
        return windowPoint(layout->convertPointToDisplayFromInner(inner));
    }
    pf::Event pressOnInner(KRVPoint inner, int clicks)
    {
        return press(layout->convertPointToDisplayFromInner(inner), clicks);
    }
    std::shared_ptr<KRVCommand> tool = std::make_shared<KRVCommand>();
};

TEST(LayoutView, TheLayoutTabShowsALayoutViewWithItsPaperShadow)
{
    ShownLayout shown;
    KRVLayoutView& view = shown.view();
    EXPECT_EQ(view.drawingViewKind(), KRVDrawingView::Kind::Layout);
    EXPECT_EQ(view.paperShadow().offset, QPointF(20, -20));
    EXPECT_EQ(view.paperShadow().blurRadius, 40);
    EXPECT_EQ(view.paperShadow().color, QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.75f));

    view.vsibleRectFitToRect({{0, 0}, {600, 500}});
    const QImage picture = view.grab().toImage();
    const auto pixelAt = [&](NSPoint p) {
        const QPointF pixel = shown.scroll().clipView().viewportPointFromView(p);
        return QColor(picture.pixel(int(pixel.x()), int(pixel.y())));
    };
    // The paper is white; its shadow falls right and down of it, not left and up.
    EXPECT_EQ(pixelAt({300, 250}), QColor(Qt::white));
    const QColor shadowed =
        pixelAt({layoutPaper.origin.x + layoutPaper.size.width + 10, layoutPaper.origin.y - 10});
    const QColor clear =
        pixelAt({layoutPaper.origin.x - 10, layoutPaper.origin.y + layoutPaper.size.height + 10});
    EXPECT_LT(shadowed.lightness(), clear.lightness());
}

TEST(LayoutView, ADoubleClickJumpsToTheOneSelectedSection)
{
    ShownLayout shown;
    shown.useTool(QStringLiteral("KRVSelectCommand"));
    const NSPoint away{450, 350};
    shown.sections->replaceSelectedSections({shown.section});
    EXPECT_EQ(shown.view().mouseDownRoad(shown.press(away, 2)), Road::JumpToSection);
    shown.view().mouseDown(shown.press(away, 2));
    EXPECT_EQ(shown.window.currentTabViewItem(), shown.section->tabViewItem());

    // With two sections selected a double click is a single click.
    shown.sections->replaceSelectedSections({shown.section, shown.layout});
    EXPECT_EQ(shown.view().mouseDownRoad(shown.press(away, 2)), Road::CurrentCommand);
}

TEST(LayoutView, OnlyTheSelectToolItselfDragsSections)
{
    ShownLayout shown;
    shown.sections->replaceSelectedSections({shown.section});
    const pf::Event press = shown.press(shown.onLine(), 1);
    shown.useTool(QStringLiteral("KRVSelectCommand"));
    EXPECT_EQ(shown.view().mouseDownRoad(press), Road::DragSections);
    shown.useTool(QStringLiteral("KRVSelectSubclassCommand"));
    EXPECT_EQ(shown.view().mouseDownRoad(press), Road::CurrentCommand);
    shown.useTool(QString());
    EXPECT_EQ(shown.view().mouseDownRoad(press), Road::CurrentCommand);
}

TEST(LayoutView, ASectionDragFollowsThePointerAsOneUndoStep)
{
    ShownLayout shown;
    shown.useTool(QStringLiteral("KRVSelectCommand"));
    shown.sections->replaceSelectedSections({shown.section});
    const NSRect before = shown.section->drawingBounds();
    const NSPoint start = shown.onLine();
    const NSPoint middle{start.x + 10, start.y + 5};
    const NSPoint end{start.x + 30, start.y - 20};
    {
        pf::ScriptedEvents script;
        script.mouse(pf::EventType::LeftMouseDragged, shown.windowPoint(middle));
        pf::Event modifiers;
        modifiers.type = pf::EventType::FlagsChanged;
        modifiers.modifierFlags = pf::ShiftKeyMask;
        modifiers.locationInWindow = shown.windowPoint({end.x + 100, end.y});
        pf::EventPump::shared().postEvent(modifiers);
        script.mouse(pf::EventType::LeftMouseUp, shown.windowPoint(end));
        shown.view().mouseDown(shown.press(start, 1));
        EXPECT_EQ(pf::EventPump::shared().queuedCount(), 0);
    }
    const NSRect after = shown.section->drawingBounds();
    // The pointer's movement, whatever the modifier change said in between.
    EXPECT_NEAR(after.origin.x - before.origin.x, end.x - start.x, 0.05);
    EXPECT_NEAR(after.origin.y - before.origin.y, end.y - start.y, 0.05);

    shown.undo().endEventGroup();
    shown.undo().undo();
    const NSRect undone = shown.section->drawingBounds();
    EXPECT_NEAR(undone.origin.x, before.origin.x, 1e-3);
    EXPECT_NEAR(undone.origin.y, before.origin.y, 1e-3);
}

// Dragging a placed sheet on the layout scrolled the sheet's own tab by as much: shown again,
// its drawing lay off screen. The sheet's own view keeps its drawing where it was on the screen,
// also when the move is undone; the layout's view does not scroll.
TEST(LayoutView, MovingASheetOnTheLayoutLeavesItsOwnViewAsItWas)
{
    ShownLayout shown;
    QWidget ownTab;
    ownTab.resize(640, 480);
    KRVTabViewItem& own = *shown.section->tabViewItem();
    own.setUpViewWithTabView(&ownTab);
    own.scrollView()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(own.scrollView()));
    // Zoomed in on the line, which a move by its length takes off the screen.
    const NSRect line = shown.section->drawingBounds();
    own.scrollView()->documentView()->vsibleRectFitToRect(
        {{line.origin.x - 10, line.origin.y - 10}, {line.size.width + 20, line.size.height + 20}});
    KRVClipView& ownClip = own.scrollView()->clipView();
    // Where the line's ends lie in the sheet's own view, in its pixels.
    const auto onOwnScreen = [&] {
        std::vector<QPointF> pixels;
        for (const KRVPoint& end : {KRVPoint{0, 0, 0}, KRVPoint{50, 0, 0}})
            pixels.push_back(
                ownClip.viewportPointFromView(shown.section->convertPointToDisplayFromInner(end)));
        return pixels;
    };
    const std::vector<QPointF> before = onOwnScreen();
    const NSPoint layoutOrigin = shown.scroll().clipView().boundsOrigin();

    shown.useTool(QStringLiteral("KRVSelectCommand"));
    shown.sections->replaceSelectedSections({shown.section});
    const NSRect placed = shown.section->drawingBounds();
    const NSPoint start = shown.onLine();
    const NSPoint end{start.x + 60, start.y - 45};
    {
        pf::ScriptedEvents script;
        script.mouse(pf::EventType::LeftMouseDragged, shown.windowPoint({start.x + 20, start.y}));
        script.mouse(pf::EventType::LeftMouseUp, shown.windowPoint(end));
        shown.view().mouseDown(shown.press(start, 1));
    }
    ASSERT_NEAR(shown.section->drawingBounds().origin.x - placed.origin.x, 60, 0.05)
        << "the sheet moved on the layout";
    const auto expectInPlace = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<QPointF> now = onOwnScreen();
        for (std::size_t index = 0; index < now.size(); ++index) {
            EXPECT_NEAR(now[index].x(), before[index].x(), 0.01);
            EXPECT_NEAR(now[index].y(), before[index].y(), 0.01);
        }
        EXPECT_EQ(shown.scroll().clipView().boundsOrigin(), layoutOrigin);
    };
    expectInPlace("after the drag");

    shown.undo().endEventGroup();
    shown.undo().undo();
    ASSERT_NEAR(shown.section->drawingBounds().origin.x, placed.origin.x, 1e-3);
    expectInPlace("after undo");
}

TEST(LayoutView, ThePressDecidesTheRoadBeforeTheTool)
{
    ShownLayout shown;
    shown.useTool(QStringLiteral("KRVSelectCommand"));
    const auto own = shown.ownPolyline({{20, 20, 0}, {80, 20, 0}});
    shown.view().selectManager()->replaceSelectedShapes({own});
    const NSPoint knob = shown.layout->convertPointToDisplayFromInner({20, 20, 0});
    const NSPoint middle = shown.layout->convertPointToDisplayFromInner({50, 20, 0});
    const NSPoint away = shown.layout->convertPointToDisplayFromInner({50, 120, 0});
    const struct {
        const char* name;
        NSPoint at;
        int clicks;
        quint64 modifiers;
        Road road;
    } rows[] = {
        {"a double click on the selected shape edits it", middle, 2, 0, Road::StartEditing},
        {"a double click away from the selected shape does nothing", away, 2, 0, Road::None},
        {"a press on the knob of the one selected shape resizes", knob, 1, 0, Road::ResizeByKnob},
        {"a press on the selected shape moves it", middle, 1, 0, Road::MoveShapes},
        {"modifier keys take no road of their own", middle, 1, pf::AlternateKeyMask,
         Road::MoveShapes},
        {"a press elsewhere goes to the tool", away, 1, 0, Road::CurrentCommand},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pf::Event press = shown.press(row.at, row.clicks);
        press.modifierFlags = row.modifiers;
        EXPECT_EQ(shown.view().mouseDownRoad(press), row.road);
    }
    shown.view().setEditingShape(own);
    EXPECT_EQ(shown.view().mouseDownRoad(shown.press(away, 1)), Road::ContinueEditing);
    shown.view().setEditingShape(nullptr);
}

// The roads of the sheet's own shapes are taken, as on a section sheet: each change one undo
// step.
TEST(LayoutView, TheSheetsOwnShapesMoveResizeAndEditInPlace)
{
    ShownLayout shown;
    shown.useTool(QStringLiteral("KRVSelectCommand"));
    const auto own = shown.ownPolyline({{20, 20, 0}, {80, 20, 0}, {80, 60, 0}});
    shown.showOnPaper(*own);
    KRVLayoutView& view = shown.view();
    view.selectManager()->replaceSelectedShapes({own});
    const KRVRect before = own->realBounds();
    const double zoom = shown.layout->tabViewItem()->zoomFactor();
    // The middle of the handle square inside the lower-left corner of the bounds.
    const double side = KRVSelectManager::handleSizeWithReal(shown.layout->scaleFactor() / zoom);
    const KRVPoint handle{before.origin.x + side / 2, before.origin.y + side / 2, 0};
    // Drags from the press at the inner point by the window offsets.
    const auto drag = [&](KRVPoint from, std::initializer_list<QPointF> offsets) {
        shown.undo().removeAllActions();
        pf::ScriptedEvents script;
        QPointF last = shown.windowPointOfInner(from);
        for (const QPointF& offset : offsets) {
            last = shown.windowPointOfInner(from) + offset;
            script.mouse(pf::EventType::LeftMouseDragged, last);
        }
        script.mouse(pf::EventType::LeftMouseUp, last);
        view.mouseDown(shown.pressOnInner(from, 1));
        EXPECT_EQ(pf::EventPump::shared().queuedCount(), 0);
        shown.undo().endEventGroup();
    };
    const auto undoOnce = [&] {
        shown.undo().undo();
        EXPECT_FALSE(shown.undo().canUndo()) << "one undo step";
        const KRVRect undone = own->realBounds();
        EXPECT_NEAR(undone.origin.x, before.origin.x, 1e-9);
        EXPECT_NEAR(undone.origin.y, before.origin.y, 1e-9);
        EXPECT_NEAR(undone.size.width, before.size.width, 1e-9);
        EXPECT_NEAR(undone.size.height, before.size.height, 1e-9);
    };

    // A press on its outline moves it by the pointer's movement (window y runs down).
    drag({50, 20, 0}, {{10, 0}, {30, -20}});
    const NSPoint from = shown.layout->convertPointToDisplayFromInner(before.origin);
    const NSPoint to = shown.layout->convertPointToDisplayFromInner(own->realBounds().origin);
    EXPECT_NEAR(to.x - from.x, 30 / zoom, 1e-4);
    EXPECT_NEAR(to.y - from.y, 20 / zoom, 1e-4);
    EXPECT_NEAR(own->realBounds().size.width, before.size.width, 1e-9);
    EXPECT_FALSE(view.isMoving());
    EXPECT_FALSE(view.isDragging());
    undoOnce();

    // A press on the lower-left handle resizes it.
    ASSERT_NE(
        view.selectedShapeKnobOnMousePoint(shown.layout->convertPointToDisplayFromInner(handle)),
        0u);
    drag(handle, {{-10, 5}, {-20, 10}});
    EXPECT_GT(own->realBounds().size.width, before.size.width + 1);
    EXPECT_GT(own->realBounds().size.height, before.size.height + 1);
    EXPECT_FALSE(view.creatingShapes());
    undoOnce();

    // A double click on it edits it in place; a press off its points ends the editing and
    // does nothing else.
    view.mouseDown(shown.pressOnInner({50, 20, 0}, 2));
    EXPECT_EQ(view.editingShape(), own);
    view.mouseDown(shown.pressOnInner({50, 120, 0}, 1));
    EXPECT_EQ(view.editingShape(), nullptr);
    EXPECT_EQ(own->shapeCondition(), KRVShapeConditionNormal);
    EXPECT_EQ(view.selectManager()->selectedShapes()->size(), 1u);
}

// Regression: the layout view's picture of the dragging state held the handles of the
// selection, which then stayed in sight at their old places while a handle was dragged.
TEST(LayoutView, TheBufferImageHoldsTheSheetWithoutTheOverlays)
{
    ShownLayout shown;
    const auto own = shown.ownPolyline({{20, 20, 0}, {80, 20, 0}, {80, 60, 0}});
    shown.showOnPaper(*own);
    KRVLayoutView& view = shown.view();
    view.selectManager()->replaceSelectedShapes({own});
    // Inside the upper-left corner of the bounds, where no line runs: its handle, six screen
    // points square.
    const QPointF corner = shown.scroll().clipView().viewportPointFromView(
        shown.layout->convertPointToDisplayFromInner({20, 60, 0}));
    const QPoint inHandle = (corner + QPointF(3, 3)).toPoint();
    const QColor handle = KRVHandleColor().toQColor();
    ASSERT_EQ(QColor(view.grab().toImage().pixel(inHandle)), handle);

    view.setIsDragging(true);
    const QImage buffer = view.bufferImage();
    ASSERT_FALSE(buffer.isNull());
    const qreal ratio = buffer.devicePixelRatio();
    EXPECT_EQ(QColor(buffer.pixel((QPointF(inHandle) * ratio).toPoint())), QColor(Qt::white));
    // The sheet itself is: its own line shows.
    const QPoint onLine = (shown.scroll().clipView().viewportPointFromView(
                               shown.layout->convertPointToDisplayFromInner({50, 20, 0})) *
                           ratio)
                              .toPoint();
    int darkest = 255;
    for (int dy = -2; dy <= 2; ++dy)
        darkest = std::min(darkest, QColor(buffer.pixel(onLine + QPoint(0, dy))).lightness());
    EXPECT_LT(darkest, 200);
    view.setIsDragging(false);
}

// Regression: a sheet placed, turned or scaled by a script stayed where the layout view showed
// it until its tab was switched. The view paints the sheet's old and new place at once, after
// Undo as after the change itself.
TEST(LayoutView, PaintsASheetWhereItWasAndWhereItIsWhenItsPlacementChanges)
{
    const auto moved = [](ShownLayout& shown) {
        shown.section->moveBySize({-20, 10});
        shown.undo().endEventGroup();
    };
    const struct {
        const char* name;
        std::function<void(ShownLayout&)> before;
        std::function<void(ShownLayout&)> change;
    } rows[] = {
        {"x origin by script", nullptr,
         [](ShownLayout& shown) { shown.section->setValueForKey(30.0, "xOrigin"); }},
        {"angle by script", nullptr,
         [](ShownLayout& shown) { shown.section->setValueForKey(45.0, "scriptingAngle"); }},
        {"scale by script", nullptr,
         [](ShownLayout& shown) { shown.section->setValueForKey(2.0, "scriptingScale"); }},
        {"undo of a move", moved, [](ShownLayout& shown) { shown.undo().undo(); }},
        {"redo of a move",
         [&](ShownLayout& shown) {
             moved(shown);
             shown.undo().undo();
         },
         [](ShownLayout& shown) { shown.undo().redo(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ShownLayout shown;
        shown.line->outLine()->appendPoint({50, 30, 0});
        shown.line->makeRealBounds();
        shown.undo().endEventGroup();
        const NSRect b = shown.section->drawingBounds();
        shown.view().vsibleRectFitToRect(
            {{b.origin.x - 150, b.origin.y - 150}, {b.size.width + 300, b.size.height + 300}});
        if (row.before)
            row.before(shown);
        // What was waiting is painted: the change alone asks for what follows.
        QCoreApplication::processEvents();
        PaintCounter counter;
        shown.view().installEventFilter(&counter);
        const auto onScreen = [&](NSRect area) {
            return QRegion(
                shown.scroll().clipView().viewportRectFromView(area).toAlignedRect().intersected(
                    shown.view().rect()));
        };
        const NSRect before = shown.section->drawingBounds();
        row.change(shown);
        const NSRect after = shown.section->drawingBounds();
        ASSERT_NE(after, before);
        const QRegion wanted = onScreen(before) + onScreen(after);
        ASSERT_FALSE(wanted.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return (wanted - counter.painted).isEmpty(); }, 10'000));
        shown.view().removeEventFilter(&counter);
    }
}

TEST(LayoutView, PicksPlacedSectionsButNeverTheLayoutSheet)
{
    ShownLayout shown;
    EXPECT_EQ(shown.view().selectSectionByPoint(shown.onLine(), nullptr), shown.section);
    EXPECT_EQ(shown.view().selectSectionByPoint({450, 350}, nullptr), nullptr);
}

} // namespace

namespace {

TEST(LayoutView, SectionHandlesAreSixScreenPointsInsideTheCornersOfItsBounds)
{
    ShownLayout shown;
    shown.line->outLine()->appendPoint({50, 30, 0});
    shown.line->makeRealBounds();
    shown.section->makeRealBounds();
    // The placed section's own tab stays at zoom 1; the layout view's tab zooms to 2.
    KRVTabViewItem& layoutTab = *shown.layout->tabViewItem();
    layoutTab.setZoomFactor(2 / layoutTab.zoomFactor());
    const NSRect b = shown.section->drawingBounds();
    struct Row {
        const char* name;
        const KRVDrawingView* view;
        double side;
    };
    const Row rows[] = {
        {"in the layout view", &shown.view(), 3},
        {"without a view, at the section's own zoom", nullptr, 6},
    };
    const QColor handle = KRVHandleColor().toQColor();
    const QColor white(Qt::white);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One pixel a display point, y up, the bounds 10 pixels in from the lower left.
        QImage image(int(b.size.width) + 20, int(b.size.height) + 20,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            pf::GraphicsContext::Scope scope(image);
            scope.context().concat(QTransform::fromTranslate(10 - b.origin.x, 10 - b.origin.y));
            shown.section->drawHandlesInView(row.view);
        }
        // At a point of the bounds (x, y from their lower-left corner).
        const auto at = [&](double x, double y) {
            return QColor(image.pixel(int(10 + x), image.height() - 1 - int(10 + y)));
        };
        const double half = row.side / 2;
        const double w = b.size.width;
        const double h = b.size.height;
        for (const auto& [x, y] : {std::pair{half, half}, std::pair{w - half, half},
                                   std::pair{half, h - half}, std::pair{w - half, h - half}})
            EXPECT_EQ(at(x, y), handle) << x << ", " << y;
        EXPECT_EQ(at(row.side + 1, half), white) << "beside the lower-left square";
        EXPECT_EQ(at(half, row.side + 1), white) << "above the lower-left square";
        EXPECT_EQ(at(-2, half), white) << "outside the bounds";
        EXPECT_EQ(at(w / 2, h / 2), white);
    }

    // Handles that move the section as a whole resize nothing: the section adds no cursor
    // rects to the view.
    KRVLayoutView& view = shown.view();
    view.discardCursorRects();
    view.addCursorRects(shown.section->addCursorRectInView(&view, KRVCursor::resizeCursor()));
    EXPECT_TRUE(view.cursorRects().isEmpty());
}

} // namespace

namespace {

// Red rather than white, also where a thin line only tints a pixel.
bool isReddish(QRgb pixel)
{
    const QColor c(pixel);
    return c.red() - c.green() > 60 && c.red() - c.blue() > 60;
}

// Regression: the layout sheet draws lines true to width, and hatch lines without a line width
// (every hatch of a new drawing) were left out there, inside parts too.
TEST(LayoutView, HatchesShowOnTheLayoutSheetAlsoInsideParts)
{
    ShownLayout shown;
    const auto hatch = KRVHatchItem::make();
    hatch->hatchPartAtIndex(0)->setHatchPitch(2);
    hatch->hatchPartAtIndex(0)->setStrokeColor(pf::Color::redColor());
    const auto layer = shown.general->layerManager()->layerItemAtIndex(0);

    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{0, 10, 0}, {30, 30}});
    circle->setLayerItem(layer);
    circle->setHatchItem(hatch);
    circle->setSectionItem(shown.section);
    circle->makeRealBounds();
    auto inPart = std::make_shared<KRVCircle>();
    inPart->setIsChild(true);
    inPart->setRectangle({{0, 0, 0}, {30, 30}});
    inPart->setHatchItem(hatch);
    auto definition = std::make_shared<KRVPartItem>();
    definition->addShape(inPart);
    inPart->makeRealBounds();
    auto part = std::make_shared<KRVPart>();
    part->setLayerItem(layer);
    part->setSectionItem(shown.section);
    part->setPartItem(definition);
    part->setPosition_x(40);
    part->setPosition_y(10);
    part->makeRealBounds();
    shown.section->addShapes({circle, part});
    shown.section->makeRealBounds();

    // The paper under the whole section, shown in the view.
    const NSRect b = shown.section->drawingBounds();
    const NSRect paper{{b.origin.x - 20, b.origin.y - 20}, {b.size.width + 40, b.size.height + 40}};
    shown.form->setPaperRectInDisplay(paper);
    shown.view().vsibleRectFitToRect(paper);
    const QImage picture = shown.view().grab().toImage();
    const auto reddishAround = [&](KRVPoint centre) {
        const QPointF pixel = shown.scroll().clipView().viewportPointFromView(
            shown.section->convertPointToDisplayFromInner(centre));
        int count = 0;
        for (int y = int(pixel.y()) - 15; y <= int(pixel.y()) + 15; ++y)
            for (int x = int(pixel.x()) - 15; x <= int(pixel.x()) + 15; ++x)
                if (picture.rect().contains(x, y))
                    count += isReddish(picture.pixel(x, y)) ? 1 : 0;
        return count;
    };
    EXPECT_GT(reddishAround({15, 25, 0}), 50) << "the hatched circle";
    EXPECT_GT(reddishAround({55, 25, 0}), 50) << "the hatched circle of the part";
    EXPECT_EQ(reddishAround({35, 60, 0}), 0) << "nothing beside them";
}

} // namespace
