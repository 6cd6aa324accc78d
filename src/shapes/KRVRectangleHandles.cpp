#include "shapes/KRVRectangle.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVPolygonGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "platform/EventPump.h"
#include "platform/GraphicsContext.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"

#include <climits>
#include <cmath>

namespace {

// The corner that stays where it is while a handle of the rectangle is dragged (p0 local
// bottom left, p1 top left, p2 top right, p3 bottom right).
KRVPoint rectangleFixedPointOfHandle(const KRVFourPoints& p, unsigned long nob)
{
    switch (nob) {
    case KRVNobMinXMaxY:
        return p[3];
    case KRVNobMaxXMaxY:
        return p[0];
    case KRVNobMinXMinY:
        return p[2];
    case KRVNobMaxXMinY:
        return p[1];
    case KRVNobMidXMaxY:
        return p[0];
    case KRVNobMinXMidY:
        return p[2];
    case KRVNobMaxXMidY:
        return p[0];
    case KRVNobMidXMinY:
        return p[2];
    default:
        return {};
    }
}

// The moved corner of an edge handle (5 to 8): the start of the edge handle's reference edge
// moved across it by the pointer's distance from that edge, negative when the pointer lies on
// the far side.
KRVPoint rectangleMovedPointOfEdgeHandle(const KRVFourPoints& p, unsigned long nob, double theta,
                                         KRVPoint pointer)
{
    KRVPoint first, second, start;
    double angle = theta;
    switch (nob) {
    case KRVNobMidXMaxY:
        first = p[3], second = p[0], start = p[3], angle = theta + 90;
        break;
    case KRVNobMinXMidY:
        first = p[2], second = p[3], start = p[3], angle = theta + 180;
        break;
    case KRVNobMaxXMidY:
        first = p[0], second = p[1], start = p[1], angle = theta;
        break;
    default: // KRVNobMidXMinY
        first = p[1], second = p[2], start = p[1], angle = theta + 270;
        break;
    }
    double distance = KRVDistanceFromPointToSegment(pointer, first, second);
    if (KRVOrientationOfPoints(first, second, pointer) > 0)
        distance = -distance;
    return KRVPointAtDistanceAndAngle(distance, KRVNormalizeAngle(angle), start);
}

} // namespace

void KRVRectangle::drawHandlesWithReal(double side)
{
    if (!visible() || shapeCondition() == KRVShapeConditionEditing)
        return;
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    context->saveGraphicsState();
    regularTransform().concat();
    drawHandlesInRect(KRVRectToNSRect(localRectangle()), KRVHandleColor(), side);
    context->restoreGraphicsState();
}

unsigned long KRVRectangle::nobAtInnerPoint(KRVPoint point, double side)
{
    const KRVPoint local = KRVTransformPoint(invertTransform(), point);
    return nobInRect(KRVRectToNSRect(localRectangle()), local, side);
}

QList<NSRect> KRVRectangle::addCursorRectWithReal(double side)
{
    const pf::AffineTransform transform = regularTransform();
    return addCursorRectInRect(KRVRectToNSRect(localRectangle()), side, &transform);
}

// Every pass sets the rectangle from the fixed corner and the moved one; setRectangle
// registers each change, and the pump keeps the whole drag in the undo group of the
// mouse-down, so the drag is one undo step. Like the base loop: without a section the pointer
// cannot be placed and the rectangle keeps its size until the button goes up; without a snap
// mark the pointer is taken as it is.
//
// With Shift a corner handle keeps the proportions of the rectangle at the start of the drag,
// measured in the rectangle's own frame (for an unturned rectangle exactly the section's x
// difference and the y it gives); a rectangle that started without width has no proportions
// to keep and follows the pointer. A handle number outside 1 to 8 does nothing.
void KRVRectangle::resizeByMouseDragged(const pf::Event&, unsigned long nob, KRVDrawingView& view)
{
    resizeRectangleByMouse(nob, view, {});
}

