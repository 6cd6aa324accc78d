#pragma once

#include <QString>
#include <QStringView>

// Number text of the geometry layer. Archives, copies and scripts must read back what
// was written on any machine, so neither function looks at the user's locale.

// A lenient prefix parse: leading white space is skipped, then the longest prefix of the
// form [+-]digits[.digits][e[+-]digits] is read; "12abc" is 12, text without a number
// is 0, a number beyond the double range is ±infinity.
double KRVLenientDoubleValue(QStringView text) noexcept;

// Appends value as printf's "%.<decimals>f" in the C locale ("-2.000000").
void KRVAppendFixed(QString& out, double value, int decimals = 6);
