/*
 * Answers outline resource lookups by forwarding them to a shared general manager, and keeps no
 * lists or items of its own. Colours and code-to-item lookups fetch the responsible manager on
 * each call, so nothing is cached here. The opposite direction, from item to code, does not need
 * the general manager, because the item itself supplies its code.
 */
#include "resources/KRVGeneralManagerOutlineResources.h"

#include "geometry/KRVTolerances.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"

KRVGeneralManagerOutlineResources::KRVGeneralManagerOutlineResources(
    std::shared_ptr<KRVGeneralManager> general)
    : m_general(std::move(general))
{
}

long KRVGeneralManagerOutlineResources::indexFromColor(const pf::Color& color) const
{
    // A null general manager is treated like one without a colour manager, so the object can be
    // built and queried with either.
    const auto colors = m_general ? m_general->colorManager() : nullptr;
    return colors ? colors->indexFromColor(color) : KRVNotFound;
}

std::optional<pf::Color>
KRVGeneralManagerOutlineResources::colorFromIndex(unsigned long index) const
{
    const auto colors = m_general ? m_general->colorManager() : nullptr;
    return colors ? colors->colorFromIndex(index) : std::nullopt;
}

long KRVGeneralManagerOutlineResources::lineWidthCode(const pf::Coding& lineWidthItem) const
{
    // The parameter is only known to be codable, so the cast checks its class. An item of another
    // class yields null and is answered with KRVNotFound.
    const auto* item = dynamic_cast<const KRVLineWidthItem*>(&lineWidthItem);
    return item ? item->lineWidthCode() : KRVNotFound;
}

long KRVGeneralManagerOutlineResources::dashCode(const pf::Coding& dashItem) const
{
    const auto* item = dynamic_cast<const KRVDashItem*>(&dashItem);
    return item ? item->dashCode() : KRVNotFound;
}

std::shared_ptr<pf::Coding>
KRVGeneralManagerOutlineResources::lineWidthItemFromSxfCode(long code) const
{
    const auto widths = m_general ? m_general->lineWidthManager() : nullptr;
    return widths ? widths->lineWidthItemFromSxfCode(code) : nullptr;
}

std::shared_ptr<pf::Coding> KRVGeneralManagerOutlineResources::dashItemFromSxfCode(long code) const
{
    const auto dashes = m_general ? m_general->dashManager() : nullptr;
    return dashes ? dashes->dashItemFromSxfCode(code) : nullptr;
}
