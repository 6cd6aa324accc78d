#include "view/KRVTabViewItem.h"

#include "view/KRVGrid.h"
#include "view/KRVLayoutTabViewItem.h"

#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTextForms.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVSectionItem.h"

#include <cmath>

KRVTabViewItem::KRVTabViewItem() : m_grid(std::make_shared<KRVGrid>()) {}

KRVTabViewItem::~KRVTabViewItem() = default;

QString KRVTabViewItem::label() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    return section ? section->sectionName() : QString();
}

KRVPoint KRVTabViewItem::snappedPointByGridAtPoint(KRVPoint point) const
{
    if (!m_grid->showGrid())
        return point;
    if (m_grid->showOnlyInSheet()) {
        const std::shared_ptr<KRVSectionItem> section = sectionItem();
        const std::shared_ptr<KRVGeneralManager> general =
            section ? section->generalManager() : nullptr;
        const std::shared_ptr<KRVFormItem> form = general ? general->formItem() : nullptr;
        if (!form || !KRVNSPointInNSRect(section->convertPointToDisplayFromInner(point),
                                         form->paperRectInDisplay()))
            return point;
    }
    return m_grid->snappedPointAtGrid(point);
}

void KRVTabViewItem::setZoomFactor(double factor)
{
    const double zoom = m_zoomFactor * factor;
    if (!(factor > 0) || !std::isfinite(zoom) || !std::isfinite(1 / zoom))
        return;
    m_zoomFactor = zoom;
}

QVariantList KRVTabViewItem::arrayOfArchiveTabViewItem() const
{
    return {classNameForCoder(), KRVStringFromNSRect(m_visibleRect), m_grid->arrayOfArchiveGrid()};
}

std::shared_ptr<KRVTabViewItem> KRVTabViewItem::unArchiveTabViewItemFromArray(
    const QVariant& entry, const std::shared_ptr<KRVSectionItem>& section, QString& error)
{
    const QVariantList array = entry.toList();
    if (!KRVArchiveIsArray(entry) || array.size() < 2 || !KRVArchiveIsString(array[0]) ||
        !KRVArchiveIsString(array[1])) {
        error = QStringLiteral("a section's tab is not an array of its class name and rect");
        return nullptr;
    }
    std::shared_ptr<KRVTabViewItem> item;
    if (array[0].toString() == className())
        item = std::make_shared<KRVTabViewItem>();
    else if (array[0].toString() == KRVLayoutTabViewItem::className())
        item = std::make_shared<KRVLayoutTabViewItem>();
    else
        return nullptr;
    item->setSectionItem(section);
    item->setVisibleRect(KRVNSRectFromString(array[1].toString()));
    if (array.size() > 2)
        item->m_grid->setUpGridFromArray(array[2]);
    return item;
}

void KRVTabViewItem::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(sectionItem(), QStringLiteral("TI_si"));
    coder.encodeObject(KRVStringFromNSRect(m_visibleRect), QStringLiteral("TI_vr"));
    coder.encodeObject(m_grid, QStringLiteral("TI_g"));
}

void KRVTabViewItem::initWithCoder(pf::KeyedUnarchiver& coder)
{
    m_zoomFactor = 1.0;
    m_sectionItem = coder.decodeObjectOfClass<KRVSectionItem>(QStringLiteral("TI_si"));
    m_visibleRect = KRVNSRectFromString(
        KRVDecodeString(coder, QStringLiteral("TI_vr"), QStringLiteral("the visible rect of a tab"))
            .value_or(QString()));
    m_grid = coder.decodeObjectOfClass<KRVGrid>(QStringLiteral("TI_g"));
    if (!m_grid)
        m_grid = std::make_shared<KRVGrid>();
}

const pf::PropertyTable& KRVTabViewItem::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVTabViewItem>(pf::Coding::staticPropertyTable())
            .readOnly("zoomFactor", &KRVTabViewItem::zoomFactor)
            .readOnly("recipZoom", &KRVTabViewItem::recipZoom);
    return table;
}
