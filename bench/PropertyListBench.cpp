// Writing and reading a binary property list of N four-key dictionaries (a
// string, two doubles, an unsigned integer), ours against libplist 2.2.
// libplist's writer takes time quadratic in N, so it runs up to 100,000 only.
// Beside them, writing a document of N shapes with much shared structure.

#include "platform/PropertyList.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <map>

namespace bench_PropertyList {

using pf::PropertyList;
using pf::PropertyListFormat;

// Names and coordinates repeat as on a drawing's grid; every id is distinct
// and takes eight bytes. About 8.6 MB in binary for N = 200,000.
const QVariant& tree(int n)
{
    static std::map<int, QVariant> trees;
    auto it = trees.find(n);
    if (it == trees.end()) {
        QVariantList list;
        list.reserve(n);
        for (int i = 0; i < n; ++i)
            list.append(QVariantMap{
                {QStringLiteral("name"), QStringLiteral("shape %1").arg(i % 100)},
                {QStringLiteral("x"), (i % 1000) * 0.5},
                {QStringLiteral("y"), (i % 997) * 0.25},
                {QStringLiteral("id"), QVariant::fromValue((quint64(1) << 40) + quint64(i))}});
        it = trees.emplace(n, QVariant(list)).first;
    }
    return it->second;
}

// N shapes of which most parts repeat: one of 20 styles and one of 50 outlines
// each, made afresh for every shape (equal, not shared), and one symbol table
// that every shape holds a copy of (shared, as a list read back from a file
// with shared references is). The writer stores each distinct part once.
const QVariant& sharedTree(int n)
{
    static std::map<int, QVariant> trees;
    auto it = trees.find(n);
    if (it == trees.end()) {
        QVariantList symbols;
        for (int s = 0; s < 200; ++s)
            symbols.append(QVariantMap{{QStringLiteral("name"), QStringLiteral("symbol %1").arg(s)},
                                       {QStringLiteral("scale"), 1.0 + s * 0.125}});
        const QVariant symbolTable(symbols);
        QVariantList list;
        list.reserve(n);
        for (int i = 0; i < n; ++i) {
            QVariantList outline;
            for (int k = 0; k < 8; ++k)
                outline.append(QVariant(QVariantList{(i % 50) * 2.0 + k, k * 0.5}));
            list.append(QVariantMap{
                {QStringLiteral("style"),
                 QVariantMap{{QStringLiteral("lineWidth"), (i % 20) * 0.05},
                             {QStringLiteral("color"), QStringLiteral("{0, 0, %1, 1}").arg(i % 20)},
                             {QStringLiteral("layer"), qint64(i % 20)}}},
                {QStringLiteral("outline"), outline},
                {QStringLiteral("symbols"), symbolTable}});
        }
        it = trees.emplace(n, QVariant(list)).first;
    }
    return it->second;
}

const QByteArray& encoded(int n, PropertyListFormat format)
{
    static std::map<std::pair<int, PropertyListFormat>, QByteArray> cache;
    auto it = cache.find({n, format});
    if (it == cache.end()) {
        QString error;
        it = cache.emplace(std::pair(n, format), PropertyList::write(tree(n), format, error)).first;
    }
    return it->second;
}

plist_t libplistTree(int n)
{
    plist_t array = plist_new_array();
    for (const QVariant& item : tree(n).toList()) {
        const QVariantMap map = item.toMap();
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, "name",
                            plist_new_string(map["name"].toString().toUtf8().constData()));
        plist_dict_set_item(dict, "x", plist_new_real(map["x"].toDouble()));
        plist_dict_set_item(dict, "y", plist_new_real(map["y"].toDouble()));
        plist_dict_set_item(dict, "id", plist_new_uint(map["id"].toULongLong()));
        plist_array_append_item(array, dict);
    }
    return array;
}

void setCounters(benchmark::State& state, qsizetype bytes)
{
    state.SetComplexityN(state.range(0));
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_Write(benchmark::State& state, PropertyListFormat format)
{
    const QVariant& value = tree(int(state.range(0)));
    qsizetype size = 0;
    for (auto _ : state) {
        QString error;
        const QByteArray bytes = PropertyList::write(value, format, error);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    setCounters(state, size);
}

void BM_WriteSharedBinary(benchmark::State& state)
{
    const QVariant& value = sharedTree(int(state.range(0)));
    qsizetype size = 0;
    for (auto _ : state) {
        QString error;
        const QByteArray bytes = PropertyList::write(value, PropertyListFormat::Binary, error);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    setCounters(state, size);
}

void BM_Read(benchmark::State& state, PropertyListFormat format)
{
    const QByteArray& bytes = encoded(int(state.range(0)), format);
    for (auto _ : state) {
        QString error;
        const QVariant value = PropertyList::read(bytes, error);
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(value.constData());
    }
    setCounters(state, bytes.size());
}

void BM_LibplistWriteBinary(benchmark::State& state)
{
    plist_t root = libplistTree(int(state.range(0)));
    uint32_t size = 0;
    for (auto _ : state) {
        char* bytes = nullptr;
        plist_to_bin(root, &bytes, &size);
        benchmark::DoNotOptimize(bytes);
        plist_to_bin_free(bytes);
    }
    plist_free(root);
    setCounters(state, size);
}

// Parsing into libplist's tree and freeing it, as ours builds and frees QVariants.
void BM_LibplistReadBinary(benchmark::State& state)
{
    const QByteArray& bytes = encoded(int(state.range(0)), PropertyListFormat::Binary);
    for (auto _ : state) {
        plist_t root = nullptr;
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
        if (!root)
            state.SkipWithError("libplist cannot read the list");
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
    setCounters(state, bytes.size());
}

void sizes(benchmark::internal::Benchmark* b, int largest)
{
    for (int n = 25000; n <= largest; n *= 2)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK_CAPTURE(BM_Write, Binary, PropertyListFormat::Binary)->Apply([](auto* b) {
    sizes(b, 200000);
});
BENCHMARK_CAPTURE(BM_Read, Binary, PropertyListFormat::Binary)->Apply([](auto* b) {
    sizes(b, 200000);
});
BENCHMARK(BM_WriteSharedBinary)->Apply([](auto* b) { sizes(b, 200000); });
BENCHMARK_CAPTURE(BM_Write, Xml, PropertyListFormat::Xml)->Apply([](auto* b) { sizes(b, 200000); });
BENCHMARK_CAPTURE(BM_Read, Xml, PropertyListFormat::Xml)->Apply([](auto* b) { sizes(b, 200000); });
BENCHMARK(BM_LibplistWriteBinary)->Apply([](auto* b) { sizes(b, 100000); });
BENCHMARK(BM_LibplistReadBinary)->Apply([](auto* b) { sizes(b, 200000); });

} // namespace bench_PropertyList
