#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Numbers as text, always in the C locale (a dot before the decimals, no
// grouping), whatever the user's locale: every text form written into files,
// property lists and scripts must read back the same everywhere.
namespace pf {

// Lenient prefix parses: leading white space is skipped, then an optional sign,
// digits, an optional fraction and an optional exponent are read and anything
// after them is ignored ("12abc" → 12, " -.5e1x" → -5). A text that does not
// start with a number gives 0. No "inf", "nan" or hexadecimal forms are read.
// A decimal value beyond the range of double gives ±HUGE_VAL, one too small gives 0.
double doubleValue(QStringView text) noexcept;
// The number of the form above that starts exactly at pos (nothing is skipped
// before it); pos moves past it. Nothing, with pos left, when none starts there.
std::optional<double> scanDouble(QStringView text, qsizetype& pos) noexcept;
// The value of a hexadecimal digit (either case); nothing for any other character.
std::optional<int> hexDigitValue(QChar c) noexcept;
// doubleValue narrowed to single precision.
float floatValue(QStringView text) noexcept;
// Optional sign and decimal digits only ("12.9" → 12, "1e3" → 1); saturates at
// INT_MIN / INT_MAX.
int intValue(QStringView text) noexcept;
// As intValue, saturating at LONG_MIN / LONG_MAX.
long integerValue(QStringView text) noexcept;
// True when the text starts, after white space, an optional sign and any
// zeros, with Y, y, T, t or a digit 1-9 ("YES", "true", "007", "-1").
bool boolValue(QStringView text) noexcept;

// printf's "%.*g" (precision 6 is plain "%g"); a negative precision means 6.
QString formatGeneral(double value, int precision = 6);
// printf's "%.*f" (decimals 6 is plain "%f"); negative decimals mean 6. At most
// 1074 decimals are written: every digit of a double beyond them is 0.
QString formatFixed(double value, int decimals = 6);
// formatFixed without the zeros that end the decimals, nor a point they leave alone, and
// without the sign of a value that rounds to zero: what a field with that many decimal places
// shows (0.32f, with all its single-precision digits, at 4 decimals: "0.32"; 60: "60").
QString formatDecimals(double value, int decimals);

// The shortest text in plain decimal notation, without an exponent, that reads back as the
// value: what a person reads as a number (1e-6: "0.000001", 1e6: "1000000", 0.1: "0.1").
// Infinities and NaN as formatFixed writes them.
QString formatPlain(double value);

// Splits the text into tokens separated by runs of the characters of
// `separators` (separators before the first token are skipped too) and reads
// each token with doubleValue, so a token that is no number gives 0. Stops
// after maxCount numbers when maxCount >= 0.
QList<double> scanDoubles(QStringView text, QStringView separators, qsizetype maxCount = -1);

} // namespace pf
