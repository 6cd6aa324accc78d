/*
 * Converts text between UTF-8 and CP932 in a single iconv call, with a converter opened and closed
 * each time, and gives nothing on failure.
 */
#include "exchange/sxf/lib/CP932.h"

#include <cerrno>
#include <iconv.h>

namespace sxf::cp932 {

namespace {

std::optional<std::string> convert(const char* to, const char* from, std::string_view text)
{
    const iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return std::nullopt;
    // Neither direction needs more than three bytes out for one byte in.
    std::string out(text.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Input left over means that the text was not wholly converted, so no partial result is
    // returned.
    if (result == std::size_t(-1) || inLeft != 0)
        return std::nullopt;
    // Cuts off the NULs of the buffer that iconv did not write over.
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

std::optional<std::string> fromUtf8(std::string_view utf8)
{
    return convert("CP932", "UTF-8", utf8);
}

std::optional<std::string> toUtf8(std::string_view cp932)
{
    return convert("UTF-8", "CP932", cp932);
}

} // namespace sxf::cp932
