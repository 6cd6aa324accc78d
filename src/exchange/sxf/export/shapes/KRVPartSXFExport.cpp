#include "shapes/KRVPart.h"

#include "exchange/sxf/KRVSxfPlacements.h"
#include "exchange/sxf/export/SXFExportFields.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "geometry/KRVAngles.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItem.h"

#include <cmath>

// A file's placement scales a figure by positive ratios only. Both ratios negative are a half
// turn, which the file holds; one negative is a mirror, which it cannot: the figure goes
// unmirrored over the same place (its corner where the mirror image's is) and the write says
// so.
void KRVPart::archivePartToSXFStruct(Sfigloc_StructDF& record, KRVGeneralManager& general) const
{
    SXFFillPlacement(record, *this, itemName(), general, &m_sxfPlacementRead);
    const KRVSize offset = sxfExportOffset(general);
    // The file places the item's origin, the part the corner of the item's bounds.
    const KRVRect bounds = m_item ? m_item->realBoundsOfPartItem() : KRVRect();
    KRVPoint position{position_x(), position_y(), 0};
    double placedAngle = angle();
    const bool xNegative = ratio_x() < 0;
    const bool yNegative = ratio_y() < 0;
    if (xNegative && yNegative) {
        placedAngle = KRVNormalizeAngle(placedAngle + 180);
    } else if (xNegative) {
        position = KRVPointAtDistanceAndAngle(bounds.size.width * ratio_x(), placedAngle, position);
        ++general.sxfExportLosses().mirroredParts;
    } else if (yNegative) {
        position =
            KRVPointAtDistanceAndAngle(bounds.size.height * ratio_y(), placedAngle + 90, position);
        ++general.sxfExportLosses().mirroredParts;
    }
    const double ratioX = std::abs(double(ratio_x()));
    const double ratioY = std::abs(double(ratio_y()));
    const NSPoint origin = KRVSxfPlacementFromPartPosition(
        {position.x, position.y}, placedAngle, ratioX, ratioY, {bounds.origin.x, bounds.origin.y});
    record.x = origin.x + offset.width;
    record.y = origin.y + offset.height;
    record.angle = placedAngle;
    // The file's own digits while the ratios are still the ones read from it.
    const bool asRead = !xNegative && !yNegative;
    record.ratio_x =
        asRead ? KRVSxfNumberToWrite(m_sxfPlacementRead.ratioX, ratio_x(), ratioX) : ratioX;
    record.ratio_y =
        asRead ? KRVSxfNumberToWrite(m_sxfPlacementRead.ratioY, ratio_y(), ratioY) : ratioY;
}
