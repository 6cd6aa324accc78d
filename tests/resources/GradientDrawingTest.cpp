/*
 * Checks where KRVGradient places its colour runs and pattern tiles, first as plain numbers, then
 * by drawing and reading pixels. The placement tests call the functions that turn bounds, angle or
 * position into points and radii. The drawing tests let drawnInto run a gradient against a white
 * image, then look at single pixels or, for patterns, at the distance between the red stripes
 * found by redRunStarts. The sheet test adds a view and a section through drawnOnSheet, so that
 * zoom and display transform take part. Image rows count from the top while drawing has y up.
 */
#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

const NSRect placementBounds{{0, 0}, {100, 50}};

void expectPointNear(NSPoint actual, NSPoint expected, double tol = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tol) << "x of (" << actual.x << ", " << actual.y << ")";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y of (" << actual.x << ", " << actual.y << ")";
}

// A 10 × 10 tile: column 0 red, the rest blue.
QImage stripedTile()
{
    QImage tile(10, 10, QImage::Format_ARGB32);
    tile.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 10; ++y)
        tile.setPixel(0, y, qRgb(255, 0, 0));
    return tile;
}

// Scale, overlap, alpha and rotation keep their defaults; tests change only what they are about.
// Each repeat shows one red column, so the distance between red runs is the tile step.
std::shared_ptr<KRVGradient> stripedPattern()
{
    auto gradient = KRVGradient::make();
    gradient->setGradientType(KRVGradient::Pattern);
    gradient->setPatternImage(stripedTile());
    return gradient;
}

// Mostly red: scaled tiles are drawn smoothly, so a stripe's edges blend with its neighbours.
bool isRed(QRgb pixel)
{
    // An even mix of red and blue has 127 in each and is not counted. White fails on green, and so
    // does red at half alpha over white (255, 128, 128): stripes must be drawn opaque to be found.
    return qRed(pixel) > 127 && qRed(pixel) > qBlue(pixel) && qGreen(pixel) < 60;
}

// The first column of each run of red pixels along the image row.
std::vector<int> redRunStarts(const QImage& image, int row)
{
    std::vector<int> starts;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool red = isRed(image.pixel(x, row));
        if (red && !inRun)
            starts.push_back(x);
        inRun = red;
    }
    return starts;
}

// The drawing into a white image of the size, one unit a pixel, y up.
QImage drawnInto(QSize size, const std::function<void(pf::GraphicsContext&)>& drawing)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the tests take white for undrawn.
    image.fill(Qt::white);
    // The gradient calls are given no context; they draw into the one this scope makes current, so
    // it has to exist before the drawing runs.
    pf::GraphicsContext::Scope scope(image);
    drawing(scope.context());
    return image;
}

pf::BezierPath rectPath(double x, double y, double w, double h)
{
    return pf::BezierPath::bezierPathWithRect(QRectF(x, y, w, h));
}

} // namespace

