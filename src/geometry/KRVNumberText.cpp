/*
 * Converts between text and doubles independently of the user's locale. Reading first marks out
 * the numeric prefix by hand and then converts just that piece, so the conversion never meets
 * malformed text. Writing formats into a stack buffer and appends it.
 */
#include "geometry/KRVNumberText.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace {

bool isAsciiDigit(QChar c)
{
    // Compared by code because QChar's own digit test accepts other scripts, whose digits would
    // not survive the narrowing to char below.
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

} // namespace

double KRVLenientDoubleValue(QStringView text) noexcept
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype start = i;
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isAsciiDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point suffice, so "5." and ".5" are numbers while "." and "-"
    // are not.
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // The exponent is scanned with a separate index and accepted only with a digit in it;
        // "2e+" leaves i after the 2 and reads as 2.
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && isAsciiDigit(text[j])) {
            while (j < n && isAsciiDigit(text[j]))
                ++j;
            i = j;
        }
    }

    // The sign stays out because from_chars refuses a plus; it is applied at the end.
    const QStringView number = text.sliced(start, i - start);
    std::string buffer;
    buffer.reserve(static_cast<std::size_t>(number.size()));
    for (QChar c : number)
        buffer.push_back(static_cast<char>(c.unicode()));
    double value = 0;
    const auto error = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value).ec;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone there; strtod in the C locale gives the
        // saturated answer (±HUGE_VAL or 0) for the same, already checked, text.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
        // The locale is created on the first overflow or underflow and kept for later calls.
        value = strtod_l(buffer.c_str(), nullptr, cLocale);
    }
    return negative ? -value : value;
}

void KRVAppendFixed(QString& out, double value, int decimals)
{
    // The widest fixed form of a double: 309 integer digits, sign, point and decimals.
    std::array<char, 340> buffer;
    // With at most 20 decimals the longest text is 1 + 309 + 1 + 20 = 331 characters, which fits
    // the buffer.
    const int places = decimals < 0 ? 0 : (decimals > 20 ? 20 : decimals);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, places);
    // to_chars writes no terminator, so the length comes from the end pointer.
    out.append(QLatin1String(buffer.data(), result.ptr - buffer.data()));
}
