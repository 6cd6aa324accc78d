// Our SXF library on a drawing of 200,000 features of the common kinds: writing
// an SFC file from records and reading one back into records, in MB/s of file.

#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/Writer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int featureCount = 200000;

std::string benchPath()
{
    return (std::filesystem::temp_directory_path() /
            ("tralm-sxf-bench-" + std::to_string(::getpid()) + ".sfc"))
        .string();
}

sxf::FeatureRecord featureAt(int i)
{
    const double x = i * 0.125;
    switch (i % 5) {
    case 0:
        return Line_StructDF{1, 1, 1, 1, x, 0, x + 10, 5};
    case 1:
        return Polyline_StructDF{1, 2, 3, 4, 5, {x, x + 1, x + 2, x + 3, x}, {0, 1, 0, 1, 0}};
    case 2: {
        Text_StructDF text{};
        text.layer = text.color = text.font = 1;
        std::strcpy(text.text, "\x8f\xac\x8d\x5c\x91\xa2\x95\xa8\x90\x7d 12.5");
        text.text_x = x;
        text.height = 3.5;
        text.width = 20;
        text.angle = 30;
        return text;
    }
    case 3:
        return Circle_StructDF{1, 1, 1, 1, x, 2, 7.5};
    default:
        return Arc_StructDF{1, 1, 1, 1, x, 2, 7.5, 0, 30, 120};
    }
}

const char* nameAt(int i)
{
    static const char* names[] = {"LINE", "POLYLINE", "TEXT", "CIRCLE", "ARC"};
    return names[i % 5];
}

// The records are made as the writer goes, as an export makes them: a vector of
// 200,000 variants would be as large as the largest record kind each.
bool writeDrawing(const std::string& path)
{
    sxf::Writer writer;
    if (writer.open(path, sxf::Form::SFC, {}) || writer.writeAssembly(Sheet_StructDF{}))
        return false;
    for (int i = 0; i < featureCount; ++i) {
        if (writer.writeFeature(nameAt(i), featureAt(i)))
            return false;
    }
    return !writer.close();
}

void writeSfc(benchmark::State& state)
{
    const std::string path = benchPath();
    for (auto _ : state) {
        if (!writeDrawing(path))
            state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(writeSfc)->Unit(benchmark::kMillisecond);

void readSfc(benchmark::State& state)
{
    const std::string path = benchPath();
    if (!writeDrawing(path)) {
        state.SkipWithError("the write failed");
        return;
    }
    for (auto _ : state) {
        sxf::Reader reader;
        sxf::Header header;
        if (reader.open(path, header) || !reader.readAssembly(sxf::AssemblyType::Sheet).record) {
            state.SkipWithError("the read failed");
            break;
        }
        int n = 0;
        while (auto feature = reader.readNextFeature().record) {
            benchmark::DoNotOptimize(feature);
            ++n;
        }
        if (n != featureCount)
            state.SkipWithError("features missing");
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(readSfc)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
