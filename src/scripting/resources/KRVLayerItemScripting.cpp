#include "resources/KRVLayerItem.h"

#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "scripting/resources/KRVResourceScripting.h"

std::shared_ptr<KRVGeneralManager> KRVLayerItem::general() const
{
    const auto owner = manager();
    return owner ? owner->general() : nullptr;
}

KRVScriptReference KRVLayerItem::objectSpecifier() const
{
    return KRVDocumentResourceSpecifier(*this, general(), containerProperty());
}

void KRVLayerItem::setScriptingLayerName(const QString& name)
{
    setLayerName(name);
    KRVResourceScriptingDidChange(general());
}

void KRVLayerItem::setScriptingLayerColor(const pf::Color& color)
{
    setLayerColor(color);
    KRVResourceScriptingDidChange(general());
}

long KRVLayerItem::scriptingDashCode() const
{
    return KRVScriptingSxfCodeOfDash(general(), m_dashItem.get());
}

void KRVLayerItem::setScriptingDashCode(long code)
{
    // Code 16 is no SXF line type: the predefined ones end at 15 and the user's begin at 17.
    if (auto dash = KRVScriptingDashToSet(general(), code, QStringLiteral("scriptingDashCode"))) {
        setDashItem(std::move(dash));
        KRVResourceScriptingDidChange(general());
    }
}

long KRVLayerItem::scriptingLineWidthCode() const
{
    return KRVScriptingSxfCodeOfLineWidth(general(), m_lineWidthItem.get());
}

void KRVLayerItem::setScriptingLineWidthCode(long code)
{
    // Code 10 is no SXF line width: the predefined ones end at 9 and the user's begin at 11.
    if (auto lineWidth =
            KRVScriptingLineWidthToSet(general(), code, QStringLiteral("scriptingLineWidthCode"))) {
        setLineWidthItem(std::move(lineWidth));
        KRVResourceScriptingDidChange(general());
    }
}

void KRVLayerItem::setScriptingSnappable(bool on)
{
    setIsSnap(on);
    KRVResourceScriptingDidChange(general());
}

void KRVLayerItem::setScriptingVisible(bool on)
{
    setIsVisible(on);
    KRVResourceScriptingDidChange(general());
}

void KRVLayerItem::setScriptingEditable(bool on)
{
    setIsEditable(on);
    KRVResourceScriptingDidChange(general());
}

long KRVLayerItem::scriptingCountOfShapes() const
{
    const auto owner = general();
    const auto sections = owner ? owner->sectionManager() : nullptr;
    if (!sections)
        return 0;
    long count = 0;
    for (const auto& section : sections->items()) {
        const auto& shapes = section ? section->shapeManager() : nullptr;
        if (const auto* list = shapes ? shapes->shapesAtLayerItem(this) : nullptr)
            count += long(list->size());
    }
    return count;
}

pf::PropertyTableOf<KRVLayerItem>&
KRVLayerItem::withScriptingProperties(pf::PropertyTableOf<KRVLayerItem>&& table)
{
    table
        .property("scriptingLayerName", &KRVLayerItem::layerName,
                  &KRVLayerItem::setScriptingLayerName)
        .property("scriptingLayerColor", &KRVLayerItem::layerColor,
                  &KRVLayerItem::setScriptingLayerColor)
        .property("scriptingDashCode", &KRVLayerItem::scriptingDashCode,
                  &KRVLayerItem::setScriptingDashCode)
        .property("scriptingLineWidthCode", &KRVLayerItem::scriptingLineWidthCode,
                  &KRVLayerItem::setScriptingLineWidthCode)
        .property("scriptingSnappable", &KRVLayerItem::isSnap, &KRVLayerItem::setScriptingSnappable)
        .property("scriptingVisible", &KRVLayerItem::isVisible, &KRVLayerItem::setScriptingVisible)
        .property("scriptingEditable", &KRVLayerItem::isEditable,
                  &KRVLayerItem::setScriptingEditable)
        .readOnly("scriptingCountOfShapes", &KRVLayerItem::scriptingCountOfShapes);
    return table;
}