// The rows fit one rule: the quarter of the angle picks a corner, and the end is the opposite
// corner projected on the angle's direction. At 90 the start is (100, 0), the opposite corner (0,
// 50), and going straight up covers 50, which gives (100, 50). 360 is not reduced to 0: it points
// right too, yet starts at (0, 50).
TEST(GradientPlacement, LinearStartsAtTheCornerTheAnglePointsFrom)
{
    struct Row {
        const char* name;
        NSRect bounds;
        double angle;
        NSPoint start, end;
    };
    const Row rows[] = {
        {"angle 0", placementBounds, 0, {0, 0}, {100, 0}},
        {"angle 90", placementBounds, 90, {100, 0}, {100, 50}},
        {"angle 180", placementBounds, 180, {100, 50}, {0, 50}},
        {"angle 270", placementBounds, 270, {0, 50}, {0, 0}},
        {"angle -90 falls in the last range", placementBounds, -90, {0, 50}, {0, 0}},
        {"angle 360 falls in the last range", placementBounds, 360, {0, 50}, {100, 50}},
        {"square at 45", {{0, 0}, {10, 10}}, 45, {0, 0}, {10, 10}},
        {"offset bounds at 0", {{5, 7}, {10, 4}}, 0, {5, 7}, {15, 7}},
        {"empty bounds", {{3, 4}, {0, 0}}, 30, {3, 4}, {3, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NSPoint start, end;
        KRVGradient::linearGradientSPoint(start, end, row.bounds, row.angle);
        expectPointNear(start, row.start);
        expectPointNear(end, row.end, 1e-9);
    }
}

TEST(GradientPlacement, RadialCentreAndFarCornerRadius)
{
    struct Row {
        const char* name;
        NSPoint position;
        NSPoint centre;
    };
    const Row rows[] = {
        {"middle", {0, 0}, {50, 25}},
        {"minimum corner", {-1, -1}, {0, 0}},
        {"maximum corner", {1, 1}, {100, 50}},
    };
    // Rounded through float, because the radius is compared exactly below; a root kept in double
    // differs after about seven digits.
    const double middleRadius = double(std::sqrt(float(50 * 50 + 25 * 25)));
    const double cornerRadius = double(std::sqrt(float(100 * 100 + 50 * 50)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NSPoint centre;
        double radius = 0;
        KRVGradient::radialGradientSPoint(centre, radius, placementBounds, row.position);
        expectPointNear(centre, row.centre);
        EXPECT_EQ(radius, row.position == NSPoint() ? middleRadius : cornerRadius);
    }
    EXPECT_NEAR(middleRadius, 55.9017, 1e-4);
    EXPECT_NEAR(cornerRadius, 111.803, 1e-3);
}

TEST(GradientPlacement, FromAPathsControlPointBounds)
{
    const auto gradient = KRVGradient::make();
    gradient->setLinerAngle(90);
    const pf::BezierPath path = rectPath(0, 0, 100, 50);
    NSPoint start, end;
    gradient->setDetailLinerSPoint(start, end, &path);
    expectPointNear(start, {100, 0});
    expectPointNear(end, {100, 50});
    // Without a path both points are set to zero; they still held (100, 0) and (100, 50), so the
    // call has to write them.
    gradient->setDetailLinerSPoint(start, end, nullptr);
    expectPointNear(start, {0, 0});
    expectPointNear(end, {0, 0});

    gradient->setRPosition({1, 1});
    NSPoint centre;
    // Begins at -1 so that the expected 0 can only come from the call.
    double startRadius = -1, endRadius = 0;
    gradient->setDetailRadialSPoint(centre, startRadius, endRadius, &path);
    expectPointNear(centre, {100, 50});
    EXPECT_EQ(startRadius, 0);
    EXPECT_NEAR(endRadius, 111.803, 1e-3);
}

TEST(GradientPlacement, TransformingTheDetailGeometry)
{
    const auto gradient = KRVGradient::make();
    gradient->setSPoint({1, 2});
    gradient->setEPoint({3, 4});
    gradient->setSRadius(0);
    gradient->setERadius(5);
    // Kept from before the transform, since moving the geometry must leave the colour stops where
    // they are along the run.
    const double drawnMid = gradient->cgGradientRef()[1].location;
    pf::AffineTransform transform;
    transform.scaleBy(2);
    gradient->transformDetailValue(transform);
    EXPECT_EQ(gradient->sPoint(), (NSPoint{2, 4}));
    EXPECT_EQ(gradient->ePoint(), (NSPoint{6, 8}));
    EXPECT_EQ(gradient->sRadius(), 0) << "a zero radius stays 0";
    EXPECT_EQ(gradient->eRadius(), 10);
    EXPECT_EQ(gradient->cgGradientRef()[1].location, drawnMid);

    pf::AffineTransform turn;
    turn.rotateByDegrees(30);
    gradient->transformDetailValue(turn);
    EXPECT_NEAR(gradient->eRadius(), 10, 1e-5) << "a turn keeps the radius";
}

TEST(GradientDrawing, LinearRunsFromBlackToWhiteAcrossTheBounds)
{
    const auto gradient = KRVGradient::make();
    const QImage image = drawnInto({100, 50}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToBezierPath(rectPath(0, 0, 100, 50), KRVDrawingOptions());
    });
    // Pixel centres lie half a unit in: column 1 is 1.5 % along, about 4 of 255, and column 50
    // gives about 129. The limits leave room for rounding in the colour steps.
    EXPECT_LT(qRed(image.pixel(1, 25)), 10);
    EXPECT_NEAR(qRed(image.pixel(50, 25)), 128, 6);
    EXPECT_GT(qRed(image.pixel(98, 25)), 245);

    gradient->setLinerAngle(90);
    const QImage upward = drawnInto({100, 50}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToBezierPath(rectPath(0, 0, 100, 50), KRVDrawingOptions());
    });
    // Image row 49 is y = 0.
    EXPECT_LT(qRed(upward.pixel(50, 49)), 10);
    EXPECT_GT(qRed(upward.pixel(50, 0)), 245);
}

TEST(GradientDrawing, MidpointRatioMovesTheHalfWayColour)
{
    const auto gradient = KRVGradient::make();
    // The half-way colour moves to 20 % of the run. Column 50 is then (50.5 - 20) / 80, or 38 %,
    // through the lighter half, which gives about 176; with the default ratio it would be near
    // 129.
    gradient->values()[0]->setRatio(0.2);
    const QImage image = drawnInto({100, 10}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToBezierPath(rectPath(0, 0, 100, 10), KRVDrawingOptions());
    });
    EXPECT_NEAR(qRed(image.pixel(20, 5)), 128, 8);
    EXPECT_GT(qRed(image.pixel(50, 5)), 170);
}

