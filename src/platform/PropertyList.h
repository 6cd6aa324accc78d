#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace pf {

// A keyed archive's object reference: the UID value of a binary property list.
struct PlistUid {
    quint64 value = 0;

    friend bool operator==(PlistUid a, PlistUid b) noexcept = default;
};

enum class PropertyListFormat { Binary, Xml, OpenStep };

// Property lists between file bytes and QVariant.
//
// Forms: binary ("bplist00", version 1.0), XML, and the OpenStep text form
// (old-style ASCII, including the strings-file form of a dictionary body
// without braces). read() tells the form from the bytes.
//
// Values, binary and XML:
//   bool                              boolean
//   int, long, qint64 (signed types)  integer; reading gives qint64
//   uint, ulong, quint64 (unsigned)   integer; above INT64_MAX the 16-byte form,
//                                     which reads back as quint64 (every integer
//                                     that fits qint64 reads back as qint64)
//   float                             4-byte real (binary; XML has one real kind)
//   double                            8-byte real; an XML <real> reads as double
//   QString                           string (binary: ASCII or UTF-16)
//   QByteArray                        data (XML: base64)
//   QDateTime                         date (binary: seconds since 2001-01-01 UTC,
//                                     read with millisecond precision; XML: ISO
//                                     8601 UTC to the second)
//   QVariantList, QStringList         array (reading gives QVariantList)
//   QVariantMap, QVariantHash         dictionary with string keys (reading gives
//                                     QVariantMap)
//   pf::PlistUid                      UID (binary only)
// Any other value (an invalid QVariant, another type) makes write() fail with
// an error naming the type.
//
// The OpenStep form knows strings, arrays, dictionaries and <hex> data only:
// reading gives QString for every scalar; writing puts numbers as their text
// and bools as 1 or 0, quotes strings that are not bare words ([A-Za-z0-9_$+/:.-]),
// writes dictionaries with sorted keys, and refuses dates and UIDs.
//
// Reading is safe on outside bytes: truncated or damaged input, containers
// nested deeper than maxDepth, counts beyond the input, reference cycles and
// shared references that would expand a binary list far beyond its size all
// give an error string and an invalid QVariant. Reading and writing take time
// linear in the size of the list.
class PropertyList {
public:
    static constexpr int maxDepth = 512;

    static QVariant read(const QByteArray& bytes, QString& error);
    static QVariant read(const QByteArray& bytes, PropertyListFormat& format, QString& error);
    // OpenStep text comes out as UTF-8.
    static QByteArray write(const QVariant& value, PropertyListFormat format, QString& error);

    // The OpenStep text form; fromOpenStepText also takes a strings-file body.
    static QVariant fromOpenStepText(const QString& text, QString& error);
    // Strings quoted with `quote` (a double or a single quote), escaped inside.
    static QString toOpenStepText(const QVariant& value, QString& error, char16_t quote = u'"');

    // The strings-file form: `key = value;` entries (`"key";` alone means
    // key = key), comments allowed; written one entry a line, keys sorted.
    static QVariantMap readStringsFile(const QString& text, QString& error);
    static QString writeStringsFile(const QVariantMap& entries, QString& error);

    // Text of a file in the OpenStep form: UTF-8, or UTF-16 / UTF-8 with a
    // byte-order mark. Malformed text gives an error.
    static QString decodeText(const QByteArray& bytes, QString& error);
};

} // namespace pf

Q_DECLARE_METATYPE(pf::PlistUid)
