#include "annotations/KRVDiameterDimension.h"

void KRVDiameterDimension::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVDimension::setScriptingProperties(properties, key);
    setScriptingAroundCentre(*this, properties, {QStringLiteral("scriptingDiameter")},
                             {&KRVDiameterDimension::setDiameter, &KRVDiameterDimension::setAngle});
}

pf::PropertyTableOf<KRVDiameterDimension>&
KRVDiameterDimension::withScriptingProperties(pf::PropertyTableOf<KRVDiameterDimension>&& table)
{
    using D = KRVDiameterDimension;
    addScriptingCenterKeys(table);
    table.property("scriptingDiameter", &D::diameter, finiteRefreshingSetter(&D::setDiameter))
        .property("scriptingDirection", &D::angle, finiteRefreshingSetter(&D::setAngle));
    return table;
}
