#include "commands/create/KRVCreateTiltedRectangleByMouseCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVCursor.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace {

const QString tiltedDepthKey = QStringLiteral("offsetDistance");

} // namespace

KRVCreateTiltedRectangleByMouseCommand::KRVCreateTiltedRectangleByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

double KRVCreateTiltedRectangleByMouseCommand::distance() const
{
    return KRVCommandViewController::sharedCommandViewController().doubleForKey(tiltedDepthKey);
}

void KRVCreateTiltedRectangleByMouseCommand::setDistance(double distance)
{
    KRVCommandViewController::sharedCommandViewController().setDouble(distance, tiltedDepthKey);
}

void KRVCreateTiltedRectangleByMouseCommand::setObjectValue(KRVRectangle& rectangle,
                                                            double distance, bool flag) const
{
    const double across = KRVNormalizeAngle(flag ? m_angle - 90 : m_angle + 90);
    const KRVPoint far = KRVPointAtDistanceAndAngle(distance, across, m_point1);
    rectangle.setRotationAngle(m_angle);
    rectangle.setRectangle(KRVRectangle::rectangleFromSPoint(m_point0, far, m_angle));
}

void KRVCreateTiltedRectangleByMouseCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    if (!event)
        return;
    KRVCreationLoop loop(*this, view, KRVRectangle::className());
    m_newObject = std::dynamic_pointer_cast<KRVRectangle>(loop.shape());
    if (!m_newObject)
        return;
    const auto clear = qScopeGuard([this] {
        m_newObject.reset();
        m_hasBaseLine = false;
    });
    m_hasBaseLine = false;
    m_newObject->setVisible(false);
    m_point0 = loop.pointOfEvent(*event);
    loop.setStart(m_point0);

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.unsnappingKeys = pf::AlternateKeyMask;
    hooks.clicksToEnd = 3;
    hooks.leftMouseDown = [this, &loop](const pf::Event&, KRVPoint point) {
        if (loop.clickCount() == 2) {
            m_point1 = point;
            m_angle = KRVAngleOfLine(m_point0, point);
            m_hasBaseLine = true;
        }
        return KRVCreationLoop::Step::Continue;
    };
    hooks.mouseMoved = [this](const pf::Event&, KRVPoint point) {
        if (!m_hasBaseLine)
            return;
        m_newObject->setVisible(true);
        m_flag = KRVOrientationOfPoints(m_point0, m_point1, point) == -1;
        const double depth = KRVDistanceFromPointToLine(point, m_point0, m_point1);
        setDistance(depth);
        setObjectValue(*m_newObject, depth, m_flag);
        m_newObject->makeRealBounds();
        m_newObject->didChangeBounds();
    };
    hooks.keyDown = [this, view](const pf::Event& key, KRVPoint) {
        keyDown(key, view);
        const bool ends = key.keyCode == Qt::Key_Return || key.keyCode == Qt::Key_Enter;
        return ends ? KRVCreationLoop::Step::Finish : KRVCreationLoop::Step::Continue;
    };
    if (!loop.run(hooks))
        return;
    // The normal form: the unturned rectangle and an angle from 0 up to 90 degrees.
    const NSRect shown = m_newObject->bounds();
    if (m_hasBaseLine && (shown.size.width > 0 || shown.size.height > 0)) {
        double degrees = 0;
        unsigned long type = 0;
        const KRVRect normal = KRVRectangle::rectangleFromPoints(m_newObject->p(), degrees, type);
        m_newObject->setRotationAngle(degrees);
        m_newObject->setRectangle(normal);
        KRVCreationLoop::refreshShape(*m_newObject);
    }
    loop.finish();
}

bool KRVCreateTiltedRectangleByMouseCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    if (!control || control->objectName() != tiltedDepthKey)
        return true;
    const std::optional<double> value = KRVCreationLoop::typedValue(*control);
    // A text that is no finite number, or a negative depth, changes nothing.
    if (!value || *value < 0)
        return false;
    setDistance(*value);
    if (m_newObject && m_hasBaseLine)
        setObjectValue(*m_newObject, *value, m_flag);
    return true;
}