TEST(GradientDrawing, AlphaClipAndExtendedEnds)
{
    const auto gradient = KRVGradient::make();
    gradient->setGradientAlpha(0.5);
    // A detail gradient runs between its own points instead of points taken from the bounds, so
    // there is path left on both sides of 20 and 80 to show the extended end colours.
    gradient->setIsDetail(true);
    gradient->setSPoint({20, 0});
    gradient->setEPoint({80, 0});
    const QImage image = drawnInto({100, 20}, [&](pf::GraphicsContext& context) {
        gradient->fillGradientToBezierPath(rectPath(0, 0, 100, 10), KRVDrawingOptions());
        // The context's state comes back: a plain fill after it is opaque.
        context.setFillColor(Qt::red);
        context.fillPath([] {
            QPainterPath p;
            p.addRect(0, 15, 5, 5);
            return p;
        }());
    });
    // Black extended before the start, at half alpha over white.
    EXPECT_NEAR(qRed(image.pixel(5, 15)), 128, 4);
    EXPECT_NEAR(qRed(image.pixel(15, 15)), 128, 4);
    // White after the end.
    EXPECT_GT(qRed(image.pixel(95, 15)), 250);
    // Outside the path nothing is drawn.
    EXPECT_EQ(image.pixel(50, 5), qRgb(255, 255, 255));
    // The plain fill lies at y 15 to 20, outside the gradient's path of y 0 to 10: a clip left in
    // place would hide it, and a left-over alpha would make it pink.
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
}

TEST(GradientDrawing, RadialFromTheCentreToTheFarCorner)
{
    const auto gradient = KRVGradient::make();
    gradient->setGradientType(KRVGradient::Radial);
    const QImage image = drawnInto({100, 50}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToBezierPath(rectPath(0, 0, 100, 50), KRVDrawingOptions());
    });
    EXPECT_LT(qRed(image.pixel(50, 25)), 12);
    EXPECT_GT(qRed(image.pixel(0, 0)), 235);

    // Any other type draws as radial; a detail radial may have two centres.
    gradient->setGradientType(9);
    gradient->setIsDetail(true);
    // The start circle lies wholly within the end circle, as the centres are 30 apart and the
    // radii differ by 35. Column 99 is 49.5 from the end centre, past its radius of 40.
    gradient->setSPoint({20, 25});
    gradient->setSRadius(5);
    gradient->setEPoint({50, 25});
    gradient->setERadius(40);
    const QImage detail = drawnInto({100, 50}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToBezierPath(rectPath(0, 0, 100, 50), KRVDrawingOptions());
    });
    EXPECT_LT(qRed(detail.pixel(20, 24)), 12) << "inside the start circle";
    EXPECT_GT(qRed(detail.pixel(99, 24)), 240) << "beyond the end circle";
}

