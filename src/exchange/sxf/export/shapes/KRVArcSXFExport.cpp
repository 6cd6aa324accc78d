#include "shapes/KRVArc.h"

#include "exchange/sxf/export/SXFExportFields.h"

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

std::optional<sxf::Feature> KRVArc::compositeCurveElement(long count, KRVGeneralManager& general)
{
    if (count != -1)
        return std::nullopt;
    Spline_StructDF record{};
    SXFFillSplineFromPath(record, strokePath(), sxfExportOffset(general));
    Ccurve_Org_StructDF curve{};
    archiveCompositeCurve(curve, general, -1);
    SXFSetElementHead(record, curve);
    return sxf::Feature{"SPLINE", std::move(record)};
}
