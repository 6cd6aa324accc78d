/*
 * Fills a group's placement record under the figure name that the main object gives it.
 */
#include "shapes/KRVGroup.h"

#include "exchange/sxf/SXF_IO_Main.h"
#include "exchange/sxf/export/SXFExportFields.h"

void KRVGroup::archiveGroupToSXFStruct(Sfigloc_StructDF& record, const SXF_IO_Main& main) const
{
    SXFFillPlacement(record, *this, main.groupFigureName(*this), *main.general(),
                     &m_sxfPlacementRead);
}
