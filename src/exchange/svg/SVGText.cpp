/*
 * Reads numbers and cuts up attribute texts for SVG import and export. The number readers share
 * svgScanNumber and move one position through the text, so skipping and scanning alternate without
 * copying. The trimming and splitting functions share scanStretches, which hands each stretch
 * between separators to a callback: joining the stretches gives the trimmed text, listing them
 * gives the pieces. Nothing is kept between calls.
 */
#include "exchange/svg/SVGText.h"

#include "exchange/svg/SVGManager.h"
#include "platform/NumberText.h"

#include <cmath>

qsizetype skipSVGSpace(QStringView text, qsizetype pos) noexcept
{
    while (pos < text.size() && isSVGSpace(text[pos].unicode()))
        ++pos;
    return pos;
}

qsizetype skipSVGCommaSpace(QStringView text, qsizetype pos) noexcept
{
    pos = skipSVGSpace(text, pos);
    // A second comma stays where it is: in "1,,2" the position stops at it, and a number scan from
    // there finds nothing.
    if (pos < text.size() && text[pos] == u',')
        pos = skipSVGSpace(text, pos + 1);
    return pos;
}

std::optional<double> svgScanNumber(QStringView text, qsizetype& pos) noexcept
{
    const std::optional<double> value = pf::scanDouble(text, pos);
    // The negated comparison also refuses NaN, for which the plain comparison is false; testing
    // for "greater than" would let it through.
    if (!value || !(std::abs(*value) <= SVGLargestValue))
        return std::nullopt;
    return value;
}

bool hasExponential(QStringView text)
{
    for (const char* mark : {"e-", "E-", "e+", "E+"})
        if (text.contains(QLatin1StringView(mark)))
            return true;
    return false;
}

double doubleValueExtra(QStringView text)
{
    qsizetype pos = skipSVGSpace(text, 0);
    return svgScanNumber(text, pos).value_or(0.0);
}

QString stripURL(QStringView text)
{
    // "url(#fill1)" has 11 characters, so 5 are kept from position 5. A text of six characters
    // passes this check and gives an empty result.
    if (text.size() < 6)
        return {};
    return text.sliced(5, text.size() - 6).toString();
}

namespace {

// The platform scanner's walk: skip white space, take the text up to the next of the
// characters, skip white space and the run of those characters; again until the end.
template <class Take> void scanStretches(QStringView text, QStringView characters, Take take)
{
    const auto given = [characters](QChar c) { return characters.contains(c); };
    const auto skipSpace = [&](qsizetype i) {
        // White space that is itself one of the characters is left for the separator run below, so
        // with " ," a space alone splits the text.
        while (i < text.size() && text[i].isSpace() && !given(text[i]))
            ++i;
        return i;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        i = skipSpace(i);
        const qsizetype start = i;
        while (i < text.size() && !given(text[i]))
            ++i;
        // The stretch is empty when the text starts with a separator or ends in white space after
        // one; it is then not handed on.
        if (i > start)
            take(text.sliced(start, i - start));
        i = skipSpace(i);
        while (i < text.size() && given(text[i]))
            ++i;
    }
}

} // namespace

QString trimmingNeedlessChar(QStringView text, QStringView characters)
{
    QString out;
    scanStretches(text, characters, [&out](QStringView piece) { out += piece; });
    return out;
}

QString trimmingWithString(QStringView text, QStringView what)
{
    const qsizetype at = what.isEmpty() ? -1 : text.indexOf(what);
    if (at < 0)
        return text.toString();
    return text.first(at).toString() + text.sliced(at + what.size()).toString();
}

QString trimmingNeedlessArray(QStringView text, const QStringList& entries)
{
    QString out = text.toString();
    for (const QString& entry : entries)
        out = entry.size() == 1 ? trimmingNeedlessChar(out, entry) : trimmingWithString(out, entry);
    return out;
}

QStringList scanningWithChara(QStringView text, QStringView characters)
{
    QStringList out;
    scanStretches(text, characters, [&out](QStringView piece) { out.append(piece.toString()); });
    return out;
}

QList<double> valuesWithGeneral(QStringView text, const SVGManager& manager)
{
    QList<double> out;
    for (const QString& piece : stringsWithGeneral(text))
        out.append(manager.svgValue(piece));
    return out;
}

QStringList stringsWithGeneral(QStringView text)
{
    QStringList pieces = scanningWithChara(text, u" ,");
    pieces.removeAll(QString());
    return pieces;
}

NSRect viewBoxFromString(QStringView text)
{
    double values[4] = {0, 0, 0, 0};
    qsizetype pos = skipSVGSpace(text, 0);
    for (double& value : values) {
        const std::optional<double> number = svgScanNumber(text, pos);
        // The first failure ends the reading: "10 20 x 40" gives 10, 20, 0, 0, and the 40 does not
        // slip into an earlier place.
        if (!number)
            break;
        value = *number;
        pos = skipSVGCommaSpace(text, pos);
    }
    return {{values[0], values[1]}, {values[2], values[3]}};
}
