#pragma once

#include "geometry/KRVPoint.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class SVGManager;

// Text services shared by the SVG import and export: numbers as SVG writes them, and the
// splitting and trimming of attribute texts.

// Numbers read from a file beyond this magnitude are refused, like NaN and infinities: no
// drawing needs them, and every sum and product of a few of them stays finite.
inline constexpr double SVGLargestValue = 1e15;

// SVG's white space: space, tab, line feed, form feed and carriage return.
constexpr bool isSVGSpace(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}
qsizetype skipSVGSpace(QStringView text, qsizetype pos) noexcept;
// White space, at most one comma, white space.
qsizetype skipSVGCommaSpace(QStringView text, qsizetype pos) noexcept;

// A number of the SVG grammar (sign, digits with a decimal point, exponent) starting exactly
// at pos, read in full precision in the C locale; pos moves past it. Nothing when no number
// starts there, or when the value is not finite or beyond SVGLargestValue (pos moves past it
// then too, so a caller that goes on does not read it again).
std::optional<double> svgScanNumber(QStringView text, qsizetype& pos) noexcept;

// Whether the text holds "e-", "E-", "e+" or "E+".
bool hasExponential(QStringView text);
// The number at the start of the text (white space skipped first) with its exponent; what
// follows is ignored. 0 when there is none or it is refused as above.
double doubleValueExtra(QStringView text);
// url(#fill1) gives fill1: the text without its first five characters and its last one.
// Texts too short for that give the empty text.
QString stripURL(QStringView text);
// The text with every one of the characters removed, scanned as the platform scanner does:
// white space at the start and right after each run of those characters goes too, white
// space inside a stretch stays ("a , b" without "," is "a b").
QString trimmingNeedlessChar(QStringView text, QStringView characters);
// The text without the first occurrence of what; the text itself when it does not occur.
QString trimmingWithString(QStringView text, QStringView what);
// Each entry in order, applied to the result of the one before: one-character entries with
// trimmingNeedlessChar, longer ones with trimmingWithString.
QString trimmingNeedlessArray(QStringView text, const QStringList& entries);
// The stretches between runs of the characters, scanned as trimmingNeedlessChar does.
QStringList scanningWithChara(QStringView text, QStringView characters);
// The text split at spaces and commas, empty pieces dropped, each piece a length in points.
QList<double> valuesWithGeneral(QStringView text, const SVGManager& manager);
// The same pieces as texts.
QStringList stringsWithGeneral(QStringView text);

// The four numbers of a "viewBox"; missing ones are 0.
NSRect viewBoxFromString(QStringView text);
