/*
 * Writes an arc as an ARC record and, where it bounds an area, as the elements of a sector. The
 * sector is built from the arc record already filled, so its radii and its arc share one centre
 * and one offset.
 */
#include "shapes/KRVArc.h"

#include "exchange/sxf/export/SXFExportFields.h"
#include "geometry/KRVAngles.h"

void KRVArc::archiveArcToSXFStruct(Arc_StructDF& record, KRVGeneralManager& general) const
{
    archiveToSXFStruct(record, general);
    const KRVSize offset = sxfExportOffset(general);
    const KRVPoint centre = centerOPoint();
    record.center_x = centre.x + offset.width;
    record.center_y = centre.y + offset.height;
    record.radius = radius();
    record.direction = clockwise() ? 1 : 0;
    record.start_angle = startAngle();
    record.end_angle = endAngle();
}

// Filled, an arc is the sector.
bool KRVArc::archiveCompositeCurve(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                                   long count) const
{
    return SXFSectorCurveRecord(record, general, *this, count);
}

std::vector<sxf::Feature> KRVArc::compositeCurveElements(long count, KRVGeneralManager& general)
{
    Ccurve_Org_StructDF curve{};
    // A refused curve gives no elements, which callers take as nothing to write.
    if (!archiveCompositeCurve(curve, general, count))
        return {};
    Arc_StructDF record{};
    archiveArcToSXFStruct(record, general);
    // This centre already holds the export offset; adding it again would part the two end points
    // from the arc.
    const KRVPoint centre{record.center_x, record.center_y, 0};
    return SXFSectorElements(centre,
                             KRVPointAtDistanceAndAngle(record.radius, record.start_angle, centre),
                             KRVPointAtDistanceAndAngle(record.radius, record.end_angle, centre),
                             sxf::Feature{"ARC", record}, curve);
}
