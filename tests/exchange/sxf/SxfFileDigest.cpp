/*
 * Turns an SXF file into sorted lines of text and compares two such results. Codes in the file are
 * positions in its tables, so the tables are read first, then the composite curves, then the
 * figures and sheets, and each step resolves its codes through the Tables filled before it. Every
 * feature is copied, brought to one normal form where a drawing can be recorded in several ways,
 * and spelled out field by field by FieldText. The comparison relies on the lines of each assembly
 * being sorted.
 */
#include "SxfFileDigest.h"

#include "exchange/sxf/lib/P21Syntax.h"
#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/RecordFields.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>

namespace sxfdigest {

namespace {

// The predefined line types and line widths by their fixed codes 1 to 15 and 1 to 9.
const auto& predefinedLineTypes = sxf::p21::predefinedLinetypes;
const auto& predefinedWidths = sxf::p21::predefinedWidths;

// Decodes a fixed-size Shift-JIS field to UTF-8. A name that fills the field has no terminating
// zero, so the search stops at size and the whole field is then taken.
std::string textOf(const char* field, std::size_t size)
{
    const void* end = std::memchr(field, '\0', size);
    const std::size_t length = end ? std::size_t(static_cast<const char*>(end) - field) : size;
    auto decode = QStringDecoder("Shift_JIS");
    const QString text = decode(QByteArrayView(field, qsizetype(length)));
    return text.toStdString();
}

// Formats a number so that equal values give equal text. With "%.3f", -0.0004 prints as "-0.000"
// and loses its sign, while -0.5 keeps it.
std::string number(double value, const char* format)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    std::string text = buffer;
    // -0.000 and 0.000 are the same length.
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-')
        text.erase(0, 1);
    return text;
}

// Three decimals absorb the small rounding differences between writers: 12.00004 and 12 both give
// "12.000".
std::string length(double value)
{
    return number(value, "%.3f");
}

// The entries stand in file order, since a code is a position in its list. Adding, dropping or
// sorting entries would make later codes name the wrong thing.
struct Tables {
    std::vector<std::string> layers;
    std::vector<std::string> userColours;
    std::vector<std::string> userLineTypes;
    std::vector<double> userWidths;
    std::vector<std::string> fonts;
    std::vector<std::string> curves;
    // While the members of a composite curve are read: their codes 0 take the curve's.
    std::optional<Ccurve_Org_StructDF> curve;

    // Takes an index counted from 0. One outside the list gives a visible mark instead of a
    // failure: layer code 5 in a file of two layers gives "?4".
    template <class T> static std::string at(const std::vector<T>& list, int index)
    {
        if (index < 0 || std::size_t(index) >= list.size())
            return "?" + std::to_string(index);
        if constexpr (std::is_same_v<T, double>)
            return length(list[std::size_t(index)]);
        else
            return list[std::size_t(index)];
    }

    // Turns a code into what it stands for. User entries follow the fixed ones: colour 17, line
    // type 17 and width 11 each name the first entry of their list. Line type 16 and width 10
    // belong to neither group and come out as "?-1".
    std::string code(int value, sxf::fields::Code kind) const
    {
        using sxf::fields::Code;
        // Replaces the value before the switch, so a member with colour 0 in a curve of colour 3
        // reads the same as a member that carries 3 itself. Layer and font codes are left alone.
        if (value == 0 && curve) {
            if (kind == Code::Colour)
                value = curve->color;
            else if (kind == Code::LineType)
                value = curve->type;
            else if (kind == Code::LineWidth)
                value = curve->line_width;
        }
        switch (kind) {
        case Code::Layer:
            return value == 0 ? "no layer" : "layer " + at(layers, value - 1);
        case Code::Colour:
            if (value == 0)
                return "colour of the curve";
            if (value <= 16)
                return std::string(sxf::sfc::predefinedColourName(value));
            return "colour " + at(userColours, value - 17);
        case Code::LineType:
            if (value == 0)
                return "line type of the curve";
            if (value <= 15)
                return std::string(predefinedLineTypes[std::size_t(value - 1)]);
            return "line type " + at(userLineTypes, value - 17);
        case Code::LineWidth:
            if (value == 0)
                return "width of the curve";
            if (value <= 9)
                return "width " + length(predefinedWidths[std::size_t(value - 1)]);
            return "width " + at(userWidths, value - 11);
        case Code::Font:
            return value <= 0 ? "no font" : "font " + at(fonts, value - 1);
        default:
            return std::to_string(value);
        }
    }
};

// Writes every field of a record as text, codes resolved through the tables.
class FieldText {
public:
    // Keeps a reference, so the tables must outlive this object.
    explicit FieldText(const Tables& tables) : m_tables(tables) {}

