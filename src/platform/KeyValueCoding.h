#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace pf {

class KeyValueCoding;
class PropertyTable;

// An object value in a QVariant. Objects travel as this one type, whatever
// their class, so that key paths can walk through them; objectVariant and
// objectFromVariant convert. No object (a null pointer) is the invalid QVariant.
using ObjectPointer = std::shared_ptr<KeyValueCoding>;

} // namespace pf

Q_DECLARE_METATYPE(pf::ObjectPointer)

namespace pf {

// Access to an object's properties by name ("lineWidth") and by key path
// ("layerItem.name") over QVariant: what copying by key list, archives,
// palettes, bindings and scripts use.
//
// Each class describes its keys in a PropertyTable chained to its base class's
// table (see PropertyTableOf and PF_KEY_VALUE_CODING). Undefined keys are
// ignored: reading one gives an invalid QVariant, setting one does nothing;
// both leave a debug message in the "tralm.platform.kvc" category.
class KeyValueCoding {
public:
    virtual ~KeyValueCoding() = default;

    // The root table, with no keys.
    static const PropertyTable& staticPropertyTable();
    virtual const PropertyTable& propertyTable() const { return staticPropertyTable(); }

    QVariant valueForKey(const QString& key) const;
    // Converts the value to the key's type as QVariant converts, except that a
    // number key reads text leniently ("12.5" and "12.5abc" set 12.5, "abc"
    // sets 0) and an integer key truncates a real (12.7 sets 12); a value that
    // does not convert (a list for a double) leaves the key as it is.
    // Nil (an invalid or null QVariant) sets strings, lists, objects and
    // optionals to their empty value; for any other type (numbers, enums, value
    // records) setNilValueForKey is called instead of the setter.
    void setValueForKey(const QVariant& value, const QString& key);

    // "a.b.c": the value of "a" must be an object, asked for "b.c". A nil or
    // non-object value on the way gives an invalid QVariant, or no change.
    QVariant valueForKeyPath(const QString& keyPath) const;
    void setValueForKeyPath(const QVariant& value, const QString& keyPath);

    // A value read from a stored form: through the key's reader where it has one, which takes
    // only a value that reads whole and otherwise answers false, saying why in `problem` (the
    // key kept as it was); through its setter where it has none. An undefined key is left
    // alone, as by setValueForKey; a read-only key too, silently (stored forms carry values for
    // keys some classes hold fixed).
    bool setStoredValueForKey(const QVariant& value, const QString& key, QString& problem);

    // Key → valueForKey, an invalid QVariant standing for nil and undefined keys.
    QVariantMap dictionaryWithValuesForKeys(const QStringList& keys) const;
    // setValueForKey for every entry, in the map's key order.
    void setValuesForKeysWithDictionary(const QVariantMap& values);

