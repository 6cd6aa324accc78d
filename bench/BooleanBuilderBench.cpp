// The result builder's nesting of rings into polygons with holes: 1,000 disjoint squares each
// with a hole (2,000 rings, where every outline is tested against every other ring's bounds)
// and one outline of 10,000 vertices with 500 holes (where every hole's points are tested
// against the long outline). The aim is below 50 ms for each.

#include "boolean/KRVGLOperationController.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVTolerances.h"
#include "shapes/KRVShape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace bench_BooleanBuilder {

using Rings = KRVGLOperationController::VertexesArray;

std::shared_ptr<KRVVertexes> squareRing(double x, double y, double side)
{
    auto ring = std::make_shared<KRVVertexes>();
    ring->vertexes() = {{x, y, 0}, {x, y + side, 0}, {x + side, y + side, 0}, {x + side, y, 0}};
    ring->setIsPathClosed(true);
    return ring;
}

Rings holedSquares()
{
    Rings rings;
    for (int i = 0; i < 1000; ++i) {
        const double x = 30.0 * (i % 40), y = 30.0 * (i / 40);
        rings.push_back(squareRing(x, y, 20));
        rings.push_back(squareRing(x + 5, y + 5, 10));
    }
    return rings;
}

// A wavy circle of r = 1000 and a grid of small square holes well inside it.
Rings longOutlineWithHoles()
{
    Rings rings;
    auto outline = std::make_shared<KRVVertexes>();
    constexpr int count = 10000;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * KRVPi * i / count;
        const double r = 1000 + 5 * std::sin(200 * a);
        outline->appendPoint({r * std::cos(a), r * std::sin(a), 0});
    }
    outline->setIsPathClosed(true);
    rings.push_back(outline);
    for (int i = 0; i < 500; ++i)
        rings.push_back(squareRing(-500 + 40.0 * (i % 25), -500 + 40.0 * (i / 25), 20));
    return rings;
}

void nesting(benchmark::State& state, Rings (*make)(), std::size_t shapes)
{
    const Rings rings = make();
    KRVGLOperationController& builder = KRVGLOperationController::sharedGLOperationController();
    std::size_t built = 0;
    for (auto _ : state) {
        KRVGLOperationController::ShapeArray result;
        builder.createPolygons(result, rings);
        built = result.size();
    }
    state.counters["shapes"] = static_cast<double>(built);
    if (built != shapes)
        state.SkipWithError("the rings were nested wrongly");
}


BENCHMARK_CAPTURE(nesting, squares_with_holes_2000, holedSquares, 1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nesting, outline_10000_holes_500, longOutlineWithHoles, 1)
    ->Unit(benchmark::kMillisecond);

} // namespace bench_BooleanBuilder
