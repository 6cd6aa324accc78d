#include "shapes/KRVPolygon.h"

#include "geometry/KRVPoint.h"

void KRVPolygon::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVShape::setScriptingProperties(properties, key);
    if (key == QLatin1String("polygons")) {
        if (const auto lists = scriptingCoordinateLists(properties))
            outLine()->setScriptingPointsFromxCoordinate(lists->first, lists->second);
        return;
    }
    const QStringList keys{QStringLiteral("xStart"), QStringLiteral("yStart"),
                           QStringLiteral("xEnd"), QStringLiteral("yEnd")};
    if (!hasRequiredScriptingKeys(properties, keys))
        return;
    QVariantList values;
    for (const QString& k : keys)
        values << properties.value(k);
    if (!areFiniteScriptingNumbers(values))
        return;
    outLine()->appendPoint(KRVMakePoint(scriptingNumber(values[0]), scriptingNumber(values[1])));
    outLine()->appendPoint(KRVMakePoint(scriptingNumber(values[2]), scriptingNumber(values[3])));
}

double KRVPolygon::scriptingVertexCoordinate(unsigned long index, bool x) const
{
    const KRVPoint p = outLine()->pointAtIndex(index);
    return x ? p.x : p.y;
}

QVariantList KRVPolygon::scriptingCoordinates(bool x) const
{
    QVariantList list;
    for (const KRVPoint& p : outLine()->vertexes())
        list << (x ? p.x : p.y);
    return list;
}

void KRVPolygon::setScriptingClosedPath(bool closed)
{
    outLine()->setIsPathClosed(closed);
    // The paths drawn are cached with the old closing.
    outLine()->clearCacheValue();
    clearCacheValue();
    refreshBoundsUnlessCreating();
}

void KRVPolygon::addPointScriptingCommand(KRVPoint point)
{
    outLine()->appendPoint(point);
    refreshScriptingCommand();
}

void KRVPolygon::insertPointScriptingCommand(KRVPoint point, long index)
{
    // A negative index is out of range like one past the count.
    if (index < 0)
        return;
    outLine()->insertPoint(point, static_cast<unsigned long>(index));
    refreshScriptingCommand();
}

void KRVPolygon::removePointScriptingCommand(std::optional<long> index)
{
    const auto at = scriptingRemovalIndex(outLine()->count(), index, QStringLiteral("points"));
    if (!at)
        return;
    outLine()->removePointAtIndex(*at);
    refreshScriptingCommand();
}

pf::PropertyTableOf<KRVPolygon>&
KRVPolygon::withScriptingProperties(pf::PropertyTableOf<KRVPolygon>&& table)
{
    // The coordinate keys are named by a make's record; their setters are there for it and
    // change nothing afterwards.
    static const char* const keys[3][2] = {
        {"xStart", "yStart"}, {"xEnd", "yEnd"}, {"xCoordinate", "yCoordinate"}};
    for (int vertex = 0; vertex < 2; ++vertex) {
        for (int axis = 0; axis < 2; ++axis) {
            table.property(
                keys[vertex][axis],
                [vertex, axis](const KRVPolygon& s) {
                    return s.scriptingVertexCoordinate(static_cast<unsigned long>(vertex),
                                                       axis == 0);
                },
                [](KRVPolygon&, double) {});
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        table.property(
            keys[2][axis],
            [axis](const KRVPolygon& s) { return s.scriptingCoordinates(axis == 0); },
            [](KRVPolygon&, const QVariantList&) {});
    }
    table
        .readOnly("scriptingCountOfPoints",
                  [](const KRVPolygon& s) { return long(s.outLine()->count()); })
        .readOnly("scriptingCountOfInsides",
                  [](const KRVPolygon& s) {
                      return s.insideLines() ? long(s.insideLines()->size()) : 0L;
                  })
        .property(
            "scriptingClosedPath", [](const KRVPolygon& s) { return s.outLine()->isPathClosed(); },
            &KRVPolygon::setScriptingClosedPath);
    return table;
}
