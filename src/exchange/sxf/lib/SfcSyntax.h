#pragma once

#include "exchange/sxf/lib/RecordFields.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What the SFC writer and reader share: the keywords of the records, the ranges
// of codes and numbers, the CP932 character structure, the number forms and
// the strings of the file header.
namespace sxf::sfc {

// Numbers at or above this magnitude are refused both ways: they cannot be
// written without an exponent at the precision the form keeps.
inline constexpr double realLimit = 1e15;

// Limits of the tables.
inline constexpr std::size_t maxLayers = 256;
inline constexpr std::size_t maxUserColours = 240; // codes 17 to 256
inline constexpr std::size_t maxPredefinedLinetypes = 15;
inline constexpr std::size_t maxUserLinetypes = 16; // codes 17 to 32
inline constexpr std::size_t maxLineWidths = 16;
inline constexpr std::size_t maxTextFonts = 1024;
inline constexpr int minPitches = 2;
inline constexpr int maxPitches = 8;
inline constexpr int maxHatchFamilies = 4;

// How many records a table holds, by TableType - 1.
std::size_t tableLimit(std::size_t index);

// Files larger than this are refused unread.
inline constexpr std::size_t maxFileSize = std::size_t(1) << 30;

enum class Category {
    Feature,  // index: the FeatureRecord alternative
    Table,    // index: TableType - 1
    Assembly, // index: AssemblyType - 1
};

struct Kind {
    Category category;
    std::size_t index;
};

// The feature name of a FeatureRecord alternative ("LINE").
std::string_view featureName(std::size_t index);
std::optional<std::size_t> featureIndex(std::string_view name);

// The keyword written for a record ("line_feature", "layer_feature").
std::string_view keyword(Category category, std::size_t index);

// The record a keyword stands for, the older spellings included.
std::optional<Kind> kindOfKeyword(std::string_view keyword);

// What opens a block after "/*" and closes it before "*/": "SXF", or "SXF3"
// for the drawing attribute, which came with version 3 of the standard.
std::string_view blockMark(Category category, std::size_t index);

// True when the value lies in the code's range.
bool inRange(int value, fields::Code code);
// "colour code 300 out of range (1 to 256)"
std::string rangeMessage(int value, fields::Code code);

bool isPredefinedColourName(std::string_view name);
// The name of predefined colour code 1 to 16 ("black"), empty for other codes.
std::string_view predefinedColourName(int code);
// The code of a predefined colour name, 0 when it is none.
int predefinedColourCode(std::string_view name);

// A number that may be written and read: finite and below realLimit.
bool isWritableReal(double value);

// 12.500000
void appendLength(std::string& out, double value);
// 15 significant digits, no exponent: 30.0000000000000
void appendReal(std::string& out, double value);
void appendInt(std::string& out, int value);

// CP932: a lead byte starts a two-byte character.
inline bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
inline bool isTrailByte(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// A string parameter is written \'text\' (no quotes around it), so a text
// cannot hold \' itself: true when it does, at the start of a character.
bool holdsStringEnd(std::string_view text);

// The length of a text field's string, or nothing when it is not a string of
// at most 256 bytes made of whole CP932 characters.
std::optional<std::size_t> fieldLength(const char (&field)[SXFTextFieldSize]);

// A header string: quoted, quotes doubled, backslashes doubled, characters
// outside printable ASCII as \X2\<UTF-16 hex>\X0\. The text is UTF-8; bytes
// that are not UTF-8 count as U+FFFD.
std::string headerString(std::string_view utf8);

// Decodes the inside of a header string (between its quotes) to UTF-8, or
// nothing when its escapes are broken.
std::optional<std::string> decodeHeaderString(std::string_view inside);

} // namespace sxf::sfc
