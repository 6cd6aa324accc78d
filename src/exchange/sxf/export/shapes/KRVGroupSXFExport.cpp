#include "shapes/KRVGroup.h"

#include "exchange/sxf/export/SXFExportFields.h"

void KRVGroup::archiveGroupToSXFStruct(Sfigloc_StructDF& record, KRVGeneralManager& general) const
{
    SXFFillPlacement(record, *this, groupName(), general, &m_sxfPlacementRead);
}
