/*
 * Times writing and reading keyed archives of 25,000 to 200,000 small objects, to show whether the
 * cost grows in step with the count. Both benchmarks build the same model list and encode it under
 * one key: the writer repeats the encoding in its timed loop, while the reader encodes once
 * beforehand and decodes those bytes in each pass. The key strings used for encoding must match
 * those used for decoding, and the class name must match the one registered for reading.
 */
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_KeyedArchive {

// A small model object: a name, two doubles, an integer and a reference to a
// style object that all items share.
class Item : public pf::Coding {
public:
    QString name;
    double x = 0;
    double y = 0;
    qint32 code = 0;
    std::shared_ptr<Item> style;

    // readArchive registers Item under this same string, so a change here needs the same change
    // there.
    QString classNameForCoder() const override { return QStringLiteral("BenchItem"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        coder.encodeObject(name, QStringLiteral("name"));
        coder.encodeDouble(x, QStringLiteral("x"));
        coder.encodeDouble(y, QStringLiteral("y"));
        coder.encodeInt32(code, QStringLiteral("code"));
        // For the shared style object itself this pointer is null, since makeItems sets a style on
        // the items only; the chain of references therefore ends one level down.
        coder.encodeObject(style, QStringLiteral("style"));
    }
    void initWithCoder(pf::KeyedUnarchiver& coder) override
    {
        name = coder.decodeObject(QStringLiteral("name")).toString();
        x = coder.decodeDouble(QStringLiteral("x"));
        y = coder.decodeDouble(QStringLiteral("y"));
        code = coder.decodeInt32(QStringLiteral("code"));
        style = coder.decodeObjectOfClass<Item>(QStringLiteral("style"));
    }
};

std::vector<std::shared_ptr<Item>> makeItems(long count)
{
    auto style = std::make_shared<Item>();
    style->name = QStringLiteral("style");
    std::vector<std::shared_ptr<Item>> items;
    items.reserve(std::size_t(count));
    for (long i = 0; i < count; ++i) {
        auto item = std::make_shared<Item>();
        item->name = QStringLiteral("item %1").arg(i);
        item->x = double(i) * 0.5;
        item->y = double(i) / 3.0;
        // Codes repeat after 1,000 items, so item 1234 has code 234, x 617 and y 411.33.
        item->code = qint32(i % 1000);
        item->style = style;
        items.push_back(std::move(item));
    }
    return items;
}

QByteArray archive(const std::vector<std::shared_ptr<Item>>& items)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(items, QStringLiteral("items"));
    return archiver.finishEncoding();
}

// The time per item, the figure that must not grow with the count.
void perItemTime(benchmark::State& state)
{
    // The count is multiplied by the iterations and divided by the time, then inverted into
    // seconds per item: 25,000 items in 50 ms is 500,000 a second, shown as 2 µs.
    state.counters["per_item"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void writeArchive(benchmark::State& state)
{
    const auto items = makeItems(state.range(0));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray data = archive(items);
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = double(bytes);
    perItemTime(state);
}

void readArchive(benchmark::State& state)
{
    // Encoded outside the loop, so that only decoding is timed.
    const QByteArray data = archive(makeItems(state.range(0)));
    pf::CodingClasses classes;
    classes.add<Item>(QStringLiteral("BenchItem"));
    for (auto _ : state) {
        pf::KeyedUnarchiver unarchiver(data, classes);
        const auto items = unarchiver.decodeArrayOfObjectsOfClass<Item>(QStringLiteral("items"));
        if (unarchiver.hasError() || items.size() != std::size_t(state.range(0)))
            state.SkipWithError("the archive did not read back");
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
    perItemTime(state);
}

// 25k to 200k items: the time per item should stay flat.
void archiveSizes(benchmark::internal::Benchmark* benchmark)
{
    for (long count : {25000, 50000, 100000, 200000})
        benchmark->Arg(count);
    benchmark->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(writeArchive)->Apply(archiveSizes);
BENCHMARK(readArchive)->Apply(archiveSizes);

} // namespace bench_KeyedArchive
