#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace pf {

// What a QVariant is to the property-list writers: the one place that maps Qt
// types to property-list kinds for the binary, XML and OpenStep forms
// (PropertyList documents the mapping).
enum class PlistValueKind {
    Boolean,
    SignedInteger,   // read with toLongLong()
    UnsignedInteger, // read with toULongLong()
    Float,
    Double,
    String,
    Data,
    Date,
    Array,      // read with plistArray()
    Dictionary, // read with plistDictionary()
    Uid,
    Unsupported,
};

PlistValueKind plistValueKind(const QVariant& value);

// A QVariantList or QStringList as a list of values.
QVariantList plistArray(const QVariant& value);
// A QVariantMap, or a QVariantHash with its keys sorted.
QVariantMap plistDictionary(const QVariant& value);

// The writers' errors.
QString plistUnsupportedValueError(const QVariant& value);
QString plistNestingError();

} // namespace pf
