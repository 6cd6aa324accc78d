#include "exchange/sxf/lib/P21Writer.h"

#include "exchange/sxf/lib/P21Syntax.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace sxf {

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180;

std::string ref(long id)
{
    return "#" + std::to_string(id);
}

// "$$SXF_baseline left": the row and column of a text's base point.
std::string alignment(int basePoint)
{
    return std::string(p21::textRows[(basePoint - 1) / 3]) + " " +
           std::string(p21::textColumns[(basePoint - 1) % 3]);
}

} // namespace

std::optional<std::string> P21Writer::refusal(const FeatureRecord& record)
{
    return std::visit(
        [](const auto& r) -> std::optional<std::string> {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, Text_StructDF>) {
                if (r.base_point < 1 || r.base_point > 9)
                    return "base point " + std::to_string(r.base_point) + " out of range (1 to 9)";
                if (r.direction < 1 || r.direction > 4)
                    return "text direction " + std::to_string(r.direction) +
                           " out of range (1 to 4)";
                return std::nullopt;
            } else if constexpr (std::is_same_v<R, Sfigloc_StructDF>) {
                if (r.ratio_x == 0 || r.ratio_y == 0)
                    return "a figure placed at scale 0";
                return std::nullopt;
            } else if constexpr (std::is_same_v<R, Point_Marker_StructDF> ||
                                 std::is_same_v<R, Line_StructDF> ||
                                 std::is_same_v<R, Polyline_StructDF> ||
                                 std::is_same_v<R, Circle_StructDF> ||
                                 std::is_same_v<R, Arc_StructDF> ||
                                 std::is_same_v<R, Ellipse_StructDF> ||
                                 std::is_same_v<R, Ellipse_Arc_StructDF> ||
                                 std::is_same_v<R, Externally_Defined_Symbol_StructDF>) {
                if constexpr (requires { r.point_count; }) {
                    if (r.point_count < 2)
                        return "a polyline of fewer than two points";
                }
                return std::nullopt;
            } else {
                return "this library does not yet write " +
                       std::string(sfc::featureName(FeatureRecord(r).index())) +
                       " in the Part 21 form";
            }
        },
        record);
}

std::optional<std::string> P21Writer::refusal(const AssemblyRecord& record)
{
    if (std::holds_alternative<Ccurve_Org_StructDF>(record))
        return "this library does not yet write composite curves in the Part 21 form";
    return std::nullopt;
}

std::optional<std::string> P21Writer::takeFault()
{
    auto fault = std::move(m_fault);
    m_fault.reset();
    return fault;
}

std::optional<std::string> P21Writer::addTable(const TableRecord& record)
{
    if (m_started)
        return "the tables come before the assemblies in the Part 21 form";
    m_tables[record.index()].push_back(record);
    return std::nullopt;
}

std::optional<std::string> P21Writer::addAssembly(const AssemblyRecord& record)
{
    if (!m_started)
        begin();
    finishAssembly();
    m_current = record;
    return takeFault();
}

std::optional<std::string> P21Writer::addFeature(const FeatureRecord& record)
{
    if (const long id = std::visit([&](const auto& r) { return feature(r); }, record))
        m_items.push_back(id);
    return takeFault();
}

long P21Writer::put(const std::string& text)
{
    m_id += 10;
    char digits[24];
    m_text += '#';
    m_text.append(digits, std::to_chars(digits, digits + sizeof digits, m_id).ptr);
    m_text += '=';
    m_text += text;
    m_text += ";\r\n";
    return m_id;
}

std::string P21Writer::number(double value, bool length)
{
    std::string out;
    if (length)
        sfc::appendLength(out, value);
    else
        sfc::appendReal(out, value);
    if (out.find('.') == std::string::npos)
        out += '.';
    return out;
}

std::string P21Writer::text(const char* cp932)
{
    auto quoted = p21::quotedCp932(cp932);
    if (!quoted) {
        if (!m_fault)
            m_fault = "a text has no Unicode form";
        return "''";
    }
    return *quoted;
}

std::string P21Writer::point(double x, double y)
{
    return ref(put("CARTESIAN_POINT('',(" + number(x, true) + "," + number(y, true) + "))"));
}

std::string P21Writer::axis(double x, double y, double angleDegrees)
{
    const std::string origin = point(x, y);
    const double a = angleDegrees * radiansPerDegree;
    const long direction = put("DIRECTION('',(" + number(std::cos(a), false) + "," +
                               number(std::sin(a), false) + "))");
    return ref(put("AXIS2_PLACEMENT_2D(''," + origin + "," + ref(direction) + ")"));
}

