/*
 * Copies the width of the item found for an SXF code into a record; false, with nothing written,
 * when either is missing.
 */
#include "resources/KRVLineWidthManager.h"

#include "exchange/sxf/lib/SXFTableRecords.h"
#include "resources/KRVLineWidthItem.h"

bool KRVLineWidthManager::archivePreDefinedLineWithItemToSXFStruct(Line_Width_StructDF* record,
                                                                   long code) const
{
    const ItemPointer item = lineWidthItemFromSxfCode(code);
    if (!item || !record)
        return false;
    record->width = item->lineWidth();
    return true;
}
