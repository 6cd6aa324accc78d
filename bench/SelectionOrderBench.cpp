// A selection put in drawing order, as every nudge and every copy of it first does, in the
// 100,000-shape A1 sheet at 1:100 that the view benchmarks share, with 2 and with 10,000 of
// its shapes selected (the argument):
//
//   a nudge of the selection as the move tool ends one: the selection in drawing order,
//   every shape moved by 3 mm, undoably, and the move announced (ms);
//   one copy of it moved aside, as the copying tools make and file it: the selection in
//   drawing order, a moved copy of each shape, the copies filed in the sheet (ms).
//
// The time of the small selection shows what the order costs for the drawing around it.

#include "support/SharedScene.h"
#include "support/ViewStoreScene.h"

#include "app/KRVAppDelegate.h"
#include "commands/modify/KRVMoveByMouseCommand.h"
#include "commands/modify/KRVSelectionMoves.h"
#include "platform/UndoManager.h"
#include "resources/KRVShapeManager.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace bench_SelectionOrder {

using viewbench::ViewStoreScene;

struct OrderScene {
    ViewStoreScene scene;
    QWidget tabView;

    OrderScene()
    {
        // The arrow step reads its length from the registered defaults.
        KRVAppDelegate::sharedAppDelegate();
        tabView.resize(1280, 800);
        tab().setUpViewWithTabView(&tabView);
    }
    KRVTabViewItem& tab() { return *scene.section->tabViewItem(); }
    KRVGraphicView& view() { return *tab().scrollView()->documentView(); }
    // Shapes spread over the whole sheet and over every layer.
    void select(std::size_t count)
    {
        std::vector<std::shared_ptr<KRVShape>> selected;
        const std::size_t step = scene.shapes.size() / count;
        for (std::size_t i = 0; i < count; ++i)
            selected.push_back(scene.shapes[i * step]);
        view().selectManager()->replaceSelectedShapes(selected);
    }
    // The undo steps the runs leave behind, dropped outside the timing.
    void forgetUndo(benchmark::State& state)
    {
        state.PauseTiming();
        scene.undo().removeAllActions();
        state.ResumeTiming();
    }
};

OrderScene& orderScene()
{
    return benchsupport::sharedScene<OrderScene>();
}

void BM_SelectionNudge(benchmark::State& state)
{
    OrderScene& s = orderScene();
    s.select(std::size_t(state.range(0)));
    KRVMoveByMouseCommand tool;
    int i = 0;
    for (auto _ : state) {
        // Back and forth, so that the shapes stay on the sheet.
        const double step = i++ % 2 ? -3.0 : 3.0;
        KRVMoveShapesBySize(KRVSelectedShapesOfView(s.view()), {step, 0});
        tool.postSelectedShapeMoveingDidChange();
        s.forgetUndo(state);
    }
}
BENCHMARK(BM_SelectionNudge)->Arg(2)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SelectionCopy(benchmark::State& state)
{
    OrderScene& s = orderScene();
    s.select(std::size_t(state.range(0)));
    KRVShapeManager& store = *s.scene.section->shapeManager();
    for (auto _ : state) {
        const std::vector<std::shared_ptr<KRVShape>> copies = KRVMovedCopies(
            KRVSelectedShapesOfView(s.view()), {3, 0}, 1, KRVCopyOrder::ShapeByShape);
        for (const std::shared_ptr<KRVShape>& copy : copies)
            store.addShape(copy);
        state.PauseTiming();
        {
            const pf::UndoRegistrationPause pause(&s.scene.undo());
            for (const std::shared_ptr<KRVShape>& copy : copies)
                store.removeShape(copy);
        }
        s.scene.undo().removeAllActions();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectionCopy)->Arg(2)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace bench_SelectionOrder
