/*
 * Turns the instances of a Part 21 file into SXF table records and features held by the reader.
 * run reads the data, then checkGraph sorts it by id and makes sure that references resolve
 * without cycles; lookups by id work only after that sort. readTables then gives colours, line
 * types, widths, fonts and layers the codes that the feature methods look up. Malformed data is
 * thrown as a Refusal, which run turns into an Error, while a shape without a reader gives an
 * empty optional.
 */
#include "exchange/sxf/lib/P21Parser.h"

#include "exchange/sxf/lib/BSpline.h"
#include "exchange/sxf/lib/CP932.h"
#include "exchange/sxf/lib/P21Numbers.h"
#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/RecordFields.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>

namespace sxf {

using p21::angleOf;
using p21::asLength;
using p21::asReal;
using p21::degrees;
using p21::degreesPerRadian;
using p21::roundDegrees;
using p21::textValue;

namespace {

// A curve's record with its common head filled.
template <class R> R headed(int layer, int colour, int type, int width)
{
    R r{};
    r.layer = layer;
    r.color = colour;
    r.type = type;
    r.line_width = width;
    return r;
}

// Finds the first field out of its range in a record read.
struct RecordCheck {
    std::optional<std::string> fault;
    void integer(int& value, fields::Code code)
    {
        if (!fault && !sfc::inRange(value, code))
            fault = sfc::rangeMessage(value, code);
    }
    void length(double& value) { real(value); }
    void real(double& value)
    {
        if (!fault && !sfc::isWritableReal(value))
            fault = "a number is not finite or not below 1e15 in size";
    }
    void text(char (&)[SXFTextFieldSize], fields::Name) {}
    void points(int&, std::vector<double>& xs, std::vector<double>& ys)
    {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            real(xs[i]);
            real(ys[i]);
        }
    }
    void pitches(int&, double (&)[8]) {}
    void hatching(Fill_area_style_hatching_StructDF& r)
    {
        for (int i = 0; i < r.line_count && i < 4; ++i) {
            for (double* value : {&r.start_xs[i], &r.start_ys[i], &r.spacings[i], &r.angles[i]})
                real(*value);
        }
    }
    void area(int&, int&, std::vector<int>&) {}
};

} // namespace

Error P21Parser::errorAt(std::size_t offset, long id, std::string message) const
{
    const auto end = m_d.begin() + std::min(offset, m_d.size());
    const long line = 1 + long(std::count(m_d.begin(), end, '\n'));
    return Error{"open", std::move(message), line, id};
}

// Leaves by throwing, so callers may use a value straight after the check that refuses a bad one.
// run catches the Refusal around readTables and readAssemblies; checkGraph runs outside that block
// and returns its errors instead.
void P21Parser::refuse(long id, std::string message) const
{
    throw Refusal{id, std::move(message)};
}

const P21Parser::Instance* P21Parser::instance(long id) const
{
    const auto found = indexOf(id);
    return found ? &m_instances[*found] : nullptr;
}

// The instances are sorted by id once read: found by halving rather than
// through a table the size of the file.
std::optional<std::size_t> P21Parser::indexOf(long id) const
{
    // lower_bound stops at the first id not below the wanted one, so the id still has to be
    // compared: with #3, #7 and #9, a search for 5 stops at #7 and answers nothing.
    const auto found =
        std::lower_bound(m_instances.begin(), m_instances.end(), id,
                         [](const Instance& instance, long key) { return instance.id < key; });
    if (found == m_instances.end() || found->id != id)
        return std::nullopt;
    return std::size_t(found - m_instances.begin());
}

