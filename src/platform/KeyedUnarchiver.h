#pragma once

#include "platform/Coding.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace pf {

// Reads a keyed archive written by KeyedArchiver (whose header describes the
// format), binary or XML, from outside bytes.
//
// The decode calls read the keys of the object being decoded (at the root
// level, the archive's "$top"). A missing key reads as nil, 0, false or empty
// bytes. Values come back as KeyedArchiver takes them, with integers as
// qint64 (quint64 only above INT64_MAX: the property list keeps no
// signedness) and objects as ObjectPointer; an object shared by several
// references, or referring back to itself or its parents, decodes to one
// object. Only the value classes and the classes of the CodingClasses list
// are built.
//
// Numbers read with a decode call of another kind convert as the platform
// does: a float from a stored double narrows, a double from a stored float
// widens (8.3f reads as 8.300000190734863), an integer from a stored real
// truncates toward zero, a bool is any non-zero number. A stored integer or
// real that does not fit the integer asked for (decodeInt32 of 2^40) is an
// error, as is a number asked for as an object or a UID asked for as bytes.
//
// Errors: bytes that are no property list, no keyed archive ("$archiver",
// "$top" or "$objects" missing or of another type), a class not on the list, a
// value of the wrong type, a UID beyond "$objects", an array or dictionary
// that contains itself, keys and objects of a dictionary of different
// lengths, nesting deeper than maxDepth. The first error is kept
// (errorString()); from then on every decode call answers nil, 0 or false, so
// that the classes' initWithCoder run through quickly, and the caller drops
// what it decoded and reports the error.
class KeyedUnarchiver {
public:
    static constexpr int maxDepth = 256;

    KeyedUnarchiver(const QByteArray& data, const CodingClasses& classes);
    // The archive already read as a property list, for a reader that looks at the property
    // list first to tell which form a file is in.
    KeyedUnarchiver(const QVariant& root, const CodingClasses& classes);
    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

    // Whether the property list says it is a keyed archive (a dictionary whose "$archiver"
    // names the keyed archiver); the archive may still be damaged.
    static bool isKeyedArchive(const QVariant& root);

    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    // Marks the archive as bad, for a class that finds a value it cannot use.
    // The first error is kept.
    void failWithError(const QString& message);

    bool containsValueForKey(const QString& key) const;
    // Whether the object being decoded holds a value under each key: those its writer always
    // writes, which its reader cannot do without (a key written only for a value of some
    // kind is not one). A missing one marks the archive as bad, naming the object (`what`,
    // "a straight dimension") and the key; false then, and after an earlier error.
    bool requireValuesForKeys(const QString& what, std::initializer_list<QString> keys);

    QVariant decodeObject(const QString& key);
    // The object as T; nil gives nullptr, any other value is an error (objectOfClass).
    template <class T> std::shared_ptr<T> decodeObjectOfClass(const QString& key)
    {
        const QVariant value = decodeObject(key);
        return value.isValid() ? objectOfClass<T>(value, key) : nullptr;
    }
    // An array whose elements are all T objects; anything else (a nil element
    // included) is an error and gives an empty vector.
    template <class T>
    std::vector<std::shared_ptr<T>> decodeArrayOfObjectsOfClass(const QString& key)
    {
        const QVariant value = decodeObject(key);
        std::vector<std::shared_ptr<T>> objects;
        if (!value.isValid())
            return objects;
        if (value.typeId() != QMetaType::QVariantList) {
            failWrongClass(key, value, QStringLiteral("an array"));
            return objects;
        }
        const QVariantList list = value.toList();
        objects.reserve(std::size_t(list.size()));
        for (const QVariant& element : list) {
            std::shared_ptr<T> object = objectOfClass<T>(element, key);
            if (!object)
                return {};
            objects.push_back(std::move(object));
        }
        return objects;
    }
    // A decoded value (a value of the key, or an element of one) as a T object. This is the
    // one class check of decoded objects: anything else, nil included, is an error that
    // names the key and the class wanted, and gives nullptr.
    template <class T> std::shared_ptr<T> objectOfClass(const QVariant& value, const QString& key)
    {
        static_assert(std::is_base_of_v<Coding, T>);
        if (std::shared_ptr<T> object = objectFromVariant<T>(value))
            return object;
        failWrongClass(key, value, expectedObject<T>());
        return nullptr;
    }

    bool decodeBool(const QString& key);
    qint32 decodeInt32(const QString& key);
    qint64 decodeInt64(const QString& key);
    long decodeInteger(const QString& key) { return decodeInt64(key); }
    float decodeFloat(const QString& key);
    double decodeDouble(const QString& key);
    QByteArray decodeBytes(const QString& key);

private:
    enum class State : quint8 { Unvisited, InProgress, Done };
    enum class Kind : quint8 { Array, Dictionary, Date, Color, IndexSet, Object };
    struct ClassInfo {
        Kind kind = Kind::Object;
        QString name;
        const CodingClasses::Factory* factory = nullptr;
    };

    // Takes the archive's objects and its top level from the property list.
    void open(const QVariant& root);

    void fail(const QString& message) { failWithError(message); }
    // What a decode of a T wants, for the error of a wrong class: "a " and T's class name,
    // from its static className() or else from a T made to ask it only on this path; "an
    // object of another class" for an abstract T without one.
    template <class T> static QString expectedObject()
    {
        if constexpr (requires { T::className(); })
            return QStringLiteral("a %1").arg(T::className());
        else if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
            return QStringLiteral("an object of another class");
        else
            return QStringLiteral("a %1").arg(
                std::shared_ptr<const Coding>(std::make_shared<T>())->classNameForCoder());
    }
    void failWrongClass(const QString& key, const QVariant& value, const QString& wanted);
    // The stored value of the key in the current object, nullptr when missing
    // or after an error.
    const QVariant* storedValue(const QString& key) const;
    // The stored number as an integer in [min, max]; 0 and an error when it
    // is none or out of range.
    qint64 storedInteger(const QString& key, qint64 min, qint64 max, const char* wanted);
    // The stored number as a double; 0 and an error when it is none.
    double storedReal(const QString& key, const char* wanted);
    std::optional<quint64> uidOf(const QVariant& value) const;

    QVariant decodeUid(quint64 uid, const QString& key);
    QVariant decodeEntry(quint64 uid, const QVariant& entry, const QString& key);
    std::optional<ClassInfo> classOf(const QVariantMap& entry, const QString& key);
    QVariant decodeArray(const QVariantMap& entry, const QString& key);
    QVariant decodeDictionary(const QVariantMap& entry, const QString& key);
    QVariant decodeDate(const QVariantMap& entry, const QString& key);
    QVariant decodeColor(const QVariantMap& entry, const QString& key);
    QVariant decodeIndexSet(const QVariantMap& entry, const QString& key);
    QVariant decodeCodingObject(quint64 uid, const QVariantMap& entry, const ClassInfo& info);
    // The list of UIDs under the key of a container entry, decoded.
    std::optional<QVariantList> decodeUidList(const QVariantMap& entry, const QString& listKey,
                                              const QString& key);

    CodingClasses m_classes;
    QVariantList m_objects;
    std::vector<State> m_states;
    std::vector<QVariant> m_decoded;
    QHash<quint64, ClassInfo> m_classInfo;
    // The objects being decoded, innermost last; the first is "$top".
    std::vector<QVariantMap> m_containers;
    int m_depth = 0;
    QString m_error;
};

} // namespace pf
