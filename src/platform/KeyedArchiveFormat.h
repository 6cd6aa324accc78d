/*
 * Holds the fixed names and numbers of the keyed archive format in one place, so that writing and
 * reading agree on them. Names starting with "$" belong to the archive's own structure, the others
 * to the encoded containers and values, and storedKey keeps a class's own keys from colliding with
 * the first group. The strings end up in stored files, so changing one breaks the match with
 * archives already written.
 */
#pragma once

#include <QString>
#include <QStringLiteral>

// Names shared by KeyedArchiver and KeyedUnarchiver; the format is described
// in KeyedArchiver.h.
namespace pf::keyed_archive {

inline constexpr qint64 version = 100000;

inline QString archiverName()
{
    return QStringLiteral("NSKeyedArchiver");
}
inline QString archiverKey()
{
    return QStringLiteral("$archiver");
}
inline QString versionKey()
{
    return QStringLiteral("$version");
}
inline QString topKey()
{
    return QStringLiteral("$top");
}
inline QString objectsKey()
{
    return QStringLiteral("$objects");
}
// A nil reference in this format points to an entry holding this string, since the object table
// has no null of its own.
inline QString nullString()
{
    return QStringLiteral("$null");
}
inline QString classKey()
{
    return QStringLiteral("$class");
}
inline QString classNameKey()
{
    return QStringLiteral("$classname");
}
inline QString classesKey()
{
    return QStringLiteral("$classes");
}
// A UID in the XML form.
inline QString xmlUidKey()
{
    // XML property lists have no UID type, so a reference is a dictionary with this key and the
    // object's number.
    return QStringLiteral("CF$UID");
}

inline QString keysKey()
{
    // Runs parallel to the dictionary's object list: the key at position i belongs to the object
    // at position i.
    return QStringLiteral("NS.keys");
}
inline QString objectsOfContainerKey()
{
    return QStringLiteral("NS.objects");
}
inline QString timeKey()
{
    // Seconds, while referenceDateMSecsSinceEpoch is in milliseconds: a stored 1.5 is 978307200000
    // + 1500.
    return QStringLiteral("NS.time");
}
inline QString colorSpaceKey()
{
    return QStringLiteral("NSColorSpace");
}
inline QString rgbKey()
{
    return QStringLiteral("NSRGB");
}
inline QString rangeCountKey()
{
    return QStringLiteral("NSRangeCount");
}
inline QString rangeDataKey()
{
    return QStringLiteral("NSRangeData");
}

inline QString arrayClass()
{
    return QStringLiteral("NSArray");
}
inline QString mutableArrayClass()
{
    return QStringLiteral("NSMutableArray");
}
inline QString dictionaryClass()
{
    return QStringLiteral("NSDictionary");
}
inline QString mutableDictionaryClass()
{
    return QStringLiteral("NSMutableDictionary");
}
inline QString dateClass()
{
    return QStringLiteral("NSDate");
}
inline QString colorClass()
{
    return QStringLiteral("NSColor");
}
inline QString indexSetClass()
{
    return QStringLiteral("NSIndexSet");
}
inline QString mutableIndexSetClass()
{
    return QStringLiteral("NSMutableIndexSet");
}
inline QString rootClass()
{
    return QStringLiteral("NSObject");
}

// The calibrated RGB colour space, the only one written.
inline constexpr qint64 calibratedRgbSpace = 1;

// Keys of the classes' own encodes that start with "$" get one more "$".
inline QString storedKey(const QString& key)
{
    // "$top" becomes "$$top" and "$$a" becomes "$$$a", while "name" stays as it is; adding a "$"
    // even to doubled ones keeps different keys different.
    return key.startsWith(QLatin1Char('$')) ? QLatin1Char('$') + key : key;
}

// NSDate counts seconds from 2001-01-01 00:00 UTC.
inline constexpr qint64 referenceDateMSecsSinceEpoch = 978307200000;

} // namespace pf::keyed_archive
