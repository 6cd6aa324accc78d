// Aligning and distributing 10,000 selected rectangles of the 100,000-shape A1 sheet at
// 1:100 that the view benchmarks share: each shape moved undoably, its bounds and the sheet's
// index brought up to date (ms; the aim is 50 ms each, which a sort per distribution and one
// pass per alignment keep).

#include "support/SharedScene.h"
#include "support/ViewStoreScene.h"

#include "commands/modify/KRVArrangeShapesCommand.h"
#include "platform/UndoManager.h"
#include "shapes/KRVRectangle.h"

#include <benchmark/benchmark.h>

namespace bench_ArrangeShapes {

using viewbench::ViewStoreScene;

constexpr int selectedShapeCount = 10000;

std::shared_ptr<KRVShape> rectangle(KRVRect bounds, const std::shared_ptr<KRVLayerItem>& layer)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setLayerItem(layer);
    shape->setRectangle(bounds);
    return shape;
}

struct ArrangeScene {
    ViewStoreScene scene{rectangle};
    std::vector<std::shared_ptr<KRVShape>> selected;

    ArrangeScene()
    {
        for (int i = 0; i < selectedShapeCount; ++i)
            selected.push_back(scene.shapes[std::size_t(i) * 10]);
    }
    // The undo steps the runs leave behind, dropped outside the timing.
    void forgetUndo(benchmark::State& state)
    {
        state.PauseTiming();
        scene.undo().removeAllActions();
        state.ResumeTiming();
    }
};

ArrangeScene& arrangeScene()
{
    return benchsupport::sharedScene<ArrangeScene>();
}

void BM_AlignTwoWays(benchmark::State& state)
{
    ArrangeScene& s = arrangeScene();
    KRVArrangeShapesCommand tool;
    int i = 0;
    for (auto _ : state) {
        // Left and right in turn, so that every run moves the shapes.
        tool.arrangeMatrixWithCode(
            i++ % 2 ? KRVArrangeShapesCommand::Right : KRVArrangeShapesCommand::Left, s.selected);
        s.forgetUndo(state);
    }
}
BENCHMARK(BM_AlignTwoWays)->Unit(benchmark::kMillisecond);

void BM_Distribute(benchmark::State& state)
{
    ArrangeScene& s = arrangeScene();
    KRVArrangeShapesCommand tool;
    int i = 0;
    for (auto _ : state) {
        tool.orderYCoordinateWithOffset(i++ % 2 ? 1.0 : 2.0, s.selected);
        s.forgetUndo(state);
    }
}
BENCHMARK(BM_Distribute)->Unit(benchmark::kMillisecond);

} // namespace bench_ArrangeShapes
