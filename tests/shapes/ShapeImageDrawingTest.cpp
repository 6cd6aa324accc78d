/*
 * Renders shapes into small images through drawInImageWithScale and reads single pixels back. A
 * KRVImageDrawing carries the switches, colour, width and scale of one rendering, and the tests
 * change it step by step between draws, so each check depends on the settings made before it. The
 * canvases repaint their image white at every draw, which keeps one result from showing through in
 * the next. Boxes, arcs, pictures and placed parts are covered, with pixels picked just inside or
 * outside an edge. Coordinates are in millimetres with y up.
 */
#include "PartTestSupport.h"
#include "ShapeTestSupport.h"

#include "curves/KRVStrokePath.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPicture.h"

#include <QImage>

using shapetest::BoxShape;

namespace {

// One pixel a millimetre, y up, on white; the box runs from (10, 10) to (50, 40).
struct PictureCanvas : SectionDocument {
    // Assigned its section, line width and colours in the constructor; a test then overrides only
    // what it is about.
    std::shared_ptr<BoxShape> shape = BoxShape::make(QRectF(10, 10, 40, 30));
    QImage image{60, 50, QImage::Format_ARGB32_Premultiplied};

    PictureCanvas()
    {
        shape->setSectionItem(section);
        auto width = std::make_shared<KRVLineWidthItem>();
        width->setLineWidth(0.5);
        shape->setLineWidthItem(width);
        shape->setStrokeColor(pf::Color::blueColor());
        shape->setFillColor(pf::Color::redColor());
        // Comes last, once the section and the line width are in place.
        shape->makeRealBounds();
    }

    void draw(const KRVImageDrawing& drawing)
    {
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        shape->drawInImageWithScale(drawing);
    }
    // Turns a y-up position into an image row: with a height of 50, y = 10 is row 39.
    QColor at(int x, int y) const { return image.pixelColor(x, image.height() - 1 - y); }
};

bool near(const QColor& c, Qt::GlobalColor expected)
{
    // Each channel may be off by up to 39, which leaves room for blended edge pixels but still
    // tells the plain colours apart.
    const QColor e(expected);
    return std::abs(c.red() - e.red()) < 40 && std::abs(c.green() - e.green()) < 40 &&
           std::abs(c.blue() - e.blue()) < 40;
}

TEST(ShapeImageDrawing, StrokeWidthAndColourFollowTheSwitches)
{
    PictureCanvas canvas;
    // Width 0 takes the shape's own 0.5 mm at scale 8: 4 pixels astride the edge at y = 10.
    KRVImageDrawing drawing;
    drawing.scale = 8;
    drawing.canDrawFill = false;
    canvas.draw(drawing);
    // The stroke spans y from 8 to 12, and pixel 11 is its innermost row, so a thinner line would
    // miss it.
    EXPECT_TRUE(near(canvas.at(30, 11), Qt::blue));
    EXPECT_TRUE(near(canvas.at(30, 25), Qt::white)) << "no fill";

    // Stroke 1 strokes only in a given colour.
    drawing.canDrawStroke = 1;
    canvas.draw(drawing);
    // The shape's own blue is not used as a substitute in this mode.
    EXPECT_TRUE(near(canvas.at(30, 11), Qt::white));
    drawing.strokeColor = pf::Color::greenColor();
    // A given width is taken as it is, without the scale. It spans y from 9 to 11, so pixel 12 is
    // white; multiplied by 8 it would be 16 wide and cover that pixel.
    drawing.strokeWidth = 2;
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 10), Qt::green));
    EXPECT_TRUE(near(canvas.at(30, 12), Qt::white)) << "a width of 2 replaces the own width";

    // Switches the stroke off even though a colour is still given.
    drawing.canDrawStroke = 0;
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 10), Qt::white));

    // The fill in the shape's own colour.
    drawing.canDrawFill = true;
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 25), Qt::red));
    // Both the drawing's switch and the shape's must allow the fill.
    canvas.shape->setCanDrawFill(false);
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 25), Qt::white)) << "the shape's own switch still counts";
}

TEST(ShapeImageDrawing, HatchLinesAreBlackUnlessAColourIsGiven)
{
    PictureCanvas canvas;
    // An empty fill, so that the pixel at (30, 25) can only take its colour from the hatch line.
    canvas.shape->setFillColor(KRVFill());
    canvas.shape->setHatchItem(std::make_shared<KRVHatchItem>());
    auto line = std::make_shared<KRVStrokePath>();
    pf::BezierPath path;
    // Runs the full width of the image, past the box on both sides, so that clipping shows at x =
    // 5.
    path.moveToPoint(QPointF(0, 25));
    path.lineToPoint(QPointF(60, 25));
    line->setStrokePath(std::make_shared<pf::BezierPath>(path));
    line->setStrokeColor(pf::Color::redColor());
    canvas.shape->setHatchPaths({line});

    KRVImageDrawing drawing;
    drawing.strokeWidth = 2;
    // Turns off the outline only: the hatch has its own switch, and it still takes the given width
    // and stroke colour.
    drawing.canDrawStroke = 0;
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 25), Qt::black)) << "not the line's own red";
    EXPECT_TRUE(near(canvas.at(5, 25), Qt::white)) << "clipped to the outline";

    drawing.strokeColor = pf::Color::greenColor();
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 25), Qt::green));

    drawing.canDrawHatch = false;
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 25), Qt::white));
}

} // namespace