// An instance can have several parts, so its type is asked by name and more than one name can fit.
// Null means that it has no part of the name.
const p21::Part* P21Parser::part(const Instance& instance, std::string_view name)
{
    for (const p21::Part& p : instance.parts) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

// The count is a minimum, not an exact length: indexes below it may be used without a check, while
// an optional trailing parameter needs a size test first, as axis does for the third and textOf
// for the seventh.
std::span<const p21::Value> P21Parser::params(const Instance& instance, std::string_view name,
                                              std::size_t count) const
{
    const p21::Part* p = part(instance, name);
    if (!p)
        refuse(instance.id, "not a " + std::string(name));
    if (p->params.size() < count)
        refuse(instance.id, std::string(name) + " has " + std::to_string(p->params.size()) +
                                " parameters, " + std::to_string(count) + " expected");
    return p->params;
}

// Refuses three faults in turn: a value that is no reference, an id without an instance, and a
// target without the named part. An empty name leaves out the last check, for callers that tell
// the target's type themselves. from is the instance blamed, the one that holds the reference.
const P21Parser::Instance& P21Parser::deref(const Value& value, long from,
                                            std::string_view name) const
{
    if (value.type != Value::Type::Ref)
        refuse(from, "expected a reference to a " + std::string(name));
    const Instance* target = instance(value.ref);
    if (!target)
        refuse(from, "refers to #" + std::to_string(value.ref) + ", which the file does not hold");
    if (!name.empty() && !part(*target, name))
        refuse(from,
               "refers to #" + std::to_string(value.ref) + ", which is not a " + std::string(name));
    return *target;
}

// A typed value such as PARAMETER_VALUE(0.5) is unwrapped by reading its first item, so callers
// treat wrapped and bare numbers alike. The real member is read for integers too. Refusing
// oversized values here keeps the callers' arithmetic on finite input.
double P21Parser::number(const Value& value, long from) const
{
    if (value.type == Value::Type::Typed)
        return number(value.items().front(), from);
    if (value.type != Value::Type::Integer && value.type != Value::Type::Real)
        refuse(from, "expected a number");
    if (!sfc::isWritableReal(value.real))
        refuse(from, "a number is not finite or not below 1e15 in size");
    return value.real;
}

std::string_view P21Parser::text(const Value& value, long from) const
{
    if (value.type == Value::Type::Typed)
        return text(value.items().front(), from);
    if (value.type != Value::Type::String)
        refuse(from, "expected a string");
    return value.text;
}

void P21Parser::field(char (&out)[SXFTextFieldSize], const Value& value, long from) const
{
    const std::string_view utf8 = text(value, from);
    // A record's text ends at its first NUL.
    if (utf8.find('\0') != std::string_view::npos)
        refuse(from, "a string holds a NUL character");
    const auto bytes = cp932::fromUtf8(utf8);
    if (!bytes)
        refuse(from, "a string has no CP932 form");
    // An equal size is refused too, because the terminating NUL needs the last byte of the array.
    // The length is that of the CP932 bytes: a fullwidth kana takes three bytes in UTF-8 but two
    // here.
    if (bytes->size() >= SXFTextFieldSize)
        refuse(from, "a string is longer than 256 bytes");
    std::memcpy(out, bytes->data(), bytes->size());
    out[bytes->size()] = '\0';
}

std::span<const p21::Value> P21Parser::list(const Value& value, long from) const
{
    if (value.type != Value::Type::List)
        refuse(from, "expected a list");
    return value.items();
}

// Looks up the code that readTables gave a table instance. A value that is no reference, an
// instance without a code and one of another family all give the fallback, so an unknown style
// does not stop the read here.
int P21Parser::code(const Value& value, Family family, int fallback) const
{
    if (value.type != Value::Type::Ref)
        return fallback;
    // A record of another table, say a width where a font belongs, is no code.
    const auto found = m_codes.find(value.ref);
    return found == m_codes.end() || found->second.first != family ? fallback
                                                                   : found->second.second;
}

// Sorts the instances, checks that references resolve, then looks for cycles. The order counts:
// indexOf needs the sort, and the edges are indexes into the sorted vector, so sorting again later
// would make them wrong.
std::optional<Error> P21Parser::checkGraph()
{
    // Instances in id order, the order of the tables' records; of two with
    // one id, the later in the file is at fault.
    std::stable_sort(m_instances.begin(), m_instances.end(),
                     [](const Instance& a, const Instance& b) { return a.id < b.id; });
    for (std::size_t i = 1; i < m_instances.size(); ++i) {
        if (m_instances[i].id == m_instances[i - 1].id)
            return errorAt(m_instances[i].offset, m_instances[i].id, "a second instance of the id");
    }
    // Every reference names an instance, and none leads back to where it
    // started: a depth-first walk without recursion over the edges of all
    // instances side by side (instance i's from edgeStart[i]).
    std::vector<std::size_t> edges;
    // Instance i owns the edges from edgeStart[i] up to edgeStart[i + 1]. With two references in
    // the first instance and one in the second, edgeStart is 0, 2, 3; the closing entry pushed
    // after the loop gives the last instance its end.
    std::vector<std::size_t> edgeStart;
    edgeStart.reserve(m_instances.size() + 1);
    std::vector<const Value*> pending;
    for (std::size_t i = 0; i < m_instances.size(); ++i) {
        edgeStart.push_back(edges.size());
        for (const p21::Part& p : m_instances[i].parts) {
            for (const Value& v : p.params)
                pending.push_back(&v);
        }
        // Values nest, so they are taken from an explicit stack and their items pushed back onto
        // it. It is empty again before the next instance starts, which keeps each edge with its
        // own instance.
        while (!pending.empty()) {
            const Value* v = pending.back();
            pending.pop_back();
            if (v->type == Value::Type::Ref) {
                const auto found = indexOf(v->ref);
                if (!found)
                    return errorAt(m_instances[i].offset, m_instances[i].id,
                                   "refers to #" + std::to_string(v->ref) +
                                       ", which the file does not hold");
                edges.push_back(*found);
            }
            for (const Value& item : v->items())
                pending.push_back(&item);
        }
    }
    edgeStart.push_back(edges.size());
    // Open marks an instance on the current path, Done one whose references have all been
    // followed. Meeting an Open one means a cycle; meeting a Done one is only sharing, as when two
    // curves use one point, and needs no second walk.
    enum : char { Unseen, Open, Done };
    std::vector<char> state(m_instances.size(), Unseen);
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    for (std::size_t start = 0; start < m_instances.size(); ++start) {
        if (state[start] != Unseen)
            continue;
        stack.push_back({start, 0});
        state[start] = Open;
        while (!stack.empty()) {
            // Both names refer to the stack's top entry: next is advanced and node read before
            // push_back, which may move the entries and leave the names dangling.
            auto& [node, next] = stack.back();
            if (next == edgeStart[node + 1] - edgeStart[node]) {
                state[node] = Done;
                stack.pop_back();
                continue;
            }
            const std::size_t to = edges[edgeStart[node] + next++];
            // If #1 refers to #2 and #2 back to #1, the walk stands at #2 when it finds #1 open,
            // so the error is placed at #2 and names #1. An instance that refers to itself is
            // caught the same way, being open already.
            if (state[to] == Open)
                return errorAt(m_instances[node].offset, m_instances[node].id,
                               "a reference cycle through #" + std::to_string(m_instances[to].id));
            if (state[to] == Unseen) {
                state[to] = Open;
                stack.push_back({to, 0});
            }
        }
    }
    return std::nullopt;
}

std::optional<Error> P21Parser::run()
{
    if (auto fault = p21::readInstances(m_d, m_p, m_document))
        return errorAt(fault->offset, fault->id, fault->message);
    // The cast is needed because isspace takes values in the range of unsigned char, and a plain
    // char of 0x80 or more may be negative.
    while (m_p < m_d.size() && std::isspace(static_cast<unsigned char>(m_d[m_p])))
        ++m_p;
    if (!m_d.substr(m_p).starts_with("END-ISO-10303-21;"))
        return errorAt(m_p, 0, "no END-ISO-10303-21; after the data");
    if (auto error = checkGraph())
        return error;
    try {
        readTables();
        readAssemblies();
    } catch (const Refusal& refusal) {
        const Instance* at = instance(refusal.id);
        return errorAt(at ? at->offset : 0, refusal.id, refusal.message);
    }
    return std::nullopt;
}

// Goes over the instances twice. The first pass makes the table records and notes their codes in
// m_codes and the members of each layer in m_layerOf. The second applies invisibility, since an
// INVISIBILITY may have a smaller id than the layer it hides, and the layer's record must exist by
// then.
void P21Parser::readTables()
{
    auto& tables = m_reader.m_tables;
    // Adds a record to its table, found at the type's value less one. The limit is tested before
    // the record goes in, so a table can be full but not over it; id only tells where to place the
    // refusal.
    const auto add = [&](TableType type, long id, TableRecord record) {
        const std::size_t index = std::size_t(type) - 1;
        if (tables[index].size() >= sfc::tableLimit(index))
            refuse(id, "more than " + std::to_string(sfc::tableLimit(index)) + " records of " +
                           std::string(sfc::keyword(sfc::Category::Table, index)));
        tables[index].push_back(std::move(record));
    };
    // A predefined colour, by its code; its record holds SXF's name of it.
    const auto predefinedColour = [&](long id, int colour) {
        Predefined_Colour_StructDF r{};
        const std::string_view name = sfc::predefinedColourName(colour);
        name.copy(r.name, name.size());
        m_codes[id] = {Family::Colour, colour};
        add(TableType::PredefinedColour, id, r);
    };
    std::array<std::string_view, 16> colourNames;
    // codeOfName answers a position counted from 1, so storing colour c at c - 1 makes the answer
    // the colour's code.
    for (int c = 1; c <= 16; ++c)
        colourNames[std::size_t(c) - 1] = sfc::predefinedColourName(c);
    int userColours = 0, userWidths = 0;
    for (const Instance& in : m_instances) {
        const long id = in.id;
        if (part(in, "DRAUGHTING_PRE_DEFINED_COLOUR")) {
            const std::string_view name =
                text(params(in, "DRAUGHTING_PRE_DEFINED_COLOUR", 1)[0], id);
            const int c = p21::codeOfName(colourNames, name);
            if (c == 0)
                refuse(id, "\"" + std::string(name) + "\" is not a predefined colour");
            predefinedColour(id, c);
        } else if (part(in, "COLOUR_RGB")) {
            const auto& p = params(in, "COLOUR_RGB", 4);
            // The predefined colours the schema lacks are named "$$SXF_<name>".
            if (p[0].type == Value::Type::String && p[0].text.starts_with(p21::namePrefix)) {
                if (const int c =
                        p21::codeOfName(colourNames, p[0].text.substr(p21::namePrefix.size()))) {
                    predefinedColour(id, c);
                    continue;
                }
            }
            // Also reached by a prefixed name that is no known colour, which is then read by its
            // components. They run from 0 to 1 and are stored as 0 to 255: 0.5 gives 127.5, which
            // lround takes to 128.
            Userdefined_Colour_StructDF r{};
            int* components[] = {&r.red, &r.green, &r.blue};
            for (int k = 0; k < 3; ++k) {
                const double v = number(p[k + 1], id);
                if (v < 0 || v > 1)
                    refuse(id, "a colour component outside 0 to 1");
                *components[k] = int(std::lround(v * 255));
            }
            m_codes[id] = {Family::Colour, p21::firstUserColour + userColours++};
            add(TableType::UserColour, id, r);
        } else if (part(in, "DRAUGHTING_PRE_DEFINED_CURVE_FONT")) {
            // Known by its name; a name SXF does not know gives no code.
            Predefined_Linetype_StructDF r{};
            field(r.name, params(in, "DRAUGHTING_PRE_DEFINED_CURVE_FONT", 1)[0], id);
            if (const int type = p21::codeOfName(p21::predefinedLinetypes, r.name))
                m_codes[id] = {Family::LineType, type};
            add(TableType::PredefinedLinetype, id, r);
        } else if (part(in, "CURVE_STYLE_FONT")) {
            const auto& p = params(in, "CURVE_STYLE_FONT", 2);
            Userdefined_Linetype_StructDF r{};
            field(r.name, p[0], id);
            std::vector<double> pitches;
            for (const Value& v : list(p[1], id)) {
                const Instance& pattern = deref(v, id, "CURVE_STYLE_FONT_PATTERN");
                const auto& lengths = params(pattern, "CURVE_STYLE_FONT_PATTERN", 2);
                pitches.push_back(number(lengths[0], pattern.id));
                pitches.push_back(number(lengths[1], pattern.id));
            }
            // An odd count of pitches ends with an empty gap.
            if (!pitches.empty() && pitches.back() == 0)
                pitches.pop_back();
            if (pitches.size() < std::size_t(sfc::minPitches) ||
                pitches.size() > std::size_t(sfc::maxPitches))
                refuse(id,
                       "a line type of " + std::to_string(pitches.size()) + " pitches (2 to 8)");
            // The range check above keeps the loop inside the record's pitch array. Patterns (6,
            // 1) and (1, 0) give 6, 1, 1, 0, lose the final 0 and end with segment 3.
            r.segment = int(pitches.size());
            for (std::size_t k = 0; k < pitches.size(); ++k)
                r.pitch[k] = asLength(pitches[k]);
            m_codes[id] = {Family::LineType, p21::firstUserLinetype + int(tables[4].size())};
            add(TableType::UserLinetype, id, r);
        } else if (part(in, "LENGTH_MEASURE_WITH_UNIT")) {
            // A predefined width keeps its own code; the others count from 11.
            Line_Width_StructDF r{};
            // Rounded to the written form before the search among the predefined widths, which
            // tests for exact equality; a width off in its last binary digit could otherwise miss
            // its code.
            r.width = asLength(number(params(in, "LENGTH_MEASURE_WITH_UNIT", 2)[0], id));
            if (r.width <= 0)
                refuse(id, "a line width must be above 0");
            const auto* predefined = std::find(std::begin(p21::predefinedWidths),
                                               std::end(p21::predefinedWidths), r.width);
            m_codes[id] = {Family::Width,
                           predefined != std::end(p21::predefinedWidths)
                               ? 1 + int(predefined - std::begin(p21::predefinedWidths))
                               : p21::firstUserWidth + userWidths++};
            add(TableType::LineWidth, id, r);
        } else if (part(in, "EXTERNALLY_DEFINED_TEXT_FONT")) {
            Text_Font_StructDF r{};
            field(r.name, params(in, "EXTERNALLY_DEFINED_TEXT_FONT", 1)[0], id);
            m_codes[id] = {Family::Font, 1 + int(tables[6].size())};
            add(TableType::TextFont, id, r);
        } else if (part(in, "PRESENTATION_LAYER_ASSIGNMENT")) {
            const auto& p = params(in, "PRESENTATION_LAYER_ASSIGNMENT", 3);
            // The results are dropped: the calls are made for their refusal, so that each v is
            // known to be a reference to an instance before v.ref is read below.
            for (const Value& v : list(p[2], id))
                deref(v, id, "");
            // The placements' own layer is none of the drawing's: what it
            // holds has no layer, and it takes no code.
            if (p[0].type == Value::Type::String && p[0].text == p21::placementLayer)
                continue;
            Layer_StructDF r{};
            field(r.name, p[0], id);
            r.flag = 1;
            // The code is the position in the layer table from 1, so the second pass finds the
            // record at code - 1. An item listed by two layers ends up in the later one, as its
            // map entry is overwritten.
            const int layer = 1 + int(tables[0].size());
            m_codes[id] = {Family::Layer, layer};
            for (const Value& v : list(p[2], id))
                m_layerOf[v.ref] = layer;
            add(TableType::Layer, id, r);
        } else if (part(in, "DIMENSION_CALLOUT_RELATIONSHIP")) {
            const auto& p = params(in, "DIMENSION_CALLOUT_RELATIONSHIP", 4);
            if (p[2].type == Value::Type::Ref && p[3].type == Value::Type::Ref)
                m_structuredOf.emplace(p[2].ref, p[3].ref);
        }
    }
    for (const Instance& in : m_instances) {
        if (!part(in, "INVISIBILITY"))
            continue;
        for (const Value& v : list(params(in, "INVISIBILITY", 1)[0], in.id)) {
            const Instance& target = deref(v, in.id, "");
            // A hidden layer is marked in its own record, while an item hidden by itself is
            // remembered by id. The placements' layer got no code and has no record to mark, hence
            // the search before the table is used.
            if (part(target, "PRESENTATION_LAYER_ASSIGNMENT")) {
                const auto found = m_codes.find(target.id);
                if (found != m_codes.end() && found->second.first == Family::Layer)
                    std::get<Layer_StructDF>(tables[0][found->second.second - 1]).flag = 0;
            } else {
                m_hidden.insert(target.id);
            }
        }
    }
}

int P21Parser::layerOf(long id) const
{
    const auto found = m_layerOf.find(id);
    return found == m_layerOf.end() ? 0 : found->second;
}

// The third parameter, the direction of the x axis, may be left out or null; the axis then keeps
// its initial angle. Ratios of (0, 2) give atan2(2, 0), a quarter turn, so their length does not
// matter.
P21Parser::Axis P21Parser::axis(const Value& value, long from) const
{
    const Instance& in = deref(value, from, "AXIS2_PLACEMENT_2D");
    const auto& p = params(in, "AXIS2_PLACEMENT_2D", 2);
    Axis a;
    std::tie(a.x, a.y) = point(p[1], in.id);
    if (p.size() > 2 && p[2].type != Value::Type::Null) {
        const auto [dx, dy] = direction(p[2], in.id);
        a.radians = std::atan2(dy, dx);
    }
    return a;
}

// The coordinates come back as read, without asLength, so callers that calculate with them can
// round the result alone.
std::pair<double, double> P21Parser::point(const Value& value, long from) const
{
    const Instance& in = deref(value, from, "CARTESIAN_POINT");
    const auto& xy = list(params(in, "CARTESIAN_POINT", 2)[1], in.id);
    if (xy.size() != 2)
        refuse(in.id, "a point of " + std::to_string(xy.size()) + " coordinates, 2 expected");
    return {number(xy[0], in.id), number(xy[1], in.id)};
}

// The ratios are not brought to length 1, so a caller that needs a set length divides by theirs,
// as the line branch of shaped does. Refusing (0, 0) keeps that division from being by zero.
std::pair<double, double> P21Parser::direction(const Value& value, long from) const
{
    const Instance& in = deref(value, from, "DIRECTION");
    const auto& xy = list(params(in, "DIRECTION", 2)[1], in.id);
    if (xy.size() != 2)
        refuse(in.id, "a direction of " + std::to_string(xy.size()) + " ratios, 2 expected");
    const double x = number(xy[0], in.id);
    const double y = number(xy[1], in.id);
    if (x == 0 && y == 0)
        refuse(in.id, "a direction of length 0");
    return {x, y};
}

// Hands fn each style the presentation style assignments hold, until fn
// answers true.
template <class F> void P21Parser::eachStyle(std::span<const Value> styles, long from, F fn) const
{
    // Assignments without a style list are skipped, as are entries in that list that are no
    // references, while an entry of styles that is no reference is refused. The return leaves both
    // loops, so the first style fn accepts wins.
    for (const Value& s : styles) {
        const Instance& assignment = deref(s, from, "");
        const p21::Part* p = part(assignment, "PRESENTATION_STYLE_ASSIGNMENT");
        if (!p || p->params.empty() || p->params[0].type != Value::Type::List)
            continue;
        for (const Value& v : p->params[0].items()) {
            if (v.type == Value::Type::Ref && fn(deref(v, assignment.id, "")))
                return;
        }
    }
}

// Sets all three codes whatever the styles hold, so shaped may pass variables without values. Only
// the first CURVE_STYLE counts; without one, colour and type stay unstyled and the width is 1.
void P21Parser::curveHead(std::span<const Value> styles, long from, int& colour, int& type,
                          int& width) const
{
    colour = type = p21::unstyledCode;
    width = 1;
    eachStyle(styles, from, [&](const Instance& style) {
        if (!part(style, "CURVE_STYLE"))
            return false;
        styleCodes(style, colour, type, width);
        return true;
    });
}

// The width has three forms: a reference is looked up like the other codes, null keeps 1, and a
// number goes to the nearest predefined width. Of two equally near the first wins, because only a
// smaller distance replaces it. fillOf uses this for hatching lines too.
void P21Parser::styleCodes(const Instance& style, int& colour, int& type, int& width) const
{
    width = 1;
    const auto& c = params(style, "CURVE_STYLE", 4);
    type = code(c[1], Family::LineType, p21::unstyledCode);
    colour = code(c[3], Family::Colour, p21::unstyledCode);
    if (c[2].type == Value::Type::Ref) {
        width = code(c[2], Family::Width, 1);
    } else if (c[2].type != Value::Type::Null) {
        // A width given as a number is the nearest of the predefined ones.
        const double w = number(c[2], style.id);
        double best = HUGE_VAL;
        for (std::size_t k = 0; k < std::size(p21::predefinedWidths); ++k) {
            if (std::abs(p21::predefinedWidths[k] - w) < best) {
                best = std::abs(p21::predefinedWidths[k] - w);
                width = int(k) + 1;
            }
        }
    }
}

// The parameters of a trim: degrees from the basis's axis, and whether they
// were given as parameters (else as points).
void P21Parser::trims(std::span<const Value> p, long from, const Axis& basis, double rx, double ry,
                      double& start, double& end) const
{
    // The two trims are the third and fourth parameters, start first. A PARAMETER_VALUE is
    // preferred over a point wherever it stands in the list, so its loop runs first and the second
    // does nothing once found is set.
    double* out[] = {&start, &end};
    for (int k = 0; k < 2; ++k) {
        const auto& trim = list(p[2 + k], from);
        bool found = false;
        for (const Value& v : trim) {
            if (v.type == Value::Type::Typed && v.text == "PARAMETER_VALUE") {
                *out[k] = degrees(number(v, from));
                found = true;
                break;
            }
        }
        for (const Value& v : trim) {
            if (found || v.type != Value::Type::Ref)
                continue;
            const auto [x, y] = point(v, from);
            // The point is moved to the basis's centre, turned back by the axis's angle and
            // divided by the radii, so that its angle is the curve's parameter. On an ellipse with
            // rx 4, ry 2 and no rotation, a point (0, 2) from the centre gives u = 0, w = 1 and 90
            // degrees.
            const double c = std::cos(basis.radians);
            const double s = std::sin(basis.radians);
            const double u = ((x - basis.x) * c + (y - basis.y) * s) / rx;
            const double w = (-(x - basis.x) * s + (y - basis.y) * c) / ry;
            *out[k] = angleOf(u, w);
            found = true;
        }
        if (!found)
            refuse(from, "a trim without a parameter or a point");
    }
}

// Styles and item are counted from the back, which fits STYLED_ITEM both with a name in front and
// without: with three parameters they are at 1 and 2, with two at 0 and 1. The pointer in a
// returned pair is not null.
std::optional<std::pair<std::span<const p21::Value>, const P21Parser::Instance*>>
P21Parser::styledOf(const Instance& item) const
{
    const p21::Part* styled = part(item, "STYLED_ITEM");
    if (!styled || styled->params.size() < 2)
        return std::nullopt;
    return std::pair(list(styled->params[styled->params.size() - 2], item.id),
                     &deref(styled->params.back(), item.id, ""));
}

// An item of a figure or the sheet: a drawn occurrence, a callout, a
// placement (a mapped item, or an occurrence of one) or the title block.
std::optional<FeatureRecord> P21Parser::feature(const Instance& item) const
{
    // The tests go from the special to the general: placements and fills can be styled items as
    // well, so they must be tried before shaped. A MAPPED_ITEM that placedFigure did not accept
    // gives nothing.
    const int layer = layerOf(item.id);
    if (placedFigure(item))
        return placement(item, layer);
    if (part(item, "MAPPED_ITEM"))
        return std::nullopt;
    if (part(item, "COMPOUND_REPRESENTATION_ITEM"))
        return attributeOf(item);
    if (const Instance* callout = calloutIn(item))
        return calloutOf(*callout, *calloutKind(*callout), layer ? layer : layerOf(callout->id));
    const auto styled = styledOf(item);
    if (!styled)
        return std::nullopt;
    if (part(item, "ANNOTATION_FILL_AREA_OCCURRENCE"))
        return fillOf(*styled->second, styled->first, item.id, layer);
    return shaped(*styled->second, styled->first, item.id, layer);
}

// Chooses the record by the type of the geometry, a trimmed curve by that of its basis. A type
// without a branch gives nothing, while a known type with broken parameters is refused, which ends
// the read. The codes found once at the top go into the curve records; texts and symbols take
// their colour from other styles, so styles is passed on to them.
std::optional<FeatureRecord>
P21Parser::shaped(const Instance& target, std::span<const Value> styles, long id, int layer) const
{
    const long tid = target.id;

    int colour, type, width;
    curveHead(styles, id, colour, type, width);
    const auto circleOf = [&](const Instance& c, double& cx, double& cy, double& r) {
        const auto& p = params(c, "CIRCLE", 3);
        const Axis a = axis(p[1], c.id);
        cx = asLength(a.x);
        cy = asLength(a.y);
        r = asLength(number(p[2], c.id));
        return a;
    };
    const auto ellipseOf = [&](const Instance& e, double& cx, double& cy, double& rx, double& ry,
                               double& rotation) {
        const auto& p = params(e, "ELLIPSE", 4);
        const Axis a = axis(p[1], e.id);
        cx = asLength(a.x);
        cy = asLength(a.y);
        rx = asLength(number(p[2], e.id));
        ry = asLength(number(p[3], e.id));
        // Cosine and sine bring the angle into 0 to 360: an axis at -90 degrees gives angleOf(0,
        // -1), which is 270.
        rotation = angleOf(std::cos(a.radians), std::sin(a.radians));
        return a;
    };

    if (part(target, "TRIMMED_CURVE")) {
        const auto& p = params(target, "TRIMMED_CURVE", 6);
        const Instance& basis = deref(p[1], tid, "");
        // T means that the curve runs along its basis. A line that does not exchanges its ends;
        // arcs and clothoids keep start and end as given and note the sense in direction, 0 for T
        // and otherwise 1.
        const bool sense = p[4].type == Value::Type::Enum && p[4].text == "T";
        if (part(basis, "LINE")) {
            const auto& l = params(basis, "LINE", 3);
            const auto [px, py] = point(l[1], basis.id);
            const Instance& vector = deref(l[2], basis.id, "VECTOR");
            const auto& v = params(vector, "VECTOR", 3);
            auto [dx, dy] = direction(v[1], vector.id);
            // A line's parameter counts in lengths of the vector, so the direction is stretched to
            // the vector's magnitude: (3, 4) with magnitude 10 is scaled by 2 to (6, 8), and
            // parameter 0.5 then lies (3, 4) from the line's point.
            const double scale = number(v[2], vector.id) / std::hypot(dx, dy);
            dx *= scale;
            dy *= scale;
            double ends[2][2];
            for (int k = 0; k < 2; ++k) {
                // Here a point goes before a parameter, the reverse of trims: a point is the end
                // itself and needs no calculation. The second loop acts only when no point was
                // found.
                const auto& trim = list(p[2 + k], tid);
                bool found = false;
                for (const Value& t : trim) {
                    if (t.type == Value::Type::Ref && !found) {
                        std::tie(ends[k][0], ends[k][1]) = point(t, tid);
                        found = true;
                    }
                }
                for (const Value& t : trim) {
                    if (!found && t.type == Value::Type::Typed && t.text == "PARAMETER_VALUE") {
                        const double u = number(t, tid);
                        ends[k][0] = px + u * dx;
                        ends[k][1] = py + u * dy;
                        found = true;
                    }
                }
                if (!found)
                    refuse(tid, "a trim without a parameter or a point");
            }
            const int first = sense ? 0 : 1;
            auto r = headed<Line_StructDF>(layer, colour, type, width);
            r.start_x = asLength(ends[first][0]);
            r.start_y = asLength(ends[first][1]);
            r.end_x = asLength(ends[1 - first][0]);
            r.end_y = asLength(ends[1 - first][1]);
            return r;
        }
        if (part(basis, "CIRCLE")) {
            auto r = headed<Arc_StructDF>(layer, colour, type, width);
            const Axis a = circleOf(basis, r.center_x, r.center_y, r.radius);
            trims(p, tid, a, r.radius, r.radius, r.start_angle, r.end_angle);
            // trims measures from the basis's axis, but this branch keeps no rotation for the arc,
            // so a turned axis is added to both ends: 10 degrees on an axis of 30 becomes 40. The
            // ellipse branch adds nothing, as its record holds the rotation.
            if (a.radians != 0) {
                r.start_angle = roundDegrees(r.start_angle + a.radians * degreesPerRadian);
                r.end_angle = roundDegrees(r.end_angle + a.radians * degreesPerRadian);
            }
            r.direction = sense ? 0 : 1;
            return r;
        }
        if (part(basis, "CLOTHOID")) {
            auto r = headed<Clothoid_StructDF>(layer, colour, type, width);
            const auto& c = params(basis, "CLOTHOID", 3);
            const Axis a = axis(c[1], basis.id);
            r.base_x = asLength(a.x);
            r.base_y = asLength(a.y);
            r.angle = angleOf(std::cos(a.radians), std::sin(a.radians));
            r.parameter = asLength(number(c[2], basis.id));
            // A clothoid's trims are lengths along the curve, so they go through asLength and not
            // through degrees as in trims. A trim that gives only a point is refused.
            double* lengths[] = {&r.start_length, &r.end_length};
            for (int k = 0; k < 2; ++k) {
                bool found = false;
                for (const Value& v : list(p[2 + k], tid)) {
                    if (!found && v.type == Value::Type::Typed && v.text == "PARAMETER_VALUE") {
                        *lengths[k] = asLength(number(v, tid));
                        found = true;
                    }
                }
                if (!found)
                    refuse(tid, "a clothoid trimmed other than by its arc length");
            }
            r.direction = sense ? 0 : 1;
            return r;
        }
        if (part(basis, "ELLIPSE")) {
            auto r = headed<Ellipse_Arc_StructDF>(layer, colour, type, width);
            const Axis a =
                ellipseOf(basis, r.center_x, r.center_y, r.radius_x, r.radius_y, r.rotation_angle);
            trims(p, tid, a, r.radius_x, r.radius_y, r.start_angle, r.end_angle);
            r.direction = sense ? 0 : 1;
            return r;
        }
        return std::nullopt;
    }
    if (part(target, "POLYLINE")) {
        auto r = headed<Polyline_StructDF>(layer, colour, type, width);
        for (const Value& v : list(params(target, "POLYLINE", 2)[1], tid)) {
            const auto [x, y] = point(v, tid);
            r.xs.push_back(asLength(x));
            r.ys.push_back(asLength(y));
        }
        if (r.xs.size() < 2)
            refuse(tid, "a polyline of fewer than two points");
        r.point_count = int(r.xs.size());
        return r;
    }
    if (part(target, "CIRCLE")) {
        auto r = headed<Circle_StructDF>(layer, colour, type, width);
        circleOf(target, r.center_x, r.center_y, r.radius);
        return r;
    }
    if (part(target, "ELLIPSE")) {
        auto r = headed<Ellipse_StructDF>(layer, colour, type, width);
        ellipseOf(target, r.center_x, r.center_y, r.radius_x, r.radius_y, r.rotation_angle);
        return r;
    }
    if (part(target, "COMPOSITE_CURVE")) {
        // Strings the Bezier segments into one list of points. The first segment gives all its
        // points and each later one leaves out its first, the place where the one before ended:
        // two cubic segments give 4 + 3 = 7. A piece of another type leaves the whole curve
        // unread.
        auto r = headed<Spline_StructDF>(layer, colour, type, width);
        const auto& segments = list(params(target, "COMPOSITE_CURVE", 3)[1], tid);
        bool closed = false;
        for (const Value& v : segments) {
            const Instance& segment = deref(v, tid, "COMPOSITE_CURVE_SEGMENT");
            const auto& c = params(segment, "COMPOSITE_CURVE_SEGMENT", 3);
            const Instance& piece = deref(c[2], segment.id, "");
            if (!part(piece, "BEZIER_CURVE"))
                return std::nullopt;
            const auto& points = list(params(piece, "BEZIER_CURVE", 3)[2], piece.id);
            for (std::size_t k = r.xs.empty() ? 0 : 1; k < points.size(); ++k) {
                const auto [x, y] = point(points[k], piece.id);
                r.xs.push_back(asLength(x));
                r.ys.push_back(asLength(y));
            }
            // Overwritten on each turn, so the last segment decides: its transition tells whether
            // the curve goes on into its start.
            closed = c[0].type == Value::Type::Enum && c[0].text != "DISCONTINUOUS";
        }
        // A closed spline's last segment ends at its first point, which the
        // record does not repeat.
        if (closed && r.xs.size() > 2 && r.xs.back() == r.xs.front() &&
            r.ys.back() == r.ys.front()) {
            r.xs.pop_back();
            r.ys.pop_back();
        } else {
            closed = false;
        }
        if (r.xs.size() < 2)
            refuse(tid, "a spline of fewer than two points");
        r.open_close = closed ? 0 : 1;
        r.point_count = int(r.xs.size());
        return r;
    }
    if (part(target, "B_SPLINE_CURVE_WITH_KNOTS"))
        return splineOf(target, headed<Spline_StructDF>(layer, colour, type, width));
    if (part(target, "BEZIER_CURVE"))
        return bezierOf(target, headed<Spline_StructDF>(layer, colour, type, width));
    if (part(target, "TEXT_LITERAL") || part(target, "TEXT_LITERAL_WITH_EXTENT"))
        return textOf(target, styles, id, layer);
    if (part(target, "DEFINED_SYMBOL"))
        return symbolOf(target, styles, id, layer);
    return std::nullopt;
}

// Nothing means that no style of the kind was found; a style whose colour has no code gives
// unstyledCode instead. symbolOf needs the difference, as it sets the colour flag of an external
// symbol by it.
std::optional<int> P21Parser::styleColour(std::span<const Value> styles, long from,
                                          std::string_view kind) const
{
    std::optional<int> found;
    eachStyle(styles, from, [&](const Instance& style) {
        if (kind == "SYMBOL_STYLE" && part(style, "SYMBOL_STYLE")) {
            const Instance& colour =
                deref(params(style, "SYMBOL_STYLE", 2)[1], style.id, "SYMBOL_COLOUR");
            found = code(params(colour, "SYMBOL_COLOUR", 1)[0], Family::Colour, p21::unstyledCode);
        }
        if (kind == "TEXT_STYLE" && part(style, "TEXT_STYLE")) {
            const Instance& appearance = deref(params(style, "TEXT_STYLE", 2)[1], style.id, "");
            if (const p21::Part* font = part(appearance, "TEXT_STYLE_FOR_DEFINED_FONT");
                font && !font->params.empty())
                found = code(font->params[0], Family::Colour, p21::unstyledCode);
        }
        return found.has_value();
    });
    return found;
}

// Answers the first part of the name that has parameters, so callers may take params.back()
// without a check. A part without parameters is passed over and the search goes on.
const p21::Part* P21Parser::textStyle(std::span<const Value> styles, long from,
                                      std::string_view name) const
{
    const p21::Part* found = nullptr;
    eachStyle(styles, from, [&](const Instance& style) {
        found = part(style, name);
        if (found && found->params.empty())
            found = nullptr;
        return found != nullptr;
    });
    return found;
}

FeatureRecord P21Parser::textOf(const Instance& target, std::span<const Value> styles, long from,
                                int layer) const
{
    const long tid = target.id;
    // The two literal types agree in their first six parameters, and the extended one can give its
    // size as the seventh. BOX_HEIGHT and BOX_WIDTH of the style count only for a plain literal.
    const bool withExtent = part(target, "TEXT_LITERAL_WITH_EXTENT");
    const auto& p = params(target, withExtent ? "TEXT_LITERAL_WITH_EXTENT" : "TEXT_LITERAL", 6);
    Text_StructDF r{};
    r.layer = layer;
    field(r.text, p[1], tid);
    const Axis a = axis(p[2], tid);

    // The base point, from the name this library gives or else the alignment.
    std::string label(p[0].type == Value::Type::String ? p[0].text : std::string_view());
    if (label.starts_with(p21::namePrefix))
        label.erase(0, p21::namePrefix.size());
    else if (p[3].type == Value::Type::String)
        label = p[3].text;
    // "<row> <column>", the words apart by any blanks; "center" as well.
    const std::string_view words(label);
    // A label without a blank is all row, as substr up to npos takes the whole of it, and the
    // column stays 0. codeOfName answers 0 for an unknown word, and max turns the resulting -1
    // into the first row.
    const auto rowEnd = words.find(' ');
    const auto columnStart = words.find_last_of(' ');
    const int row = std::max(0, p21::codeOfName(p21::textRows, words.substr(0, rowEnd)) - 1);
    int column = 0;
    if (columnStart != std::string_view::npos) {
        static constexpr std::string_view american[] = {"left", "center", "right"};
        const std::string_view name = words.substr(columnStart + 1);
        column = p21::codeOfName(p21::textColumns, name);
        if (column == 0)
            column = p21::codeOfName(american, name);
        column = std::max(0, column - 1);
    }
    // Rows and columns count from 0 and the base point from 1, row by row: row 1 and column 2 give
    // 1 * 3 + 2 + 1 = 6, and an unreadable label gives 1.
    r.base_point = row * 3 + column + 1;
    r.direction = 1;
    for (int k = 0; k < 4; ++k) {
        if (p[4].type == Value::Type::Enum && p[4].text == p21::textPaths[k])
            r.direction = k + 1;
    }
    r.font = code(p[5], Family::Font, 0);
    if (withExtent && p.size() > 6) {
        const Instance& extent = deref(p[6], tid, "PLANAR_EXTENT");
        const auto& e = params(extent, "PLANAR_EXTENT", 3);
        r.width = number(e[1], extent.id);
        r.height = number(e[2], extent.id);
    }
    r.color = styleColour(styles, from, "TEXT_STYLE").value_or(p21::unstyledCode);
    double radians = a.radians;
    bool rotated = false;
    // The box characteristics are typed values told apart by their names. A BOX_ROTATE_ANGLE
    // replaces the angle of the placement and is not added to it; rotated records that the angle
    // came from the style.
    if (const p21::Part* box = textStyle(styles, from, "TEXT_STYLE_WITH_BOX_CHARACTERISTICS")) {
        for (const Value& v : list(box->params.back(), from)) {
            if (v.type != Value::Type::Typed)
                continue;
            const double value = number(v, from);
            if (v.text == "BOX_HEIGHT" && !withExtent)
                r.height = value;
            else if (v.text == "BOX_WIDTH" && !withExtent)
                r.width = value;
            else if (v.text == "BOX_SLANT_ANGLE")
                r.slant = degrees(value);
            else if (v.text == "BOX_ROTATE_ANGLE") {
                radians = value;
                rotated = true;
            }
        }
    }
    if (const p21::Part* spacing = textStyle(styles, from, "TEXT_STYLE_WITH_SPACING"))
        r.spacing = asLength(number(spacing->params.back(), from));
    r.angle = rotated ? degrees(radians) : angleOf(std::cos(radians), std::sin(radians));
    const double offsets[] = {r.height / 2, -r.height / 2, -r.height};
    r.text_x = asLength(a.x + std::sin(radians) * offsets[row]);
    r.text_y = asLength(a.y - std::cos(radians) * offsets[row]);
    r.width = asLength(r.width);
    r.height = asLength(r.height);
    return r;
}

// Reads external symbols and point markers alike, since both share placement, scale and colour and
// differ in the definition. The scale is the first of the target's two; tilesOf reads both itself.
// Without a symbol style an external symbol gets colour flag 0 and a marker the unstyled code.
FeatureRecord P21Parser::symbolOf(const Instance& target, std::span<const Value> styles, long from,
                                  int layer) const
{
    const long tid = target.id;
    const auto& p = params(target, "DEFINED_SYMBOL", 3);
    const Instance& definition = deref(p[1], tid, "");
    const Instance& place = deref(p[2], tid, "SYMBOL_TARGET");
    const auto& t = params(place, "SYMBOL_TARGET", 4);
    const Axis a = axis(t[1], place.id);
    const double scale = asReal(number(t[2], place.id));
    const double angle = angleOf(std::cos(a.radians), std::sin(a.radians));
    const std::optional<int> colour = styleColour(styles, from, "SYMBOL_STYLE");
    if (part(definition, "EXTERNALLY_DEFINED_SYMBOL")) {
        Externally_Defined_Symbol_StructDF r{};
        r.layer = layer;
        r.color_flag = colour ? 1 : 0;
        r.color = colour.value_or(0);
        field(r.name, params(definition, "EXTERNALLY_DEFINED_SYMBOL", 1)[0], definition.id);
        r.start_x = asLength(a.x);
        r.start_y = asLength(a.y);
        r.rotate_angle = angle;
        r.scale = scale;
        return r;
    }
    Point_Marker_StructDF r{};
    r.layer = layer;
    r.color = colour.value_or(p21::unstyledCode);
    r.x = asLength(a.x);
    r.y = asLength(a.y);
    r.angle = angle;
    r.scale = scale;
    // A marker or a terminator by its name (our older files give its code);
    // a marker of a name SXF does not know is the first.
    r.marker_code = 1;
    if (const p21::Part* marker = part(definition, "PRE_DEFINED_POINT_MARKER_SYMBOL");
        marker && !marker->params.empty() && marker->params[0].type == Value::Type::String)
        r.marker_code = p21::symbolCode(p21::markerNames, marker->params[0].text).value_or(1);
    // A terminator of an unknown name gives 0, unlike an unknown marker; a definition of neither
    // type keeps the 1 set above.
    if (const p21::Part* arrow = part(definition, "PRE_DEFINED_TERMINATOR_SYMBOL");
        arrow && !arrow->params.empty() && arrow->params[0].type == Value::Type::String)
        r.marker_code = p21::symbolCode(p21::arrowNames, arrow->params[0].text).value_or(0);
    return r;
}

// A spline as files of this form give it: one Bezier curve of all its
// control points, each three after the first a segment. Curves of another
// degree are raised to cubic segments.
std::optional<FeatureRecord> P21Parser::bezierOf(const Instance& curve, Spline_StructDF r) const
{
    // A BEZIER_CURVE of six or more parameters has the name in front of the five wanted; otherwise
    // they stand in the B_SPLINE_CURVE part. Cutting from the back makes p[0] the degree, p[1] the
    // points and p[3] the closed flag in both cases.
    std::span<const Value> p;
    if (const p21::Part* bezier = part(curve, "BEZIER_CURVE"); bezier && bezier->params.size() >= 6)
        p = bezier->params.subspan(bezier->params.size() - 5);
    else
        p = params(curve, "B_SPLINE_CURVE", 5).last(5);
    const double degree = number(p[0], curve.id);
    std::vector<double> xs, ys;
    for (const Value& v : list(p[1], curve.id)) {
        const auto [x, y] = point(v, curve.id);
        xs.push_back(x);
        ys.push_back(y);
    }
    if (xs.size() < 2)
        refuse(curve.id, "a spline of fewer than two points");
    if (degree != 3) {
        // Segments of the degree meet at knots of that multiplicity.
        const int d = degree == std::trunc(degree) && degree >= 1 && degree <= 3 ? int(degree) : 0;
        // The points must be one more than a multiple of the degree: five points of degree 2 make
        // (5 - 1) / 2 = 2 segments, while four leave one over and give nothing.
        if (d == 0 || (xs.size() - 1) % std::size_t(d) != 0)
            return std::nullopt;
        std::vector<double> knots(std::size_t(d) + 1, 0);
        const std::size_t segments = (xs.size() - 1) / std::size_t(d);
        // The end knots stand d + 1 times and inner ones d times. Two segments of degree 2 give 0
        // 0 0 1 1 2 2 2, eight knots for five points, so bezierChainOfBSpline has nothing to
        // insert and only raises the degree.
        for (std::size_t k = 1; k <= segments; ++k)
            knots.insert(knots.end(), k == segments ? std::size_t(d) + 1 : std::size_t(d),
                         double(k));
        auto chain = bezierChainOfBSpline(d, std::move(xs), std::move(ys), std::move(knots));
        if (!chain)
            return std::nullopt;
        xs = std::move(chain->xs);
        ys = std::move(chain->ys);
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        r.xs.push_back(asLength(xs[i]));
        r.ys.push_back(asLength(ys[i]));
    }
    r.open_close = p[3].type == Value::Type::Enum && p[3].text == "T" ? 0 : 1;
    r.point_count = int(r.xs.size());
    return r;
}

// A B-spline as other writers give a spline: its Bezier segments. Rational
// ones and those this library cannot turn into cubic segments are not read.
std::optional<FeatureRecord> P21Parser::splineOf(const Instance& curve, Spline_StructDF r) const
{
    if (part(curve, "RATIONAL_B_SPLINE_CURVE"))
        return std::nullopt;
    // The name is counted here, so the degree is p[1] and the points p[2], one higher than in
    // bezierOf, which cuts the name off.
    const auto& p = params(curve, "B_SPLINE_CURVE_WITH_KNOTS", 9);
    const double degree = number(p[1], curve.id);
    std::vector<double> xs, ys, knots;
    for (const Value& v : list(p[2], curve.id)) {
        const auto [x, y] = point(v, curve.id);
        xs.push_back(x);
        ys.push_back(y);
    }
    const auto& multiplicities = list(p[6], curve.id);
    const auto& values = list(p[7], curve.id);
    if (multiplicities.size() != values.size())
        refuse(curve.id, "knot multiplicities and knots differ in count");
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Writes out the full knot vector: multiplicities 3, 1, 3 over the values 0, 1, 2 become 0
        // 0 0 1 2 2 2. The size test keeps the list from growing far past the n + 4 knots that a
        // cubic of n points has.
        const double m = number(multiplicities[k], curve.id);
        if (m < 1 || m > 4 || m != std::trunc(m) || knots.size() > xs.size() + 4)
            refuse(curve.id, "a knot multiplicity that counts no control point");
        knots.insert(knots.end(), std::size_t(m), number(values[k], curve.id));
    }
    // A fractional degree is passed as 0, which the call turns down as below 1.
    const auto chain = bezierChainOfBSpline(degree == std::trunc(degree) ? int(degree) : 0,
                                            std::move(xs), std::move(ys), std::move(knots));
    if (!chain)
        return std::nullopt;
    for (std::size_t i = 0; i < chain->xs.size(); ++i) {
        r.xs.push_back(asLength(chain->xs[i]));
        r.ys.push_back(asLength(chain->ys[i]));
    }
    r.open_close = 1;
    // The closed flag is believed only when the chain returns to its start; the repeated end point
    // is then dropped, as for a composite curve. The comparison comes after asLength, so ends that
    // differ by rounding error alone can match.
    if (p[4].type == Value::Type::Enum && p[4].text == "T" && r.xs.size() > 2 &&
        r.xs.back() == r.xs.front() && r.ys.back() == r.ys.front()) {
        r.xs.pop_back();
        r.ys.pop_back();
        r.open_close = 0;
    }
    r.point_count = int(r.xs.size());
    return r;
}

