/*
 * Turns an optional colour into the three integer channels of a colour record; without a colour it
 * answers false and leaves the record alone.
 */
#include "resources/KRVColorManager.h"

#include "exchange/sxf/lib/SXFTableRecords.h"

bool KRVColorManager::archiveUserColorToSXFStruct(Userdefined_Colour_StructDF& record,
                                                  const OptionalColor& color) const
{
    if (!color)
        return false;
    // The cast truncates: 0.5 becomes 127.5, then 127.
    record.red = static_cast<int>(color->redComponent() * 255.0);
    record.green = static_cast<int>(color->greenComponent() * 255.0);
    record.blue = static_cast<int>(color->blueComponent() * 255.0);
    return true;
}