namespace {

// The quarter sector of radius 30 about (10, 10), from (40, 10) counter-clockwise to (10, 40),
// and the same quarter of the ellipse inscribed in the square of side 60 about (10, 10).
std::shared_ptr<KRVShape> offscreenQuarterArc()
{
    // Start and end are both 30 from the centre, which makes that the radius.
    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint(KRVMakePoint(10, 10));
    arc->setStartOPoint(KRVMakePoint(40, 10));
    arc->setEndOPoint(KRVMakePoint(10, 40));
    arc->makeRealBounds();
    return arc;
}

std::shared_ptr<KRVShape> offscreenQuarterEllipseArc()
{
    auto arc = std::make_shared<KRVEllipseArc>();
    // The square runs from -20 to 40 on both axes, so its centre is (10, 10) and its half side 30,
    // the same curve as the arc's.
    arc->setRectangle({{-20, -20, 0}, {60, 60}});
    arc->setStartAngle(0);
    arc->setEndAngle(90);
    arc->makeRealBounds();
    return arc;
}

// One pixel a millimetre, y up, on white.
struct OffscreenCanvas {
    QImage image{60, 50, QImage::Format_ARGB32_Premultiplied};

    void draw(KRVShape& shape, const KRVImageDrawing& drawing)
    {
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        shape.drawInImageWithScale(drawing);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, image.height() - 1 - y); }
};

} // namespace

TEST(ShapeImageDrawing, ArcsFillTheSectorAndStrokeTheCurve)
{
    // Holds functions instead of shapes, so each arc is built inside its own traced pass.
    const struct {
        const char* name;
        std::shared_ptr<KRVShape> (*make)();
    } rows[] = {{"arc", offscreenQuarterArc}, {"ellipse arc", offscreenQuarterEllipseArc}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<KRVShape> arc = row.make();
        arc->setStrokeColor(pf::Color::blueColor());
        arc->setFillColor(pf::Color::redColor());
        OffscreenCanvas canvas;
        KRVImageDrawing drawing;
        drawing.strokeWidth = 2;

        // The curve passes 45 degrees at (31.2, 31.2); the straight sides are not stroked.
        canvas.draw(*arc, drawing);
        // The stroke covers radii from 29 to 31, and the middle of this pixel is about 30.4 from
        // the centre.
        EXPECT_TRUE(near(canvas.at(31, 31), Qt::blue));
        EXPECT_TRUE(near(canvas.at(20, 20), Qt::red)) << "the sector is filled";
        // Pixel 10 lies directly above the straight side at y = 10. A stroke 2 wide along that
        // side would cover it in blue.
        EXPECT_TRUE(near(canvas.at(25, 10), Qt::red)) << "no stroke along the radius";

        // Stroke 1 strokes only in a given colour; stroke 2 in the arc's own.
        drawing.canDrawFill = false;
        drawing.canDrawStroke = 1;
        canvas.draw(*arc, drawing);
        EXPECT_TRUE(near(canvas.at(31, 31), Qt::white));
        drawing.strokeColor = pf::Color::greenColor();
        canvas.draw(*arc, drawing);
        EXPECT_TRUE(near(canvas.at(31, 31), Qt::green));
        // The green has to go first, so that the blue below can only come from the arc itself.
        drawing.strokeColor.reset();
        drawing.canDrawStroke = 2;
        canvas.draw(*arc, drawing);
        EXPECT_TRUE(near(canvas.at(31, 31), Qt::blue));
        EXPECT_TRUE(near(canvas.at(20, 20), Qt::white)) << "no fill";
    }
}

TEST(ShapeImageDrawing, ArcHatchLinesAreClippedToTheSector)
{
    const std::shared_ptr<KRVShape> arc = offscreenQuarterArc();
    arc->setHatchItem(std::make_shared<KRVHatchItem>());
    auto line = std::make_shared<KRVStrokePath>();
    pf::BezierPath path;
    // At y = 20 the curve is at x = 10 + √(900 - 100), about 38.3. The sector therefore holds x =
    // 20 but neither 5 nor 45, though the line passes through all three.
    path.moveToPoint(QPointF(0, 20));
    path.lineToPoint(QPointF(60, 20));
    line->setStrokePath(std::make_shared<pf::BezierPath>(path));
    arc->setHatchPaths({line});
    KRVImageDrawing drawing;
    drawing.strokeWidth = 2;
    drawing.canDrawStroke = 0;
    OffscreenCanvas canvas;
    canvas.draw(*arc, drawing);
    EXPECT_TRUE(near(canvas.at(20, 20), Qt::black));
    EXPECT_TRUE(near(canvas.at(5, 20), Qt::white)) << "left of the centre";
    EXPECT_TRUE(near(canvas.at(45, 20), Qt::white)) << "outside the curve";
}

