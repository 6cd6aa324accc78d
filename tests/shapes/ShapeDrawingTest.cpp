#include "ShapeTestSupport.h"

#include "curves/KRVStrokePath.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShadowValue.h"

#include <QImage>

using shapetest::BoxShape;

namespace {

class TestView : public KRVDrawingView {
public:
    TestView(Kind kind, std::shared_ptr<KRVSectionItem> section)
        : m_kind(kind), m_section(std::move(section))
    {
    }
    Kind drawingViewKind() const override { return m_kind; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return 1.0; }

private:
    Kind m_kind;
    std::shared_ptr<KRVSectionItem> m_section;
};

// Two pixels a millimetre, y up, on white. The box runs from (10, 10) to (60, 40) mm, that is
// from (20, 20) to (120, 80) in pixels; its 2 mm stroke covers 2 pixels either side of the
// edge.
constexpr double pixelsPerMm = 2;

struct Canvas : SectionDocument {
    std::shared_ptr<BoxShape> shape = BoxShape::make(QRectF(10, 10, 50, 30));
    Qt::GlobalColor ground = Qt::white;
    QImage image{160, 120, QImage::Format_ARGB32_Premultiplied};

    Canvas()
    {
        shape->setSectionItem(section);
        auto width = std::make_shared<KRVLineWidthItem>();
        width->setLineWidth(2);
        shape->setLineWidthItem(width);
        shape->setStrokeColor(pf::Color::blueColor());
        shape->setFillColor(pf::Color::redColor());
        shape->makeRealBounds();
    }

    void draw(KRVDrawingView::Kind kind = KRVDrawingView::Kind::Graphic)
    {
        const TestView view(kind, section);
        drawIn(&view);
    }
    void drawIn(const KRVDrawingView* view)
    {
        image.fill(ground);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(pixelsPerMm, pixelsPerMm));
        shape->drawInView(KRVDrawingOptions::make(general.get(), view), 1.0f);
    }

    // The pixel at (x, y) pixels from the bottom-left corner.
    QColor at(int x, int y) const { return image.pixelColor(x, image.height() - 1 - y); }
};

bool isColour(const QColor& c, Qt::GlobalColor expected)
{
    const QColor e(expected);
    return std::abs(c.red() - e.red()) < 8 && std::abs(c.green() - e.green()) < 8 &&
           std::abs(c.blue() - e.blue()) < 8;
}

std::string describe(const QColor& c)
{
    return c.name(QColor::HexArgb).toStdString();
}

// A line across the whole canvas at height y mm, in the given colour.
std::shared_ptr<KRVStrokePath> hatchLine(double yMm)
{
    auto path = std::make_shared<pf::BezierPath>();
    path->moveToPoint(QPointF(0, yMm));
    path->lineToPoint(QPointF(80, yMm));
    auto line = std::make_shared<KRVStrokePath>();
    line->setStrokePath(path);
    line->setStrokeColor(pf::Color::greenColor());
    auto width = std::make_shared<KRVLineWidthItem>();
    width->setLineWidth(2);
    line->setLineWidthItem(width);
    return line;
}

} // namespace

TEST(ShapeDrawing, NormalShapeFillsThenStrokes)
{
    Canvas canvas;
    canvas.draw();
    EXPECT_TRUE(isColour(canvas.at(70, 50), Qt::red)) << describe(canvas.at(70, 50));
    EXPECT_TRUE(isColour(canvas.at(20, 50), Qt::blue)) << describe(canvas.at(20, 50));
    EXPECT_TRUE(isColour(canvas.at(70, 80), Qt::blue)) << describe(canvas.at(70, 80));
    EXPECT_TRUE(isColour(canvas.at(15, 50), Qt::white)) << describe(canvas.at(15, 50));
}

