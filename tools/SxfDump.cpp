// tralm_sxf_dump [--form sfc|p21] FILE: what an SXF file holds, for people: its
// header, tables, figures and the number of features of each kind. Texts are
// shown as UTF-8. A file that does not read gives its error and exit status 1.
//
// Without --form, a name ending in .p21 is read as Part 21, any other as SFC.
//
// tralm_sxf_dump [--form sfc|p21] FILE --convert sfc|p21 OUT writes the file's
// records to OUT in the form given instead.

#include "exchange/sxf/lib/CP932.h"
#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/Writer.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

std::optional<sxf::Form> formNamed(std::string_view name)
{
    if (name == "sfc")
        return sxf::Form::SFC;
    if (name == "p21")
        return sxf::Form::Part21;
    return std::nullopt;
}

// Every record of the reader into the writer, in the order the writer takes
// them: tables, composite curves, figures, the sheet.
std::optional<sxf::Error> convert(sxf::Reader& reader, sxf::Writer& writer)
{
    for (int type = 1; type <= 7; ++type) {
        while (auto record = reader.readTable(sxf::TableType(type)).record) {
            if (auto error = writer.writeTable(*record))
                return error;
        }
    }
    using A = sxf::AssemblyType;
    for (const A type : {A::CompositeCurve, A::Figure, A::Sheet}) {
        while (auto assembly = reader.readAssembly(type).record) {
            if (auto error = writer.writeAssembly(*assembly))
                return error;
            while (auto feature = reader.readNextFeature().record) {
                if (auto error = writer.writeFeature(feature->name, feature->record))
                    return error;
            }
        }
    }
    return writer.close();
}

} // namespace

int main(int argc, char* argv[])
{
    const char* usage = "usage: tralm_sxf_dump [--form sfc|p21] FILE [--convert sfc|p21 OUT]\n";
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::optional<sxf::Form> form;
    if (args.size() >= 2 && args[0] == "--form") {
        const auto named = formNamed(args[1]);
        if (!named) {
            std::cerr << usage;
            return 2;
        }
        form = named;
        args.erase(args.begin(), args.begin() + 2);
    }
    std::optional<sxf::Form> target;
    if (args.size() == 4 && args[1] == "--convert") {
        target = formNamed(args[2]);
        if (!target) {
            std::cerr << usage;
            return 2;
        }
    } else if (args.size() != 1) {
        std::cerr << usage;
        return 2;
    }
    const std::string path(args[0]);
    // Without --form, the name's extension tells: .p21 is Part 21, anything else SFC.
    if (!form) {
        std::string extension = path.size() > 4 ? path.substr(path.size() - 4) : std::string();
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        form = extension == ".p21" ? sxf::Form::Part21 : sxf::Form::SFC;
    }
    sxf::Reader reader;
    sxf::Header header;
    if (const auto error = reader.open(path, *form, header)) {
        std::cerr << path << ": " << error->text() << "\n";
        return 1;
    }
    if (target) {
        const std::string out(args[3]);
        sxf::Writer writer;
        auto error = writer.open(out, *target, header);
        if (!error)
            error = convert(reader, writer);
        if (error) {
            std::cerr << out << ": " << error->text() << "\n";
            return 1;
        }
        return 0;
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