// An area: its boundaries are composite curves, which carry the numbers of
// their records; its fill style tells its kind.
std::optional<FeatureRecord> P21Parser::fillOf(const Instance& area, std::span<const Value> styles,
                                               long from, int layer) const
{
    const auto& boundaries = list(params(area, "ANNOTATION_FILL_AREA", 2)[1], area.id);
    if (boundaries.empty())
        refuse(area.id, "an area without a boundary");
    // The curves' numbers must be in m_curveNumbers before an area is read, or the area is
    // refused. The order is kept, because bounded takes the first as the outline and the rest as
    // holes: 4, 5, 6 gives outline 4 and two inner curves.
    std::vector<int> numbers;
    for (const Value& v : boundaries) {
        const Instance& curve = deref(v, area.id, "");
        const auto found = m_curveNumbers.find(curve.id);
        if (found == m_curveNumbers.end())
            refuse(area.id, "an area bounded by other than a composite curve");
        numbers.push_back(found->second);
    }
    const auto bounded = [&](auto r) {
        r.layer = layer;
        r.outline_curve = numbers.front();
        r.inner_curves.assign(numbers.begin() + 1, numbers.end());
        r.inner_count = int(r.inner_curves.size());
        return r;
    };
    std::optional<FeatureRecord> out;
    Fill_area_style_hatching_StructDF hatching{};
    // Looks through the fill styles until one gives something. Up to four hatchings are gathered
    // into one record, one array slot each, and a fifth is passed over; of the other kinds the
    // last in the list stays in out.
    eachStyle(styles, from, [&](const Instance& style) {
        const p21::Part* fillStyle = part(style, "FILL_AREA_STYLE");
        if (!fillStyle || fillStyle->params.size() < 2)
            return false;
        for (const Value& v : list(fillStyle->params[1], style.id)) {
            const Instance& f = deref(v, style.id, "");
            if (part(f, "FILL_AREA_STYLE_COLOUR")) {
                Fill_area_style_colour_StructDF r{};
                r.color = code(params(f, "FILL_AREA_STYLE_COLOUR", 2)[1], Family::Colour,
                               p21::unstyledCode);
                out = bounded(r);
            } else if (part(f, "EXTERNALLY_DEFINED_HATCH_STYLE")) {
                Externally_Defined_Hatch_StructDF r{};
                field(r.name, params(f, "EXTERNALLY_DEFINED_HATCH_STYLE", 1)[0], f.id);
                out = bounded(r);
            } else if (part(f, "FILL_AREA_STYLE_HATCHING") && hatching.line_count < 4) {
                const auto& h = params(f, "FILL_AREA_STYLE_HATCHING", 6);
                const int i = hatching.line_count++;
                styleCodes(deref(h[1], f.id, "CURVE_STYLE"), hatching.line_colors[i],
                           hatching.line_types[i], hatching.line_widths[i]);
                // Only the magnitude of the repeat vector is used, as the spacing; the lines'
                // angle comes from the hatching's sixth parameter.
                const Instance& repeat = deref(h[2], f.id, "ONE_DIRECTION_REPEAT_FACTOR");
                const Instance& step =
                    deref(params(repeat, "ONE_DIRECTION_REPEAT_FACTOR", 2)[1], repeat.id, "VECTOR");
                hatching.spacings[i] = asLength(number(params(step, "VECTOR", 3)[2], step.id));
                const auto [x, y] = point(h[3], f.id);
                hatching.start_xs[i] = asLength(x);
                hatching.start_ys[i] = asLength(y);
                hatching.angles[i] = degrees(number(h[5], f.id));
            } else if (part(f, "FILL_AREA_STYLE_TILES")) {
                out = tilesOf(f, bounded(Fill_area_style_tiles_Struct{}));
            }
        }
        return out.has_value() || hatching.line_count > 0;
    });
    // Hatching goes before whatever else was found. Its boundaries are put in only here, after the
    // last line has been counted.
    if (hatching.line_count > 0)
        return bounded(hatching);
    return out;
}

