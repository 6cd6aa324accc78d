/*
 * Paints a real graphic view into images and checks both the pixels and how often the shape was
 * drawn. The counts matter as much as the picture, because the view keeps its shapes in a sheet
 * image and a right-looking frame does not tell whether the sheet was copied, shifted, scaled or
 * drawn anew. DrawnSection sets up a shown view with one counting shape, and ZoomingSection adds
 * zoom steps and control over the pause that follows them. The usual order is to paint once to
 * fill the sheet, set the counters to zero, change something, paint again and then read counters
 * and pixels.
 */
#include "CountingShape.h"
#include "SpeedyLiveMagnify.h"

#include "../resources/SectionFixtures.h"
#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "platform/UserDefaults.h"
#include "view/KRVClipView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A section with one counting shape of 20 × 10 mm at (10, 10), shown in a 400 × 300 view
// whose window draws without antialiasing unless a test says otherwise.
struct DrawnSection : SectionDocument {
    // The document is handed the address of this member, so the destructor has to detach it.
    KRVDrawWindowController window;
    QWidget tabView;
    std::shared_ptr<CountingShape> shape;
    const KRVRect shapeRect{{10, 10, 0}, {20, 10}};

    // The window has to be exposed before the first test picture, and the start position comes
    // last because it needs the view's scroll parts to be in place.
    DrawnSection()
    {
        const auto layers = addLayers({QStringLiteral("0")});
        general->setDrawWindowController(&window);
        window.setShouldAntialias(false);
        shape = CountingShape::make(shapeRect, layers[0]);
        shape->setSectionItem(section);
        section->shapeManager()->addShape(shape);
        tabView.resize(400, 300);
        tab().setUpViewWithTabView(&tabView);
        scroll().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&scroll()));
        showAt(1, around(40, 30));
    }
    // Runs before the members are destroyed, so the document, which belongs to the base and
    // outlives them, is not left with a pointer to a window that is gone.
    ~DrawnSection() { general->setDrawWindowController(nullptr); }

    KRVTabViewItem& tab() { return *section->tabViewItem(); }
    KRVScrollView& scroll() { return *tab().scrollView(); }
    KRVGraphicView& view() { return *scroll().documentView(); }
    KRVClipView& clip() { return scroll().clipView(); }

    void showAt(double zoom, NSPoint origin)
    {
        // The call gets the ratio to the present factor, not the target itself: going from 1 to 2
        // passes 2, and going back from 2 to 1 passes 0.5.
        tab().setZoomFactor(zoom / tab().zoomFactor());
        clip().setBoundsOrigin(origin);
        // Moving the clip's origin directly goes past the scroll bars, so they are brought into
        // line here; the scroll test starts from a bar's value.
        scroll().updateScrollBars();
        view().setNeedsDisplay();
    }
    // grab() paints the widget before it returns, so the shape's counters can be read straight
    // after this call.
    QImage picture() { return view().grab().toImage(); }
    NSPoint centreOfView()
    {
        const NSRect v = view().visibleRect();
        return {v.origin.x + v.size.width / 2, v.origin.y + v.size.height / 2};
    }
    // The view origin that puts the shape's lower-left corner so many points in from the
    // view's lower-left corner.
    NSPoint around(double x, double y)
    {
        const NSRect d = section->convertRectToDisplayFromInner(shapeRect);
        return {d.origin.x - x, d.origin.y - y};
    }
    // Where the y-up transform puts the shape: x right from the origin, y down from the top.
    QRectF expectedPixels()
    {
        // Display y grows upwards and pixel y downwards, so the top edge is the view's height less
        // the scaled distance of the rect's upper edge from the origin. After around(25, 13) the
        // left edge is at 25 and the lower one at height - 13 for zoom 1, and at 50 and height -
        // 26 for zoom 2.
        const NSRect d = section->convertRectToDisplayFromInner(shapeRect);
        const double z = clip().zoom();
        const NSPoint o = clip().boundsOrigin();
        const double h = view().height();
        return {(d.origin.x - o.x) * z, h - (d.origin.y + d.size.height - o.y) * z,
                d.size.width * z, d.size.height * z};
    }
};

