#include "exchange/sxf/lib/P21Writer.h"

#include "exchange/sxf/lib/P21Syntax.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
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
            if constexpr (std::is_same_v<R, Sfigloc_StructDF>) {
                if (r.ratio_x == 0 || r.ratio_y == 0)
                    return "a figure placed at scale 0";
            }
            if constexpr (requires { r.base_point; }) {
                const bool shown = [&] {
                    if constexpr (requires { r.text_flag; })
                        return r.text_flag != 0;
                    return true;
                }();
                if (shown && (r.base_point < 1 || r.base_point > 9))
                    return "base point " + std::to_string(r.base_point) + " out of range (1 to 9)";
                if (shown && (r.direction < 1 || r.direction > 4))
                    return "text direction " + std::to_string(r.direction) +
                           " out of range (1 to 4)";
            }
            if constexpr (requires { r.point_count; }) {
                if (r.point_count < 2)
                    return "a line of fewer than two points";
            }
            return std::nullopt;
        },
        record);
}

std::optional<std::string> P21Writer::takeFault()
{
    auto fault = std::move(m_fault);
    m_fault.reset();
    return fault;
}

void P21Writer::setFault(std::string message)
{
    if (!m_fault)
        m_fault = std::move(message);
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
    const bool inCurve = m_current && std::holds_alternative<Ccurve_Org_StructDF>(*m_current);
    const bool isCurve = std::visit(
        [](const auto& r) {
            return requires
            {
                r.line_width;
            }
            &&!requires
            {
                r.text_flag;
            };
        },
        record);
    if (inCurve && !isCurve)
        return "a composite curve is made of lines, polylines, circles, arcs, ellipses, splines "
               "and clothoids only";
    if (const long id = std::visit([&](const auto& r) { return feature(r); }, record)) {
        m_items.push_back(id);
        m_targets.push_back(m_lastTarget);
    }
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
        setFault("a text has no Unicode form");
        return "''";
    }
    return *quoted;
}

std::string P21Writer::point(double x, double y)
{
    return ref(put("CARTESIAN_POINT('',(" + number(x, true) + "," + number(y, true) + "))"));
}

std::string P21Writer::direction(double x, double y)
{
    return ref(put("DIRECTION('',(" + number(x, false) + "," + number(y, false) + "))"));
}

std::string P21Writer::axis(double x, double y, double angleDegrees)
{
    const std::string origin = point(x, y);
    const double a = angleDegrees * radiansPerDegree;
    const std::string d = direction(std::cos(a), std::sin(a));
    return ref(put("AXIS2_PLACEMENT_2D(''," + origin + "," + d + ")"));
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
    if (code != p21::unstyledCode)
        setFault("colour code " + std::to_string(code) + " names no colour of the file");
    return "$";
}

long P21Writer::curveStyleEntity(int colourCode, int type, int width)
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
    else if (type != p21::unstyledCode)
        setFault("line type code " + std::to_string(type) + " names no line type of the file");
    std::string size = "$";
    if (width >= 1 && width <= int(std::size(p21::predefinedWidths)))
        size = "POSITIVE_LENGTH_MEASURE(" + number(p21::predefinedWidths[width - 1], false) + ")";
    else if (width >= p21::firstUserWidth &&
             std::size_t(width - p21::firstUserWidth) < m_widths.size())
        size = ref(m_widths[width - p21::firstUserWidth]);
    else
        setFault("line width code " + std::to_string(width) + " names no width of the file");
    const long style = put("CURVE_STYLE(''," + font + "," + size + "," + colour(colourCode) + ")");
    m_curveStyles.emplace(key, style);
    return style;
}

std::string P21Writer::curveStyle(int colourCode, int type, int width)
{
    const Style key{colourCode, type, width};
    if (const auto found = m_curveAssignments.find(key); found != m_curveAssignments.end())
        return found->second;
    const long style = curveStyleEntity(colourCode, type, width);
    const std::string assignment = ref(put("PRESENTATION_STYLE_ASSIGNMENT((" + ref(style) + "))"));
    m_curveAssignments.emplace(key, assignment);
    return assignment;
}

long P21Writer::externalSource()
{
    if (!m_externalSource)
        m_externalSource = put("EXTERNAL_SOURCE(IDENTIFIER('SXF'))");
    return m_externalSource;
}

