#include "shapes/KRVArc.h"

void KRVArc::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVShape::setScriptingProperties(properties, key);
    const QStringList keys{QStringLiteral("xCenter"), QStringLiteral("yCenter"),
                           QStringLiteral("scriptingRadius"), QStringLiteral("scriptingSAngle"),
                           QStringLiteral("scriptingEAngle")};
    if (!hasRequiredScriptingKeys(properties, keys))
        return;
    setCenterOPoint(KRVMakePoint(scriptingNumber(properties.value(keys[0])),
                                 scriptingNumber(properties.value(keys[1]))));
    setRadius(scriptingNumber(properties.value(keys[2])));
    setStartAngle(scriptingNumber(properties.value(keys[3])));
    setEndAngle(scriptingNumber(properties.value(keys[4])));
    const QVariant clockwise = properties.value(QStringLiteral("scriptingClockwise"));
    setClockwise(clockwise.isValid() ? clockwise.toBool() : true);
}

pf::PropertyTableOf<KRVArc>& KRVArc::withScriptingProperties(pf::PropertyTableOf<KRVArc>&& table)
{
    table
        .property(
            "xCenter", [](const KRVArc& s) { return s.centerOPoint().x; },
            [](KRVArc& s, double x) {
                s.setCenterOPoint(KRVMakePoint(x, s.centerOPoint().y));
                s.refreshBoundsUnlessCreating();
            })
        .property(
            "yCenter", [](const KRVArc& s) { return s.centerOPoint().y; },
            [](KRVArc& s, double y) {
                s.setCenterOPoint(KRVMakePoint(s.centerOPoint().x, y));
                s.refreshBoundsUnlessCreating();
            })
        .property("scriptingRadius", &KRVArc::radius, refreshingBoundsSetter(&KRVArc::setRadius))
        .property("scriptingSAngle", &KRVArc::startAngle,
                  refreshingBoundsSetter(&KRVArc::setStartAngle))
        .property("scriptingEAngle", &KRVArc::endAngle,
                  refreshingBoundsSetter(&KRVArc::setEndAngle))
        .property("scriptingClockwise", &KRVArc::clockwise,
                  refreshingBoundsSetter(&KRVArc::setClockwise));
    return table;
}
