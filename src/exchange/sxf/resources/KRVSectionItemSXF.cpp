/*
 * Fills a placement record from the section's name, position, angle and ratios; the caller must
 * pass a record that is not null.
 */
#include "resources/KRVSectionItem.h"

#include "exchange/sxf/lib/SXFTableRecords.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/CP932.h"

bool KRVSectionItem::archiveSfiglocToSXFStruct(Sfigloc_StructDF* record) const
{
    record->layer = 0;
    pf::copyToCP932(m_sectionName, record->name);
    record->x = m_positionX;
    record->y = m_positionY;
    record->angle = m_angle;
    // The last argument starts from the reciprocal: a ratio of 4 gives 0.25.
    record->ratio_x = KRVSxfNumberToWrite(m_sxfRatioX, m_ratioX, KRVWidenedFloat(1.0f / m_ratioX));
    record->ratio_y = KRVSxfNumberToWrite(m_sxfRatioY, m_ratioY, KRVWidenedFloat(1.0f / m_ratioY));
    return true;
}
