// tralm_sxf_dump FILE: what an SXF file of the SFC form holds, for people: its
// header, tables, figures and the number of features of each kind. Texts are
// shown as UTF-8. A file that does not read gives its error and exit status 1.

#include "exchange/sxf/lib/CP932.h"
#include "exchange/sxf/lib/Reader.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

namespace {

std::string shown(const char* cp932)
{
    if (auto utf8 = sxf::cp932::toUtf8(cp932))
        return *utf8;
    return "(not CP932)";
}

void printTables(sxf::Reader& reader)
{
    using T = sxf::TableType;
    const std::pair<T, const char*> tables[] = {{T::Layer, "layers"},
                                                {T::PredefinedColour, "predefined colours"},
                                                {T::UserColour, "user colours"},
                                                {T::PredefinedLinetype, "predefined line types"},
                                                {T::UserLinetype, "user line types"},
                                                {T::LineWidth, "line widths"},
                                                {T::TextFont, "text fonts"}};
    for (const auto& [type, title] : tables) {
        std::vector<std::string> lines;
        while (auto record = reader.readTable(type).record) {
            std::string line = std::visit(
                [](const auto& r) -> std::string {
                    using R = std::decay_t<decltype(r)>;
                    if constexpr (std::is_same_v<R, Layer_StructDF>)
                        return shown(r.name) + (r.flag == 1 ? "" : " (hidden)");
                    else if constexpr (std::is_same_v<R, Userdefined_Colour_StructDF>)
                        return std::to_string(r.red) + " " + std::to_string(r.green) + " " +
                               std::to_string(r.blue);
                    else if constexpr (std::is_same_v<R, Userdefined_Linetype_StructDF>) {
                        std::string text = shown(r.name) + ":";
                        for (int i = 0; i < r.segment; ++i)
                            text += " " + std::to_string(r.pitch[i]);
                        return text;
                    } else if constexpr (std::is_same_v<R, Line_Width_StructDF>)
                        return std::to_string(r.width) + " mm";
                    else
                        return shown(r.name);
                },
                *record);
            lines.push_back(std::move(line));
        }
        std::cout << title << ": " << lines.size() << "\n";
        for (std::size_t i = 0; i < lines.size(); ++i)
            std::cout << "  " << i + 1 << " " << lines[i] << "\n";
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: tralm_sxf_dump FILE\n";
        return 2;
    }
    sxf::Reader reader;
    sxf::Header header;
    if (const auto error = reader.open(argv[1], header)) {
        std::cerr << argv[1] << ": " << error->text() << "\n";
        return 1;
    }
    std::cout << "author: " << header.author << "\norganization: " << header.organization
              << "\ntranslator: " << header.translator << "\nversion: " << header.version << "\n";
    printTables(reader);

    std::map<std::string, std::size_t> counts;
    const auto countFeatures = [&] {
        std::size_t n = 0;
        while (auto feature = reader.readNextFeature().record) {
            ++counts[feature->name];
            ++n;
        }
        return n;
    };
    std::size_t curves = 0;
    while (reader.readAssembly(sxf::AssemblyType::CompositeCurve).record) {
        ++curves;
        countFeatures();
    }
    std::cout << "composite curves: " << curves << "\n";
    std::vector<std::string> figures;
    while (auto record = reader.readAssembly(sxf::AssemblyType::Figure).record) {
        const auto& figure = std::get<Sfigorg_StructDF>(*record);
        const std::size_t n = countFeatures();
        figures.push_back(shown(figure.name) + " (kind " + std::to_string(figure.flag) + ", " +
                          std::to_string(n) + " features)");
    }
    std::cout << "figures: " << figures.size() << "\n";
    for (const std::string& figure : figures)
        std::cout << "  " << figure << "\n";
    if (auto record = reader.readAssembly(sxf::AssemblyType::Sheet).record) {
        const auto& sheet = std::get<Sheet_StructDF>(*record);
        const std::size_t n = countFeatures();
        std::cout << "sheet: " << shown(sheet.name) << ", " << sheet.width << " x " << sheet.height
                  << " mm, type " << sheet.sheet_type << ", orientation " << sheet.orient << ", "
                  << n << " features\n";
    } else {
        std::cout << "sheet: none\n";
    }
    std::cout << "features:\n";
    for (const auto& [name, count] : counts)
        std::cout << "  " << name << " " << count << "\n";
    if (reader.unknownCount() > 0)
        std::cout << "unknown blocks skipped: " << reader.unknownCount() << "\n";
    return 0;
}
