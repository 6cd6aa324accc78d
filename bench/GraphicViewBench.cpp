// A step of scrolling and of pinch zooming in a section's graphic view (1280 × 800 pixels),
// each with the repaint it causes, on the 100,000-shape A1 sheet at 1:100 that the view
// benchmarks share: with the whole sheet in view, and zoomed in on a twentieth of its width.
// A scroll step by the scroll bar shifts the picture and draws the 16-pixel strip that comes
// into view; a pinch step draws the whole viewport. A scroll step should take less than a
// frame (16 ms); a pinch step with the whole sheet in view is a full redraw.

#include "support/ViewStoreScene.h"

#include "platform/EventPump.h"
#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVTabViewItem.h"

#include <QImage>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using viewbench::ViewStoreScene;

struct ShownScene {
    ViewStoreScene scene;
    QWidget tabView;
    NSRect sheet;

    ShownScene()
    {
        tabView.resize(1280, 800);
        tab().setUpViewWithTabView(&tabView);
        sheet = scene.section->convertRectToDisplayFromInner(viewbench::sceneSheet);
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
    static ShownScene shared;
    return shared;
}

void BM_ScrollStep(benchmark::State& state)
{
    ShownScene& s = shown();
    s.showPart(1.0 / state.range(0));
    QScrollBar& across = *s.tab().scrollView()->horizontalScrollBar();
    const int start = across.value();
    QImage picture(s.view().size(), QImage::Format_ARGB32_Premultiplied);
    const QRegion strip(s.view().width() - 16, 0, 16, s.view().height());
    int i = 0;
    for (auto _ : state) {
        across.setValue(start + 16 * (i++ % 32));
        s.view().render(&picture, QPoint(), strip, QWidget::RenderFlags());
        benchmark::DoNotOptimize(picture.constBits());
    }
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