std::string P21Writer::colour(int code)
{
    // A predefined colour, like every other code, names a record of the
    // file's tables: a colour made up here would read back as one more record.
    if (const std::string_view name = sfc::predefinedColourName(code); !name.empty()) {
        if (const auto found = m_predefinedColours.find(std::string(name));
            found != m_predefinedColours.end())
            return ref(found->second);
    }
    const std::size_t index = std::size_t(code - p21::firstUserColour);
    if (code >= p21::firstUserColour && index < m_userColours.size())
        return ref(m_userColours[index]);
    // The code a style without a usable colour reads as: written as no
    // colour, so that whatever a file read gives can be written again.
    if (code == p21::unstyledCode)
        return "$";
    if (!m_fault)
        m_fault = "colour code " + std::to_string(code) + " names no colour of the file";
    return "$";
}

std::string P21Writer::curveStyle(int colourCode, int type, int width)
{
    const Style key{colourCode, type, width};
    if (const auto found = m_curveStyles.find(key); found != m_curveStyles.end())
        return found->second;
    std::string font = "$";
    if (type >= 1 && std::size_t(type) <= m_predefinedFonts.size())
        font = ref(m_predefinedFonts[type - 1]);
    else if (type >= p21::firstUserLinetype &&
             std::size_t(type - p21::firstUserLinetype) < m_userFonts.size())
        font = ref(m_userFonts[type - p21::firstUserLinetype]);
    else if (type != p21::unstyledCode && !m_fault)
        m_fault = "line type code " + std::to_string(type) + " names no line type of the file";
    std::string size = "$";
    if (width >= 1 && width <= int(std::size(p21::predefinedWidths)))
        size = "POSITIVE_LENGTH_MEASURE(" + number(p21::predefinedWidths[width - 1], false) + ")";
    else if (width >= p21::firstUserWidth &&
             std::size_t(width - p21::firstUserWidth) < m_widths.size())
        size = ref(m_widths[width - p21::firstUserWidth]);
    else if (!m_fault)
        m_fault = "line width code " + std::to_string(width) + " names no width of the file";
    const long style = put("CURVE_STYLE(''," + font + "," + size + "," + colour(colourCode) + ")");
    const std::string assignment = ref(put("PRESENTATION_STYLE_ASSIGNMENT((" + ref(style) + "))"));
    m_curveStyles.emplace(key, assignment);
    return assignment;
}

long P21Writer::item(int layer, const std::string& styles, const std::string& occurrence,
                     long target)
{
    std::vector<std::string> parts = {occurrence + "()", "ANNOTATION_OCCURRENCE()",
                                      "GEOMETRIC_REPRESENTATION_ITEM()", "REPRESENTATION_ITEM('')",
                                      "STYLED_ITEM((" + styles + ")," + ref(target) + ")"};
    std::sort(parts.begin(), parts.end());
    std::string text = "(";
    for (const std::string& part : parts)
        text += part;
    const long id = put(text + ")");
    if (layer >= 1 && std::size_t(layer) <= m_layerItems.size())
        m_layerItems[layer - 1].push_back(id);
    else if (layer != 0 && !m_fault)
        m_fault = "layer code " + std::to_string(layer) + " names no layer of the file";
    return id;
}

long P21Writer::trimmed(long basis, double start, double end, int direction)
{
    return put("TRIMMED_CURVE(''," + ref(basis) + ",(PARAMETER_VALUE(" +
               number(start * radiansPerDegree, false) + ")),(PARAMETER_VALUE(" +
               number(end * radiansPerDegree, false) + "))," + (direction == 0 ? ".T." : ".F.") +
               ",.PARAMETER.)");
}

long P21Writer::symbol(int layer, const std::string& definition, double x, double y, double angle,
                       double scale, std::optional<int> colourCode)
{
    const std::string placement = axis(x, y, angle);
    const std::string s = number(scale, false);
    const long target = put("SYMBOL_TARGET(''," + placement + "," + s + "," + s + ")");
    const long symbol = put("DEFINED_SYMBOL(''," + definition + "," + ref(target) + ")");
    std::string styles;
    if (colourCode) {
        const long symbolColour = put("SYMBOL_COLOUR(" + colour(*colourCode) + ")");
        const long style = put("SYMBOL_STYLE(''," + ref(symbolColour) + ")");
        styles = ref(put("PRESENTATION_STYLE_ASSIGNMENT((" + ref(style) + "))"));
    } else {
        styles = ref(put("PRESENTATION_STYLE_ASSIGNMENT(())"));
    }
    return item(layer, styles, "ANNOTATION_SYMBOL_OCCURRENCE", symbol);
}

