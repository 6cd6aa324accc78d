// Stroking and filling through pf::BezierPath and pf::GraphicsContext, the way
// shapes draw, beside the same drawing done straight with QPainter: 100,000 line and curve segments
// (1,000 closed paths of 100 segments, half lines, half cubic curves) into a 2000 × 2000 image
// drawn y-up as a view does. The context's plain drawing should cost little over the painter's.

#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "platform/GraphicsContext.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <optional>
#include <random>

namespace bench_GraphicsContext {

// Side of the square image in pixels. It is also the range of the paths' start points and the
// offset that flips the y axis, so the three stay in step.
constexpr int canvasSize = 2000;
constexpr int pathCount = 1000;
// Being even, this gives as many lines as curves in a path. The line that closes the path comes on
// top and is not counted in the items processed.
constexpr int segmentsPerPath = 100;

// The same drawing in two forms: index i in each of the three vectors belongs to one path, and the
// pen is shared by all of them.
struct Scene {
    std::vector<QPainterPath> paths;
    std::vector<pf::BezierPath> bezierPaths;
    std::vector<QColor> fills;
    QPen pen{QColor(20, 20, 90), 1.5};
};

const Scene& scene()
{
    // Built once, on the first call, and then shared, so every benchmark draws the same paths. The
    // callers fetch it before their timed loops, which keeps the building out of the measured
    // time.
    static const Scene s = [] {
        Scene result;
        std::mt19937 random(20240611);
        std::uniform_real_distribution<double> position(0.0, canvasSize);
        // Each segment ends at most 8 units from its start along either axis, so a path wanders in
        // small steps and may run off the canvas.
        std::uniform_real_distribution<double> step(-8.0, 8.0);
        std::uniform_int_distribution<int> channel(0, 255);
        for (int i = 0; i < pathCount; ++i) {
            QPointF p(position(random), position(random));
            QPainterPath path(p);
            for (int k = 0; k < segmentsPerPath; ++k) {
                const QPointF next = p + QPointF(step(random), step(random));
                if (k % 2 == 0) {
                    path.lineTo(next);
                } else {
                    // The first control point lies near the segment's start and the second near
                    // its end. This needs p to be still the old point, so p moves on only
                    // afterwards.
                    path.cubicTo(p + QPointF(step(random), step(random)),
                                 next + QPointF(step(random), step(random)), next);
                }
                p = next;
            }
            path.closeSubpath();
            result.paths.push_back(path);
            pf::BezierPath bezier = pf::BezierPath::fromQPainterPath(path);
            // The path carries its own line width, which must equal the pen's 1.5 for the ways of
            // drawing to be comparable.
            bezier.setLineWidth(1.5);
            result.bezierPaths.push_back(bezier);
            // An alpha of 160 out of 255 makes the fills translucent, so they have to be blended
            // with what lies beneath.
            result.fills.emplace_back(channel(random), channel(random), channel(random), 160);
        }
        return result;
    }();
    return s;
}

QImage canvas()
{
    QImage image(canvasSize, canvasSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The painter applies the scale to a point first and the translation second: y = 0 lands on the
// bottom edge at 2000, and y = 2000 on the top edge at 0.
void flipYUp(QPainter& painter)
{
    painter.translate(0, canvasSize);
    painter.scale(1, -1);
}

// The baseline for the other benchmarks. Like them, it creates and ends its painter inside the
// timed loop, so that cost is part of every result.
void BM_ContextRawPainter(benchmark::State& state)
{
    const Scene& s = scene();
    QImage image = canvas();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        flipYUp(painter);
        for (std::size_t i = 0; i < s.paths.size(); ++i) {
            painter.fillPath(s.paths[i], QBrush(s.fills[i]));
            painter.strokePath(s.paths[i], s.pen);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * pathCount * segmentsPerPath);
}

// The shadow, if given, is set once ahead of the loop over the paths. Without one, this measures
// plain drawing.
void drawThroughContext(benchmark::State& state, const std::optional<pf::Shadow>& shadow)
{
    const Scene& s = scene();
    QImage image = canvas();
    for (auto _ : state) {
        QPainter painter(&image);
        flipYUp(painter);
        {
            // The inner block destroys the scope before the painter is ended, so the context never
            // outlives the painting it was set up on.
            pf::GraphicsContext::Scope scope(painter, true);
            pf::GraphicsContext* gc = pf::GraphicsContext::current();
            if (shadow)
                gc->setShadow(*shadow);
            for (std::size_t i = 0; i < s.paths.size(); ++i) {
                gc->setFillColor(s.fills[i]);
                gc->fillPath(s.paths[i]);
                gc->strokePath(s.paths[i], s.pen);
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * pathCount * segmentsPerPath);
}

void BM_GraphicsContext(benchmark::State& state)
{
    drawThroughContext(state, std::nullopt);
}

// What a shape does: set its colours, then fill and stroke its own path.
void BM_BezierPathThroughContext(benchmark::State& state)
{
    const Scene& s = scene();
    // The colours are converted ahead of the timed loop, which then measures only setting them and
    // drawing.
    const pf::Color stroke = pf::Color::fromQColor(s.pen.color());
    std::vector<pf::Color> fills;
    for (const QColor& fill : s.fills)
        fills.push_back(pf::Color::fromQColor(fill));
    QImage image = canvas();
    for (auto _ : state) {
        QPainter painter(&image);
        flipYUp(painter);
        {
            pf::GraphicsContext::Scope scope(painter, true);
            for (std::size_t i = 0; i < s.bezierPaths.size(); ++i) {
                fills[i].setFill();
                s.bezierPaths[i].fill();
                stroke.setStroke();
                s.bezierPaths[i].stroke();
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * pathCount * segmentsPerPath);
}

// The same drawing with a blurred drop shadow on every path, for scale.
void BM_GraphicsContextWithShadow(benchmark::State& state)
{
    drawThroughContext(state, pf::Shadow{QPointF(5, -5), 8.0, QColor(0, 0, 0, 85)});
}

// One iteration is a whole picture of 100,000 segments, so 100 ms here would mean 1 µs a segment.
BENCHMARK(BM_ContextRawPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicsContext)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BezierPathThroughContext)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicsContextWithShadow)->Unit(benchmark::kMillisecond);

} // namespace bench_GraphicsContext
