/*
 * Turns a drawing's composite curves, figures and sheet into assembly records of the Reader,
 * together with the features they list. readAssemblies drives the work: curves first, then
 * figures, a placed figure ahead of those that place it, and the sheet last. An assembly is stored
 * as its record plus the index of its first feature and a count, so its features have to be
 * appended in one unbroken run before it is pushed. m_curveNumbers, filled by readCurves, later
 * tells isStructural which styled outlines are already recorded. Contradictions such as a second
 * sheet end in refuse, which does not return, while items that yield no feature are counted as
 * unknown.
 */
#include "exchange/sxf/lib/P21Parser.h"

#include "exchange/sxf/lib/P21Numbers.h"
#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/RecordFields.h"

#include <charconv>
#include <cmath>
#include <set>

namespace sxf {

using p21::angleOf;
using p21::asLength;
using p21::asReal;
using p21::textValue;

namespace {

// Files of this form give a composite curve's full circles and ellipses as
// curves trimmed from 0 to 360 degrees, since its segments must be bounded.
void wholeTurnAsClosedCurve(FeatureRecord& feature)
{
    // The angles are compared exactly, so an arc from 0 to 360 becomes a circle, but one from 90
    // to 450 or one with direction 1 stays an arc.
    if (const auto* a = std::get_if<Arc_StructDF>(&feature);
        a && a->direction == 0 && a->start_angle == 0 && a->end_angle == 360) {
        // The circle is built in full before the assignment replaces the arc, which matters
        // because a points into feature itself.
        feature = Circle_StructDF{a->layer,    a->color,    a->type,  a->line_width,
                                  a->center_x, a->center_y, a->radius};
    } else if (const auto* e = std::get_if<Ellipse_Arc_StructDF>(&feature);
               e && e->direction == 0 && e->start_angle == 0 && e->end_angle == 360) {
        // As with the circle, the new record is complete before e stops pointing at a live ellipse
        // arc.
        feature =
            Ellipse_StructDF{e->layer,    e->color,    e->type,     e->line_width,    e->center_x,
                             e->center_y, e->radius_x, e->radius_y, e->rotation_angle};
    }
}

} // namespace

// "$$SXF_<prefix><name>", the prefix giving the kind ("$$SXF_FM_" a partial
// drawing, "$$SXF_G_" a group and so on), or "$$SXF_<kind>_<name>" as our
// older files name it. A name of neither form is a partial drawing's.
std::pair<int, std::string> P21Parser::figureName(const Instance& representation) const
{
    // Gives the kind, counted from 1, and the name stripped of its marking. The kind is not
    // checked here; readAssemblies refuses one outside 1 to 4.
    const auto& p = params(representation, "DRAUGHTING_SUBFIGURE_REPRESENTATION", 3);
    std::string name(text(p[0], representation.id));
    if (!name.starts_with(p21::namePrefix))
        return {1, name};
    const std::string_view rest = std::string_view(name).substr(p21::namePrefix.size());
    // The first matching prefix wins and its position gives the kind, so the order of the table is
    // part of the meaning: entry 0 is kind 1.
    for (std::size_t k = 0; k < std::size(p21::figurePrefixes); ++k) {
        if (rest.starts_with(p21::figurePrefixes[k]))
            return {int(k) + 1, std::string(rest.substr(p21::figurePrefixes[k].size()))};
    }
    // The older form: "$$SXF_3_ABC" gives kind 3 and name "ABC". Only the first underscore splits,
    // so "$$SXF_3_A_B" keeps "A_B" as its name.
    const auto underscore = rest.find('_');
    int kind = 1;
    if (underscore != std::string_view::npos) {
        const auto result = std::from_chars(rest.data(), rest.data() + underscore, kind);
        // The number must reach right up to the underscore. "$$SXF_3a_B" parses a 3 but stops at
        // the "a", so it is not taken as this form.
        if (result.ec == std::errc() && result.ptr == rest.data() + underscore)
            return {kind, std::string(rest.substr(underscore + 1))};
    }
    // The literal 1 is needed here, as a partly parsed number may have left another value in kind.
    // The name is kept whole, with its prefix.
    return {1, name};
}

// A placement is a mapped item of a figure's map, listed itself (our older
// files) or through the occurrence that styles it.
const P21Parser::Instance* P21Parser::placedFigure(const Instance& item) const
{
    // Serves as a test on any item as well as a lookup, so each step that does not fit returns
    // null instead of refusing the file.
    const Instance* mapped = &item;
    if (!part(item, "MAPPED_ITEM")) {
        const p21::Part* styled = part(item, "STYLED_ITEM");
        // Parameters are counted from the back because a simple instance carries an inherited name
        // in front, which the part of a complex instance does not have. The styled item is the
        // last in both.
        if (!styled || styled->params.empty() || styled->params.back().type != Value::Type::Ref)
            return nullptr;
        mapped = instance(styled->params.back().ref);
        if (!mapped || !part(*mapped, "MAPPED_ITEM"))
            return nullptr;
    }
    const p21::Part* m = part(*mapped, "MAPPED_ITEM");
    // Again from the back: the map is the last but one parameter and the target, which placement
    // reads, is the last.
    if (m->params.size() < 2 || m->params[m->params.size() - 2].type != Value::Type::Ref)
        return nullptr;
    const Instance* map = instance(m->params[m->params.size() - 2].ref);
    if (!map)
        return nullptr;
    const p21::Part* r = part(*map, "REPRESENTATION_MAP");
    if (!r)
        r = part(*map, "SYMBOL_REPRESENTATION_MAP");
    // The first parameter of a map is its origin and the second the representation it maps, here
    // the figure.
    if (!r || r->params.size() < 2 || r->params[1].type != Value::Type::Ref)
        return nullptr;
    const Instance* figure = instance(r->params[1].ref);
    return figure && part(*figure, "DRAUGHTING_SUBFIGURE_REPRESENTATION") ? figure : nullptr;
}

// A placement by a symbol target (its axis and the two scales), as files of
// this form give it, or by a transformation or an axis, as our older files
// and other writers do.
std::optional<FeatureRecord> P21Parser::placement(const Instance& item, int layer) const
{
    const Instance* figure = placedFigure(item);
    if (!figure)
        return std::nullopt;
    // The pointers can be followed without tests, since placedFigure returned a figure and so has
    // already walked this same path.
    const Instance& mapped =
        part(item, "MAPPED_ITEM") ? item : *instance(part(item, "STYLED_ITEM")->params.back().ref);
    const p21::Part* m = part(mapped, "MAPPED_ITEM");
    Sfigloc_StructDF r{};
    r.layer = layer;
    // The placement refers to its figure by the stripped name, the same text that readAssemblies
    // stores in the figure's own record, so both must come from figureName.
    field(r.name, textValue(figureName(*figure).second), figure->id);
    const Instance& target = deref(m->params.back(), mapped.id, "");
    double x = 0, y = 0, radians = 0, scaleX = 1, scaleY = 1;
    if (part(target, "SYMBOL_TARGET")) {
        const auto& t = params(target, "SYMBOL_TARGET", 4);
        const Axis a = axis(t[1], target.id);
        x = a.x;
        y = a.y;
        radians = a.radians;
        scaleX = number(t[2], target.id);
        scaleY = number(t[3], target.id);
    } else if (part(target, "CARTESIAN_TRANSFORMATION_OPERATOR_2D")) {
        // The parameters used are the two axes (2 and 3), the origin (4) and the scale (5). Axes
        // and scale may be null, which leaves an angle of 0, equal scales and a scale of 1.
        const auto& t = params(target, "CARTESIAN_TRANSFORMATION_OPERATOR_2D", 6);
        double ax = 1, ay = 0, ratio = 1;
        if (t[2].type != Value::Type::Null)
            std::tie(ax, ay) = direction(t[2], target.id);
        radians = std::atan2(ay, ax);
        // The second axis contributes only its length relative to the first. If direction gives
        // (1, 0) and (0, 2) and the scale is 3, ratio is 2, so scaleX is 3 and scaleY is 6.
        if (t[3].type != Value::Type::Null) {
            const auto [bx, by] = direction(t[3], target.id);
            ratio = std::hypot(bx, by) / std::hypot(ax, ay);
        }
        std::tie(x, y) = point(t[4], target.id);
        if (t[5].type != Value::Type::Null)
            scaleX = number(t[5], target.id);
        scaleY = scaleX * ratio;
    } else if (part(target, "AXIS2_PLACEMENT_2D")) {
        const Axis a = axis(m->params.back(), mapped.id);
        x = a.x;
        y = a.y;
        radians = a.radians;
    } else {
        refuse(mapped.id, "a figure placed by neither a symbol target, a transformation nor an "
                          "axis");
    }
    r.x = asLength(x);
    r.y = asLength(y);
    // Going through cosine and sine drops whole turns: 450 degrees and 90 degrees give the same
    // pair, up to rounding.
    r.angle = angleOf(std::cos(radians), std::sin(radians));
    // A scale too small for the records' digits is 0 there as well.
    r.ratio_x = asReal(scaleX);
    r.ratio_y = asReal(scaleY);
    // The test reads the converted ratios, not scaleX and scaleY, so that a scale which vanishes
    // in the conversion is refused too.
    if (r.ratio_x == 0 || r.ratio_y == 0)
        refuse(target.id, "a figure placed at scale 0");
    return r;
}

// The title block's entries are named by their positions among its fields;
// our older files named them by the fields' names.
std::optional<FeatureRecord> P21Parser::attributeOf(const Instance& item) const
{
    // Returns nothing for a compound item that does not carry the title block's name. Otherwise it
    // first collects the entries by field number, then lets the visitor fill the record, so the
    // entries may come in any order.
    const auto& p = params(item, "COMPOUND_REPRESENTATION_ITEM", 2);
    if (p[0].type != Value::Type::String ||
        p[0].text != std::string(p21::namePrefix) + std::string(p21::attributeName))
        return std::nullopt;
    std::unordered_map<int, std::pair<const Instance*, const Value*>> entries;
    // The list may stand bare or inside a typed value, in which case it is the first item of that
    // value.
    const Value& items = p[1].type == Value::Type::Typed ? p[1].items().front() : p[1];
    for (const Value& v : list(items, item.id)) {
        const Instance& entry = deref(v, item.id, "");
        const p21::Part* e = part(entry, "DESCRIPTIVE_REPRESENTATION_ITEM");
        if (!e)
            e = part(entry, "VALUE_REPRESENTATION_ITEM");
        if (!e || e->params.size() < 2 || e->params[0].type != Value::Type::String)
            continue;
        const std::string_view name = e->params[0].text;
        // A known older name gives its number directly; otherwise the whole name has to be a
        // number. "12" gives field 12, while "12a" leaves characters over and the entry is
        // skipped.
        int n = p21::codeOfName(p21::legacyAttributeNames, name);
        if (n == 0 && std::from_chars(name.data(), name.data() + name.size(), n).ptr !=
                          name.data() + name.size())
            continue;
        // When two entries give the same number, the later one in the list replaces the earlier.
        entries[n] = {&entry, &e->params[1]};
    }
    // Starts zeroed, so a field without an entry stays 0 or empty.
    Attribute_StructDF r{};
    p21::NumberedFields visitor{[&](int n, int* number, char(*text)[SXFTextFieldSize]) {
        const auto found = entries.find(n);
        if (found == entries.end())
            return;
        const auto [entry, value] = found->second;
        // A field that can take text does so unless the value is numeric. A numeric value goes to
        // the number if the field has one, and is otherwise left out.
        if (text && value->type != Value::Type::Integer && value->type != Value::Type::Real) {
            field(*text, *value, entry->id);
        } else if (number) {
            const double v = this->number(*value, entry->id);
            // Both tests come before the cast: 2.5 is refused instead of being cut to 2, and the
            // bound of 1e9 keeps the value within a 32-bit int.
            if (v != std::trunc(v) || std::abs(v) > 1e9)
                refuse(entry->id, "a date that is not a whole number");
            *number = int(v);
        }
    }};
    fields::fields(r, visitor);
    return r;
}

// What a figure or the sheet lists that is part of it but no feature: its
// origin and its paper, and the outlines of areas, which are records of their
// own.
bool P21Parser::isStructural(const Instance& item) const
{
    // Items for which this is true are passed over without adding to the unknown count, so it must
    // name only things that are recorded elsewhere or need no record.
    if (part(item, "AXIS2_PLACEMENT_2D") || part(item, "PLANAR_BOX"))
        return true;
    if (part(item, "STRUCTURED_DIMENSION_CALLOUT") && !calloutKind(item))
        return true;
    const p21::Part* styled = part(item, "STYLED_ITEM");
    // Relies on readCurves having filled m_curveNumbers. Run earlier, the styled outlines would be
    // read a second time as features.
    return styled && !styled->params.empty() && styled->params.back().type == Value::Type::Ref &&
           m_curveNumbers.contains(styled->params.back().ref);
}

// Reads the items in list order and pushes the assembly afterwards, when the number of features it
// gained is known. An empty list still gives an assembly, with a count of 0.
void P21Parser::readAssembly(AssemblyRecord record, std::span<const Value> items, long from)
{
    const std::size_t first = m_reader.m_features.size();
    // A callout may be listed both itself and in a styled item.
    std::unordered_set<long> callouts;
    for (const Value& v : items) {
        const Instance& item = deref(v, from, "");
        if (isStructural(item))
            continue;
        // The first listing of a callout is kept. A second one with the same callout id is dropped
        // without being counted as unknown.
        if (const Instance* callout = calloutIn(item);
            callout && !callouts.insert(callout->id).second)
            continue;
        auto feature = this->feature(item);
        if (!feature) {
            ++m_reader.m_unknown;
            continue;
        }
        keep(*feature, item.id);
    }
    m_reader.m_assemblies.push_back({std::move(record), first, m_reader.m_features.size() - first});
}

// The composite curves that are records of their own: those this library
// names so and those that bound areas, numbered in id order. Each curve's
// segments are its features, styled by their own occurrences where the file
// has them and else by the curve's.
void P21Parser::readCurves()
{
    // Works in passes: collect the curves and the items that style them, number the curves, then
    // read each curve's segments. The styles need a full pass beforehand because a styled item may
    // stand before or after its curve.
    std::vector<const Instance*> curves;
    std::unordered_map<long, const Instance*> styledBy;
    const std::string named = std::string(p21::namePrefix) + std::string(p21::compositeCurveName);
    for (const Instance& in : m_instances) {
        if (const p21::Part* c = part(in, "COMPOSITE_CURVE");
            c && !c->params.empty() && c->params[0].type == Value::Type::String &&
            c->params[0].text == named)
            m_curveNumbers.emplace(in.id, 0);
        // An area's outlines count whatever their name is. The 0 is a placeholder until all curves
        // are known, and emplace leaves a curve found by both routes with one entry.
        if (const p21::Part* a = part(in, "ANNOTATION_FILL_AREA"); a && a->params.size() >= 2) {
            for (const Value& v : list(a->params[1], in.id)) {
                if (part(deref(v, in.id, ""), "COMPOSITE_CURVE"))
                    m_curveNumbers.emplace(v.ref, 0);
            }
        }
        if (const p21::Part* s = part(in, "STYLED_ITEM");
            s && !s->params.empty() && s->params.back().type == Value::Type::Ref)
            styledBy.emplace(s->params.back().ref, &in);
    }
    if (m_curveNumbers.empty())
        return;
    // Numbers follow the order of m_instances, not the order in which the curves were found, which
    // for outlines depends on the areas that refer to them.
    for (const Instance& in : m_instances) {
        if (m_curveNumbers.contains(in.id))
            curves.push_back(&in);
    }
    // Numbers start at 1 and the loop below walks the same vector, so a curve's number is also its
    // position among the assemblies pushed here.
    for (std::size_t k = 0; k < curves.size(); ++k)
        m_curveNumbers[curves[k]->id] = int(k) + 1;

    // Expects an item taken from styledBy, which is known to have a STYLED_ITEM part. The styles
    // are the last but one parameter, and a part with fewer than two has none.
    const auto stylesOf = [&](const Instance& item) {
        const p21::Part* s = part(item, "STYLED_ITEM");
        return s->params.size() < 2 ? std::span<const Value>()
                                    : list(s->params[s->params.size() - 2], item.id);
    };
    for (const Instance* curve : curves) {
        Ccurve_Org_StructDF r{};
        // These codes stand for a curve that no occurrence styles, so they must be set before
        // curveHead replaces them.
        r.color = r.type = r.line_width = p21::unstyledCode;
        std::span<const Value> styles;
        if (const auto found = styledBy.find(curve->id); found != styledBy.end()) {
            styles = stylesOf(*found->second);
            curveHead(styles, found->second->id, r.color, r.type, r.line_width);
            r.flag = m_hidden.contains(found->second->id) ? 0 : 1;
        }
        const std::size_t first = m_reader.m_features.size();
        for (const Value& v : list(params(*curve, "COMPOSITE_CURVE", 2)[1], curve->id)) {
            const Instance& segment = deref(v, curve->id, "COMPOSITE_CURVE_SEGMENT");
            // The third parameter of a segment is the curve it bounds. The segment itself holds no
            // geometry.
            const Instance& parent =
                deref(params(segment, "COMPOSITE_CURVE_SEGMENT", 3)[2], segment.id, "");
            std::optional<FeatureRecord> feature;
            // at names the instance that styles the segment, or the bare curve if there is none.
            // It is passed on to shaped and keep in place of the segment's own id.
            long at = parent.id;
            if (const auto found = styledBy.find(parent.id); found != styledBy.end()) {
                at = found->second->id;
                const auto layer = m_layerOf.find(at);
                feature = shaped(parent, stylesOf(*found->second), at,
                                 layer == m_layerOf.end() ? 0 : layer->second);
            } else {
                // Without an occurrence of its own the segment takes the composite curve's styles,
                // which are empty if that curve has none either, and layer code 0.
                feature = shaped(parent, styles, curve->id, 0);
            }
            // Only curves make a composite curve.
            if (!feature || std::visit(
                                [](const auto& f) {
                                    // The kind of record is told by its members at compile time: a
                                    // curve has a line_width and no text_flag. A new record type
                                    // is therefore sorted by its member names, without a list to
                                    // extend here.
                                    return !requires
                                    {
                                        f.line_width;
                                    }
                                    || requires
                                    {
                                        f.text_flag;
                                    };
                                },
                                *feature)) {
                ++m_reader.m_unknown;
                continue;
            }
            // Has to come before keep, which takes the feature over in its final kind.
            wholeTurnAsClosedCurve(*feature);
            keep(*feature, at);
        }
        m_reader.m_assemblies.push_back({r, first, m_reader.m_features.size() - first});
    }
}

// Curves go first because the figures and the sheet need m_curveNumbers to recognise outlines.
// Figures are only collected in the first loop, since their order depends on what they place.
void P21Parser::readAssemblies()
{
    readCurves();
    std::vector<std::size_t> figures;
    const Instance* sheet = nullptr;
    for (std::size_t i = 0; i < m_instances.size(); ++i) {
        if (part(m_instances[i], "DRAUGHTING_SUBFIGURE_REPRESENTATION"))
            figures.push_back(i);
        if (part(m_instances[i], "DRAWING_SHEET_REVISION")) {
            if (sheet)
                refuse(m_instances[i].id, "a second sheet");
            sheet = &m_instances[i];
        }
    }

    // A figure comes after the figures it places, whatever the instance order:
    // a walk that gives each figure after its placed ones. The graph has no
    // cycles, which open has checked.
    std::vector<std::size_t> order;
    // A lookup of an id not seen yet inserts 0, which means not started.
    std::unordered_map<long, char> placed; // 1 started, 2 given
    // Lists the figures one figure places, as indices into m_instances. A figure placed twice
    // appears twice, which the walk absorbs through its marks.
    const auto placedFigures = [&](const Instance& figure) {
        std::vector<std::size_t> out;
        const auto& p = params(figure, "DRAUGHTING_SUBFIGURE_REPRESENTATION", 3);
        for (const Value& v : list(p[1], figure.id)) {
            if (const Instance* other = placedFigure(deref(v, figure.id, "")))
                out.push_back(*indexOf(other->id));
        }
        return out;
    };
    for (const std::size_t start : figures) {
        std::vector<std::pair<std::size_t, std::vector<std::size_t>>> stack;
        if (placed[m_instances[start].id])
            continue;
        placed[m_instances[start].id] = 1;
        stack.push_back({start, placedFigures(m_instances[start])});
        // A depth-first walk on its own stack, so deep nesting does not use up the call stack. If
        // A places B and C, C is taken first from the back of the list, then B, and A is given
        // when its list is empty: C, B, A.
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next.empty()) {
                placed[m_instances[node].id] = 2;
                order.push_back(node);
                stack.pop_back();
                continue;
            }
            // The index is copied and removed before push_back below, which may move the stack's
            // elements and leave node and next dangling.
            const std::size_t to = next.back();
            next.pop_back();
            if (!placed[m_instances[to].id]) {
                placed[m_instances[to].id] = 1;
                stack.push_back({to, placedFigures(m_instances[to])});
            }
        }
    }

    // Holds the names as the records store them, without prefixes. "$$SXF_FM_A" and "$$SXF_G_A"
    // are both "A" and clash although their kinds differ.
    std::set<std::string> names;
    for (const std::size_t i : order) {
        const Instance& figure = m_instances[i];
        const auto [kind, name] = figureName(figure);
        Sfigorg_StructDF r{};
        field(r.name, textValue(name), figure.id);
        // Placements name their figure, which an empty name cannot be.
        if (name.empty())
            refuse(figure.id, "a figure without a name");
        // The older form accepts any number, so "$$SXF_7_X" arrives here as kind 7 and is refused.
        if (kind < 1 || kind > 4)
            refuse(figure.id, "figure kind " + std::to_string(kind) + " out of range (1 to 4)");
        r.flag = kind;
        if (!names.insert(r.name).second)
            refuse(figure.id, "a second figure named \"" + std::string(r.name) + "\"");
        readAssembly(r,
                     list(params(figure, "DRAUGHTING_SUBFIGURE_REPRESENTATION", 3)[1], figure.id),
                     figure.id);
    }
    // The sheet comes last, after the figures it may place. A file without a sheet gives no sheet
    // record.
    if (sheet)
        readAssembly(sheetOf(*sheet),
                     list(params(*sheet, "DRAWING_SHEET_REVISION", 4)[1], sheet->id), sheet->id);
}