long P21Writer::item(int layer, const std::string& styles, std::vector<std::string> kinds,
                     long target, std::string_view name)
{
    kinds.insert(kinds.end(), {"ANNOTATION_OCCURRENCE()", "GEOMETRIC_REPRESENTATION_ITEM()",
                               "REPRESENTATION_ITEM('" + std::string(name) + "')",
                               "STYLED_ITEM((" + styles + ")," + ref(target) + ")"});
    std::sort(kinds.begin(), kinds.end());
    std::string text = "(";
    for (const std::string& kind : kinds)
        text += kind;
    const long id = put(text + ")");
    m_lastTarget = target;
    if (layer >= 1 && std::size_t(layer) <= m_layerItems.size())
        m_layerItems[layer - 1].push_back(id);
    else if (layer != 0)
        setFault("layer code " + std::to_string(layer) + " names no layer of the file");
    return id;
}

long P21Writer::trimmed(long basis, double start, double end, int direction, bool angles)
{
    const double k = angles ? radiansPerDegree : 1;
    return put("TRIMMED_CURVE(''," + ref(basis) + ",(PARAMETER_VALUE(" +
               number(start * k, !angles) + ")),(PARAMETER_VALUE(" + number(end * k, !angles) +
               "))," + (direction == 0 ? ".T." : ".F.") + ",.PARAMETER.)");
}

// The line from start to end, on a line through base.
long P21Writer::lineThrough(double baseX, double baseY, double startX, double startY, double endX,
                            double endY)
{
    const std::string base = point(baseX, baseY);
    const std::string start = baseX == startX && baseY == startY ? base : point(startX, startY);
    const std::string end = point(endX, endY);
    const double dx = endX - startX;
    const double dy = endY - startY;
    const double length = std::hypot(dx, dy);
    const std::string d = direction(length > 0 ? dx / length : 1, length > 0 ? dy / length : 0);
    const long vector = put("VECTOR(''," + d + "," + number(length > 0 ? length : 1, true) + ")");
    const long line = put("LINE(''," + base + "," + ref(vector) + ")");
    return put("TRIMMED_CURVE(''," + ref(line) + ",(" + start + "),(" + end + "),.T.,.CARTESIAN.)");
}

long P21Writer::polyline(const std::vector<double>& xs, const std::vector<double>& ys)
{
    std::string points;
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
        points += (i > 0 ? "," : "") + point(xs[i], ys[i]);
    return put("POLYLINE('',(" + points + "))");
}

long P21Writer::circle(double x, double y, double radius)
{
    return put("CIRCLE(''," + axis(x, y, 0) + "," + number(radius, true) + ")");
}

long P21Writer::arc(double x, double y, double radius, double start, double end, int direction)
{
    return trimmed(circle(x, y, radius), start, end, direction, true);
}

long P21Writer::curve(const Line_StructDF& r)
{
    return lineThrough(r.start_x, r.start_y, r.start_x, r.start_y, r.end_x, r.end_y);
}

long P21Writer::curve(const Polyline_StructDF& r)
{
    return polyline(r.xs, r.ys);
}

long P21Writer::curve(const Circle_StructDF& r)
{
    return circle(r.center_x, r.center_y, r.radius);
}

long P21Writer::curve(const Arc_StructDF& r)
{
    return arc(r.center_x, r.center_y, r.radius, r.start_angle, r.end_angle, r.direction);
}

long P21Writer::curve(const Ellipse_StructDF& r)
{
    return put("ELLIPSE(''," + axis(r.center_x, r.center_y, r.rotation_angle) + "," +
               number(r.radius_x, true) + "," + number(r.radius_y, true) + ")");
}

long P21Writer::curve(const Ellipse_Arc_StructDF& r)
{
    const long ellipse = put("ELLIPSE(''," + axis(r.center_x, r.center_y, r.rotation_angle) + "," +
                             number(r.radius_x, true) + "," + number(r.radius_y, true) + ")");
    return trimmed(ellipse, r.start_angle, r.end_angle, r.direction, true);
}

