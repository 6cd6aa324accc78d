// A full redraw of 100,000 shapes of a document with its window open, beside raw QPainter
// drawing the same outlines with the same pens and brushes: the cost of working out each
// shape's effective attributes and of drawing through pf::GraphicsContext, against the
// painter's own. Shapes are rectangles, ellipses, rounded rectangles and triangles of mixed
// stroke colours, widths, dashes, fills and layers, drawn into a 1920 × 1080 image at four
// pixels a millimetre, y up as a sheet is.

#include "app/KRVDocument.h"
#include "geometry/KRVPathDashing.h"
#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVDrawWindowController.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

namespace bench_Drawing {

// Measures three things on one shared scene: the painter alone, the shapes drawing themselves, and
// the lookup of their attributes. The scene is built once on first use and kept, so each benchmark
// first sets the window's stroke colour mode through setMode. For the painter's row,
// paintWithPainter then resolves each shape's outline, pen and brush in that mode into a list, and
// paintRaw replays the list. The shape row repeats the resolving on every redraw, so the gap
// between the two is its price.
constexpr int imageWidth = 1920;
constexpr int imageHeight = 1080;
constexpr double pixelsPerMm = 4;
constexpr int shapeCount = 100000;

// Stands in for a real view with a fixed kind, a zoom of 1 and the section given to it. The
// drawing options are made from its address, so callers declare it first and keep it alive while
// they draw.
class SheetView : public KRVDrawingView {
public:
    explicit SheetView(std::shared_ptr<KRVSectionItem> section) : m_section(std::move(section)) {}
    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return 1; }

private:
    std::shared_ptr<KRVSectionItem> m_section;
};

// What the painter draws for one shape: the outline, and the brush and pen the shape's
// effective attributes come to.
struct PaintedShape {
    QPainterPath outline;
    // Empty when the shape has no plain colour to fill with; paintRaw then skips the fill.
    std::optional<QColor> fill;
    QPen pen;
};

// The base supplies the general manager and the section; this adds the window, the resources and
// the shapes. The list of painted shapes stays empty until paintWithPainter runs.
struct Scene : SectionDocument {
    KRVDrawWindowController window;
    std::vector<std::shared_ptr<KRVShape>> shapes;
    std::vector<PaintedShape> painted;