    // Nil set for a key that cannot hold it. Does nothing here.
    virtual void setNilValueForKey(const QString& key);

protected:
    KeyValueCoding() = default;
    KeyValueCoding(const KeyValueCoding&) = default;
    KeyValueCoding& operator=(const KeyValueCoding&) = default;
};

// A null pointer gives the invalid QVariant.
template <class T> QVariant objectVariant(const std::shared_ptr<T>& object)
{
    static_assert(std::is_base_of_v<KeyValueCoding, T>);
    if (!object)
        return QVariant();
    return QVariant::fromValue(std::static_pointer_cast<KeyValueCoding>(object));
}

// The object held by the variant when it is a T, else nullptr.
template <class T = KeyValueCoding> std::shared_ptr<T> objectFromVariant(const QVariant& value)
{
    static_assert(std::is_base_of_v<KeyValueCoding, T>);
    if (value.metaType() == QMetaType::fromType<ObjectPointer>())
        return std::dynamic_pointer_cast<T>(value.value<ObjectPointer>());
    if (value.metaType() == QMetaType::fromType<std::shared_ptr<T>>())
        return value.value<std::shared_ptr<T>>();
    return nullptr;
}

// True for the types that have an empty value of their own, which nil sets.
// Specialise it for further such types.
template <class T> struct KeyValueNullable : std::false_type {
};
template <> struct KeyValueNullable<QVariant> : std::true_type {
};
template <> struct KeyValueNullable<QString> : std::true_type {
};
template <> struct KeyValueNullable<QByteArray> : std::true_type {
};
template <> struct KeyValueNullable<QDateTime> : std::true_type {
};
template <class U> struct KeyValueNullable<QList<U>> : std::true_type {
};
template <class K, class V> struct KeyValueNullable<QMap<K, V>> : std::true_type {
};
template <class K, class V> struct KeyValueNullable<QHash<K, V>> : std::true_type {
};
template <class U> struct KeyValueNullable<std::shared_ptr<U>> : std::true_type {
};
template <class U> struct KeyValueNullable<std::optional<U>> : std::true_type {
};

namespace kvc_detail {

template <class T> struct IsOptional : std::false_type {
};
template <class U> struct IsOptional<std::optional<U>> : std::true_type {
};

template <class T> struct IsObjectPointer : std::false_type {
};
template <class U> struct IsObjectPointer<std::shared_ptr<U>> : std::is_base_of<KeyValueCoding, U> {
};

bool isNil(const QVariant& value);
// Text read leniently (NSString's doubleValue, integerValue, boolValue); a
// floating value truncated; nullopt for anything else.
std::optional<double> lenientDouble(const QVariant& value);
std::optional<long long> lenientInteger(const QVariant& value);
std::optional<bool> lenientBool(const QVariant& value);

template <class T> std::optional<T> arithmeticFromVariant(const QVariant& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return lenientBool(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto number = lenientDouble(value))
            return static_cast<T>(*number);
        return std::nullopt;
    } else {
        if (auto number = lenientInteger(value))
            return static_cast<T>(*number);
        return std::nullopt;
    }
}
void logUnconvertible(const QString& key, const QVariant& value, QMetaType to);

template <class T> QVariant toVariant(const T& value)
{
    if constexpr (std::is_same_v<T, QVariant>)
        return value;
    else if constexpr (IsObjectPointer<T>::value)
        return objectVariant(value);
    else if constexpr (IsOptional<T>::value)
        return value ? toVariant(*value) : QVariant();
    else if constexpr (std::is_enum_v<T>)
        return QVariant::fromValue(static_cast<std::underlying_type_t<T>>(value));
    else
        return QVariant::fromValue(value);
}

// The value as a T; nullopt when it does not convert. Nil gives T's empty
// value (callers test for nil first where T has none).
template <class T> std::optional<T> fromVariant(const QVariant& value)
{
    if constexpr (std::is_same_v<T, QVariant>) {
        return value;
    } else if constexpr (IsObjectPointer<T>::value) {
        if (isNil(value))
            return T();
        if (T object = objectFromVariant<typename T::element_type>(value))
            return object;
        return std::nullopt;
    } else if constexpr (IsOptional<T>::value) {
        if (isNil(value))
            return T();
        if (auto inner = fromVariant<typename T::value_type>(value))
            return T(std::move(*inner));
        return std::nullopt;
    } else if constexpr (std::is_enum_v<T>) {
        if (auto number = fromVariant<std::underlying_type_t<T>>(value))
            return static_cast<T>(*number);
        return std::nullopt;
    } else {
        if (isNil(value))
            return T();
        if (value.metaType() == QMetaType::fromType<T>())
            return value.value<T>();
        if constexpr (std::is_arithmetic_v<T>) {
            // Numbers are unboxed the way the stored files expect: text through
            // the lenient prefix parse ("12abc" is 12, "abc" is 0) and a real
            // into an integer by truncation toward zero (12.7 is 12).
            if (auto number = arithmeticFromVariant<T>(value))
                return number;
        }
        T converted{};
        if (QMetaType::convert(value.metaType(), value.constData(), QMetaType::fromType<T>(),
                               &converted))
            return converted;
        return std::nullopt;
    }
}

} // namespace kvc_detail

// The keys of one class, with a link to its base class's table: lookups try
// the class's own keys first, so a class can redefine a key of its base.
class PropertyTable {
public:
    using Getter = std::function<QVariant(const KeyValueCoding&)>;
    using Setter = std::function<void(KeyValueCoding&, const QVariant&, const QString& key)>;
    using Reader = std::function<bool(KeyValueCoding&, const QVariant&, QString& problem)>;
    struct Accessors {
        Getter get;
        Setter set;  // empty for a read-only key
        Reader read; // for a stored value; empty where the setter reads it
    };

    explicit PropertyTable(const PropertyTable* base = nullptr) : m_base(base) {}

    // nullptr for an undefined key.
    const Accessors* find(const QString& key) const;
    bool containsKey(const QString& key) const { return find(key) != nullptr; }

protected:
    void insert(const QString& key, Accessors accessors);

private:
    const PropertyTable* m_base;
    QHash<QString, Accessors> m_accessors;
};

