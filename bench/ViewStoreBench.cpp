// The section shape store's rectangle queries through its spatial index, beside the linear
// walk of every layer that the index replaces, on the 100,000-shape A1 sheet at 1:100 that the
// view benchmarks share: building the index, a six-point pick square at zoom 1, the whole
// sheet (as a full redraw asks), one change of a shape's bounds, and removing 1,000 shapes and
// undoing it.

#include "support/SharedScene.h"
#include "support/ViewStoreScene.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/UndoManager.h"
#include "resources/KRVShapeIndex.h"

#include <benchmark/benchmark.h>

namespace bench_ViewStore {

using viewbench::ViewStoreScene;

ViewStoreScene& scene()
{
    return benchsupport::sharedScene<ViewStoreScene>();
}

constexpr quint32 visibleLayers = KRVLayerItem::visibleFlag;
// Six screen points in section millimetres at 1:100 and zoom 1.
constexpr double pickSide = viewbench::sceneScale * 2.11666666666668;

std::vector<KRVRect> pickSquares()
{
    std::mt19937 random(6);
    std::uniform_real_distribution<double> x(0, viewbench::sceneSheet.size.width);
    std::uniform_real_distribution<double> y(0, viewbench::sceneSheet.size.height);
    std::vector<KRVRect> squares;
    for (int i = 0; i < 1024; ++i)
        squares.push_back(KRVSquareRectAroundPoint(KRVMakePoint(x(random), y(random)), pickSide));
    return squares;
}

KRVShapeManager::ShapeList walkCrossing(KRVRect rect, quint32 mask)
{
    KRVShapeManager::ShapeList found;
    scene().section->shapeManager()->findShapeInDrawingOrder(
        mask, [&](const std::shared_ptr<KRVShape>& shape) {
            if (KRVRectsOverlapOrTouch(shape->realBounds(), rect))
                found.push_back(shape);
            return false;
        });
    return found;
}

void BM_IndexBuild(benchmark::State& state)
{
    const auto& lists = scene().section->shapeManager()->dictionary();
    for (auto _ : state) {
        for (const auto& list : lists) {
            KRVShapeIndex index(list, KRVShapeIndex::finestLevelForScale(viewbench::sceneScale));
            benchmark::DoNotOptimize(index.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * viewbench::sceneShapeCount);
}

template <bool indexed> void BM_PickSquare(benchmark::State& state)
{
    KRVShapeManager& store = *scene().section->shapeManager();
    const std::vector<KRVRect> squares = pickSquares();
    std::size_t next = 0;
    for (auto _ : state) {
        const KRVRect square = squares[next++ % squares.size()];
        const auto found = indexed ? store.selectShapesCrossOverRect(square, visibleLayers)
                                   : walkCrossing(square, visibleLayers);
        benchmark::DoNotOptimize(found.data());
    }
}

template <bool indexed> void BM_WholeSheet(benchmark::State& state)
{
    KRVShapeManager& store = *scene().section->shapeManager();
    std::size_t count = 0;
    for (auto _ : state) {
        const auto found =
            indexed ? store.selectShapesCrossOverRect(viewbench::sceneSheet, visibleLayers)
                    : walkCrossing(viewbench::sceneSheet, visibleLayers);
        count = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["shapes"] = double(count);
}

// The index files the shape anew; the walk has nothing to keep.
void BM_BoundsChange(benchmark::State& state)
{
    const std::shared_ptr<KRVShape> shape = scene().shapes[4242];
    const KRVRect there = shape->realBounds();
    KRVRect moved = there;
    moved.origin.x += 30000;
    bool away = false;
    for (auto _ : state) {
        away = !away;
        shape->setRealBounds(away ? moved : there);
    }
    shape->setRealBounds(there);
}

void BM_Remove1000AndUndo(benchmark::State& state)
{
    ViewStoreScene& s = scene();
    std::vector<std::shared_ptr<KRVShape>> removed(s.shapes.begin() + 50000,
                                                   s.shapes.begin() + 51000);
    for (auto _ : state) {
        for (const auto& shape : removed)
            s.section->shapeManager()->removeShape(shape);
        s.undo().endEventGroup();
        s.undo().undo();
    }
    s.undo().removeAllActions();
    state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PickSquare, true)->Name("BM_PickSquare/index");
BENCHMARK_TEMPLATE(BM_PickSquare, false)->Name("BM_PickSquare/walk");
BENCHMARK_TEMPLATE(BM_WholeSheet, true)->Name("BM_WholeSheet/index")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WholeSheet, false)->Name("BM_WholeSheet/walk")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundsChange);
BENCHMARK(BM_Remove1000AndUndo)->Unit(benchmark::kMillisecond);

} // namespace bench_ViewStore
