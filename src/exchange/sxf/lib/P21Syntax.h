#pragma once

#include "exchange/sxf/lib/RecordFields.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The exchange structure of the Part 21 form: its values, its instances and
// the tokenizer that reads the DATA section into them.
namespace sxf::p21 {

// Line width codes 1 to 9 stand for these widths; user widths are codes 11 on.
inline constexpr double predefinedWidths[] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
inline constexpr int firstUserWidth = 11;
inline constexpr int firstUserColour = 17;
inline constexpr int firstUserLinetype = 17;
// The colour and line type code of a style that gives no usable colour or
// curve font (absent, or naming no such record): black, the first line type.
// It is written back as an absent value when the file has no record for it.
inline constexpr int unstyledCode = 1;

// A text's base point 1 to 9 is its row (base point - 1) / 3 and its column
// (base point - 1) % 3, named in the text's name "$$SXF_<row> <column>".
inline constexpr std::string_view textRows[] = {"baseline", "middleline", "topline"};
inline constexpr std::string_view textColumns[] = {"left", "centre", "right"};
// A text's direction 1 to 4 is its path.
inline constexpr std::string_view textPaths[] = {"RIGHT", "DOWN", "LEFT", "UP"};
inline constexpr std::string_view namePrefix = "$$SXF_";

// The names files give SXF's predefined things. Colours 1 to 8 are the
// schema's own predefined colours; 9 to 16, which it lacks, are RGB colours
// named "$$SXF_<name>" (the names are sfc::predefinedColourName's).
inline constexpr int schemaColours = 8;
inline constexpr unsigned char predefinedColourRgb[16][3] = {
    {0, 0, 0},     {255, 0, 0},     {0, 255, 0},     {0, 0, 255},    {255, 255, 0}, {255, 0, 255},
    {0, 255, 255}, {255, 255, 255}, {192, 0, 128},   {192, 128, 64}, {255, 128, 0}, {128, 192, 128},
    {0, 128, 255}, {128, 64, 255},  {192, 192, 192}, {128, 128, 128}};
// Line types 1 to 15.
inline constexpr std::string_view predefinedLinetypes[] = {"continuous",
                                                           "dashed",
                                                           "dashed spaced",
                                                           "long dashed dotted",
                                                           "long dashed double-dotted",
                                                           "long dashed triplicate-dotted",
                                                           "dotted",
                                                           "chain",
                                                           "chain double dash",
                                                           "dashed dotted",
                                                           "double-dashed dotted",
                                                           "dashed double-dotted",
                                                           "double-dashed double-dotted",
                                                           "dashed triplicate-dotted",
                                                           "double-dashed triplicate-dotted"};
// Arrow codes 1 to 11, the terminator symbols of dimensions and leaders.
inline constexpr std::string_view arrowNames[] = {
    "blanked arrow", "blanked box",  "blanked dot",   "dimension origin",
    "filled box",    "filled arrow", "filled dot",    "integral symbol",
    "open arrow",    "slash",        "unfilled arrow"};
// Point marker codes 1 to 7.
inline constexpr std::string_view markerNames[] = {"asterisk", "circle",   "dot", "plus",
                                                   "square",   "triangle", "x"};
// A figure's name starts with "$$SXF_" and the prefix of its kind 1 to 4.
inline constexpr std::string_view figurePrefixes[] = {"FM_", "FG_", "G_", "P_"};
// The layer that holds the placements no layer of the drawing holds; it is
// no layer of the drawing itself.
inline constexpr std::string_view placementLayer = "$$SXF_dummy_layer_for_subfigure";
// Sheets of types 0 to 4 (A0 to A4), their short and long sides; type 9 is a
// sheet of its own size, named "FREE".
inline constexpr int sheetSizes[5][2] = {
    {841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}};
inline constexpr int freeSheet = 9;

// The code of a name in a list of names counting from 1, compared without
// regard to case and surrounding blanks; 0 when the list does not hold it.
int codeOfName(std::span<const std::string_view> names, std::string_view name);
// A terminator's or marker's code: its name's, else the number our older
// files give as the name; nothing when it is neither.
std::optional<int> symbolCode(std::span<const std::string_view> names, std::string_view name);
// The name of a code, or the code's digits when the list has none for it.
std::string symbolName(std::span<const std::string_view> names, int code);

// A composite curve that is a record of its own, not a spline, is named
// "$$SXF_ccurve".
inline constexpr std::string_view compositeCurveName = "ccurve";

// The title block is a list of named texts and numbers, named
// "$$SXF_attribute": its fields in record order, named by their positions from
// 1. Our older files named them by these names, in the same order.
inline constexpr std::string_view attributeName = "attribute";
inline constexpr std::string_view legacyAttributeNames[] = {
    "p_name",  "c_type", "c_name",  "c_no",  "d_name",       "d_no",   "d_type",
    "d_scale", "d_year", "d_month", "d_day", "c_contractor", "c_owner"};

// Hands fn(n, number, text) the title block's fields in record order, each a
// number or a text, with their positions n from 1.
template <class F> struct NumberedFields {
    F fn;
    int n = 0;
    void integer(int& value, fields::Code) { fn(++n, &value, nullptr); }
    void text(char (&field)[SXFTextFieldSize], fields::Name) { fn(++n, nullptr, &field); }
    void length(double&) {}
    void real(double&) {}
    void points(int&, std::vector<double>&, std::vector<double>&) {}
    void pitches(int&, double (&)[8]) {}
    void hatching(Fill_area_style_hatching_StructDF&) {}
    void area(int&, int&, std::vector<int>&) {}
};
template <class F> NumberedFields(F) -> NumberedFields<F>;

// Hands fn each text field of a dimension, label or balloon r with the same
// field of the text t, to copy one way or the other.
template <class R, class T, class F> void eachTextField(R& r, T& t, F fn)
{
    fn(r.font, t.font);
    fn(r.text, t.text);
    fn(r.text_x, t.text_x);
    fn(r.text_y, t.text_y);
    fn(r.height, t.height);
    fn(r.width, t.width);
    fn(r.spacing, t.spacing);
    fn(r.angle, t.angle);
    fn(r.slant, t.slant);
    fn(r.base_point, t.base_point);
    fn(r.direction, t.direction);
}

// Lists nested deeper than this are refused.
inline constexpr int maxDepth = 64;

// The values, parts and instances of a file live in the pools of one Document
// and refer into them and into the file's bytes: reading a large file makes a
// few large allocations rather than one for every value.
struct Value {
    enum class Type : unsigned char {
        Integer,
        Real,
        String,  // text: decoded to UTF-8
        Enum,    // text: without the dots
        Ref,     // ref: the instance id
        Null,    // $
        Derived, // *
        List,
        Typed, // text: the type name, items()[0] its value
        Binary,
    };
    Type type = Type::Null;
    std::uint32_t count = 0; // of a list's items
    std::string_view text;
    union {
        double real = 0;    // Integer, Real
        long ref;           // Ref
        const Value* first; // List, Typed: the first item
    };

