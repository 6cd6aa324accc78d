/*
 * Builds an angle dimension from two edges picked in one drag, then lets the mouse lay it out. The
 * action copies the snapped edge at the press and again where the band ends, and passes them to
 * setLine1 and then setLine2, which needs the first edge already stored. setLine2 finds the centre
 * and takes one of two ways of choosing the arms; both end in setAngleValueCommonTail. What that
 * leaves in the centre, arm points and angles is all setObjectValue reads when the creation loop
 * reports a mouse point.
 */
#include "commands/create/KRVCreateAngleDimensionByMouseCommand.h"

#include "annotations/KRVAngleDimension.h"
#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVCursor.h"
#include "view/KRVSnapMark.h"

#include <cmath>
#include <optional>
#include <utility>

namespace {

// The straight edge the view's snapping last recorded, copied: every snap search empties
// the snapped stack.
std::optional<KRVSnappedShape> angleDimensionPickedEdge(KRVDrawingView* view)
{
    const KRVSnapMark* mark = view ? view->snapMark() : nullptr;
    if (!mark)
        return std::nullopt;
    const KRVSnappedShape& element = mark->snappedStack().snappedShape1();
    if (!element.object || element.objType != KRVSnappedTypeLine)
        return std::nullopt;
    return element;
}

} // namespace

KRVCreateAngleDimensionByMouseCommand::KRVCreateAngleDimensionByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

// Only stores: which end of this edge becomes the arm depends on the crossing, unknown until
// setLine2. The pick is kept for that choice. The record's type is not checked here, so the caller
// passes a straight edge.
void KRVCreateAngleDimensionByMouseCommand::setLine1(KRVPoint pick, const KRVSnappedShape& picked)
{
    m_point1s = picked.p[0];
    m_point1e = picked.p[1];
    m_point1o = pick;
}

bool KRVCreateAngleDimensionByMouseCommand::setLine2(KRVPoint pick, const KRVSnappedShape& picked)
{
    if (!picked.object || picked.objType != KRVSnappedTypeLine)
        return false;
    const KRVPoint start = picked.p[0];
    const KRVPoint end = picked.p[1];
    // The first crossing exists only where the edges themselves meet, the second also where their
    // extensions do. Edges (0, 0)-(10, 0) and (5, -5)-(5, 5) meet at (5, 0); with (20, 5)-(20, 15)
    // as the second edge only the lines meet, at (20, 0).
    const KRVPoint crossing = KRVCrossPointOfSegments(m_point1s, m_point1e, start, end);
    const KRVPoint lineCrossing = KRVCrossPointOfLines(m_point1s, m_point1e, start, end);
    // Parallel edges have no centre: nothing of this pick is kept, so no dimension can be
    // made from the fields of an earlier one.
    if (KRVEqualPoints(crossing, KRVNoPoint) && KRVEqualPoints(lineCrossing, KRVNoPoint))
        return false;
    m_point2s = start;
    m_point2e = end;
    // A real meeting goes first: either side of the centre may then hold an arm, so the picks must
    // decide. When only the extensions meet, distance from the centre decides and the picks are
    // not used.
    if (!KRVEqualPoints(crossing, KRVNoPoint)) {
        m_center = crossing;
        setAngleValueInternalCrossPoint(pick);
    } else {
        m_center = lineCrossing;
        setAngleValueExtendCrossPoint();
    }
    return true;
}

void KRVCreateAngleDimensionByMouseCommand::setAngleValueInternalCrossPoint(KRVPoint pick2)
{
    // Each arm is the end on the side of the centre where its edge was picked.
    if (!(KRVDotProductOfPoints(m_center, m_point1e, m_point1o) > 0))
        std::swap(m_point1s, m_point1e);
    // With the centre at (5, 0), edge (0, 0)-(10, 0) and a pick at (2, 0), the product is 5 × -3 =
    // -15, so the ends swap and the arm is (0, 0). A product of zero swaps too: in an L whose
    // corner is the edge's end, this takes the other end instead of an arm of no length.
    m_point1 = m_point1e;
    if (!(KRVDotProductOfPoints(m_center, m_point2e, pick2) > 0))
        std::swap(m_point2s, m_point2e);
    m_point2 = m_point2e;
    setAngleValueCommonTail();
}

