#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace pf {

namespace {

bool isDigit(QChar c) noexcept
{
    return c >= u'0' && c <= u'9';
}

qsizetype skipSpace(QStringView text, qsizetype i) noexcept
{
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

qsizetype skipDigits(QStringView text, qsizetype i) noexcept
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// The end of the longest prefix of text[begin..] that reads as
// [sign] digits [. digits] [e [sign] digits] with at least one mantissa digit;
// begin when there is none.
qsizetype decimalPrefixEnd(QStringView text, qsizetype begin) noexcept
{
    qsizetype i = begin;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype intStart = i;
    i = skipDigits(text, i);
    bool anyDigit = i > intStart;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fracStart = i + 1;
        const qsizetype fracEnd = skipDigits(text, fracStart);
        if (anyDigit || fracEnd > fracStart) {
            anyDigit = true;
            i = fracEnd;
        }
    }
    if (!anyDigit)
        return begin;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < text.size() && (text[e] == u'+' || text[e] == u'-'))
            ++e;
        const qsizetype expEnd = skipDigits(text, e);
        if (expEnd > e)
            i = expEnd;
    }
    return i;
}

// The "C" locale for strtod_l, made once; strtod_l rounds correctly and gives
// HUGE_VAL / 0 on overflow / underflow, which std::from_chars does not report.
locale_t cLocale() noexcept
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Reads [sign] digits after white space, saturating at the given limits.
template <typename Int> Int integerPrefix(QStringView text) noexcept
{
    qsizetype i = skipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate towards the sign's side so that the most negative value fits.
    Int value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i].unicode() - u'0';
        if (negative) {
            if (value < (std::numeric_limits<Int>::min() + digit) / 10)
                return std::numeric_limits<Int>::min();
            value = value * 10 - digit;
        } else {
            if (value > (std::numeric_limits<Int>::max() - digit) / 10)
                return std::numeric_limits<Int>::max();
            value = value * 10 + digit;
        }
    }
    return value;
}

// Every double is a whole multiple of 2^-1074: its decimals end there.
constexpr int maxFixedDecimals = 1074;

// The value in the format, to the precision; without one, the shortest text that reads back.
QString fromChars(std::string& buffer, double value, std::chars_format format,
                  std::optional<int> precision)
{
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    const auto result = precision ? std::to_chars(first, last, value, format, *precision)
                                  : std::to_chars(first, last, value, format);
    Q_ASSERT(result.ec == std::errc());
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

} // namespace

std::optional<double> scanDouble(QStringView text, qsizetype& pos) noexcept
{
    const qsizetype begin = pos;
    const qsizetype end = decimalPrefixEnd(text, begin);
    if (end == begin)
        return std::nullopt;
    pos = end;
    // The prefix is plain ASCII by construction; short ones (nearly all) need no allocation.
    const qsizetype length = end - begin;
    char small[64];
    QByteArray large;
    char* ascii = small;
    if (length >= qsizetype(sizeof small)) {
        large.resize(length + 1);
        ascii = large.data();
    }
    for (qsizetype i = 0; i < length; ++i)
        ascii[i] = char(text[begin + i].unicode());
    ascii[length] = '\0';
    // from_chars rounds correctly and is the fast road; only for values beyond the range of
    // double does strtod_l give the overflow and underflow values from_chars does not.
    const char* first = ascii[0] == '+' ? ascii + 1 : ascii;
    double value = 0.0;
    if (std::from_chars(first, ascii + length, value).ec == std::errc())
        return value;
    if (const locale_t c = cLocale())
        return strtod_l(ascii, nullptr, c);
    return value;
}

double doubleValue(QStringView text) noexcept
{
    qsizetype pos = skipSpace(text, 0);
    return scanDouble(text, pos).value_or(0.0);
}

std::optional<int> hexDigitValue(QChar digit) noexcept
{
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return std::nullopt;
}

float floatValue(QStringView text) noexcept
{
    return static_cast<float>(doubleValue(text));
}

int intValue(QStringView text) noexcept
{
    return integerPrefix<int>(text);
}

long integerValue(QStringView text) noexcept
{
    return integerPrefix<long>(text);
}

bool boolValue(QStringView text) noexcept
{
    qsizetype i = skipSpace(text, 0);
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i == text.size())
        return false;
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

QString formatGeneral(double value, int precision)
{
    if (precision < 0)
        precision = 6;
    // No double has more than 767 significant digits, and %g drops trailing zeros.
    precision = std::min(precision, 800);
    // Sign, digits, point, "e-308" and room to spare.
    std::string buffer(std::size_t(precision) + 32, '\0');
    return fromChars(buffer, value, std::chars_format::general, precision);
}

QString formatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 6;
    decimals = std::min(decimals, maxFixedDecimals);
    // Up to 309 digits before the point for the largest doubles.
    std::string buffer(std::size_t(decimals) + 320, '\0');
    return fromChars(buffer, value, std::chars_format::fixed, decimals);
}

QString formatPlain(double value)
{
    if (!std::isfinite(value))
        return formatFixed(value);
    // Up to 309 digits before the point, and 1074 decimals after it for the least doubles.
    std::string buffer(std::size_t(maxFixedDecimals) + 320, '\0');
    return fromChars(buffer, value, std::chars_format::fixed, std::nullopt);
}

QString formatDecimals(double value, int decimals)
{
    QString text = formatFixed(value, decimals);
    if (!std::isfinite(value))
        return text;
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QList<double> scanDoubles(QStringView text, QStringView separators, qsizetype maxCount)
{
    QList<double> numbers;
    const auto isSeparator = [separators](QChar c) { return separators.contains(c); };
    qsizetype i = 0;
    while (maxCount < 0 || numbers.size() < maxCount) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        if (i == text.size())
            break;
        const qsizetype tokenStart = i;
        while (i < text.size() && !isSeparator(text[i]))
            ++i;
        numbers.append(doubleValue(text.sliced(tokenStart, i - tokenStart)));
    }
    return numbers;
}

} // namespace pf