TEST(ShapeDrawing, SwitchesLeaveOutFillOrStroke)
{
    const struct {
        const char* name;
        bool fill, stroke;
        Qt::GlobalColor inside, edge;
    } rows[] = {
        {"no fill", false, true, Qt::white, Qt::blue},
        {"no stroke", true, false, Qt::red, Qt::white},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas;
        canvas.shape->setCanDrawFill(row.fill);
        canvas.shape->setCanDrawStroke(row.stroke);
        canvas.draw();
        EXPECT_TRUE(isColour(canvas.at(70, 50), row.inside)) << describe(canvas.at(70, 50));
        // Just outside the left edge, inside the stroke.
        EXPECT_TRUE(isColour(canvas.at(19, 50), row.edge)) << describe(canvas.at(19, 50));
    }
}

TEST(ShapeDrawing, AShapeBeingWorkedOnShowsABareOutline)
{
    for (const quint32 condition :
         {KRVShapeConditionCreating, KRVShapeConditionEditing, KRVShapeConditionResizing}) {
        SCOPED_TRACE(condition);
        Canvas canvas;
        canvas.shape->setShapeCondition(condition);
        canvas.shape->setCanDrawStroke(false);
        canvas.shape->setHasShadow(true);
        canvas.draw();
        EXPECT_TRUE(isColour(canvas.at(70, 50), Qt::white)) << "no fill";
        EXPECT_TRUE(isColour(canvas.at(20, 50), Qt::blue)) << describe(canvas.at(20, 50));
        EXPECT_TRUE(isColour(canvas.at(126, 40), Qt::white)) << "no shadow";
    }
}

TEST(ShapeDrawing, AnInvisibleShapeDrawsNothing)
{
    for (const quint32 condition : {KRVShapeConditionNormal, KRVShapeConditionCreating}) {
        Canvas canvas;
        canvas.shape->setShapeCondition(condition);
        canvas.shape->setVisible(false);
        canvas.draw();
        QImage white(canvas.image.size(), canvas.image.format());
        white.fill(Qt::white);
        EXPECT_EQ(canvas.image, white);
    }
}

TEST(ShapeDrawing, HatchLinesAreClippedToTheOutline)
{
    Canvas canvas;
    canvas.shape->setHatchItem(std::make_shared<KRVHatchItem>());
    canvas.shape->setHatchPaths({hatchLine(25), nullptr});
    canvas.shape->setCanDrawFill(false);
    canvas.draw();
    // The line runs at 50 pixels. Without a window the hatch takes the shape's stroke colour,
    // blue, and not its own green.
    EXPECT_TRUE(isColour(canvas.at(70, 50), Qt::blue)) << describe(canvas.at(70, 50));
    EXPECT_TRUE(isColour(canvas.at(70, 60), Qt::white)) << describe(canvas.at(70, 60));
    EXPECT_TRUE(isColour(canvas.at(10, 50), Qt::white))
        << "clipped: " << describe(canvas.at(10, 50));
    EXPECT_TRUE(isColour(canvas.at(140, 50), Qt::white))
        << "clipped: " << describe(canvas.at(140, 50));

    // Switched off, or without a hatch item, no lines.
    canvas.shape->setDrawsHatch(false);
    canvas.draw();
    EXPECT_TRUE(isColour(canvas.at(70, 50), Qt::white)) << describe(canvas.at(70, 50));
}

TEST(ShapeDrawing, ShadowFallsInSheetsButNotInPreviews)
{
    Canvas canvas;
    canvas.shape->setHasShadow(true);
    const auto shadow = canvas.shape->shadowValue();
    shadow->setShadowSize({12, -12});
    shadow->setShadowBlurRadius(0);
    shadow->setShadowColor(pf::Color::blackColor());
    // Right of the shape's right edge (120 px), below its bottom-right corner's shadow.
    const QPoint shadowed(128, 30);

    canvas.draw(KRVDrawingView::Kind::Graphic);
    EXPECT_TRUE(isColour(canvas.at(shadowed.x(), shadowed.y()), Qt::black))
        << describe(canvas.at(shadowed.x(), shadowed.y()));
    EXPECT_TRUE(isColour(canvas.at(70, 50), Qt::red)) << "the fill covers its own shadow";

    canvas.draw(KRVDrawingView::Kind::Preview);
    EXPECT_TRUE(isColour(canvas.at(shadowed.x(), shadowed.y()), Qt::white));
}

