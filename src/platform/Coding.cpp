/*
 * Supplies the default class chain for archiving, the insertion of a subclass name into a chain,
 * and the factory lookup by class name.
 */
#include "platform/Coding.h"

namespace pf {

QStringList Coding::classHierarchyForCoder() const
{
    return {classNameForCoder(), QStringLiteral("NSObject")};
}

QStringList Coding::hierarchyWithClassAbove(QStringList hierarchy, const QString& base,
                                            const QString& name)
{
    if (hierarchy.contains(name))
        return hierarchy;
    const qsizetype baseIndex = hierarchy.indexOf(base);
    // With base "B" and name "M", {"A", "B"} becomes {"A", "M", "B"}; an unknown base puts the
    // name second.
    hierarchy.insert(baseIndex < 0 ? 1 : baseIndex, name);
    return hierarchy;
}

void CodingClasses::add(const QString& className, Factory factory)
{
    m_factories.insert(className, std::move(factory));
}

const CodingClasses::Factory* CodingClasses::find(const QString& className) const
{
    const auto it = m_factories.constFind(className);
    // The pointer leads into the hash, so a later add() may invalidate it.
    return it == m_factories.constEnd() ? nullptr : &*it;
}

} // namespace pf
