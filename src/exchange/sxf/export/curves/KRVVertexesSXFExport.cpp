/*
 * Writes a chain of vertices as one polyline record, each point shifted by the export offset of
 * the owning shape.
 */
#include "curves/KRVVertexes.h"

#include "exchange/sxf/export/SXFExportFields.h"
#include "shapes/KRVShape.h"

void KRVVertexes::archiveCompositeCurveElementToSXFStruct(Polyline_StructDF& record,
                                                          KRVGeneralManager& general) const
{
    Ccurve_Org_StructDF curve{};
    SXFFillCurveRecord(curve, general, strokeColor(), dashItem().get(), lineWidthItem().get(),
                       canDrawStroke());
    SXFSetElementHead(record, curve);
    record.xs.clear();
    record.ys.clear();
    // A chain without an owner is written unshifted.
    const std::shared_ptr<KRVShape> owner = shape();
    const KRVSize offset = owner ? owner->sxfExportOffset(general) : KRVSize{};
    for (const KRVPoint& p : m_vertexes)
        SXFAppendPoint(record.xs, record.ys, p, offset);
    // A closed chain repeats its first point, so a triangle goes as four points; an empty chain
    // has no front to repeat.
    if (m_isPathClosed && !m_vertexes.empty())
        SXFAppendPoint(record.xs, record.ys, m_vertexes.front(), offset);
    record.point_count = int(record.xs.size());
}
