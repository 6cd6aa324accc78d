#include "resources/KRVLineWidthItem.h"

#include "resources/KRVLineWidthManager.h"
#include "scripting/resources/KRVResourceScripting.h"

namespace {

std::shared_ptr<KRVGeneralManager> lineWidthGeneral(const KRVLineWidthItem& item)
{
    const auto manager = item.manager();
    return manager ? manager->general() : nullptr;
}

} // namespace

KRVScriptReference KRVLineWidthItem::objectSpecifier() const
{
    return KRVDocumentResourceSpecifier(*this, lineWidthGeneral(*this), containerProperty());
}

void KRVLineWidthItem::setScriptingRefferColor(const pf::Color& color)
{
    setReferColor(color);
    KRVResourceScriptingDidChange(lineWidthGeneral(*this));
}

void KRVLineWidthItem::setScriptingLineWidth(double widthMm)
{
    if (lineWidthCode() < KRVLineWidthManager::firstUserLineWidthCode)
        return;
    setLineWidth(widthMm);
    refreshView();
    KRVResourceScriptingDidChange(lineWidthGeneral(*this));
}

pf::PropertyTableOf<KRVLineWidthItem>&
KRVLineWidthItem::withScriptingProperties(pf::PropertyTableOf<KRVLineWidthItem>&& table)
{
    table
        .property("scriptingRefferColor", &KRVLineWidthItem::referColor,
                  &KRVLineWidthItem::setScriptingRefferColor)
        .readOnly("scriptingLineWidthSxfCode", &KRVLineWidthItem::lineWidthCode)
        .property("scriptingLineWidth", &KRVLineWidthItem::lineWidth,
                  &KRVLineWidthItem::setScriptingLineWidth);
    return table;
}
