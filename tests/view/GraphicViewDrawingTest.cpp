#include "CountingShape.h"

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
    KRVDrawWindowController window;
    QWidget tabView;
    std::shared_ptr<CountingShape> shape;
    const KRVRect shapeRect{{10, 10, 0}, {20, 10}};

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
    ~DrawnSection() { general->setDrawWindowController(nullptr); }

    KRVTabViewItem& tab() { return *section->tabViewItem(); }
    KRVScrollView& scroll() { return *tab().scrollView(); }
    KRVGraphicView& view() { return *scroll().documentView(); }
    KRVClipView& clip() { return scroll().clipView(); }

    void showAt(double zoom, NSPoint origin)
    {
        tab().setZoomFactor(zoom / tab().zoomFactor());
        clip().setBoundsOrigin(origin);
        scroll().updateScrollBars();
        view().setNeedsDisplay();
    }
    QImage picture() { return view().grab().toImage(); }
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
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

bool isBlack(const QColor& c)
{
    return c.red() < 40 && c.green() < 40 && c.blue() < 40;
}

void expectNear(const QRect& found, const QRectF& expected)
{
    EXPECT_NEAR(found.left(), expected.left(), 1);
    EXPECT_NEAR(found.top(), expected.top(), 1);
    EXPECT_NEAR(found.right() + 1, expected.right(), 1);
    EXPECT_NEAR(found.bottom() + 1, expected.bottom(), 1);
}

} // namespace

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

TEST(GraphicViewDrawing, TheSheetKeepsItsShapesUntilAskedToDrawThemAgain)
{
    DrawnSection drawn;
    drawn.picture();
    drawn.shape->draws = 0;
    drawn.view().update();
    drawn.picture();
    EXPECT_EQ(drawn.shape->draws, 0) << "a paint of the overlays copies the sheet";
    EXPECT_TRUE(drawn.view().sheetDirtyRegion().isEmpty());

    drawn.view().setNeedsDisplayInRect({{0, 0}, {5, 5}});
    drawn.picture();
    EXPECT_EQ(drawn.shape->draws, 0) << "a rect away from the shape draws only its part";

    drawn.section->refreshGraphicViewWithRect(
        drawn.section->convertRectToDisplayFromInner(drawn.shapeRect));
    drawn.picture();
    EXPECT_EQ(drawn.shape->draws, 1);
}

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

    drawn.view().setNeedsDisplay();
    EXPECT_EQ(drawn.picture(), shifted) << "the shifted sheet is the sheet drawn anew";
}

TEST(GraphicViewDrawing, TheBufferImageIsAFrozenCopyOfTheSheet)
{
    DrawnSection drawn;
    const QImage before = drawn.picture();
    drawn.shape->draws = 0;
    drawn.view().setIsDragging(true);
    EXPECT_EQ(drawn.shape->draws, 0) << "taking the copy renders nothing";
    EXPECT_EQ(drawn.view().bufferImage(), drawn.view().sheetImage());
    EXPECT_EQ(drawn.view().bufferRect(), drawn.view().visibleRect());

    // A buffered draw copies the buffer's pixels: the shape is not drawn, yet it shows.
    drawn.view().setNeedsDisplay();
    EXPECT_EQ(drawn.picture(), before);
    EXPECT_EQ(drawn.shape->draws, 0);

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
    drawn.view().selectManager()->setSelectedShapes(
        std::vector<std::shared_ptr<KRVShape>>{drawn.shape});
    drawn.view().setIsDragging(true);
    const NSRect taken = drawn.view().bufferRect();
    drawn.view().setDissolvePoint({taken.origin.x + 30, taken.origin.y + 20});
    drawn.shape->handleDraws = 0;
    drawn.view().setNeedsDisplay();
    const QImage picture = drawn.picture();
    EXPECT_EQ(drawn.shape->handleDraws, 0) << "no overlay is drawn";
    EXPECT_EQ(drawn.shape->draws, 0);
    // The whole picture moved 30 points right and 20 up.
    expectNear(pixelsWhere(picture, isBlack), drawn.expectedPixels().translated(30, -20));
}

TEST(GraphicViewDrawing, IgnoringTheDragDrawsEverythingAndTakesANewBuffer)
{
    DrawnSection drawn;
    drawn.picture();
    drawn.view().setIsDragging(true);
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
    EXPECT_GE(drawn.shape->handleDraws, 1);

    drawn.shape->handleDraws = 0;
    drawn.view().setIsMoving(true);
    drawn.view().setNeedsDisplay();
    drawn.picture();
    EXPECT_EQ(drawn.shape->handleDraws, 0);
}

TEST(GraphicViewDrawing, TheHighlightIsStrokedTwiceOverItsGlow)
{
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setColor(pf::Color(1, 0, 0, 0.5), QStringLiteral("highlightColor"));
    for (bool antialias : {true, false}) {
        SCOPED_TRACE(antialias);
        DrawnSection drawn;
        drawn.window.setShouldAntialias(antialias);
        const NSRect visible = drawn.view().visibleRect();
        const double y = visible.origin.y + visible.size.height / 2;
        pf::BezierPath line;
        line.moveToPoint({visible.origin.x + 150, y});
        line.lineToPoint({visible.origin.x + 250, y});
        line.setLineWidth(4);
        drawn.view().setHighlightPath(line);
        const QImage picture = drawn.picture();
        EXPECT_DOUBLE_EQ(drawn.view().highlightShadow().blurRadius, antialias ? 3.0 : 2.0);
        const QPointF middle = drawn.clip().viewportPointFromView({visible.origin.x + 200, y});
        const QColor centre = picture.pixelColor(middle.toPoint());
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
    const auto creating = CountingShape::make({{100, 100, 0}, {10, 10}}, nullptr);
    drawn.view().setCreatingShapes(std::vector<std::shared_ptr<KRVShape>>{creating});
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    pf::GraphicsContext::Scope scope(image);
    drawn.view().drawCreatingShapesInRect({{110, 90, 0}, {10, 10}});
    EXPECT_EQ(creating->draws, 1) << "a corner in common";
    drawn.view().drawCreatingShapesInRect({{111, 90, 0}, {10, 10}});
    EXPECT_EQ(creating->draws, 1);
    drawn.view().setCreatingShapes(std::nullopt);
}