void KRVCreateAngleDimensionByMouseCommand::setAngleValueExtendCrossPoint()
{
    // The end farther from the crossing (on a tie the former start).
    if (!(KRVDistanceBetweenPoints(m_center, m_point1s) <
          KRVDistanceBetweenPoints(m_center, m_point1e)))
        std::swap(m_point1s, m_point1e);
    // For the centre (20, 0) and edge (0, 0)-(10, 0) the distances are 20 and 10, so the ends swap
    // and the arm is (0, 0).
    m_point1 = m_point1e;
    if (!(KRVDistanceBetweenPoints(m_center, m_point2s) <
          KRVDistanceBetweenPoints(m_center, m_point2e)))
        std::swap(m_point2s, m_point2e);
    m_point2 = m_point2e;
    setAngleValueCommonTail();
}

void KRVCreateAngleDimensionByMouseCommand::setAngleValueCommonTail()
{
    // The sweep runs counter-clockwise from point 1.
    if (KRVOrientationOfPoints(m_center, m_point1, m_point2) == -1)
        std::swap(m_point1, m_point2);
    // Read after the swap, so that it belongs to the arm the sweep starts from. For directions 350
    // and 10 the difference is 340, which becomes a sweep of 20 from 350 across zero.
    m_startAngle = KRVAngleOfLine(m_center, m_point1);
    const double w = std::abs(m_startAngle - KRVAngleOfLine(m_center, m_point2));
    m_angle = w > 180 ? 360 - w : w;
}

void KRVCreateAngleDimensionByMouseCommand::setObjectValue(KRVAngleDimension& dimension,
                                                           KRVPoint cursor) const
{
    dimension.setCenterOPoint(m_center);
    dimension.setRadius(KRVDistanceBetweenPoints(m_center, cursor));
    // The cursor must lie counter-clockwise of the first arm and clockwise of the second; one test
    // alone would accept a whole half-plane. A cursor exactly on an arm's line counts as outside.
    const bool inside = KRVOrientationOfPoints(m_center, m_point1, cursor) == 1 &&
                        KRVOrientationOfPoints(m_center, m_point2, cursor) == -1;
    if (inside) {
        dimension.setStartAngle(m_startAngle);
        dimension.setAngle(m_angle);
    } else {
        // A start of 30 with an angle of 60 gives 30 and 60 inside, but 90 and 300 outside, so the
        // outer sweep ends where the inner one begins.
        dimension.setStartAngle(m_startAngle + m_angle);
        dimension.setAngle(360 - m_angle);
    }
}

void KRVCreateAngleDimensionByMouseCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!event || !section)
        return;
    const NSPoint shown = view->convertPointFromWindow(event->locationInWindow);
    KRVPoint start = section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    const std::optional<KRVSnappedShape> first = angleDimensionPickedEdge(view);
    if (!first) {
        reportInStatusLine(view, KRVNoStraightEdgeUnderPointer);
        return;
    }
    setLine1(start, *first);
    view->setHighlightPath(std::nullopt);
    KRVPoint end;
    bool copy = false;
    view->lineRubberBandFromStartPoint(start, end, false, copy);
    // A cancelled band leaves before the second edge is read and before the creation loop exists.
    if (trackingCancelled())
        return;
    const std::optional<KRVSnappedShape> second = angleDimensionPickedEdge(view);
    if (!second) {
        reportInStatusLine(view, QStringLiteral("No straight edge where the drag ended."));
        return;
    }
    if (!setLine2(end, *second)) {
        reportInStatusLine(view, QStringLiteral("The two edges are parallel: they make no angle."));
        return;
    }

    // Made only after both edges are accepted, so a missing or parallel edge returns without a
    // shape having been asked for.
    KRVCreationLoop loop(*this, view, KRVAngleDimension::className());
    const auto dimension = std::dynamic_pointer_cast<KRVAngleDimension>(loop.shape());
    if (!dimension)
        return;
    const auto layOut = [&](KRVPoint cursor) {
        setObjectValue(*dimension, cursor);
        KRVCreationLoop::refreshShape(*dimension);
    };
    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.returnEnds = false;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint point) { layOut(point); };
    // The release of the click after the band fixes the dimension.
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint point) {
        layOut(point);
        return Step::Finish;
    };
    if (loop.run(hooks))
        loop.finish();
}
