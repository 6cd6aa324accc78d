#pragma once

#include "platform/Color.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// Checks of typed numbers and small text helpers of the number fields and palettes.

// A number as a user types it: an optional sign, digits with at most one decimal point and
// an optional exponent, in any of the usual notations ("-1.5", "+2", ".5", "5.", "1e-5",
// "2.5E3"); grouping commas may stand anywhere after the first character ("1,000.25", "1,0,0")
// and white space round the number is passed over. "-" alone, "1.2.3", "1 000", "1e", "inf",
// "nan", "0x10", digits of other scripts and the empty text are no numbers.
bool KRVStringIsRealNumber(const QString& text);
// The value of such a text; none for any other text and for a number beyond the range of a
// double ("1e400"). One too small for a double reads as 0.
std::optional<double> KRVRealNumberOfString(const QString& text);
// Digits only; the empty text passes.
bool KRVStringIsUnsignedInteger(const QString& text);
// format with its "%@" placeholders filled by the arguments in order and "%%" written as
// "%"; nothing else in format is interpreted, so typed text can never act as a format
// directive. Placeholders beyond the arguments stay empty. nullopt for no arguments or
// more than 20.
std::optional<QString> KRVStringWithFormatAndArray(const QString& format,
                                                   const QStringList& arguments);
// Whether an element of list is a string equal to text; other elements are passed over.
bool KRVArrayContainsString(const QString& text, const QVariantList& list);

// The number of non-overlapping occurrences of sub in text, searched from the left; 0 for an
// empty sub.
long KRVNumberOfSubString(const QString& text, const QString& sub);
// The text with every character of the set removed, wherever it stands ("1,234,567" without
// "," is "1234567").
QString KRVStringByTrimmingCharacters(const QString& text, const QString& set);
// The value rounded to scale decimals, halves away from zero; a negative scale rounds to
// tens, hundreds ... (15 at scale -1 is 20). The value is taken as the shortest decimal that
// reads back as it, so 2.675 rounds to 2.68. Infinities and NaN are answered unchanged.
double KRVRoundNumberWithDouble(double value, long scale);
// The arithmetic entry of a number field switched on or off: "=12" gives "12", "12" gives
// "=12", and the empty text "=".
QString KRVTextWithEqualAtFrontToggled(const QString& text);
// "%g" of the text's value negated; none when the value is 0 (the text is left alone).
std::optional<QString> KRVMirroredNumberText(const QString& text);

// "red:%3.0f green:%3.0f blue:%3.0f\n" of the channels times 255, for tracing;
// "no color !!!!" for no colour.
QString KRVDescriptionOfColor(const std::optional<pf::Color>& color);
