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

// A circle or an ellipse traces its round with the file's own arcs: a composite curve holds no
// circle or ellipse, and one arc from 0 to 360 degrees has its ends on each other, so two halves,
// counter-clockwise from 0 degrees. A reader takes them back as the shape they trace.
std::vector<sxf::Feature> KRVCircle::compositeCurveElements(long count, KRVGeneralManager& general)
{
    Ccurve_Org_StructDF curve{};
    if (!archiveCompositeCurve(curve, general, count))
        return {};
    const KRVSize offset = sxfExportOffset(general);
    const KRVPoint centre = centerOPoint();
    std::vector<sxf::Feature> halves;
    for (const double start : {0.0, 180.0}) {
        if (isEllipse()) {
            Ellipse_Arc_StructDF record{};
            SXFSetElementHead(record, curve);
            record.center_x = centre.x + offset.width;
            record.center_y = centre.y + offset.height;
            record.radius_x = rectangle().size.width / 2;
            record.radius_y = rectangle().size.height / 2;
            record.rotation_angle = rotationAngle();
            record.start_angle = start;
            record.end_angle = start + 180;
            halves.push_back({"ELLIPSE_ARC", std::move(record)});
        } else {
            Arc_StructDF record{};
            SXFSetElementHead(record, curve);
            record.center_x = centre.x + offset.width;
            record.center_y = centre.y + offset.height;
            record.radius = rectangle().size.width / 2;
            record.start_angle = start;
            record.end_angle = start + 180;
            halves.push_back({"ARC", std::move(record)});
        }
    }
    return halves;
}