TEST(GradientDrawing, PathsThatCannotBeDrawnDrawNothing)
{
    const auto gradient = KRVGradient::make();
    pf::BezierPath notANumber;
    notANumber.moveToPoint(QPointF(0, 0));
    notANumber.lineToPoint(QPointF(std::numeric_limits<double>::quiet_NaN(), 10));
    notANumber.lineToPoint(QPointF(10, 0));
    const auto empty = KRVGradient::gradientFromData(QByteArray());
    const QImage image = drawnInto({20, 20}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToBezierPath(pf::BezierPath(), KRVDrawingOptions());
        gradient->fillGradientToBezierPath(notANumber, KRVDrawingOptions());
        empty->fillGradientToBezierPath(rectPath(0, 0, 20, 20), KRVDrawingOptions());
        const auto noImage = KRVGradient::make();
        noImage->setGradientType(KRVGradient::Pattern);
        noImage->fillGradientToBezierPath(rectPath(0, 0, 20, 20), KRVDrawingOptions());
        noImage->fillGradientToRect({{0, 0}, {20, 20}});
    });
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;
}

TEST(GradientDrawing, FillingARectDrawsTheColourGradient)
{
    const auto gradient = KRVGradient::make();
    const QImage image = drawnInto({100, 10}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToRect({{0, 0}, {100, 10}});
    });
    EXPECT_LT(qRed(image.pixel(1, 5)), 10);
    EXPECT_GT(qRed(image.pixel(98, 5)), 245);
}

// An overlapped tile gives up one unit of its size before scaling: (10 - 1) × 2 = 18, not 20 - 1 =
// 19. The step is measured as the distance between neighbouring red runs.
TEST(GradientPattern, TileStepsFollowSizeOverlapAndScale)
{
    struct Row {
        const char* name;
        double scale;
        bool overlapped;
        int step;
    };
    const Row rows[] = {
        {"plain", 1, false, 10},
        {"overlapped", 1, true, 9},
        {"scale 2", 2, false, 20},
        {"scale 2 overlapped", 2, true, 18},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto gradient = stripedPattern();
        gradient->setPatternScale(row.scale);
        gradient->setPatternOverlapped(row.overlapped);
        const QImage image = drawnInto({100, 40}, [&](pf::GraphicsContext&) {
            gradient->fillGradientToBezierPath(rectPath(0, 0, 100, 40), KRVDrawingOptions());
        });
        EXPECT_EQ(gradient->times(), 1);
        const std::vector<int> starts = redRunStarts(image, 20);
        ASSERT_GE(starts.size(), 4u);
        // Without a sheet the anchor is the bounds' origin.
        EXPECT_EQ(starts.front(), 0);
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_EQ(starts[i] - starts[i - 1], row.step) << i;
    }
}

// Anchored at x = 13, the stripes fall at 13, 23, 33; tiles laid from the image's origin would
// give 20 and 30. The path ends at 73, so columns 5 and 80 stay white.
TEST(GradientPattern, AnchoredAtTheBoundsAndClippedToThePath)
{
    const auto gradient = stripedPattern();
    const QImage image = drawnInto({100, 40}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToBezierPath(rectPath(13, 0, 60, 40), KRVDrawingOptions());
    });
    const std::vector<int> starts = redRunStarts(image, 20);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts.front(), 13);
    EXPECT_EQ(starts[1], 23);
    EXPECT_EQ(image.pixel(5, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(80, 20), qRgb(255, 255, 255));
}

TEST(GradientPattern, AlphaAndRotation)
{
    const auto gradient = stripedPattern();
    gradient->setPatternAlpha(0.5);
    const QImage faded = drawnInto({40, 40}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToBezierPath(rectPath(0, 0, 40, 40), KRVDrawingOptions());
    });
    // Blue at half alpha over white.
    EXPECT_NEAR(qRed(faded.pixel(5, 20)), 128, 4);
    EXPECT_EQ(qBlue(faded.pixel(5, 20)), 255);

    // Set back to opaque first, because isRed does not count faded red and no row would be found.
    gradient->setPatternAlpha(1);
    gradient->setPatternRotation(90);
    const QImage turned = drawnInto({40, 40}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToBezierPath(rectPath(0, 0, 40, 40), KRVDrawingOptions());
    });
    // Turned a quarter, the red columns become rows: a row is all red or has no red.
    int redRows = 0;
    for (int y = 0; y < 40; ++y) {
        const size_t reds = redRunStarts(turned, y).size();
        if (reds > 0) {
            ++redRows;
            EXPECT_TRUE(isRed(turned.pixel(1, y)) && isRed(turned.pixel(38, y))) << y;
        }
    }
    // 40 units of height at a step of 10 give four red rows.
    EXPECT_EQ(redRows, 4);
}

