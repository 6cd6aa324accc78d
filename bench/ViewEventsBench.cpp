// The view's work for two kinds of input on the 100,000-shape A1 sheet at 1:100 that the view
// benchmarks share (rectangles that snap), in a shown 1280 × 800 pixel window, with the whole
// sheet in view and zoomed in on a twentieth of its width:
//
//   a wheel zoom step as the user sees it: from the wheel event, delivered through the
//   window, to the next painted frame. Steps go in and out by turns, each well within the
//   zoom pause, so the view answers each from the sheet as drawn before them, scaled about the
//   pointer; the counter "paints" says how many paint events a step took. Run with
//   "speedyLiveMagnify" off (0) and on (1).
//   the settle after a wheel gesture: a notch in and one out, then, from the moment the zoom
//   pause ends (the pause itself, in the counter "pause_ms", is not timed), until the frame
//   with the sheet drawn anew is painted: the one full drawing the steps were spared.
//   a mouse move under a tool that snaps and highlights straight segments: the snap search
//   with every kind of snapping on, then the highlight search, at the next of 1,024 fixed
//   positions.

#include "support/SharedScene.h"
#include "support/ShownSnappingScene.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "platform/EventPump.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVClipView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSnapMark.h"
#include "view/KRVSnappedPoints.h"
#include "view/KRVTabViewItem.h"

#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace bench_ViewEvents {

using EventsScene = benchsupport::ShownSnappingScene;

EventsScene& eventsScene()
{
    return benchsupport::sharedScene<EventsScene>();
}

void eventsParts(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1)->Arg(20)->ArgName("1/part");
}

void eventsPartsAndSpeedy(benchmark::internal::Benchmark* bench)
{
    bench->ArgsProduct({{1, 20}, {0, 1}})->ArgNames({"1/part", "speedy"});
}

void BM_WheelZoomStep(benchmark::State& state)
{
    EventsScene& s = eventsScene();
    const SpeedyLiveMagnify speedy(state.range(1) != 0);
    s.showPart(1.0 / state.range(0));
    const int paintsBefore = s.shown->counter.paints;
    const double zoom = s.shown->tab.zoomFactor();
    int i = 0;
    for (auto _ : state) {
        // In and out by turns: 1.25 then 0.8 comes back to the zoom it started at.
        s.shown->wheelNotch({640, 400}, i++ % 2 ? -1 : 1);
        s.shown->flushPaints();
        if (i == 1 && !(s.shown->tab.zoomFactor() > zoom))
            state.SkipWithError("the wheel did not zoom");
    }
    state.counters["paints"] =
        benchmark::Counter(double(s.shown->counter.paints - paintsBefore) /
                           double(std::max<benchmark::IterationCount>(state.iterations(), 1)));
    s.shown->settleZoom();
}
BENCHMARK(BM_WheelZoomStep)->Apply(eventsPartsAndSpeedy)->Unit(benchmark::kMillisecond);

void BM_WheelZoomSettle(benchmark::State& state)
{
    EventsScene& s = eventsScene();
    const SpeedyLiveMagnify speedy(state.range(1) != 0);
    s.showPart(1.0 / state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        s.shown->wheelNotch({640, 400}, 1);
        s.shown->flushPaints();
        s.shown->wheelNotch({640, 400}, -1);
        s.shown->flushPaints();
        state.ResumeTiming();
        s.shown->settleZoom();
    }
    state.counters["pause_ms"] = KRVGraphicView::liveMagnifyEndDelayMs;
}
BENCHMARK(BM_WheelZoomSettle)->Apply(eventsPartsAndSpeedy)->Unit(benchmark::kMillisecond);

void BM_SnappingHighlightingMove(benchmark::State& state)
{
    EventsScene& s = eventsScene();
    s.showPart(1.0 / state.range(0));
    s.window.setSelectedSnapMask(KRVSnapMaskCorner | KRVSnapMaskMiddle | KRVSnapMaskCrossing |
                                 KRVSnapMaskCenter | KRVSnapMaskOnLine | KRVSnapMaskExtension);
    auto tool = std::make_shared<KRVCommand>();
    tool->setAcceptSnap(true);
    tool->setHighlightType(1); // straight segments
    KRVCommandManager& commands = KRVAppDelegate::sharedAppDelegate().commandManager();
    commands.setCurrentCommand(tool, nullptr);
    std::size_t next = 0;
    for (auto _ : state) {
        const NSPoint pixel = s.positions[next++ % s.positions.size()];
        s.view().mouseMoved(s.eventAtPixel(pf::EventType::MouseMoved, pixel));
    }
    commands.setCurrentCommand(nullptr, nullptr);
}
BENCHMARK(BM_SnappingHighlightingMove)->Apply(eventsParts)->Unit(benchmark::kMillisecond);

} // namespace bench_ViewEvents