    void integer(int& value, sxf::fields::Code code) { add(m_tables.code(value, code)); }
    void length(double& value) { add(sxfdigest::length(value)); }
    void real(double& value) { add(number(value, "%.6g")); }
    void text(char (&field)[SXFTextFieldSize], sxf::fields::Name)
    {
        add("'" + textOf(field, SXFTextFieldSize) + "'");
    }
    // The count is printed as stored, while the pairs stop at the shorter list, so a count that
    // disagrees with its points still shows in the text.
    void points(int& count, std::vector<double>& xs, std::vector<double>& ys)
    {
        std::string list = std::to_string(count) + " points";
        for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
            list += " (" + sxfdigest::length(xs[i]) + " " + sxfdigest::length(ys[i]) + ")";
        add(list);
    }
    // The loop stops at the eight places of the array even if segment says more.
    void pitches(int& segment, double (&pitch)[8])
    {
        std::string list = "(";
        for (int i = 0; i < segment && i < 8; ++i)
            list += (i ? "," : "") + sxfdigest::length(pitch[i]);
        add(list + ")");
    }
    // A family's lines are told by their angle, pitch and where they cross the perpendicular
    // through the origin, modulo the pitch: any point of them may stand as the start point.
    void hatching(Fill_area_style_hatching_StructDF& r)
    {
        using sxf::fields::Code;
        add(std::to_string(r.line_count) + " families");
        for (int i = 0; i < r.line_count && i < 4; ++i) {
            const double a = r.angles[i] * std::numbers::pi / 180, p = r.spacings[i];
            // Distance of the start point from the line through the origin at this angle. Moving
            // the start along its own line leaves it unchanged; at 45°, both (1, 0) and (2, 1)
            // give 0.707.
            const double across = r.start_xs[i] * std::sin(a) - r.start_ys[i] * std::cos(a);
            // fmod keeps the sign of its first argument, so p is added and the remainder taken
            // again: across -1 with pitch 3 gives 2. Without a positive pitch there is nothing to
            // reduce by.
            double phase = p > 0 ? std::fmod(std::fmod(across, p) + p, p) : across;
            // Half of the last printed digit. A phase of 2.9998 with pitch 3 would print as
            // "3.000", although it is the same line as "0.000".
            if (std::abs(phase - p) < 5e-4)
                phase = 0;
            add("[" + m_tables.code(r.line_colors[i], Code::Colour) + " " +
                m_tables.code(r.line_types[i], Code::LineType) + " " +
                m_tables.code(r.line_widths[i], Code::LineWidth) + " every " +
                sxfdigest::length(p) + " at " + number(r.angles[i], "%.6g") + " from " +
                sxfdigest::length(phase) + "]");
        }
    }
    void area(int& outline, int& count, std::vector<int>& inner)
    {
        // Ids count from 1 in the order the curves were read. The whole text of the curve goes in,
        // so the area's line carries its geometry and not a number the writer chose.
        add("bounded by " + Tables::at(m_tables.curves, outline - 1));
        std::vector<std::string> holes;
        for (const int id : inner)
            holes.push_back(Tables::at(m_tables.curves, id - 1));
        // Sorted by content, because two writers may list the same holes in a different order.
        std::sort(holes.begin(), holes.end());
        add(std::to_string(count) + " holes");
        for (const std::string& hole : holes)
            add("hole " + hole);
    }

    const std::string& text() const { return m_text; }

private:
    void add(const std::string& part) { m_text += (m_text.empty() ? "" : ", ") + part; }

