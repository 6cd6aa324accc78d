// Moving 10,000 selected shapes of the 100,000-shape A1 sheet at 1:100 that the view
// benchmarks share, in a graphic view of 1280 × 800 pixels showing the whole sheet:
//
//   the end of a move by mouse: after the second click, every selected shape moved by the
//   picked vector, undoably, with its bounds and the sheet's index brought up to date, and
//   the move announced (ms; the aim is 100 ms);
//   beside it, the whole gesture through the tool: its pick, which first draws the sheet
//   into the view's buffer picture, then that end (ms);
//   one arrow-key step of the same selection (ms; the aim is one frame, 16 ms).

#include "support/SharedScene.h"
#include "support/ViewStoreScene.h"

#include "app/KRVAppDelegate.h"
#include "commands/modify/KRVArrowKeyMoveCommands.h"
#include "commands/modify/KRVMoveByMouseCommand.h"
#include "commands/modify/KRVSelectionMoves.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace bench_MoveSelection {

using viewbench::ViewStoreScene;

constexpr int selectedShapeCount = 10000;

struct MoveScene {
    ViewStoreScene scene;
    QWidget tabView;

    MoveScene()
    {
        // The arrow step reads its length from the registered defaults.
        KRVAppDelegate::sharedAppDelegate();
        tabView.resize(1280, 800);
        tab().setUpViewWithTabView(&tabView);
        view().vsibleRectFitToRect(
            scene.section->convertRectToDisplayFromInner(viewbench::sceneSheet));
        std::vector<std::shared_ptr<KRVShape>> selected;
        for (int i = 0; i < selectedShapeCount; ++i)
            selected.push_back(scene.shapes[std::size_t(i) * 10]);
        view().selectManager()->replaceSelectedShapes(selected);
    }
    KRVTabViewItem& tab() { return *scene.section->tabViewItem(); }
    KRVGraphicView& view() { return *tab().scrollView()->documentView(); }
    QPointF windowPoint(NSPoint p)
    {
        return view().mapTo(view().window(),
                            tab().scrollView()->clipView().viewportPointFromView(p));
    }
    pf::Event event(pf::EventType type, NSPoint at)
    {
        pf::Event made;
        made.type = type;
        made.locationInWindow = windowPoint(at);
        return made;
    }
    // The undo steps the runs leave behind, dropped outside the timing.
    void forgetUndo(benchmark::State& state)
    {
        state.PauseTiming();
        scene.undo().removeAllActions();
        state.ResumeTiming();
    }
};

MoveScene& moveScene()
{
    return benchsupport::sharedScene<MoveScene>();
}

void BM_MoveByMouseEnd(benchmark::State& state)
{
    MoveScene& s = moveScene();
    KRVMoveByMouseCommand tool;
    const std::vector<std::shared_ptr<KRVShape>> selected = KRVSelectedShapesOfView(s.view());
    int i = 0;
    for (auto _ : state) {
        // Back and forth, so that the shapes stay on the sheet.
        const double step = i % 2 ? -3.0 : 3.0;
        ++i;
        KRVMoveShapesBySize(selected, {step, 0});
        tool.postSelectedShapeMoveingDidChange();
        s.forgetUndo(state);
    }
}
BENCHMARK(BM_MoveByMouseEnd)->Unit(benchmark::kMillisecond);

void BM_MoveByMouseGesture(benchmark::State& state)
{
    MoveScene& s = moveScene();
    KRVMoveByMouseCommand tool;
    const NSRect visible = s.view().visibleRect();
    const NSPoint start{visible.origin.x + visible.size.width / 2,
                        visible.origin.y + visible.size.height / 2};
    int i = 0;
    for (auto _ : state) {
        const double step = 3 * double(1 + i++ % 5);
        const pf::ScriptedEvents scripted;
        pf::EventPump& pump = pf::EventPump::shared();
        pump.postEvent(s.event(pf::EventType::LeftMouseUp, start));
        pump.postEvent(s.event(pf::EventType::LeftMouseDown, {start.x + step, start.y}));
        pump.postEvent(s.event(pf::EventType::LeftMouseUp, {start.x + step, start.y}));
        const pf::Event press = s.event(pf::EventType::LeftMouseDown, start);
        tool.actionCommandWithEvent(&press, &s.view());
        s.forgetUndo(state);
    }
}
BENCHMARK(BM_MoveByMouseGesture)->Unit(benchmark::kMillisecond);

void BM_ArrowKeyStep(benchmark::State& state)
{
    MoveScene& s = moveScene();
    KRVMoveToRightByArrowKeyCommand right;
    KRVMoveToLeftByArrowKeyCommand left;
    int i = 0;
    for (auto _ : state) {
        (i++ % 2 ? static_cast<KRVCommand&>(left) : right)
            .actionCommandWithEvent(nullptr, &s.view());
        s.forgetUndo(state);
    }
}
BENCHMARK(BM_ArrowKeyStep)->Unit(benchmark::kMillisecond);

} // namespace bench_MoveSelection