// Builds the table of Class from accessor pairs; the value type is the
// getter's result type and QVariant conversion is automatic:
//
//   const pf::PropertyTable& Shape::staticPropertyTable()
//   {
//       static const pf::PropertyTable table =
//           pf::PropertyTableOf<Shape>(Base::staticPropertyTable())
//               .property("lineWidth", &Shape::lineWidth, &Shape::setLineWidth)
//               .readOnly("area", &Shape::area);
//       return table;
//   }
//
// Getters and setters are member functions or callables taking (const Class&)
// and (Class&, value). Objects are std::shared_ptr to KeyValueCoding classes;
// enums travel as their underlying integer.
template <class Class> class PropertyTableOf : public PropertyTable {
    static_assert(std::is_base_of_v<KeyValueCoding, Class>);

public:
    explicit PropertyTableOf(const PropertyTable& base) : PropertyTable(&base) {}

    template <class GetterFn, class SetterFn>
    PropertyTableOf& property(const QString& key, GetterFn getter, SetterFn setter)
    {
        using Value = ValueType<GetterFn>;
        insert(key,
               {makeGetter(getter),
                [setter](KeyValueCoding& object, const QVariant& value, const QString& forKey) {
                    Class& target = cast(object);
                    if (!acceptsNil<Value> && kvc_detail::isNil(value)) {
                        target.setNilValueForKey(forKey);
                        return;
                    }
                    std::optional<Value> converted = kvc_detail::fromVariant<Value>(value);
                    if (!converted) {
                        kvc_detail::logUnconvertible(forKey, value, QMetaType::fromType<Value>());
                        return;
                    }
                    std::invoke(setter, target, std::move(*converted));
                },
                {}});
        return *this;
    }

    // A key whose stored form a setter alone would take in part: the reader, a member
    // function (Class&, value, QString& problem) → bool, sets only a value that reads whole.
    template <class GetterFn, class SetterFn, class ReaderFn>
    PropertyTableOf& storedProperty(const QString& key, GetterFn getter, SetterFn setter,
                                    ReaderFn reader)
    {
        property(key, getter, setter);
        using Value = ValueType<GetterFn>;
        Accessors accessors = *find(key);
        accessors.read = [reader](KeyValueCoding& object, const QVariant& value, QString& problem) {
            std::optional<Value> converted = kvc_detail::fromVariant<Value>(value);
            if (!converted) {
                problem = QStringLiteral("holds a value of the type %1, not %2")
                              .arg(QLatin1String(value.metaType().name()),
                                   QLatin1String(QMetaType::fromType<Value>().name()));
                return false;
            }
            return std::invoke(reader, cast(object), *converted, problem);
        };
        insert(key, std::move(accessors));
        return *this;
    }

    template <class GetterFn> PropertyTableOf& readOnly(const QString& key, GetterFn getter)
    {
        insert(key, {makeGetter(getter), {}, {}});
        return *this;
    }

private:
    template <class GetterFn>
    using ValueType = std::remove_cvref_t<std::invoke_result_t<GetterFn, const Class&>>;

    template <class T> static constexpr bool acceptsNil = KeyValueNullable<T>::value;

    static const Class& cast(const KeyValueCoding& object)
    {
        Q_ASSERT(dynamic_cast<const Class*>(&object));
        return static_cast<const Class&>(object);
    }
    static Class& cast(KeyValueCoding& object)
    {
        Q_ASSERT(dynamic_cast<Class*>(&object));
        return static_cast<Class&>(object);
    }

    template <class GetterFn> static Getter makeGetter(GetterFn getter)
    {
        return [getter](const KeyValueCoding& object) {
            return kvc_detail::toVariant<ValueType<GetterFn>>(std::invoke(getter, cast(object)));
        };
    }
};

} // namespace pf

// Declares a class's table and hands it to KeyValueCoding; define
// staticPropertyTable() in the .cpp with PropertyTableOf. Leaves the class
// in private access, like Q_OBJECT.
#define PF_KEY_VALUE_CODING                                                                        \
public:                                                                                            \
    static const ::pf::PropertyTable& staticPropertyTable();                                       \
    const ::pf::PropertyTable& propertyTable() const override                                      \
    {                                                                                              \
        return staticPropertyTable();                                                              \
    }                                                                                              \
                                                                                                   \
private:
