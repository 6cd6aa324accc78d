/*
 * Lets a script make a radius dimension around a centre and change its radius and angle as single
 * properties.
 */
#include "annotations/KRVRadiusDimension.h"

void KRVRadiusDimension::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVDimension::setScriptingProperties(properties, key);
    setScriptingAroundCentre(*this, properties, {QStringLiteral("scriptingRadius")},
                             {&KRVRadiusDimension::setRadius, &KRVRadiusDimension::setAngle});
}

// Returns the very table it was handed, so the reference is good only as long as the caller's
// table lives.
pf::PropertyTableOf<KRVRadiusDimension>&
KRVRadiusDimension::withScriptingProperties(pf::PropertyTableOf<KRVRadiusDimension>&& table)
{
    using D = KRVRadiusDimension;
    addScriptingCenterKeys(table);
    table.property("scriptingRadius", &D::radius, finiteRefreshingSetter(&D::setRadius))
        .property("scriptingDirection", &D::angle, finiteRefreshingSetter(&D::setAngle));
    return table;
}
