#include "platform/GraphicsContext.h"
#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

using pf::BlendMode;
using pf::CompositingOperation;
using pf::GraphicsContext;

QPainterPath rectPath(double x, double y, double w, double h)
{
    QPainterPath path;
    path.addRect(QRectF(x, y, w, h));
    return path;
}

::testing::AssertionResult colorNear(const QColor& actual, const QColor& expected, int tolerance)
{
    const int d = std::max(
        {std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
         std::abs(actual.blue() - expected.blue()), std::abs(actual.alpha() - expected.alpha())});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.red() << ", " << actual.green() << ", " << actual.blue() << ", "
           << actual.alpha() << ") expected (" << expected.red() << ", " << expected.green() << ", "
           << expected.blue() << ", " << expected.alpha() << ") ± " << tolerance;
}

// A 100 × 100 white image drawn y-up, the way a view sets up its painter.
class YUpCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        finish();
        image = QImage(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        painter->translate(0, image.height());
        painter->scale(1, -1);
        scope = std::make_unique<GraphicsContext::Scope>(*painter, true);
    }

    void TearDown() override { finish(); }

    void finish()
    {
        scope.reset();
        if (painter)
            painter->end();
        painter.reset();
    }

    GraphicsContext& gc() { return scope->context(); }

    // The pixel under the user-space point (x, y), y up.
    QColor at(double x, double y)
    {
        finish();
        return image.pixelColor(static_cast<int>(std::floor(x)),
                                static_cast<int>(std::floor(image.height() - y)));
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<GraphicsContext::Scope> scope;
};

TEST_F(YUpCanvas, FillsAndStrokesInYUpSpace)
{
    gc().setFillColor(Qt::red);
    gc().fillPath(rectPath(20, 10, 40, 20));
    QPainterPath line;
    line.moveTo(10, 80);
    line.lineTo(90, 80);
    gc().strokePath(line, QPen(Qt::blue, 4));

    EXPECT_TRUE(colorNear(at(40, 20), Qt::red, 0));
    EXPECT_TRUE(colorNear(at(40, 40), Qt::white, 0)) << "above the filled rect";
    EXPECT_TRUE(colorNear(at(40, 5), Qt::white, 0)) << "below the filled rect";
    EXPECT_TRUE(colorNear(at(50, 79.5), Qt::blue, 0));
    EXPECT_TRUE(colorNear(at(50, 84), Qt::white, 0));
}

// Model code paints the platform way: set a colour, then fill, stroke or clip
// with a path, all through whatever context is current.
TEST_F(YUpCanvas, PathsColoursAndTransformsPaintThroughTheCurrentContext)
{
    pf::AffineTransform shift;
    shift.translateXBy(50, 0);
    shift.concat();
    pf::Color::redColor().setFill();
    pf::Color::blueColor().setStroke();
    pf::BezierPath::bezierPathWithRect(QRectF(-40, 10, 20, 20)).addClip();
    pf::BezierPath::bezierPathWithRect(QRectF(-45, 5, 40, 40)).fill();
    pf::BezierPath line;
    line.moveToPoint(QPointF(-50, 60));
    line.lineToPoint(QPointF(40, 60));
    line.setLineWidth(4);
    pf::BezierPath::bezierPathWithRect(QRectF(-50, 0, 100, 100)).setClip();
    line.stroke();

    EXPECT_TRUE(colorNear(at(20, 20), Qt::red, 0)) << "inside the clip, shifted by 50";
    EXPECT_TRUE(colorNear(at(35, 40), Qt::white, 0)) << "filled area outside the first clip";
    EXPECT_TRUE(colorNear(at(60, 59.5), Qt::blue, 0)) << "stroke after the clip was replaced";
}

TEST(GraphicsContextScope, PaintingWithoutAContextDoesNothing)
{
    ASSERT_EQ(GraphicsContext::current(), nullptr);
    pf::Color::redColor().set();
    pf::BezierPath::bezierPathWithRect(QRectF(0, 0, 10, 10)).fill();
    pf::BezierPath::bezierPathWithRect(QRectF(0, 0, 10, 10)).stroke();
    pf::AffineTransform().concat();
}

