// A step of scrolling and of pinch zooming in a section's graphic view (1280 × 800 pixels),
// each with the repaint it causes, on the 100,000-shape A1 sheet at 1:100 that the view
// benchmarks share: with the whole sheet in view, and zoomed in on a twentieth of its width.
// The view is shown (on the offscreen platform unless another is chosen), so a scroll step is
// what the user sees: the scroll bar moves, the window scrolls its picture and paints the
// 16-pixel strip that comes into view; the counter "paints" says how many paint events a step
// took, so a step that painted nothing shows as 0. A pinch step draws the whole viewport.
// A scroll step should take less than a frame (16 ms); a pinch step with the whole sheet in
// view is a full redraw.

#include "support/SharedScene.h"
#include "support/ViewStoreScene.h"

#include "platform/EventPump.h"
#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVTabViewItem.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

using viewbench::ViewStoreScene;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct ShownScene {
    ViewStoreScene scene;
    QWidget tabView;
    NSRect sheet;
    PaintCounter counter;

    ShownScene()
    {
        tabView.resize(1280, 800);
        tab().setUpViewWithTabView(&tabView);
        sheet = scene.section->convertRectToDisplayFromInner(viewbench::sceneSheet);
        // The tab's scroll view is the window the user sees.
        QWidget& window = *tab().scrollView();
        window.resize(1280, 800);
        window.show();
        view().installEventFilter(&counter);
        flushPaints();
    }
    // Paints what is waiting to be painted, as the event loop would before the next frame.
    void flushPaints()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(tab().scrollView()->window(), QEvent::UpdateRequest);
    }
    KRVTabViewItem& tab() { return *scene.section->tabViewItem(); }
    KRVGraphicView& view() { return *tab().scrollView()->documentView(); }
    KRVClipView& clip() { return tab().scrollView()->clipView(); }

    // Shows the part of the sheet that is `fraction` of its width, from its centre.
    void showPart(double fraction)
    {
        const double w = sheet.size.width * fraction, h = sheet.size.height * fraction;
        view().vsibleRectFitToRect({{sheet.origin.x + (sheet.size.width - w) / 2,
                                     sheet.origin.y + (sheet.size.height - h) / 2},
                                    {w, h}});
    }
};

ShownScene& shown()
{
    return benchsupport::sharedScene<ShownScene>();
}

void BM_ScrollStep(benchmark::State& state)
{
    ShownScene& s = shown();
    s.showPart(1.0 / state.range(0));
    QScrollBar& across = *s.tab().scrollView()->horizontalScrollBar();
    s.flushPaints();
    across.setValue((across.minimum() + across.maximum()) / 2);
    s.flushPaints();
    const int start = across.value();
    const int paintsBefore = s.counter.paints;
    int i = 0;
    for (auto _ : state) {
        across.setValue(start + 16 * (++i % 32));
        s.flushPaints();
    }
    state.counters["paints"] = benchmark::Counter(double(s.counter.paints - paintsBefore) /
                                                  double(std::max<benchmark::IterationCount>(
                                                      state.iterations(), 1)));
}
BENCHMARK(BM_ScrollStep)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_PinchStep(benchmark::State& state)
{
    ShownScene& s = shown();
    s.showPart(1.0 / state.range(0));
    pf::Event pinch;
    pinch.type = pf::EventType::Magnify;
    pinch.locationInWindow = s.view().mapTo(s.view().window(), QPointF(640, 400));
    int i = 0;
    for (auto _ : state) {
        pinch.magnification = i++ % 2 ? -0.1 : 0.1;
        s.view().magnifyWithEvent(pinch);
        benchmark::DoNotOptimize(s.view().createBufferImage().constBits());
    }
}
BENCHMARK(BM_PinchStep)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