long P21Writer::feature(const Point_Marker_StructDF& r)
{
    const long definition =
        put("PRE_DEFINED_POINT_MARKER_SYMBOL('" + std::to_string(r.marker_code) + "')");
    return symbol(r.layer, ref(definition), r.x, r.y, r.angle, r.scale, r.color);
}

long P21Writer::feature(const Externally_Defined_Symbol_StructDF& r)
{
    if (!m_externalSource)
        m_externalSource = put("EXTERNAL_SOURCE(IDENTIFIER('SXF'))");
    const long definition =
        put("EXTERNALLY_DEFINED_SYMBOL(" + text(r.name) + "," + ref(m_externalSource) + ")");
    return symbol(r.layer, ref(definition), r.start_x, r.start_y, r.rotate_angle, r.scale,
                  r.color_flag != 0 ? std::optional<int>(r.color) : std::nullopt);
}

long P21Writer::feature(const Line_StructDF& r)
{
    const std::string style = curveStyle(r.color, r.type, r.line_width);
    const std::string start = point(r.start_x, r.start_y);
    const std::string end = point(r.end_x, r.end_y);
    const double dx = r.end_x - r.start_x;
    const double dy = r.end_y - r.start_y;
    const double length = std::hypot(dx, dy);
    const long direction = put("DIRECTION('',(" + number(length > 0 ? dx / length : 1, false) +
                               "," + number(length > 0 ? dy / length : 0, false) + "))");
    const long vector =
        put("VECTOR(''," + ref(direction) + "," + number(length > 0 ? length : 1, true) + ")");
    const long line = put("LINE(''," + start + "," + ref(vector) + ")");
    const long curve =
        put("TRIMMED_CURVE(''," + ref(line) + ",(" + start + "),(" + end + "),.T.,.CARTESIAN.)");
    return item(r.layer, style, "ANNOTATION_CURVE_OCCURRENCE", curve);
}

long P21Writer::feature(const Polyline_StructDF& r)
{
    const std::string style = curveStyle(r.color, r.type, r.line_width);
    std::string points;
    for (std::size_t i = 0; i < r.xs.size(); ++i)
        points += (i > 0 ? "," : "") + point(r.xs[i], r.ys[i]);
    const long curve = put("POLYLINE('',(" + points + "))");
    return item(r.layer, style, "ANNOTATION_CURVE_OCCURRENCE", curve);
}

long P21Writer::feature(const Circle_StructDF& r)
{
    const std::string style = curveStyle(r.color, r.type, r.line_width);
    const long curve =
        put("CIRCLE(''," + axis(r.center_x, r.center_y, 0) + "," + number(r.radius, true) + ")");
    return item(r.layer, style, "ANNOTATION_CURVE_OCCURRENCE", curve);
}

long P21Writer::feature(const Arc_StructDF& r)
{
    const std::string style = curveStyle(r.color, r.type, r.line_width);
    const long circle =
        put("CIRCLE(''," + axis(r.center_x, r.center_y, 0) + "," + number(r.radius, true) + ")");
    const long curve = trimmed(circle, r.start_angle, r.end_angle, r.direction);
    return item(r.layer, style, "ANNOTATION_CURVE_OCCURRENCE", curve);
}

long P21Writer::feature(const Ellipse_StructDF& r)
{
    const std::string style = curveStyle(r.color, r.type, r.line_width);
    const long curve = put("ELLIPSE(''," + axis(r.center_x, r.center_y, r.rotation_angle) + "," +
                           number(r.radius_x, true) + "," + number(r.radius_y, true) + ")");
    return item(r.layer, style, "ANNOTATION_CURVE_OCCURRENCE", curve);
}

long P21Writer::feature(const Ellipse_Arc_StructDF& r)
{
    const std::string style = curveStyle(r.color, r.type, r.line_width);
    const long ellipse = put("ELLIPSE(''," + axis(r.center_x, r.center_y, r.rotation_angle) + "," +
                             number(r.radius_x, true) + "," + number(r.radius_y, true) + ")");
    const long curve = trimmed(ellipse, r.start_angle, r.end_angle, r.direction);
    return item(r.layer, style, "ANNOTATION_CURVE_OCCURRENCE", curve);
}

