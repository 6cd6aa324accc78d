#pragma once

#include "platform/Coding.h"
#include "platform/ObjectId.h"
#include "platform/PropertyList.h"
#include "platform/TrivialVector.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <type_traits>
#include <unordered_map>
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
    // A value in an object's dictionary or in "$top", or an element of
    // "$objects" that is neither a string nor a dictionary (key empty). The
    // archive is kept in this form, not as QVariant maps, and written straight
    // to the property list: an object costs its fields and nothing more.
    enum class FieldKind : quint8 {
        Boolean,
        Signed,
        Unsigned,
        Float,
        Double,
        Data,       // index in m_bytes
        Uid,        // also a conditional reference not yet resolved
        UidList,    // index in m_uidLists of the count, the UIDs after it
        String,     // index in m_texts, its first string
        StringList, // index in m_texts
    };
    // Plain data, so that the tables of fields grow by copying bytes.
    struct Field {
        quint32 key = 0; // index in m_keys
        FieldKind kind = FieldKind::Uid;
        union {
            bool boolean;
            qint64 integer;
            quint64 unsignedInteger; // also UIDs and indexes
            float single;
            double real;
        } value{};
    };
    // An element of "$objects".
    enum class EntryKind : quint8 {
        Pending, // an object being encoded, or nil
        String,  // index in m_strings
        Scalar,  // the field at index in m_fields
        Dictionary,
    };
    struct Entry {
        EntryKind kind = EntryKind::Pending;
        quint32 count = 0; // fields of a dictionary
        quint64 first = 0; // see EntryKind; a dictionary's fields from there in m_fields
    };

    void encodeObjectReference(const std::shared_ptr<const Coding>& object, const QString& key,
                               bool conditional);
    void setValue(const QString& key, Field field);
    // The index in m_keys of a key a class encodes (stored with one more "$"
    // if it starts with one), and of a key of the archive's own format.
    quint32 keyIndex(const QString& key);
    quint32 formatKeyIndex(const QString& key);
    std::vector<Field>& currentContainer();
    void fail(const QString& message);

    static Field uidField(quint64 uid);
    Field uidListField(const std::vector<quint64>& uids);
    Field textField(FieldKind kind, QStringList texts);
    quint64 uidForValue(const QVariant& value, const QString& key);
    quint64 uidForObject(const std::shared_ptr<const Coding>& object, const QString& key);
    quint64 uidForString(const QString& string);
    quint64 uidForClass(const QString& className, const QStringList& hierarchy);
    quint64 appendEntry(Entry entry);
    quint64 appendScalar(Field field);
    // The fields sorted by key, the last of equal keys kept, as a dictionary
    // entry; the vector is left empty for reuse.
    Entry storeDictionary(std::vector<Field>& fields);
    // Counts one more level of objects, arrays and dictionaries; false (and an
    // error) beyond maxDepth.
    bool enterNesting(const QString& key);
    quint64 appendArray(const QVariantList& list, const QString& key);
    quint64 appendDictionary(const QVariantMap& map, const QString& key);
    // The content (left empty) as a dictionary of the class; content is mostly m_classed.
    quint64 appendClassed(std::vector<Field>& content, const QString& className);
    void resolveConditionals();

    QVariant fieldVariant(const Field& field) const;
    QVariantMap dictionaryVariant(const Field* begin, const Field* end) const;
    QVariant archiveVariant() const;
    QByteArray writeBinary();

    struct Conditional {
        qint64 container; // index in m_entries, -1 for $top
        quint32 key;
        ObjectId object;
    };

    TrivialVector<Entry> m_entries;
    // Every key stored, once. Keys are mostly string literals: those are found
    // by where their text lives, which stays put, before hashing any text.
    std::vector<QString> m_keys;
    QHash<QString, quint32> m_keyIndexes;
    struct LiteralKey {
        qsizetype size;
        quint32 index;
    };
    std::unordered_map<const void*, LiteralKey> m_literalKeys;
    TrivialVector<Field> m_fields;
    std::vector<QString> m_strings;
    std::vector<QByteArray> m_bytes;
    TrivialVector<quint64> m_uidLists;
    std::vector<QStringList> m_texts;
    std::vector<Field> m_top;
    // The fields of the objects being encoded, innermost last; the first
    // m_openContainers are in use, the rest kept for their room.
    std::vector<std::vector<Field>> m_containers;
    std::size_t m_openContainers = 0;
    // The fields of an array, dictionary or other value stored as a classed dictionary, filled
    // after its elements are encoded and emptied by appendClassed: kept for its room.
    std::vector<Field> m_classed;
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
