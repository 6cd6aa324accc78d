/*
 * Scripts pick elements out of an object's list by index, name or identifier, and every pick reads
 * that list afresh through valueForKey, so nothing is cached between calls. The static accessors
 * are the entry for an arbitrary object: they try a cast to KRVScriptContainer and, when it
 * succeeds, make the virtual call so that overrides take part. The virtual defaults and the static
 * fallbacks end in the same file-local helpers, which keeps both routes consistent.
 */
#include "shapes/KRVScriptContainer.h"

#include "shapes/KRVShape.h"

namespace {

QVariantList elementsOf(const pf::KeyValueCoding& container, const QString& key)
{
    // A value that does not convert to a list becomes an empty one, so lookups find nothing and
    // the count is 0.
    return container.valueForKey(key).toList();
}

QVariant elementAt(const pf::KeyValueCoding& container, long index, const QString& key)
{
    const QVariantList elements = elementsOf(container, key);
    // QList::at requires an index inside the list, so both ends are tested first: with three
    // elements 0 to 2 pass, while -1 and 3 give the invalid QVariant.
    if (index < 0 || index >= elements.size())
        return QVariant();
    return elements.at(index);
}

// A shape that is no container names its properties only: its values are no elements that
// scripts pick by index, name or identifier.
bool answersPropertiesOnly(const pf::KeyValueCoding& container)
{
    return dynamic_cast<const KRVShape*>(&container) != nullptr;
}

const QStringList nameKeys{QStringLiteral("propertyName"), QStringLiteral("name")};

// The first element whose key holds the text.
QVariant elementWith(const pf::KeyValueCoding& container, const QString& listKey,
                     const QStringList& keys, const QString& text)
{
    // Elements are the outer loop and keys the inner one, so list order decides between
    // duplicates: an earlier element matching by "name" wins over a later one matching by
    // "propertyName".
    for (const QVariant& element : elementsOf(container, listKey)) {
        const std::shared_ptr<pf::KeyValueCoding> object = pf::objectFromVariant(element);
        if (!object)
            continue;
        // The property table is asked before valueForKey, so an element lacking one key is still
        // tried with the next. Values are compared as text, case-sensitively: a numeric 12 matches
        // "12".
        for (const QString& key : keys)
            if (object->propertyTable().containsKey(key) &&
                object->valueForKey(key).toString() == text)
                return element;
    }
    return QVariant();
}

} // namespace

const pf::KeyValueCoding& KRVScriptContainer::self() const
{
    // The two classes are unrelated bases, so this casts across the complete object. A concrete
    // container must also derive publicly from pf::KeyValueCoding, otherwise the reference cast
    // throws std::bad_cast.
    return dynamic_cast<const pf::KeyValueCoding&>(*this);
}

QVariant KRVScriptContainer::valueAtIndex(long index, const QString& key) const
{
    return elementAt(self(), index, key);
}

QVariant KRVScriptContainer::valueWithName(const QString& name, const QString& key) const
{
    return elementWith(self(), key, nameKeys, name);
}

QVariant KRVScriptContainer::valueWithUniqueID(const QString& uniqueID, const QString& key) const
{
    return elementWith(self(), key, {QStringLiteral("uniqueID")}, uniqueID);
}

long KRVScriptContainer::countOfValues(const QString& key) const
{
    return long(elementsOf(self(), key).size());
}

std::shared_ptr<pf::KeyValueCoding>
KRVScriptContainer::newScriptingObjectOfClass(const QString&, const QString&, const QVariant&,
                                              const QVariantMap&)
{
    return nullptr;
}

void KRVScriptContainer::insertValue(const QVariant&, const QString&) {}

void KRVScriptContainer::insertValueAtIndex(const QVariant&, long, const QString&) {}

void KRVScriptContainer::removeValueAtIndex(long, const QString&) {}

bool KRVScriptContainer::answersInvalidIndex(const QString&) const
{
    return false;
}

bool KRVScriptContainer::answersInvalidIndex(const pf::KeyValueCoding& container,
                                             const QString& key)
{
    auto* own = dynamic_cast<const KRVScriptContainer*>(&container);
    return own && own->answersInvalidIndex(key);
}

std::shared_ptr<pf::KeyValueCoding> KRVScriptContainer::objectOfRecord(const QString&) const
{
    return nullptr;
}

std::shared_ptr<pf::KeyValueCoding>
KRVScriptContainer::objectOfRecord(const pf::KeyValueCoding& container, const QString& key)
{
    auto* own = dynamic_cast<const KRVScriptContainer*>(&container);
    // Null comes back both for an object that is no container and for a container that offers no
    // such object; callers cannot tell the two apart.
    return own ? own->objectOfRecord(key) : nullptr;
}

QVariant KRVScriptContainer::valueAtIndex(const pf::KeyValueCoding& container, long index,
                                          const QString& key)
{
    // The container test must precede the shape test, or a shape that is also a container would
    // never reach its own accessors.
    if (auto* own = dynamic_cast<const KRVScriptContainer*>(&container))
        return own->valueAtIndex(index, key);
    if (answersPropertiesOnly(container))
        return QVariant();
    return elementAt(container, index, key);
}

QVariant KRVScriptContainer::valueWithName(const pf::KeyValueCoding& container, const QString& name,
                                           const QString& key)
{
    if (auto* own = dynamic_cast<const KRVScriptContainer*>(&container))
        return own->valueWithName(name, key);
    if (answersPropertiesOnly(container))
        return QVariant();
    return elementWith(container, key, nameKeys, name);
}

QVariant KRVScriptContainer::valueWithUniqueID(const pf::KeyValueCoding& container,
                                               const QString& uniqueID, const QString& key)
{
    if (auto* own = dynamic_cast<const KRVScriptContainer*>(&container))
        return own->valueWithUniqueID(uniqueID, key);
    if (answersPropertiesOnly(container))
        return QVariant();
    return elementWith(container, key, {QStringLiteral("uniqueID")}, uniqueID);
}

long KRVScriptContainer::countOfValues(const pf::KeyValueCoding& container, const QString& key)
{
    // The default count still comes from the key's list, so a container that overrides the picks
    // to use other storage must override countOfValues to match.
    if (auto* own = dynamic_cast<const KRVScriptContainer*>(&container))
        return own->countOfValues(key);
    return long(elementsOf(container, key).size());
}