TEST_F(YUpCanvas, RestoreBringsBackClipAndColours)
{
    gc().setFillColor(Qt::red);
    gc().setStrokeColor(Qt::blue);
    gc().saveGraphicsState();
    gc().setColor(Qt::green);
    gc().clipToPath(rectPath(0, 0, 50, 100));
    gc().fillPath(rectPath(0, 0, 100, 50));
    EXPECT_EQ(gc().fillColor(), QColor(Qt::green));
    ASSERT_TRUE(gc().restoreGraphicsState());

    EXPECT_EQ(gc().fillColor(), QColor(Qt::red));
    EXPECT_EQ(gc().strokeColor(), QColor(Qt::blue));
    gc().fillPath(rectPath(0, 50, 100, 50)); // no clip any more: all of the top half
    EXPECT_TRUE(colorNear(at(25, 25), Qt::green, 0));
    EXPECT_TRUE(colorNear(at(75, 25), Qt::white, 0)) << "the clip held while it was set";
    EXPECT_TRUE(colorNear(at(75, 75), Qt::red, 0)) << "the clip ended with the restore";
}

TEST_F(YUpCanvas, UnbalancedRestoreIsRefused)
{
    gc().setFillColor(Qt::red);
    EXPECT_FALSE(gc().restoreGraphicsState());
    gc().beginTransparencyLayer();
    EXPECT_FALSE(gc().restoreGraphicsState()) << "a restore may not reach out of a layer";
    gc().fillPath(rectPath(0, 0, 10, 10));
    gc().endTransparencyLayer();
    gc().endTransparencyLayer(); // no layer left: ignored
    EXPECT_EQ(gc().fillColor(), QColor(Qt::red));
    EXPECT_TRUE(colorNear(at(5, 5), Qt::red, 0));
}

TEST(GraphicsContextScope, NestsAndLeavesThePainterAsFound)
{
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    QImage outerImage(20, 20, QImage::Format_ARGB32_Premultiplied);
    outerImage.fill(Qt::white);
    QPainter painter(&outerImage);
    painter.translate(3, 4);
    const QTransform before = painter.worldTransform();
    {
        GraphicsContext::Scope outer(painter, true);
        EXPECT_EQ(GraphicsContext::current(), &outer.context());
        EXPECT_TRUE(outer.context().isDrawingToScreen());
        outer.context().setFillColor(Qt::blue);

        QImage offscreen(10, 10, QImage::Format_ARGB32_Premultiplied);
        offscreen.fill(Qt::transparent);
        {
            GraphicsContext::Scope inner(offscreen);
            GraphicsContext* gc = GraphicsContext::current();
            ASSERT_EQ(gc, &inner.context());
            EXPECT_FALSE(gc->isDrawingToScreen());
            gc->setFillColor(Qt::red);
            gc->fillPath(rectPath(0, 0, 10, 2)); // y-up: the bottom rows
        }
        EXPECT_EQ(offscreen.pixelColor(5, 9), QColor(Qt::red));
        EXPECT_EQ(offscreen.pixelColor(5, 0), QColor(Qt::transparent));

        ASSERT_EQ(GraphicsContext::current(), &outer.context());
        EXPECT_EQ(outer.context().fillColor(), QColor(Qt::blue));
        outer.context().saveGraphicsState(); // left open on purpose
        outer.context().concat(QTransform::fromScale(5, 5));
    }
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    EXPECT_EQ(painter.worldTransform(), before);
}

