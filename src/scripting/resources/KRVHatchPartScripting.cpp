#include "resources/KRVHatchPart.h"

#include "resources/KRVHatchItem.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptErrorTexts.h"
#include "scripting/resources/KRVResourceScripting.h"
#include "shapes/KRVShape.h"

#include <cmath>

namespace {

const QString partDegreeScriptKey = QStringLiteral("scriptingDegree");
const QString partOffsetScriptKey = QStringLiteral("scriptingOffset");
const QString partPitchScriptKey = QStringLiteral("scriptingPitch");

std::shared_ptr<KRVGeneralManager> partGeneral(const KRVHatchPart& part)
{
    const auto hatch = part.hatch();
    return hatch ? hatch->general() : nullptr;
}

} // namespace

void KRVHatchPart::setScriptingStrokeColor(const pf::Color& color)
{
    setStrokeColor(color);
    scriptingDidChange();
}

long KRVHatchPart::scriptingDashCode() const
{
    return KRVScriptingSxfCodeOfDash(partGeneral(*this), m_dashItem.get());
}

void KRVHatchPart::setScriptingDashCode(long code)
{
    if (auto dash =
            KRVScriptingDashToSet(partGeneral(*this), code, QStringLiteral("scriptingDashCode"))) {
        setDashItem(std::move(dash));
        scriptingDidChange();
    }
}

long KRVHatchPart::scriptingLineWidthCode() const
{
    return KRVScriptingSxfCodeOfLineWidth(partGeneral(*this), m_lineWidthItem.get());
}

void KRVHatchPart::setScriptingLineWidthCode(long code)
{
    if (auto lineWidth = KRVScriptingLineWidthToSet(partGeneral(*this), code,
                                                    QStringLiteral("scriptingLineWidthCode"))) {
        setLineWidthItem(std::move(lineWidth));
        scriptingDidChange();
    }
}

void KRVHatchPart::setScriptingProperties(const QVariantMap& properties)
{
    if (!KRVScriptRecordHoldsKeys(*this, properties,
                                  {partDegreeScriptKey, partOffsetScriptKey, partPitchScriptKey}))
        return;
    const double pitch = KRVShape::scriptingNumber(properties.value(partPitchScriptKey));
    // A pitch of 0 or less would never move to the next line.
    if (!std::isfinite(pitch) || !(float(pitch) > 0)) {
        KRVSetScriptCodeOutOfRange(partPitchScriptKey, QStringLiteral("a number above 0"), pitch);
        return;
    }
    if (!properties.contains(QStringLiteral("scriptingStrokeColor")))
        setStrokeColor(pf::Color::blackColor());
    const auto general = partGeneral(*this);
    if (!properties.contains(QStringLiteral("scriptingDashCode")))
        setDashItem(KRVScriptingDashOfSxfCode(general, 1));
    if (!properties.contains(QStringLiteral("scriptingLineWidthCode")))
        setLineWidthItem(KRVScriptingLineWidthOfSxfCode(general, 1));
    setHatchDegree(KRVShape::scriptingNumber(properties.value(partDegreeScriptKey)));
    setHatchOffset(KRVShape::scriptingNumber(properties.value(partOffsetScriptKey)));
    setHatchPitch(pitch);
    setValuesForKeysWithDictionary(properties);
}

std::shared_ptr<KRVScriptingObject> KRVHatchPart::container() const
{
    return hatch();
}

void KRVHatchPart::scriptingDidChange()
{
    if (const auto owner = hatch())
        owner->scriptingDidChange();
}

pf::PropertyTableOf<KRVHatchPart>&
KRVHatchPart::withScriptingProperties(pf::PropertyTableOf<KRVHatchPart>&& table)
{
    table.property("scriptingDegree", &KRVHatchPart::hatchDegree, [](KRVHatchPart&, double) {})
        .property("scriptingOffset", &KRVHatchPart::hatchOffset, [](KRVHatchPart&, double) {})
        .property("scriptingPitch", &KRVHatchPart::hatchPitch, [](KRVHatchPart&, double) {})
        .property("scriptingStrokeColor", &KRVHatchPart::strokeColor,
                  &KRVHatchPart::setScriptingStrokeColor)
        .property("scriptingDashCode", &KRVHatchPart::scriptingDashCode,
                  &KRVHatchPart::setScriptingDashCode)
        .property("scriptingLineWidthCode", &KRVHatchPart::scriptingLineWidthCode,
                  &KRVHatchPart::setScriptingLineWidthCode);
    return table;
}
