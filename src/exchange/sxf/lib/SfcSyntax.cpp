/*
 * Ties records to their keywords and back, tests codes and numbers against their ranges, and turns
 * numbers and header text into the characters of a file. Nearly all of it rests on constant arrays
 * in which position carries meaning: a slot is the index of a variant alternative or, for colours,
 * the code less one. The one thing built at run time is the keyword map, made on first use and
 * then only read. The append functions do not judge their value; inRange and isWritableReal are
 * separate tests that callers make. Header strings travel as UTF-8 inside the program, and
 * headerString and decodeHeaderString convert them at the edge.
 */
#include "exchange/sxf/lib/SfcSyntax.h"

#include "exchange/sxf/lib/CP932.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <unordered_map>

namespace sxf::sfc {

namespace {

// The name a caller passes for a feature and the keyword that stands for it in the file. Both view
// string literals, so maps and results may keep them without copying.
struct Names {
    std::string_view name;
    std::string_view keyword;
};

// In the order of the FeatureRecord alternatives.
constexpr std::array<Names, 24> features{{
    {"POINT_MARKER", "point_marker_feature"},
    {"LINE", "line_feature"},
    {"POLYLINE", "polyline_feature"},
    {"CIRCLE", "circle_feature"},
    {"ARC", "arc_feature"},
    {"ELLIPSE", "ellipse_feature"},
    {"ELLIPSE_ARC", "ellipse_arc_feature"},
    {"TEXT", "text_string_feature"},
    {"SPLINE", "spline_feature"},
    {"EXTERNALLY_DEFINED_SYMBOL", "symbol_externally_defined_feature"},
    {"LINEAR_DIMENSION", "linear_dim_feature"},
    {"ANGULAR_DIMENSION", "angular_dim_feature"},
    {"RADIUS_DIMENSION", "radius_dim_feature"},
    {"DIAMETER_DIMENSION", "diameter_dim_feature"},
    {"LABEL", "label_feature"},
    {"BALLOON", "balloon_feature"},
    {"EXTERNALLY_DEFINED_HATCH", "externally_defined_hatch_feature"},
    {"FILL_AREA_STYLE_COLOUR", "fill_area_style_colour_feature"},
    {"FILL_AREA_STYLE_HATCHING", "fill_area_style_hatching_feature"},
    {"FILL_AREA_STYLE_TILES", "fill_area_style_tiles_feature"},
    {"SFIG_LOCATE", "sfig_locate_feature"},
    {"ATTRIBUTE", "drawing_attribute_feature"},
    {"CLOTHOID", "clothoid_feature"},
    {"CURVE_DIMENSION", "curve_dim_feature"},
}};
// Catches a feature added on one side only. It cannot see two entries swapped, which would write
// records under each other's keyword.
static_assert(features.size() == std::variant_size_v<FeatureRecord>);

// Position is TableType - 1, so the layer at 0 is table type 1. Writer.cpp indexes its stored
// tables the same way.
constexpr std::array<std::string_view, 7> tables{"layer_feature",
                                                 "pre_defined_colour_feature",
                                                 "user_defined_colour_feature",
                                                 "pre_defined_font_feature",
                                                 "user_defined_font_feature",
                                                 "width_feature",
                                                 "text_font_feature"};
static_assert(tables.size() == std::variant_size_v<TableRecord>);

// Position is AssemblyType - 1: sheet, composite figure, composite curve.
constexpr std::array<std::string_view, 3> assemblies{"drawing_sheet_feature", "sfig_org_feature",
                                                     "composite_curve_org_feature"};
static_assert(assemblies.size() == std::variant_size_v<AssemblyRecord>);

// Position plus one is the colour code: black is 1 and darkgray 16. User colours begin at 17, so a
// changed order or length would alter what codes in existing files mean.
constexpr std::array<std::string_view, 16> predefinedColours{
    "black",    "red",   "green",  "blue",       "yellow",    "magenta",  "cyan",      "white",
    "deeppink", "brown", "orange", "lightgreen", "lightblue", "lavender", "lightgray", "darkgray"};

// A function-local static is initialised once, even with several threads calling, and is not
// changed afterwards. The keys view the literals above and need no storage of their own.
const std::unordered_map<std::string_view, Kind>& keywordTable()
{
    static const std::unordered_map<std::string_view, Kind> table = [] {
        std::unordered_map<std::string_view, Kind> t;
        for (std::size_t i = 0; i < features.size(); ++i)
            t.emplace(features[i].keyword, Kind{Category::Feature, i});
        for (std::size_t i = 0; i < tables.size(); ++i)
            t.emplace(tables[i], Kind{Category::Table, i});
        for (std::size_t i = 0; i < assemblies.size(); ++i)
            t.emplace(assemblies[i], Kind{Category::Assembly, i});
        // Spellings of other writers.
        t.emplace("externally_defined_symbol_feature", Kind{Category::Feature, 9});
        // The bare numbers are positions in the arrays above: 9 is EXTERNALLY_DEFINED_SYMBOL, 19
        // FILL_AREA_STYLE_TILES, and 2 below the composite curve. They must follow when those
        // arrays change. These spellings are only recognised; keyword() never returns them.
        t.emplace("fill_area_style_tiles_hatching_feature", Kind{Category::Feature, 19});
        t.emplace("composite_curve_feature", Kind{Category::Assembly, 2});
        return t;
    }();
    return table;
}

// Both bounds are inclusive, and what opens the message of rangeMessage.
struct Range {
    int low;
    int high;
    std::optional<int> gap; // a code inside the range that is not used
    const char* what;
};

Range rangeOf(fields::Code code)
{
    using fields::Code;
    switch (code) {
    case Code::Layer:
        return {0, 256, std::nullopt, "layer code"};
    case Code::Colour:
        return {1, 256, std::nullopt, "colour code"};
    case Code::LineType:
        // Predefined line types fill codes 1 to 15 and user ones 17 to 32, which leaves 16
        // belonging to neither.
        return {1, 32, 16, "line type code"};
    case Code::LineWidth:
        return {1, 26, 10, "line width code"};
    case Code::Font:
        // -1: a text without a font, as a label without text has.
        return {-1, 1024, std::nullopt, "text font code"};
    case Code::Component:
        return {0, 255, std::nullopt, "colour component"};
    case Code::FigureKind:
        return {1, 4, std::nullopt, "figure kind"};
    // No limit applies: the full range of int lets inRange accept whatever value comes.
    case Code::Plain:
    case Code::Visibility:
        break;
    }
    return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), std::nullopt,
            "number"};
}

