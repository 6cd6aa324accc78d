#include "resources/KRVDashItem.h"

#include "resources/KRVDashManager.h"
#include "resources/KRVLineUnits.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/resources/KRVResourceScripting.h"
#include "shapes/KRVShape.h"

#include <cmath>

namespace {

std::shared_ptr<KRVGeneralManager> dashGeneral(const KRVDashItem& item)
{
    const auto manager = item.manager();
    return manager ? manager->general() : nullptr;
}

} // namespace

KRVScriptReference KRVDashItem::objectSpecifier() const
{
    return KRVDocumentResourceSpecifier(*this, dashGeneral(*this), containerProperty());
}

void KRVDashItem::setScriptingCountOfSegments(long count)
{
    if (count < 0 || count > lengthCount) {
        KRVSetScriptCodeOutOfRange(QStringLiteral("scriptingCountOfSegments"),
                                   QStringLiteral("0 to %1").arg(lengthCount), double(count));
        return;
    }
    setSegment(count);
    KRVResourceScriptingDidChange(dashGeneral(*this));
}

QVariantList KRVDashItem::scriptingSegments() const
{
    QVariantList lengths;
    for (int i = 0; i < segment(); ++i)
        lengths << QVariant(float(dashLength(i) * KRVMillimetresPerPoint));
    return lengths;
}

void KRVDashItem::setScriptingSegments(const QVariantList& lengthsMm)
{
    if (dashCode() < KRVDashManager::firstUserDashCode) {
        // This text is the command's own, not a key of the message table.
        if (KRVScriptCommand* command = KRVScriptCommand::currentCommand())
            command->setScriptError(
                KRVScriptCommand::errorEventFailed,
                QStringLiteral("You can't set the stroke thickness of this kind of graphic."));
        return;
    }
    if (lengthsMm.size() > lengthCount) {
        KRVSetScriptOutOfRange(QStringLiteral("code is out of range"),
                               QStringLiteral("scriptingSegments"),
                               QStringLiteral("at most %1 lengths").arg(lengthCount),
                               QStringLiteral("%1 lengths").arg(lengthsMm.size()));
        return;
    }
    std::vector<float> lengths;
    for (const QVariant& value : lengthsMm) {
        const auto length = float(KRVShape::scriptingNumber(value));
        if (!std::isfinite(length)) {
            KRVSetScriptError(KRVScriptCommand::errorCoercionFailed,
                              QStringLiteral("A length is no finite number."));
            return;
        }
        lengths.push_back(length);
    }
    for (std::size_t i = 0; i < lengths.size(); ++i)
        setDashLength(int(i), lengths[i] * KRVPointsPerMillimetre);
    if (!lengths.empty())
        KRVResourceScriptingDidChange(dashGeneral(*this));
}

pf::PropertyTableOf<KRVDashItem>&
KRVDashItem::withScriptingProperties(pf::PropertyTableOf<KRVDashItem>& table)
{
    table.readOnly("scriptingDashSxfCode", &KRVDashItem::dashCode)
        .property("scriptingCountOfSegments", &KRVDashItem::segment,
                  &KRVDashItem::setScriptingCountOfSegments)
        .property("scriptingSegments", &KRVDashItem::scriptingSegments,
                  &KRVDashItem::setScriptingSegments);
    return table;
}