// The sheet's name is its drawing's title; its revision is named by its size
// and orientation ("A1_horizontal", "A3_vertical", or "FREE" for a sheet of
// its own size), which its paper gives. Our older files name the revision by
// the sheet's name and give type and orientation as "$$SXF_<type>_<orient>".
Sheet_StructDF P21Parser::sheetOf(const Instance& sheet) const
{
    const auto& p = params(sheet, "DRAWING_SHEET_REVISION", 4);
    Sheet_StructDF r{};
    std::optional<std::pair<int, int>> size;
    // The paper is found from the other side: a size entity refers to the sheet. If several do,
    // the last one in m_instances counts.
    for (const Instance& in : m_instances) {
        const p21::Part* s = part(in, "PRESENTATION_SIZE");
        if (!s || s->params.size() < 2 || s->params[0].type != Value::Type::Ref ||
            s->params[0].ref != sheet.id)
            continue;
        const Instance& box = deref(s->params[1], in.id, "PLANAR_BOX");
        const auto& b = params(box, "PLANAR_BOX", 3);
        const double width = number(b[1], box.id);
        const double height = number(b[2], box.id);
        // Checked before rounding, so that the results fit an int.
        if (width < 0 || height < 0 || width > 1e9 || height > 1e9)
            refuse(box.id, "a sheet size out of range");
        size = {int(std::lround(width)), int(std::lround(height))};
    }

    const std::string_view name = text(p[0], sheet.id);
    if (p[3].type == Value::Type::String && p[3].text.starts_with(p21::namePrefix)) {
        const std::string_view revision = p[3].text;
        const char* at = revision.data() + p21::namePrefix.size();
        const char* end = revision.data() + revision.size();
        // "$$SXF_3_1" gives type 3 and orientation 1. Without a number and an underscore after it,
        // the revision is handled by the general rules below.
        const auto type = std::from_chars(at, end, r.sheet_type);
        if (type.ec == std::errc() && type.ptr < end && *type.ptr == '_') {
            std::from_chars(type.ptr + 1, end, r.orient);
            field(r.name, p[0], sheet.id);
            std::tie(r.width, r.height) = size.value_or(std::pair(0, 0));
            return r;
        }
    }

    // Also discards a type that the attempt above may have parsed, as from "$$SXF_3" with no
    // underscore after it.
    r.sheet_type = p21::freeSheet;
    // The length is tested first, which makes the indexing valid. For "A1_horizontal" the digit
    // gives type 1 and the rest is looked up from position 3.
    if (name.size() > 3 && name[2] == '_' && (name[0] == 'A' || name[0] == 'a') && name[1] >= '0' &&
        name[1] <= '4') {
        static constexpr std::string_view orientations[] = {"vertical", "horizontal"};
        // The code counts from 1 with 0 for no match, so "vertical" becomes orientation 0 and
        // "horizontal" 1. With any other word the sheet stays free.
        if (const int o = p21::codeOfName(orientations, name.substr(3))) {
            r.sheet_type = name[1] - '0';
            r.orient = o - 1;
        }
    }
    // A free sheet has only its paper to go by: wider than high is 1, and a square or unknown size
    // is 0.
    if (r.sheet_type == p21::freeSheet) {
        std::tie(r.width, r.height) = size.value_or(std::pair(0, 0));
        r.orient = r.width > r.height ? 1 : 0;
    } else {
        const auto [shortSide, longSide] = p21::sheetSizes[r.sheet_type];
        // A size given in the file wins over the table. The table's sides are used only when there
        // is none, the short side as the width when the orientation is 0.
        std::tie(r.width, r.height) = size.value_or(r.orient == 0 ? std::pair(shortSide, longSide)
                                                                  : std::pair(longSide, shortSide));
    }
    field(r.name, textValue(sheetTitle(sheet).value_or(name)), sheet.id);
    return r;
}