long P21Writer::feature(const Text_StructDF& r)
{
    // The file places a text by the left end of its row's line: the SFC anchor
    // moves along the text's up direction to it.
    const int row = (r.base_point - 1) / 3;
    const double offsets[] = {r.height / 2, -r.height / 2, -r.height};
    const double a = r.angle * radiansPerDegree;
    const double x = r.text_x - std::sin(a) * offsets[row];
    const double y = r.text_y + std::cos(a) * offsets[row];
    const std::string placement = axis(x, y, r.angle);
    std::string font = "$";
    if (r.font >= 1 && std::size_t(r.font) <= m_textFonts.size())
        font = ref(m_textFonts[r.font - 1]);
    else if (r.font != 0 && !m_fault)
        m_fault = "font code " + std::to_string(r.font) + " names no font of the file";
    const long extent =
        put("PLANAR_EXTENT(''," + number(r.width, true) + "," + number(r.height, true) + ")");
    const std::string align = alignment(r.base_point);
    const long literal =
        put("TEXT_LITERAL_WITH_EXTENT('" + std::string(p21::namePrefix) + align + "'," +
            text(r.text) + "," + placement + ",'" + align + "',." +
            std::string(p21::textPaths[r.direction - 1]) + ".," + font + "," + ref(extent) + ")");
    const long appearance = put("TEXT_STYLE_FOR_DEFINED_FONT(" + colour(r.color) + ")");
    const long style = put(
        "(TEXT_STYLE(''," + ref(appearance) + ")TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(" +
        number(r.height, true) + "),BOX_WIDTH(" + number(r.width, true) + "),BOX_SLANT_ANGLE(" +
        number(r.slant * radiansPerDegree, false) + "),BOX_ROTATE_ANGLE(" + number(a, false) +
        ")))TEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(" + number(r.spacing, true) + ")))");
    const long assignment = put("PRESENTATION_STYLE_ASSIGNMENT((" + ref(style) + "))");
    return item(r.layer, ref(assignment), "ANNOTATION_TEXT_OCCURRENCE", literal);
}

long P21Writer::feature(const Sfigloc_StructDF& r)
{
    const auto map = m_figureMaps.find(r.name);
    if (map == m_figureMaps.end()) {
        if (!m_fault)
            m_fault = "a placement of a figure the file does not hold";
        return 0;
    }
    const double a = r.angle * radiansPerDegree;
    const double k = r.ratio_y / r.ratio_x;
    const long axis1 = put("DIRECTION('',(" + number(std::cos(a), false) + "," +
                           number(std::sin(a), false) + "))");
    // The second axis carries the ratio of the two scales in its length.
    const long axis2 = put("DIRECTION('',(" + number(-std::sin(a) * k, false) + "," +
                           number(std::cos(a) * k, false) + "))");
    const std::string origin = point(r.x, r.y);
    const long target = put("CARTESIAN_TRANSFORMATION_OPERATOR_2D('',''," + ref(axis1) + "," +
                            ref(axis2) + "," + origin + "," + number(r.ratio_x, false) + ")");
    const long id = put("MAPPED_ITEM(''," + ref(map->second) + "," + ref(target) + ")");
    if (r.layer >= 1 && std::size_t(r.layer) <= m_layerItems.size())
        m_layerItems[r.layer - 1].push_back(id);
    else if (r.layer != 0 && !m_fault)
        m_fault = "layer code " + std::to_string(r.layer) + " names no layer of the file";
    return id;
}

