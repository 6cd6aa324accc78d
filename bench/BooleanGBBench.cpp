// The outline boolean engine ("GB/…" rows): union, intersection and difference (the first less
// the second) of two wavy circles (r = 100 + 5 sin(kθ + φ), the second at (40, 10) with φ = 1) as
// polygons of 10,000 vertices and as splines of 1,000 cubics, of the same as polygons of 1,250 to
// 20,000 vertices with n / 50 waves, of two 10,000-gon circles (r = 100, 50 apart) and of two
// circles of four cubics (r = 50, 30 apart). Each polygon row is measured beside the polygon
// clipping library (integer coordinates at 0.001 mm, the "peer/…" rows), each curve row beside the
// Bezier path library; a row whose area is not the peer's within 1e-3 relative ends in an
// error. The crossing pass and the building of the two areas are measured on
// their own: the pass has to stay a small part of the operation, which begins with it.

#include "boolean/gb/GBArea.h"
#include "boolean/gb/GBSegment.h"
#include "boolean/gb/GBVector.h"
#include "support/BooleanBenchScene.h"

namespace bench_BooleanGB {

using namespace boolean_bench;

const bool engineRows = registerOperationRows("GB", &areaOperation<GBArea>);

void gbCrossingPass(benchmark::State& state, Operands (*make)())
{
    const Operands shapes = make();
    long crossings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto a = GBArea::makeWithShape(shapes.a, 1);
        const auto b = GBArea::makeWithShape(shapes.b, 1);
        a->setOpType(GBArea::Add);
        b->setOpType(GBArea::Add);
        state.ResumeTiming();
        const auto sa = a->sortedCurves();
        const auto sb = b->sortedCurves();
        GBArea::newCheckCrossCurveArray(sa, &sb);
        state.PauseTiming();
        crossings = 0;
        for (const auto& s : sa)
            crossings += static_cast<long>(s->edges().size());
        state.ResumeTiming();
    }
    state.counters["crossings"] = static_cast<double>(crossings);
}

void building(benchmark::State& state, Operands (*make)())
{
    const Operands shapes = make();
    for (auto _ : state) {
        const auto a = GBArea::makeWithShape(shapes.a, 1);
        const auto b = GBArea::makeWithShape(shapes.b, 1);
        benchmark::DoNotOptimize(a->vectors().front()->countOfSegments());
        benchmark::DoNotOptimize(b->vectors().front()->countOfSegments());
    }
}

BENCHMARK_CAPTURE(gbCrossingPass, polygons_10000, polygons)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(building, polygons_10000, polygons)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gbCrossingPass, cubics_1000, splines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(building, cubics_1000, splines)->Unit(benchmark::kMillisecond);

} // namespace bench_BooleanGB
