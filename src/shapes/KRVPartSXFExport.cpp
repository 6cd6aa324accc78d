/*
 * Fills the export record for a placed part: the shared placement fields first, then position
 * shifted by the export offset, angle and ratios.
 */
#include "shapes/KRVPart.h"

#include "exchange/sxf/export/SXFExportFields.h"

void KRVPart::archivePartToSXFStruct(Sfigloc_StructDF& record, KRVGeneralManager& general) const
{
    SXFFillPlacement(record, *this, itemName(), general);
    const KRVSize offset = sxfExportOffset(general);
    record.x = position_x() + offset.width;
    record.y = position_y() + offset.height;
    record.angle = angle();
    record.ratio_x = ratio_x();
    record.ratio_y = ratio_y();
}
