#include "shapes/KRVEllipseArc.h"

#include "exchange/sxf/export/SXFExportFields.h"

#include <cmath>
#include <numbers>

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

// Filled, an ellipse arc is the elliptic sector, bounded and written as a circular arc's is
// (KRVArcSXFExport.cpp).
bool KRVEllipseArc::archiveCompositeCurve(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                                          long count) const
{
    return SXFSectorCurveRecord(record, general, *this, count);
}

std::vector<sxf::Feature> KRVEllipseArc::compositeCurveElements(long count,
                                                                KRVGeneralManager& general)
{
    Ccurve_Org_StructDF curve{};
    if (!anglesAreSet() || !archiveCompositeCurve(curve, general, count))
        return {};
    Ellipse_Arc_StructDF record{};
    archiveEllipseArcToSXFStruct(record, general);
    // The point of parameter angle a: the radii's cos a and sin a along the turned axes.
    const double turn = record.rotation_angle * std::numbers::pi / 180;
    const auto at = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        const double u = record.radius_x * std::cos(a);
        const double v = record.radius_y * std::sin(a);
        return KRVPoint{record.center_x + u * std::cos(turn) - v * std::sin(turn),
                        record.center_y + u * std::sin(turn) + v * std::cos(turn), 0};
    };
    return SXFSectorElements({record.center_x, record.center_y, 0}, at(record.start_angle),
                             at(record.end_angle), sxf::Feature{"ELLIPSE_ARC", record}, curve);
}