    const Tables& m_tables;
    std::string m_text;
};

// The record is taken by value because the visitor's methods want references that are not const.
template <class Record> std::string fieldText(Record record, const Tables& tables)
{
    FieldText text(tables);
    sxf::fields::fields(record, text);
    return text.text();
}

// An arc drawn clockwise from a to b is the arc drawn the other way from b to a.
template <class Record> void counterClockwise(Record& r)
{
    // Direction 1 is clockwise: an arc from 90 to 0 with direction 1 becomes one from 0 to 90 with
    // direction 0.
    if (r.direction != 1)
        return;
    r.direction = 0;
    std::swap(r.start_angle, r.end_angle);
}

template <class Record> void withoutHiddenSupportLines(Record& r)
{
    if (r.support1_flag == 0)
        r.support1_base_x = r.support1_base_y = r.support1_start_x = r.support1_start_y =
            r.support1_end_x = r.support1_end_y = 0;
    if (r.support2_flag == 0)
        r.support2_base_x = r.support2_base_y = r.support2_start_x = r.support2_start_y =
            r.support2_end_x = r.support2_end_y = 0;
}

// The text block of a leader whose text is not shown says nothing: files fill it as they like.
template <class Record> void withoutHiddenText(Record& r)
{
    if (r.text_flag != 0)
        return;
    r.font = 0;
    r.text[0] = '\0';
    r.text_x = r.text_y = r.height = r.width = r.spacing = r.angle = r.slant = 0;
    r.base_point = r.direction = 0;
}

// The visitor takes the record by value, so the changes below touch a copy and the feature stays
// as read. They must come before fieldText, which prints what they leave.
std::string featureText(const sxf::Feature& feature, const Tables& tables, bool hiddenSupportLines)
{
    return feature.name + ": " +
           std::visit(
               [&](auto r) {
                   // Both members are asked for because other records, such as the leader with its
                   // text, have a direction that is not an arc's.
                   if constexpr (requires {
                                     r.direction;
                                     r.start_angle;
                                 })
                       counterClockwise(r);
                   if constexpr (std::is_same_v<decltype(r), Label_StructDF>)
                       withoutHiddenText(r);
                   if constexpr (requires { r.support1_flag; }) {
                       if (!hiddenSupportLines)
                           withoutHiddenSupportLines(r);
                   }
                   return fieldText(r, tables);
               },
               feature.record);
}

} // namespace

// The four kinds of assembly and table are read in the order in which they depend on each other;
// the reader moves forward through the file.
Digest digestOf(const std::string& path, sxf::Form form, bool hiddenSupportLines)
{
    Digest digest;
    sxf::Reader reader;
    sxf::Header header;
    if (const auto error = reader.open(path, form, header)) {
        digest.error = error->text();
        return digest;
    }
    // Keeps the first error and tells the calling loop to stop. The later loops still run, so a
    // digest with an error may be partly filled.
    const auto fail = [&](const std::optional<sxf::Error>& error) {
        if (error && digest.error.empty())
            digest.error = error->text();
        return bool(error);
    };

    Tables tables;
    for (int type = 1; type <= 7; ++type) {
        for (;;) {
            auto next = reader.readTable(sxf::TableType(type));
            if (fail(next.error) || !next.record)
                break;
            std::visit(
                [&](auto& r) {
                    using R = std::decay_t<decltype(r)>;
                    std::string line;
                    if constexpr (std::is_same_v<R, Layer_StructDF>) {
                        tables.layers.push_back(textOf(r.name, sizeof r.name));
                        line =
                            "layer " + tables.layers.back() + (r.flag == 1 ? " shown" : " hidden");
                    } else if constexpr (std::is_same_v<R, Userdefined_Colour_StructDF>) {
                        tables.userColours.push_back(std::to_string(r.red) + "," +
                                                     std::to_string(r.green) + "," +
                                                     std::to_string(r.blue));
                        line = "colour " + tables.userColours.back();
                    } else if constexpr (std::is_same_v<R, Userdefined_Linetype_StructDF>) {
                        tables.userLineTypes.push_back(fieldText(r, tables));
                        line = "line type " + tables.userLineTypes.back();
                    } else if constexpr (std::is_same_v<R, Line_Width_StructDF>) {
                        // A listed width that equals a predefined one takes no place in
                        // userWidths, so that code 11 still reaches the first width that is the
                        // user's own. The tolerance allows for rounding in the file.
                        const bool predefined =
                            std::any_of(std::begin(predefinedWidths), std::end(predefinedWidths),
                                        [&](double w) { return std::abs(w - r.width) < 1e-6; });
                        if (!predefined)
                            tables.userWidths.push_back(r.width);
                        line = "width " + length(r.width);
                    } else if constexpr (std::is_same_v<R, Text_Font_StructDF>) {
                        tables.fonts.push_back(textOf(r.name, sizeof r.name));
                        line = "font " + tables.fonts.back();
                    } else if constexpr (std::is_same_v<R, Predefined_Colour_StructDF>) {
                        line = "predefined colour " + textOf(r.name, sizeof r.name);
                    } else if constexpr (std::is_same_v<R, Predefined_Linetype_StructDF>) {
                        line = "predefined line type " + textOf(r.name, sizeof r.name);
                    }
                    digest.tables.push_back(line);
                },
                *next.record);
        }
    }

    // Reads the features of the assembly opened last into the entry for head. Assemblies with the
    // same head share one entry, and their lines are sorted together. The result is a copy, so a
    // caller may erase the entry afterwards.
    const auto readFeatures = [&](const std::string& head) {
        std::vector<std::string>& lines = digest.assemblies[head];
        for (;;) {
            auto next = reader.readNextFeature();
            if (fail(next.error) || !next.record)
                break;
            // The drawing's title block is no part of the drawing a program keeps.
            if (next.record->name == "ATTRIBUTE")
                continue;
            lines.push_back(featureText(*next.record, tables, hiddenSupportLines));
        }
        // set_difference in differences needs sorted ranges, and sorting also removes the writer's
        // order of features.
        std::sort(lines.begin(), lines.end());
        return lines;
    };

    for (;;) {
        auto next = reader.readAssembly(sxf::AssemblyType::CompositeCurve);
        if (fail(next.error) || !next.record)
            break;
        const auto& r = std::get<Ccurve_Org_StructDF>(*next.record);
        using sxf::fields::Code;
        // The number at the end is a temporary key that keeps two curves with equal attributes
        // from sharing an entry while they are read.
        std::string head = "curve " + tables.code(r.color, Code::Colour) + " " +
                           tables.code(r.type, Code::LineType) + " " +
                           tables.code(r.line_width, Code::LineWidth) +
                           (r.flag == 1 ? " stroked" : " not stroked") + " #" +
                           std::to_string(tables.curves.size() + 1);
        // The same curve twice in a file stays two entries.
        std::string members;
        // Must be set before the members are read and reset after them; otherwise a code 0 in a
        // later figure or sheet would take this curve's attributes.
        tables.curve = r;
        for (const std::string& line : readFeatures(head))
            members += " {" + line + "}";
        tables.curve.reset();
        // Takes out the temporary entry and then the number, which depends on file order. rfind
        // finds the " #" added last.
        digest.assemblies.erase(head);
        head.erase(head.rfind(" #"));
        // A curve without members is added too, since leaving one out would shift the ids that
        // areas use.
        tables.curves.push_back("(" + head + ":" + members + ")");
    }
    for (const std::string& curve : tables.curves)
        digest.assemblies["curves"].push_back(curve);
    // The [] creates the entry even when there are no curves, so a file without curves compares as
    // an empty list and not as a lost assembly. The list itself is sorted for set_difference.
    std::sort(digest.assemblies["curves"].begin(), digest.assemblies["curves"].end());

    for (;;) {
        auto next = reader.readAssembly(sxf::AssemblyType::Figure);
        if (fail(next.error) || !next.record)
            break;
        const auto& r = std::get<Sfigorg_StructDF>(*next.record);
        // The figure's name is part of the key, so a renamed figure shows up as one assembly lost
        // and another added.
        readFeatures("figure " + textOf(r.name, sizeof r.name) + " kind " + std::to_string(r.flag));
    }
    for (;;) {
        auto next = reader.readAssembly(sxf::AssemblyType::Sheet);
        if (fail(next.error) || !next.record)
            break;
        const auto& r = std::get<Sheet_StructDF>(*next.record);
        readFeatures("sheet " + textOf(r.name, sizeof r.name) + " type " +
                     std::to_string(r.sheet_type) + " orientation " + std::to_string(r.orient) +
                     " " + std::to_string(r.width) + " x " + std::to_string(r.height));
    }
    reader.close();
    return digest;
}

