/*
 * Turns a drawing callout, with the annotation curves, symbols and text it refers to, into one
 * dimension, label or balloon record. A caller finds the callout with calloutIn, gets its kind
 * from calloutKind and hands both to calloutOf, which walks the contents that calloutContents
 * picks out. The walk only gathers the curve, support lines, arrows, circle and text into locals,
 * because an arrow's position may depend on a curve listed after it. Once the walk is over,
 * missing text, layer and arrow positions are worked out, and a generic lambda copies the result
 * into the struct chosen by kind.
 */
#include "exchange/sxf/lib/P21Parser.h"

#include "exchange/sxf/lib/P21Numbers.h"
#include "exchange/sxf/lib/Reader.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace sxf {

using p21::asLength;

namespace {

// The 1 or 2 that ends a name such as "$$SXF_prj_2" or "$$SXF_arw_1", or 0.
int numberedRole(std::string_view name, std::string_view stem)
{
    // The exact length matters: "$$SXF_prj_12" starts with the stem and ends in 2, but is one
    // character too long, so it gives 0 and not 2.
    if (!name.starts_with(stem) || name.size() != stem.size() + 1)
        return 0;
    const char last = name.back();
    return last == '1' || last == '2' ? last - '0' : 0;
}

// An arrow points outward, away from the dimension line (position 1), or
// inward (2): its direction against the outward one at its end.
int arrowPosition(double dx, double dy, double outX, double outY)
{
    // The sign of the dot product decides. With outward (-10, 0), an arrow along (-1, 0) gives 10
    // and position 1, and one along (1, 0) gives -10 and position 2. A product of zero, as from an
    // outward direction of (0, 0), counts as outward.
    return dx * outX + dy * outY < 0 ? 2 : 1;
}

} // namespace

// An instance may be made of several parts, so the order of calloutKinds settles which kind wins
// when more than one matches.
std::optional<std::string_view> P21Parser::calloutKind(const Instance& item)
{
    for (const std::string_view kind : calloutKinds) {
        if (part(item, kind))
            return kind;
    }
    return std::nullopt;
}

// Accepts the callout itself or a STYLED_ITEM whose last parameter refers to one, and gives null
// for anything else. The result may be the address of the argument, so the caller has to keep that
// instance alive while using it.
const P21Parser::Instance* P21Parser::calloutIn(const Instance& item) const
{
    if (calloutKind(item))
        return &item;
    const p21::Part* styled = part(item, "STYLED_ITEM");
    if (!styled || styled->params.empty() || styled->params.back().type != Value::Type::Ref)
        return nullptr;
    const Instance* target = instance(styled->params.back().ref);
    return target && calloutKind(*target) ? target : nullptr;
}

// Files of this form give a callout's contents to its DRAUGHTING_CALLOUT part;
// our older files to its kind's own entity, after a name.
std::span<const p21::Value> P21Parser::calloutContents(const Instance& callout,
                                                       std::string_view kind) const
{
    // The contents are the last parameter whatever comes before them. A DRAUGHTING_CALLOUT part
    // with no parameters does not count, and the lookup falls through to the kind's own entity.
    if (const p21::Part* d = part(callout, "DRAUGHTING_CALLOUT"); d && !d->params.empty())
        return list(d->params.back(), callout.id);
    return list(params(callout, kind, 2)[1], callout.id);
}

// The line a projection curve lies on passes through its base point.
std::pair<double, double> P21Parser::lineBase(const Instance& curve) const
{
    const p21::Part* trimmed = part(curve, "TRIMMED_CURVE");
    // The second parameter of a trimmed curve is the curve it was cut from, and only that one has
    // a base point. A curve that is not trimmed, or is not cut from a LINE, gives the origin.
    if (!trimmed || trimmed->params.size() < 2)
        return {0, 0};
    const Instance& basis = deref(trimmed->params[1], curve.id, "");
    if (!part(basis, "LINE"))
        return {0, 0};
    return point(params(basis, "LINE", 3)[1], basis.id);
}

