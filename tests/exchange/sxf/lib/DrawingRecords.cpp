#include "DrawingRecords.h"

#include "SfcTestSupport.h"

#include "exchange/sxf/lib/SfcSyntax.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace sfctest {

namespace {

struct FieldPrinter {
    std::string out;
    void integer(int& v, sxf::fields::Code) { out += std::to_string(v) + " "; }
    void length(double& v) { out += std::to_string(v) + " "; }
    void real(double& v)
    {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.17g ", v);
        out += digits;
    }
    void text(char (&f)[SXFTextFieldSize], sxf::fields::Name)
    {
        out += "'" + std::string(f) + "' ";
    }
    void points(int& count, std::vector<double>& xs, std::vector<double>& ys)
    {
        out += std::to_string(count) + " ";
        for (std::size_t i = 0; i < xs.size(); ++i)
            out += std::to_string(xs[i]) + "," + std::to_string(ys[i]) + " ";
    }
    void pitches(int& segment, double (&pitch)[8])
    {
        for (int i = 0; i < segment; ++i)
            out += std::to_string(pitch[i]) + " ";
    }
    void hatching(Fill_area_style_hatching_StructDF& r)
    {
        for (int i = 0; i < r.line_count; ++i) {
            out += "(" + std::to_string(r.line_colors[i]) + " " + std::to_string(r.line_types[i]) +
                   " " + std::to_string(r.line_widths[i]);
            for (double& v : {std::ref(r.start_xs[i]), std::ref(r.start_ys[i]),
                              std::ref(r.spacings[i]), std::ref(r.angles[i])})
                real(v);
            out += ") ";
        }
    }
    void area(int& outline, int& count, std::vector<int>& inner)
    {
        out += std::to_string(outline) + " " + std::to_string(count) + " (";
        for (const int n : inner)
            out += std::to_string(n) + " ";
        out += ") ";
    }
};

} // namespace

std::string nameOf(const sxf::FeatureRecord& record)
{
    return std::string(sxf::sfc::featureName(record.index()));
}

std::string shown(const sxf::FeatureRecord& record)
{
    return std::visit(
        [](auto r) {
            FieldPrinter printer;
            sxf::fields::fields(r, printer);
            return printer.out;
        },
        record);
}

Drawing readDrawing(std::string_view data, sxf::Form form, sxf::Header* header)
{
    sxf::Reader reader;
    sxf::Header read;
    const auto error = reader.openData(data, form, read);
    EXPECT_FALSE(error) << error->text();
    if (header)
        *header = read;
    Drawing drawing;
    for (int type = 1; type <= 7; ++type) {
        while (auto record = reader.readTable(sxf::TableType(type)).record)
            drawing.tables.push_back(*record);
    }
    for (int type = 1; type <= 3; ++type) {
        while (auto record = reader.readAssembly(sxf::AssemblyType(type)).record) {
            drawing.assemblies.push_back(*record);
            drawing.features.emplace_back();
            while (auto feature = reader.readNextFeature().record) {
                EXPECT_EQ(feature->name, nameOf(feature->record));
                drawing.features.back().push_back(feature->record);
            }
        }
    }
    drawing.unknown = reader.unknownCount();
    return drawing;
}

void writeDrawing(const std::string& path, sxf::Form form, const Drawing& drawing,
                  const sxf::Header& header)
{
    sxf::Writer writer;
    expectOk(writer.open(path, form, header));
    for (const auto& table : drawing.tables)
        expectOk(writer.writeTable(table));
    for (const std::size_t kind : {2u, 1u, 0u}) {
        for (std::size_t i = 0; i < drawing.assemblies.size(); ++i) {
            if (drawing.assemblies[i].index() != kind)
                continue;
            expectOk(writer.writeAssembly(drawing.assemblies[i]));
            for (const auto& feature : drawing.features[i])
                expectOk(writer.writeFeature(nameOf(feature), feature));
        }
    }
    expectOk(writer.close());
}

} // namespace sfctest