// Bezier segments of three points after the first, the last of fewer when
// the points run out; a closed spline runs back to its first point, and its
// last segment's transition is continuous.
long P21Writer::curve(const Spline_StructDF& r)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < r.xs.size() && i < r.ys.size(); ++i)
        order.push_back(i);
    if (r.open_close == 0 && !order.empty())
        order.push_back(0);
    std::vector<long> pieces;
    for (std::size_t first = 0; first + 1 < order.size(); first += 3) {
        const std::size_t last = std::min(first + 3, order.size() - 1);
        std::string points;
        for (std::size_t k = first; k <= last; ++k)
            points += (k > first ? "," : "") + point(r.xs[order[k]], r.ys[order[k]]);
        pieces.push_back(put("BEZIER_CURVE(''," + std::to_string(last - first) + ",(" + points +
                             "),.UNSPECIFIED.,.F.,.F.)"));
    }
    std::string segments;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const bool closing = i + 1 < pieces.size() || r.open_close == 0;
        segments += (i > 0 ? "," : "") + ref(put(std::string("COMPOSITE_CURVE_SEGMENT(") +
                                                 (closing ? ".CONTINUOUS." : ".DISCONTINUOUS.") +
                                                 ",.T.," + ref(pieces[i]) + ")"));
    }
    return put("COMPOSITE_CURVE('',(" + segments + "),.F.)");
}

// A clothoid is trimmed by arc lengths; its sense is its turn, as an arc's.
long P21Writer::curve(const Clothoid_StructDF& r)
{
    const long clothoid = put("CLOTHOID(''," + axis(r.base_x, r.base_y, r.angle) + "," +
                              number(r.parameter, true) + ")");
    return trimmed(clothoid, r.start_length, r.end_length, r.direction, false);
}

long P21Writer::symbol(int layer, const std::string& definition, double x, double y, double angle,
                       double scaleX, double scaleY, std::optional<int> colourCode,
                       std::vector<std::string> kinds, std::string_view name)
{
    const std::string placement = axis(x, y, angle);
    const long target = put("SYMBOL_TARGET(''," + placement + "," + number(scaleX, false) + "," +
                            number(scaleY, false) + ")");
    const long symbol =
        put("DEFINED_SYMBOL('" + std::string(name) + "'," + definition + "," + ref(target) + ")");
    std::string styles;
    if (colourCode) {
        const long symbolColour = put("SYMBOL_COLOUR(" + colour(*colourCode) + ")");
        const long style = put("SYMBOL_STYLE(''," + ref(symbolColour) + ")");
        styles = ref(put("PRESENTATION_STYLE_ASSIGNMENT((" + ref(style) + "))"));
    } else {
        styles = ref(put("PRESENTATION_STYLE_ASSIGNMENT(())"));
    }
    kinds.push_back("ANNOTATION_SYMBOL_OCCURRENCE()");
    return item(layer, styles, std::move(kinds), symbol);
}

long P21Writer::feature(const Point_Marker_StructDF& r)
{
    const long definition =
        put("PRE_DEFINED_POINT_MARKER_SYMBOL('" + std::to_string(r.marker_code) + "')");
    return symbol(r.layer, ref(definition), r.x, r.y, r.angle, r.scale, r.scale, r.color);
}

long P21Writer::feature(const Externally_Defined_Symbol_StructDF& r)
{
    const long definition =
        put("EXTERNALLY_DEFINED_SYMBOL(" + text(r.name) + "," + ref(externalSource()) + ")");
    return symbol(r.layer, ref(definition), r.start_x, r.start_y, r.rotate_angle, r.scale, r.scale,
                  r.color_flag != 0 ? std::optional<int>(r.color) : std::nullopt);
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
    else if (r.font != 0)
        setFault("font code " + std::to_string(r.font) + " names no font of the file");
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
    return item(r.layer, ref(assignment), {"ANNOTATION_TEXT_OCCURRENCE()"}, literal);
}

long P21Writer::feature(const Sfigloc_StructDF& r)
{
    const auto map = m_figureMaps.find(r.name);
    if (map == m_figureMaps.end()) {
        setFault("a placement of a figure the file does not hold");
        return 0;
    }
    const double a = r.angle * radiansPerDegree;
    const double k = r.ratio_y / r.ratio_x;
    const std::string axis1 = direction(std::cos(a), std::sin(a));
    // The second axis carries the ratio of the two scales in its length.
    const std::string axis2 = direction(-std::sin(a) * k, std::cos(a) * k);
    const std::string origin = point(r.x, r.y);
    const long target =
        put("CARTESIAN_TRANSFORMATION_OPERATOR_2D(''," + std::string("''") + "," + axis1 + "," +
            axis2 + "," + origin + "," + number(r.ratio_x, false) + ")");
    const long id = put("MAPPED_ITEM(''," + ref(map->second) + "," + ref(target) + ")");
    if (r.layer >= 1 && std::size_t(r.layer) <= m_layerItems.size())
        m_layerItems[r.layer - 1].push_back(id);
    else if (r.layer != 0)
        setFault("layer code " + std::to_string(r.layer) + " names no layer of the file");
    return id;
}

