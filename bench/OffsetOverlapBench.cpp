#include "curves/KRVCurves.h"
#include "curves/KRVOffsetManager.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVValueBoxing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace bench_OffsetOverlap {

// A star-shaped ring about (50, 50): the radius alternates between 45 and 50 mm.
std::vector<KRVPoint> starRing(std::size_t count)
{
    std::vector<KRVPoint> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = 2 * KRVPi * double(i) / double(count);
        const double radius = i % 2 == 0 ? 50 : 45;
        points[i] = {50 + radius * std::cos(angle), 50 + radius * std::sin(angle), 0};
    }
    return points;
}

// The overlap check of a closed polyline offset: every chord against those near it.
void BM_PolylineOverlapCheck(benchmark::State& state)
{
    const std::vector<KRVPoint> ring = starRing(std::size_t(state.range(0)));
    KRVVertexes source;
    source.vertexes() = ring;
    source.setIsPathClosed(true);
    QVariantList points;
    for (KRVPoint p : ring)
        points.append(KRVValueWithPoint(p));
    KRVOffsetManager manager;
    manager.setIsOutLine(false);
    for (auto _ : state) {
        QList<QVariantList> insides;
        benchmark::DoNotOptimize(source.makeOverlappedAreaWithManager(manager, points, insides));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolylineOverlapCheck)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The second stage of a closed curve offset: five chords a piece, crossed and walked.
void BM_CurveOverlapSecondStage(benchmark::State& state)
{
    const std::vector<KRVPoint> ring = starRing(std::size_t(state.range(0)));
    KRVCurves source;
    source.setIsSmoothEnd(true);
    KRVOffsetManager manager;
    for (auto _ : state) {
        state.PauseTiming();
        KRVAnchorArray anchors;
        for (KRVPoint p : ring)
            anchors.push_back(KRVAnchor::anchorWithPoint(p));
        std::vector<KRVAnchorArray> insides;
        state.ResumeTiming();
        benchmark::DoNotOptimize(source.makeOverlappedAreaWithManager(manager, anchors, insides));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CurveOverlapSecondStage)->Arg(2000)->Unit(benchmark::kMillisecond);

// The inner-corner pass over an open outline without marked corners: the visit alone, whose
// neighbours are found by value.
void BM_InnerCornerPassVisit(benchmark::State& state)
{
    const std::vector<KRVPoint> ring = starRing(std::size_t(state.range(0)));
    KRVCurves source;
    KRVOffsetManager manager;
    KRVAnchorArray anchors;
    for (KRVPoint p : ring)
        anchors.push_back(KRVAnchor::anchorWithPoint(p));
    for (auto _ : state) {
        std::vector<KRVAnchorArray> insides;
        benchmark::DoNotOptimize(source.handleOverlappedAreaWithManager(manager, anchors, insides));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InnerCornerPassVisit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace bench_OffsetOverlap
