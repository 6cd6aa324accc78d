// Drawing in a section's graphic view of 1920 × 1080 pixels fitted to the paper, on the
// 100,000-shape A1 sheet the view benchmarks share, each case beside raw QPainter drawing the
// same shapes' outlines through the same transform into an image of the same size:
//
//   FullRedraw   the whole view asked to draw again: the sheet layer renders every shape the
//                visible area meets, then the paint copies it and draws the overlays
//   ViewScrollStep a 16-pixel step of the scroll bar: the sheet shifts and renders the strip
//   DragStep     one step of a drag (a shape being created moves by 10 pixels): the paint of
//                the old and new bounds copies the buffer image and draws the moving shape
//   ViewRawPainter the outlines drawn with QPainter and nothing else
//
// Argument 0 draws without antialiasing, 1 with it. Aim: a full redraw without antialiasing
// within 1.2 times the raw painter's time (with it, within twice), a scroll or drag step
// within a frame (16 ms).
//
// The machine's speed can drift by half within a minute: compare a case with its peer with
// their repetitions interleaved in one process, for example
//   tralm_bench --benchmark_filter='BM_ViewRawPainter/0|BM_FullRedraw/0'
//       --benchmark_repetitions=12 --benchmark_enable_random_interleaving=true

#include "support/SharedScene.h"
#include "support/ViewStoreScene.h"

#include "geometry/KRVRectGeometry.h"
#include "view/KRVClipView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVTabViewItem.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace bench_ViewDraw {

using viewbench::ViewStoreScene;

constexpr QSize viewPixels(1920, 1080);

struct DrawnScene {
    ViewStoreScene scene;
    KRVDrawWindowController window;
    QWidget tabView;
    std::vector<QPainterPath> outlines;
    QImage picture{viewPixels, QImage::Format_ARGB32_Premultiplied};

    DrawnScene()
    {
        scene.general->setDrawWindowController(&window);
        tabView.resize(viewPixels + QSize(40, 40));
        tab().setUpViewWithTabView(&tabView);
        // As in a document window, the tab shown is the window's current one: hairlines are
        // drawn for its zoom.
        window.setCurrentTabViewItem(scene.section->tabViewItem());
        // The scroll bars and read-outs take their room around the viewport.
        KRVScrollView& scroll = *tab().scrollView();
        scroll.show();
        QCoreApplication::processEvents();
        scroll.resize(scroll.size() + viewPixels - view().size());
        QCoreApplication::processEvents();
        fitToPaper();
        outlines.reserve(scene.shapes.size());
        for (const std::shared_ptr<KRVShape>& shape : scene.shapes)
            if (const std::optional<pf::BezierPath> path = shape->bezierPathWithRatio(1))
                outlines.push_back(path->toQPainterPath());
    }
    ~DrawnScene() { scene.general->setDrawWindowController(nullptr); }

    void fitToPaper()
    {
        view().vsibleRectFitToRect(
            scene.section->convertRectToDisplayFromInner(viewbench::sceneSheet));
    }

    KRVTabViewItem& tab() { return *scene.section->tabViewItem(); }
    KRVGraphicView& view() { return *tab().scrollView()->documentView(); }
    KRVClipView& clip() { return tab().scrollView()->clipView(); }

    void setAntialias(benchmark::State& state)
    {
        window.setShouldAntialias(state.range(0) != 0);
        view().setIsDragging(false);
        view().setNeedsDisplay();
        paint(QRegion(view().rect()));
    }
    void paint(const QRegion& region)
    {
        view().render(&picture, QPoint(), region, QWidget::RenderFlags());
        benchmark::DoNotOptimize(picture.constBits());
    }
    // From section millimetres to the viewport's pixels, as the view draws.
    QTransform sectionToPixels()
    {
        const double z = clip().zoom();
        const NSPoint o = clip().boundsOrigin();
        const QTransform pixels(z, 0, 0, -z, -o.x * z, view().height() + o.y * z);
        return scene.section->toDisplayTransform().toQTransform() * pixels;
    }
};

