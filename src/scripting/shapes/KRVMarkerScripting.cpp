#include "shapes/KRVMarker.h"

#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptDescriptor.h"

#include <cmath>

void KRVMarker::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVShape::setScriptingProperties(properties, key);
    const QString x = QStringLiteral("xOrigin"), y = QStringLiteral("yOrigin");
    if (!hasRequiredScriptingKeys(properties, {x, y}))
        return;
    if (!areFiniteScriptingNumbers({properties.value(x), properties.value(y)}))
        return;
    setCenterOPoint(
        KRVMakePoint(scriptingNumber(properties.value(x)), scriptingNumber(properties.value(y))));
}

void KRVMarker::setScriptingRotationAngle(double degrees)
{
    if (!areFiniteScriptingNumbers({degrees}))
        return;
    setRotatedAngle(float(degrees));
    refreshBoundsUnlessCreating();
}

QVariant KRVMarker::scriptingType() const
{
    return QVariant::fromValue(KRVScriptEnumerated{KRVScriptCodeFromMarkerType(markerCode())});
}

void KRVMarker::setScriptingType(const QVariant& value)
{
    const auto code = KRVEnumeratedCodeFromValue(value);
    setMarkerCode(code ? KRVMarkerTypeFromScriptCode(*code) : 1);
    refreshBoundsUnlessCreating();
}

void KRVMarker::setScriptingTypeCode(long code)
{
    if (code < 1 || code > 7) {
        KRVSetScriptOutOfRange(QStringLiteral("your index is out of bounds"),
                               QStringLiteral("scriptingTypeCode"), QStringLiteral("1 to 7"),
                               double(code));
        return;
    }
    setMarkerCode(code);
    refreshBoundsUnlessCreating();
}

void KRVMarker::setScriptingMagnification(double scale)
{
    if (!areFiniteScriptingNumbers({scale}))
        return;
    if (!(scale > 0)) {
        KRVSetScriptOutOfRange(QStringLiteral("code is out of range"),
                               QStringLiteral("scriptingMagnification"),
                               QStringLiteral("a number above 0"), scale);
        return;
    }
    setMarkerScale(float(scale));
    refreshBoundsUnlessCreating();
}

pf::PropertyTableOf<KRVMarker>&
KRVMarker::withScriptingProperties(pf::PropertyTableOf<KRVMarker>&& table)
{
    // The centre is named by a make's record; its setters change nothing afterwards.
    table
        .property(
            "xOrigin", [](const KRVMarker& s) { return s.centerOPoint().x; },
            [](KRVMarker&, double) {})
        .property(
            "yOrigin", [](const KRVMarker& s) { return s.centerOPoint().y; },
            [](KRVMarker&, double) {})
        .property(
            "scriptingRotationAngle", [](const KRVMarker& s) { return double(s.rotatedAngle()); },
            &KRVMarker::setScriptingRotationAngle)
        .property("scriptingType", &KRVMarker::scriptingType, &KRVMarker::setScriptingType)
        .property("scriptingTypeCode", &KRVMarker::markerCode, &KRVMarker::setScriptingTypeCode)
        .property(
            "scriptingMagnification", [](const KRVMarker& s) { return double(s.markerScale()); },
            &KRVMarker::setScriptingMagnification);
    return table;
}
