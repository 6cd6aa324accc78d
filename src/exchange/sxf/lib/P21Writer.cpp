/*
 * Turns table, assembly and feature records into the instances of a Part 21 file, numbered as they
 * are written and gathered in m_text. Tables are only stored until the first addAssembly, or write
 * if there is none, makes begin write them and so fix which instance each colour, line type,
 * width, font and layer code means. Features are written at once by addFeature and their ids
 * collected; the assembly that holds them is written after them, when the next assembly or write
 * calls finishAssembly. So the order is tables, then each assembly followed by its features, then
 * write once. Writing goes on past a fault: the first one is kept in m_fault and handed out by the
 * public call during which it arose.
 */
#include "exchange/sxf/lib/P21Writer.h"

#include "exchange/sxf/lib/P21Syntax.h"
#include "exchange/sxf/lib/RecordFields.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

namespace sxf {

namespace {

// Records give angles in degrees; the instances carry them in radians, the plane angle unit begin
// declares.
constexpr double radiansPerDegree = std::numbers::pi / 180;

std::string ref(long id)
{
    return "#" + std::to_string(id);
}

// Nothing is escaped here, so this serves fixed names and digits without apostrophes; texts that
// come from records go through text().
std::string quoted(std::string_view ascii)
{
    return "'" + std::string(ascii) + "'";
}

} // namespace

// Tells why a record cannot be written, or nothing when none of these checks stops it. It writes
// nothing and leaves the writer's state alone. The checks are made at compile time by the fields a
// record type has, so a new type with a base_point or point_count is covered without a change
// here.
std::optional<std::string> P21Writer::refusal(const FeatureRecord& record)
{
    return std::visit(
        [](const auto& r) -> std::optional<std::string> {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, Sfigloc_StructDF>) {
                if (r.ratio_x == 0 || r.ratio_y == 0)
                    return "a figure placed at scale 0";
            }
            // textItem divides the base point into a row and a column and uses the direction as an
            // index, both without checks of its own: base point 10 would give row 3 of a table of
            // three. These ranges must hold before a text gets there.
            if constexpr (requires { r.base_point; }) {
                // A record with a text_flag of 0 shows no text, so its base point and direction
                // may hold anything; a type without the flag is taken to show its text.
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
    // Moving from an optional leaves it engaged with an emptied string, so the reset is what makes
    // the next call start without a fault.
    auto fault = std::move(m_fault);
    m_fault.reset();
    return fault;
}

void P21Writer::setFault(std::string message)
{
    // The first fault wins: later ones are often consequences of it, and the caller gets one
    // message per call.
    if (!m_fault)
        m_fault = std::move(message);
}

std::optional<std::string> P21Writer::addTable(const TableRecord& record)
{
    // begin has written the tables by then and the codes are settled; a later record would get no
    // instance and no code.
    if (m_started)
        return "the tables come before the assemblies in the Part 21 form";
    // The record's place in the variant picks its list, and begin and write look lists up by
    // TableType less 1, so the variant's order and the enum's values must stay in step.
    m_tables[record.index()].push_back(record);
    return std::nullopt;
}

// Closes the previous assembly before opening this one, so a fault found while writing the
// previous assembly, or the tables, is returned from here and not from the call that brought the
// record.
std::optional<std::string> P21Writer::addAssembly(const AssemblyRecord& record)
{
    if (!m_started)
        begin();
    // Must come before m_current is replaced: it writes the old assembly from m_current and the
    // ids gathered since. On the first call there is none and it does nothing.
    finishAssembly();
    m_current = record;
    return takeFault();
}

// A whole circle or ellipse is trimmed to one counter-clockwise turn. Defined ahead of
// addFeature, whose generic lambda uses it: clang emits no instance of a member template
// defined after such a use, and the library would not link.
template <class R> long P21Writer::segment(const R& r)
{
    // A composite curve is made of trimmed pieces with a start and an end, which a bare circle or
    // ellipse lacks. From 0 to 360 degrees with direction 0 gives the parameters 0 and 2 pi and
    // the sense .T.; the other kinds are used as curve() gives them.
    if constexpr (std::is_same_v<R, Circle_StructDF>)
        return trimmed(curve(r), 0, 360, 0, true);
    else if constexpr (std::is_same_v<R, Ellipse_StructDF>)
        return trimmed(curve(r), 0, 360, 0, true);
    else
        return curve(r);
}

// A composite curve's features are the bare geometry of its segments, which
// take the curve's style.
std::optional<std::string> P21Writer::addFeature(const FeatureRecord& record)
{
    if (m_current && std::holds_alternative<Ccurve_Org_StructDF>(*m_current)) {
        const long geometry = std::visit(
            [&](const auto& r) -> long {
                // What may be a segment is decided by which record types have a curve() overload,
                // so adding an overload also admits that type here. The 0 stands for the types
                // that have none.
                if constexpr (requires { this->curve(r); })
                    return segment(r);
                return 0;
            },
            record);
        if (!geometry)
            return "a composite curve is made of lines, polylines, circles, arcs, ellipses, "
                   "splines and clothoids only";
        m_segments.push_back(geometry);
        return takeFault();
    }
    // An id of 0 means the feature wrote no item, as for a placement of an unknown figure; it is
    // kept out of the assembly's list and the fault is returned below.
    if (const long id = std::visit([&](const auto& r) { return feature(r); }, record))
        m_items.push_back(id);
    return takeFault();
}

// Appends one instance and returns its id, the last id plus 10. The text is complete before the
// number is taken, so instances written while building an argument come first and have lower ids:
// an axis follows its point and its direction in the file.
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

// Part 21 wants the partial entities of a complex instance in alphabetical order, so callers may
// give them in any order. Whole strings are compared, arguments included, which still sorts names
// rightly: "(" comes before "_", so TEXT_STYLE( goes ahead of TEXT_STYLE_WITH_SPACING(.
long P21Writer::complex(std::vector<std::string> parts)
{
    std::sort(parts.begin(), parts.end());
    std::string text = "(";
    for (const std::string& part : parts)
        text += part;
    return put(text + ")");
}

// Formats a real, with length choosing between the two number forms shared with the SFC syntax.
std::string P21Writer::number(double value, bool length)
{
    std::string out;
    if (length)
        sfc::appendLength(out, value);
    else
        sfc::appendReal(out, value);
    // A Part 21 real must have a decimal point, or it reads as an integer: "25" becomes "25.".
    if (out.find('.') == std::string::npos)
        out += '.';
    return out;
}

// A text that cannot be converted becomes an empty string, so that the instance around it stays
// well formed while the fault waits for takeFault.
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
    return ref(put("CARTESIAN_POINT(' ',(" + number(x, true) + "," + number(y, true) + "))"));
}

std::string P21Writer::direction(double x, double y)
{
    return ref(put("DIRECTION(' ',(" + number(x, false) + "," + number(y, false) + "))"));
}

// The angle becomes the unit vector (cos, sin) of the placement's x axis; 90 degrees points it
// along y.
std::string P21Writer::axis(double x, double y, double angleDegrees)
{
    const double a = angleDegrees * radiansPerDegree;
    return axisTowards(x, y, std::cos(a), std::sin(a));
}

std::string P21Writer::axisTowards(double x, double y, double dx, double dy)
{
    // The point and the direction are written in statements of their own because the operands of +
    // may be evaluated in either order; inside one expression their ids could differ between
    // compilers.
    const std::string origin = point(x, y);
    const double length = std::hypot(dx, dy);
    // A direction needs a length above 0, so a zero vector falls back to the x axis; otherwise (3,
    // 4) becomes (0.6, 0.8).
    const std::string d = length > 0 ? direction(dx / length, dy / length) : direction(1, 0);
    return ref(put("AXIS2_PLACEMENT_2D(' '," + origin + "," + d + ")"));
}

// Colours 1 to 8 are the schema's predefined colours, 9 to 16 RGB colours
// named after SXF's names for them.
long P21Writer::predefinedColour(int code)
{
    // The code must be 1 to 16, as it indexes the colour table. The id is recorded as it is
    // written, so colour() finds it next time and writes no second instance.
    const std::string_view name = sfc::predefinedColourName(code);
    if (code <= p21::schemaColours)
        return m_predefinedColours[code] =
                   put("DRAUGHTING_PRE_DEFINED_COLOUR(" + quoted(name) + ")");
    // SXF's 0 to 255 becomes 0 to 1: code 9, {192, 0, 128}, is written as about 0.753, 0 and
    // 0.502.
    const auto& rgb = p21::predefinedColourRgb[code - 1];
    return m_predefinedColours[code] =
               put("COLOUR_RGB(" + quoted(std::string(p21::namePrefix) + std::string(name)) + "," +
                   number(rgb[0] / 255.0, false) + "," + number(rgb[1] / 255.0, false) + "," +
                   number(rgb[2] / 255.0, false) + ")");
}

// Writes line type 1 to 15 by its schema name and records it for curveFont, which checks the range
// first.
long P21Writer::predefinedFont(int code)
{
    return m_predefinedFonts[code] = put("DRAUGHTING_PRE_DEFINED_CURVE_FONT(" +
                                         quoted(p21::predefinedLinetypes[code - 1]) + ")");
}

// A predefined colour, line type or width that the file's tables lack is
// written where it is first used, all but the code a style without a usable
// colour or curve font reads as, which is written back as none.
std::string P21Writer::colour(int code)
{
    // Asked first, so that code 1 refers to the table's black when the file has one and turns into
    // "$" only when it has not.
    if (const auto found = m_predefinedColours.find(code); found != m_predefinedColours.end())
        return ref(found->second);
    if (code == p21::unstyledCode)
        return "$";
    if (code >= 1 && code <= 16)
        return ref(predefinedColour(code));
    // User colours count on from 17 in table order: 17 is m_userColours[0]. For a smaller code the
    // subtraction wraps to a huge number, but the test of the code comes first.
    const std::size_t index = std::size_t(code - p21::firstUserColour);
    if (code >= p21::firstUserColour && index < m_userColours.size())
        return ref(m_userColours[index]);
    // The "$" keeps the instance well formed; the fault makes the call report the bad code.
    setFault("colour code " + std::to_string(code) + " names no colour of the file");
    return "$";
}

// Works as colour() does, with one gap in the codes: predefined line types end at 15 and user ones
// begin at 17, so 16 is a fault.
std::string P21Writer::curveFont(int code)
{
    if (const auto found = m_predefinedFonts.find(code); found != m_predefinedFonts.end())
        return ref(found->second);
    if (code == p21::unstyledCode)
        return "$";
    if (code >= 1 && std::size_t(code) <= std::size(p21::predefinedLinetypes))
        return ref(predefinedFont(code));
    const std::size_t index = std::size_t(code - p21::firstUserLinetype);
    if (code >= p21::firstUserLinetype && index < m_userFonts.size())
        return ref(m_userFonts[index]);
    setFault("line type code " + std::to_string(code) + " names no line type of the file");
    return "$";
}

// The width as CURVE_STYLE takes it: a reference to a table's measure or a measure written in
// place. Code 10 lies between the predefined and the user widths and is a fault.
std::string P21Writer::width(int code)
{
    if (const auto found = m_predefinedWidths.find(code); found != m_predefinedWidths.end())
        return ref(found->second);
    // Unlike a colour or line type, a predefined width the tables lack needs no instance: code 4
    // becomes POSITIVE_LENGTH_MEASURE(0.35) inside the style.
    if (code >= 1 && code <= int(std::size(p21::predefinedWidths)))
        return "POSITIVE_LENGTH_MEASURE(" + number(p21::predefinedWidths[code - 1], false) + ")";
    const std::size_t index = std::size_t(code - p21::firstUserWidth);
    if (code >= p21::firstUserWidth && index < m_userWidths.size())
        return ref(m_userWidths[index]);
    setFault("line width code " + std::to_string(code) + " names no width of the file");
    return "$";
}

// One CURVE_STYLE serves each combination of the three codes. Reusing it is right because the
// tables are fixed once begin has run, so a code keeps its meaning for the rest of the file.
long P21Writer::curveStyleEntity(int colourCode, int type, int widthCode)
{
    const Style key{colourCode, type, widthCode};
    if (const auto found = m_curveStyles.find(key); found != m_curveStyles.end())
        return found->second;
    // Each of these may write an instance; separate statements keep their order, and so the ids,
    // the same everywhere.
    const std::string font = curveFont(type);
    const std::string size = width(widthCode);
    const long style = put("CURVE_STYLE(' '," + font + "," + size + "," + colour(colourCode) + ")");
    m_curveStyles.emplace(key, style);
    return style;
}

// Wraps the shared style in an assignment, which is what an occurrence refers to. It has its own
// cache under the same key, since hatching uses the bare CURVE_STYLE and may have written it
// without an assignment.
std::string P21Writer::curveStyle(int colourCode, int type, int widthCode)
{
    const Style key{colourCode, type, widthCode};
    if (const auto found = m_curveAssignments.find(key); found != m_curveAssignments.end())
        return found->second;
    const long style = curveStyleEntity(colourCode, type, widthCode);
    const std::string assignment = ref(put("PRESENTATION_STYLE_ASSIGNMENT((" + ref(style) + "))"));
    m_curveAssignments.emplace(key, assignment);
    return assignment;
}

// The colour of a symbol, or the null style of one without.
std::string P21Writer::symbolStyle(std::optional<int> colourCode)
{
    // The optional itself is the key, so the style of symbols without a colour is cached next to
    // the coloured ones.
    if (const auto found = m_symbols.find(colourCode); found != m_symbols.end())
        return found->second;
    // The null style is a typed value written inside the assignment, whereas a symbol style is an
    // instance and is referred to.
    std::string style = "NULL_STYLE(.NULL.)";
    if (colourCode) {
        const long symbolColour = put("SYMBOL_COLOUR(" + colour(*colourCode) + ")");
        style = ref(put("SYMBOL_STYLE(' '," + ref(symbolColour) + ")"));
    }
    return m_symbols[colourCode] = ref(put("PRESENTATION_STYLE_ASSIGNMENT((" + style + "))"));
}

// The one source that external symbols, hatches and text fonts share, written at first use; 0
// means not written yet.
long P21Writer::externalSource()
{
    if (!m_externalSource)
        m_externalSource = put("EXTERNAL_SOURCE(IDENTIFIER('SXF'))");
    return m_externalSource;
}

// Notes an item for its layer; the assignment itself is written by write, when the lists are
// complete. Layers count from 1 in table order, 0 puts the item on no layer, and any other code is
// a fault.
void P21Writer::onLayer(int layer, long id)
{
    if (layer >= 1 && std::size_t(layer) <= m_layerItems.size())
        m_layerItems[layer - 1].push_back(id);
    else if (layer != 0)
        setFault("layer code " + std::to_string(layer) + " names no layer of the file");
}

long P21Writer::item(int layer, const std::string& styles, std::vector<std::string> kinds,
                     long target, std::string_view name)
{
    // The parts that annotation occurrences share join those the caller gave for its kind; complex
    // sorts the mixture. styles may be several references parted by commas, as it goes inside a
    // list.
    kinds.insert(kinds.end(),
                 {"ANNOTATION_OCCURRENCE()", "DRAUGHTING_ANNOTATION_OCCURRENCE()",
                  "GEOMETRIC_REPRESENTATION_ITEM()", "REPRESENTATION_ITEM(" + quoted(name) + ")",
                  "STYLED_ITEM((" + styles + ")," + ref(target) + ")"});
    const long id = complex(std::move(kinds));
    onLayer(layer, id);
    return id;
}

// Trims basis between two parameters: angles in degrees, turned into radians, or lengths, left as
// they are and written in the length form. Direction 0 gives the sense .T. and other values .F.:
// an arc from 90 to 180 with direction 0 runs from about 1.571 to 3.142 with .T..
long P21Writer::trimmed(long basis, double start, double end, int direction, bool angles)
{
    const double k = angles ? radiansPerDegree : 1;
    return put("TRIMMED_CURVE(' '," + ref(basis) + ",(PARAMETER_VALUE(" +
               number(start * k, !angles) + ")),(PARAMETER_VALUE(" + number(end * k, !angles) +
               "))," + (direction == 0 ? ".T." : ".F.") + ",.PARAMETER.)");
}

// The line from start to end, on a line through base.
long P21Writer::lineThrough(double baseX, double baseY, double startX, double startY, double endX,
                            double endY)
{
    // The base must lie on the line through start and end, since the LINE is laid through it. When
    // it equals the start exactly, one point instance serves as both.
    const std::string base = point(baseX, baseY);
    const std::string start = baseX == startX && baseY == startY ? base : point(startX, startY);
    const std::string end = point(endX, endY);
    const double dx = endX - startX;
    const double dy = endY - startY;
    const double length = std::hypot(dx, dy);
    // A line of no length has no direction of its own; it gets the x axis and a vector of length
    // 1, so that LINE is still defined, while the trimming points keep both ends in one place.
    const std::string d = direction(length > 0 ? dx / length : 1, length > 0 ? dy / length : 0);
    const long vector = put("VECTOR(' '," + d + "," + number(length > 0 ? length : 1, true) + ")");
    const long line = put("LINE(' '," + base + "," + ref(vector) + ")");
    // Trimmed by its end points and not by parameters, so the vector's length does not decide
    // where the line ends.
    return put("TRIMMED_CURVE(' '," + ref(line) + ",(" + start + "),(" + end +
               "),.T.,.CARTESIAN.)");
}

// Takes as many points as both lists have: of lists of 3 and 2, the first 2 are used.
long P21Writer::polyline(const std::vector<double>& xs, const std::vector<double>& ys)
{
    std::string points;
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
        points += (i > 0 ? "," : "") + point(xs[i], ys[i]);
    return put("POLYLINE(' ',(" + points + "))");
}

// The placement is not turned, so that trimming angles count from the x axis of the drawing.
long P21Writer::circle(double x, double y, double radius)
{
    return put("CIRCLE(' '," + axis(x, y, 0) + "," + number(radius, true) + ")");
}

// The rotation goes into the placement, so the parameters of an elliptic arc count from the turned
// axis and need no correction for it.
long P21Writer::ellipse(double x, double y, double rx, double ry, double rotation)
{
    return put("ELLIPSE(' '," + axis(x, y, rotation) + "," + number(rx, true) + "," +
               number(ry, true) + ")");
}

long P21Writer::arc(double x, double y, double radius, double start, double end, int direction)
{
    return trimmed(circle(x, y, radius), start, end, direction, true);
}

// The start doubles as the base, so the line takes two points and not three.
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
    return ellipse(r.center_x, r.center_y, r.radius_x, r.radius_y, r.rotation_angle);
}

// The angles are passed as parameters of the ellipse in its own turned placement, with degrees
// made radians by trimmed().
long P21Writer::curve(const Ellipse_Arc_StructDF& r)
{
    return trimmed(ellipse(r.center_x, r.center_y, r.radius_x, r.radius_y, r.rotation_angle),
                   r.start_angle, r.end_angle, r.direction, true);
}

// One Bezier curve of all the control points, each three after the first a
// segment; a closed spline's curve is marked closed.
long P21Writer::curve(const Spline_StructDF& r)
{
    // Seven control points make two cubic segments, the fourth point ending one and beginning the
    // next. The degree is fixed at 3.
    std::string points;
    for (std::size_t i = 0; i < r.xs.size() && i < r.ys.size(); ++i)
        points += (i > 0 ? "," : "") + point(r.xs[i], r.ys[i]);
    // An open_close of 0 means closed.
    return put("BEZIER_CURVE(' ',3,(" + points + "),.UNSPECIFIED.," +
               (r.open_close == 0 ? ".T." : ".F.") + ",.F.)");
}

// A clothoid is trimmed by arc lengths; its sense is its turn, as an arc's.
long P21Writer::curve(const Clothoid_StructDF& r)
{
    const long clothoid = put("CLOTHOID(' '," + axis(r.base_x, r.base_y, r.angle) + "," +
                              number(r.parameter, true) + ")");
    // The last argument keeps the two lengths from being scaled as if they were degrees.
    return trimmed(clothoid, r.start_length, r.end_length, r.direction, false);
}

// Where and how large a symbol or figure is drawn: its origin, turned axis and two scales. Shared
// by symbols and figure placements.
long P21Writer::symbolTarget(double x, double y, double angle, double scaleX, double scaleY)
{
    return put("SYMBOL_TARGET(' '," + axis(x, y, angle) + "," + number(scaleX, false) + "," +
               number(scaleY, false) + ")");
}

// Places a definition, already written, by a target and makes the styled occurrence; without a
// colour the occurrence gets the null style.
long P21Writer::symbol(int layer, const std::string& definition, double x, double y, double angle,
                       double scaleX, double scaleY, std::optional<int> colourCode)
{
    const long target = symbolTarget(x, y, angle, scaleX, scaleY);
    const long symbol = put("DEFINED_SYMBOL(' '," + definition + "," + ref(target) + ")");
    return item(layer, symbolStyle(colourCode), {"ANNOTATION_SYMBOL_OCCURRENCE()"}, symbol);
}

long P21Writer::feature(const Point_Marker_StructDF& r)
{
    // A marker code outside the list is written as its digits: 2 gives 'circle', 9 gives '9'.
    const long definition = put("PRE_DEFINED_POINT_MARKER_SYMBOL(" +
                                quoted(p21::symbolName(p21::markerNames, r.marker_code)) + ")");
    return symbol(r.layer, ref(definition), r.x, r.y, r.angle, r.scale, r.scale, r.color);
}

long P21Writer::feature(const Externally_Defined_Symbol_StructDF& r)
{
    const long definition = put("EXTERNALLY_DEFINED_SYMBOL(IDENTIFIER(" + text(r.name) + ")," +
                                ref(externalSource()) + ")");
    // A color_flag of 0 means the symbol keeps its own colours, so r.color is not looked at, not
    // even to find a bad code in it.
    return symbol(r.layer, ref(definition), r.start_x, r.start_y, r.rotate_angle, r.scale, r.scale,
                  r.color_flag != 0 ? std::optional<int>(r.color) : std::nullopt);
}

// The file places a text by the left end of its row's line: the SFC anchor
// moves along the text's up direction to it. The literal is named by its row
// and column; its alignment is that of the line.
long P21Writer::textItem(int layer, const Text_StructDF& r)
{
    // Base point 6 is row 1 and column 2, so the literal is named "$$SXF_middleline right". Both
    // this and the direction rely on the ranges refusal() checks.
    const int row = (r.base_point - 1) / 3;
    const double offsets[] = {r.height / 2, -r.height / 2, -r.height};
    // The text's up direction is (-sin a, cos a): straight up at 0 degrees, to the left at 90.
    const double a = r.angle * radiansPerDegree;
    const double x = r.text_x - std::sin(a) * offsets[row];
    const double y = r.text_y + std::cos(a) * offsets[row];
    const std::string placement = axis(x, y, r.angle);
    std::string font = "$";
    // Font codes count from 1 in the order of the text font table. 0 and -1 mean no font and stay
    // "$"; other codes outside the table are a fault.
    if (r.font >= 1 && std::size_t(r.font) <= m_textFonts.size())
        font = ref(m_textFonts[r.font - 1]);
    else if (r.font != 0 && r.font != -1)
        setFault("font code " + std::to_string(r.font) + " names no font of the file");
    const long extent =
        put("PLANAR_EXTENT(' '," + number(r.width, true) + "," + number(r.height, true) + ")");
    const std::string column(p21::textColumns[(r.base_point - 1) % 3]);
    const long literal =
        put("TEXT_LITERAL_WITH_EXTENT(" +
            quoted(std::string(p21::namePrefix) + std::string(p21::textRows[row]) + " " + column) +
            "," + text(r.text) + "," + placement + "," + quoted("baseline " + column) + ",." +
            std::string(p21::textPaths[r.direction - 1]) + ".," + font + "," + ref(extent) + ")");
    // Unlike curve and symbol styles, a text's style is written anew for each text, since it holds
    // the text's own size, slant, angle and spacing.
    const long appearance = put("TEXT_STYLE_FOR_DEFINED_FONT(" + colour(r.color) + ")");
    const long style =
        complex({"TEXT_STYLE(' '," + ref(appearance) + ")",
                 "TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(" + number(r.height, true) +
                     "),BOX_WIDTH(" + number(r.width, true) + "),BOX_SLANT_ANGLE(" +
                     number(r.slant * radiansPerDegree, false) + "),BOX_ROTATE_ANGLE(" +
                     number(a, false) + ")))",
                 "TEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(" + number(r.spacing, true) + "))"});
    const long assignment = put("PRESENTATION_STYLE_ASSIGNMENT((" + ref(style) + "))");
    return item(layer, ref(assignment), {"ANNOTATION_TEXT_OCCURRENCE()"}, literal);
}

long P21Writer::feature(const Text_StructDF& r)
{
    return textItem(r.layer, r);
}

// A placement is a mapped item of the figure's map through a symbol target,
// in an occurrence on its layer, or on the placements' own layer.
long P21Writer::feature(const Sfigloc_StructDF& r)
{
    // A figure enters this map when finishAssembly writes it, that is, once the next assembly
    // begins. So a figure must come before the assemblies that place it, and one that places
    // itself ends here too.
    const auto map = m_figureMaps.find(r.name);
    if (map == m_figureMaps.end()) {
        setFault("a placement of a figure the file does not hold");
        return 0;
    }
    const long target = symbolTarget(r.x, r.y, r.angle, r.ratio_x, r.ratio_y);
    const long mapped = complex({"ANNOTATION_SYMBOL()", "GEOMETRIC_REPRESENTATION_ITEM()",
                                 "MAPPED_ITEM(" + ref(map->second) + "," + ref(target) + ")",
                                 "REPRESENTATION_ITEM(' ')"});
    // Written at the first placement and shared by the later ones.
    if (!m_nullStyle)
        m_nullStyle = put("PRESENTATION_STYLE_ASSIGNMENT((NULL_STYLE(.NULL.)))");
    const long id =
        item(r.layer, ref(m_nullStyle),
             {"ANNOTATION_SUBFIGURE_OCCURRENCE()", "ANNOTATION_SYMBOL_OCCURRENCE()"}, mapped);
    // item() puts layer 0 on no list, so such placements are gathered here and write gives them
    // their own layer.
    if (r.layer == 0)
        m_placementLayerItems.push_back(id);
    return id;
}

// The title block: a list of its texts and numbers in record order, each
// named by its position.
long P21Writer::feature(const Attribute_StructDF& r)
{
    std::string items;
    p21::NumberedFields entries{
        [&](int n, const int* number, const char(*field)[SXFTextFieldSize]) {
            const std::string name = "'" + std::to_string(n) + "'";
            const long entry =
                number ? put("VALUE_REPRESENTATION_ITEM(" + name + ",COUNT_MEASURE(" +
                             std::to_string(*number) + "))")
                       : put("DESCRIPTIVE_REPRESENTATION_ITEM(" + name + "," + text(*field) + ")");
            items += (items.empty() ? "#" : ",#") + std::to_string(entry);
        }};
    // The field walker takes a record it may change; this visitor hands the fields on as pointers
    // to const and changes nothing, which makes the cast harmless.
    fields::fields(const_cast<Attribute_StructDF&>(r), entries);
    return put("COMPOUND_REPRESENTATION_ITEM('" + std::string(p21::namePrefix) +
               std::string(p21::attributeName) + "',LIST_REPRESENTATION_ITEM((" + items + ")))");
}

// An area bounded by composite curves, given by their numbers: their
// instances may not be written yet, so their places are kept.
long P21Writer::fill(int layer, const std::string& fillStyles, int outline,
                     const std::vector<int>& inner)
{
    // fillStyles is a list of references, as a hatching has one for each family of lines.
    const long style = put("FILL_AREA_STYLE(' ',(" + fillStyles + "))");
    const long assignment = put("PRESENTATION_STYLE_ASSIGNMENT((" + ref(style) + "))");
    // The number is taken by hand because put() needs the whole text at once. Until the closing
    // "));" is appended nothing else may be written: a put() in between would land inside this
    // unfinished instance.
    m_id += 10;
    const long area = m_id;
    m_text += "#" + std::to_string(area) + "=ANNOTATION_FILL_AREA(' ',(";
    for (std::size_t i = 0; i <= inner.size(); ++i) {
        if (i > 0)
            m_text += ',';
        // Keeps the offset where the reference belongs and the curve's number, the outline first
        // and then the inner curves. m_text only grows, so the offset stays right until write
        // fills it in.
        m_curveRefs.emplace_back(m_text.size(), i == 0 ? outline : inner[i - 1]);
    }
    m_text += "));\r\n";
    // The occurrence needs a target point, for which the origin is used; it is written after the
    // area is closed.
    const std::string target = point(0, 0);
    return item(layer, ref(assignment), {"ANNOTATION_FILL_AREA_OCCURRENCE(" + target + ")"}, area);
}

long P21Writer::feature(const Fill_area_style_colour_StructDF& r)
{
    const long style = put("FILL_AREA_STYLE_COLOUR(' '," + colour(r.color) + ")");
    return fill(r.layer, ref(style), r.outline_curve, r.inner_curves);
}

long P21Writer::feature(const Externally_Defined_Hatch_StructDF& r)
{
    const long style = put("EXTERNALLY_DEFINED_HATCH_STYLE(IDENTIFIER(" + text(r.name) + ")," +
                           ref(externalSource()) + ")");
    return fill(r.layer, ref(style), r.outline_curve, r.inner_curves);
}

// Each family of lines: its curve style, the step to the next line (across
// the lines, its length the spacing), its start point and its angle.
long P21Writer::feature(const Fill_area_style_hatching_StructDF& r)
{
    std::string styles;
    // A record holds at most four families of lines, so a larger line_count does not read past its
    // arrays.
    for (int i = 0; i < r.line_count && i < 4; ++i) {
        const long style = curveStyleEntity(r.line_colors[i], r.line_types[i], r.line_widths[i]);
        const double a = r.angles[i] * radiansPerDegree;
        // At right angles to the lines: for lines at 0 degrees spaced 5 apart, the step is (0, 1)
        // with length 5.
        const long step = put("VECTOR(' '," + direction(-std::sin(a), std::cos(a)) + "," +
                              number(r.spacings[i], true) + ")");
        const long repeat = put("ONE_DIRECTION_REPEAT_FACTOR(' '," + ref(step) + ")");
        const std::string start = point(r.start_xs[i], r.start_ys[i]);
        // The same point is both the pattern's reference point and the start of its first line.
        styles += (i > 0 ? "," : "") +
                  ref(put("FILL_AREA_STYLE_HATCHING(' '," + ref(style) + "," + ref(repeat) + "," +
                          start + "," + start + "," + number(a, false) + ")"));
    }
    return fill(r.layer, styles, r.outline_curve, r.inner_curves);
}

long P21Writer::feature(const Fill_area_style_tiles_Struct& r)
{
    // Writes one of the two steps between tiles, a length along an angle in degrees.
    const auto vector = [&](double step, double angle) {
        const double a = angle * radiansPerDegree;
        return ref(put("VECTOR(' '," + direction(std::cos(a), std::sin(a)) + "," +
                       number(step, true) + ")"));
    };
    // Named separately so that the two vectors are written in this order.
    const std::string first = vector(r.x_step, r.x_angle);
    const std::string second = vector(r.y_step, r.y_angle);
    const long repeat = put("TWO_DIRECTION_REPEAT_FACTOR(' '," + first + "," + second + ")");
    const long definition = put("EXTERNALLY_DEFINED_SYMBOL(IDENTIFIER(" + text(r.name) + ")," +
                                ref(externalSource()) + ")");
    // The variable hides the method of the same name, hence this->. Layer 0, because the tile
    // belongs to the fill style and it is the filled area that lies on a layer.
    const long symbol = this->symbol(0, ref(definition), r.origin_x, r.origin_y, r.symbol_angle,
                                     r.scale_x, r.scale_y, r.color);
    const long tile = put("FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE(' '," + ref(symbol) + ")");
    const long style = put("FILL_AREA_STYLE_TILES(' '," + ref(repeat) + ",(" + ref(tile) + "),1.)");
    return fill(r.layer, ref(style), r.outline_curve, r.inner_curves);
}

// The units, the context and the tables, in table order. Predefined line
// types and widths are known by their names and values; every other width
// counts as a user width.
void P21Writer::begin()
{
    // Set first, as from here on addTable refuses records.
    m_started = true;
    // The units come before the tables because line widths refer to the millimetre; the context is
    // what figures and sheets refer to later.
    m_mm = complex({"LENGTH_UNIT()", "NAMED_UNIT(*)", "SI_UNIT(.MILLI.,.METRE.)"});
    const long radian = complex({"NAMED_UNIT(*)", "PLANE_ANGLE_UNIT()", "SI_UNIT($,.RADIAN.)"});
    m_context = complex({"GEOMETRIC_REPRESENTATION_CONTEXT(2)",
                         "GLOBAL_UNIT_ASSIGNED_CONTEXT((" + ref(m_mm) + "," + ref(radian) + "))",
                         "REPRESENTATION_CONTEXT(' ','2D')"});

    using T = TableType;
    // TableType counts from 1, the lists from 0.
    const auto table = [&](T type) -> const std::vector<TableRecord>& {
        return m_tables[int(type) - 1];
    };
    for (const TableRecord& record : table(T::PredefinedColour)) {
        const int code =
            sfc::predefinedColourCode(std::get<Predefined_Colour_StructDF>(record).name);
        // A name that is no predefined colour has no code and is passed over; a repeated one keeps
        // its first instance.
        if (code != 0 && !m_predefinedColours.contains(code))
            predefinedColour(code);
    }
    for (const TableRecord& record : table(T::UserColour)) {
        const auto& c = std::get<Userdefined_Colour_StructDF>(record);
        // The order of these pushes is what gives the user codes: the first record becomes colour
        // 17.
        m_userColours.push_back(put("COLOUR_RGB(' '," + number(c.red / 255.0, false) + "," +
                                    number(c.green / 255.0, false) + "," +
                                    number(c.blue / 255.0, false) + ")"));
    }
    for (const TableRecord& record : table(T::PredefinedLinetype)) {
        const char* name = std::get<Predefined_Linetype_StructDF>(record).name;
        const long id = put("DRAUGHTING_PRE_DEFINED_CURVE_FONT(" + text(name) + ")");
        // A font with an unknown name is still written but has no code to refer to it by. emplace
        // keeps the first instance when a name comes twice.
        if (const int code = p21::codeOfName(p21::predefinedLinetypes, name))
            m_predefinedFonts.emplace(code, id);
    }
    for (const TableRecord& record : table(T::UserLinetype)) {
        const auto& l = std::get<Userdefined_Linetype_StructDF>(record);
        std::string patterns;
        // Pitches go in pairs of a dash and the gap after it. An odd last dash gets a gap of 0:
        // three pitches 6, 2, 1 give the patterns (6, 2) and (1, 0).
        for (int i = 0; i < l.segment; i += 2) {
            const double gap = i + 1 < l.segment ? l.pitch[i + 1] : 0;
            patterns += (i > 0 ? "," : "") +
                        ref(put("CURVE_STYLE_FONT_PATTERN(" + number(l.pitch[i], true) + "," +
                                number(gap, true) + ")"));
        }
        m_userFonts.push_back(put("CURVE_STYLE_FONT(" + text(l.name) + ",(" + patterns + "))"));
    }
    for (const TableRecord& record : table(T::LineWidth)) {
        const double w = std::get<Line_Width_StructDF>(record).width;
        const long id = put("LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(" + number(w, true) +
                            ")," + ref(m_mm) + ")");
        // Widths are compared exactly: 0.25 is code 3, while the first width not in the list, say
        // 0.3, becomes code 11. A predefined width takes up no user code, so it does not shift
        // those after it.
        const auto* predefined =
            std::find(std::begin(p21::predefinedWidths), std::end(p21::predefinedWidths), w);
        if (predefined != std::end(p21::predefinedWidths))
            m_predefinedWidths.emplace(1 + int(predefined - std::begin(p21::predefinedWidths)), id);
        else
            m_userWidths.push_back(id);
    }
    for (const TableRecord& record : table(T::TextFont))
        m_textFonts.push_back(put("EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER(" +
                                  text(std::get<Text_Font_StructDF>(record).name) + ")," +
                                  ref(externalSource()) + ")"));
    // One list for each layer record, which is also how onLayer knows the codes that exist.
    m_layerItems.resize(table(T::Layer).size());
}

// A composite curve of the geometry of its features; its style is on an
// occurrence that no list holds, invisible when the curve is not stroked.
void P21Writer::finishCurve(const Ccurve_Org_StructDF& c)
{
    // The segments were written by addFeature, in the order they are to be joined.
    std::string segments;
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        segments +=
            (i > 0 ? "," : "") +
            ref(put("COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.," + ref(m_segments[i]) + ")"));
    const std::string style = curveStyle(c.color, c.type, c.line_width);
    const long curve = put("COMPOSITE_CURVE('" + std::string(p21::namePrefix) +
                           std::string(p21::compositeCurveName) + "',(" + segments + "),.F.)");
    // An area names a curve by its place in this list, counting from 1, so each composite curve
    // must be added once and in file order.
    m_curves.push_back(curve);
    const long occurrence = item(0, style, {"ANNOTATION_CURVE_OCCURRENCE()"}, curve);
    // A flag of 1 leaves the curve visible.
    if (c.flag != 1)
        put("INVISIBILITY((" + ref(occurrence) + "))");
}

// The record of the assembly whose features were written last: a figure
// named by its kind, with its origin and the map that places it, or the sheet
// named by its size, on its paper, with the drawing's title.
void P21Writer::finishAssembly()
{
    // Nothing to close before the first assembly.
    if (!m_current)
        return;
    std::string items;
    // Each item ends with a comma because the figure's origin or the sheet's box always follows;
    // an assembly without items still gives a proper list.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        items += ref(m_items[i]) + ",";
    if (const auto* figure = std::get_if<Sfigorg_StructDF>(&*m_current)) {
        // The kind indexes the prefixes, so a flag outside 1 to 4 is brought to the nearest: 0 is
        // written as kind 1, 7 as kind 4.
        const int kind = std::clamp(figure->flag, 1, int(std::size(p21::figurePrefixes)));
        const std::string name = std::string(p21::namePrefix) +
                                 std::string(p21::figurePrefixes[kind - 1]) + figure->name;
        const std::string origin = axis(0, 0, 0);
        const long representation =
            put("DRAUGHTING_SUBFIGURE_REPRESENTATION(" + text(name.c_str()) + ",(" + items +
                origin + ")," + ref(m_context) + ")");
        // Keyed by the name without its prefix, as placements give it. The map and the figure
        // share one origin. A later figure of the same name replaces this one for the placements
        // that follow it.
        m_figureMaps[figure->name] =
            put("SYMBOL_REPRESENTATION_MAP(" + origin + "," + ref(representation) + ")");
    } else if (const auto* s = std::get_if<Sheet_StructDF>(&*m_current)) {
        const long box = put("PLANAR_BOX(' '," + number(s->width, true) + "," +
                             number(s->height, true) + "," + axis(0, 0, 0) + ")");
        std::string size = "FREE";
        // Type 3 with an orient of 1 is "A3_horizontal"; a type outside 0 to 4 stays "FREE", its
        // size given by the box.
        if (s->sheet_type >= 0 && s->sheet_type < int(std::size(p21::sheetSizes)))
            size = "A" + std::to_string(s->sheet_type) +
                   (s->orient == 0 ? "_vertical" : "_horizontal");
        const long sheet = put("DRAWING_SHEET_REVISION(" + quoted(size) + ",(" + items + ref(box) +
                               ")," + ref(m_context) + ",'01')");
        put("PRESENTATION_SIZE(" + ref(sheet) + "," + ref(box) + ")");
        const long drawing = put("DRAWING_DEFINITION('01',$)");
        const long revision = put("DRAUGHTING_DRAWING_REVISION('01'," + ref(drawing) + ",$)");
        put("DRAWING_SHEET_REVISION_USAGE(" + ref(sheet) + "," + ref(revision) + ",'1')");
        put("DRAUGHTING_TITLE((" + ref(revision) + "),'JAPANESE'," + text(s->name) + ")");
    } else if (const auto* curve = std::get_if<Ccurve_Org_StructDF>(&*m_current)) {
        finishCurve(*curve);
    }
    // The next assembly must start empty, or it would also list this one's items.
    m_current.reset();
    m_items.clear();
    m_segments.clear();
}

// Closes the last assembly, writes the layers and fills in the areas' curves. out is filled even
// when a fault is returned, so the result has to be looked at. The writer is spent afterwards:
// m_text is emptied while the caches still hold ids of the instances in it.
std::optional<std::string> P21Writer::write(std::string& out)
{
    // A file without assemblies still gets its units and tables.
    if (!m_started)
        begin();
    finishAssembly();
    if (!m_placementLayerItems.empty()) {
        std::string items;
        for (std::size_t k = 0; k < m_placementLayerItems.size(); ++k)
            items += (k > 0 ? "," : "") + ref(m_placementLayerItems[k]);
        put("PRESENTATION_LAYER_ASSIGNMENT(" + quoted(p21::placementLayer) + ",' ',(" + items +
            "))");
    }
    const auto& layers = m_tables[int(TableType::Layer) - 1];
    // m_layerItems has one list for each of these records, made by begin, so the same index serves
    // both. A layer without items is written with an empty list.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& layer = std::get<Layer_StructDF>(layers[i]);
        std::string items;
        for (std::size_t k = 0; k < m_layerItems[i].size(); ++k)
            items += (k > 0 ? "," : "") + ref(m_layerItems[i][k]);
        const long assignment =
            put("PRESENTATION_LAYER_ASSIGNMENT(" + text(layer.name) + ",' ',(" + items + "))");
        // A flag of 1 is a visible layer.
        if (layer.flag != 1)
            put("INVISIBILITY((" + ref(assignment) + "))");
    }
    // The areas' curves, now that all are written.
    out.clear();
    // Room for "#" and eleven digits for each reference; a guess to save growing, not a limit.
    out.reserve(m_text.size() + m_curveRefs.size() * 12);
    std::size_t done = 0;
    // The offsets rise, as areas note them while m_text grows, so one pass copies the text up to
    // each gap and puts the reference in. An area may therefore name a curve that is written after
    // it.
    for (const auto& [offset, number] : m_curveRefs) {
        out.append(m_text, done, offset - done);
        done = offset;
        if (number >= 1 && std::size_t(number) <= m_curves.size())
            out += ref(m_curves[number - 1]);
        else
            setFault("an area names composite curve " + std::to_string(number) +
                     ", which the file does not hold");
    }
    // What follows the last gap, or the whole text when no area was written.
    out.append(m_text, done);
    m_text.clear();
    return takeFault();
}

} // namespace sxf
