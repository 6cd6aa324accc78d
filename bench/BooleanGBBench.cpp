// The crossing pass of the outline boolean engine alone: every pair of segments of two
// areas whose boxes overlap is tested and each crossing recorded. Two wavy circles
// (r = 100 + 5 sin 200θ, the second at (40, 10) with phase 1), once as polygons of 10,000
// vertices and once as splines of 1,000 cubics. Building the two areas is measured on its
// own beside it: the pass has to stay a small part of the operation, which begins with it.

#include "boolean/gb/GBArea.h"
#include "boolean/gb/GBSegment.h"
#include "boolean/gb/GBVector.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVTolerances.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

KRVPoint wavyPoint(double angle, KRVPoint centre, double phase)
{
    const double r = 100 + 5 * std::sin(200 * angle + phase);
    return {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), 0};
}

std::shared_ptr<KRVShape> wavyPolygon(int count, KRVPoint centre, double phase)
{
    auto list = std::make_shared<KRVVertexes>();
    for (int i = 0; i < count; ++i)
        list->appendPoint(wavyPoint(2 * KRVPi * i / count, centre, phase));
    list->setIsPathClosed(true);
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(list);
    return polygon;
}

// Smooth anchors with Catmull-Rom handles, closed by a curve.
std::shared_ptr<KRVShape> wavySpline(int count, KRVPoint centre, double phase)
{
    auto curves = std::make_shared<KRVCurves>();
    const double step = 2 * KRVPi / count;
    for (int i = 0; i < count; ++i) {
        const double a = step * i;
        const KRVPoint p = wavyPoint(a, centre, phase);
        const KRVPoint before = wavyPoint(a - step, centre, phase);
        const KRVPoint after = wavyPoint(a + step, centre, phase);
        const double dx = (after.x - before.x) / 6, dy = (after.y - before.y) / 6;
        auto anchor = KRVAnchor::anchorWithPoint(p);
        anchor->setControl1Point({p.x - dx, p.y - dy, 0});
        anchor->setControl2Point({p.x + dx, p.y + dy, 0});
        curves->appendAnchor(anchor);
    }
    curves->setIsPathClosed(true);
    curves->setIsSmoothEnd(true);
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(curves);
    return spline;
}

struct Operands {
    std::shared_ptr<KRVShape> a, b;
};

Operands polygons()
{
    return {wavyPolygon(10000, {0, 0, 0}, 0), wavyPolygon(10000, {40, 10, 0}, 1)};
}

Operands splines()
{
    return {wavySpline(1000, {0, 0, 0}, 0), wavySpline(1000, {40, 10, 0}, 1)};
}

void crossingPass(benchmark::State& state, Operands (*make)())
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

} // namespace

BENCHMARK_CAPTURE(crossingPass, polygons_10000, polygons)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(building, polygons_10000, polygons)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(crossingPass, cubics_1000, splines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(building, cubics_1000, splines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
