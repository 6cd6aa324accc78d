// Our SXF library on a drawing of 200,000 features of the common kinds: writing
// a file from records and reading one back into records, in MB/s of file, for
// each form (argument 0 SFC, 1 Part 21). And the used-items pass that starts a
// write, over a document of 100,000 shapes.

#include "annotations/KRVText.h"
#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/Writer.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVRectangle.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace bench_Sxf {

// Generates numbered feature records, writes them to a temporary file and reads them back.
// writeDrawing is the shared path: tables, then the sheet, then the features, then the close. The
// write benchmark times all of it, while the read benchmark calls it once before its loop and then
// checks that every feature comes back. Both delete their file at the end of a normal run, after
// its size has given the throughput. usedItemsPass uses no file: it builds a document in memory
// and times one pass over its shapes.
constexpr int featureCount = 200000;

std::string benchPath(sxf::Form form)
{
    // The process id keeps two benchmark processes running at once from writing over each other's
    // file.
    return (std::filesystem::temp_directory_path() /
            ("tralm-sxf-bench-" + std::to_string(::getpid()) +
             (form == sxf::Form::SFC ? ".sfc" : ".p21")))
        .string();
}

// The table records the features' codes name: the Part 21 form refers to them.
std::vector<sxf::TableRecord> tables()
{
    std::vector<sxf::TableRecord> records;
    // The braces set every field to zero, so fields not named below are defined. strcpy checks no
    // length: a name has to fit its array together with the closing zero.
    Layer_StructDF layer{};
    std::strcpy(layer.name, "0");
    layer.flag = 1;
    records.push_back(layer);
    for (const char* name : {"black", "red"}) {
        Predefined_Colour_StructDF colour{};
        std::strcpy(colour.name, name);
        records.push_back(colour);
    }
    for (const char* name : {"continuous", "dashed", "dashed spaced"}) {
        Predefined_Linetype_StructDF type{};
        std::strcpy(type.name, name);
        records.push_back(type);
    }
    Text_Font_StructDF font{};
    std::strcpy(font.name, "MS Gothic");
    records.push_back(font);
    return records;
}

