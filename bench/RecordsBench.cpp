// Positional shape records of a whole section, as the property-list document and the
// clipboard carry them: 100,000 rectangles and 10,000 polygons of 100 vertices each written
// as records into a binary property list, and read back from those bytes into shapes. The
// counter "bytes" is the size of the property list; writing includes the colour-use
// collection every writer runs first.

#include "curves/KRVVertexes.h"
#include "platform/IndexSet.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVColorManager.h"
#include "resources/PartItemFixtures.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShapeRecord.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace bench_Records {

constexpr int rectangleCount = 100000;
constexpr int polygonCount = 10000;
// With 10,000 polygons this makes a million points, so the polygon runs weigh vertex data where
// the rectangle runs weigh the fields of each shape.
constexpr int polygonVertexCount = 100;

using Shapes = std::vector<std::shared_ptr<KRVShape>>;

// The three periods share no factor, so the colours repeat only after 7 × 11 × 13 = 1,001 shapes.
// Each component stays below 1; i = 8 gives 1/7, 8/11 and 8/13.
pf::Color colorOf(int i)
{
    return pf::Color((i % 7) / 7.0, (i % 11) / 11.0, (i % 13) / 13.0);
}

Shapes rectangles(partitems::PartItemDocument& document)
{
    Shapes shapes;
    shapes.reserve(rectangleCount);
    for (int i = 0; i < rectangleCount; ++i) {
        auto shape = std::make_shared<KRVRectangle>();
        // Rows of 400 on a grid of pitch 1, so shape 401 lies at (1, 1).
        shape->setRectangle({{double(i % 400), double(i / 400), 0}, {0.8, 0.6}});
        shape->setRotationAngle(i % 90);
        shape->setLayerItem(document.walls);
        shape->setLineWidthItem(document.widths->lineWidthItemFromSxfCode(1 + i % 4));
        shape->setStrokeColor(colorOf(i));
        // Every third rectangle is filled, with the next colour in the series, so its fill differs
        // from its stroke.
        if (i % 3 == 0)
            shape->setFillColor(KRVFill(colorOf(i + 1)));
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

Shapes polygons(partitems::PartItemDocument& document)
{
    Shapes shapes;
    shapes.reserve(polygonCount);
    for (int i = 0; i < polygonCount; ++i) {
        auto outline = std::make_shared<KRVVertexes>();
        std::vector<KRVPoint> points;
        for (int v = 0; v < polygonVertexCount; ++v) {
            const double angle = 2 * M_PI * v / polygonVertexCount;
            const double radius = 5 + (v % 2);
            // The products are whole numbers before the radius is added: polygon 205 is centred on
            // (100, 40). Radii of 5 and 6 on a pitch of 20 keep neighbours apart.
            points.push_back({i % 100 * 20 + radius * std::cos(angle),
                              i / 100 * 20 + radius * std::sin(angle), 0});
        }
        outline->vertexes() = std::move(points);
        // The last vertex stops one step short of the full turn and doesn't repeat the first, so
        // the closing edge comes from this flag.
        outline->setIsPathClosed(true);
        auto shape = std::make_shared<KRVPolygon>();
        shape->setOutLine(outline);
        shape->setLayerItem(document.walls);
        shape->setStrokeColor(colorOf(i));
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

QByteArray writeRecords(const Shapes& shapes, KRVGeneralManager& general)
{
    // The codes of the colours in use go to the colour manager before the records are built from
    // the same general manager, so keep this order.
    const QVariantMap used = general.usedColorToDictionaryFromShapes(shapes);
    general.colorManager()->insertColorToUserColorsFromIndexSet(
        used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
    QString error;
    return pf::PropertyList::write(QVariant(KRVArrayOfArchiveShapes(shapes, general)),
                                   pf::PropertyListFormat::Binary, error);
}

// The shape maker comes in as a function pointer, so one body times both kinds. The document is
// declared before the shapes that refer to its layer and so is destroyed after them.
void writeShapes(benchmark::State& state, Shapes (*make)(partitems::PartItemDocument&))
{
    partitems::PartItemDocument document;
    const Shapes shapes = make(document);
    QByteArray bytes;
    for (auto _ : state) {
        bytes = writeRecords(shapes, *document.general);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["shapes"] = double(shapes.size());
}

void readShapes(benchmark::State& state, Shapes (*make)(partitems::PartItemDocument&))
{
    partitems::PartItemDocument document;
    const QByteArray bytes = writeRecords(make(document), *document.general);
    std::size_t count = 0;
    // Each pass covers parsing the bytes, making the shapes and freeing them again, as both
    // results are local to the loop body.
    for (auto _ : state) {
        QString error;
        QStringList skipped;
        const QVariant records = pf::PropertyList::read(bytes, error);
        const auto shapes =
            KRVUnArchiveShapesFromArray(pf::plistArray(records), document.general, skipped, error);
        count = shapes.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["bytes"] = double(bytes.size());
    // The number of shapes the last pass got back, not the number written.
    state.counters["shapes"] = double(count);
}


BENCHMARK_CAPTURE(writeShapes, rectangles, rectangles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readShapes, rectangles, rectangles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeShapes, polygons, polygons)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readShapes, polygons, polygons)->Unit(benchmark::kMillisecond);

} // namespace bench_Records
