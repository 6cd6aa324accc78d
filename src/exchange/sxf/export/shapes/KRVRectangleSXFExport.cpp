/*
 * Writes a rectangle as a closed polyline of its corners, either as a feature of its own or as the
 * boundary of an area. Both ways share the corner points and differ in the head: the shape's own
 * for the feature, the composite curve's for the boundary.
 */
#include "shapes/KRVRectangle.h"

#include "exchange/sxf/export/SXFExportFields.h"

namespace {

// The four corners the shape keeps and the first again; rounded corners are not
// represented (the dispatch counts them).
void fillCorners(const KRVRectangle& rectangle, Polyline_StructDF& record,
                 KRVGeneralManager& general)
{
    record.xs.clear();
    record.ys.clear();
    const KRVSize offset = rectangle.sxfExportOffset(general);
    for (const KRVPoint& corner : rectangle.p())
        SXFAppendPoint(record.xs, record.ys, corner, offset);
    SXFAppendPoint(record.xs, record.ys, rectangle.pAt0(), offset);
    // Four corners and the first again make five; the count must match the lengths of xs and ys.
    record.point_count = 5;
}

} // namespace

void KRVRectangle::archiveRectangleToSXFStruct(Polyline_StructDF& record,
                                               KRVGeneralManager& general) const
{
    archiveToSXFStruct(record, general);
    fillCorners(*this, record, general);
}

std::optional<sxf::Feature> KRVRectangle::compositeCurveElement(long count,
                                                                KRVGeneralManager& general)
{
    // A rectangle has an outline, numbered -1, and no holes.
    if (count != -1)
        return std::nullopt;
    Polyline_StructDF record{};
    fillCorners(*this, record, general);
    Ccurve_Org_StructDF curve{};
    archiveCompositeCurve(curve, general, -1);
    SXFSetElementHead(record, curve);
    return sxf::Feature{"POLYLINE", std::move(record)};
}
