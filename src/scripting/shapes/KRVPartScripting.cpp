#include "shapes/KRVPart.h"

#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"

#include <cmath>

std::optional<float> KRVPart::scriptingRatio(double ratio, const QString& key)
{
    // Stored in single precision: a ratio that is 0 or infinite there leaves the placement
    // without an inverse, and the part could be neither hit nor drawn.
    const auto stored = float(ratio);
    if (!std::isfinite(stored) || stored == 0) {
        KRVSetScriptOutOfRange(QStringLiteral("code is out of range"), key,
                               QStringLiteral("a number other than 0"), ratio);
        return std::nullopt;
    }
    return stored;
}

void KRVPart::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    // The angle and the ratios reach the part through their setters, here as later.
    KRVShape::setScriptingProperties(properties, key);
    const QString name = QStringLiteral("scriptingBlockName");
    const QString x = QStringLiteral("xOrigin"), y = QStringLiteral("yOrigin");
    if (!hasRequiredScriptingKeys(properties, {name, x, y}))
        return;
    if (!areFiniteScriptingNumbers({properties.value(x), properties.value(y)}))
        return;
    const auto section = sectionItem();
    const auto general = section ? section->generalManager() : nullptr;
    const auto items = general ? general->partItemManager() : nullptr;
    const auto item = items ? items->partItemFromName(properties.value(name).toString()) : nullptr;
    if (!item) {
        KRVSetScriptPropertiesInsufficient(
            QStringLiteral("the drawing has no part item named \"%1\"")
                .arg(properties.value(name).toString()));
        return;
    }
    setPartItem(item);
    setPosition_x(scriptingNumber(properties.value(x)));
    setPosition_y(scriptingNumber(properties.value(y)));
}

void KRVPart::setScriptingRotationAngle(double degrees)
{
    if (!areFiniteScriptingNumbers({degrees}))
        return;
    setAngle(degrees);
    refreshBoundsUnlessCreating();
}

void KRVPart::setScriptingXRatio(double ratio)
{
    if (const auto stored = scriptingRatio(ratio, QStringLiteral("scriptingXRatio"))) {
        setRatio_x(*stored);
        refreshBoundsUnlessCreating();
    }
}

void KRVPart::setScriptingYRatio(double ratio)
{
    if (const auto stored = scriptingRatio(ratio, QStringLiteral("scriptingYRatio"))) {
        setRatio_y(*stored);
        refreshBoundsUnlessCreating();
    }
}

void KRVPart::refreshScriptingCommand()
{
    setRegularTransform(std::nullopt);
    setInvertTransform(std::nullopt);
    makeRealBounds();
    didChangeBounds();
}

pf::PropertyTableOf<KRVPart>& KRVPart::withScriptingProperties(pf::PropertyTableOf<KRVPart>&& table)
{
    // The part item and the position are named by a make's record; their setters change
    // nothing afterwards.
    table.property("scriptingBlockName", &KRVPart::itemName, [](KRVPart&, const QString&) {})
        .property("xOrigin", &KRVPart::position_x, [](KRVPart&, double) {})
        .property("yOrigin", &KRVPart::position_y, [](KRVPart&, double) {})
        .property("scriptingRotationAngle", &KRVPart::angle, &KRVPart::setScriptingRotationAngle)
        .property(
            "scriptingXRatio", [](const KRVPart& s) { return double(s.ratio_x()); },
            &KRVPart::setScriptingXRatio)
        .property(
            "scriptingYRatio", [](const KRVPart& s) { return double(s.ratio_y()); },
            &KRVPart::setScriptingYRatio);
    return table;
}