// The title of the drawing the sheet belongs to (through a sheet usage), or
// one the sheet has itself, or the file's only title; none when there is no
// title to tell.
std::optional<std::string_view> P21Parser::sheetTitle(const Instance& sheet) const
{
    // A title may refer to the sheet or to a drawing that uses it, so both kinds of id are
    // gathered before the titles are searched.
    std::unordered_set<long> owners = {sheet.id};
    for (const Instance& in : m_instances) {
        const p21::Part* usage = part(in, "DRAWING_SHEET_REVISION_USAGE");
        if (usage && usage->params.size() >= 2 && usage->params[0].type == Value::Type::Ref &&
            usage->params[0].ref == sheet.id && usage->params[1].type == Value::Type::Ref)
            owners.insert(usage->params[1].ref);
    }
    std::string_view any;
    int titles = 0;
    for (const Instance& in : m_instances) {
        const p21::Part* title = part(in, "DRAUGHTING_TITLE");
        if (!title || title->params.size() < 3 || title->params[2].type != Value::Type::String)
            continue;
        // Counted before the check of its list, so a title that refers to nothing usable can still
        // be the file's only one.
        ++titles;
        any = title->params[2].text;
        if (title->params[0].type != Value::Type::List)
            continue;
        for (const Value& v : title->params[0].items()) {
            if (v.type == Value::Type::Ref && owners.contains(v.ref))
                return title->params[2].text;
        }
    }
    // With two or more titles and no match there is no telling which belongs here, so sheetOf
    // falls back to the sheet's name.
    if (titles == 1)
        return any;
    return std::nullopt;
}

} // namespace sxf
