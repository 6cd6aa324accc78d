/*
 * Copies the name and visibility of the layer at an SXF code into a record; false, with nothing
 * written, when either is missing.
 */
#include "resources/KRVLayerManager.h"

#include "exchange/sxf/lib/SXFTableRecords.h"
#include "platform/CP932.h"
#include "resources/KRVLayerItem.h"

bool KRVLayerManager::archiveLayerItemToSXFStruct(Layer_StructDF* record, qint64 code) const
{
    const ItemPointer item = layerItemAtSxfCode(code);
    if (!item || !record)
        return false;
    pf::copyToCP932(item->layerName(), record->name);
    record->flag = item->isVisible() ? 1 : 0;
    return true;
}
