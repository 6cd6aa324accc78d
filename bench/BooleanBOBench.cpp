// The BO engine ("BO/…" rows): union, intersection and difference on the outline engine's
// shapes (wavy circles as polygons of 10,000 vertices and as splines of 1,000 cubics, growing wavy
// polygons of 1,250 to 20,000 vertices, two 10,000-gon circles, two circles of four cubics),
// each row beside the same peer as there (the polygon clipping library for polygons, the
// Bezier path library for curves) and ending in an error when the areas disagree; then
// the crossing pass on its own, the per-segment set-up (implicit coefficients and pole points
// of 100,000 cubics) and one crossing of a cubic with a line through its implicit equation.

#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOSegment.h"
#include "boolean/bo/BOVector.h"
#include "geometry/KRVBezierImplicit.h"
#include "support/BooleanBenchScene.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

namespace bench_BooleanBO {

using namespace boolean_bench;

std::vector<std::shared_ptr<KRVCurves>> boOperation(const Operands& shapes, Operation op,
                                                    bool curve)
{
    BOSegment::setGridValue(1);
    return areaOperation<BOArea>(shapes, op, curve);
}

const bool engineRows = registerOperationRows("BO", &boOperation);

void boCrossingPass(benchmark::State& state, Operands (*make)())
{
    const Operands shapes = make();
    long crossings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto a = BOArea::makeWithShape(shapes.a, 1);
        const auto b = BOArea::makeWithShape(shapes.b, 1);
        state.ResumeTiming();
        const auto sa = a->sortedCurves();
        BOArea::checkCrossCurveArray(sa, b->sortedCurves());
        state.PauseTiming();
        crossings = 0;
        for (const auto& s : sa)
            crossings += static_cast<long>(s->edges().size());
        state.ResumeTiming();
    }
    state.counters["crossings"] = static_cast<double>(crossings);
}

BENCHMARK_CAPTURE(boCrossingPass, polygons_10000, polygons)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boCrossingPass, circles_10000, polygonCircles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boCrossingPass, cubics_1000, splines)->Unit(benchmark::kMillisecond);

constexpr std::size_t cubicCount = 100000;

// Cubics of a drawing's size (0 to 500 mm) from a fixed seed.
const std::vector<std::array<KRVPoint, 4>>& cubics()
{
    static const auto made = [] {
        std::mt19937 random(65);
        std::uniform_real_distribution<double> coordinate(0, 500);
        std::vector<std::array<KRVPoint, 4>> curves(cubicCount);
        for (auto& curve : curves)
            for (KRVPoint& p : curve)
                p = {coordinate(random), coordinate(random), 0};
        return curves;
    }();
    return made;
}

void BM_ImplicitCoefficientsOf100000Cubics(benchmark::State& state)
{
    const auto& curves = cubics();
    for (auto _ : state)
        for (const auto& curve : curves)
            benchmark::DoNotOptimize(KRVBezierImplicitCoefficients(curve));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(curves.size()));
}
BENCHMARK(BM_ImplicitCoefficientsOf100000Cubics)->Unit(benchmark::kMillisecond);

// Grid points, pole points and coefficients: everything a segment works out when it is made.
void BM_SegmentsOf100000Cubics(benchmark::State& state)
{
    const auto& curves = cubics();
    for (auto _ : state) {
        std::size_t poles = 0;
        for (const auto& curve : curves)
            poles += BOSegment::makeCurve(curve)->polePoints().size();
        benchmark::DoNotOptimize(poles);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(curves.size()));
}
BENCHMARK(BM_SegmentsOf100000Cubics)->Unit(benchmark::kMillisecond);

void BM_CurveLineCrossing(benchmark::State& state)
{
    const std::array<KRVPoint, 4> arch{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}};
    std::array<double, 3> roots{};
    for (auto _ : state)
        benchmark::DoNotOptimize(KRVBezierLineCrossParameters(arch, roots, {2, -1}, {2, 3}));
}
BENCHMARK(BM_CurveLineCrossing);

// The near-quadratic branch: a line almost along the arch's axis, refined by Newton.
void BM_CurveLineCrossingNearQuadratic(benchmark::State& state)
{
    const std::array<KRVPoint, 4> arch{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}};
    std::array<double, 3> roots{};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            KRVBezierLineCrossParameters(arch, roots, {-0.5, 0.5}, {4.5, 0.6}));
}
BENCHMARK(BM_CurveLineCrossingNearQuadratic);

} // namespace bench_BooleanBO
