/*
 * Fills the placement record of a text, named after the figure of its group, or with an empty name
 * without one.
 */
#include "annotations/KRVText.h"

#include "exchange/sxf/SXF_IO_Main.h"
#include "exchange/sxf/export/SXFExportFields.h"
#include "shapes/KRVGroup.h"

void KRVText::archiveTextToSXFStruct(Sfigloc_StructDF& record, const SXF_IO_Main& main) const
{
    SXFFillPlacement(record, *this,
                     groupForSXF() ? main.groupFigureName(*groupForSXF()) : QString(),
                     *main.general());
}
