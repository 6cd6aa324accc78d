/*
 * Writes a polygon as a polyline, as a single line, or as the boundary curves of an area. Curves
 * are picked by number through one helper, so the curve record and its element agree on which line
 * a number means.
 */
#include "shapes/KRVPolygon.h"

#include "curves/KRVVertexes.h"
#include "exchange/sxf/export/SXFExportFields.h"

namespace {

// The outline for -1, hole `count` for 0 and up; none past the holes.
std::shared_ptr<KRVVertexes> lineOfCurve(const KRVPolygon& polygon, long count)
{
    if (count == -1)
        return polygon.outLine();
    const std::optional<KRVVertexesArray>& holes = polygon.insideLines();
    // With two holes, 0 and 1 give a line and 2 gives null, as does a number below -1.
    if (count < 0 || !polygon.hasInside() || !holes || std::size_t(count) >= holes->size())
        return nullptr;
    return (*holes)[std::size_t(count)];
}

} // namespace

// Holes are not written here: the file carries them only as the curves of a filled polygon.
void KRVPolygon::archivePolylineToSXFStruct(Polyline_StructDF& record,
                                            KRVGeneralManager& general) const
{
    // The outline fills the points and a head of its own. The polygon's head is written after it
    // and must stay last, or the line's colour and width would stand.
    if (const std::shared_ptr<KRVVertexes>& line = outLine())
        line->archiveCompositeCurveElementToSXFStruct(record, general);
    archiveToSXFStruct(record, general);
}

void KRVPolygon::archiveLineToSXFStruct(Line_StructDF& record, KRVGeneralManager& general) const
{
    archiveToSXFStruct(record, general);
    const std::shared_ptr<KRVVertexes>& line = outLine();
    // With fewer than two points the coordinates stay as they came in; featureByClass turns such
    // polygons away beforehand.
    if (!line || line->count() < 2)
        return;
    const KRVSize offset = sxfExportOffset(general);
    const KRVPoint start = line->pointAtIndex(0);
    const KRVPoint end = line->pointAtIndex(1);
    record.start_x = start.x + offset.width;
    record.start_y = start.y + offset.height;
    record.end_x = end.x + offset.width;
    record.end_y = end.y + offset.height;
}

bool KRVPolygon::archiveCompositeCurve(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                                       long count) const
{
    const std::shared_ptr<KRVVertexes> line = lineOfCurve(*this, count);
    if (!line)
        return false;
    // Colour, dash and width come from the chosen line, not from the polygon, so a hole can differ
    // from the outline.
    SXFFillCurveRecord(record, general, line->strokeColor(), line->dashItem().get(),
                       line->lineWidthItem().get(), line->canDrawStroke());
    return true;
}

std::optional<sxf::Feature> KRVPolygon::compositeCurveElement(long count,
                                                              KRVGeneralManager& general)
{
    const std::shared_ptr<KRVVertexes> line = lineOfCurve(*this, count);
    if (!line || line->count() < 2)
        return std::nullopt;
    Polyline_StructDF record{};
    line->archiveCompositeCurveElementToSXFStruct(record, general);
    return sxf::Feature{"POLYLINE", std::move(record)};
}
