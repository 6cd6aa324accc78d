/*
 * Runs a three-click tool whose steps derived tools can replace. The press that starts it gives
 * point 0, the second press gives point 1 and lets takeSecondPoint settle what is measured, and
 * from then on each mouse point goes to setObjectValue for layout until the third release. The
 * points and angle live in members shared with the derived tools, so the steps must run in that
 * order.
 */
#include "commands/create/KRVCreateStraightDimensionByMouseCommand.h"

#include "annotations/KRVStraightDimension.h"
#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "view/KRVCursor.h"

#include <cmath>

KRVCreateStraightDimensionByMouseCommand::KRVCreateStraightDimensionByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

void KRVCreateStraightDimensionByMouseCommand::takeStart(KRVCreationLoop& loop,
                                                         const pf::Event& press)
{
    m_point0 = loop.pointOfEvent(press);
}

quint64 KRVCreateStraightDimensionByMouseCommand::unsnappingKeys() const
{
    return pf::ControlKeyMask;
}

// The distance is set once here; setObjectValue later changes just the points and the angle.
void KRVCreateStraightDimensionByMouseCommand::takeSecondPoint(KRVStraightDimension& dimension)
{
    m_angle = KRVAngleOfLine(m_point0, m_point1);
    dimension.setDistance(KRVDistanceBetweenPoints(m_point0, m_point1));
}

double KRVCreateStraightDimensionByMouseCommand::swappedAngle() const
{
    return KRVNormalizeAngle(m_angle + 180);
}

// The layout keeps the dimension line on the clockwise side of its own point 0 → point 1, which is
// why the points swap for a cursor on the other side. With points (0, 0) and (100, 0), a cursor at
// (50, -30) sets the flag and gives point 2 (0, -30); at (50, 30) the points swap, the angle is
// 180 and point 2 is (100, 30).
void KRVCreateStraightDimensionByMouseCommand::setObjectValue(KRVStraightDimension& dimension,
                                                              KRVPoint cursor, bool flag)
{
    const double d = KRVDistanceFromPointToLine(cursor, m_point0, m_point1);
    if (flag) {
        dimension.setPoint0(m_point0);
        dimension.setPoint1(m_point1);
        dimension.setAngle(m_angle);
    } else {
        dimension.setPoint0(m_point1);
        dimension.setPoint1(m_point0);
        dimension.setAngle(swappedAngle());
    }
    dimension.setPoint2(
        KRVPointAtDistanceAndAngle(std::abs(d), dimension.angle() - 90, dimension.point0()));
}

void KRVCreateStraightDimensionByMouseCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    if (!event)
        return;
    if (!pickBeforeCreating(view)) {
        reportInStatusLine(view, KRVNoStraightEdgeUnderPointer);
        return;
    }
    KRVCreationLoop loop(*this, view, KRVStraightDimension::className());
    const auto dimension = std::dynamic_pointer_cast<KRVStraightDimension>(loop.shape());
    if (!dimension)
        return;
    dimension->setVisible(false);
    takeStart(loop, *event);
    // Whether the cursor lies on the clockwise side of point 0 → point 1.
    const auto clockwiseSide = [this](KRVPoint cursor) {
        // Any other result, such as for a cursor on the line itself, leads to the swapped layout.
        return KRVOrientationOfPoints(m_point0, m_point1, cursor) == -1;
    };
    const auto layOut = [&](KRVPoint cursor) {
        setObjectValue(*dimension, cursor, clockwiseSide(cursor));
        KRVCreationLoop::refreshShape(*dimension);
    };

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.returnEnds = false;
    hooks.unsnappingKeys = unsnappingKeys();
    hooks.leftMouseDown = [&](const pf::Event&, KRVPoint point) {
        if (loop.clickCount() == 2) {
            // The click may come without a mouse move before it, so the overridable step runs for
            // this point first; takeSecondPoint then needs both points in place.
            followBeforeSecondClick(point);
            m_point1 = point;
            takeSecondPoint(*dimension);
        }
        return Step::Continue;
    };
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint point) {
        if (loop.clickCount() < 2) {
            followBeforeSecondClick(point);
            return;
        }
        dimension->setVisible(true);
        layOut(point);
    };
    // The release of the third click places the line.
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint point) {
        if (loop.clickCount() < 3)
            return Step::Continue;
        // Placed without a move after the second click it was never shown: it must not join
        // the sheet unseen.
        dimension->setVisible(true);
        layOut(point);
        return Step::Finish;
    };
    if (loop.run(hooks))
        loop.finish();
}