// The bounding box of the pixels matching the test.
template <class Match> QRect pixelsWhere(const QImage& image, Match match)
{
    // A default QRect is null, and uniting it with a pixel gives just that pixel. If nothing
    // matches it stays empty, which callers can test for.
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

// The limit of 40 leaves out pixels the shape covers only in part: half black over white is about
// 128.
bool isBlack(const QColor& c)
{
    return c.red() < 40 && c.green() < 40 && c.blue() < 40;
}

void expectNear(const QRect& found, const QRectF& expected, double pixels = 1)
{
    EXPECT_NEAR(found.left(), expected.left(), pixels);
    EXPECT_NEAR(found.top(), expected.top(), pixels);
    // QRect's right() and bottom() name the last pixel inside, one less than the edge: a rect from
    // 25 with a width of 57 has right() = 81 and its edge at 82.
    EXPECT_NEAR(found.right() + 1, expected.right(), pixels);
    EXPECT_NEAR(found.bottom() + 1, expected.bottom(), pixels);
}

} // namespace

// The second zoom would expose a transform that scales from the wrong corner or flips y in the
// wrong place, which can go unnoticed at zoom 1.
TEST(GraphicViewDrawing, ARectangleLandsOnThePixelsOfTheYUpTransform)
{
    DrawnSection drawn;
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        drawn.showAt(zoom, drawn.around(25, 13));
        const QRect found = pixelsWhere(drawn.picture(), isBlack);
        ASSERT_FALSE(found.isEmpty());
        expectNear(found, drawn.expectedPixels());
    }
}

// Tells apart the two ways to ask for a repaint: update() leaves the sheet as it is, while the
// view's own display calls mark part of it to be drawn again.
TEST(GraphicViewDrawing, TheSheetKeepsItsShapesUntilAskedToDrawThemAgain)
{
    DrawnSection drawn;
    // The first paint fills the sheet, so the count has to be reset after it and not before.
    drawn.picture();
    drawn.shape->draws = 0;
    drawn.view().update();
    drawn.picture();
    EXPECT_EQ(drawn.shape->draws, 0) << "a paint of the overlays copies the sheet";
    EXPECT_TRUE(drawn.view().sheetDirtyRegion().isEmpty());

    drawn.view().setNeedsDisplayInRect({{0, 0}, {5, 5}});
    drawn.picture();
    EXPECT_EQ(drawn.shape->draws, 0) << "a rect away from the shape draws only its part";

    // The rect given is the shape's own, in display coordinates, so this time the dirty part meets
    // the shape and it is drawn exactly once.
    drawn.section->refreshGraphicViewWithRect(
        drawn.section->convertRectToDisplayFromInner(drawn.shapeRect));
    drawn.picture();
    EXPECT_EQ(drawn.shape->draws, 1);
}

// The shape is placed well inside the view, so that it is visible before and after the scroll and
// clear of the newly uncovered strip.
TEST(GraphicViewDrawing, AScrollShiftsTheSheetAndDrawsTheStripThatComesIntoView)
{
    DrawnSection drawn;
    drawn.showAt(1, drawn.around(100, 100));
    drawn.picture();
    drawn.shape->draws = 0;
    QScrollBar& across = *drawn.scroll().horizontalScrollBar();
    across.setValue(across.value() + 16);
    const QImage shifted = drawn.picture();
    EXPECT_EQ(drawn.shape->draws, 0) << "the shape lies outside the strip";
    expectNear(pixelsWhere(shifted, isBlack), drawn.expectedPixels());

    // Forces a full drawing at the same position. Comparing whole images catches a seam or an
    // offset that the bounding box of the shape would miss.
    drawn.view().setNeedsDisplay();
    EXPECT_EQ(drawn.picture(), shifted) << "the shifted sheet is the sheet drawn anew";
}