// r arrives with its layer and boundaries set by bounded; the two repeat vectors and the symbol of
// the first tile are added to that copy.
Fill_area_style_tiles_Struct P21Parser::tilesOf(const Instance& tiles,
                                                Fill_area_style_tiles_Struct r) const
{
    const auto& t = params(tiles, "FILL_AREA_STYLE_TILES", 3);
    const Instance& repeat = deref(t[1], tiles.id, "TWO_DIRECTION_REPEAT_FACTOR");
    const auto& steps = params(repeat, "TWO_DIRECTION_REPEAT_FACTOR", 3);
    double* out[2][2] = {{&r.x_step, &r.x_angle}, {&r.y_step, &r.y_angle}};
    for (int k = 0; k < 2; ++k) {
        const Instance& vector = deref(steps[1 + k], repeat.id, "VECTOR");
        const auto& v = params(vector, "VECTOR", 3);
        const auto [dx, dy] = direction(v[1], vector.id);
        *out[k][0] = asLength(number(v[2], vector.id));
        *out[k][1] = angleOf(dx, dy);
    }
    // The local name hides the member function list, which is why the calls here go through
    // this->.
    const auto& list = this->list(t[2], tiles.id);
    if (list.empty())
        refuse(tiles.id, "tiles without a symbol");
    const Instance& tile = deref(list[0], tiles.id, "FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE");
    const Instance& occurrence =
        deref(params(tile, "FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE", 2)[1], tile.id, "STYLED_ITEM");
    const auto& styled = params(occurrence, "STYLED_ITEM", 2);
    const Instance& symbol = deref(styled[1], occurrence.id, "DEFINED_SYMBOL");
    // Layer 0 has no effect: only the symbol's name, colour, place and angle are taken over, and
    // the fill keeps its own layer.
    const auto placed = symbolOf(symbol, this->list(styled[0], occurrence.id), occurrence.id, 0);
    const auto* external = std::get_if<Externally_Defined_Symbol_StructDF>(&placed);
    if (!external)
        refuse(tile.id, "a tile that is not an externally defined symbol");
    std::memcpy(r.name, external->name, sizeof r.name);
    r.color = external->color_flag ? external->color : p21::unstyledCode;
    r.origin_x = external->start_x;
    r.origin_y = external->start_y;
    r.symbol_angle = external->rotate_angle;
    const Instance& target =
        deref(params(symbol, "DEFINED_SYMBOL", 3)[2], symbol.id, "SYMBOL_TARGET");
    const auto& scales = params(target, "SYMBOL_TARGET", 4);
    r.scale_x = asReal(number(scales[2], target.id));
    r.scale_y = asReal(number(scales[3], target.id));
    return r;
}

// Puts a feature read into the reader's store.
void P21Parser::keep(FeatureRecord& feature, long id)
{
    // What the graph gives must be a record the library could write.
    RecordCheck check;
    // The check goes through the fields before anything is stored, so a refused record leaves the
    // store and the feature list as they were.
    std::visit([&](auto& r) { fields::fields(r, check); }, feature);
    if (check.fault)
        refuse(id, *check.fault);
    std::visit(
        [&](auto& r) {
            using R = std::decay_t<decltype(r)>;
            auto& kept = std::get<std::vector<R>>(m_reader.m_store);
            // Records are kept in one vector per type, and m_features holds their common order as
            // pairs of type index and position. The position is the vector's size before the push,
            // so the pair must be taken first: with two lines stored, a third gets position 2. The
            // record is then moved out, so the caller must not rely on what feature holds
            // afterwards.
            m_reader.m_features.push_back(
                {std::uint32_t(feature.index()), std::uint32_t(kept.size())});
            kept.push_back(std::move(r));
        },
        feature);
}

} // namespace sxf