// The title block: a list of named texts and numbers.
long P21Writer::feature(const Attribute_StructDF& r)
{
    std::string items;
    for (const auto& [name, field] : p21::attributeTexts) {
        items +=
            (items.empty() ? "" : ",") + ref(put("DESCRIPTIVE_REPRESENTATION_ITEM('" +
                                                 std::string(name) + "'," + text(r.*field) + ")"));
    }
    for (const auto& [name, field] : p21::attributeNumbers)
        items += "," + ref(put("VALUE_REPRESENTATION_ITEM('" + std::string(name) +
                               "',COUNT_MEASURE(" + std::to_string(r.*field) + "))"));
    return put("COMPOUND_REPRESENTATION_ITEM('" + std::string(p21::namePrefix) +
               std::string(p21::attributeName) + "',LIST_REPRESENTATION_ITEM((" + items + ")))");
}

// The text of a dimension, label or balloon, in the record's colour.
template <class R> long P21Writer::dimensionText(const R& r)
{
    if (r.text_flag == 0)
        return 0;
    Text_StructDF t{};
    t.color = r.color;
    p21::eachTextField(r, t,
                       [](const auto& from, auto& to) { std::memcpy(&to, &from, sizeof to); });
    return feature(t);
}

long P21Writer::terminator(long annotated, std::string_view role, int colourCode, int code,
                           int position, double x, double y, double scale)
{
    const long definition = put("PRE_DEFINED_TERMINATOR_SYMBOL('" + std::to_string(code) + "')");
    std::vector<std::string> kinds = {"TERMINATOR_SYMBOL(" + ref(annotated) + ")"};
    if (role.empty())
        kinds.push_back("LEADER_TERMINATOR()");
    else
        kinds.push_back("DIMENSION_CURVE_TERMINATOR(." + std::string(role) + ".)");
    return symbol(0, ref(definition), x, y, 0, scale, scale, colourCode, std::move(kinds),
                  std::string(p21::namePrefix) + std::to_string(position));
}

long P21Writer::projection(const std::string& style, std::string_view role, double baseX,
                           double baseY, double startX, double startY, double endX, double endY)
{
    return item(0, style, {"ANNOTATION_CURVE_OCCURRENCE()", "PROJECTION_CURVE()"},
                lineThrough(baseX, baseY, startX, startY, endX, endY), role);
}