// Regression: without a colour of its own or a given one, the stroke took whatever colour the
// context held from the shape drawn before.
TEST(ShapeImageDrawing, AShapeWithoutStrokeColourStrokesNothing)
{
    PictureCanvas canvas;
    canvas.shape->setStrokeColor(std::nullopt);
    canvas.image.fill(Qt::white);
    {
        // The canvas's own draw is not used here, because the green must be set in the same
        // context the shape is drawn in. The width is given as well, so a missing width cannot be
        // why nothing appears.
        pf::GraphicsContext::Scope scope(canvas.image);
        pf::Color::greenColor().set();
        KRVImageDrawing drawing;
        drawing.strokeWidth = 2;
        drawing.canDrawFill = false;
        canvas.shape->drawInImageWithScale(drawing);
    }
    EXPECT_TRUE(near(canvas.at(30, 10), Qt::white));
}

TEST(ShapeImageDrawing, AnImageShowsAtSixtyPercentOfItsOpacity)
{
    // Sixteen blue pixels stretched over a box of 40 by 30, so the sampled point is far from any
    // edge.
    QImage raster(4, 4, QImage::Format_ARGB32);
    raster.fill(Qt::blue);
    QString error;
    const auto picture = KRVPicture::pictureWithImage(raster, error);
    ASSERT_TRUE(picture) << error.toStdString();
    auto shape = std::make_shared<KRVImage>();
    shape->setRectangle({{10, 10, 0}, {40, 30}});
    shape->setImage(picture);
    shape->makeRealBounds();

    const struct {
        const char* name;
        float fraction;
        // The white that shines through is 255 × (1 - 0.6) = 102 for an opaque picture and 255 ×
        // (1 - 0.3) = 178.5 at half. Green matches red, and blue stays at 255 because both colours
        // have it in full.
        int red; // of blue over white at 0.6 × fraction
    } rows[] = {{"opaque", 1.0f, 102}, {"half", 0.5f, 178}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        shape->setFraction(row.fraction);
        OffscreenCanvas canvas;
        KRVImageDrawing drawing;
        drawing.canDrawStroke = 0; // the switches do not apply to a picture
        drawing.canDrawFill = false;
        canvas.draw(*shape, drawing);
        const QColor c = canvas.at(30, 25);
        EXPECT_NEAR(c.red(), row.red, 3);
        EXPECT_NEAR(c.green(), row.red, 3);
        EXPECT_EQ(c.blue(), 255);
        EXPECT_TRUE(near(canvas.at(5, 25), Qt::white));
    }
}

TEST(ShapeImageDrawing, APartDrawsItsDefinitionLastShapeFirst)
{
    // Two overlapping squares: the first of the list (blue) ends on top of the second (red).
    const auto item = parttest::definitionOf({{{0, 0, 0}, {10, 10}}, {{5, 0, 0}, {10, 10}}});
    item->shapes().at(0)->setFillColor(pf::Color::blueColor());
    item->shapes().at(1)->setFillColor(pf::Color::redColor());
    // Placing maps x to 20 + 2x and y to 10 + 2y. The blue square covers x from 20 to 40, the red
    // one from 30 to 50, both with y from 10 to 30, so they share x from 30 to 40.
    parttest::PlacedPart placed(item, {20, 10, 0}, 0, 2, 2);

    OffscreenCanvas canvas;
    KRVImageDrawing drawing;
    drawing.canDrawStroke = 0;
    canvas.draw(*placed.part, drawing);
    EXPECT_TRUE(near(canvas.at(25, 15), Qt::blue));
    EXPECT_TRUE(near(canvas.at(35, 15), Qt::blue)) << "the overlap";
    EXPECT_TRUE(near(canvas.at(45, 15), Qt::red));
    EXPECT_TRUE(near(canvas.at(45, 35), Qt::white)) << "above the placed squares";
    // Once the part has been drawn, its definition is tied to no part, and can be drawn alone
    // below.
    EXPECT_FALSE(item->part());

    // The definition by itself, in its own coordinates.
    canvas.image.fill(Qt::white);
    {
        pf::GraphicsContext::Scope scope(canvas.image);
        item->drawInImageWithScale(drawing);
    }
    // Unplaced, the squares span x from 0 to 10 and from 5 to 15. The first pixel is in the
    // overlap, where blue is again on top, and the second only in the red square.
    EXPECT_TRUE(near(canvas.at(7, 5), Qt::blue));
    EXPECT_TRUE(near(canvas.at(12, 5), Qt::red));

    // No definition, no picture.
    placed.part->setPartItem(nullptr);
    canvas.draw(*placed.part, drawing);
    EXPECT_TRUE(near(canvas.at(25, 15), Qt::white));
}
