/*
 * Times three geometry routines: a test whether two segments intersect, the cross point of two
 * segments, and a point-in-polygon test. Each benchmark builds its inputs before its timed loop
 * from a fixed seed, so repeated runs do the same work. Both segment benchmarks draw on the same
 * 1024 pairs, which makes their times comparable with each other. The loops cycle through their
 * inputs with a bit mask, and one item counted is one call.
 */
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPolygonGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace bench_Geometry {

struct SegmentPair {
    KRVPoint a1, a2, b1, b2;
};

// Random pairs in a 100 mm square, about half of which cross.
std::vector<SegmentPair> segmentPairs()
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> coordinate(0, 100);
    std::vector<SegmentPair> pairs(1024);
    for (SegmentPair& pair : pairs) {
        pair = {{coordinate(random), coordinate(random)},
                {coordinate(random), coordinate(random)},
                {coordinate(random), coordinate(random)},
                {coordinate(random), coordinate(random)}};
    }
    return pairs;
}

// A star-shaped ring: the radius alternates between 40 and 50 mm around (50, 50).
std::vector<KRVPoint> ring(std::size_t count)
{
    std::vector<KRVPoint> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = 2 * KRVPi * static_cast<double>(i) / static_cast<double>(count);
        // Even vertices lie on the outer radius, so vertex 0 is at (100, 50) and vertex 1 is 40
        // from the centre. An even count keeps the alternation unbroken where the last vertex
        // meets the first.
        const double radius = i % 2 == 0 ? 50 : 40;
        points[i] = {50 + radius * std::cos(angle), 50 + radius * std::sin(angle), 0};
    }
    return points;
}

void segmentsIntersect(benchmark::State& state)
{
    const std::vector<SegmentPair> pairs = segmentPairs();
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division: 1023 stays 1023 and 1024 becomes 0. It
        // works only while the number of pairs is a power of two, one more than the mask.
        const SegmentPair& p = pairs[i++ & 1023];
        benchmark::DoNotOptimize(KRVSegmentsIntersect(p.a1, p.a2, p.b1, p.b2));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(segmentsIntersect)->Unit(benchmark::kNanosecond);

void crossPointOfSegments(benchmark::State& state)
{
    const std::vector<SegmentPair> pairs = segmentPairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const SegmentPair& p = pairs[i++ & 1023];
        benchmark::DoNotOptimize(KRVCrossPointOfSegments(p.a1, p.a2, p.b1, p.b2));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(crossPointOfSegments)->Unit(benchmark::kNanosecond);

// One call scans the whole ring of 10,000 vertices.
void pointInPolygon(benchmark::State& state)
{
    const std::vector<KRVPoint> points = ring(static_cast<std::size_t>(state.range(0)));
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(0, 100);
    // The queries spread over the square that just encloses the ring, so they fall both inside and
    // outside it. Their count must stay one more than the mask 255 used below.
    std::vector<KRVPoint> queries(256);
    for (KRVPoint& q : queries)
        q = {coordinate(random), coordinate(random), 0};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            KRVPointInPolygon(points.data(), points.size(), queries[i++ & 255]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(pointInPolygon)->Arg(10000)->Unit(benchmark::kNanosecond);

} // namespace bench_Geometry