sxf::FeatureRecord featureAt(int i)
{
    // Steps of an eighth are exact in binary, and x runs from 0 to 24,999.875, so the numbers in
    // the file differ in length.
    const double x = i * 0.125;
    switch (i % 5) {
    case 0:
        return Line_StructDF{1, 1, 1, 1, x, 0, x + 10, 5};
    case 1:
        // Five points, the last equal to the first, so the line ends where it began. The count 5
        // has to match the length of both lists.
        return Polyline_StructDF{1, 2, 3, 4, 5, {x, x + 1, x + 2, x + 3, x}, {0, 1, 0, 1, 0}};
    case 2: {
        Text_StructDF text{};
        text.layer = text.color = text.font = 1;
        // Written as escaped bytes, so the encoding of the source does not matter. A hex escape
        // takes in every hex digit after it; the space before 12.5 also ends the last one.
        std::strcpy(text.text, "\x8f\xac\x8d\x5c\x91\xa2\x95\xa8\x90\x7d 12.5");
        text.text_x = x;
        text.height = 3.5;
        text.width = 20;
        text.angle = 30;
        text.base_point = text.direction = 1;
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
    // In the order of the cases in featureAt. Name and record reach the writer separately, so a
    // kind added or moved there must be changed here and in both divisors.
    static const char* names[] = {"LINE", "POLYLINE", "TEXT", "CIRCLE", "ARC"};
    return names[i % 5];
}

// The records are made as the writer goes, as an export makes them: a vector of
// 200,000 variants would be as large as the largest record kind each.
bool writeDrawing(const std::string& path, sxf::Form form)
{
    sxf::Writer writer;
    // The writer's calls give a value that tests true when they fail, hence the false returned on
    // a true result here and the negation of close at the end.
    if (writer.open(path, form, {}))
        return false;
    for (const auto& table : tables()) {
        if (writer.writeTable(table))
            return false;
    }
    if (writer.writeAssembly(Sheet_StructDF{}))
        return false;
    // Making each record is part of the measured write, since the record is created in the call
    // and dropped after it.
    for (int i = 0; i < featureCount; ++i) {
        if (writer.writeFeature(nameAt(i), featureAt(i)))
            return false;
    }
    return !writer.close();
}

void write(benchmark::State& state)
{
    const auto form = sxf::Form(state.range(0));
    const std::string path = benchPath(form);
    for (auto _ : state) {
        if (!writeDrawing(path, form))
            state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(write)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void read(benchmark::State& state)
{
    const auto form = sxf::Form(state.range(0));
    const std::string path = benchPath(form);
    if (!writeDrawing(path, form)) {
        state.SkipWithError("the write failed");
        return;
    }
    for (auto _ : state) {
        sxf::Reader reader;
        sxf::Header header;
        if (reader.open(path, form, header) ||
            !reader.readAssembly(sxf::AssemblyType::Sheet).record) {
            state.SkipWithError("the read failed");
            break;
        }
        int n = 0;
        // An empty record ends the loop whether the file is finished or a read went wrong. The
        // count below tells the two apart, so a reader that stops early cannot pass for a fast
        // one.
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
BENCHMARK(read)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 100,000 shapes on four layers: 10,000 text areas of two lines, 5,000 filled rectangles, the
// rest plain rectangles in 40 colours.
void usedItemsPass(benchmark::State& state)
{
    const auto general = KRVGeneralManager::make();
    const auto layers = KRVLayerManager::make();
    const auto colors = std::make_shared<KRVColorManager>();
    const auto widths = KRVLineWidthManager::make();
    const auto dashes = KRVDashManager::make();
    const auto fonts = std::make_shared<KRVFontManager>();
    const auto sections = std::make_shared<KRVSectionManager>();
    // The list names the base type because the managers have different types. Each one is linked
    // with the general manager in both directions before layers or sections are made.
    for (const std::shared_ptr<KRVManager>& manager :
         std::initializer_list<std::shared_ptr<KRVManager>>{layers, colors, widths, dashes, fonts,
                                                            sections}) {
        manager->setGeneral(general);
        general->setManager(manager);
    }
    std::vector<std::shared_ptr<KRVLayerItem>> layerItems;
    for (const char* name : {"A", "B", "C", "D"}) {
        layerItems.push_back(KRVLayerItem::makeWithName(name, layers));
        layers->addLayerItem(layerItems.back());
    }
    const auto section = KRVSectionItem::makeWithSectionManager(sections);
    sections->addSectionItem(section);
    section->shapeManager()->setUpWithSectionManager(sections);
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (int i = 0; i < 100000; ++i) {
        std::shared_ptr<KRVShape> shape;
        if (i % 10 == 0) {
            auto text = std::make_shared<KRVText>();
            text->setRectangle({{double(i % 500), double(i / 500), 0}, {60, 20}});
            text->setContents(QStringLiteral("ab\ncd"));
            shape = text;
        } else {
            auto rectangle = std::make_shared<KRVRectangle>();
            rectangle->setRectangle({{double(i % 500), double(i / 500), 0}, {5, 5}});
            // Texts take every i that divides by 10, so i % 40 is never 0, 10, 20 or 30 here and
            // the rectangles get 36 different strokes. The filled ones, i % 20 = 1, all fall on
            // the second layer, as i % 4 is then 1.
            rectangle->setStrokeColor(pf::Color((i % 40) / 40.0, 0.5, 0.25));
            if (i % 20 == 1)
                rectangle->setFillColor(pf::Color(0.5, (i % 7) / 7.0, 0.5));
            shape = rectangle;
        }
        shape->setLayerItem(layerItems[std::size_t(i % 4)]);
        shapes.push_back(shape);
    }
    section->addShapes(shapes);
    for (auto _ : state) {
        // Cleared in every run, so that none can start from what the run before gathered. The
        // clearing counts in the time.
        general->clearUsedItemsDictionary();
        benchmark::DoNotOptimize(general->usedItemsDictionaryOfShapes());
    }
}
BENCHMARK(usedItemsPass)->Unit(benchmark::kMillisecond);

} // namespace bench_Sxf
