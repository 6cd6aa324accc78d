/*
 * Turns dimension, label and balloon records into callout instances. Each feature overload hands
 * its record and an entity name to callout, which tests at compile time which fields the record
 * has and so chooses the curve, support lines, arrows and circle to write. Every part is put first
 * and answers its instance id; the callout that lists those ids comes last, so references point
 * only backwards. The ids also carry the link between parts: an arrow needs the id of the curve it
 * ends, and a dimension's text is listed by two callouts.
 */
#include "exchange/sxf/lib/P21Syntax.h"
#include "exchange/sxf/lib/P21Writer.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace sxf {

namespace {

std::string reference(long id)
{
    return "#" + std::to_string(id);
}

// Where an arrow at (x, y) points when it points outward: away from the
// dimension's other end, or along its arc away from the arc. Nothing when the
// end it is at cannot be told.
template <class R>
std::optional<std::pair<double, double>> outwardAtArrow(const R& r, double x, double y)
{
    // The branch is picked by the fields of the record type, so a type lacking them still
    // compiles. The result is a direction only; its length is not normalised.
    if constexpr (requires { r.dim_line_start_x; }) {
        const double toStart = std::hypot(x - r.dim_line_start_x, y - r.dim_line_start_y);
        const double toEnd = std::hypot(x - r.dim_line_end_x, y - r.dim_line_end_y);
        // An arrow equally far from both ends, such as one at the middle of the line, belongs to
        // neither, so no direction is answered.
        if (std::abs(toStart - toEnd) < 1e-6)
            return std::nullopt;
        // For a line from (0, 0) to (10, 0), an arrow at (0, 0) gives sign 1 and (-10, 0); one at
        // (10, 0) gives sign -1 and (10, 0). Both point off the line.
        const double sign = toStart < toEnd ? 1 : -1;
        return std::pair(sign * (r.dim_line_start_x - r.dim_line_end_x),
                         sign * (r.dim_line_start_y - r.dim_line_end_y));
    } else if constexpr (requires { r.start_angle; }) {
        // The record's angles are in degrees, the trigonometric functions take radians.
        const double first = r.start_angle * std::numbers::pi / 180;
        const double second = r.end_angle * std::numbers::pi / 180;
        const auto at = [&](double t) {
            return std::hypot(x - (r.center_x + r.radius * std::cos(t)),
                              y - (r.center_y + r.radius * std::sin(t)));
        };
        if (std::abs(at(first) - at(second)) < 1e-6)
            return std::nullopt;
        // The tangent at the start of a counterclockwise arc, taken backwards: at 0 degrees it is
        // (0, -1), away from the arc.
        if (at(first) < at(second))
            return std::pair(std::sin(first), -std::cos(first));
        // The tangent at the end, taken forwards: at 90 degrees it is (-1, 0), on past the arc.
        return std::pair(-std::sin(second), std::cos(second));
    } else {
        // Leaders come here only for the sake of compiling; callout works out their direction from
        // their points.
        return std::nullopt;
    }
}

} // namespace

// The text of a dimension, label or balloon, in the record's colour.
template <class R> long P21Writer::dimensionText(const R& r)
{
    // 0 stands for no text. It cannot be mistaken for an instance, as these are numbered from 10.
    if (r.text_flag == 0)
        return 0;
    Text_StructDF t{};
    t.color = r.color;
    // The size copied is that of the target field, so each pair of fields must have the same
    // layout. Copying bytes also serves arrays, which cannot be assigned.
    p21::eachTextField(r, t,
                       [](const auto& from, auto& to) { std::memcpy(&to, &from, sizeof to); });
    return textItem(r.layer, t);
}