TEST(GraphicViewDrawing, TheBufferImageIsAFrozenCopyOfTheSheet)
{
    DrawnSection drawn;
    const QImage before = drawn.picture();
    drawn.shape->draws = 0;
    // Starting a drag takes the copy at once, without waiting for a paint, so the counter and the
    // buffer can be checked straight away.
    drawn.view().setIsDragging(true);
    EXPECT_EQ(drawn.shape->draws, 0) << "taking the copy renders nothing";
    EXPECT_EQ(drawn.view().bufferImage(), drawn.view().sheetImage());
    EXPECT_EQ(drawn.view().bufferRect(), drawn.view().visibleRect());

    // A buffered draw copies the buffer's pixels: the shape is not drawn, yet it shows.
    drawn.view().setNeedsDisplay();
    EXPECT_EQ(drawn.picture(), before);
    EXPECT_EQ(drawn.shape->draws, 0);

    // The test asks for no new display here, yet the next picture must draw the shape: ending the
    // drag drops the buffer and brings back normal drawing.
    drawn.view().setIsDragging(false);
    EXPECT_TRUE(drawn.view().bufferImage().isNull());
    drawn.picture();
    EXPECT_EQ(drawn.shape->draws, 1);
}

TEST(GraphicViewDrawing, ADissolvePointDrawsOnlyTheBufferImage)
{
    DrawnSection drawn;
    drawn.picture();
    drawn.shape->draws = 0;
    // The shape is selected because handles would then normally be drawn; a count of zero below
    // would otherwise prove nothing.
    drawn.view().selectManager()->setSelectedShapes(
        std::vector<std::shared_ptr<KRVShape>>{drawn.shape});
    drawn.view().setIsDragging(true);
    const NSRect taken = drawn.view().bufferRect();
    // The point is where the buffer's origin goes, so lying 30 and 20 points beyond the old origin
    // moves the picture by that much. At zoom 1 a point is a pixel, and up is negative y in the
    // image, hence translated(30, -20).
    drawn.view().setDissolvePoint({taken.origin.x + 30, taken.origin.y + 20});
    drawn.shape->handleDraws = 0;
    drawn.view().setNeedsDisplay();
    const QImage picture = drawn.picture();
    EXPECT_EQ(drawn.shape->handleDraws, 0) << "no overlay is drawn";
    EXPECT_EQ(drawn.shape->draws, 0);
    // The whole picture moved 30 points right and 20 up.
    expectNear(pixelsWhere(picture, isBlack), drawn.expectedPixels().translated(30, -20));
}

// Ignoring the drag holds for one draw: the flag is cleared by it, the drag goes on and the buffer
// is replaced.
TEST(GraphicViewDrawing, IgnoringTheDragDrawsEverythingAndTakesANewBuffer)
{
    DrawnSection drawn;
    drawn.picture();
    drawn.view().setIsDragging(true);
    // QImage's cache key identifies the image's contents, so a different key shows that the buffer
    // was taken again even if it looks the same.
    const qint64 firstBuffer = drawn.view().bufferImage().cacheKey();
    drawn.shape->draws = 0;
    drawn.view().setIgnoreDragging(true);
    drawn.view().setNeedsDisplay();
    drawn.picture();
    EXPECT_EQ(drawn.shape->draws, 1);
    EXPECT_FALSE(drawn.view().ignoreDragging());
    EXPECT_TRUE(drawn.view().isDragging());
    EXPECT_NE(drawn.view().bufferImage().cacheKey(), firstBuffer);

    drawn.view().setNeedsDisplay();
    drawn.picture();
    EXPECT_EQ(drawn.shape->draws, 1) << "the next draw is buffered again";
}

TEST(GraphicViewDrawing, HandlesShowUnlessTheSelectionMoves)
{
    DrawnSection drawn;
    drawn.view().selectManager()->setSelectedShapes(
        std::vector<std::shared_ptr<KRVShape>>{drawn.shape});
    drawn.view().setNeedsDisplay();
    drawn.picture();
    // At least one, since a single picture may draw the handles more than once.
    EXPECT_GE(drawn.shape->handleDraws, 1);

    drawn.shape->handleDraws = 0;
    drawn.view().setIsMoving(true);
    drawn.view().setNeedsDisplay();
    drawn.picture();
    EXPECT_EQ(drawn.shape->handleDraws, 0);
}