// The shadow of a square at (40, 40)–(60, 60) with offset (3, −5) in y-up
// space falls to the right of it and below it on the image.
TEST_F(YUpCanvas, ShadowFallsRightAndDownAndBlurSpreadsIt)
{
    struct Row {
        const char* name;
        double blur;
        QTransform transform;
    };
    const Row rows[] = {
        {"sharp", 0.0, {}},
        {"blurred", 4.0, {}},
        {"under a scale: the offset stays in device space", 0.0, QTransform::fromScale(2, 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        gc().concat(row.transform);
        gc().setShadow({QPointF(3, -5), row.blur, QColor(0, 0, 0)});
        gc().setFillColor(Qt::red);
        const double s = row.transform.m11();
        gc().fillPath(rectPath(40 / s, 40 / s, 20 / s, 20 / s));

        const QColor inShadow = at(61.5, 37);
        const QColor rightEdge = at(63.5, 50); // half a pixel outside the sharp shadow
        const QColor farRight = at(65.5, 50);
        EXPECT_TRUE(colorNear(at(50, 50), Qt::red, 0));
        EXPECT_TRUE(colorNear(at(32, 68), Qt::white, 0)) << "nothing left of and above the shape";
        EXPECT_TRUE(colorNear(at(50, 64), Qt::white, 0));
        if (row.blur == 0.0) {
            EXPECT_TRUE(colorNear(inShadow, Qt::black, 0));
            EXPECT_TRUE(colorNear(farRight, Qt::white, 0));
        } else {
            EXPECT_LT(inShadow.lightness(), 200);
            EXPECT_LT(rightEdge.lightness(), 255) << "blur spreads beyond the sharp edge";
            EXPECT_GT(rightEdge.lightness(), inShadow.lightness());
        }
        TearDown();
    }
}

TEST_F(YUpCanvas, ShadowEndsWithRestore)
{
    gc().saveGraphicsState();
    gc().setShadow({QPointF(10, -10), 0.0, QColor(0, 0, 0)});
    gc().restoreGraphicsState();
    EXPECT_FALSE(gc().shadow().has_value());
    gc().setFillColor(Qt::red);
    gc().fillPath(rectPath(40, 40, 20, 20));
    EXPECT_TRUE(colorNear(at(65, 35), Qt::white, 0));
}

// Expected values from the blend formulas, worked by hand for the colours used:
// multiply (1, .5, .25) × (.5, .5, 1) = (.5, .25, .25);
// luminosity of red over blue: SetLum((0, 0, 1), 0.3) = ClipColor(.19, .19, 1.19)
//   = .3 + (c − .3) × .7 / .89 → (.2135, .2135, 1);
// color of red over blue: SetLum((1, 0, 0), 0.11) = ClipColor(.81, −.19, −.19)
//   = .11 + (c − .11) × .11 / .3 → (.3667, 0, 0);
// a half-transparent source mixes half of that with the backdrop.
TEST_F(YUpCanvas, BlendModesGiveTheFormulaColours)
{
    struct Row {
        const char* name;
        BlendMode mode;
        QColor backdrop;
        QColor source;
        QColor expected;
    };
    const Row rows[] = {
        {"multiply", BlendMode::Multiply, QColor::fromRgbF(0.5, 0.5, 1),
         QColor::fromRgbF(1, 0.5, 0.25), QColor::fromRgbF(0.5, 0.25, 0.25)},
        {"luminosity", BlendMode::Luminosity, Qt::blue, Qt::red,
         QColor::fromRgbF(0.2135, 0.2135, 1)},
        {"color", BlendMode::Color, Qt::blue, Qt::red, QColor::fromRgbF(0.3667, 0, 0)},
        {"luminosity, half-transparent source", BlendMode::Luminosity, Qt::blue,
         QColor::fromRgbF(1, 0, 0, 0.5), QColor::fromRgbF(0.1067, 0.1067, 1)},
        {"plus darker", BlendMode::PlusDarker, QColor::fromRgbF(0.5, 0.75, 1),
         QColor::fromRgbF(0.75, 0.5, 0.25), QColor::fromRgbF(0.25, 0.25, 0.25)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        gc().setFillColor(row.backdrop);
        gc().fillPath(rectPath(0, 0, 100, 100));
        gc().setBlendMode(row.mode);
        gc().setFillColor(row.source);
        gc().fillPath(rectPath(20, 20, 40, 40));
        EXPECT_EQ(gc().blendMode(), row.mode);
        EXPECT_TRUE(colorNear(at(40, 40), row.expected, 1));
        EXPECT_TRUE(colorNear(at(80, 80), row.backdrop, 0)) << "outside the source";
        TearDown();
    }
}

// A triangular clip, so that its bounding box is not the answer.
TEST_F(YUpCanvas, OwnBlendModeHonoursTheClip)
{
    gc().setFillColor(Qt::blue);
    gc().fillPath(rectPath(0, 0, 100, 100));
    QPainterPath triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(100, 0);
    triangle.lineTo(0, 100);
    triangle.closeSubpath();
    gc().clipToPath(triangle);
    gc().setBlendMode(BlendMode::Luminosity);
    gc().setFillColor(Qt::red);
    gc().fillPath(rectPath(20, 20, 60, 60));
    EXPECT_TRUE(colorNear(at(30, 40), QColor::fromRgbF(0.2135, 0.2135, 1), 1));
    EXPECT_TRUE(colorNear(at(70, 60), Qt::blue, 0));
}

// On an image of device pixel ratio 2 a point is two pixels: the off-screen
// work (own blend mode, shadow, layer) must land on the same pixels as plain
// drawing. Square (40, 40)–(60, 60), shadow offset (3, −5), y-up.
TEST(GraphicsContextHiDpi, OffscreenWorkLandsOnThePixelsOfPlainDrawing)
{
    for (BlendMode mode : {BlendMode::Normal, BlendMode::Luminosity}) {
        for (bool layer : {false, true}) {
            SCOPED_TRACE(std::string(mode == BlendMode::Normal ? "normal" : "luminosity") +
                         (layer ? " in a layer" : ""));
            QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.translate(0, 100);
                painter.scale(1, -1);
                GraphicsContext::Scope scope(painter, true);
                GraphicsContext& gc = scope.context();
                gc.setShadow({QPointF(3, -5), 0.0, Qt::black});
                gc.setBlendMode(mode);
                if (layer)
                    gc.beginTransparencyLayer();
                gc.setFillColor(Qt::red);
                gc.fillPath(rectPath(40, 40, 20, 20));
                if (layer)
                    gc.endTransparencyLayer();
            }
            // Luminosity of red over white is grey 0.3; of black, black.
            const QColor shape = mode == BlendMode::Normal ? QColor(Qt::red) : QColor(77, 77, 77);
            EXPECT_TRUE(colorNear(image.pixelColor(81, 81), shape, 1));
            EXPECT_TRUE(colorNear(image.pixelColor(118, 118), shape, 1));
            EXPECT_TRUE(colorNear(image.pixelColor(124, 128), Qt::black, 0))
                << "6 px right, 10 down";
            EXPECT_TRUE(colorNear(image.pixelColor(127, 128), Qt::white, 0));
            EXPECT_TRUE(colorNear(image.pixelColor(124, 131), Qt::white, 0));
            EXPECT_TRUE(colorNear(image.pixelColor(78, 100), Qt::white, 0));
        }
    }
}

TEST(BlendModeNumbers, FileValuesAndOperations)
{
    EXPECT_EQ(pf::blendModeFromValue(15), BlendMode::Luminosity);
    EXPECT_EQ(pf::blendModeFromValue(27), BlendMode::PlusLighter);
    EXPECT_FALSE(pf::blendModeFromValue(28).has_value());
    EXPECT_FALSE(pf::blendModeFromValue(-1).has_value());
    EXPECT_EQ(pf::blendModeForOperation(CompositingOperation::SourceOver), BlendMode::Normal);
    EXPECT_EQ(pf::blendModeForOperation(CompositingOperation::Highlight), BlendMode::Normal);
    EXPECT_EQ(pf::blendModeForOperation(CompositingOperation::Copy), BlendMode::Copy);
    EXPECT_EQ(pf::blendModeForOperation(CompositingOperation::Luminosity), BlendMode::Luminosity);
    EXPECT_EQ(pf::operationForBlendMode(BlendMode::Normal), CompositingOperation::SourceOver);
    EXPECT_EQ(pf::operationForBlendMode(BlendMode::Xor), CompositingOperation::Xor);
}

TEST_F(YUpCanvas, CopyOperationReplacesThePixels)
{
    gc().setCompositingOperation(CompositingOperation::Copy);
    gc().setFillColor(QColor(255, 0, 0, 128));
    gc().fillPath(rectPath(0, 0, 50, 50));
    EXPECT_TRUE(colorNear(at(25, 25), QColor(255, 0, 0, 128), 1));
    EXPECT_TRUE(colorNear(at(75, 75), Qt::white, 0));
}

// A 2 × 2 mask, white at its top-left only, stretched over the canvas.
TEST_F(YUpCanvas, GreyMaskShowsWhiteAndHidesBlack)
{
    QImage mask(2, 2, QImage::Format_Grayscale8);
    mask.fill(0);
    mask.setPixelColor(0, 0, Qt::white);
    gc().saveGraphicsState();
    gc().clipToMask(QRectF(0, 0, 100, 100), mask);
    gc().setFillColor(Qt::red);
    gc().fillPath(rectPath(0, 0, 100, 100));
    gc().restoreGraphicsState();
    gc().setFillColor(Qt::green);
    gc().fillPath(rectPath(0, 0, 5, 5)); // the mask ended with the restore

    EXPECT_TRUE(colorNear(at(10, 90), Qt::red, 0)) << "white shows, upright in y-up space";
    EXPECT_TRUE(colorNear(at(90, 90), Qt::white, 0));
    EXPECT_TRUE(colorNear(at(10, 10), Qt::white, 0));
    EXPECT_TRUE(colorNear(at(90, 10), Qt::white, 0));
    EXPECT_TRUE(colorNear(at(2, 2), Qt::green, 0));
}

TEST_F(YUpCanvas, DrawsImagesUpright)
{
    QImage picture(1, 2, QImage::Format_ARGB32);
    picture.setPixelColor(0, 0, Qt::red);  // top row
    picture.setPixelColor(0, 1, Qt::blue); // bottom row
    gc().setImageInterpolation(pf::ImageInterpolation::None);
    gc().drawImage(picture, QRectF(0, 0, 100, 100));
    EXPECT_TRUE(colorNear(at(50, 90), Qt::red, 0));
    EXPECT_TRUE(colorNear(at(50, 10), Qt::blue, 0));
}

// Two overlapping squares drawn in a layer at alpha 0.5 show one flat colour;
// drawn without the layer the overlap is darker.
TEST_F(YUpCanvas, TransparencyLayerCompositesAsOne)
{
    gc().setAlpha(0.5);
    gc().beginTransparencyLayer();
    EXPECT_DOUBLE_EQ(gc().alpha(), 1.0);
    gc().setFillColor(Qt::black);
    gc().fillPath(rectPath(10, 10, 40, 40));
    gc().fillPath(rectPath(30, 30, 40, 40));
    gc().endTransparencyLayer();
    EXPECT_DOUBLE_EQ(gc().alpha(), 0.5);
    gc().fillPath(rectPath(60, 0, 40, 20));
    gc().fillPath(rectPath(80, 0, 20, 20));

    const QColor single = at(20, 20);
    EXPECT_TRUE(colorNear(single, QColor(128, 128, 128), 1));
    EXPECT_TRUE(colorNear(at(40, 40), single, 0));
    EXPECT_LT(at(90, 10).lightness(), at(70, 10).lightness());
}

// Square A (30, 30)–(50, 50) and square B (20, 40)–(40, 60), B drawn last:
// as one layer, B's shadow does not fall on A.
TEST_F(YUpCanvas, TransparencyLayerCastsOneShadow)
{
    gc().setShadow({QPointF(5, -5), 0.0, QColor(0, 0, 255)});
    gc().beginTransparencyLayer();
    EXPECT_FALSE(gc().shadow().has_value());
    gc().setFillColor(Qt::red);
    gc().fillPath(rectPath(30, 30, 20, 20));
    gc().fillPath(rectPath(20, 40, 20, 20));
    gc().endTransparencyLayer();
    EXPECT_TRUE(colorNear(at(52, 27), Qt::blue, 0));
    EXPECT_TRUE(colorNear(at(42, 38), Qt::red, 0));
}

// Drawing with nothing to paint on (a null image, a painter not begun)
// warns and does nothing else.
TEST(GraphicsContextScope, NothingToPaintOnDrawsNothing)
{
    QImage none;
    QPainter idle;
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "null image" : "inactive painter");
        auto scope = kind == 0 ? std::make_unique<GraphicsContext::Scope>(none)
                               : std::make_unique<GraphicsContext::Scope>(idle, true);
        GraphicsContext& gc = scope->context();
        gc.fillPath(rectPath(0, 0, 10, 10));
        gc.setShadow({QPointF(3, -5), 2.0, Qt::black});
        gc.fillPath(rectPath(0, 0, 10, 10));
        gc.setBlendMode(BlendMode::Hue);
        gc.beginTransparencyLayer();
        gc.strokePath(rectPath(0, 0, 10, 10), QPen(Qt::red, 2));
        gc.endTransparencyLayer();
    }
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(idle.isActive());
}

} // namespace