// to_chars ignores the locale, so the decimal mark is a point everywhere. Below realLimit the
// longest result is 23 characters, a sign, 15 digits, the point and 6 decimals, well within the
// buffer.
void appendFixed(std::string& out, double value, int decimals)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.append(buffer, result.ptr);
}

// Encodes without checking, so callers must replace surrogates and values above 10FFFF beforehand.
// U+3042 falls in the third branch and gives E3 81 82.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The next code point of UTF-8 text; a byte that does not start a well-formed
// sequence gives U+FFFD and moves one byte on.
char32_t nextCodePoint(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    int length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes. Anything less is an overlong form, such as C0
    // 80 for zero, and is refused at the end.
    char32_t minimum = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        length = 2, value = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, value = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, value = c & 0x07, minimum = 0x10000;
    }
    // Length 0 means a stray continuation byte or one of F8 to FF; the second test catches a
    // sequence cut off by the end of the text.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only the first byte is passed, so a character beginning at the offending byte is
            // still read: C3 41 gives U+FFFD and then A.
            ++i;
            return 0xFFFD;
        }
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // A sequence of the right shape is passed whole even if its value is refused below: ED A0 80,
    // a surrogate, gives one U+FFFD for three bytes.
    i += length;
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0xFFFD;
    return value;
}

// Writes the low 16 bits from the top digit down and pads with zeros, because decodeHeaderString
// reads units of exactly four digits.
void appendHex4(std::string& out, unsigned value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(value >> shift) & 0xF];
}

