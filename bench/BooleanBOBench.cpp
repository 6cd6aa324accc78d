// The BO engine's per-segment set-up and its closed-form crossing: the implicit coefficients
// and pole points of 100,000 cubics (as every contour makes them for its segments), and one
// crossing of a cubic with a line through its implicit equation.

#include "boolean/bo/BOSegment.h"
#include "geometry/KRVBezierImplicit.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

namespace {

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

} // namespace

BENCHMARK_MAIN();