// Errors are reported as differences, and the comparison goes on with whatever was read.
std::vector<std::string> differences(const Digest& expected, const Digest& got)
{
    std::vector<std::string> out;
    if (!expected.error.empty())
        out.push_back("the first file cannot be read: " + expected.error);
    if (!got.error.empty())
        out.push_back("the second file cannot be read: " + got.error);
    // Being a set, it ignores how often an entry is listed and where.
    const std::set<std::string> gotTables(got.tables.begin(), got.tables.end());
    for (const std::string& line : expected.tables) {
        if (!gotTables.count(line))
            out.push_back("table entry lost: " + line);
    }
    for (const auto& [head, lines] : expected.assemblies) {
        const auto found = got.assemblies.find(head);
        if (found == got.assemblies.end()) {
            out.push_back("assembly lost: " + head);
            continue;
        }
        // Repeats count: a line held three times in one digest and twice in the other is reported
        // once. A feature that changed appears as one line lost and one added.
        std::vector<std::string> lost, added;
        std::set_difference(lines.begin(), lines.end(), found->second.begin(), found->second.end(),
                            std::back_inserter(lost));
        std::set_difference(found->second.begin(), found->second.end(), lines.begin(), lines.end(),
                            std::back_inserter(added));
        for (const std::string& line : lost)
            out.push_back(head + ": lost " + line);
        for (const std::string& line : added)
            out.push_back(head + ": added " + line);
    }
    // Shared heads were compared above, so this pass looks just for heads that the first digest
    // lacks.
    for (const auto& [head, lines] : got.assemblies) {
        if (!expected.assemblies.count(head))
            out.push_back("assembly added: " + head);
    }
    return out;
}

} // namespace sxfdigest
