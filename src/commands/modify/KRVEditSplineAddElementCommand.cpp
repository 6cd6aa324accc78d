#include "commands/modify/KRVEditSplineAddElementCommand.h"

#include "commands/modify/KRVEditedShapeClicks.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVElementRecord.h"
#include "platform/KeyValueCoding.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVSpline.h"

namespace {

// The hit test samples a segment in steps of this parameter; its record names the start of
// the step under the click.
constexpr double splineSamplingStep = 0.01;

} // namespace

void KRVEditSplineAddElementCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView* view)
{
    const auto spline = std::dynamic_pointer_cast<KRVSpline>(view ? view->editingShape() : nullptr);
    if (!spline)
        return;
    spline->clearSelectedIndexes();
    KRVAddElementsByClicks(*this, *view, [this, view](const QVariantMap& record, KRVPoint point) {
        return addAnchorUnderPoint(record, view, point);
    });
}

bool KRVEditSplineAddElementCommand::addAnchorUnderPoint(const QVariantMap& record, KRVDrawingView*,
                                                         KRVPoint)
{
    const auto spline = pf::objectFromVariant<KRVSpline>(record.value(KRVElementObjectKey));
    const auto curve = pf::objectFromVariant<KRVCurves>(record.value(KRVElementSubObjectKey));
    if (!spline || !curve)
        return false;
    const unsigned long start = record.value(KRVElementStartIndexKey).toULongLong();
    const unsigned long end = record.value(KRVElementEndIndexKey).toULongLong();
    const double t = double(record.value(KRVElementRatioKey).toFloat()) + splineSamplingStep / 2;
    const std::shared_ptr<KRVAnchor> anchor =
        curve->divideAnchorBetween(curve->anchorAtIndex(start), curve->anchorAtIndex(end), t);
    if (!anchor)
        return false;
    curve->insertAnchor(anchor, end);
    spline->didChange();
    return true;
}