// A callout of the record's dimension curve (a line or a counter-clockwise
// arc) or leader, its support lines, arrows and text.
template <class R> long P21Writer::callout(const R& r, std::string_view kind)
{
    const std::string style = curveStyle(r.color, r.type, r.line_width);
    long dimensionCurve = 0;
    if constexpr (requires { r.dim_line_start_x; })
        dimensionCurve =
            item(0, style, {"ANNOTATION_CURVE_OCCURRENCE()", "DIMENSION_CURVE()"},
                 lineThrough(r.dim_line_start_x, r.dim_line_start_y, r.dim_line_start_x,
                             r.dim_line_start_y, r.dim_line_end_x, r.dim_line_end_y));
    else if constexpr (requires { r.start_angle; })
        dimensionCurve = item(0, style, {"ANNOTATION_CURVE_OCCURRENCE()", "DIMENSION_CURVE()"},
                              arc(r.center_x, r.center_y, r.radius, r.start_angle, r.end_angle, 0));
    else
        dimensionCurve = item(0, style, {"ANNOTATION_CURVE_OCCURRENCE()", "LEADER_CURVE()"},
                              polyline(r.xs, r.ys));
    std::vector<long> contents = {dimensionCurve};
    if constexpr (requires { r.support1_flag; }) {
        if (r.support1_flag != 0)
            contents.push_back(projection(style, "origin", r.support1_base_x, r.support1_base_y,
                                          r.support1_start_x, r.support1_start_y, r.support1_end_x,
                                          r.support1_end_y));
        if (r.support2_flag != 0)
            contents.push_back(projection(style, "target", r.support2_base_x, r.support2_base_y,
                                          r.support2_start_x, r.support2_start_y, r.support2_end_x,
                                          r.support2_end_y));
    }
    const auto arrow = [&](std::string_view role, int code, int position, double x, double y,
                           double scale) {
        if (code != 0 || position != 0 || x != 0 || y != 0 || scale != 0)
            contents.push_back(
                terminator(dimensionCurve, role, r.color, code, position, x, y, scale));
    };
    if constexpr (requires { r.arrow1_code; }) {
        arrow("ORIGIN", r.arrow1_code, r.arrow1_position, r.arrow1_x, r.arrow1_y, r.arrow1_scale);
        arrow("TARGET", r.arrow2_code, r.arrow2_position, r.arrow2_x, r.arrow2_y, r.arrow2_scale);
    } else if constexpr (requires { r.arrow_position; }) {
        arrow("ORIGIN", r.arrow_code, r.arrow_position, r.arrow_x, r.arrow_y, r.arrow_scale);
    } else {
        // A leader's arrow is at its first point.
        if (r.arrow_code != 0 || r.arrow_scale != 0)
            contents.push_back(terminator(dimensionCurve, "", r.color, r.arrow_code, 0, r.xs[0],
                                          r.ys[0], r.arrow_scale));
    }
    if constexpr (requires { r.center_x; })
        contents.push_back(item(0, style, {"ANNOTATION_CURVE_OCCURRENCE()"},
                                circle(r.center_x, r.center_y, r.radius)));
    if (const long text = dimensionText(r))
        contents.push_back(text);
    std::string list;
    for (const long id : contents)
        list += (list.empty() ? "" : ",") + ref(id);
    const long id = put(std::string(kind) + "('',(" + list + "))");
    if (r.layer >= 1 && std::size_t(r.layer) <= m_layerItems.size())
        m_layerItems[r.layer - 1].push_back(id);
    else if (r.layer != 0)
        setFault("layer code " + std::to_string(r.layer) + " names no layer of the file");
    return id;
}

long P21Writer::feature(const LinearDim_StructDF& r)
{
    return callout(r, "LINEAR_DIMENSION");
}

long P21Writer::feature(const RadiusDim_StructDF& r)
{
    return callout(r, "RADIUS_DIMENSION");
}

long P21Writer::feature(const DiameterDim_StructDF& r)
{
    return callout(r, "DIAMETER_DIMENSION");
}

long P21Writer::feature(const AngularDim_StructDF& r)
{
    return callout(r, "ANGULAR_DIMENSION");
}

long P21Writer::feature(const CurveDim_StructDF& r)
{
    return callout(r, "CURVE_DIMENSION");
}

long P21Writer::feature(const Label_StructDF& r)
{
    return callout(r, "LEADER_DIRECTED_CALLOUT");
}

long P21Writer::feature(const Balloon_StructDF& r)
{
    return callout(r, "LEADER_DIRECTED_CALLOUT");
}

// An area bounded by composite curves, given by their numbers: their
// instances may not be written yet, so their places are kept.
long P21Writer::fill(int layer, const std::string& fillStyles, int outline,
                     const std::vector<int>& inner)
{
    const long style = put("FILL_AREA_STYLE('',(" + fillStyles + "))");
    const long assignment = put("PRESENTATION_STYLE_ASSIGNMENT((" + ref(style) + "))");
    m_id += 10;
    const long area = m_id;
    m_text += "#" + std::to_string(area) + "=ANNOTATION_FILL_AREA('',(";
    for (std::size_t i = 0; i <= inner.size(); ++i) {
        if (i > 0)
            m_text += ',';
        m_curveRefs.emplace_back(m_text.size(), i == 0 ? outline : inner[i - 1]);
    }
    m_text += "));\r\n";
    const std::string target = point(0, 0);
    return item(layer, ref(assignment), {"ANNOTATION_FILL_AREA_OCCURRENCE(" + target + ")"}, area);
}

long P21Writer::feature(const Fill_area_style_colour_StructDF& r)
{
    const long style = put("FILL_AREA_STYLE_COLOUR(''," + colour(r.color) + ")");
    return fill(r.layer, ref(style), r.outline_curve, r.inner_curves);
}

long P21Writer::feature(const Externally_Defined_Hatch_StructDF& r)
{
    const long style =
        put("EXTERNALLY_DEFINED_HATCH_STYLE(" + text(r.name) + "," + ref(externalSource()) + ")");
    return fill(r.layer, ref(style), r.outline_curve, r.inner_curves);
}

