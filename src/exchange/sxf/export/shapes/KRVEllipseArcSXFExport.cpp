#include "shapes/KRVEllipseArc.h"

#include "exchange/sxf/export/SXFExportFields.h"

// The centre comes from the rectangle itself, the angles as stored.
void KRVEllipseArc::archiveEllipseArcToSXFStruct(Ellipse_Arc_StructDF& record,
                                                 KRVGeneralManager& general) const
{
    archiveToSXFStruct(record, general);
    const KRVSize offset = sxfExportOffset(general);
    const KRVRect& r = rectangle();
    record.center_x = r.origin.x + r.size.width / 2 + offset.width;
    record.center_y = r.origin.y + r.size.height / 2 + offset.height;
    record.radius_x = r.size.width / 2;
    record.radius_y = r.size.height / 2;
    record.direction = clockwise() ? 1 : 0;
    record.rotation_angle = rotationAngle();
    record.start_angle = startAngle();
    record.end_angle = endAngle();
}
