/*
 * Times the flattening of curved paths into straight lines at two tolerances. Both rows run
 * flattenCurvedPaths over the one set that curvedPaths builds, and report the mean number of
 * elements beside the time, so that speed can be weighed against fineness.
 */
#include "platform/BezierPath.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace bench_BezierPath {

// 10,000 curved paths in a 1000-unit square: half ovals, half runs of three
// random cubics, from a fixed seed so every run flattens the same work.
const std::vector<pf::BezierPath>& curvedPaths()
{
    // Built on the first call and kept, so the second row reuses the same paths.
    static const std::vector<pf::BezierPath> paths = [] {
        std::mt19937 random(20240611);
        std::uniform_real_distribution<double> coord(0, 1000);
        std::uniform_real_distribution<double> size(1, 200);
        std::vector<pf::BezierPath> out;
        out.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            if (i % 2 == 0) {
                out.push_back(pf::BezierPath::bezierPathWithOvalInRect(
                    {coord(random), coord(random), size(random), size(random)}));
                continue;
            }
            pf::BezierPath path;
            path.moveToPoint({coord(random), coord(random)});
            for (int c = 0; c < 3; ++c) {
                path.curveToPoint({coord(random), coord(random)}, {coord(random), coord(random)},
                                  {coord(random), coord(random)});
            }
            out.push_back(std::move(path));
        }
        return out;
    }();
    return paths;
}

void flattenCurvedPaths(benchmark::State& state, double flatness)
{
    // Fetched before the loop, which keeps the building of the paths out of the timing.
    const std::vector<pf::BezierPath>& paths = curvedPaths();
    long lines = 0;
    for (auto _ : state) {
        for (const pf::BezierPath& path : paths) {
            const pf::BezierPath flat = path.bezierPathByFlatteningPath(flatness);
            // Summed over all rounds, hence the division by rounds times paths below: 500,000
            // elements in 2 rounds of 10,000 paths make 25 per path.
            lines += flat.elementCount();
            benchmark::DoNotOptimize(flat);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(paths.size()));
    state.counters["elementsPerPath"] = benchmark::Counter(
        static_cast<double>(lines) / static_cast<double>(state.iterations() * paths.size()));
}

// The number is the flatness, the allowed distance from the curve; a smaller one needs more lines.
BENCHMARK_CAPTURE(flattenCurvedPaths, defaultFlatness, 0.6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(flattenCurvedPaths, fine, 0.1)->Unit(benchmark::kMillisecond);

} // namespace bench_BezierPath