    Scene()
    {
        general->setDrawWindowController(&window);
        window.setCurrentTabViewItem(section->tabViewItem());
        window.setIsActualLineWidth(true);

        const std::vector<std::shared_ptr<KRVLayerItem>> layerItems =
            addLayers({QStringLiteral("L0"), QStringLiteral("L1"), QStringLiteral("L2"),
                       QStringLiteral("L3")});
        const pf::Color layerColors[] = {pf::Color(0.8, 0.1, 0.1), pf::Color(0.1, 0.5, 0.1),
                                         pf::Color(0.1, 0.1, 0.8), pf::Color(0.4, 0.4, 0.4)};
        // The bound has to match both the layer names and the colours above.
        for (int i = 0; i < 4; ++i)
            layerItems[std::size_t(i)]->setLayerColor(layerColors[i]);

        const auto widths = KRVLineWidthManager::make();
        widths->setGeneral(general);
        general->setManager(widths);
        std::vector<std::shared_ptr<KRVLineWidthItem>> widthItems;
        for (double mm : {0.13, 0.18, 0.25, 0.35, 0.5, 0.7}) {
            widthItems.push_back(std::make_shared<KRVLineWidthItem>());
            widthItems.back()->setLineWidth(mm);
            widths->addLineWidthItem(widthItems.back());
        }
        // The two null entries are solid lines, so half of the shapes carry no dash.
        std::vector<std::shared_ptr<KRVDashItem>> dashes{nullptr, nullptr};
        for (double on : {6.0, 12.0}) {
            auto dash = std::make_shared<KRVDashItem>();
            dash->setDashLength(0, on);
            // Gaps are half the dash: 6 on and 3 off, 12 on and 6 off.
            dash->setDashLength(1, on / 2);
            dashes.push_back(dash);
        }
        const pf::Color strokes[] = {pf::Color::blackColor(), pf::Color::redColor(),
                                     pf::Color::blueColor(),  pf::Color(0, 0.5, 0),
                                     pf::Color(0.5, 0, 0.5),  pf::Color(0.3, 0.3, 0.3)};

        // The fixed seed repeats the same sequence on each run, which keeps runs of one build
        // comparable.
        std::mt19937 random(20261212);
        // The sheet is 1920 / 4 = 480 by 1080 / 4 = 270 mm. Only the origin is drawn from this
        // range, so a shape near the far edges can reach up to 12 mm past them and is cut off by
        // the image.
        std::uniform_real_distribution<double> x(0, imageWidth / pixelsPerMm);
        std::uniform_real_distribution<double> y(0, imageHeight / pixelsPerMm);
        std::uniform_real_distribution<double> size(2, 12);
        std::uniform_real_distribution<double> channel(0, 1);
        for (int i = 0; i < shapeCount; ++i) {
            const QRectF rect(x(random), y(random), size(random), size(random));
            pf::BezierPath outline;
            // Outline, layer and dash all cycle by four and so go together, while width and stroke
            // colour cycle by six. Shape 7 is a triangle (7 % 4 = 3) on L3 with the 12 mm dash,
            // 0.18 mm wide and red (7 % 6 = 1), and filled (7 % 3 = 1). The whole pattern repeats
            // every 12 shapes; changing the length of one list changes which attributes meet.
            switch (i % 4) {
            case 0:
                outline = pf::BezierPath::bezierPathWithRect(rect);
                break;
            case 1:
                outline = pf::BezierPath::bezierPathWithOvalInRect(rect);
                break;
            case 2:
                outline = pf::BezierPath::bezierPathWithRoundedRect(rect, 1.5, 1.5);
                break;
            default:
                // Qt's bottom is the larger y, so with y up the triangle stands on its tip: a
                // rectangle at (10, 20) of 4 by 6 has its flat side at y = 26 and its tip at (12,
                // 20).
                outline.moveToPoint(rect.bottomLeft());
                outline.lineToPoint(rect.bottomRight());
                outline.lineToPoint(QPointF(rect.center().x(), rect.top()));
                outline.closePath();
                break;
            }
            auto shape = std::make_shared<OutlineShape>(outline);
            shape->setLayerItem(layerItems[i % layerItems.size()]);
            shape->setLineWidthItem(widthItems[i % widthItems.size()]);
            shape->setDashItem(dashes[i % dashes.size()]);
            shape->setStrokeColor(strokes[i % std::size(strokes)]);
            // A filled shape takes three more numbers from the generator, so changing this rule
            // also moves and resizes the shapes that follow.
            if (i % 3 != 0)
                shape->setFillColor(pf::Color(channel(random), channel(random), channel(random)));
            shape->setSectionItem(section);
            shapes.push_back(shape);
        }
    }

    // The window is a member and is destroyed before the base that holds the general manager, so
    // the manager has to let go of it first.
    ~Scene() { general->setDrawWindowController(nullptr); }

    // The pens and brushes the shapes are drawn with in the window's current mode: the
    // painter's reference draws the very same pixels.
    void paintWithPainter()
    {
        // The list belongs to one colour mode and is rebuilt on each call; without the clear, a
        // second call would leave every shape in it twice.
        painted.clear();
        // The one-pixel image only provides a painter for the graphics context while the
        // attributes are resolved. The transform below gives it the same scale as the real sheet.
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        sheetTransform(painter, 1);
        pf::GraphicsContext::Scope scope(painter, true);
        scope.context().setShouldAntialias(true);
        const SheetView view(section);
        const auto options = KRVDrawingOptions::make(general.get(), &view);
        for (const auto& shape : shapes) {
            pf::BezierPath path = *shape->bezierPathWithRatio(1);
            // Has to come before path.pen, which builds the pen from the path's line attributes.
            section->setAttributesToLinePath(path, *shape, options, 1);
            const auto stroke = section->strokeColorOnShape(*shape, options);
            const KRVFill fill = section->fillColorOnShape(*shape, options);
            // Without a stroke the pen is first made with an invalid colour as a filler and then
            // replaced by Qt::NoPen below.
            PaintedShape p{path.toQPainterPath(), std::nullopt,
                           path.pen(stroke ? stroke->toQColor() : QColor(), pixelsPerMm)};
            // Any other kind of fill leaves the brush empty.
            if (const auto* color = std::get_if<pf::Color>(&fill))
                p.fill = color->toQColor();
            if (!stroke)
                p.pen = Qt::NoPen;
            painted.push_back(std::move(p));
        }
    }

