/*
 * Formats a number by one of three pattern texts, chosen by its sign. The chosen part is parsed on
 * each call into a prefix, a suffix and digit counts; the magnitude is then rounded to a whole
 * number of its smallest decimal units, and the digit string is cut, trimmed, padded and grouped.
 * The sign never reaches the digits, so a minus or brackets must come from the negative part's
 * text.
 */
#include "annotations/KRVNumberFormatter.h"

#include <QLocale>

#include <cfenv>
#include <cmath>

namespace {

const QString defaultNumberFormat = QStringLiteral("#,##0;0;(#,##0)");
// More decimals than a double carries would only show noise.
constexpr int mostNumberDecimals = 15;

bool isNumberPatternChar(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

struct NumberPattern {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minimumWholeDigits = 0;
    int minimumDecimals = 0;
    int maximumDecimals = 0;
};

// The first unbroken run of pattern characters is the number, and the text on either side is kept
// literally: "(#,##0)" gives prefix "(", suffix ")", grouping and one whole digit. Pattern
// characters after that run belong to the suffix.
NumberPattern parseNumberPattern(const QString& part)
{
    NumberPattern pattern;
    qsizetype start = 0;
    while (start < part.size() && !isNumberPatternChar(part[start]))
        ++start;
    qsizetype end = start;
    while (end < part.size() && isNumberPatternChar(part[end]))
        ++end;
    pattern.prefix = part.left(start);
    pattern.suffix = part.mid(end);
    bool afterPoint = false;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = part[i];
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            pattern.grouping = pattern.grouping || !afterPoint;
        } else if (afterPoint) {
            ++pattern.maximumDecimals;
            // A zero also makes the '#' places before it compulsory: "0.#0" asks for at least two
            // decimals, "0.0#" for one.
            if (c == u'0')
                pattern.minimumDecimals = pattern.maximumDecimals;
        } else if (c == u'0') {
            ++pattern.minimumWholeDigits;
        }
    }
    pattern.maximumDecimals = std::min(pattern.maximumDecimals, mostNumberDecimals);
    // Follows the cap on the maximum, so the minimum can never exceed it.
    pattern.minimumDecimals = std::min(pattern.minimumDecimals, pattern.maximumDecimals);
    return pattern;
}

// The digits of a non-negative value rounded half to even at the pattern's decimals.
QString formattedMagnitude(double magnitude, const NumberPattern& pattern)
{
    const QLocale locale;
    const double scale = std::pow(10.0, pattern.maximumDecimals);
    const int oldRounding = std::fegetround();
    // nearbyint obeys the thread's rounding mode, so half to even is set for this call and the
    // caller's mode put back: with no decimals, 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    double scaled = std::nearbyint(magnitude * scale);
    std::fesetround(oldRounding);
    if (!std::isfinite(scaled))
        scaled = std::nearbyint(magnitude);
    QString digits = QString::number(scaled, 'f', 0);
    // Pads so that at least one whole digit is left after the cut: 0.05 at two decimals is "5",
    // becomes "005" and splits into "0" and "05".
    if (digits.size() <= pattern.maximumDecimals)
        digits = QString(pattern.maximumDecimals - digits.size() + 1, u'0') + digits;
    QString whole = digits.left(digits.size() - pattern.maximumDecimals);
    QString decimals = digits.right(pattern.maximumDecimals);
    while (decimals.size() > pattern.minimumDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    // A pattern without whole zeros shows no "0" before the point, unless nothing else shows.
    if (whole == QStringLiteral("0") && pattern.minimumWholeDigits == 0 && !decimals.isEmpty())
        whole.clear();
    if (whole.size() < pattern.minimumWholeDigits)
        whole = QString(pattern.minimumWholeDigits - whole.size(), u'0') + whole;
    if (pattern.grouping) {
        const QString separator = locale.groupSeparator();
        // Going from right to left, an insertion does not shift the places still to come:
        // "1234567" becomes "1234,567", then "1,234,567".
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, separator);
    }
    return decimals.isEmpty() ? whole : whole + locale.decimalPoint() + decimals;
}

} // namespace

KRVNumberFormatter::KRVNumberFormatter()
{
    setFormat(defaultNumberFormat);
}

KRVNumberFormatter::KRVNumberFormatter(const QString& format)
{
    setFormat(format);
}

QString KRVNumberFormatter::format() const
{
    // Writes three parts even when fewer were given: "0.0" comes back as "0.0;0.0;-0.0".
    return m_positive + u';' + m_zero + u';' + m_negative;
}

void KRVNumberFormatter::setFormat(const QString& format)
{
    const QStringList parts = format.split(u';');
    m_positive = parts.value(0);
    // Parts after the third are dropped.
    if (parts.size() >= 3) {
        m_zero = parts[1];
        m_negative = parts[2];
    } else {
        m_zero = m_positive;
        // With a single part the minus is added here, since the digits carry none.
        m_negative = parts.size() == 2 ? parts[1] : u'-' + m_positive;
    }
}

bool KRVNumberFormatter::fromFormatTexts(const QStringList& texts, KRVNumberFormatter& formatter)
{
    // Checked before anything is written, so a refused list leaves the formatter as it was.
    if (texts.size() != 3)
        return false;
    formatter.m_positive = texts[0];
    formatter.m_zero = texts[1];
    formatter.m_negative = texts[2];
    return true;
}

QString KRVNumberFormatter::stringForObjectValue(double value) const
{
    if (!std::isfinite(value))
        return QLocale().toString(value);
    // Chosen from the value before rounding: -0.3 under "(#,##0)" shows "(0)", not the zero part.
    const QString& part = value == 0 ? m_zero : value < 0 ? m_negative : m_positive;
    const NumberPattern pattern = parseNumberPattern(part);
    return pattern.prefix + formattedMagnitude(std::abs(value), pattern) + pattern.suffix;
}
