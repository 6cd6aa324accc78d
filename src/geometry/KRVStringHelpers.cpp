#include "geometry/KRVStringHelpers.h"

#include "platform/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype mostFormatArguments = 20;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The value of a typed number, white space round it and its grouping commas left out; none
// for a text that is no number. The value may be infinite: the notation is all this checks.
std::optional<double> typedNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.front() == u',')
        return std::nullopt;
    const QString digits = KRVStringByTrimmingCharacters(trimmed, QStringLiteral(","));
    qsizetype end = 0;
    const std::optional<double> value = pf::scanDouble(digits, end);
    if (!value || end != digits.size())
        return std::nullopt;
    return value;
}

} // namespace

bool KRVStringIsRealNumber(const QString& text)
{
    return typedNumber(text).has_value();
}

std::optional<double> KRVRealNumberOfString(const QString& text)
{
    const std::optional<double> value = typedNumber(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

bool KRVStringIsUnsignedInteger(const QString& text)
{
    return std::all_of(text.begin(), text.end(), isAsciiDigit);
}

std::optional<QString> KRVStringWithFormatAndArray(const QString& format,
                                                   const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments.size() > mostFormatArguments)
        return std::nullopt;
    QString text;
    text.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const QChar directive = format[i + 1];
            if (directive == u'@') {
                if (next < arguments.size())
                    text.append(arguments[next]);
                ++next;
                ++i;
                continue;
            }
            if (directive == u'%') {
                text.append(u'%');
                ++i;
                continue;
            }
        }
        text.append(c);
    }
    return text;
}

bool KRVArrayContainsString(const QString& text, const QVariantList& list)
{
    return std::any_of(list.begin(), list.end(), [&text](const QVariant& element) {
        return element.metaType() == QMetaType::fromType<QString>() &&
               *static_cast<const QString*>(element.constData()) == text;
    });
}

QString KRVDescriptionOfColor(const std::optional<pf::Color>& color)
{
    if (!color)
        return QStringLiteral("no color !!!!");
    auto channel = [](double value) {
        return pf::formatFixed(value * 255, 0).rightJustified(3, u' ');
    };
    return QStringLiteral("red:%1 green:%2 blue:%3\n")
        .arg(channel(color->redComponent()), channel(color->greenComponent()),
             channel(color->blueComponent()));
}

long KRVNumberOfSubString(const QString& text, const QString& sub)
{
    if (sub.isEmpty())
        return 0;
    long count = 0;
    for (qsizetype from = text.indexOf(sub); from >= 0; from = text.indexOf(sub, from + sub.size()))
        ++count;
    return count;
}

QString KRVStringByTrimmingCharacters(const QString& text, const QString& set)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!set.contains(c))
            kept.append(c);
    return kept;
}

double KRVRoundNumberWithDouble(double value, long scale)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    // Rounded on the decimal digits, as a decimal number would be, so that no binary
    // remainder turns a half into less than one.
    const QString shortest =
        QLocale::c().toString(std::fabs(value), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = shortest.indexOf(u'e');
    QString digits = shortest.left(e);
    digits.remove(u'.');
    const long exponent = pf::integerValue(QStringView(shortest).mid(e + 1));
    // digits d1 d2 ... stand for 0.d1d2... x 10^(exponent + 1).
    const long kept = exponent + 1 + scale;
    if (kept >= digits.size())
        return value;
    if (kept < 0)
        return 0.0;
    const bool up = digits[kept] >= u'5';
    digits.truncate(kept);
    const long shift = exponent + 1 - kept;
    if (up) {
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits[i] == u'9')
            digits[i--] = u'0';
        if (i >= 0)
            digits[i] = QChar(digits[i].unicode() + 1);
        else
            digits.prepend(u'1');
    }
    if (digits.isEmpty())
        return 0.0;
    const double rounded = QLocale::c().toDouble(digits + u'e' + QString::number(shift));
    return std::copysign(rounded, value);
}

QString KRVTextWithEqualAtFrontToggled(const QString& text)
{
    if (text.startsWith(u'='))
        return text.mid(1);
    return u'=' + text;
}

std::optional<QString> KRVMirroredNumberText(const QString& text)
{
    const double value = pf::doubleValue(text);
    if (value == 0)
        return std::nullopt;
    return pf::formatGeneral(-value);
}
