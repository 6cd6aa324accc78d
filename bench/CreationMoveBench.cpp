// One mouse move while the line tool draws, on the 100,000-shape A1 sheet at 1:100 that the
// view benchmarks share (rectangles that snap), in a shown 1280 × 800 pixel window with the
// whole sheet in view and zoomed in on a twentieth of its width, every kind of snapping on:
//
//   the line tool's move: the event read by the tool's loop, the snap search at the pointer,
//   the line's end moved with its length and angle shown, and the frame painted with the
//   dirty rect drawn, as the loop's wait for the next event lets the view paint. Each round
//   is one line of 64 moves over 1,024 fixed positions, ended by Return; the time is that of
//   the moves, per move.
//   beside it, the select tool's move at the same positions: snapping and the painted frame.
//
// The aim for both is one frame (16 ms).

#include "support/SharedScene.h"
#include "support/ShownSnappingScene.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVSelectCommand.h"
#include "commands/create/KRVCreateLineByMouseCommand.h"
#include "platform/EventPump.h"
#include "resources/KRVLayerManager.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSnapMark.h"
#include "view/KRVTabViewItem.h"

#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace bench_CreationMove {

constexpr int creationMovesPerLine = 64;

// With every kind of snapping on and a current layer to draw on.
struct CreationScene : benchsupport::ShownSnappingScene {
    CreationScene()
    {
        scene.general->layerManager()->setCurrentLayerItemIndex(0);
        window.setSelectedSnapMask(KRVSnapMaskCorner | KRVSnapMaskMiddle | KRVSnapMaskCrossing |
                                   KRVSnapMaskCenter | KRVSnapMaskOnLine | KRVSnapMaskExtension);
    }
};

CreationScene& creationScene()
{
    return benchsupport::sharedScene<CreationScene>();
}

void creationParts(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("part")->Arg(1)->Arg(20);
}

// Feeds the running loop one move at a time from the event loop it waits in: each move is
// posted once the frame of the one before has been painted.
struct CreationFeeder {
    CreationScene& s;
    std::size_t& next;
    int left = creationMovesPerLine;
    QElapsedTimer clock{};
    qint64 elapsedNs = 0;

    void feed()
    {
        s.shown->flushPaints();
        pf::EventPump& pump = pf::EventPump::shared();
        if (left-- == 0) {
            elapsedNs = clock.nsecsElapsed();
            pf::Event key;
            key.type = pf::EventType::KeyDown;
            key.keyCode = Qt::Key_Return;
            pump.postEvent(key);
            return;
        }
        if (!clock.isValid())
            clock.start();
        const NSPoint pixel = s.positions[next++ % s.positions.size()];
        pump.postEvent(s.eventAtPixel(pf::EventType::MouseMoved, pixel));
        QMetaObject::invokeMethod(
            &s.view(), [this] { feed(); }, Qt::QueuedConnection);
    }
};

void BM_LineToolMove(benchmark::State& state)
{
    CreationScene& s = creationScene();
    s.showPart(1.0 / state.range(0));
    auto tool = std::make_shared<KRVCreateLineByMouseCommand>();
    tool->setAcceptSnap(true);
    tool->setCommandTag(1);
    KRVCommandManager& commands = KRVAppDelegate::sharedAppDelegate().commandManager();
    commands.setCurrentCommand(tool, &s.view());
    std::size_t next = 0;
    const int paintsBefore = s.shown->counter.paints;
    for (auto _ : state) {
        CreationFeeder feeder{s, next};
        QMetaObject::invokeMethod(
            &s.view(), [&feeder] { feeder.feed(); }, Qt::QueuedConnection);
        const pf::Event press =
            s.eventAtPixel(pf::EventType::LeftMouseDown, s.positions[next % s.positions.size()]);
        tool->actionCommandWithEvent(&press, &s.view());
        state.SetIterationTime(double(feeder.elapsedNs) * 1e-9 / creationMovesPerLine);
        // The lines drawn go again, so every round draws on the same sheet.
        s.scene.undo().endEventGroup();
        while (s.scene.undo().canUndo())
            s.scene.undo().undo();
    }
    // Paint events per move: a move that painted nothing shows.
    state.counters["paints"] = benchmark::Counter(
        double(s.shown->counter.paints - paintsBefore) /
        double(std::max<benchmark::IterationCount>(state.iterations(), 1) * creationMovesPerLine));
    commands.setCurrentCommand(nullptr, nullptr);
}
// A fixed count of lines: each round also builds and drops its line, which the manual time leaves
// out, so rounds until the moves alone filled the default time would take minutes.
BENCHMARK(BM_LineToolMove)
    ->Apply(creationParts)
    ->UseManualTime()
    ->Iterations(32)
    ->Unit(benchmark::kMillisecond);

void BM_SelectToolMove(benchmark::State& state)
{
    CreationScene& s = creationScene();
    s.showPart(1.0 / state.range(0));
    auto tool = std::make_shared<KRVSelectCommand>();
    tool->setAcceptSnap(true);
    KRVCommandManager& commands = KRVAppDelegate::sharedAppDelegate().commandManager();
    commands.setCurrentCommand(tool, &s.view());
    std::size_t next = 0;
    for (auto _ : state) {
        const NSPoint pixel = s.positions[next++ % s.positions.size()];
        s.view().mouseMoved(s.eventAtPixel(pf::EventType::MouseMoved, pixel));
        s.shown->flushPaints();
    }
    commands.setCurrentCommand(nullptr, nullptr);
}
BENCHMARK(BM_SelectToolMove)->Apply(creationParts)->Unit(benchmark::kMillisecond);

} // namespace bench_CreationMove