// A save reaches the painter only once something changes it; each restore must still bring
// back what its save saw, whichever saves were carried to the painter.
TEST_F(YUpCanvas, RestoresWhatEachSaveSawWhenThePainterChangesLater)
{
    const QTransform base = painter->worldTransform();
    const QTransform doubled = QTransform::fromScale(2, 2) * base;
    gc().saveGraphicsState();
    gc().concat(QTransform::fromScale(2, 2));
    gc().saveGraphicsState();
    gc().saveGraphicsState();
    gc().concat(QTransform::fromScale(3, 3));
    gc().painter().setOpacity(0.5);
    gc().draw({0, 0, 10, 10}, [](QPainter& p) { p.setClipRect(0, 0, 5, 5); });
    ASSERT_TRUE(gc().restoreGraphicsState());
    EXPECT_EQ(painter->worldTransform(), doubled);
    EXPECT_EQ(painter->opacity(), 1.0) << "a change made straight to the painter is undone";
    EXPECT_FALSE(painter->hasClipping()) << "so is one a drawing made";
    ASSERT_TRUE(gc().restoreGraphicsState());
    EXPECT_EQ(painter->worldTransform(), doubled);
    ASSERT_TRUE(gc().restoreGraphicsState());
    EXPECT_EQ(painter->worldTransform(), base);
}

