// A step of scrolling and of pinch zooming in a section's graphic view, each as far as the
// frame it paints, on the 100,000-shape A1 sheet at 1:100 that the view benchmarks share: with
// the whole sheet in view, and zoomed in on a twentieth of its width. The view is shown in a
// 1280 × 800 window (on the offscreen platform unless another is chosen), so a step is what
// the user sees: a scroll step moves the scroll bar, the window scrolls its picture and paints
// the 16-pixel strip that comes into view; a pinch step (a zoom gesture event delivered to the
// view, in and out by turns, with "speedyLiveMagnify" off) paints the sheet as drawn before the
// gesture scaled about the pointer, the sheet itself being drawn anew only once the gesture
// pauses. The counter "paints" says how many paint events a step took, so a step that painted
// nothing shows as 0. Either step should take less than a frame (16 ms).

#include "support/SharedScene.h"
#include "support/ShownTab.h"
#include "support/ViewStoreScene.h"

#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVTabViewItem.h"

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace bench_GraphicView {

using viewbench::ViewStoreScene;

struct ShownScene {
    ViewStoreScene scene;
    QWidget tabView;
    benchsupport::ShownTab shown{*scene.section->tabViewItem(), tabView, QSize(1280, 800)};
    NSRect sheet = scene.section->convertRectToDisplayFromInner(viewbench::sceneSheet);

    KRVTabViewItem& tab() { return shown.tab; }
    KRVGraphicView& view() { return shown.view(); }
    void showPart(double fraction) { shown.showPart(sheet, fraction); }
};

ShownScene& shownScene()
{
    return benchsupport::sharedScene<ShownScene>();
}

void paintsPerStep(benchmark::State& state, int paints)
{
    state.counters["paints"] = benchmark::Counter(
        double(paints) / double(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}

void BM_ScrollStep(benchmark::State& state)
{
    ShownScene& s = shownScene();
    s.showPart(1.0 / state.range(0));
    QScrollBar& across = *s.tab().scrollView()->horizontalScrollBar();
    across.setValue((across.minimum() + across.maximum()) / 2);
    s.shown.flushPaints();
    const int start = across.value();
    const int paintsBefore = s.shown.counter.paints;
    int i = 0;
    for (auto _ : state) {
        across.setValue(start + 16 * (++i % 32));
        s.shown.flushPaints();
    }
    paintsPerStep(state, s.shown.counter.paints - paintsBefore);
}
BENCHMARK(BM_ScrollStep)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_PinchStep(benchmark::State& state)
{
    ShownScene& s = shownScene();
    const SpeedyLiveMagnify speedy(false);
    s.showPart(1.0 / state.range(0));
    const QPointF at = s.view().mapTo(s.view().window(), QPointF(640, 400));
    const int paintsBefore = s.shown.counter.paints;
    int i = 0;
    for (auto _ : state) {
        QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(),
                                  2, QPointF(640, 400), at, s.view().mapToGlobal(QPointF(640, 400)),
                                  i++ % 2 ? -0.1 : 0.1, QPointF());
        QApplication::sendEvent(&s.view(), &pinch);
        s.shown.flushPaints();
    }
    paintsPerStep(state, s.shown.counter.paints - paintsBefore);
    s.shown.settleZoom();
}
BENCHMARK(BM_PinchStep)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace bench_GraphicView