// One unit is four pixels here, so a tile step of 10 units is 40 pixels. With interpolation High
// and resolutionTimes 4 the tile is drawn at four times its size, which times() reports
// afterwards.
TEST(GradientPattern, HighInterpolationDrawsTheTileAtTheResolutionMultiple)
{
    const auto gradient = stripedPattern();
    KRVDrawingOptions options;
    options.resolutionTimes = 4;
    const QImage image = drawnInto({200, 40}, [&](pf::GraphicsContext& context) {
        // A bitmap rendering four pixels a point.
        context.setImageInterpolation(pf::ImageInterpolation::High);
        context.concat(QTransform::fromScale(4, 4));
        gradient->fillGradientToBezierPath(rectPath(0, 0, 50, 10), options);
    });
    EXPECT_EQ(gradient->times(), 4);
    const std::vector<int> starts = redRunStarts(image, 20);
    ASSERT_GE(starts.size(), 4u);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], 40) << i;
    // The one-unit stripe is four pixels wide with a sharp edge: the fourth is red and the fifth
    // is not. A small tile enlarged by smoothing would blend across that edge.
    EXPECT_TRUE(isRed(image.pixel(starts[1] + 3, 20)));
    EXPECT_FALSE(isRed(image.pixel(starts[1] + 4, 20)));
}

namespace {

// Just enough of a view for the drawing options. zoomFactor stays 1 even in drawings at zoom 2,
// because drawnOnSheet puts the zoom in the context's transform and the pattern has to follow
// that.
class GradientSheetView : public KRVDrawingView {
public:
    GradientSheetView(std::shared_ptr<KRVSectionItem> section, Kind kind)
        : m_section(std::move(section)), m_kind(kind)
    {
    }
    Kind drawingViewKind() const override { return m_kind; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return 1; }

private:
    std::shared_ptr<KRVSectionItem> m_section;
    Kind m_kind;
};

// The shape (inner millimetres) drawn as a sheet at the zoom draws it: zoom, then the
// section's display transform; the display origin is moved to `origin` so that the sheet's
// part around the shape falls into the image. In the section's own tab, or placed on the
// layout sheet, whose view shows another section.
QImage drawnOnSheet(KRVGradient& gradient, const std::shared_ptr<KRVSectionItem>& section,
                    double zoom, NSPoint origin, const pf::BezierPath& path,
                    KRVDrawingView::Kind kind = KRVDrawingView::Kind::Graphic)
{
    const bool onLayout = kind == KRVDrawingView::Kind::Layout;
    // On a layout sheet the view's section is not the one being drawn, so a fresh one stands for
    // it; drawnSection below names the section that holds the shape in both cases.
    const std::shared_ptr<KRVSectionItem> shown = onLayout ? KRVSectionItem::make() : section;
    GradientSheetView view(shown, kind);
    KRVDrawingOptions options;
    options.view = &view;
    options.viewKind = kind;
    options.viewSection = shown;
    options.drawnSection = section.get();
    return drawnInto({240, 240}, [&](pf::GraphicsContext& context) {
        // The last transform added is the first applied to a point: inner millimetres go to
        // display units, then lose the origin, then are multiplied by the zoom. In another order
        // the origin would be counted in the wrong units.
        context.concat(QTransform::fromScale(zoom, zoom));
        context.concat(QTransform::fromTranslate(-origin.x, -origin.y));
        context.concat(section->toDisplayTransform().toQTransform());
        gradient.fillGradientToBezierPath(path, options);
    });
}

} // namespace