    // A list's or typed value's items; none for other values.
    std::span<const Value> items() const
    {
        return type == Type::List || type == Type::Typed ? std::span<const Value>(first, count)
                                                         : std::span<const Value>();
    }
    void setItems(std::span<const Value> items)
    {
        first = items.data();
        count = std::uint32_t(items.size());
    }
};
// Files hold millions of values: they are kept small.
static_assert(sizeof(Value) == 32);

// One partial entity of an instance: a simple instance has one, a complex one
// several in name order.
struct Part {
    std::string_view name; // upper case
    std::span<const Value> params;
};

struct Instance {
    long id = 0;
    std::size_t offset = 0; // of the #, into the file
    std::span<const Part> parts;
};

struct Fault {
    std::size_t offset;
    long id;
    std::string message;
};

// Storage that keeps runs of elements side by side and never moves what it
// keeps: blocks are added, never grown. The blocks are not cleared first, as
// each element is copied in: a large file is written to memory once.
template <class T> class Pool {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    std::span<const T> add(const T* first, std::size_t n)
    {
        if (n == 0)
            return {};
        if (m_blocks.empty() || m_used + n > m_capacity) {
            // Blocks grow with the file, so that a small one stays small.
            m_capacity =
                std::max(std::min(blockSize, std::max<std::size_t>(256, 2 * m_capacity)), n);
            m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_capacity * sizeof(T)));
            m_used = 0;
        }
        T* at = std::uninitialized_copy_n(first, n,
                                          reinterpret_cast<T*>(m_blocks.back().get()) + m_used) -
                n;
        m_used += n;
        return {at, n};
    }

private:
    static constexpr std::size_t blockSize = 1 << 16;
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;
};

// What readInstances gives: the instances in file order, and the pools they
// refer into. It refers into the file's bytes too, which must outlive it.
struct Document {
    std::vector<Instance> instances;
    Pool<Part> parts;
    Pool<Value> values;
    std::deque<std::string> texts; // decoded strings and upper-cased names
};

// Reads instances from data, starting at offset and stopping after ENDSEC;
// offset is left after it. Instances come out in file order.
std::optional<Fault> readInstances(std::string_view data, std::size_t& offset, Document& out);

// A quoted Part 21 string of a CP932 text: characters outside printable ASCII
// as \X2\...\X0\. Nothing when the bytes are not CP932.
std::optional<std::string> quotedCp932(std::string_view cp932);

} // namespace sxf::p21
