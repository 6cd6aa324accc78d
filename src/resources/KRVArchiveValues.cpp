/*
 * Reads loosely typed archive values as the C number type a caller wants. Most reads go through
 * one 64-bit integer and keep its low bits; reals and strings leave that path where cutting bits
 * would give a wrong number. Values of a kind without a number give a fixed 0 or 1 instead of
 * failing. The not-found marker and its tests depend on how these narrow reads behave.
 */
#include "resources/KRVArchiveValues.h"

#include "platform/NumberText.h"
#include "platform/PropertyListValues.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

using pf::PlistValueKind;

// Reals into integers: toward zero, saturating at the range, NaN giving 0.
template <class Integer> Integer truncatedReal(double real)
{
    // The lowest value is a power of two and exact as a double, so its negation is exact too:
    // 2147483648 for int. This works for signed types alone, as an unsigned minimum of 0 would
    // make both bounds 0.
    constexpr double low = static_cast<double>(std::numeric_limits<Integer>::min());
    // The first double past the range: max() itself may round up to it.
    constexpr double high = -low;
    if (std::isnan(real))
        return 0;
    if (real >= high)
        return std::numeric_limits<Integer>::max();
    if (real <= low)
        return std::numeric_limits<Integer>::min();
    // In range by now, which the cast needs to be defined: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<Integer>(real);
}

// The value as a 64-bit integer whose low bits the narrower reads keep.
qint64 integerBits(const QVariant& value)
{
    switch (pf::plistValueKind(value)) {
    case PlistValueKind::Boolean:
        return value.toBool() ? 1 : 0;
    case PlistValueKind::SignedInteger:
        return value.toLongLong();
    case PlistValueKind::UnsignedInteger:
        // Values past the signed range wrap, so 18446744073709551615 becomes -1 with its bits
        // unchanged.
        return static_cast<qint64>(value.toULongLong());
    case PlistValueKind::Float:
    case PlistValueKind::Double:
        return truncatedReal<qint64>(value.toDouble());
    case PlistValueKind::String:
        return pf::integerValue(value.toString());
    case PlistValueKind::Array:
    case PlistValueKind::Dictionary:
    case PlistValueKind::Data:
        // Containers and data give 1 even when empty, so they also read as true.
        return 1;
    default:
        return 0;
    }
}

} // namespace

int KRVArchiveIntValue(const QVariant& value)
{
    switch (pf::plistValueKind(value)) {
    case PlistValueKind::Float:
    case PlistValueKind::Double:
        // Clamped to int directly. By way of integerBits(), 3000000000.0 would lose its upper bits
        // and come out as -1294967296 instead of 2147483647.
        return truncatedReal<int>(value.toDouble());
    case PlistValueKind::String:
        return pf::intValue(value.toString());
    default:
        return static_cast<int>(static_cast<quint32>(integerBits(value)));
    }
}

qint64 KRVArchiveIntegerValue(const QVariant& value)
{
    return integerBits(value);
}

std::int8_t KRVArchiveCharValue(const QVariant& value)
{
    // Keeps the low 8 bits: 300 gives 44 and 200 gives -56.
    return static_cast<std::int8_t>(static_cast<quint8>(integerBits(value)));
}

double KRVArchiveDoubleValue(const QVariant& value)
{
    switch (pf::plistValueKind(value)) {
    case PlistValueKind::Float:
    case PlistValueKind::Double:
        return value.toDouble();
    case PlistValueKind::String:
        return pf::doubleValue(value.toString());
    case PlistValueKind::UnsignedInteger:
        // Converted straight from unsigned, since integerBits() would make the upper half of the
        // range negative.
        return static_cast<double>(value.toULongLong());
    default:
        return static_cast<double>(integerBits(value));
    }
}

bool KRVArchiveBoolValue(const QVariant& value)
{
    switch (pf::plistValueKind(value)) {
    case PlistValueKind::Float:
    case PlistValueKind::Double: {
        const double real = value.toDouble();
        // Tested as a real, so 0.5 is true although its integer value is 0; NaN is false.
        return real != 0 && !std::isnan(real);
    }
    case PlistValueKind::String:
        return KRVArchiveIntValue(value) != 0;
    default:
        return integerBits(value) != 0;
    }
}

float KRVArchiveFloatValue(const QVariant& value)
{
    if (pf::plistValueKind(value) == PlistValueKind::Float)
        return value.toFloat();
    return static_cast<float>(KRVArchiveDoubleValue(value));
}

QVariant KRVArchiveNotFoundMarker()
{
    return QVariant(qint64(LLONG_MAX));
}

bool KRVArchiveIsNotFound(const QVariant& value)
{
    // The low 32 bits of LLONG_MAX are all set, so the marker reads as -1 when narrowed to int.
    // Other numbers that narrow to -1 match too, such as -1 itself, 4294967295 or -1.5.
    return KRVArchiveIsNumber(value) && KRVArchiveIntValue(value) == -1;
}

bool KRVArchiveIsExactNotFoundMarker(const QVariant& value)
{
    switch (pf::plistValueKind(value)) {
    case PlistValueKind::SignedInteger:
        return value.toLongLong() == LLONG_MAX;
    case PlistValueKind::UnsignedInteger:
        return value.toULongLong() == quint64(LLONG_MAX);
    default:
        return false;
    }
}

QVariant KRVArchiveCharNumber(long value)
{
    return QVariant(int(static_cast<std::int8_t>(static_cast<quint8>(value))));
}

bool KRVArchiveIsArray(const QVariant& value)
{
    return pf::plistValueKind(value) == PlistValueKind::Array;
}

bool KRVArchiveIsString(const QVariant& value)
{
    return pf::plistValueKind(value) == PlistValueKind::String;
}

bool KRVArchiveIsInteger(const QVariant& value)
{
    // Booleans count as integers here, and so as numbers in KRVArchiveIsNumber().
    switch (pf::plistValueKind(value)) {
    case PlistValueKind::Boolean:
    case PlistValueKind::SignedInteger:
    case PlistValueKind::UnsignedInteger:
        return true;
    default:
        return false;
    }
}

bool KRVArchiveIsNumber(const QVariant& value)
{
    const PlistValueKind kind = pf::plistValueKind(value);
    return KRVArchiveIsInteger(value) || kind == PlistValueKind::Float ||
           kind == PlistValueKind::Double;
}
