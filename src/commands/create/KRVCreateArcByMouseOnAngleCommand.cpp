/*
 * Creates an arc in three clicks: centre, start and the release that ends the sweep. The hooks
 * share a click counter, and each mouse move adds its turn from the previous point to m_angle.
 * setValueToNewObject uses only the sign of that sum, to decide which end of the arc follows the
 * mouse.
 */
#include "commands/create/KRVCreateArcByMouseOnAngleCommand.h"

#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVArc.h"
#include "view/KRVCursor.h"

KRVCreateArcByMouseOnAngleCommand::KRVCreateArcByMouseOnAngleCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

void KRVCreateArcByMouseOnAngleCommand::setValueToNewObject(KRVArc& arc, KRVPoint p) const
{
    const KRVPoint onCircle =
        KRVPointAtDistanceAndAngle(m_radius, KRVAngleOfLine(m_center, p), m_center);
    // The arc is always clockwise, so a counter-clockwise sweep is drawn by exchanging its ends:
    // it then runs from the mouse back to the start.
    arc.setStartOPoint(m_angle > 0 ? onCircle : m_startPoint);
    arc.setEndOPoint(m_angle > 0 ? m_startPoint : onCircle);
}

double KRVCreateArcByMouseOnAngleCommand::angleFromCenter(KRVPoint c, KRVPoint s, KRVPoint e)
{
    // From direction 10 to 350 the normalized difference is 340 and the turn is clockwise, so the
    // result is -20; from 350 to 10 it is 20.
    const double a = KRVNormalizeAngle(KRVAngleOfLine(c, e) - KRVAngleOfLine(c, s));
    if (KRVEqualDoubles(a, 0) || KRVOrientationOfPoints(c, s, e) == 1)
        return a;
    return -(360 - a);
}

double KRVCreateArcByMouseOnAngleCommand::correnctAngle(double degrees)
{
    // One correction is enough while the old sum is within 360 either way and a step turns at most
    // 180. A sum of 365 becomes 5 and keeps its sign.
    if (degrees > 360)
        degrees -= 360;
    if (degrees < -360)
        degrees += 360;
    return degrees;
}

void KRVCreateArcByMouseOnAngleCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                             KRVDrawingView* view)
{
    if (!event)
        return;
    KRVCreationLoop loop(*this, view, KRVArc::className());
    const auto arc = std::dynamic_pointer_cast<KRVArc>(loop.shape());
    if (!arc)
        return;
    m_angle = 0;
    m_center = loop.pointOfEvent(*event);
    loop.setStart(m_center);
    m_startPoint = m_curPoint = m_center;
    m_radius = 0;
    arc->setCenterOPoint(m_center);
    arc->setClockwise(true);
    // The press that started the tool is the first click.
    int clicks = 1;
    const auto follow = [&](KRVPoint p) {
        setValueToNewObject(*arc, p);
        KRVCreationLoop::refreshShape(*arc);
    };

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint p) {
        if (clicks <= 1)
            return;
        // The turn is added before follow reads its sign, and m_curPoint moves on last, so the
        // next turn starts from this point.
        m_angle = correnctAngle(m_angle + angleFromCenter(m_center, m_curPoint, p));
        follow(p);
        m_curPoint = p;
    };
    hooks.leftMouseDown = [&](const pf::Event&, KRVPoint p) {
        if (clicks == 1) {
            m_curPoint = m_startPoint = p;
            m_radius = KRVDistanceBetweenPoints(m_center, p);
        }
        ++clicks;
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint p) {
        // The releases of the centre and start clicks pass; the third click's release ends the
        // arc.
        if (clicks <= 2)
            return KRVCreationLoop::Step::Continue;
        follow(p);
        return KRVCreationLoop::Step::Finish;
    };
    // Return does not end this tool: every key goes to the keyboard focus.
    hooks.returnEnds = false;
    if (loop.run(hooks))
        loop.finish();
}
