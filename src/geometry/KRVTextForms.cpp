#include "geometry/KRVTextForms.h"

#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

namespace {

QString bracedNumbers(std::initializer_list<double> numbers)
{
    QString text;
    text.reserve(16 * static_cast<qsizetype>(numbers.size()));
    text.append(u'{');
    bool first = true;
    for (double value : numbers) {
        if (!first)
            text.append(u", ");
        text += pf::formatFixed(value);
        first = false;
    }
    text.append(u'}');
    return text;
}

QString shortestNumber(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool isSeparator(QChar c)
{
    return c == u'(' || c == u')' || c == u'{' || c == u'}' || c == u',' || c == u' ';
}

// The white space a text scanner skips before each token by default.
bool isSkippedBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The numbers of a stored text, at most `count` of them, into values; how many there are. None
// when a token is not wholly a finite number or there are more than `count`.
std::optional<int> scanWholeNumbers(QStringView text, double* values, int count)
{
    const auto isBetween = [](QChar c) { return isSeparator(c) || isSkippedBlank(c); };
    const qsizetype n = text.size();
    qsizetype i = 0;
    int found = 0;
    while (true) {
        while (i < n && isBetween(text[i]))
            ++i;
        if (i == n)
            return found;
        if (found == count)
            return std::nullopt;
        qsizetype end = i;
        while (end < n && !isBetween(text[end]))
            ++end;
        const QStringView token = text.sliced(i, end - i);
        qsizetype read = 0;
        const std::optional<double> number = pf::scanDouble(token, read);
        if (!number || read != token.size() || !std::isfinite(*number))
            return std::nullopt;
        values[found++] = *number;
        i = end;
    }
}

} // namespace

QString KRVStringFromPoint(KRVPoint p)
{
    return bracedNumbers({p.x, p.y, p.z});
}

QString KRVStringFromSize(KRVSize s)
{
    return bracedNumbers({s.width, s.height});
}

QString KRVStringFromRect(KRVRect r)
{
    return bracedNumbers({r.origin.x, r.origin.y, r.size.width, r.size.height});
}

int KRVScanDoublesFromString(QStringView text, double* values, int count)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    int found = 0;
    while (found < count && i < n) {
        while (i < n && isSkippedBlank(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !isSeparator(text[i]))
            ++i;
        if (i > start)
            values[found++] = pf::doubleValue(text.sliced(start, i - start));
        while (i < n && isSeparator(text[i]))
            ++i;
    }
    for (int k = found; k < count; ++k)
        values[k] = 0;
    return found;
}

KRVPoint KRVPointFromString(QStringView text)
{
    double v[3];
    KRVScanDoublesFromString(text, v, 3);
    return {v[0], v[1], v[2]};
}

KRVSize KRVSizeFromString(QStringView text)
{
    double v[2];
    KRVScanDoublesFromString(text, v, 2);
    return {v[0], v[1]};
}

KRVRect KRVRectFromString(QStringView text)
{
    double v[4];
    KRVScanDoublesFromString(text, v, 4);
    return {{v[0], v[1], 0}, {v[2], v[3]}};
}

std::optional<KRVPoint> KRVStoredPointFromString(QStringView text)
{
    double v[3] = {0, 0, 0};
    const std::optional<int> found = scanWholeNumbers(text, v, 3);
    if (!found || *found < 2)
        return std::nullopt;
    return KRVPoint{v[0], v[1], v[2]};
}

std::optional<KRVRect> KRVStoredRectFromString(QStringView text)
{
    double v[4];
    if (scanWholeNumbers(text, v, 4) != 4)
        return std::nullopt;
    return KRVRect{{v[0], v[1], 0}, {v[2], v[3]}};
}

QString KRVStringFromNSPoint(NSPoint p)
{
    return QStringLiteral("{%1, %2}").arg(shortestNumber(p.x), shortestNumber(p.y));
}

NSPoint KRVNSPointFromString(QStringView text)
{
    double v[2];
    KRVScanDoublesFromString(text, v, 2);
    return {v[0], v[1]};
}

QString KRVStringFromNSRect(NSRect r)
{
    return QStringLiteral("{%1, {%2, %3}}")
        .arg(KRVStringFromNSPoint(r.origin), shortestNumber(r.size.width),
             shortestNumber(r.size.height));
}

NSRect KRVNSRectFromString(QStringView text)
{
    double v[4];
    KRVScanDoublesFromString(text, v, 4);
    return {{v[0], v[1]}, {v[2], v[3]}};
}
