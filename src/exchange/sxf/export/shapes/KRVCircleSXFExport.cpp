#include "shapes/KRVCircle.h"

#include "exchange/sxf/export/SXFExportFields.h"

void KRVCircle::archiveCircleToSXFStruct(Circle_StructDF& record, KRVGeneralManager& general) const
{
    archiveToSXFStruct(record, general);
    const KRVSize offset = sxfExportOffset(general);
    const KRVPoint centre = centerOPoint();
    record.center_x = centre.x + offset.width;
    record.center_y = centre.y + offset.height;
    record.radius = rectangle().size.width / 2;
}

void KRVCircle::archiveEllipseToSXFStruct(Ellipse_StructDF& record,
                                          KRVGeneralManager& general) const
{
    archiveToSXFStruct(record, general);
    const KRVSize offset = sxfExportOffset(general);
    const KRVPoint centre = centerOPoint();
    record.center_x = centre.x + offset.width;
    record.center_y = centre.y + offset.height;
    record.radius_x = rectangle().size.width / 2;
    record.radius_y = rectangle().size.height / 2;
    record.rotation_angle = rotationAngle();
}

// An ellipse arc takes this too: its outline at ratio 1 is what the curve traces.
std::optional<sxf::Feature> KRVCircle::compositeCurveElement(long count, KRVGeneralManager& general)
{
    if (count != -1)
        return std::nullopt;
    const std::optional<pf::BezierPath> path = bezierPathWithRatio(1.0f);
    if (!path)
        return std::nullopt;
    Spline_StructDF record{};
    SXFFillSplineFromPath(record, *path, sxfExportOffset(general));
    Ccurve_Org_StructDF curve{};
    archiveCompositeCurve(curve, general, -1);
    SXFSetElementHead(record, curve);
    return sxf::Feature{"SPLINE", std::move(record)};
}
