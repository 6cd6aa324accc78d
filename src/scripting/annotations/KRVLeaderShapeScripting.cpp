#include "annotations/KRVLeaderShape.h"

#include "curves/KRVVertexes.h"

QVariantList KRVLeaderShape::scriptingCoordinates(bool x) const
{
    QVariantList list;
    if (m_vertexes)
        for (const KRVPoint& p : m_vertexes->vertexes())
            list << (x ? p.x : p.y);
    return list;
}

void KRVLeaderShape::setScriptingLeader(const QVariantMap& properties, const QString& key,
                                        bool numberStringFirst)
{
    KRVDimension::setScriptingProperties(properties, key);
    const QString flagKey = QStringLiteral("scriptingIsNumberString");
    const auto showUserText = [&] {
        setIsNumberString(properties.contains(flagKey) ? properties.value(flagKey).toBool() : true);
    };
    if (numberStringFirst)
        showUserText();
    const auto lists = scriptingCoordinateLists(properties);
    if (!lists)
        return;
    if (!numberStringFirst)
        showUserText();
    if (m_vertexes)
        m_vertexes->setScriptingPointsFromxCoordinate(lists->first, lists->second);
}

pf::PropertyTableOf<KRVLeaderShape>&
KRVLeaderShape::withScriptingProperties(pf::PropertyTableOf<KRVLeaderShape>&& table)
{
    using L = KRVLeaderShape;
    table
        .property(
            "xCoordinate", [](const L& s) { return s.scriptingCoordinates(true); },
            [](L&, const QVariantList&) {})
        .property(
            "yCoordinate", [](const L& s) { return s.scriptingCoordinates(false); },
            [](L&, const QVariantList&) {});
    return table;
}
