#include "shapes/KRVEllipseArc.h"

void KRVEllipseArc::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVShape::setScriptingProperties(properties, key);
    const QStringList keys{QStringLiteral("xCenter"),          QStringLiteral("yCenter"),
                           QStringLiteral("horizontalRadius"), QStringLiteral("verticalRadius"),
                           QStringLiteral("scriptingSAngle"),  QStringLiteral("scriptingEAngle")};
    if (!hasRequiredScriptingKeys(properties, keys))
        return;
    const double h = scriptingNumber(properties.value(keys[2]));
    const double v = scriptingNumber(properties.value(keys[3]));
    setRectangle(KRVMakeRect(scriptingNumber(properties.value(keys[0])) - h,
                             scriptingNumber(properties.value(keys[1])) - v, 2 * h, 2 * v));
    setStartAngle(scriptingNumber(properties.value(keys[4])));
    setEndAngle(scriptingNumber(properties.value(keys[5])));
    const QVariant clockwise = properties.value(QStringLiteral("scriptingClockwise"));
    setClockwise(clockwise.isValid() ? clockwise.toBool() : true);
}

pf::PropertyTableOf<KRVEllipseArc>&
KRVEllipseArc::withScriptingProperties(pf::PropertyTableOf<KRVEllipseArc>&& table)
{
    table
        .property("scriptingSAngle", &KRVEllipseArc::startAngle,
                  refreshingBoundsSetter(&KRVEllipseArc::setStartAngle))
        .property("scriptingEAngle", &KRVEllipseArc::endAngle,
                  refreshingBoundsSetter(&KRVEllipseArc::setEndAngle))
        .property("scriptingClockwise", &KRVEllipseArc::clockwise,
                  refreshingBoundsSetter(&KRVEllipseArc::setClockwise));
    return table;
}
