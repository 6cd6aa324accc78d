/*
 * Creates an arc over a two-click chord, shaped by the mouse or by a typed radius. Both ways go
 * through setValueToNewObject, which works from the chord, its midpoint and m_angle, so the angle
 * must be current before the call. m_newObject is set only while the action runs, which is how the
 * text-field handler knows whether there is an arc to change. The radius itself is kept in the
 * shared command view controller, not in the command.
 */
#include "commands/create/KRVCreateArcByMouseTwoPointsAndRadiusCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVArc.h"
#include "view/KRVCursor.h"

#include <QLineEdit>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

// Serves both as the controller's value key and as the object name by which the text field is
// recognized.
const QString arcRadiusKey = QStringLiteral("radius");

bool arcIsEndKey(const pf::Event& event)
{
    return event.keyCode == Qt::Key_Return || event.keyCode == Qt::Key_Enter;
}

} // namespace

KRVCreateArcByMouseTwoPointsAndRadiusCommand::KRVCreateArcByMouseTwoPointsAndRadiusCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

double KRVCreateArcByMouseTwoPointsAndRadiusCommand::radius() const
{
    return KRVCommandViewController::sharedCommandViewController().doubleForKey(arcRadiusKey);
}

void KRVCreateArcByMouseTwoPointsAndRadiusCommand::setRadius(double radius)
{
    KRVCommandViewController::sharedCommandViewController().setDouble(radius, arcRadiusKey);
}

void KRVCreateArcByMouseTwoPointsAndRadiusCommand::willBecomeCurrentCommandAtView(KRVDrawingView*)
{
    setRadius(0);
}

// For a chord from (0, 0) to (10, 0) a point above gives 90, and one below gives -90, normalized
// to 270. A point on the chord's line takes the same side as one above.
double KRVCreateArcByMouseTwoPointsAndRadiusCommand::angleFromMidPointWithPoint(KRVPoint p) const
{
    const double chord = KRVAngleOfLine(m_point0, m_point1);
    return KRVNormalizeAngle(KRVOrientationOfPoints(m_point0, m_point1, p) == -1 ? chord - 90
                                                                                 : chord + 90);
}

void KRVCreateArcByMouseTwoPointsAndRadiusCommand::setValueToNewObject(KRVArc& arc,
                                                                       KRVPoint p) const
{
    // Only the distance from the chord's line counts, not the position along it: over the chord
    // (0, 0)-(10, 0) both (5, 3) and (8, 3) put the centre at (5, 3), with a radius of about 5.83.
    const double d = KRVDistanceFromPointToLine(p, m_point0, m_point1);
    arc.setCenterOPoint(KRVPointAtDistanceAndAngle(d, m_angle, m_midPoint));
    arc.setClockwise(true);
    // The order of the ends keeps the clockwise arc on the far side from the centre. With the
    // centre at (5, 3) above that chord, it runs from (10, 0) to (0, 0) below it.
    const bool fromTheFirst = KRVOrientationOfPoints(m_point0, m_point1, p) == -1;
    arc.setStartOPoint(fromTheFirst ? m_point0 : m_point1);
    arc.setEndOPoint(fromTheFirst ? m_point1 : m_point0);
}

void KRVCreateArcByMouseTwoPointsAndRadiusCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    if (!event)
        return;
    KRVCreationLoop loop(*this, view, KRVArc::className());
    m_newObject = std::dynamic_pointer_cast<KRVArc>(loop.shape());
    if (!m_newObject)
        return;
    // Drops the arc on each way out, so a radius edited later finds no arc and changes none.
    const auto clear = qScopeGuard([this] { m_newObject.reset(); });
    m_point0 = loop.pointOfEvent(*event);
    loop.setStart(m_point0);
    // Presses after the one that started the tool.
    int clicks = 0;
    const auto follow = [this](KRVPoint p) {
        m_angle = angleFromMidPointWithPoint(p);
        setValueToNewObject(*m_newObject, p);
    };

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint p) {
        if (clicks < 1)
            return;
        follow(p);
        // Read back from the arc after follow, because the radius results from the centre and ends
        // just set.
        setRadius(m_newObject->radius());
        KRVCreationLoop::refreshShape(*m_newObject);
    };
    hooks.leftMouseDown = [&](const pf::Event&, KRVPoint p) {
        if (clicks == 0) {
            m_point1 = p;
            m_midPoint = KRVMidPoint(m_point0, m_point1);
        }
        ++clicks;
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint p) {
        if (clicks < 2)
            return KRVCreationLoop::Step::Continue;
        // The release lays the arc out from the mouse again, so a radius typed earlier lasts only
        // if Return ends the tool before the mouse moves or clicks.
        follow(p);
        KRVCreationLoop::refreshShape(*m_newObject);
        return KRVCreationLoop::Step::Finish;
    };
    // Return ends with the arc as it is (after a typed radius whose editing has ended); it
    // does not reach the field first.
    hooks.keyDown = [this, view](const pf::Event& key, KRVPoint) {
        if (arcIsEndKey(key))
            return KRVCreationLoop::Step::Finish;
        keyDown(key, view);
        return KRVCreationLoop::Step::Continue;
    };
    if (loop.run(hooks))
        loop.finish();
}

bool KRVCreateArcByMouseTwoPointsAndRadiusCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    if (!control || control->objectName() != arcRadiusKey)
        return true;
    const std::optional<double> r = KRVCreationLoop::typedValue(*control);
    const double halfChord = KRVDistanceBetweenPoints(m_point0, m_point1) / 2;
    // acos((b / 2) / r) needs r >= b / 2, and a zero radius would divide by zero. The chord's
    // ends come from the screen: half of it typed is taken as half of it.
    if (!r || !(*r > 0) ||
        (*r < halfChord && !KRVEqualDoublesWithTolerance(*r, halfChord, KRVPointTolerance)))
        return false;
    if (m_newObject) {
        // The rise is the centre's distance from the chord. A radius of 13 over a half chord of 12
        // gives 13 × sin(acos(12 / 13)) = 5. The cap at 1 keeps acos defined when the tolerance
        // above let through a radius slightly under the half chord.
        const double rise = *r * std::sin(std::acos(std::min(1.0, halfChord / *r)));
        // A point at that rise stands in for the mouse, so the same layout code gives the typed
        // radius; m_angle is left alone, which keeps the side.
        setValueToNewObject(*m_newObject, KRVPointAtDistanceAndAngle(rise, m_angle, m_midPoint));
        KRVCreationLoop::refreshShape(*m_newObject);
    }
    return true;
}