// Each family of lines: its curve style, the step to the next line (across
// the lines, its length the spacing), its start point and its angle.
long P21Writer::feature(const Fill_area_style_hatching_StructDF& r)
{
    std::string styles;
    for (int i = 0; i < r.line_count && i < 4; ++i) {
        const long style = curveStyleEntity(r.line_colors[i], r.line_types[i], r.line_widths[i]);
        const double a = r.angles[i] * radiansPerDegree;
        const long step = put("VECTOR(''," + direction(-std::sin(a), std::cos(a)) + "," +
                              number(r.spacings[i], true) + ")");
        const long repeat = put("ONE_DIRECTION_REPEAT_FACTOR(''," + ref(step) + ")");
        const std::string start = point(r.start_xs[i], r.start_ys[i]);
        styles += (i > 0 ? "," : "") +
                  ref(put("FILL_AREA_STYLE_HATCHING(''," + ref(style) + "," + ref(repeat) + "," +
                          start + "," + start + "," + number(a, false) + ")"));
    }
    return fill(r.layer, styles, r.outline_curve, r.inner_curves);
}

long P21Writer::feature(const Fill_area_style_tiles_Struct& r)
{
    const auto vector = [&](double step, double angle) {
        const double a = angle * radiansPerDegree;
        return ref(put("VECTOR(''," + direction(std::cos(a), std::sin(a)) + "," +
                       number(step, true) + ")"));
    };
    const std::string first = vector(r.x_step, r.x_angle);
    const std::string second = vector(r.y_step, r.y_angle);
    const long repeat = put("TWO_DIRECTION_REPEAT_FACTOR(''," + first + "," + second + ")");
    const long definition =
        put("EXTERNALLY_DEFINED_SYMBOL(" + text(r.name) + "," + ref(externalSource()) + ")");
    const long symbol = this->symbol(0, ref(definition), r.origin_x, r.origin_y, r.symbol_angle,
                                     r.scale_x, r.scale_y, r.color);
    const long tile = put("FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE(''," + ref(symbol) + ")");
    const long style = put("FILL_AREA_STYLE_TILES(''," + ref(repeat) + ",(" + ref(tile) + "),1.)");
    return fill(r.layer, ref(style), r.outline_curve, r.inner_curves);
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
    for (const TableRecord& record : table(T::TextFont))
        m_textFonts.push_back(put("EXTERNALLY_DEFINED_TEXT_FONT(" +
                                  text(std::get<Text_Font_StructDF>(record).name) + "," +
                                  ref(externalSource()) + ")"));
    m_layerItems.resize(table(T::Layer).size());
}

// A composite curve of the curves of its features, each of which keeps its own
// style; the curve's own style is on an occurrence that is invisible when the
// curve is not stroked.
void P21Writer::finishCurve(const Ccurve_Org_StructDF& c)
{
    std::string segments;
    for (std::size_t i = 0; i < m_targets.size(); ++i)
        segments += (i > 0 ? "," : "") +
                    ref(put("COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.," + ref(m_targets[i]) + ")"));
    const std::string style = curveStyle(c.color, c.type, c.line_width);
    const long curve = put("COMPOSITE_CURVE('" + std::string(p21::namePrefix) +
                           std::string(p21::compositeCurveName) + "',(" + segments + "),.U.)");
    m_curves.push_back(curve);
    const long occurrence = item(0, style, {"ANNOTATION_CURVE_OCCURRENCE()"}, curve);
    if (c.flag != 1)
        put("INVISIBILITY((" + ref(occurrence) + "))");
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
    } else if (const auto* curve = std::get_if<Ccurve_Org_StructDF>(&*m_current))
        finishCurve(*curve);
    m_current.reset();
    m_items.clear();
    m_targets.clear();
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
    // The areas' curves, now that all are written.
    out.clear();
    out.reserve(m_text.size() + m_curveRefs.size() * 12);
    std::size_t done = 0;
    for (const auto& [offset, number] : m_curveRefs) {
        out.append(m_text, done, offset - done);
        done = offset;
        if (number >= 1 && std::size_t(number) <= m_curves.size())
            out += ref(m_curves[number - 1]);
        else
            setFault("an area names composite curve " + std::to_string(number) +
                     ", which the file does not hold");
    }
    out.append(m_text, done);
    m_text.clear();
    return takeFault();
}

} // namespace sxf
