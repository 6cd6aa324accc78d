/*
 * Gives scripting objects their identity and builds the reference by which a script finds one
 * again. Both constructors draw an identifier and a default name from two separate counters, so
 * the numbers in the two need not agree. objectSpecifier() climbs from container to container, and
 * the property table opens the identity fields to keyed access.
 */
#include "shapes/KRVScriptingObject.h"

#include <QCoreApplication>

namespace {

long nextNameNumber()
{
    static long counter = 0;
    return counter++;
}

QString newPropertyName()
{
    return QStringLiteral("Untitled %1").arg(nextNameNumber());
}

} // namespace

KRVScriptingObject::KRVScriptingObject()
    : m_uniqueID(calculateNewUniqueID()), m_propertyName(newPropertyName())
{
}

// The container, its key and the creating flag keep their defaults, so a copy belongs to no
// container until its new owner sets one.
KRVScriptingObject::KRVScriptingObject(const KRVScriptingObject& other)
    : pf::Coding(other), std::enable_shared_from_this<KRVScriptingObject>(),
      m_uniqueID(calculateNewUniqueID()), m_propertyName(newPropertyName())
{
}

KRVScriptingObject::~KRVScriptingObject() = default;

QString KRVScriptingObject::calculateNewUniqueID()
{
    static const qint64 processId = QCoreApplication::applicationPid();
    static long counter = 1;
    return QStringLiteral("SSO-%1-%2").arg(processId).arg(counter++);
}

void KRVScriptingObject::setContainerAndProperty(
    const std::shared_ptr<KRVScriptingObject>& container, const QString& key)
{
    if (container)
        setContainer(container);
    if (!key.isNull())
        setContainerProperty(key);
}

KRVScriptReference KRVScriptingObject::objectSpecifier() const
{
    KRVScriptReference specifier;
    if (const std::shared_ptr<KRVScriptingObject> owner = container()) {
        specifier.containerClassName = owner->classNameForCoder();
        // The recursion ends at an owner that has no container or answers its specifier itself, so
        // containers must not form a cycle.
        specifier.containerSpecifier =
            std::make_shared<const KRVScriptReference>(owner->objectSpecifier());
    }
    specifier.key = containerProperty();
    specifier.uniqueID = uniqueID();
    return specifier;
}

const pf::PropertyTable& KRVScriptingObject::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVScriptingObject>(KeyValueCoding::staticPropertyTable())
            .property("uniqueID", &KRVScriptingObject::uniqueID, &KRVScriptingObject::setUniqueID)
            .property("propertyName", &KRVScriptingObject::propertyName,
                      &KRVScriptingObject::setPropertyName)
            .property("isCreating", &KRVScriptingObject::isCreating,
                      &KRVScriptingObject::setIsCreating);
    return table;
}