TEST(GraphicViewDrawing, TheHighlightIsStrokedTwiceOverItsGlow)
{
    // These defaults are shared by the whole process, so the colour set here is removed again at
    // the end of the test.
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setColor(pf::Color(1, 0, 0, 0.5), QStringLiteral("highlightColor"));
    for (bool antialias : {true, false}) {
        SCOPED_TRACE(antialias);
        DrawnSection drawn;
        drawn.window.setShouldAntialias(antialias);
        const NSRect visible = drawn.view().visibleRect();
        const double y = visible.origin.y + visible.size.height / 2;
        // The line is 100 points long and 4 thick, and the sample point at 200 lies in its middle,
        // away from ends and edges.
        pf::BezierPath line;
        line.moveToPoint({visible.origin.x + 150, y});
        line.lineToPoint({visible.origin.x + 250, y});
        line.setLineWidth(4);
        drawn.view().setHighlightPath(line);
        const QImage picture = drawn.picture();
        EXPECT_DOUBLE_EQ(drawn.view().highlightShadow().blurRadius, antialias ? 3.0 : 2.0);
        const QPointF middle = drawn.clip().viewportPointFromView({visible.origin.x + 200, y});
        const QColor centre = picture.pixelColor(middle.toPoint());
        // The background is sampled 60 pixels below, clear of line and glow. Over white, one
        // half-transparent red stroke takes green from 255 to about 128 and a second to about 64;
        // the limit of 0.35, about 89, falls between the two.
        const QColor outside = picture.pixelColor(middle.toPoint() + QPoint(0, 60));
        // Half-transparent red over the background, twice: a quarter of its green is left
        // (and less under the glows); once would leave a half.
        EXPECT_LT(centre.green(), outside.green() * 0.35);
        EXPECT_GT(centre.red(), 200);
    }
    defaults.setObject({}, QStringLiteral("highlightColor"));
}

TEST(GraphicViewDrawing, CreatingShapesDrawWhenTheirBoundsOnlyTouchTheRect)
{
    DrawnSection drawn;
    // The shape has no layer and is not added to the section, so it can be drawn only through the
    // list of shapes being created.
    const auto creating = CountingShape::make({{100, 100, 0}, {10, 10}}, nullptr);
    drawn.view().setCreatingShapes(std::vector<std::shared_ptr<KRVShape>>{creating});
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    pf::GraphicsContext::Scope scope(image);
    // The shape covers 100 to 110 both ways and the rect starts at x = 110 and ends at y = 100, so
    // they share the single point (110, 100). Moving the rect to x = 111 leaves a gap of 1, and
    // the count stays as it was.
    drawn.view().drawCreatingShapesInRect({{110, 90, 0}, {10, 10}});
    EXPECT_EQ(creating->draws, 1) << "a corner in common";
    drawn.view().drawCreatingShapesInRect({{111, 90, 0}, {10, 10}});
    EXPECT_EQ(creating->draws, 1);
    drawn.view().setCreatingShapes(std::nullopt);
}

