// The view's own work for two kinds of input on the 100,000-shape A1 sheet at 1:100 that the
// view benchmarks share (rectangles that snap), in a 1280 × 800 pixel view, with the whole
// sheet in view and zoomed in on a twentieth of its width:
//
//   a wheel zoom step: the zoom about the pointer, the scroll of the origin and the full
//   redraw of the viewport that follows;
//   a mouse move under a tool that snaps and highlights straight segments: the snap search
//   with every kind of snapping on, then the highlight search, at the next of 1,024 fixed
//   positions.

#include "support/SharedScene.h"
#include "support/ViewStoreScene.h"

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

#include <random>

namespace {

std::shared_ptr<KRVShape> eventsRectangle(KRVRect bounds,
                                          const std::shared_ptr<KRVLayerItem>& layer)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setRectangle(bounds);
    shape->setLayerItem(layer);
    shape->makeRealBounds();
    return shape;
}

struct EventsScene {
    viewbench::ViewStoreScene scene{eventsRectangle};
    KRVDrawWindowController window;
    QWidget tabView;
    NSRect sheet;
    std::vector<NSPoint> positions;

    EventsScene()
    {
        scene.general->setDrawWindowController(&window);
        window.setAcceptsMouseMovedEvents(true);
        tabView.resize(1280, 800);
        tab().setUpViewWithTabView(&tabView);
        sheet = scene.section->convertRectToDisplayFromInner(viewbench::sceneSheet);
    }
    KRVTabViewItem& tab() { return *scene.section->tabViewItem(); }
    KRVGraphicView& view() { return *tab().scrollView()->documentView(); }

    void showPart(double fraction)
    {
        const double w = sheet.size.width * fraction, h = sheet.size.height * fraction;
        view().vsibleRectFitToRect({{sheet.origin.x + (sheet.size.width - w) / 2,
                                     sheet.origin.y + (sheet.size.height - h) / 2},
                                    {w, h}});
        // Pointer positions spread over the viewport.
        std::mt19937 random(102);
        std::uniform_real_distribution<double> x(0, view().width());
        std::uniform_real_distribution<double> y(0, view().height());
        positions.clear();
        for (int i = 0; i < 1024; ++i)
            positions.push_back({x(random), y(random)});
    }
    pf::Event eventAtPixel(pf::EventType type, NSPoint pixel)
    {
        pf::Event event;
        event.type = type;
        event.locationInWindow = view().mapTo(view().window(), QPointF(pixel.x, pixel.y));
        return event;
    }
};

EventsScene& eventsScene()
{
    return benchsupport::sharedScene<EventsScene>();
}

void eventsParts(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1)->Arg(20)->ArgName("1/part");
}

void BM_WheelZoomStep(benchmark::State& state)
{
    EventsScene& s = eventsScene();
    s.showPart(1.0 / state.range(0));
    pf::Event wheel = s.eventAtPixel(pf::EventType::ScrollWheel, {640, 400});
    // The first picture of a zoom fills the shapes' caches; that is no step.
    benchmark::DoNotOptimize(s.view().createBufferImage().constBits());
    int i = 0;
    for (auto _ : state) {
        // In and out by turns: 1.25 then 0.8 comes back to the zoom it started at.
        wheel.deltaY = i++ % 2 ? -15 : 15;
        s.view().scrollWheel(wheel);
        benchmark::DoNotOptimize(s.view().createBufferImage().constBits());
    }
}
BENCHMARK(BM_WheelZoomStep)->Apply(eventsParts)->Unit(benchmark::kMillisecond);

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

} // namespace
