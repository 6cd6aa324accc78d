/*
 * Fills SXF records from a spline's curves, either as one spline record or as a composite curve
 * with its element. The curve writes its own points into the record, and a missing curve gives
 * false or nothing. The two composite curve methods choose the curve by the same count, so a head
 * and its element match only when both get the same one.
 */
#include "shapes/KRVSpline.h"

#include "curves/KRVCurves.h"
#include "exchange/sxf/export/SXFExportFields.h"

namespace {

// The outline for -1, hole `count` for 0 and up; none past the holes.
std::shared_ptr<KRVCurves> curveOfCurve(const KRVSpline& spline, long count)
{
    if (count == -1)
        return spline.outCurve();
    if (count < 0 || !spline.hasInside())
        return nullptr;
    const KRVCurvesArray& holes = spline.insideCurves();
    // With two holes, count 1 gives the second and count 2 gives null, which callers take as the
    // end or a failure.
    return std::size_t(count) < holes.size() ? holes[std::size_t(count)] : nullptr;
}

} // namespace

// Holes are not written here: the file carries them only as the curves of a filled spline.
bool KRVSpline::archiveSplineToSXFStruct(Spline_StructDF& record, KRVGeneralManager& general) const
{
    const std::shared_ptr<KRVCurves> curve = outCurve();
    if (!curve || !curve->archiveCompositeCurveElementToSXFStruct(record, general))
        return false;
    // Reached only when the curve has written its part.
    archiveToSXFStruct(record, general);
    return true;
}

bool KRVSpline::archiveCompositeCurve(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                                      long count) const
{
    const std::shared_ptr<KRVCurves> curve = curveOfCurve(*this, count);
    if (!curve)
        return false;
    SXFFillCurveRecord(record, general, curve->strokeColor(), curve->dashItem().get(),
                       curve->lineWidthItem().get(), curve->canDrawStroke());
    return true;
}

std::optional<sxf::Feature> KRVSpline::compositeCurveElement(long count, KRVGeneralManager& general)
{
    const std::shared_ptr<KRVCurves> curve = curveOfCurve(*this, count);
    Spline_StructDF record{};
    if (!curve || !curve->archiveCompositeCurveElementToSXFStruct(record, general))
        return std::nullopt;
    return sxf::Feature{"SPLINE", std::move(record)};
}