// A dimension, label or balloon from its callout's contents: the dimension
// curve or leader gives the style and the line or arc, the projection curves
// the support lines, the terminators the arrows, and the text occurrence the
// text (else the text of the structured callout tied to the dimension). Only
// the curve and the text are on a layer in files of this form.
std::optional<FeatureRecord> P21Parser::calloutOf(const Instance& item, std::string_view kind,
                                                  int layer) const
{
    const long id = item.id;
    // One end's terminator. Slot 0 of the arrows array is position number 1 or the origin end,
    // slot 1 is number 2 or the target end. While found is false the other fields keep their
    // defaults, and fill reports position 0.
    struct Arrow {
        bool found = false;
        int code = 0, position = 0;
        double x = 0, y = 0, scale = 0;
        double dx = 1, dy = 0; // where the arrow points
    };
    // One support line in slot order, first then second. The flag stays 0 when the callout has no
    // such line, and the zeros beside it are then copied out as they are.
    struct Support {
        int flag = 0;
        double base[2] = {}, start[2] = {}, end[2] = {};
    };
    std::optional<FeatureRecord> curve;
    std::span<const Value> curveStyles;
    std::optional<Circle_StructDF> circle;
    std::optional<Text_StructDF> text;
    Arrow arrows[2];
    Support supports[2];
    int arrowCount = 0, supportCount = 0;
    int curveLayer = 0, textLayer = 0;
    // The first text found wins, since the lambda returns at once when text is already set. It
    // serves both the callout's own contents and, further down, those of the structured callout.
    const auto readText = [&](const Instance& content) {
        const auto styled = styledOf(content);
        if (text || !styled)
            return;
        const Instance& target = *styled->second;
        if (part(target, "TEXT_LITERAL") || part(target, "TEXT_LITERAL_WITH_EXTENT")) {
            text = std::get<Text_StructDF>(textOf(target, styled->first, content.id, 0));
            textLayer = layerOf(content.id);
        }
    };
    // Contents may come in any order, so nothing in this loop may rely on the curve having been
    // seen already. An item without a style is passed over.
    for (const Value& v : calloutContents(item, kind)) {
        const Instance& content = deref(v, id, "");
        const auto styled = styledOf(content);
        if (!styled)
            continue;
        const auto& [styles, targetPointer] = *styled;
        const Instance& target = *targetPointer;
        std::string_view name;
        if (const p21::Part* r = part(content, "REPRESENTATION_ITEM");
            r && !r->params.empty() && r->params[0].type == Value::Type::String)
            name = r->params[0].text;
        if (part(content, "DIMENSION_CURVE") || part(content, "LEADER_CURVE")) {
            // A later dimension or leader curve replaces an earlier one, together with its styles
            // and layer. These three have to change together, as the style and layer of the record
            // come from the curve that gives its shape.
            curve = shaped(target, styles, content.id, 0);
            curveStyles = styles;
            curveLayer = layerOf(content.id);
        } else if (part(content, "PROJECTION_CURVE")) {
            const auto line = shaped(target, styles, content.id, 0);
            // Only a straight line can be a support. Leaving before supportCount is raised keeps a
            // skipped curve from pushing the next unnamed one into the second slot.
            if (!line || !std::holds_alternative<Line_StructDF>(*line))
                continue;
            const auto& l = std::get<Line_StructDF>(*line);
            // "$$SXF_prj_1" and "$$SXF_prj_2"; our older files name them
            // "origin" and "target".
            int which = numberedRole(name, "$$SXF_prj_");
            // A curve with neither form of name is placed by order: the first support takes slot 1
            // and later ones slot 2, so a third unnamed curve overwrites the second.
            if (which == 0)
                which = name == "origin" ? 1 : name == "target" ? 2 : supportCount > 0 ? 2 : 1;
            Support& s = supports[which - 1];
            ++supportCount;
            s.flag = 1;
            const auto [bx, by] = lineBase(target);
            s.base[0] = asLength(bx);
            s.base[1] = asLength(by);
            s.start[0] = l.start_x;
            s.start[1] = l.start_y;
            s.end[0] = l.end_x;
            s.end[1] = l.end_y;
        } else if (part(content, "TERMINATOR_SYMBOL") && part(target, "DEFINED_SYMBOL")) {
            const auto symbol = symbolOf(target, styles, content.id, 0);
            if (!std::holds_alternative<Point_Marker_StructDF>(symbol))
                continue;
            const auto& m = std::get<Point_Marker_StructDF>(symbol);
            // The dimension's origin or target end, else the name's number.
            int which = numberedRole(name, "$$SXF_arw_");
            // An explicit end in the terminator entity outranks the number in the name: TARGET is
            // 2 and any other enumeration value is 1. Only when both fail does the order of
            // arrival decide.
            if (const p21::Part* t = part(content, "DIMENSION_CURVE_TERMINATOR");
                t && !t->params.empty() && t->params[0].type == Value::Type::Enum)
                which = t->params[0].text == "TARGET" ? 2 : 1;
            if (which == 0)
                which = arrowCount > 0 ? 2 : 1;
            ++arrowCount;
            Arrow& a = arrows[which - 1];
            a.found = true;
            a.code = m.marker_code;
            a.x = m.x;
            a.y = m.y;
            a.scale = m.scale;
            // The marker's angle is in degrees and becomes a unit vector: 180 gives about (-1, 0),
            // an arrow pointing left.
            const double radians = m.angle / p21::degreesPerRadian;
            a.dx = std::cos(radians);
            a.dy = std::sin(radians);
            // Our older files name the symbol by the arrow's position.
            const auto& d = params(target, "DEFINED_SYMBOL", 3);
            // -1 marks a position still to be worked out from the geometry after the loop. It is
            // replaced only if the whole rest of the name is a number, so the prefix followed by 2
            // gives 2, while 2x leaves -1.
            a.position = -1;
            if (d[0].type == Value::Type::String && d[0].text.starts_with(p21::namePrefix)) {
                const std::string_view digits = d[0].text.substr(p21::namePrefix.size());
                int position = 0;
                const auto result =
                    std::from_chars(digits.data(), digits.data() + digits.size(), position);
                if (result.ec == std::errc() && result.ptr == digits.data() + digits.size())
                    a.position = position;
            }
        } else if (part(content, "ANNOTATION_TEXT_OCCURRENCE")) {
            readText(content);
        } else if (part(content, "ANNOTATION_CURVE_OCCURRENCE") && part(target, "CIRCLE")) {
            if (auto c = shaped(target, styles, content.id, 0))
                circle = std::get<Circle_StructDF>(*c);
        }
    }
    // A callout without its curve, or with a curve of another shape than its
    // kind's, is no feature this library knows: it is skipped, not refused.
    if (!curve)
        return std::nullopt;
    // The structured callout is consulted only when the callout's own contents gave no text, so a
    // text of its own takes precedence.
    if (!text) {
        if (const auto structured = m_structuredOf.find(id); structured != m_structuredOf.end()) {
            const Instance* other = instance(structured->second);
            if (other && part(*other, "DRAUGHTING_CALLOUT")) {
                for (const Value& v : calloutContents(*other, "DRAUGHTING_CALLOUT")) {
                    const Instance& content = deref(v, other->id, "");
                    if (part(content, "ANNOTATION_TEXT_OCCURRENCE"))
                        readText(content);
                }
            }
        }
    }
    // A caller's layer of 0 means none was given. The curve's layer is then preferred, and the
    // text's is used only if the curve has none either.
    if (layer == 0)
        layer = curveLayer ? curveLayer : textLayer;

    // The outward direction at the dimension's end nearer an arrow: away
    // from the line's other end, or along the arc away from its inside.
    const auto outward = [&](const Arrow& a) -> std::pair<double, double> {
        if (const auto* line = std::get_if<Line_StructDF>(&*curve)) {
            // With a line from (0, 0) to (10, 0), an arrow at the start gets (-10, 0) and one at
            // the end gets (10, 0). The length does not matter, since only the sign of the later
            // product is used.
            const double toStart = std::hypot(a.x - line->start_x, a.y - line->start_y);
            const double toEnd = std::hypot(a.x - line->end_x, a.y - line->end_y);
            const double sign = toStart <= toEnd ? 1 : -1;
            return {sign * (line->start_x - line->end_x), sign * (line->start_y - line->end_y)};
        }
        if (const auto* arc = std::get_if<Arc_StructDF>(&*curve)) {
            // Counter-clockwise from the first angle to the second.
            const double first =
                (arc->direction == 0 ? arc->start_angle : arc->end_angle) / p21::degreesPerRadian;
            const double second =
                (arc->direction == 0 ? arc->end_angle : arc->start_angle) / p21::degreesPerRadian;
            const auto at = [&](double t) {
                return std::hypot(a.x - (arc->center_x + arc->radius * std::cos(t)),
                                  a.y - (arc->center_y + arc->radius * std::sin(t)));
            };
            // The tangent in the counter-clockwise sense is (-sin, cos). Leaving the arc at its
            // first angle means going against it, hence the reversed signs: at angle 0 the outward
            // direction is (0, -1).
            if (at(first) <= at(second))
                return {std::sin(first), -std::cos(first)};
            return {-std::sin(second), std::cos(second)};
        }
        return {0, 0};
    };
    // This must wait until the contents are read, because outward needs the curve. Positions that
    // the file itself gave are kept.
    for (Arrow& a : arrows) {
        if (!a.found || a.position >= 0)
            continue;
        const auto [outX, outY] = outward(a);
        a.position = arrowPosition(a.dx, a.dy, outX, outY);
    }

    // Fills whichever struct it is given. The requires tests look at the fields the struct has, so
    // each kind compiles only the branches it can hold. A curve of the wrong shape gives nullopt.
    const auto fill = [&](auto r) -> std::optional<FeatureRecord> {
        int colour, type, width;
        curveHead(curveStyles, id, colour, type, width);
        r.layer = layer;
        r.color = colour;
        r.type = type;
        r.line_width = width;
        if constexpr (requires { r.dim_line_start_x; }) {
            const auto* line = std::get_if<Line_StructDF>(&*curve);
            if (!line)
                return std::nullopt;
            r.dim_line_start_x = line->start_x;
            r.dim_line_start_y = line->start_y;
            r.dim_line_end_x = line->end_x;
            r.dim_line_end_y = line->end_y;
        } else if constexpr (requires { r.start_angle; }) {
            const auto* arc = std::get_if<Arc_StructDF>(&*curve);
            if (!arc)
                return std::nullopt;
            r.center_x = arc->center_x;
            r.center_y = arc->center_y;
            r.radius = arc->radius;
            // The swap makes the stored angles run counter-clockwise: an arc from 90 to 0 with a
            // direction other than 0 is stored as 0 to 90.
            r.start_angle = arc->direction == 0 ? arc->start_angle : arc->end_angle;
            r.end_angle = arc->direction == 0 ? arc->end_angle : arc->start_angle;
        } else {
            const auto* leader = std::get_if<Polyline_StructDF>(&*curve);
            if (!leader)
                return std::nullopt;
            r.point_count = leader->point_count;
            r.xs = leader->xs;
            r.ys = leader->ys;
            // A leader carries a single arrow, which may have landed in either slot.
            const Arrow& a = arrows[0].found ? arrows[0] : arrows[1];
            r.arrow_code = a.code;
            r.arrow_scale = a.scale;
        }
        if constexpr (requires { r.support1_flag; }) {
            const auto set = [](const Support& s, int& flag, double& bx, double& by, double& sx,
                                double& sy, double& ex, double& ey) {
                flag = s.flag;
                bx = s.base[0];
                by = s.base[1];
                sx = s.start[0];
                sy = s.start[1];
                ex = s.end[0];
                ey = s.end[1];
            };
            set(supports[0], r.support1_flag, r.support1_base_x, r.support1_base_y,
                r.support1_start_x, r.support1_start_y, r.support1_end_x, r.support1_end_y);
            set(supports[1], r.support2_flag, r.support2_base_x, r.support2_base_y,
                r.support2_start_x, r.support2_start_y, r.support2_end_x, r.support2_end_y);
        }
        const auto arrow = [](const Arrow& a, int& code, int& position, double& x, double& y,
                              double& scale) {
            code = a.code;
            position = a.found ? a.position : 0;
            x = a.x;
            y = a.y;
            scale = a.scale;
        };
        if constexpr (requires { r.arrow1_code; }) {
            arrow(arrows[0], r.arrow1_code, r.arrow1_position, r.arrow1_x, r.arrow1_y,
                  r.arrow1_scale);
            arrow(arrows[1], r.arrow2_code, r.arrow2_position, r.arrow2_x, r.arrow2_y,
                  r.arrow2_scale);
        } else if constexpr (requires { r.arrow_position; }) {
            // A radius has one arrow, at whichever end the file gives it.
            arrow(arrows[0].found ? arrows[0] : arrows[1], r.arrow_code, r.arrow_position,
                  r.arrow_x, r.arrow_y, r.arrow_scale);
        }
        // Picks structs with a centre but no angles. The circle is dereferenced without a test
        // here, so such a struct may be filled only when a circle was found, as the balloon call
        // below ensures.
        if constexpr (
            requires { r.center_x; } && !requires { r.start_angle; }) {
            r.center_x = circle->center_x;
            r.center_y = circle->center_y;
            r.radius = circle->radius;
        }
        if (text) {
            r.text_flag = 1;
            // The fields are copied byte for byte by the size of the destination, so each field of
            // the record must match its counterpart in Text_StructDF in size and layout.
            p21::eachTextField(
                r, *text, [](auto& to, const auto& from) { std::memcpy(&to, &from, sizeof to); });
        }
        return r;
    };
    if (kind == "LINEAR_DIMENSION")
        return fill(LinearDim_StructDF{});
    if (kind == "ANGULAR_DIMENSION")
        return fill(AngularDim_StructDF{});
    if (kind == "RADIUS_DIMENSION")
        return fill(RadiusDim_StructDF{});
    if (kind == "DIAMETER_DIMENSION")
        return fill(DiameterDim_StructDF{});
    if (kind == "CURVE_DIMENSION")
        return fill(CurveDim_StructDF{});
    // Any other kind is a balloon if a circle was among its contents, and a label if not.
    if (circle)
        return fill(Balloon_StructDF{});
    return fill(Label_StructDF{});
}

} // namespace sxf
