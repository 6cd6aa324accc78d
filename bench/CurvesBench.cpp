// The offsets of outlines: a closed spline of 1,000 smooth anchors (a wavy circle, whose
// curved pieces are sampled, fitted and split) and a closed polygon of 10,000 points on the
// same wavy circle (every vertex a corner), with miter and round corners.

#include "commands/core/KRVCommandViewController.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVOffsetManager.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVCurveFitting.h"
#include "geometry/KRVTolerances.h"


#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace bench_Curves {

// 1,000 anchors on a circle of radius 200 mm whose radius swings by 5 % twenty times round,
// with Catmull-Rom handles, closed by a curve.
std::shared_ptr<KRVCurves> wavySpline(std::size_t count)
{
    const auto at = [](double angle) {
        const double rho = 200 * (1 + 0.05 * std::sin(20 * angle));
        return KRVPoint{rho * std::cos(angle), rho * std::sin(angle), 0};
    };
    auto curves = std::make_shared<KRVCurves>();
    const double step = 2 * KRVPi / static_cast<double>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double a = step * static_cast<double>(i);
        const KRVPoint p = at(a), before = at(a - step), after = at(a + step);
        const double dx = (after.x - before.x) / 6, dy = (after.y - before.y) / 6;
        auto anchor = KRVAnchor::anchorWithPoint(p);
        anchor->setControl1Point({p.x - dx, p.y - dy, 0});
        anchor->setControl2Point({p.x + dx, p.y + dy, 0});
        curves->appendAnchor(anchor);
    }
    curves->setIsSmoothEnd(true);
    return curves;
}

// The same wavy circle as a ring of 10,000 points.
std::shared_ptr<KRVVertexes> wavyRing(std::size_t count)
{
    auto vertexes = std::make_shared<KRVVertexes>();
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = 2 * KRVPi * static_cast<double>(i) / static_cast<double>(count);
        const double radius = 200 * (1 + 0.05 * std::sin(20 * angle));
        vertexes->vertexes().push_back({radius * std::cos(angle), radius * std::sin(angle), 0});
    }
    vertexes->setIsPathClosed(true);
    return vertexes;
}

KRVOffsetManager offsetManager(double radius)
{
    KRVOffsetManager manager;
    manager.setOffsetRadius(radius);
    manager.setIsLeftSide(true);
    manager.setCurrentScale(1);
    return manager;
}

void setCornerType(benchmark::State& state)
{
    KRVCommandViewController::sharedCommandViewController().setInteger(
        static_cast<long>(state.range(0)), QStringLiteral("lineJoinStyle"));
}

void splineOffset(benchmark::State& state)
{
    setCornerType(state);
    const auto spline = wavySpline(1000);
    std::size_t made = 0;
    for (auto _ : state) {
        KRVOffsetManager manager = offsetManager(2);
        KRVAnchorArray anchors;
        spline->offsetCurvesWithManager(manager, anchors);
        made = anchors.size();
        benchmark::DoNotOptimize(anchors.data());
    }
    state.counters["anchors"] = static_cast<double>(made);
}
BENCHMARK(splineOffset)->Arg(KRVMiterCorner)->Arg(KRVRoundCorner)->Unit(benchmark::kMillisecond);

void polygonOffset(benchmark::State& state)
{
    setCornerType(state);
    const auto ring = wavyRing(10000);
    std::size_t made = 0;
    for (auto _ : state) {
        KRVOffsetManager manager = offsetManager(0.5);
        QVariantList points;
        ring->offsetVertexesWithManager(manager, points);
        made = static_cast<std::size_t>(points.size());
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["points"] = static_cast<double>(made);
}
BENCHMARK(polygonOffset)->Arg(KRVMiterCorner)->Arg(KRVRoundCorner)->Unit(benchmark::kMillisecond);

} // namespace bench_Curves
