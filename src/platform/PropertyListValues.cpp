/*
 * Sorts QVariants into property-list kinds by their exact type, and brings the two list types and
 * the two dictionary types each to a single one. A writer can thus switch on the kind first and
 * then fetch the contents with the accessor that suits it. The error texts are kept here so that
 * the forms report the same problem in the same words.
 */
#include "platform/PropertyListValues.h"

#include "platform/PropertyList.h"

#include <QStringList>

namespace pf {

PlistValueKind plistValueKind(const QVariant& value)
{
    // Nothing is converted: the text "1" stays a String. Types not listed, QSizeF among them, end
    // up as Unsupported.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return PlistValueKind::Boolean;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return PlistValueKind::SignedInteger;
    // Kept apart from the signed types because a quint64 above INT64_MAX would turn negative if
    // read with toLongLong().
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return PlistValueKind::UnsignedInteger;
    case QMetaType::Float:
        return PlistValueKind::Float;
    case QMetaType::Double:
        return PlistValueKind::Double;
    case QMetaType::QString:
        return PlistValueKind::String;
    case QMetaType::QByteArray:
        return PlistValueKind::Data;
    case QMetaType::QDateTime:
        return PlistValueKind::Date;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return PlistValueKind::Array;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return PlistValueKind::Dictionary;
    default:
        // The id of PlistUid is given out at run time, so it cannot be a case label. An invalid
        // QVariant also lands here.
        return value.typeId() == qMetaTypeId<PlistUid>() ? PlistValueKind::Uid
                                                         : PlistValueKind::Unsupported;
    }
}

QVariantList plistArray(const QVariant& value)
{
    // A value that is no list comes back as an empty list, not as an error, so check the kind
    // first.
    if (value.typeId() != QMetaType::QStringList)
        return value.toList();
    QVariantList list;
    for (const QString& s : value.toStringList())
        list.append(s);
    return list;
}

QVariantMap plistDictionary(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantHash)
        return value.toMap();
    const QVariantHash hash = value.toHash();
    QVariantMap map;
    // Hash order is arbitrary; the map sorts by key, which makes equal dictionaries come out in
    // the same order.
    for (auto it = hash.cbegin(); it != hash.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QString plistUnsupportedValueError(const QVariant& value)
{
    // An invalid QVariant has no type name to put in the message below.
    if (!value.isValid())
        return QStringLiteral("cannot store an empty (invalid) value in a property list");
    return QStringLiteral("cannot store a value of type %1 in a property list")
        .arg(QString::fromLatin1(value.metaType().name()));
}

QString plistNestingError()
{
    return QStringLiteral("containers are nested deeper than %1 levels")
        .arg(PropertyList::maxDepth);
}

} // namespace pf