DrawnScene& drawn()
{
    return benchsupport::sharedScene<DrawnScene>();
}

void paintRaw(DrawnScene& s, const QTransform& transform, bool antialias)
{
    s.picture.fill(Qt::white);
    QPainter painter(&s.picture);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setTransform(transform);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath& outline : s.outlines)
        painter.drawPath(outline);
}

void BM_ViewRawPainter(benchmark::State& state)
{
    DrawnScene& s = drawn();
    const QTransform transform = s.sectionToPixels();
    // A path keeps what it was converted to on its first drawing, as the shapes' paths do.
    paintRaw(s, transform, state.range(0) != 0);
    for (auto _ : state) {
        paintRaw(s, transform, state.range(0) != 0);
        benchmark::DoNotOptimize(s.picture.constBits());
    }
}
BENCHMARK(BM_ViewRawPainter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State& state)
{
    DrawnScene& s = drawn();
    s.setAntialias(state);
    const QRegion all(s.view().rect());
    for (auto _ : state) {
        s.view().setNeedsDisplay();
        s.paint(all);
    }
}
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sheet of this scene is larger than the document view, so the view fitted to the paper
// has nothing to scroll: the steps scroll a view zoomed in on a twentieth of the sheet's width.
void BM_ViewScrollStep(benchmark::State& state)
{
    DrawnScene& s = drawn();
    const NSRect sheet = s.scene.section->convertRectToDisplayFromInner(viewbench::sceneSheet);
    const double w = sheet.size.width / 20, h = sheet.size.height / 20;
    s.view().vsibleRectFitToRect({{sheet.origin.x + (sheet.size.width - w) / 2,
                                   sheet.origin.y + (sheet.size.height - h) / 2},
                                  {w, h}});
    s.setAntialias(state);
    QScrollBar& across = *s.tab().scrollView()->horizontalScrollBar();
    const int start = across.value();
    const int first = std::max(0, std::min(start, across.maximum() - 16 * 32));
    const QRegion strip(s.view().width() - 16, 0, 16, s.view().height());
    int i = 0;
    for (auto _ : state) {
        across.setValue(first + 16 * (i++ % 32));
        s.paint(strip);
    }
    across.setValue(start);
    s.fitToPaper();
}
BENCHMARK(BM_ViewScrollStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state)
{
    DrawnScene& s = drawn();
    s.setAntialias(state);
    const NSRect visible = s.view().visibleRect();
    const double step = 10 / s.clip().zoom();
    const double side = 100 / s.clip().zoom();
    const KRVRect start = s.scene.section->convertRectToInnerFromDisplay(
        {{visible.origin.x + visible.size.width / 3, visible.origin.y + visible.size.height / 3, 0},
         {side, side}});
    std::shared_ptr<RectShape> moving = RectShape::make(start, s.scene.layers[0]);
    moving->setSectionItem(s.scene.section);
    s.view().setCreatingShapes(std::vector<std::shared_ptr<KRVShape>>{moving});
    int i = 0;
    for (auto _ : state) {
        const double dx = step * (i++ % 20);
        const NSRect old = s.scene.section->convertRectToDisplayFromInner(moving->realBounds());
        KRVRect bounds = start;
        bounds.origin.x += dx * s.scene.section->scaleFactor() * 25.4 / 72;
        const auto moved = RectShape::make(bounds, s.scene.layers[0]);
        moved->setSectionItem(s.scene.section);
        const NSRect now = s.scene.section->convertRectToDisplayFromInner(bounds);
        // As a creating tool does: the new shape, then the old and new bounds redrawn.
        s.view().setCreatingShapes(std::vector<std::shared_ptr<KRVShape>>{moved});
        const NSRect both = KRVUnionOfNSRects(old, now);
        s.view().setNeedsDisplayInRect(both);
        s.paint(QRegion(s.clip().viewportRectFromView(both).toAlignedRect()));
        moving = moved;
    }
    s.view().setCreatingShapes(std::nullopt);
}
BENCHMARK(BM_DragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace bench_ViewDraw