namespace {

// A wheel notch or a pinch step, in or out, about a view point.
struct ZoomStep {
    const char* name;
    bool wheel;
    bool in;
    // The zoom expected after one step from zoom 1.
    double factor;
};
// Tests pick steps by index, so the order matters: 0 is the wheel in, 1 the wheel out and 2 the
// pinch in.
const ZoomStep zoomSteps[] = {
    {"wheel in", true, true, 1.25},
    {"wheel out", true, false, 0.8},
    {"pinch in", false, true, 1.111},
    {"pinch out", false, false, 0.9},
};

// The drawn section at zoom 1, painted, with its shape's drawings counted from then on. The
// zoom pause lasts until the test ends it.
struct ZoomingSection : DrawnSection {
    ZoomingSection()
    {
        // A minute is far longer than a test takes between steps, so the pause cannot run out by
        // chance on a slow machine; tests end it themselves or shorten it.
        view().setZoomPauseMs(60'000);
        showAt(1, around(100, 80));
        picture();
        shape->draws = 0;
        shape->handleDraws = 0;
    }
    NSPoint shapeCorner() { return section->convertRectToDisplayFromInner(shapeRect).origin; }

    void take(const ZoomStep& step, NSPoint at)
    {
        pf::Event event;
        // Events carry window coordinates, so the display point goes first to the view's pixels
        // and from there to the window.
        event.locationInWindow = view().mapTo(view().window(), clip().viewportPointFromView(at));
        if (step.wheel) {
            event.type = pf::EventType::ScrollWheel;
            event.deltaY = step.in ? 15 : -15;
            view().scrollWheel(event);
        } else {
            event.type = pf::EventType::Magnify;
            event.magnification = step.in ? 0.2 : -0.2;
            view().magnifyWithEvent(event);
        }
    }
    // The end of the zoom pause, as its timer ends it.
    void endZoomPause()
    {
        // The pending timer is cancelled before its work is done by hand, or the pause would end a
        // second time later on.
        view().cancelWillEndLiveMagnify();
        view().doEndLiveMagnify();
    }
    // The zoom pause ended, and the picture once the sheet has been drawn anew.
    QImage settle()
    {
        endZoomPause();
        // The new drawing comes through the event loop, so the wait has to keep events running. It
        // gives up after ten seconds and reports that, and the picture is taken even so.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view().showsScaledSheet(); }, 10'000));
        return picture();
    }
};

// The shape's picture where the scaled sheet puts it: each edge within the pixel the scaling
// rounds it to.
void expectScaledNear(const QRect& found, const QRectF& expected)
{
    // Two pixels instead of one, because scaling an image that is already rasterised rounds once
    // more than drawing the shape does.
    expectNear(found, expected, 2);
}

} // namespace

TEST(GraphicViewZoomSteps, AStepShowsTheSheetScaledAboutThePointerWithoutDrawingIt)
{
    const SpeedyLiveMagnify speedy(false);
    for (const ZoomStep& step : zoomSteps) {
        SCOPED_TRACE(step.name);
        ZoomingSection zooming;
        // The pointer off the shape's corner: the step scales away from it.
        const NSPoint pointer{zooming.shapeCorner().x - 30, zooming.shapeCorner().y - 20};
        // Noted before the step, since the same display point is turned into pixels again
        // afterwards and has to land on the same spot.
        const QPointF pixel = zooming.clip().viewportPointFromView(pointer);
        zooming.take(step, pointer);
        const QImage frame = zooming.picture();

        // With the pointer fixed, distances from it grow by the factor: the corner 30 right of and
        // 20 above the pointer goes to 37.5 and 25 for the factor 1.25.
        EXPECT_NEAR(zooming.clip().zoom(), step.factor, 1e-9);
        EXPECT_EQ(zooming.shape->draws, 0) << "the step draws no shape";
        EXPECT_TRUE(zooming.view().showsScaledSheet());
        EXPECT_FALSE(zooming.view().liveMagnify());
        const QPointF moved = zooming.clip().viewportPointFromView(pointer);
        EXPECT_NEAR(moved.x(), pixel.x(), 1e-6);
        EXPECT_NEAR(moved.y(), pixel.y(), 1e-6);
        // The frame is of this step's zoom: the shape is where it is drawn at it.
        expectScaledNear(pixelsWhere(frame, isBlack), zooming.expectedPixels());
    }
}

TEST(GraphicViewZoomSteps, ManyStepsDrawTheSheetOnceAfterThePauseAsAFullDrawingWould)
{
    const SpeedyLiveMagnify speedy(false);
    ZoomingSection zooming;
    for (int notch = 0; notch < 10; ++notch) {
        // Two steps in and one out, over and over: seven in and three out after ten notches. The
        // mixture makes rounding errors show if frames were scaled from one another.
        zooming.take(zoomSteps[notch % 3 == 2 ? 1 : 0], zooming.shapeCorner());
        zooming.picture();
    }
    EXPECT_EQ(zooming.shape->draws, 0);
    EXPECT_TRUE(zooming.view().showsScaledSheet());

    // A short pause now; the view is drawn anew by itself once it has passed.
    zooming.view().setZoomPauseMs(1);
    // Waiting runs the event loop, which lets the shortened pause run out. Nothing here asks for a
    // picture, so the drawing has to come from the view itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return zooming.shape->draws > 0; }, 10'000));
    EXPECT_FALSE(zooming.view().showsScaledSheet());
    const QImage settled = zooming.picture();
    EXPECT_EQ(zooming.shape->draws, 1) << "only once";
    expectNear(pixelsWhere(settled, isBlack), zooming.expectedPixels());

    zooming.view().setNeedsDisplay();
    EXPECT_EQ(zooming.picture(), settled) << "the settled frame is the sheet drawn anew";
}

// Covers the gap between the end of the pause and the new drawing, where a step must call off the
// drawing that is already due.
TEST(GraphicViewZoomSteps, AStepBeforeTheSheetIsDrawnAnewGoesOnWithTheScaledSheet)
{
    const SpeedyLiveMagnify speedy(false);
    ZoomingSection zooming;
    zooming.take(zoomSteps[0], zooming.shapeCorner());
    zooming.picture();
    // The pause ends, and before the sheet is drawn anew another step comes.
    zooming.endZoomPause();
    zooming.take(zoomSteps[2], zooming.shapeCorner());
    // Gives the drawing left over from the first pause its chance to run; the count below shows
    // that it did not.
    QCoreApplication::processEvents();
    const QImage frame = zooming.picture();
    EXPECT_EQ(zooming.shape->draws, 0) << "the pause began again";
    EXPECT_TRUE(zooming.view().showsScaledSheet());
    expectScaledNear(pixelsWhere(frame, isBlack), zooming.expectedPixels());

    // After both steps one drawing is enough, made at the zoom they lead to together, 1.25 *
    // 1.111.
    zooming.settle();
    EXPECT_EQ(zooming.shape->draws, 1);
}

TEST(GraphicViewZoomSteps, SpeedyLiveMagnifyDecidesWhatShowsWhileTheStepsLast)
{
    // The two modes exclude each other: with the setting on, live magnification runs and the
    // handles are hidden; with it off, the scaled sheet stands in and the handles stay on top.
    const struct {
        bool speedy;
        bool live;     // live magnification runs
        bool scaled;   // the sheet as drawn stands for it
        bool overlays; // the handles are drawn over the picture
    } rows[] = {
        {true, true, false, false},
        {false, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.speedy);
        const SpeedyLiveMagnify speedy(row.speedy);
        // One wheel step and one pinch, since they reach the view through different event methods
        // and have to behave alike.
        for (const ZoomStep& step : {zoomSteps[0], zoomSteps[2]}) {
            SCOPED_TRACE(step.name);
            ZoomingSection zooming;
            zooming.view().selectManager()->setSelectedShapes(
                std::vector<std::shared_ptr<KRVShape>>{zooming.shape});
            zooming.take(step, zooming.centreOfView());
            const QImage frame = zooming.picture();
            EXPECT_EQ(zooming.view().liveMagnify(), row.live);
            EXPECT_EQ(zooming.view().showsScaledSheet(), row.scaled);
            EXPECT_EQ(zooming.shape->handleDraws > 0, row.overlays);
            // Holds in both modes: neither draws the shape while the steps last, so what the frame
            // shows comes from pixels drawn earlier.
            EXPECT_EQ(zooming.shape->draws, 0);
            expectScaledNear(pixelsWhere(frame, isBlack), zooming.expectedPixels());

            // Once the pause is over the modes no longer differ: the shape is drawn once and lands
            // within the tighter one-pixel tolerance again.
            const QImage settled = zooming.settle();
            EXPECT_EQ(zooming.shape->draws, 1);
            EXPECT_FALSE(zooming.view().liveMagnify());
            EXPECT_FALSE(zooming.view().showsScaledSheet());
            expectNear(pixelsWhere(settled, isBlack), zooming.expectedPixels());
        }
    }
}