// Strokes as the pens reach a device: thin strokes go through a cosmetic pen of their width
// only where the drawing is for the screen's pixels, one pixel wide on any device with pixels
// when not antialiased; a printer keeps every width exact.
TEST(GraphicsContextScreenShortcuts, ThinStrokesTakeACosmeticPenOnlyOnScreenPixels)
{
    struct Row {
        const char* name;
        QInternal::PaintDeviceFlags device;
        bool toScreen;
        bool antialias;
        double width; // in user units, 4 device units each
        bool cosmetic;
        double deviceWidth;
    } rows[] = {
        {"under a pixel on screen", QInternal::OpenGL, true, true, 0.2, true, 0.8},
        // Without antialiasing a thin line covers one whole pixel, shortcuts or not.
        {"under a pixel, aliased", QInternal::OpenGL, true, false, 0.2, true, 1.0},
        {"under a pixel, aliased, off screen", QInternal::OpenGL, false, false, 0.1, true, 1.0},
        {"over a pixel, aliased", QInternal::OpenGL, true, false, 0.5, false, 2.0},
        {"a printer stays exact, aliased", QInternal::Printer, false, false, 0.2, false, 0.8},
        {"exactly a pixel", QInternal::OpenGL, true, true, 0.25, true, 1.0},
        {"over a pixel keeps its outline", QInternal::OpenGL, true, true, 0.5, false, 2.0},
        {"off screen stays exact", QInternal::OpenGL, false, true, 0.2, false, 0.8},
        {"a printer stays exact", QInternal::Printer, false, true, 0.2, false, 0.8},
        {"a printer stays exact even if called a screen", QInternal::Printer, true, true, 0.1,
         false, 0.4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDevice device(row.device);
        QPainter painter(&device);
        painter.scale(4, 4);
        {
            GraphicsContext::Scope scope(painter, row.toScreen);
            scope.context().setShouldAntialias(row.antialias);
            EXPECT_EQ(scope.context().screenShortcuts(),
                      row.toScreen && row.device != QInternal::Printer);
            pf::BezierPath path = pf::BezierPath::bezierPathWithRect(QRectF(1, 1, 20, 10));
            path.setLineWidth(row.width);
            pf::Color::blackColor().setStroke();
            path.stroke();
            path.stroke(); // the same pen again
        }
        painter.end();
        ASSERT_EQ(device.painted().size(), 2u);
        for (const RecordingDevice::Painted& stroke : device.painted()) {
            EXPECT_EQ(stroke.pen.isCosmetic(), row.cosmetic);
            EXPECT_NEAR(stroke.deviceWidth(), row.deviceWidth, 1e-9);
        }
    }
}

// Without antialiasing a line thinner than a pixel is one whole pixel of its colour along its
// length: drawn faded, a black hairline came out light grey; as an outline, it missed pixels.
TEST(GraphicsContextAliasedStrokes, ThinLinesCoverOneWholePixelInTheirColour)
{
    struct Row {
        const char* name;
        bool toScreen;
        double width; // device pixels
    } rows[] = {
        {"a hairline on screen", true, 0.3},
        {"a frame a tenth of a pixel wide", true, 0.1},
        {"into an image, not for the screen", false, 0.3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(2, 2); // a scaled view, as the sections are drawn
        {
            GraphicsContext::Scope scope(painter, row.toScreen);
            scope.context().setShouldAntialias(false);
            pf::BezierPath line;
            line.moveToPoint({2, 5.1});
            line.lineToPoint({17, 5.3});
            line.setLineWidth(row.width / 2);
            pf::Color::blackColor().setStroke();
            line.stroke();
        }
        painter.end();
        for (int x = 6; x < 34; ++x) {
            int inked = 0, black = 0;
            for (int y = 0; y < image.height(); ++y) {
                const int grey = qGray(image.pixel(x, y));
                inked += grey < 255;
                black += grey == 0;
            }
            EXPECT_EQ(inked, 1) << "column " << x;
            EXPECT_EQ(black, 1) << "column " << x;
        }
    }
}

// An outline of straight lines under a hairline pen goes to the painter as its points: the
// picture must be the one its path stroked gives, closed, open or dashed.
TEST(GraphicsContextPolylines, StrokeAsTheirPathsDo)
{
    pf::BezierPath closed = pf::BezierPath::bezierPathWithRect(QRectF(3.2, 4.1, 20.5, 12.3));
    pf::BezierPath open;
    open.moveToPoint({2, 2});
    open.lineToPoint({12, 25});
    open.lineToPoint({20, 3.5});
    open.lineToPoint({28.7, 27});
    pf::BezierPath dashed = closed;
    const double dash[] = {2, 1.5};
    dashed.setLineDash(dash, 2, 0.5);
    struct Row {
        const char* name;
        const pf::BezierPath* path;
        bool antialias;
    } rows[] = {
        {"a closed rect", &closed, false}, {"a closed rect, antialiased", &closed, true},
        {"an open zigzag", &open, false},  {"an open zigzag, antialiased", &open, true},
        {"a dashed rect", &dashed, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pf::BezierPath path = *row.path;
        path.setLineWidth(0.2); // 0.4 device pixels
        const auto draw = [&](bool asPolyline) {
            QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(2, 2);
            {
                GraphicsContext::Scope scope(painter, true);
                scope.context().setShouldAntialias(row.antialias);
                pf::Color::blueColor().setStroke();
                if (asPolyline)
                    path.stroke();
                else
                    scope.context().strokePath(path.toQPainterPath(),
                                               path.pen(scope.context().strokeColor(), 2));
            }
            painter.end();
            return image;
        };
        const QImage polyline = draw(true), stroked = draw(false);
        EXPECT_EQ(polyline, stroked);
        int inked = 0;
        for (int y = 0; y < polyline.height(); ++y)
            for (int x = 0; x < polyline.width(); ++x)
                inked += polyline.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(inked, 30) << "the outline is drawn";
    }
}

// A large path drawn in chunks leaves out the chunks the clip hides: the picture must be the
// whole path's, also where only a chunk's pen reaches into the clip or a chunk is one straight
// line, whose points have no area.
TEST(GraphicsContextChunks, StrokeThePixelsOfTheWholePath)
{
    QPainterPath across, beside, beyond, squares;
    across.moveTo(0, 50);
    across.lineTo(100, 50);
    beside.moveTo(63, 10);
    beside.lineTo(63, 90);
    beyond.moveTo(90, 10);
    beyond.lineTo(95, 90);
    for (int i = 0; i < 5; ++i)
        squares.addRect(QRectF(5 + 11 * i, 20 + 3 * i, 7.5, 6.2));
    pf::PathChunks chunks;
    QPainterPath whole;
    for (const QPainterPath& chunk : {across, beside, beyond, squares}) {
        chunks.append(chunk);
        whole.addPath(chunk);
    }
    struct Row {
        const char* name;
        double width;
        bool antialias;
    } rows[] = {
        {"hairline", 0, false},
        {"thinner than a pixel, antialiased", 0.4, true},
        {"wide", 10, false},
        {"wide, antialiased", 10, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto draw = [&](bool inChunks) {
            QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            {
                GraphicsContext::Scope scope(painter, true);
                GraphicsContext& gc = scope.context();
                gc.setShouldAntialias(row.antialias);
                gc.clipToPath(rectPath(0, 0, 60, 100), Qt::WindingFill);
                QPen pen(Qt::blue, row.width);
                pen.setCapStyle(Qt::FlatCap);
                if (inChunks)
                    gc.strokeChunks(chunks, pen);
                else
                    gc.strokePath(whole, pen);
            }
            painter.end();
            return image;
        };
        const QImage drawn = draw(true);
        EXPECT_EQ(drawn, draw(false));
        EXPECT_NE(drawn.pixel(30, 50), qRgb(255, 255, 255)) << "the line across is drawn";
        if (row.width > 5)
            EXPECT_NE(drawn.pixel(59, 70), qRgb(255, 255, 255)) << "the pen beside reaches in";
    }
}

TEST(GraphicsContextPolylines, AreRefusedForPensThatKeepTheirOutline)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    GraphicsContext::Scope scope(painter, true);
    const QPointF points[] = {{2, 2}, {15, 4}, {8, 17}};
    EXPECT_FALSE(scope.context().strokePolyline(points, 3, QPen(Qt::black, 3)));
    EXPECT_TRUE(scope.context().strokePolyline(points, 3, QPen(Qt::black, 0.5)));
}

TEST(GraphicsContextScreenShortcuts, DevicesWithoutPixelsRefuseThem)
{
    for (const auto kind : {QInternal::Printer, QInternal::Picture}) {
        RecordingDevice device(kind);
        QPainter painter(&device);
        GraphicsContext::Scope scope(painter, false);
        scope.context().setScreenShortcuts(true);
        EXPECT_FALSE(scope.context().screenShortcuts());
    }
    RecordingDevice pixels(QInternal::OpenGL);
    QPainter painter(&pixels);
    GraphicsContext::Scope scope(painter, false);
    EXPECT_FALSE(scope.context().screenShortcuts()) << "off screen starts exact";
    scope.context().setScreenShortcuts(true);
    EXPECT_TRUE(scope.context().screenShortcuts());
}
