#include "annotations/KRVAngleDimension.h"

void KRVAngleDimension::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVDimension::setScriptingProperties(properties, key);
    setScriptingAroundCentre(*this, properties,
                             {QStringLiteral("scriptingRadius"), QStringLiteral("scriptingAngle")},
                             {&KRVAngleDimension::setRadius, &KRVAngleDimension::setAngle,
                              &KRVAngleDimension::setStartAngle});
}

pf::PropertyTableOf<KRVAngleDimension>&
KRVAngleDimension::withScriptingProperties(pf::PropertyTableOf<KRVAngleDimension>&& table)
{
    using D = KRVAngleDimension;
    addScriptingCenterKeys(table);
    // The dimension's angle is the one it sweeps; its direction is where the sweep starts.
    table.property("scriptingRadius", &D::radius, finiteRefreshingSetter(&D::setRadius))
        .property("scriptingAngle", &D::angle, finiteRefreshingSetter(&D::setAngle))
        .property("scriptingDirection", &D::startAngle, finiteRefreshingSetter(&D::setStartAngle));
    return table;
}
