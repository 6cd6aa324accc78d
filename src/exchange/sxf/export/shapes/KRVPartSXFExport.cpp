#include "shapes/KRVPart.h"

#include "exchange/sxf/KRVSxfPlacements.h"
#include "exchange/sxf/export/SXFExportFields.h"
#include "resources/KRVPartItem.h"

void KRVPart::archivePartToSXFStruct(Sfigloc_StructDF& record, KRVGeneralManager& general) const
{
    SXFFillPlacement(record, *this, itemName(), general, &m_sxfPlacementRead);
    const KRVSize offset = sxfExportOffset(general);
    // The file places the item's origin, the part the corner of the item's bounds.
    const KRVRect bounds = m_item ? m_item->realBoundsOfPartItem() : KRVRect();
    const NSPoint origin =
        KRVSxfPlacementFromPartPosition({position_x(), position_y()}, angle(), ratio_x(), ratio_y(),
                                        {bounds.origin.x, bounds.origin.y});
    record.x = origin.x + offset.width;
    record.y = origin.y + offset.height;
    record.angle = angle();
    record.ratio_x = KRVSxfNumberToWrite(m_sxfPlacementRead.ratioX, ratio_x(), ratio_x());
    record.ratio_y = KRVSxfNumberToWrite(m_sxfPlacementRead.ratioY, ratio_y(), ratio_y());
}