TEST(GradientPattern, OnASheetTheTileScalesWithTheZoomAndStaysAtTheTopLeftCorner)
{
    const auto section = KRVSectionItem::make();
    section->setScaleFactor(1);
    section->setTransform();
    const auto gradient = stripedPattern();
    QImage tile = stripedTile();
    // Column 0 stays red and the rest of row 0 turns green, so the image shows both where tiles
    // begin from the left and where they begin from the top.
    for (int x = 1; x < 10; ++x)
        tile.setPixel(x, 0, qRgb(0, 255, 0));
    gradient->setPatternImage(tile);
    const pf::BezierPath path = rectPath(5, 5, 30, 30);
    const NSRect display = section->convertRectToDisplayFromInner({{5, 5, 0}, {30, 30}});
    // Leaves 7.5 display units free to the left of and below the shape, so its left edge lands at
    // 7.5 pixels at zoom 1 and at 15 at zoom 2.
    const NSPoint origin{display.origin.x - 7.5, display.origin.y - 7.5};
    // The shape's top edge in inner millimetres, where y grows upward: 5 + 30 = 35.
    const NSPoint topLeft = section->convertPointToDisplayFromInner(KRVMakePoint(5, 35));
    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        const QImage image = drawnOnSheet(*gradient, section, zoom, origin, path);
        const int row = 240 - int((display.origin.y - origin.y + display.size.height / 2) * zoom);
        const std::vector<int> starts = redRunStarts(image, row);
        ASSERT_GE(starts.size(), 3u);
        EXPECT_NEAR(starts.front(), (topLeft.x - origin.x) * zoom, 1.0);
        // The tile's 10 pixels count as 10 display units, not 10 inner millimetres: 20 image
        // pixels at zoom 2.
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i] - starts[i - 1], 10 * zoom, 1.0) << i;
        // The tiles' top rows (green) start at the top edge of the shape.
        std::vector<int> greenRows;
        // Half a tile to the right of a red stripe, where the green row is crossed and no red gets
        // in the way.
        const int column = starts.front() + int(5 * zoom);
        bool inRun = false;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(column, y);
            const bool green = qGreen(pixel) > 127 && qGreen(pixel) > qBlue(pixel);
            if (green && !inRun)
                greenRows.push_back(y);
            inRun = green;
        }
        ASSERT_GE(greenRows.size(), 3u);
        EXPECT_NEAR(greenRows.front(), 240 - (topLeft.y - origin.y) * zoom, 1.0);
        for (size_t i = 1; i < greenRows.size(); ++i)
            EXPECT_NEAR(greenRows[i] - greenRows[i - 1], 10 * zoom, 1.0) << i;

        // Placed on the layout sheet, the section's tiles are the same as in its tab (they
        // were drawn in its millimetres, points per millimetre times too big).
        EXPECT_EQ(
            drawnOnSheet(*gradient, section, zoom, origin, path, KRVDrawingView::Kind::Layout),
            image);
    }
}

TEST(GradientPattern, FillingARectIgnoresScaleRotationAlphaAndOverlap)
{
    const auto gradient = stripedPattern();
    gradient->setPatternScale(2);
    gradient->setPatternRotation(30);
    gradient->setPatternAlpha(0.2);
    gradient->setPatternOverlapped(true);
    const QImage image = drawnInto({100, 20}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToRect({{0, 0}, {100, 20}});
    });
    // The tile repeats at its own size, ten times across 100 units. Had scale and overlap counted,
    // the step would be 18. Exact colours can be expected below, since nothing is scaled or faded.
    const std::vector<int> starts = redRunStarts(image, 10);
    ASSERT_EQ(starts.size(), 10u);
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(starts[i], int(10 * i));
    EXPECT_EQ(image.pixel(0, 10), qRgb(255, 0, 0)) << "opaque";
    EXPECT_EQ(image.pixel(5, 10), qRgb(0, 0, 255));
}

TEST(GradientPattern, AOneUnitOverlappedTileHasNoStepAndDrawsNothing)
{
    const auto gradient = KRVGradient::make();
    gradient->setGradientType(KRVGradient::Pattern);
    QImage dot(1, 1, QImage::Format_ARGB32);
    dot.fill(qRgb(255, 0, 0));
    gradient->setPatternImage(dot);
    // One unit less one for the overlap leaves a step of 0, with which tiling would not advance;
    // the fill draws nothing instead and the pixel stays white.
    gradient->setPatternOverlapped(true);
    const QImage image = drawnInto({10, 10}, [&](pf::GraphicsContext&) {
        gradient->fillGradientToBezierPath(rectPath(0, 0, 10, 10), KRVDrawingOptions());
    });
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
}
