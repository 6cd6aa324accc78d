#include "commands/create/KRVCreateArcByMouseThreePointsCommand.h"

#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVCircleGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/Alert.h"
#include "shapes/KRVArc.h"
#include "view/KRVCursor.h"

KRVCreateArcByMouseThreePointsCommand::KRVCreateArcByMouseThreePointsCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

bool KRVCreateArcByMouseThreePointsCommand::setValueToNewObject(KRVArc& arc, KRVPoint p)
{
    // The no-point centre (1e54, 1e54) would make an arc of absurd bounds and numbers.
    if (!KRVIsFoundPoint(m_center))
        return false;
    arc.setCenterOPoint(m_center);
    arc.setClockwise(true);
    const bool endsAtTheMouse = KRVOrientationOfPoints(m_point0, m_point1, p) == -1;
    arc.setStartOPoint(endsAtTheMouse ? m_point0 : p);
    arc.setEndOPoint(endsAtTheMouse ? p : m_point0);
    return true;
}

void KRVCreateArcByMouseThreePointsCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    if (!event)
        return;
    KRVCreationLoop loop(*this, view, KRVArc::className());
    const auto arc = std::dynamic_pointer_cast<KRVArc>(loop.shape());
    if (!arc)
        return;
    m_point0 = loop.pointOfEvent(*event);
    loop.setStart(m_point0);
    m_point1 = m_point0;
    m_center = KRVNoPoint;
    // Presses after the one that started the tool.
    int clicks = 0;
    bool hasCircle = false;
    const auto follow = [&](KRVPoint p) {
        double unusedRadius = 0;
        m_center = KRVCircleCenterOfThreePoints(m_point0, m_point1, p, unusedRadius);
        hasCircle = setValueToNewObject(*arc, p);
        if (hasCircle)
            KRVCreationLoop::refreshShape(*arc);
    };

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint p) {
        if (clicks >= 1)
            follow(p);
    };
    hooks.leftMouseDown = [&](const pf::Event&, KRVPoint p) {
        if (clicks == 0)
            m_point1 = p;
        ++clicks;
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint p) {
        if (clicks < 2)
            return KRVCreationLoop::Step::Continue;
        follow(p);
        return KRVCreationLoop::Step::Finish;
    };
    // Return does not end this tool: every key goes to the keyboard focus.
    hooks.returnEnds = false;
    if (!loop.run(hooks))
        return;
    if (!hasCircle) {
        // Ended on the line through the first two points: there is no arc to add.
        pf::beep();
        return;
    }
    loop.finish();
}
