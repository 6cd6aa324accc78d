// The shape search over 100,000 mixed shapes (rectangles, circles and lines on four layers
// with four line widths) with a condition of three rows, kind, layer and line width, all to
// hold: filtered and counted as the search sheet does on every change of a row, beside the
// plain walk that tests the same three things straight on the shapes.
#include "curves/KRVVertexes.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSearchPredicate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_ShapeSearch {

// Measures one fixed search in two ways over the same list of shapes. mixedShapes builds the list
// on its first call, before a timed loop starts, and hands both benchmarks the same constant
// object. Each run gathers the matching shapes and takes their number, which is reported as found
// next to the shapes tested per second. The conditions are written out twice, in the rows of the
// predicate and in the if of the walk, and have to be changed together.
constexpr int shapeCount = 100000;

struct MixedShapes {
    std::vector<std::shared_ptr<KRVLayerItem>> layers;
    std::vector<std::shared_ptr<KRVLineWidthItem>> widths;
    std::vector<std::shared_ptr<KRVShape>> shapes;

    MixedShapes()
    {
        for (const char* name : {"walls", "doors", "notes", "grid"})
            layers.push_back(KRVLayerItem::makeWithName(QString::fromLatin1(name), nullptr));
        for (long code = 1; code <= 4; ++code) {
            widths.push_back(std::make_shared<KRVLineWidthItem>());
            widths.back()->setLineWidthCode(code);
        }
        for (int i = 0; i < shapeCount; ++i) {
            std::shared_ptr<KRVShape> shape;
            // A grid with 300 boxes to a row, 4 apart and 3 wide, so that neighbours keep a gap of
            // 1. i / 300 is cut to a whole row before it becomes a double: shape 301 lies at (4,
            // 4).
            const KRVRect box{{double(i % 300) * 4, double(i / 300) * 4, 0}, {3, 3}};
            switch (i % 3) {
            case 0: {
                auto rectangle = std::make_shared<KRVRectangle>();
                rectangle->setRectangle(box);
                shape = rectangle;
                break;
            }
            case 1: {
                auto circle = std::make_shared<KRVCircle>();
                circle->setRectangle(box);
                shape = circle;
                break;
            }
            default: {
                auto line = std::make_shared<KRVPolygon>();
                line->outLine()->appendPoint(box.origin);
                line->outLine()->appendPoint({box.origin.x + 3, box.origin.y + 3, 0});
                shape = line;
                break;
            }
            }
            // Kind, layer and width change every 1, 7 and 5 shapes, so that they mix instead of
            // moving together. Shape 6 is a rectangle (6 % 3 = 0) on walls (6 / 7 = 0) with width
            // code 2 (6 / 5 = 1, the second item). The pattern repeats every 420 shapes with 9
            // such matches in each, 2,143 in all.
            shape->setLayerItem(layers[std::size_t(i / 7 % 4)]);
            shape->setLineWidthItem(widths[std::size_t(i / 5 % 4)]);
            shape->makeRealBounds();
            shapes.push_back(shape);
        }
    }
};

const MixedShapes& mixedShapes()
{
    static const MixedShapes shapes;
    return shapes;
}

void BM_ShapeSearchFilterAndCount(benchmark::State& state)
{
    const MixedShapes& mixed = mixedShapes();
    using Op = KRVSearchPredicate::Operator;
    const KRVSearchPredicate predicate(
        KRVSearchPredicate::Compound::All,
        {{QStringLiteral("typeOfShape"), Op::Equal, QStringLiteral("rect")},
         {QStringLiteral("nameOfLayer"), Op::Equal, QStringLiteral("walls")},
         {QStringLiteral("codeOfLineWidth"), Op::Equal, QVariant::fromValue(qint32(2))}});
    std::size_t found = 0;
    for (auto _ : state) {
        found = predicate.filtered(mixed.shapes).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * shapeCount);
    state.counters["found"] = double(found);
}
BENCHMARK(BM_ShapeSearchFilterAndCount)->Unit(benchmark::kMillisecond);

void BM_ShapeSearchPlainWalk(benchmark::State& state)
{
    const MixedShapes& mixed = mixedShapes();
    // The walk compares layers by pointer, the predicate by name. Both mean the same shapes
    // because each name belongs to one item only; walls has to stay first in the list of names.
    const KRVLayerItem* walls = mixed.layers[0].get();
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<KRVShape>> matching;
        for (const std::shared_ptr<KRVShape>& shape : mixed.shapes) {
            const auto width = shape->lineWidthItem();
            if (shape->classNameForCoder() == KRVRectangle::className() &&
                shape->layerItem().get() == walls && width && width->lineWidthCode() == 2)
                matching.push_back(shape);
        }
        found = matching.size();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * shapeCount);
    state.counters["found"] = double(found);
}
BENCHMARK(BM_ShapeSearchPlainWalk)->Unit(benchmark::kMillisecond);

} // namespace bench_ShapeSearch
