// The cut-off of the BO engine: a wavy polygon of 10,000 vertices cut through its centre
// along a slanted line, and 1,000 squares cut by one line through all of them, each as the
// cut-off tool cuts a shape (moved onto the line's axis, cut, moved back, read out and built
// into polygons). The aims are below 20 ms and 50 ms.

#include "boolean/KRVCutoffOperationCommand.h"
#include "boolean/KRVGLOperationController.h"
#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOSegment.h"
#include "support/BooleanBenchScene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench_BooleanCutoff {

using namespace boolean_bench;

// How many pieces one shape falls into, cut along the line that toLine takes onto the x axis.
std::size_t cutShape(const std::shared_ptr<KRVShape>& shape, const pf::AffineTransform& toLine,
                     const pf::AffineTransform& back)
{
    auto area = BOArea::makeWithShape(shape, 1);
    const auto line = BOArea::makeForCutoff(0);
    area->transformWithTransform(toLine);
    if (area->cutoffBooleanOperation(*line, false, false) <= 0)
        return 0;
    area->transformWithTransform(back);
    KRVGLOperationController::ShapeArray pieces;
    KRVGLOperationController::sharedGLOperationController().createPolygons(
        pieces, area->krvVertexesArray(), BOPointTolerancePerScale);
    return pieces.size();
}

void cutAll(benchmark::State& state, const std::vector<std::shared_ptr<KRVShape>>& shapes,
            KRVPoint a, KRVPoint b)
{
    BOSegment::setGridValue(1);
    const pf::AffineTransform toLine = *KRVCutoffOperationCommand::lineTransform(a, b);
    pf::AffineTransform back = toLine;
    back.invert();
    std::size_t pieces = 0;
    for (auto _ : state) {
        pieces = 0;
        for (const auto& shape : shapes)
            pieces += cutShape(shape, toLine, back);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_CutWavyPolygonOf10000Vertices(benchmark::State& state)
{
    const std::vector<std::shared_ptr<KRVShape>> shapes = {
        wavyPolygon(10000, {0, 0, 0}, {200, 5, 0})};
    cutAll(state, shapes, {-150, -40, 0}, {150, 40, 0});
}
BENCHMARK(BM_CutWavyPolygonOf10000Vertices)->Unit(benchmark::kMillisecond);

void BM_Cut1000Squares(benchmark::State& state)
{
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (int i = 0; i < 1000; ++i) {
        auto ring = std::make_shared<KRVVertexes>();
        const double x = 12.0 * i;
        ring->vertexes() = {{x, 0, 0}, {x, 10, 0}, {x + 10, 10, 0}, {x + 10, 0, 0}};
        ring->setIsPathClosed(true);
        auto square = std::make_shared<KRVPolygon>();
        square->setOutLine(ring);
        shapes.push_back(square);
    }
    cutAll(state, shapes, {-10, 2, 0}, {12010, 8, 0});
}
BENCHMARK(BM_Cut1000Squares)->Unit(benchmark::kMillisecond);

} // namespace bench_BooleanCutoff
