#include "commands/create/KRVCreateLineOnRightAngleByMouseCommand.h"

#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVLineGeometry.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "view/KRVCursor.h"
#include "view/KRVSnapMark.h"

namespace {

// The element the view's highlight search last found under the mouse, when it is a straight
// edge of a shape a perpendicular may stand on.
std::optional<std::pair<KRVPoint, KRVPoint>> rightAnglePickedEdge(KRVDrawingView* view)
{
    const KRVSnapMark* mark = view ? view->snapMark() : nullptr;
    if (!mark)
        return std::nullopt;
    const KRVSnappedShape& element = mark->snappedStack().snappedShape1();
    const KRVShape* shape = element.object;
    if (!shape || element.objType != KRVSnappedTypeLine)
        return std::nullopt;
    if (!dynamic_cast<const KRVPolygon*>(shape) && !dynamic_cast<const KRVRectangle*>(shape) &&
        !dynamic_cast<const KRVSpline*>(shape))
        return std::nullopt;
    return std::pair{element.p[0], element.p[1]};
}

} // namespace

KRVCreateLineOnRightAngleByMouseCommand::KRVCreateLineOnRightAngleByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

void KRVCreateLineOnRightAngleByMouseCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    if (!event)
        return;
    // Copied now: every snap search of the loop empties the snapped stack.
    const std::optional<std::pair<KRVPoint, KRVPoint>> edge = rightAnglePickedEdge(view);
    if (!edge) {
        reportInStatusLine(view, KRVNoStraightEdgeUnderPointer);
        return;
    }
    const auto [a, b] = *edge;
    KRVCreationLoop loop(*this, view, KRVPolygon::className());
    const auto line = std::dynamic_pointer_cast<KRVPolygon>(loop.shape());
    if (!line)
        return;
    line->outLine()->appendPoint(a);
    line->outLine()->appendPoint(b);
    const auto follow = [&line, a = a, b = b](KRVPoint point) {
        line->outLine()->replacePointAtIndex(0, KRVPerpendicularPointToSegment(point, a, b));
        line->outLine()->replacePointAtIndex(1, point);
        line->makeRealBounds();
        line->didChangeBounds();
    };

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.mouseMoved = [&follow](const pf::Event&, KRVPoint point) { follow(point); };
    // The next press fixes the line where it is.
    hooks.leftMouseDown = [&follow](const pf::Event&, KRVPoint point) {
        follow(point);
        return KRVCreationLoop::Step::Finish;
    };
    // No key ends this tool: Return too goes to the keyboard focus.
    hooks.returnEnds = false;
    if (loop.run(hooks))
        loop.finish();
}
