#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 and CP932 (Shift-JIS with the Windows extensions: 81 60 is U+FF5E, the
// fullwidth tilde) through the C library's iconv, for callers of the SXF
// library that hold Unicode text: the library itself moves CP932 bytes unchanged.
namespace sxf::cp932 {

// Nothing when a character has no CP932 form or the text is not UTF-8.
std::optional<std::string> fromUtf8(std::string_view utf8);
// Nothing when the bytes are not CP932.
std::optional<std::string> toUtf8(std::string_view cp932);

} // namespace sxf::cp932
