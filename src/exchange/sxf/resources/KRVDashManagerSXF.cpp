/*
 * Fills linetype records from the dash item that an SXF code selects. The predefined record takes
 * only the name, the user-defined one also the segment count and the pitches. Both answer false,
 * with the record untouched, when the item or the record is missing.
 */
#include "resources/KRVDashManager.h"

#include "exchange/sxf/lib/SXFTableRecords.h"
#include "platform/CP932.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVLineUnits.h"

#include <algorithm>
#include <iterator>

bool KRVDashManager::archivePreDefinedDashItemToSXFStruct(Predefined_Linetype_StructDF* record,
                                                          long code) const
{
    const ItemPointer item = dashItemFromSxfCode(code);
    if (!item || !record)
        return false;
    pf::copyToCP932(item->dashItemName(), record->name);
    return true;
}

bool KRVDashManager::archiveUserDefinedDashItemToSXFStruct(Userdefined_Linetype_StructDF* record,
                                                           long code) const
{
    const ItemPointer item = dashItemFromSxfCode(code);
    if (!item || !record)
        return false;
    pf::copyToCP932(item->dashItemName(), record->name);
    // The record has eight pitches: a pattern of nine or ten lengths keeps its first eight.
    const long count = std::min<long>(item->segment(), long(std::size(record->pitch)));
    record->segment = static_cast<int>(count);
    // Only the first count pitches are written; later ones keep what the caller left there.
    for (long i = 0; i < count; ++i)
        record->pitch[i] = item->dashLength(int(i)) * KRVMillimetresPerPoint;
    return true;
}