// from_chars stops quietly at the first character that is no digit, so the end is compared too:
// "3G" is refused instead of read as 3. Empty input is refused as well.
std::optional<unsigned> hexValue(std::string_view digits)
{
    unsigned value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

bool isUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        // nextCodePoint answers U+FFFD both for broken bytes and for a genuine U+FFFD in the text.
        // Comparing with EF BF BD, its own encoding, tells the two apart.
        if (nextCodePoint(text, i) == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

// Appends the run of bytes beyond ASCII that starts at i, as UTF-8, and
// answers where it ends. Writers put such texts into the header unescaped: in
// UTF-8, or in CP932, whose trail byte may be an ASCII one (a backslash among
// them), so the run takes whole CP932 characters.
std::size_t appendRawRun(std::string& out, std::string_view in, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
    std::size_t end = i;
    // Multi-byte UTF-8 consists only of bytes from 80 up, so a run of these never cuts a
    // character.
    while (end < in.size() && byte(end) >= 0x80)
        ++end;
    if (isUtf8(in.substr(i, end - i))) {
        out += in.substr(i, end - i);
        return end;
    }
    // Starts over as CP932, where a lead byte takes its successor along even below 80. In 83 5C
    // the 5C thus belongs to the character and does not reach the decoder as a backslash. A lead
    // byte at the very end counts alone, which keeps end within the input. If the conversion
    // fails, the whole run becomes one U+FFFD.
    end = i;
    while (end < in.size() && byte(end) >= 0x80)
        end += isLeadByte(byte(end)) && end + 1 < in.size() ? 2 : 1;
    const auto utf8 = cp932::toUtf8(in.substr(i, end - i));
    if (utf8)
        out += *utf8;
    else
        appendUtf8(out, 0xFFFD);
    return end;
}

} // namespace

// An index past the end gives an empty name, whereas keyword() throws std::out_of_range through
// at().
std::string_view featureName(std::size_t index)
{
    return index < features.size() ? features[index].name : std::string_view();
}

std::optional<std::size_t> featureIndex(std::string_view name)
{
    for (std::size_t i = 0; i < features.size(); ++i) {
        if (features[i].name == name)
            return i;
    }
    return std::nullopt;
}

std::string_view keyword(Category category, std::size_t index)
{
    switch (category) {
    case Category::Feature:
        return features.at(index).keyword;
    case Category::Table:
        return tables.at(index);
    case Category::Assembly:
        return assemblies.at(index);
    }
    return {};
}

// The match is exact, case included. Since an alternative spelling gives the same Kind, a record
// read under it is written back under the keyword from the arrays.
std::optional<Kind> kindOfKeyword(std::string_view word)
{
    const auto& table = keywordTable();
    const auto found = table.find(word);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

std::string_view blockMark(Category category, std::size_t index)
{
    return category == Category::Feature && featureName(index) == "ATTRIBUTE" ? "SXF3" : "SXF";
}

// Skipping the byte after a lead byte keeps a trail byte of 5C from passing for a backslash: 83 5C
// 27 gives false, 41 5C 27 gives true.
bool holdsStringEnd(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isLeadByte(static_cast<unsigned char>(text[i])))
            ++i;
        else if (text.substr(i, 2) == "\\'")
            return true;
    }
    return false;
}

bool inRange(int value, fields::Code code)
{
    const Range range = rangeOf(code);
    // Comparing an int with an empty optional by != is true, so ranges without a gap need no case
    // of their own.
    return value >= range.low && value <= range.high && value != range.gap;
}

// Line type 40 gives "line type code 40 out of range (1 to 32, not 16)".
std::string rangeMessage(int value, fields::Code code)
{
    const Range range = rangeOf(code);
    std::string message = std::string(range.what) + " " + std::to_string(value) +
                          " out of range (" + std::to_string(range.low) + " to " +
                          std::to_string(range.high);
    if (range.gap)
        message += ", not " + std::to_string(*range.gap);
    return message + ")";
}

// The order is that of the tables array. An unknown index gets limit 0, so nothing fits into it.
std::size_t tableLimit(std::size_t index)
{
    static constexpr std::size_t limits[] = {maxLayers,        predefinedColours.size(),
                                             maxUserColours,   maxPredefinedLinetypes,
                                             maxUserLinetypes, maxLineWidths,
                                             maxTextFonts};
    return index < std::size(limits) ? limits[index] : 0;
}

bool isPredefinedColourName(std::string_view name)
{
    for (const std::string_view colour : predefinedColours) {
        if (colour == name)
            return true;
    }
    return false;
}

std::string_view predefinedColourName(int code)
{
    return code >= 1 && code <= int(predefinedColours.size()) ? predefinedColours[code - 1]
                                                              : std::string_view();
}

int predefinedColourCode(std::string_view name)
{
    for (std::size_t i = 0; i < predefinedColours.size(); ++i) {
        if (predefinedColours[i] == name)
            return int(i) + 1;
    }
    return 0;
}

bool isWritableReal(double value)
{
    return std::isfinite(value) && std::fabs(value) < realLimit;
}

// Precision is absolute here, six decimals whatever the size, while appendReal keeps a number of
// significant digits.
void appendLength(std::string& out, double value)
{
    appendFixed(out, value, 6);
}

void appendReal(std::string& out, double value)
{
    const double magnitude = std::fabs(value);
    // Digits before the point count, a lone zero does not: 0.5 keeps 15 decimals.
    int integerDigits = magnitude < 1 ? 0 : 1;
    // 30 passes once (30 >= 10), which makes 2 digits and leaves 13 decimals. Stopping at 15 keeps
    // the count of decimals from going below zero and ends the loop for an infinite value.
    for (double power = 10; magnitude >= power && integerDigits < 15; power *= 10)
        ++integerDigits;
    appendFixed(out, value, 15 - integerDigits);
}