void KRVRectangle::resizeRectangleByMouse(
    unsigned long nob, KRVDrawingView& view,
    const std::function<void(KRVPoint fixed, KRVPoint moved)>& eachPass)
{
    if (nob < KRVNobMinXMaxY || nob > KRVNobMidXMinY)
        return;
    const double startWidth = m_rectangle.size.width;
    const double startHeight = m_rectangle.size.height;
    const double proportion = startHeight / startWidth;
    const bool keepsProportion = startWidth != 0 && std::isfinite(proportion);
    const KRVPoint fixed = rectangleFixedPointOfHandle(p(), nob);

    pf::EventPump& pump = pf::EventPump::shared();
    while (const std::optional<pf::Event> event =
               pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask)) {
        if (const std::optional<KRVPoint> tracked = trackedPointOfEvent(*event, view)) {
            const KRVPoint pointer = *tracked;

            const double theta = m_rotationAngle;
            KRVPoint moved = pointer;
            if (nob >= KRVNobMidXMaxY) {
                moved = rectangleMovedPointOfEdgeHandle(p(), nob, theta, pointer);
            } else if (event->isShiftDown() && keepsProportion) {
                // Local axes: u along the width, v along the height.
                const double a = KRVRadiansFromDegrees(theta);
                const double ux = std::cos(a), uy = std::sin(a);
                const double vx = -uy, vy = ux;
                const double dx = pointer.x - fixed.x, dy = pointer.y - fixed.y;
                const double alongWidth = dx * ux + dy * uy;
                double alongHeight = std::abs(alongWidth) * proportion;
                if (nob == KRVNobMinXMinY || nob == KRVNobMaxXMinY)
                    alongHeight = -alongHeight;
                moved = KRVMakePoint(fixed.x + alongWidth * ux + alongHeight * vx,
                                     fixed.y + alongWidth * uy + alongHeight * vy);
                if (theta == 0)
                    moved.x = pointer.x;
            }
            moved.z = 0;

            if (eachPass)
                eachPass(fixed, moved);
            if (theta == 0)
                setRectangle(KRVRectFromPoints(fixed, moved));
            else
                setRectangle(rectangleFromSPoint(fixed, moved, theta));
        }
        if (event->type == pf::EventType::LeftMouseUp)
            break;
    }
    makeRealBounds();
    view.eraseSnapMarkIfNeeded();
}

// The undo is registered only when something moved, and it puts back the rectangle, the angle
// and the four points as they were: undoing a move that broke the rectangle (3, the points
// moved, the fields not) gives back the very corners, and undoing a rebuild (1) the very
// fields, whatever the rebuild renumbered. A whole move is undone by the opposite move.
//
// Moved corners that still pass as a rectangle but leave no edge fit to be the base (two
// corners moved onto the other two) answer 3 too: the caller builds the replacement from the
// points.
long KRVRectangle::moveElementBySize(KRVSize delta, KRVRect rect)
{
    if (KRVContainsRect(rect, realBounds())) {
        registerUndo([back = KRVSize{-delta.width, -delta.height}](KRVShape& shape) {
            shape.moveBySize(back);
        });
        {
            const pf::UndoRegistrationPause pause(undoManager());
            moveBySize(delta);
        }
        return KRVMoveElementWhole;
    }

    KRVFourPoints moved = p();
    bool anyMoved = false;
    for (KRVPoint& point : moved) {
        if (KRVPointInRect(point, rect)) {
            point.x += delta.width;
            point.y += delta.height;
            anyMoved = true;
        }
    }
    if (!anyMoved)
        return KRVMoveElementNone;

    registerUndo([rectangle = m_rectangle, angle = m_rotationAngle, points = p()](KRVShape& shape) {
        static_cast<KRVRectangle&>(shape).restoreGeometry(rectangle, angle, points);
    });
    setP(moved);
    if (!KRVPointsFormRectangle(moved.data(), 4))
        return KRVMoveElementReplace;

    double degrees = 0;
    unsigned long rotationType = ULONG_MAX;
    const KRVRect rebuilt = rectangleFromPoints(moved, degrees, rotationType);
    if (rotationType == ULONG_MAX)
        return KRVMoveElementReplace;
    {
        const pf::UndoRegistrationPause pause(undoManager());
        setRotationAngle(degrees);
        setRectangle(rebuilt);
    }
    makeRealBounds();
    didChangeBounds();
    return KRVMoveElementPart;
}
