/*
 * Keeps the circle's radius in the command panel's "radius" field rather than in a member, so
 * mouse and keyboard feed the same value. A mouse move or a typed number first stores the radius
 * there, then makeCircleRealBounds reads it back to size the circle about m_oCenterPoint.
 * m_newObject is set only while the loop runs, which is how the text handler knows whether there
 * is a circle to update.
 */
#include "commands/create/KRVCreateCircleByMouseCenterAndRadiusCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVCircle.h"
#include "view/KRVCursor.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace {

const QString circleRadiusKey = QStringLiteral("radius");

} // namespace

KRVCreateCircleByMouseCenterAndRadiusCommand::KRVCreateCircleByMouseCenterAndRadiusCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

double KRVCreateCircleByMouseCenterAndRadiusCommand::radius() const
{
    return KRVCommandViewController::sharedCommandViewController().doubleForKey(circleRadiusKey);
}

void KRVCreateCircleByMouseCenterAndRadiusCommand::setRadius(double radius)
{
    KRVCommandViewController::sharedCommandViewController().setDouble(radius, circleRadiusKey);
}

void KRVCreateCircleByMouseCenterAndRadiusCommand::willBecomeCurrentCommandAtView(KRVDrawingView*)
{
    // Each time the tool is chosen the field starts from 0, not from the last circle's radius.
    setRadius(0);
}

void KRVCreateCircleByMouseCenterAndRadiusCommand::makeCircleRealBounds(KRVCircle& circle,
                                                                        KRVPoint center) const
{
    const double r = radius();
    // Centre (10, 20) with radius 5 gives origin (5, 15) and sides of 10.
    circle.setRectangle({KRVMakePoint(center.x - r, center.y - r), {2 * r, 2 * r}});
}

void KRVCreateCircleByMouseCenterAndRadiusCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    if (!event)
        return;
    KRVCreationLoop loop(*this, view, KRVCircle::className());
    m_newObject = std::dynamic_pointer_cast<KRVCircle>(loop.shape());
    if (!m_newObject)
        return;
    // Clears the member however the run ends, so that a radius typed afterwards cannot resize a
    // circle that is already finished.
    const auto clear = qScopeGuard([this] { m_newObject.reset(); });
    m_oCenterPoint = loop.pointOfEvent(*event);
    loop.setStart(m_oCenterPoint);

    KRVCreationLoop::Hooks hooks;
    hooks.mouseMoved = [this](const pf::Event&, KRVPoint point) {
        // Must come before makeCircleRealBounds, which takes no radius but reads the stored one.
        // The next move also replaces a typed radius.
        setRadius(KRVDistanceBetweenPoints(m_oCenterPoint, point));
        makeCircleRealBounds(*m_newObject, m_oCenterPoint);
        KRVCreationLoop::refreshShape(*m_newObject);
    };
    if (loop.run(hooks))
        loop.finish();
}

bool KRVCreateCircleByMouseCenterAndRadiusCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    if (!control || control->objectName() != circleRadiusKey)
        return true;
    // No finite number, or a negative radius, changes neither the field nor the circle.
    const std::optional<double> value = KRVCreationLoop::typedValue(*control);
    if (!value || *value < 0)
        return false;
    if (!m_newObject)
        return true;
    setRadius(*value);
    makeCircleRealBounds(*m_newObject, m_oCenterPoint);
    KRVCreationLoop::refreshShape(*m_newObject);
    return true;
}