    // Maps millimetres with y up to pixels with y down. For a height of 1080 the point (10, 20)
    // goes to x = 40, y = 1080 - 80 = 1000. The translation has to come first, or the height
    // itself would be scaled and flipped.
    static void sheetTransform(QPainter& painter, int height)
    {
        painter.translate(0, height);
        painter.scale(pixelsPerMm, -pixelsPerMm);
    }
};

// Built at the first call, which setMode makes before the timed loop, so the construction is not
// measured.
Scene& scene()
{
    static Scene s;
    return s;
}

QImage sheet()
{
    QImage image(imageWidth, imageHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The benchmark's argument becomes the window's stroke colour index. As the window is shared, the
// mode stays set for whatever runs next, and it must be set before paintWithPainter resolves any
// colours.
void setMode(benchmark::State& state)
{
    scene().window.setCurrentStrokeColorIndex(static_cast<unsigned long>(state.range(0)));
    state.SetLabel(state.range(0) == KRVDrawWindowController::OwnStrokeColor ? "own colours"
                                                                             : "layer colours");
}

// Clears the image and sets up a new painter on each call, as the shape row does, so both carry
// the same fixed cost. Each fill goes before its stroke, which keeps the inner half of the outline
// visible.
void paintRaw(const Scene& s, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Scene::sheetTransform(painter, imageHeight);
    for (const PaintedShape& p : s.painted) {
        if (p.fill)
            painter.fillPath(p.outline, *p.fill);
        painter.strokePath(p.outline, p.pen);
    }
}

void BM_RawPainter(benchmark::State& state)
{
    setMode(state);
    Scene& s = scene();
    s.paintWithPainter();
    QImage image = sheet();
    // A painter's path keeps what it was converted to on its first drawing; a program that
    // keeps its paths pays that once, not on every redraw.
    paintRaw(s, image);
    for (auto _ : state) {
        paintRaw(s, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Turns the time into shapes per second: a redraw of 250 ms would show as 400,000.
    state.SetItemsProcessed(state.iterations() * shapeCount);
}

void BM_Shapes(benchmark::State& state)
{
    setMode(state);
    Scene& s = scene();
    const SheetView view(s.section);
    QImage image = sheet();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        Scene::sheetTransform(painter, imageHeight);
        {
            // The inner block ends the scope while its painter is still active, before the
            // painter.end() below.
            pf::GraphicsContext::Scope scope(painter, true);
            scope.context().setShouldAntialias(true);
            // Made anew for each redraw, so its cost is part of the measured time.
            const auto options = KRVDrawingOptions::make(s.general.get(), &view);
            for (const auto& shape : s.shapes)
                shape->drawInView(options, 1);
        }
        // Ends the painting before the pixels are handed on; the painter's destructor would do so
        // only after that line.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * shapeCount);
}

// The effective stroke colour, fill and width of every shape alone, without drawing: what a
// redraw spends beside the painting itself.
void BM_EffectiveAttributes(benchmark::State& state)
{
    setMode(state);
    Scene& s = scene();
    const SheetView view(s.section);
    // Nothing is drawn on this image; it only backs the painter and context that are current
    // during the lookups. Both are set up once, outside the timing.
    QImage image = sheet();
    QPainter painter(&image);
    pf::GraphicsContext::Scope scope(painter, true);
    for (auto _ : state) {
        const auto options = KRVDrawingOptions::make(s.general.get(), &view);
        for (const auto& shape : s.shapes) {
            benchmark::DoNotOptimize(s.section->strokeColorOnShape(*shape, options));
            benchmark::DoNotOptimize(s.section->fillColorOnShape(*shape, options));
            // Uses the same ratio of 1 as the drawing in BM_Shapes, so the two rows resolve widths
            // alike.
            benchmark::DoNotOptimize(s.section->strokeWidthOnShape(*shape, options, 1));
        }
    }
    state.SetItemsProcessed(state.iterations() * shapeCount);
}

BENCHMARK(BM_RawPainter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shapes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectiveAttributes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace bench_Drawing
