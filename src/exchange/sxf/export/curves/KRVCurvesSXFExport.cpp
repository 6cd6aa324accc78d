#include "curves/KRVCurves.h"

#include "curves/KRVAnchor.h"
#include "exchange/sxf/export/SXFExportFields.h"
#include "shapes/KRVShape.h"

#include <algorithm>

// The chain runs anchor by anchor: each segment gives the start's second control point, the
// end's first control point and the end's point. A curve closed by a straight segment gets
// that segment as a cubic whose control points lie at its thirds, so that the closed chain
// (and an area bounded by it) keeps the closing edge.
bool KRVCurves::archiveCompositeCurveElementToSXFStruct(Spline_StructDF& record,
                                                        KRVGeneralManager& general) const
{
    const std::size_t n = m_curves.size();
    if (n < 2 || std::find(m_curves.begin(), m_curves.end(), nullptr) != m_curves.end())
        return false;
    Ccurve_Org_StructDF curve{};
    SXFFillCurveRecord(curve, general, strokeColor(), dashItem().get(), lineWidthItem().get(),
                       canDrawStroke());
    SXFSetElementHead(record, curve);
    const bool closed = m_isSmoothEnd || m_isPathClosed;
    record.open_close = closed ? 0 : 1;
    record.xs.clear();
    record.ys.clear();
    const std::shared_ptr<KRVShape> owner = shape();
    const KRVSize offset = owner ? owner->sxfExportOffset(general) : KRVSize{};
    const auto add = [&](KRVPoint p) { SXFAppendPoint(record.xs, record.ys, p, offset); };

    const KRVAnchor& first = *m_curves.front();
    add(first.curveToPoint());
    for (std::size_t i = 1; i < n; ++i) {
        const KRVAnchor& previous = *m_curves[i - 1];
        const KRVAnchor& anchor = *m_curves[i];
        add(previous.control2Point());
        add(anchor.control1Point());
        add(anchor.curveToPoint());
    }
    const KRVAnchor& last = *m_curves.back();
    if (m_isSmoothEnd) {
        add(last.control2Point());
        add(first.control1Point());
        add(first.curveToPoint());
    } else if (m_isPathClosed) {
        const KRVPoint from = last.curveToPoint();
        const KRVPoint to = first.curveToPoint();
        add({from.x + (to.x - from.x) / 3, from.y + (to.y - from.y) / 3, 0});
        add({from.x + (to.x - from.x) * 2 / 3, from.y + (to.y - from.y) * 2 / 3, 0});
        add(to);
    }
    record.point_count = int(record.xs.size());
    return true;
}
