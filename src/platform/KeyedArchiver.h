#pragma once

#include "platform/Coding.h"
#include "platform/ObjectId.h"
#include "platform/PropertyList.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <type_traits>
#include <vector>

namespace pf {

// Writes a keyed archive: a graph of objects and values under string keys,
// stored as a property list (binary by default).
//
// The archive is a dictionary:
//   "$archiver" "NSKeyedArchiver"
//   "$version"  100000
//   "$top"      the root-level encodes: key → UID, or the value itself for
//               bool, integer, real and bytes encodes
//   "$objects"  every archived value once, referenced by UID (its index);
//               UID 0 is the string "$null" and stands for nil
// In "$objects" strings (each distinct string once), numbers and data are
// stored as themselves; everything else is a dictionary with "$class" → the
// UID of a class record {"$classname": name, "$classes": [name, superclass
// names…]} shared by all objects of the class:
//   arrays        {"NS.objects": [UIDs]}                       NSArray
//   dictionaries  {"NS.keys": [UIDs of strings], "NS.objects": [UIDs]}
//                                                               NSDictionary
//   dates         {"NS.time": seconds since 2001-01-01 UTC}     NSDate
//   pf::Color     {"NSColorSpace": 1, "NSRGB": data "r g b a"} NSColor; the
//                 channels in the C locale, each with as many digits as it
//                 takes to read back the same double
//   pf::IndexSet  {"NSRangeCount": n, "NSRangeData": data of n little-endian
//                 uint64 pairs (location, length), ascending}  NSIndexSet
//   Coding        the keys its encodeWithCoder writes; bool, integer, real and
//                 bytes encodes are stored inline, objects as UIDs
// A key that starts with "$" is stored with one more "$" in front, so that no
// key of a class can clash with "$class".
//
// Objects are archived once by identity (ObjectId): a second encode of the
// same object, also from inside itself or its children, writes a reference
// to the first. A conditional object is written as a reference only if the
// same archive also encodes the object unconditionally, before or after;
// otherwise as nil. The archiver keeps every object it is given alive until
// it is destroyed, so that no address is taken by another object meanwhile.
//
// Errors are the caller's faults (a value type that cannot be archived, an
// object that is not a Coding object, objects, arrays and dictionaries nested
// deeper than maxDepth, an encode after finishEncoding): the value is written
// as nil, hasError() turns true and finishEncoding() answers empty data.
class KeyedArchiver {
public:
    static constexpr int maxDepth = 256;

    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // Values: an invalid QVariant or a null object is nil; bool, signed and
    // unsigned integers, float, double, QString, QByteArray, QDateTime,
    // QStringList, QVariantList, QVariantMap, QVariantHash, pf::Color,
    // pf::IndexSet and objects (ObjectPointer holding a Coding object).
    // Elements of arrays and dictionaries are encoded unconditionally.
    void encodeObject(const QVariant& value, const QString& key);
    template <class T> void encodeObject(const std::shared_ptr<T>& object, const QString& key)
    {
        static_assert(std::is_base_of_v<Coding, T>);
        encodeObjectReference(object, key, false);
    }
    // An array of the objects.
    template <class T>
    void encodeObject(const std::vector<std::shared_ptr<T>>& objects, const QString& key)
    {
        static_assert(std::is_base_of_v<Coding, T>);
        QVariantList list;
        list.reserve(qsizetype(objects.size()));
        for (const std::shared_ptr<T>& object : objects)
            list.append(objectVariant(object));
        encodeObject(list, key);
    }
    template <class T>
    void encodeConditionalObject(const std::shared_ptr<T>& object, const QString& key)
    {
        static_assert(std::is_base_of_v<Coding, T>);
        encodeObjectReference(object, key, true);
    }

    void encodeBool(bool value, const QString& key);
    void encodeInt32(qint32 value, const QString& key);
    void encodeInt64(qint64 value, const QString& key);
    void encodeInteger(long value, const QString& key) { encodeInt64(value, key); }
    void encodeFloat(float value, const QString& key);
    void encodeDouble(double value, const QString& key);
    void encodeBytes(const QByteArray& bytes, const QString& key);

    // The archive; empty on error. Call once, at the root level. Binary or
    // XML; the XML form (for reading by eye) writes each UID as the dictionary
    // {"CF$UID": n}, which KeyedUnarchiver reads too.
    QByteArray finishEncoding(PropertyListFormat format = PropertyListFormat::Binary);

    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

private:
    void encodeObjectReference(const std::shared_ptr<const Coding>& object, const QString& key,
                               bool conditional);
    void setValue(const QString& key, QVariant value);
    QVariantMap& currentContainer();
    void fail(const QString& message);

    quint64 uidForValue(const QVariant& value, const QString& key);
    quint64 uidForObject(const std::shared_ptr<const Coding>& object, const QString& key);
    quint64 uidForString(const QString& string);
    quint64 uidForClass(const QString& className, const QStringList& hierarchy);
    quint64 appendObject(QVariant value);
    // Counts one more level of objects, arrays and dictionaries; false (and an
    // error) beyond maxDepth.
    bool enterNesting(const QString& key);
    quint64 appendArray(const QVariantList& list, const QString& key);
    quint64 appendDictionary(const QVariantMap& map, const QString& key);
    quint64 appendClassed(QVariantMap content, const QString& className);
    void resolveConditionals();

    struct Conditional {
        qint64 container; // index in m_objects, -1 for $top
        QString key;
        ObjectId object;
    };

    QVariantList m_objects;
    QVariantMap m_top;
    // The objects being encoded, innermost last, with their UIDs.
    std::vector<QVariantMap> m_containers;
    std::vector<quint64> m_containerUids;
    // By address: the archiver keeps every object alive (m_retained).
    QHash<const void*, quint64> m_objectUids;
    std::vector<std::shared_ptr<const Coding>> m_retained;
    QHash<QString, quint64> m_stringUids;
    QHash<QString, quint64> m_classUids;
    std::vector<Conditional> m_conditionals;
    int m_depth = 0;
    bool m_finished = false;
    QString m_error;
};

} // namespace pf
