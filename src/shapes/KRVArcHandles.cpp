#include "shapes/KRVArc.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/EventPump.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"

#include <array>

namespace {

// The handle points in handle order 1 to 4, which is also the order of the hit test.
std::array<KRVPoint, 4> arcHandlePoints(const KRVArc& arc)
{
    return {arc.centerOPoint(), arc.startOPoint(), arc.endOPoint(), arc.middleOPoint()};
}

} // namespace

void KRVArc::drawHandlesWithReal(double side)
{
    if (!visible() || shapeCondition() == KRVShapeConditionEditing)
        return;
    KRVHandleColor().setFill();
    for (const KRVPoint& p : arcHandlePoints(*this))
        pf::BezierPath::fillRect(
            KRVQRectF(KRVSquareNSRectAroundPoint(KRVPointToNSPoint(p), static_cast<float>(side))));
}

unsigned long KRVArc::nobAtInnerPoint(KRVPoint point, double side)
{
    const KRVRect square = KRVSquareRectAroundPoint(point, side);
    const std::array<KRVPoint, 4> points = arcHandlePoints(*this);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (KRVPointInRect(points[i], square))
            return i + 1;
    }
    return KRVNobNone;
}

QList<NSRect> KRVArc::addCursorRectWithReal(double side)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    QList<NSRect> rects;
    for (const KRVPoint& p : arcHandlePoints(*this))
        rects.append(section
                         ? section->convertRectToDisplayFromInner(KRVSquareRectAroundPoint(p, side))
                         : NSRect{});
    return rects;
}

// The middle point, the direction from it to the centre, the radius and the two directions
// are taken once when the drag starts. The middle handle places both ends from the directions
// at the start: read back from the points, they would be lost for good once a step had
// collapsed the arc onto its centre, and the arc would come back as a full circle.
//
// Every step goes through the undoable setters, and the pump keeps the whole drag in the undo
// group of the mouse-down, so the drag is one undo step. Without a section the pointer cannot
// be placed and the arc stays as it is until the button goes up.
void KRVArc::resizeByMouseDragged(const pf::Event&, unsigned long nob, KRVDrawingView& view)
{
    const KRVPoint m0 = middleOPoint();
    const double theta = KRVAngleOfLine(m0, centerOPoint());
    const double r0 = radius();
    const double s0 = startAngle();
    const double e0 = endAngle();

    pf::EventPump& pump = pf::EventPump::shared();
    while (const std::optional<pf::Event> event =
               pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask)) {
        if (const std::optional<KRVPoint> tracked = trackedPointOfEvent(*event, view)) {
            const KRVPoint p = *tracked;
            const KRVPoint centre = centerOPoint();
            switch (nob) {
            case nobCenter:
                setCenterOPoint(
                    KRVPointAtDistanceAndAngle(KRVDistanceBetweenPoints(m0, p), theta, m0));
                break;
            case nobStart:
                setStartOPoint(KRVPointAtDistanceAndAngle(r0, KRVAngleOfLine(centre, p), centre));
                break;
            case nobEnd:
                setEndOPoint(KRVPointAtDistanceAndAngle(r0, KRVAngleOfLine(centre, p), centre));
                break;
            case nobMiddle: {
                const double r = KRVDistanceBetweenPoints(centre, p);
                setStartOPoint(KRVPointAtDistanceAndAngle(r, s0, centre));
                setEndOPoint(KRVPointAtDistanceAndAngle(r, e0, centre));
                break;
            }
            default:
                break;
            }
            makeRealBounds();
            didChangeBounds();
        }
        if (event->type == pf::EventType::LeftMouseUp)
            break;
    }
    view.eraseSnapMarkIfNeeded();
}
