/*
 * Runs one creation in two phases: the view's own rubber-band tracking gives the axis, then a
 * KRVCreationLoop takes the rest, with the variable stage deciding what each mouse event means.
 * Moves preview the current stage, presses advance it, and the release after the last press ends
 * the loop. The rectangle has to be fixed before the angles are set, because transformPoint reads
 * the shape's size and turn. The rubber line must be hidden before loop.finish() is called.
 */
#include "commands/create/KRVCreateEllipseArcByMouseCommand.h"

#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/Alert.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVEllipseArc.h"
#include "view/KRVCursor.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// The margin round the rubber line's area, in display points.
constexpr double ellipseArcRubberMargin = 2;

NSPoint ellipseArcDisplayPoint(const KRVDrawingView& view, KRVPoint p)
{
    const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
    return section ? section->convertPointToDisplayFromInner(p) : NSPoint{p.x, p.y};
}

// The stages of the tool after the axis: the width, the start, the end, the last release.
enum class EllipseArcStage { width, start, end, release };

} // namespace

KRVCreateEllipseArcByMouseCommand::KRVCreateEllipseArcByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

std::optional<double> KRVCreateEllipseArcByMouseCommand::transformPoint(KRVPoint p, KRVPoint c,
                                                                        const KRVEllipseArc& shape)
{
    const double w = shape.rectWidth();
    const double h = shape.rectHeight();
    // Stretching a zero axis to the other would divide by zero.
    if (!(w > 0) || !(h > 0))
        return std::nullopt;
    // Turns the offset back into the ellipse's own axes; the shorter axis is then stretched to the
    // longer. With no turn, w = 200, h = 100 and p at (50, 50) from the centre, y becomes 100 and
    // the angle 63.4 degrees instead of 45.
    const double turn = -KRVRadiansFromDegrees(shape.rotationAngle());
    const double dx = p.x - c.x, dy = p.y - c.y;
    double x = dx * std::cos(turn) - dy * std::sin(turn);
    double y = dx * std::sin(turn) + dy * std::cos(turn);
    if (w > h)
        y *= w / h;
    else
        x *= h / w;
    return KRVAngleOfLine(KRVPoint{}, KRVPoint{x, y, 0});
}

void KRVCreateEllipseArcByMouseCommand::lineRubberBandToPoint(KRVPoint p, KRVDrawingView& view)
{
    view.setRubberBandEndPoint(ellipseArcDisplayPoint(view, p));
    const NSRect covered = KRVInsetDisplayRect(
        KRVNSRectFromPoints(view.rubberBandStartPoint(), view.rubberBandEndPoint()),
        -ellipseArcRubberMargin, -ellipseArcRubberMargin);
    // The area covered before is redrawn too, or the old line would stay on screen; m_oldRect may
    // therefore change only after this call.
    view.setNeedsDisplayInRect(KRVUnionOfDisplayRects(covered, m_oldRect));
    m_oldRect = covered;
}

void KRVCreateEllipseArcByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                             KRVDrawingView* view)
{
    if (!event)
        return;
    KRVCreationLoop loop(*this, view, KRVEllipseArc::className());
    const auto shape = std::dynamic_pointer_cast<KRVEllipseArc>(loop.shape());
    if (!shape)
        return;
    KRVPoint p0 = loop.pointOfEvent(*event);
    KRVPoint p1 = p0;
    bool unusedCopy = false;
    view->lineRubberBandFromStartPoint(p0, p1, true, unusedCopy);
    if (trackingCancelled())
        return;
    // Equal ends give the axis no direction, so this test has to come before the angle is taken.
    if (KRVEqualPoints(p0, p1)) {
        pf::beep();
        return;
    }
    const double axisAngle = KRVAngleOfLine(p0, p1);
    const KRVPoint centre = KRVMidPoint(p0, p1);
    loop.setStart(centre);
    shape->setRotationAngle(axisAngle);
    shape->setClockwise(false);

    const NSPoint centreShown = ellipseArcDisplayPoint(*view, centre);
    view->setIsRubberBandVisible(true);
    view->setIsRubberBandRect(false);
    view->setRubberBandStartPoint(centreShown);
    // Both ends lie on the centre, so the line has no length until the start stage moves its end.
    view->setRubberBandEndPoint(centreShown);
    KRVPoint last = p1;
    // While the creation still pauses undo registration: the view's rubber-band setters
    // register their own undo, which must not land on the document's stack.
    const auto hideRubberLine = [&] {
        view->setIsRubberBandVisible(false);
        view->setIsRubberBandRect(false);
        lineRubberBandToPoint(last, *view);
    };
    // Declared after the loop, so on an early return it runs before the loop is destroyed. It
    // reads last by reference and so uses the newest mouse point.
    auto hideOnEveryExit = qScopeGuard(hideRubberLine);

    // Only the mouse's distance from the centre counts, not its side. With the axis from (0, 0) to
    // (200, 0) and the mouse 50 from the centre, the corners span 200 by 100. The turn and the
    // rectangle are both taken from the same rectangleFromPoints call so that they fit each other.
    const auto ellipseFromMouse = [&](KRVPoint p) {
        const double d = KRVDistanceBetweenPoints(centre, p);
        const double above = KRVNormalizeAngle(axisAngle + 90);
        const double below = KRVNormalizeAngle(axisAngle - 90);
        const KRVFourPoints corners{
            KRVPointAtDistanceAndAngle(d, above, p0), KRVPointAtDistanceAndAngle(d, above, p1),
            KRVPointAtDistanceAndAngle(d, below, p1), KRVPointAtDistanceAndAngle(d, below, p0)};
        double degrees = 0;
        unsigned long rotationType = 0;
        const KRVRect rectangle = KRVRectangle::rectangleFromPoints(corners, degrees, rotationType);
        shape->setRotationAngle(degrees);
        shape->setRectangle(rectangle);
        KRVCreationLoop::refreshShape(*shape);
    };
    const auto setAngle = [&](KRVPoint p, bool start) {
        const std::optional<double> angle = transformPoint(p, centre, *shape);
        if (!angle)
            return;
        if (start)
            shape->setStartAngle(*angle);
        else
            shape->setEndAngle(*angle);
        KRVCreationLoop::refreshShape(*shape);
    };

    EllipseArcStage stage = EllipseArcStage::width;
    bool zeroAxis = false;
    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint p) {
        last = p;
        switch (stage) {
        case EllipseArcStage::width:
            ellipseFromMouse(p);
            break;
        case EllipseArcStage::start:
            lineRubberBandToPoint(p, *view);
            break;
        case EllipseArcStage::end:
            lineRubberBandToPoint(p, *view);
            setAngle(p, false);
            break;
        case EllipseArcStage::release:
            break;
        }
    };
    hooks.leftMouseDown = [&](const pf::Event&, KRVPoint p) {
        last = p;
        switch (stage) {
        case EllipseArcStage::width:
            // The press may lie apart from the last move, so the ellipse is laid out again before
            // its size is judged. A zero axis ends the loop here, since transformPoint would give
            // the later stages no angle.
            ellipseFromMouse(p);
            if (KRVEqualPoints(centre, p) || !(shape->rectWidth() > 0) ||
                !(shape->rectHeight() > 0)) {
                zeroAxis = true;
                return KRVCreationLoop::Step::Finish;
            }
            stage = EllipseArcStage::start;
            break;
        case EllipseArcStage::start:
            setAngle(p, true);
            stage = EllipseArcStage::end;
            break;
        case EllipseArcStage::end:
        case EllipseArcStage::release:
            stage = EllipseArcStage::release;
            break;
        }
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint p) {
        last = p;
        // The releases of the presses that fixed the width and the start arrive here too and must
        // not end the loop.
        return stage == EllipseArcStage::release ? KRVCreationLoop::Step::Finish
                                                 : KRVCreationLoop::Step::Continue;
    };
    // Return does not end this tool: every key goes to the keyboard focus.
    hooks.returnEnds = false;
    if (!loop.run(hooks))
        return;
    if (zeroAxis) {
        pf::beep();
        return;
    }
    // The end angle is taken once more because moves in the release stage update last but not the
    // shape.
    setAngle(last, false);
    // Without this the guard would hide the line a second time, after finish().
    hideOnEveryExit.dismiss();
    hideRubberLine();
    loop.finish();
}
