#pragma once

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

// A composite curve that is a record of its own, not a spline, is named
// "$$SXF_ccurve".
inline constexpr std::string_view compositeCurveName = "ccurve";

// The title block is a list of named texts and numbers, named "$$SXF_attribute".
inline constexpr std::string_view attributeName = "attribute";
inline constexpr std::pair<std::string_view, char (Attribute_StructDF::*)[SXFTextFieldSize]>
    attributeTexts[] = {{"p_name", &Attribute_StructDF::p_name},
                        {"c_type", &Attribute_StructDF::c_type},
                        {"c_name", &Attribute_StructDF::c_name},
                        {"c_no", &Attribute_StructDF::c_no},
                        {"d_name", &Attribute_StructDF::d_name},
                        {"d_no", &Attribute_StructDF::d_no},
                        {"d_type", &Attribute_StructDF::d_type},
                        {"d_scale", &Attribute_StructDF::d_scale},
                        {"c_contractor", &Attribute_StructDF::c_contractor},
                        {"c_owner", &Attribute_StructDF::c_owner}};
inline constexpr std::pair<std::string_view, int Attribute_StructDF::*> attributeNumbers[] = {
    {"d_year", &Attribute_StructDF::d_year},
    {"d_month", &Attribute_StructDF::d_month},
    {"d_day", &Attribute_StructDF::d_day}};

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
