#include "ShapeTestSupport.h"

#include "curves/KRVStrokePath.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/SectionFixtures.h"

#include <QImage>

using shapetest::BoxShape;

namespace {

// One pixel a millimetre, y up, on white; the box runs from (10, 10) to (50, 40).
struct PictureCanvas : SectionDocument {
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
        shape->makeRealBounds();
    }

    void draw(const KRVImageDrawing& drawing)
    {
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        shape->drawInImageWithScale(drawing);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, image.height() - 1 - y); }
};

bool near(const QColor& c, Qt::GlobalColor expected)
{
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
    EXPECT_TRUE(near(canvas.at(30, 11), Qt::blue));
    EXPECT_TRUE(near(canvas.at(30, 25), Qt::white)) << "no fill";

    // Stroke 1 strokes only in a given colour.
    drawing.canDrawStroke = 1;
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 11), Qt::white));
    drawing.strokeColor = pf::Color::greenColor();
    drawing.strokeWidth = 2;
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 10), Qt::green));
    EXPECT_TRUE(near(canvas.at(30, 12), Qt::white)) << "a width of 2 replaces the own width";

    drawing.canDrawStroke = 0;
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 10), Qt::white));

    // The fill in the shape's own colour.
    drawing.canDrawFill = true;
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 25), Qt::red));
    canvas.shape->setCanDrawFill(false);
    canvas.draw(drawing);
    EXPECT_TRUE(near(canvas.at(30, 25), Qt::white)) << "the shape's own switch still counts";
}

TEST(ShapeImageDrawing, HatchLinesAreBlackUnlessAColourIsGiven)
{
    PictureCanvas canvas;
    canvas.shape->setFillColor(KRVFill());
    canvas.shape->setHatchItem(std::make_shared<KRVHatchItem>());
    auto line = std::make_shared<KRVStrokePath>();
    pf::BezierPath path;
    path.moveToPoint(QPointF(0, 25));
    path.lineToPoint(QPointF(60, 25));
    line->setStrokePath(std::make_shared<pf::BezierPath>(path));
    line->setStrokeColor(pf::Color::redColor());
    canvas.shape->setHatchPaths({line});

    KRVImageDrawing drawing;
    drawing.strokeWidth = 2;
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
