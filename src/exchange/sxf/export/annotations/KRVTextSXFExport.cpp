#include "annotations/KRVText.h"

#include "exchange/sxf/export/SXFExportFields.h"
#include "shapes/KRVGroup.h"

void KRVText::archiveTextToSXFStruct(Sfigloc_StructDF& record, KRVGeneralManager& general) const
{
    SXFFillPlacement(record, *this, groupForSXF() ? groupForSXF()->groupName() : QString(),
                     general);
}
