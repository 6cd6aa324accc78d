/*
 * Turns a drag between two points into two offsets and a distance, kept in the shared command view
 * controller under the keys "deltaX", "deltaY" and "distance". The command itself holds no state,
 * so its getters read whatever was last stored there, by a drag or otherwise. The values go to
 * zero when the tool is chosen and when a drag starts, and get real numbers only once the drag has
 * ended without being cancelled.
 */
#include "commands/core/KRVMeasurementCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "geometry/KRVPointGeometry.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVSnapMark.h"

#include <cmath>

namespace {

KRVCommandViewController& measurementValues()
{
    return KRVCommandViewController::sharedCommandViewController();
}

} // namespace

double KRVMeasurementCommand::deltaX() const
{
    return measurementValues().doubleForKey(QStringLiteral("deltaX"));
}

void KRVMeasurementCommand::setDeltaX(double value)
{
    measurementValues().setDouble(value, QStringLiteral("deltaX"));
}

double KRVMeasurementCommand::deltaY() const
{
    return measurementValues().doubleForKey(QStringLiteral("deltaY"));
}

void KRVMeasurementCommand::setDeltaY(double value)
{
    measurementValues().setDouble(value, QStringLiteral("deltaY"));
}

double KRVMeasurementCommand::distance() const
{
    return measurementValues().doubleForKey(QStringLiteral("distance"));
}

void KRVMeasurementCommand::setDistance(double value)
{
    measurementValues().setDouble(value, QStringLiteral("distance"));
}

void KRVMeasurementCommand::willBecomeCurrentCommandAtView(KRVDrawingView*)
{
    setValueFromStartPoint(KRVPoint(), KRVPoint());
}

// Absolute differences make the result the same whichever end the drag began at. From (10, 40) to
// (40, 0), with no difference in depth, it stores 30, 40 and a distance of 50.
void KRVMeasurementCommand::setValueFromStartPoint(KRVPoint start, KRVPoint end)
{
    setDeltaX(std::abs(start.x - end.x));
    setDeltaY(std::abs(start.y - end.y));
    setDistance(KRVDistanceBetweenPoints(start, end));
}

void KRVMeasurementCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                 KRVDrawingView* view)
{
    // Cleared before the checks below, so a missing event or section, or a cancelled drag, leaves
    // zeros and not the previous measurement.
    setValueFromStartPoint(KRVPoint(), KRVPoint());
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!event || !section)
        return;
    // The press goes from window to view coordinates and then to the section's inner ones;
    // snapping and measuring both work in the inner ones.
    const NSPoint shown = view->convertPointFromWindow(event->locationInWindow);
    KRVPoint start = section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    if (KRVSnapMark* mark = view->snapMark())
        start = mark->snappedPointAtPoint(start, *view);
    KRVPoint end;
    bool copy = false;
    // The call tracks the drag and gives back the other end through its reference argument, so the
    // end point means nothing before it returns.
    view->lineRubberBandFromStartPoint(start, end, true, copy);
    if (trackingCancelled())
        return;
    setValueFromStartPoint(start, end);
}