void appendInt(std::string& out, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::optional<std::size_t> fieldLength(const char (&field)[SXFTextFieldSize])
{
    // The search stays inside the field, so one without a terminator is refused and never read
    // past its end.
    const void* end = std::memchr(field, 0, SXFTextFieldSize);
    if (!end)
        return std::nullopt;
    const std::size_t length = static_cast<const char*>(end) - field;
    for (std::size_t i = 0; i < length; ++i) {
        if (isLeadByte(static_cast<unsigned char>(field[i]))) {
            // Refuses a lead byte that ends the string or has no valid trail byte, as happens when
            // a text is cut in the middle of a character. Half-width katakana, A1 to DF, are
            // single bytes and pass.
            if (i + 1 >= length || !isTrailByte(static_cast<unsigned char>(field[i + 1])))
                return std::nullopt;
            ++i;
        }
    }
    return length;
}

std::string headerString(std::string_view utf8)
{
    std::string out = "'";
    bool inHex = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, i);
        // Quote and backslash count as plain, so an open hex run is closed before they are
        // doubled. Control characters do not: a newline becomes 000A inside a run.
        const bool plain = c >= 0x20 && c <= 0x7E;
        if (plain && inHex) {
            out += "\\X0\\";
            inHex = false;
        }
        if (c == '\'') {
            out += "''";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (plain) {
            out += char(c);
        } else {
            // Neighbouring characters share one run: A, U+3042, B gives 'A\X2\3042\X0\B'.
            if (!inHex) {
                out += "\\X2\\";
                inHex = true;
            }
            // UTF-16 needs a surrogate pair beyond FFFF: U+1F600 less 10000 is F600, which splits
            // into D83D and DE00.
            if (c >= 0x10000) {
                appendHex4(out, 0xD800 + ((c - 0x10000) >> 10));
                appendHex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                appendHex4(out, unsigned(c));
            }
        }
    }
    if (inHex)
        out += "\\X0\\";
    return out + "'";
}

std::optional<std::string> decodeHeaderString(std::string_view in)
{
    std::string out;
    for (std::size_t i = 0; i < in.size();) {
        const char c = in[i];
        if (c == '\'') {
            // A single quote would have ended the string, so inside it only a doubled one is
            // valid.
            if (i + 1 >= in.size() || in[i + 1] != '\'')
                return std::nullopt;
            out += '\'';
            i += 2;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            i = appendRawRun(out, in, i);
        } else if (c != '\\') {
            out += c;
            ++i;
        } else if (in.substr(i, 2) == "\\\\") {
            out += '\\';
            i += 2;
        } else if (in.substr(i, 4) == "\\X2\\") {
            i += 4;
            char32_t high = 0;
            while (in.substr(i, 4) != "\\X0\\") {
                // Fewer than four characters remain and no end mark was found, so the run is
                // unterminated.
                if (i + 4 > in.size())
                    return std::nullopt;
                const auto unit = hexValue(in.substr(i, 4));
                if (!unit)
                    return std::nullopt;
                i += 4;
                // A high surrogate is held back until the next unit shows whether it forms a pair:
                // D83D then DE00 gives U+1F600. One left alone, by another high surrogate, an
                // ordinary unit or the end of the run, becomes U+FFFD, as does a low one without a
                // partner.
                if (*unit >= 0xD800 && *unit <= 0xDBFF) {
                    if (high)
                        appendUtf8(out, 0xFFFD);
                    high = *unit;
                    continue;
                }
                if (*unit >= 0xDC00 && *unit <= 0xDFFF && high) {
                    appendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (*unit - 0xDC00));
                } else {
                    if (high)
                        appendUtf8(out, 0xFFFD);
                    appendUtf8(out, (*unit >= 0xDC00 && *unit <= 0xDFFF) ? 0xFFFD : *unit);
                }
                high = 0;
            }
            if (high)
                appendUtf8(out, 0xFFFD);
            i += 4;
        } else if (in.substr(i, 3) == "\\S\\" && i + 4 <= in.size()) {
            // The upper half of ISO 8859-1: the next character plus 128.
            appendUtf8(out, char32_t(static_cast<unsigned char>(in[i + 3])) + 0x80);
            i += 4;
        } else if (in.substr(i, 3) == "\\X\\" && i + 5 <= in.size()) {
            // Exactly two digits, whose value is the code point itself: \X\E9 gives U+00E9.
            const auto value = hexValue(in.substr(i + 3, 2));
            if (!value)
                return std::nullopt;
            appendUtf8(out, *value);
            i += 5;
        } else {
            // An escape of any other form, a lone backslash included, refuses the whole string
            // rather than dropping part of it.
            return std::nullopt;
        }
    }
    return out;
}

} // namespace sxf::sfc