// An unfilled shape over a coloured ground casts the shadow of its stroke alone: its inside
// keeps the ground, and the shadow runs beside the stroke, offset. A filled one casts a
// filled shadow.
TEST(ShapeDrawing, TheShadowFollowsWhatTheShapePaints)
{
    const struct {
        const char* name;
        bool canDrawFill;
        bool noFill;
        Qt::GlobalColor inside, besideOutline;
        bool strokeCasts;
    } rows[] = {
        {"fill switched off", false, false, Qt::yellow, Qt::yellow, true},
        {"no fill", true, true, Qt::yellow, Qt::yellow, true},
        {"filled", true, false, Qt::red, Qt::black, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas;
        canvas.ground = Qt::yellow;
        canvas.shape->setCanDrawFill(row.canDrawFill);
        if (row.noFill)
            canvas.shape->setFillColor(KRVFill());
        canvas.shape->setHasShadow(true);
        const auto shadow = canvas.shape->shadowValue();
        shadow->setShadowSize({12, -12});
        shadow->setShadowBlurRadius(0);
        shadow->setShadowColor(pf::Color::blackColor());
        canvas.draw();
        EXPECT_TRUE(isColour(canvas.at(70, 50), row.inside)) << describe(canvas.at(70, 50));
        // Right of the right stroke, short of its shadow, inside the shadow of the fill.
        EXPECT_TRUE(isColour(canvas.at(126, 40), row.besideOutline))
            << describe(canvas.at(126, 40));
        // The shadows of the right and bottom strokes, 12 pixels right and down.
        if (row.strokeCasts) {
            EXPECT_TRUE(isColour(canvas.at(132, 40), Qt::black)) << describe(canvas.at(132, 40));
            EXPECT_TRUE(isColour(canvas.at(70, 8), Qt::black)) << describe(canvas.at(70, 8));
        }
        EXPECT_TRUE(isColour(canvas.at(140, 40), Qt::yellow)) << describe(canvas.at(140, 40));
        // The stroke is drawn over its shadow.
        EXPECT_TRUE(isColour(canvas.at(20, 50), Qt::blue)) << describe(canvas.at(20, 50));
    }
}

TEST(ShapeDrawing, ATransparentGradientOffScreenIsDrawnAsAPicture)
{
    Canvas canvas;
    auto gradient = KRVGradient::make();
    gradient->setStops({{pf::Color(0, 0.5, 0, 0.5), 0, 0.5}, {pf::Color(0, 0.5, 0, 0.5), 1, 0.5}});
    canvas.shape->setFillColor(gradient);
    canvas.shape->setCanDrawStroke(false);
    // The picture is made at the section's display scale; draw the sheet at that scale.
    canvas.section->setScaleFactor(1);
    canvas.draw();
    // The picture covers the shape from corner to corner, and nothing beside it.
    for (const QPoint p : {QPoint(70, 50), QPoint(22, 22), QPoint(117, 77)}) {
        const QColor inside = canvas.at(p.x(), p.y());
        EXPECT_LT(inside.red(), 200) << p.x() << ", " << p.y() << ": " << describe(inside);
        EXPECT_GT(inside.green(), inside.red())
            << p.x() << ", " << p.y() << ": " << describe(inside);
    }
    EXPECT_TRUE(isColour(canvas.at(10, 50), Qt::white)) << describe(canvas.at(10, 50));
    EXPECT_TRUE(isColour(canvas.at(70, 90), Qt::white)) << describe(canvas.at(70, 90));

    // An opaque gradient is filled directly.
    gradient->setStops({{pf::Color::greenColor(), 0, 0.5}, {pf::Color::greenColor(), 1, 0.5}});
    canvas.draw();
    EXPECT_TRUE(isColour(canvas.at(70, 50), Qt::green)) << describe(canvas.at(70, 50));
}

TEST(ShapeDrawing, AShapeOutsideASectionDrawsNothing)
{
    Canvas canvas;
    canvas.shape->setSectionItem(nullptr);
    canvas.drawIn(nullptr);
    EXPECT_TRUE(isColour(canvas.at(70, 50), Qt::white));
}