// The units, the context and the tables.
void P21Writer::begin()
{
    m_started = true;
    m_mm = put("(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.))");
    const long radian = put("(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.))");
    m_context = put("(GEOMETRIC_REPRESENTATION_CONTEXT(2)GLOBAL_UNIT_ASSIGNED_CONTEXT((" +
                    ref(m_mm) + "," + ref(radian) + "))REPRESENTATION_CONTEXT('2D','drawing'))");

    using T = TableType;
    const auto table = [&](T type) -> const std::vector<TableRecord>& {
        return m_tables[int(type) - 1];
    };
    for (const TableRecord& record : table(T::PredefinedColour)) {
        const std::string name = std::get<Predefined_Colour_StructDF>(record).name;
        if (!m_predefinedColours.contains(name))
            m_predefinedColours[name] = put("DRAUGHTING_PRE_DEFINED_COLOUR('" + name + "')");
    }
    for (const TableRecord& record : table(T::UserColour)) {
        const auto& c = std::get<Userdefined_Colour_StructDF>(record);
        m_userColours.push_back(put("COLOUR_RGB(''," + number(c.red / 255.0, false) + "," +
                                    number(c.green / 255.0, false) + "," +
                                    number(c.blue / 255.0, false) + ")"));
    }
    for (const TableRecord& record : table(T::PredefinedLinetype))
        m_predefinedFonts.push_back(put("DRAUGHTING_PRE_DEFINED_CURVE_FONT(" +
                                        text(std::get<Predefined_Linetype_StructDF>(record).name) +
                                        ")"));
    for (const TableRecord& record : table(T::UserLinetype)) {
        const auto& l = std::get<Userdefined_Linetype_StructDF>(record);
        std::string patterns;
        for (int i = 0; i < l.segment; i += 2) {
            const double gap = i + 1 < l.segment ? l.pitch[i + 1] : 0;
            patterns += (i > 0 ? "," : "") +
                        ref(put("CURVE_STYLE_FONT_PATTERN(" + number(l.pitch[i], true) + "," +
                                number(gap, true) + ")"));
        }
        m_userFonts.push_back(put("CURVE_STYLE_FONT(" + text(l.name) + ",(" + patterns + "))"));
    }
    for (const TableRecord& record : table(T::LineWidth))
        m_widths.push_back(put("LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(" +
                               number(std::get<Line_Width_StructDF>(record).width, true) + ")," +
                               ref(m_mm) + ")"));
    if (!table(T::TextFont).empty())
        m_externalSource = put("EXTERNAL_SOURCE(IDENTIFIER('SXF'))");
    for (const TableRecord& record : table(T::TextFont))
        m_textFonts.push_back(put("EXTERNALLY_DEFINED_TEXT_FONT(" +
                                  text(std::get<Text_Font_StructDF>(record).name) + "," +
                                  ref(m_externalSource) + ")"));
    m_layerItems.resize(table(T::Layer).size());
}

// The record of the assembly whose features were written last.
void P21Writer::finishAssembly()
{
    if (!m_current)
        return;
    std::string items;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        items += (i > 0 ? "," : "") + ref(m_items[i]);
    if (const auto* figure = std::get_if<Sfigorg_StructDF>(&*m_current)) {
        const std::string name =
            std::string(p21::namePrefix) + std::to_string(figure->flag) + "_" + figure->name;
        const long representation =
            put("DRAUGHTING_SUBFIGURE_REPRESENTATION(" + text(name.c_str()) + ",(" + items + ")," +
                ref(m_context) + ")");
        m_figureMaps[figure->name] =
            put("REPRESENTATION_MAP(" + axis(0, 0, 0) + "," + ref(representation) + ")");
    } else if (const auto* s = std::get_if<Sheet_StructDF>(&*m_current)) {
        const long drawing =
            put("DRAWING_SHEET_REVISION(" + text(s->name) + ",(" + items + ")," + ref(m_context) +
                ",'" + std::string(p21::namePrefix) + std::to_string(s->sheet_type) + "_" +
                std::to_string(s->orient) + "')");
        const long box = put("PLANAR_BOX(''," + number(s->width, true) + "," +
                             number(s->height, true) + "," + axis(0, 0, 0) + ")");
        put("PRESENTATION_SIZE(" + ref(drawing) + "," + ref(box) + ")");
    }
    m_current.reset();
    m_items.clear();
}

std::optional<std::string> P21Writer::write(std::string& out)
{
    if (!m_started)
        begin();
    finishAssembly();
    using T = TableType;
    const auto& layers = m_tables[int(T::Layer) - 1];
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& layer = std::get<Layer_StructDF>(layers[i]);
        std::string items;
        for (std::size_t k = 0; k < m_layerItems[i].size(); ++k)
            items += (k > 0 ? "," : "") + ref(m_layerItems[i][k]);
        const long assignment =
            put("PRESENTATION_LAYER_ASSIGNMENT(" + text(layer.name) + ",'',(" + items + "))");
        if (layer.flag != 1)
            put("INVISIBILITY((" + ref(assignment) + "))");
    }
    out = std::move(m_text);
    m_text.clear();
    return takeFault();
}

} // namespace sxf
