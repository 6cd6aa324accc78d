#include "resources/KRVArchiveValues.h"

#include "platform/NumberText.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <climits>
#include <cmath>

namespace {

bool isContainer(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

qint64 saturatedInteger(double real)
{
    if (std::isnan(real))
        return 0;
    if (real >= 9223372036854775807.0)
        return LLONG_MAX;
    if (real <= -9223372036854775808.0)
        return LLONG_MIN;
    return static_cast<qint64>(real);
}

// The value as a 64-bit integer whose low bits the narrower reads keep.
qint64 integerBits(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return static_cast<qint64>(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return saturatedInteger(value.toDouble());
    case QMetaType::QString:
        return pf::integerValue(value.toString());
    default:
        return isContainer(value) ? 1 : 0;
    }
}

} // namespace

int KRVArchiveIntValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double: {
        const double real = value.toDouble();
        if (std::isnan(real))
            return 0;
        if (real >= 2147483647.0)
            return INT_MAX;
        if (real <= -2147483648.0)
            return INT_MIN;
        return static_cast<int>(real);
    }
    case QMetaType::QString:
        return pf::intValue(value.toString());
    default:
        return static_cast<int>(static_cast<quint32>(integerBits(value)));
    }
}

std::int8_t KRVArchiveCharValue(const QVariant& value)
{
    return static_cast<std::int8_t>(static_cast<quint8>(integerBits(value)));
}

double KRVArchiveDoubleValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return pf::doubleValue(value.toString());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return static_cast<double>(value.toULongLong());
    default:
        return static_cast<double>(integerBits(value));
    }
}

float KRVArchiveFloatValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Float)
        return value.toFloat();
    return static_cast<float>(KRVArchiveDoubleValue(value));
}

QVariant KRVArchiveNotFoundMarker()
{
    return QVariant(qint64(LLONG_MAX));
}

bool KRVArchiveIsNotFound(const QVariant& value)
{
    return KRVArchiveIsNumber(value) && KRVArchiveIntValue(value) == -1;
}

QVariant KRVArchiveCharNumber(long value)
{
    return QVariant(int(static_cast<std::int8_t>(static_cast<quint8>(value))));
}

bool KRVArchiveIsArray(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

bool KRVArchiveIsString(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

bool KRVArchiveIsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}
