#pragma once

#include <QVariant>

#include <cstdint>

// Values of the stored (positional) forms: the archive arrays of the binary
// property-list document and the value forms of outlines, read as the platform's
// number accessors read them. This is the one reader of stored numbers. The forms
// are outside input, so every read is total: any element may be asked for a
// number; a form that must hold integers checks KRVArchiveIsInteger first and
// refuses the rest.
//
// Numbers convert as numbers do: integers wrap into the width asked for (the
// not-found marker 9223372036854775807 reads as the 32-bit integer -1), reals
// are truncated toward zero, saturating, NaN giving 0. A string is read with the
// lenient prefix parse ("12abc" → 12); an array, a dictionary or data answers
// 1; nil and anything else 0.
int KRVArchiveIntValue(const QVariant& value);
// NSInteger's integerValue: all 64 bits of an integer (an unsigned one wraps).
qint64 KRVArchiveIntegerValue(const QVariant& value);
std::int8_t KRVArchiveCharValue(const QVariant& value);
float KRVArchiveFloatValue(const QVariant& value);
double KRVArchiveDoubleValue(const QVariant& value);
// Any number that is not zero, over all 64 bits of an integer (2^32 is true);
// a real that is not zero and not NaN. Anything else as KRVArchiveIntValue.
bool KRVArchiveBoolValue(const QVariant& value);

// The number written where an optional element is absent, and its test: the
// value read as a 32-bit integer is -1.
QVariant KRVArchiveNotFoundMarker();
bool KRVArchiveIsNotFound(const QVariant& value);
// Only the marker itself: an integer equal to 9223372036854775807. For forms whose
// elements may be any number, where the test above would take -1, -1.5 or the 32-bit word
// 0xFFFFFFFF for the marker and drop them.
bool KRVArchiveIsExactNotFoundMarker(const QVariant& value);

// A value written as a signed 8-bit number: wrapped into -128…127.
QVariant KRVArchiveCharNumber(long value);

// The kinds of element that the readers check before they descend.
bool KRVArchiveIsArray(const QVariant& value);
bool KRVArchiveIsString(const QVariant& value);
bool KRVArchiveIsNumber(const QVariant& value);
// A boolean or an integer, not a real: what a form that holds only integers
// (flags, codes, positions in a list) may hold.
bool KRVArchiveIsInteger(const QVariant& value);
