/*
 * Reads and writes object properties by name through per-class accessor tables, and holds the
 * lenient conversions that typed setters try first. A key is looked up in the object's own table,
 * then along the chain of base tables, and the accessors found there do the conversion and the
 * member call. Key paths peel off one name at a time and hand the rest to the object reached, so
 * each object resolves its own part.
 */
#include "platform/KeyValueCoding.h"

#include "platform/NumberText.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcKeyValueCoding, "tralm.platform.kvc")

namespace pf {

namespace kvc_detail {

bool isNil(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // A variant wrapping an empty ObjectPointer is still valid, so it needs its own test. Without
    // it, setting one on an object key would count as unconvertible and keep the old object.
    return value.metaType() == QMetaType::fromType<ObjectPointer>() &&
           !value.value<ObjectPointer>();
}

namespace {

bool isText(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QString>();
}

bool isReal(const QVariant& value)
{
    const int type = value.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

} // namespace

// nullopt here means that no lenient rule applies, not that the value is unusable: fromVariant
// then tries the ordinary QMetaType conversion.
std::optional<double> lenientDouble(const QVariant& value)
{
    if (isText(value))
        return doubleValue(value.toString());
    return std::nullopt;
}

std::optional<long long> lenientInteger(const QVariant& value)
{
    if (isText(value))
        return integerValue(value.toString());
    if (isReal(value)) {
        const double real = value.toDouble();
        // clamp passes NaN through and casting NaN to an integer is undefined, so it has to leave
        // before both. The limits below are the outermost doubles inside the range on each side
        // that stay clear of 2^63, which would not fit: 1e300 gives 9223372036854774784.
        if (!std::isfinite(real))
            return std::nullopt;
        // Out-of-range reals saturate rather than overflow.
        return static_cast<long long>(
            std::clamp(std::trunc(real), -9.2233720368547748e18, 9.2233720368547748e18));
    }
    return std::nullopt;
}

std::optional<bool> lenientBool(const QVariant& value)
{
    if (isText(value))
        return boolValue(value.toString());
    return std::nullopt;
}

void logUnconvertible(const QString& key, const QVariant& value, QMetaType to)
{
    qCDebug(lcKeyValueCoding) << "ignoring" << value << "for key" << key << "of type" << to.name();
}

} // namespace kvc_detail

// The result points into a table's hash, so a later insert into that table can invalidate it;
// storedProperty copies the accessors before it inserts again.
const PropertyTable::Accessors* PropertyTable::find(const QString& key) const
{
    for (const PropertyTable* table = this; table; table = table->m_base) {
        auto it = table->m_accessors.constFind(key);
        if (it != table->m_accessors.constEnd())
            return &it.value();
    }
    return nullptr;
}

void PropertyTable::insert(const QString& key, Accessors accessors)
{
    // Replaces an entry this table already has for the key, which is how storedProperty adds a
    // reader to the entry that property just made.
    m_accessors.insert(key, std::move(accessors));
}

const PropertyTable& KeyValueCoding::staticPropertyTable()
{
    // Derived tables keep a bare pointer to their base, so the root must outlive them; a function
    // static is also built in time whatever the order of static initialisation.
    static const PropertyTable root;
    return root;
}

QVariant KeyValueCoding::valueForKey(const QString& key) const
{
    if (const PropertyTable::Accessors* accessors = propertyTable().find(key))
        return accessors->get(*this);
    qCDebug(lcKeyValueCoding) << "no value for undefined key" << key;
    return QVariant();
}

void KeyValueCoding::setValueForKey(const QVariant& value, const QString& key)
{
    const PropertyTable::Accessors* accessors = propertyTable().find(key);
    if (!accessors) {
        qCDebug(lcKeyValueCoding) << "ignoring value for undefined key" << key;
        return;
    }
    // Calling an empty std::function throws, so a read-only key has to stop here.
    if (!accessors->set) {
        qCDebug(lcKeyValueCoding) << "ignoring value for read-only key" << key;
        return;
    }
    accessors->set(*this, value, key);
}

bool KeyValueCoding::setStoredValueForKey(const QVariant& value, const QString& key,
                                          QString& problem)
{
    // Only a reader can answer false. A value that a setter cannot convert ends in the log and
    // still returns true, with the problem text untouched.
    const PropertyTable::Accessors* accessors = propertyTable().find(key);
    if (accessors && accessors->read)
        return accessors->read(*this, value, problem);
    // A stored form carries values for keys some classes hold fixed (a text area's angle): the
    // key keeps its own value, with no note in the log.
    if (accessors && !accessors->set)
        return true;
    setValueForKey(value, key);
    return true;
}

QVariant KeyValueCoding::valueForKeyPath(const QString& keyPath) const
{
    const qsizetype dot = keyPath.indexOf(u'.');
    if (dot < 0)
        return valueForKey(keyPath);
    // For "layerItem.name" the dot is at 9: left(9) is "layerItem", and mid(10) passes "name" on.
    const ObjectPointer object = objectFromVariant(valueForKey(keyPath.left(dot)));
    if (!object)
        return QVariant();
    return object->valueForKeyPath(keyPath.mid(dot + 1));
}

void KeyValueCoding::setValueForKeyPath(const QVariant& value, const QString& keyPath)
{
    const qsizetype dot = keyPath.indexOf(u'.');
    if (dot < 0) {
        setValueForKey(value, keyPath);
        return;
    }
    // The first name is only read; the change lands in the object it leads to. The local pointer
    // keeps that object alive through the call, even if a setter detaches it from this one.
    const ObjectPointer object = objectFromVariant(valueForKey(keyPath.left(dot)));
    if (!object) {
        qCDebug(lcKeyValueCoding) << "ignoring value for key path" << keyPath
                                  << "through a nil or non-object value";
        return;
    }
    object->setValueForKeyPath(value, keyPath.mid(dot + 1));
}

QVariantMap KeyValueCoding::dictionaryWithValuesForKeys(const QStringList& keys) const
{
    // Keys without a value stay in the map as invalid variants, so handing the map to
    // setValuesForKeysWithDictionary carries nil across too.
    QVariantMap values;
    for (const QString& key : keys)
        values.insert(key, valueForKey(key));
    return values;
}

void KeyValueCoding::setValuesForKeysWithDictionary(const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValueForKey(it.value(), it.key());
}

void KeyValueCoding::setNilValueForKey(const QString& key)
{
    qCDebug(lcKeyValueCoding) << "ignoring nil for key" << key;
}

} // namespace pf