// An arrow at (x, y) of the curve annotated: its axis points outward (along
// out) for position 1, inward for 2. A position of neither, or an arrow whose
// outward direction is not known, is named by its position as our older
// files name it.
long P21Writer::terminator(long annotated, std::string_view role, int which, int colourCode,
                           int code, int position, double x, double y, double outX, double outY,
                           double scale)
{
    std::string symbolName = " ";
    double dx = position == 2 ? -outX : outX;
    double dy = position == 2 ? -outY : outY;
    // Comparing with exactly 0 is enough, because callout passes literal zeros when the direction
    // is unknown. The axis then becomes (1, 0), as a zero vector has no direction.
    if ((position != 1 && position != 2) || (outX == 0 && outY == 0)) {
        symbolName = std::string(p21::namePrefix) + std::to_string(position);
        dx = 1;
        dy = 0;
    }
    const long definition =
        put("PRE_DEFINED_TERMINATOR_SYMBOL('" + p21::symbolName(p21::arrowNames, code) + "')");
    const long target = put("SYMBOL_TARGET(' '," + axisTowards(x, y, dx, dy) + "," +
                            number(scale, false) + "," + number(scale, false) + ")");
    const long symbol = put("DEFINED_SYMBOL('" + symbolName + "'," + reference(definition) + "," +
                            reference(target) + ")");
    std::vector<std::string> kinds = {"ANNOTATION_SYMBOL_OCCURRENCE()",
                                      "TERMINATOR_SYMBOL(" + reference(annotated) + ")"};
    std::string name = " ";
    // An empty role marks a leader's arrow, which keeps the blank name; a dimension's arrow is
    // numbered by which, as in $$SXF_arw_1.
    if (role.empty()) {
        kinds.push_back("LEADER_TERMINATOR()");
    } else {
        kinds.push_back("DIMENSION_CURVE_TERMINATOR(." + std::string(role) + ".)");
        name = "$$SXF_arw_" + std::to_string(which);
    }
    // Layer 0 keeps the arrow off every layer.
    return item(0, symbolStyle(colourCode), std::move(kinds), symbol, name);
}

long P21Writer::projection(const std::string& style, int which, double baseX, double baseY,
                           double startX, double startY, double endX, double endY)
{
    return item(0, style, {"ANNOTATION_CURVE_OCCURRENCE()", "PROJECTION_CURVE()"},
                lineThrough(baseX, baseY, startX, startY, endX, endY),
                "$$SXF_prj_" + std::to_string(which));
}

// A callout of the record's dimension curve (a line, or an arc counter-
// clockwise) or leader, its support lines, arrows and text; only the curve and
// the text are on the record's layer. A dimension's text is also the text of
// the structured callout tied to it.
template <class R> long P21Writer::callout(const R& r, std::string_view kind)
{
    const std::string style = curveStyle(r.color, r.type, r.line_width);
    const bool leader = kind == "LEADER_DIRECTED_CALLOUT";
    long curve = 0;
    // Exactly one of the three branches is compiled for a record type. The curve comes before
    // everything else because the arrows refer to its id.
    if constexpr (requires { r.dim_line_start_x; })
        curve = item(r.layer, style, {"ANNOTATION_CURVE_OCCURRENCE()", "DIMENSION_CURVE()"},
                     lineThrough(r.dim_line_start_x, r.dim_line_start_y, r.dim_line_start_x,
                                 r.dim_line_start_y, r.dim_line_end_x, r.dim_line_end_y));
    else if constexpr (requires { r.start_angle; })
        curve = item(r.layer, style, {"ANNOTATION_CURVE_OCCURRENCE()", "DIMENSION_CURVE()"},
                     arc(r.center_x, r.center_y, r.radius, r.start_angle, r.end_angle, 0));
    else
        curve = item(r.layer, style, {"ANNOTATION_CURVE_OCCURRENCE()", "LEADER_CURVE()"},
                     polyline(r.xs, r.ys));
    std::vector<long> contents = {curve};
    if constexpr (requires { r.support1_flag; }) {
        if (r.support1_flag != 0)
            contents.push_back(projection(style, 1, r.support1_base_x, r.support1_base_y,
                                          r.support1_start_x, r.support1_start_y, r.support1_end_x,
                                          r.support1_end_y));
        if (r.support2_flag != 0)
            contents.push_back(projection(style, 2, r.support2_base_x, r.support2_base_y,
                                          r.support2_start_x, r.support2_start_y, r.support2_end_x,
                                          r.support2_end_y));
    }
    const auto arrow = [&](std::string_view role, int which, int code, int position, double x,
                           double y, double scale) {
        // Only an arrow with all five values zero counts as absent. Code 0 with scale 1, for
        // example, is still written.
        if (code == 0 && position == 0 && x == 0 && y == 0 && scale == 0)
            return;
        // An unknown direction becomes (0, 0), which makes terminator fall back to naming the
        // symbol by its position.
        const auto out = outwardAtArrow(r, x, y).value_or(std::pair(0.0, 0.0));
        contents.push_back(terminator(curve, role, which, r.color, code, position, x, y, out.first,
                                      out.second, scale));
    };
    if constexpr (requires { r.arrow1_code; }) {
        arrow("ORIGIN", 1, r.arrow1_code, r.arrow1_position, r.arrow1_x, r.arrow1_y,
              r.arrow1_scale);
        arrow("TARGET", 2, r.arrow2_code, r.arrow2_position, r.arrow2_x, r.arrow2_y,
              r.arrow2_scale);
    } else if constexpr (requires { r.arrow_position; }) {
        // A radius's one arrow is at the end on the circle.
        arrow("TARGET", 1, r.arrow_code, r.arrow_position, r.arrow_x, r.arrow_y, r.arrow_scale);
    } else {
        // A leader's arrow is at its first point, pointing away from the
        // second.
        if (r.arrow_code != 0 || r.arrow_scale != 0)
            contents.push_back(terminator(curve, "", 1, r.color, r.arrow_code, 1, r.xs[0], r.ys[0],
                                          r.xs[0] - r.xs[1], r.ys[0] - r.ys[1], r.arrow_scale));
    }
    // A record with a centre but no angles has a full circle to show besides its dimension line or
    // leader.
    if constexpr (
        requires { r.center_x; } && !requires { r.start_angle; })
        contents.push_back(item(0, style, {"ANNOTATION_CURVE_OCCURRENCE()"},
                                circle(r.center_x, r.center_y, r.radius)));
    const long text = dimensionText(r);
    if (text)
        contents.push_back(text);
    std::string list;
    // Joins the ids in the order written, for example #50,#90,#130, with the curve first.
    for (const long id : contents)
        list += (list.empty() ? "" : ",") + reference(id);
    std::vector<std::string> parts = {"DRAUGHTING_CALLOUT((" + list + "))", "DRAUGHTING_ELEMENTS()",
                                      "GEOMETRIC_REPRESENTATION_ITEM()", std::string(kind) + "()",
                                      "REPRESENTATION_ITEM(' ')"};
    // Leaders do without this part. It can be appended at the end although its name sorts early,
    // since complex takes care of the name order.
    if (!leader)
        parts.push_back("DIMENSION_CURVE_DIRECTED_CALLOUT()");
    const long id = complex(std::move(parts));
    // Without text there is nothing to structure, so neither the second callout nor the
    // relationship is written. With it, the same text instance is listed in both callouts rather
    // than written twice.
    if (!leader && text) {
        const long structured =
            complex({"DRAUGHTING_CALLOUT((" + reference(text) + "))", "DRAUGHTING_ELEMENTS()",
                     "GEOMETRIC_REPRESENTATION_ITEM()", "REPRESENTATION_ITEM(' ')",
                     "STRUCTURED_DIMENSION_CALLOUT()"});
        put("DIMENSION_CALLOUT_RELATIONSHIP('primary',' '," + reference(id) + "," +
            reference(structured) + ")");
    }
    // The id is that of the main callout, not of the structured one, though that was written
    // later.
    return id;
}

// The name passed becomes a partial entity of the callout as it stands, so it must be spelled as
// the schema has it.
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

// This name is also what callout compares to recognise a leader, so changing it here alone would
// turn the label into a dimension callout.
long P21Writer::feature(const Label_StructDF& r)
{
    return callout(r, "LEADER_DIRECTED_CALLOUT");
}

// Shares the label's entity name; any difference in the result comes from the fields of the two
// record types.
long P21Writer::feature(const Balloon_StructDF& r)
{
    return callout(r, "LEADER_DIRECTED_CALLOUT");
}

} // namespace sxf
