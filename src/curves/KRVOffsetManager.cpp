/*
 * Stores the un-offset points in a map with text keys and answers questions about corners and
 * sub-path direction. Writing and lookup build their keys through keyOfIndex, so they agree on the
 * form. The corner type is read through the shared environment, which must be installed first.
 */
#include "curves/KRVOffsetManager.h"

#include "curves/KRVModelEnvironment.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVValueBoxing.h"

namespace {

QString keyOfIndex(long index)
{
    return QString::number(index);
}

} // namespace

KRVOffsetManager::KRVOffsetManager() = default;

unsigned long KRVOffsetManager::cornerType() const
{
    return static_cast<unsigned long>(
        KRVModelEnvironment::shared().commandIntegerForKey(QStringLiteral("lineJoinStyle")));
}

void KRVOffsetManager::setIndex(long index, KRVPoint point)
{
    m_originalPointDic.insert(keyOfIndex(index), KRVValueWithPoint(point));
}

KRVPoint KRVOffsetManager::originalPointAtIndex(long index) const
{
    const auto found = m_originalPointDic.constFind(keyOfIndex(index));
    return found == m_originalPointDic.cend() ? KRVNoPoint : KRVPointValue(found.value());
}

bool KRVOffsetManager::containIndex(long index) const
{
    return m_originalPointDic.contains(keyOfIndex(index));
}

pf::IndexSet KRVOffsetManager::indexSet() const
{
    pf::IndexSet indexes;
    for (auto it = m_originalPointDic.cbegin(); it != m_originalPointDic.cend(); ++it) {
        bool ok = false;
        const long long index = it.key().toLongLong(&ok);
        // A dictionary set from outside may hold other keys: "12" is added, "-1" and "a" are
        // passed over.
        if (ok && index >= 0)
            indexes.addIndex(static_cast<unsigned long>(index));
    }
    return indexes;
}

bool KRVOffsetManager::aceptSubPathVertex(const KRVVertexes& vertexes, bool clockwize) const
{
    // The stored side counts here, whatever the sign of the radius.
    if (vertexes.isClockwise())
        return m_isLeftSide || clockwize;
    return !(m_isLeftSide && clockwize);
}
