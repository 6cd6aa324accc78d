#include "commands/modify/KRVJoinLinesByMouseClickCommand.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "commands/modify/KRVMeetingLines.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVLineGeometry.h"
#include "platform/Alert.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVCursor.h"
#include "view/KRVSnapMark.h"

namespace {

// The shape and segment the view's highlight search last left on the snapped stack.
struct JoinPick {
    std::shared_ptr<KRVShape> shape;
    KRVPoint start;
    KRVPoint end;
};

std::optional<JoinPick> joinPickedSegment(const KRVDrawingView& view)
{
    const KRVSnapMark* mark = view.snapMark();
    const KRVSnappedShape* element = mark ? &mark->snappedStack().snappedShape1() : nullptr;
    const auto shape =
        element && element->object
            ? std::static_pointer_cast<KRVShape>(element->object->weak_from_this().lock())
            : nullptr;
    if (!shape)
        return std::nullopt;
    return JoinPick{shape, element->p[0], element->p[1]};
}

bool joinEditable(const KRVShape& shape)
{
    const std::shared_ptr<KRVLayerItem> layer = shape.layerItem();
    return layer && layer->isEditable();
}

// The end of the line at that point (one of the picked segment's ends) moved to the crossing.
void joinMoveEnd(KRVPolygon& line, KRVPoint end, KRVPoint crossing)
{
    const unsigned long index = line.outLine()->indexOfPoint(end);
    if (index < line.outLine()->count())
        KRVMoveLinePoint(line, index, crossing);
}

} // namespace

KRVJoinLinesByMouseClickCommand::KRVJoinLinesByMouseClickCommand()
{
    setCommandCursor(KRVCursor::pointedHandCursor());
}

KRVJoinLinesByMouseClickCommand::~KRVJoinLinesByMouseClickCommand() = default;

KRVPoint KRVJoinLinesByMouseClickCommand::nearPointAtBase(KRVPoint base, KRVPoint judgePoint,
                                                          KRVPoint point1, KRVPoint point2)
{
    return KRVDotProductOfPoints(base, judgePoint, point1) > 0 ? point1 : point2;
}

KRVPoint KRVJoinLinesByMouseClickCommand::nearPointAtBase(KRVPoint base, KRVPoint point1,
                                                          KRVPoint point2)
{
    return KRVDistanceBetweenPoints(point1, base) < KRVDistanceBetweenPoints(point2, base) ? point1
                                                                                           : point2;
}

QMenu* KRVJoinLinesByMouseClickCommand::commandContextMenu(KRVDrawingView*)
{
    if (m_contextMenu.get() || !KRVCanMakeMenus())
        return m_contextMenu.get();
    auto* menu = new QMenu(QStringLiteral("joinLinesByMouseClickMenu"));
    KRVAddToolContextMenuItem(*menu, QStringLiteral("TtypeCross"), [this] { TtypeCross(); });
    m_contextMenu.reset(menu);
    return menu;
}

void KRVJoinLinesByMouseClickCommand::TtypeCross()
{
    m_isTtypeCross = true;
    setStopAction(true);
}

void KRVJoinLinesByMouseClickCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                           KRVDrawingView* view)
{
    m_isTtypeCross = false;
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!event || !section)
        return;
    const std::optional<JoinPick> first = joinPickedSegment(*view);
    if (!first) {
        reportInStatusLine(view, QStringLiteral("No line under the pointer."));
        return;
    }
    const NSPoint shown = view->convertPointFromWindow(event->locationInWindow);
    const KRVPoint pressed =
        section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    KRVPoint start = pressed;
    KRVPoint released = pressed;
    bool copy = false;
    view->lineRubberBandFromStartPoint(start, released, false, copy);
    if (trackingCancelled())
        return;
    // The band left the element under its end in the snapped stack.
    const std::optional<JoinPick> second = joinPickedSegment(*view);
    if (!second) {
        reportInStatusLine(view, QStringLiteral("No line where the drag ended."));
        return;
    }
    if (!joinEditable(*first->shape) || !joinEditable(*second->shape)) {
        pf::beep();
        return;
    }
    const std::shared_ptr<KRVPolygon> lineA = KRVLineOf(first->shape);
    const bool secondFits = KRVIsExactly<KRVPolygon>(second->shape.get()) ||
                            KRVIsExactly<KRVRectangle>(second->shape.get());
    if (!lineA || !secondFits) {
        pf::beep();
        return;
    }
    const KRVPoint a0 = first->start, a1 = first->end, b0 = second->start, b1 = second->end;
    const std::optional<KRVPoint> crossing = KRVLineCrossing(a0, a1, b0, b1);
    if (!crossing)
        return;
    const KRVPoint x = *crossing;
    const int state = KRVCrossStateOfSegments(a0, a1, b0, b1);
    const std::shared_ptr<KRVPolygon> lineB = KRVLineOf(second->shape);
    // A line that stops short of the other's line (or touches it) grows by its near end; one
    // that crosses it loses the part on the side clicked. So an end already at the crossing
    // stays, and no line shrinks to nothing: moving B's end nearer the release instead, when B
    // stops short, would fold B onto the crossing or into the gap before it.
    const KRVPoint endOfA =
        !lineB || state & 1 ? nearPointAtBase(x, a0, a1) : nearPointAtBase(x, pressed, a0, a1);
    std::optional<KRVPoint> endOfB;
    if (lineB && !m_isTtypeCross)
        endOfB = state & 2 ? nearPointAtBase(x, b0, b1) : nearPointAtBase(x, released, b0, b1);
    joinMoveEnd(*lineA, endOfA, x);
    if (endOfB)
        joinMoveEnd(*lineB, *endOfB, x);
}
