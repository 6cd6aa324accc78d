/*
 * Draws a two-point line whose free end is computed from a length and an angle kept in the shared
 * command panel rather than in the command. Mouse moves and typed entries both write those two
 * values, then rebuild the end from them and the start point. The context menu's actions only set
 * flags, which the right-click hook reads to fix the end and finish. The line under way is held in
 * a member only while the creation loop runs, so that text entry can reach it.
 */
#include "commands/create/KRVCreateLineByMouseCommand.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace {

// Each key serves twice: as the panel's value key and as the object name by which
// controlTextShouldEndEditing recognises the field.
const QString lineLengthKey = QStringLiteral("length");
const QString lineAngleKey = QStringLiteral("angleB");

KRVCommandViewController& lineValues()
{
    return KRVCommandViewController::sharedCommandViewController();
}

} // namespace

KRVCreateLineByMouseCommand::KRVCreateLineByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

KRVCreateLineByMouseCommand::~KRVCreateLineByMouseCommand() = default;

double KRVCreateLineByMouseCommand::length() const
{
    return lineValues().doubleForKey(lineLengthKey);
}

void KRVCreateLineByMouseCommand::setLength(double length)
{
    lineValues().setDouble(length, lineLengthKey);
}

double KRVCreateLineByMouseCommand::angle() const
{
    return lineValues().doubleForKey(lineAngleKey);
}

void KRVCreateLineByMouseCommand::setAngle(double degrees)
{
    lineValues().setDouble(degrees, lineAngleKey);
}

void KRVCreateLineByMouseCommand::willBecomeCurrentCommandAtView(KRVDrawingView*)
{
    setLength(0);
    setAngle(0);
}

void KRVCreateLineByMouseCommand::setLastPointToNewObject(KRVPolygon& line) const
{
    // With start (5, 5), length 10 and angle 90 the end lands on (5, 15).
    line.outLine()->replacePointAtIndex(1, KRVPointAtDistanceAndAngle(length(), angle(), m_oStart));
}

QMenu* KRVCreateLineByMouseCommand::commandContextMenu(KRVDrawingView*)
{
    if (!m_contextMenu.get())
        m_contextMenu.reset(KRVMakeAxisOnlyMenu([this] { reflectOnlyVirticalValue(); },
                                                [this] { reflectOnlyHorizontalValue(); }));
    return m_contextMenu.get();
}

void KRVCreateLineByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                       KRVDrawingView* view)
{
    if (!event)
        return;
    // A flag left set from an earlier menu choice would finish this line at its first right click.
    m_xOnlyVirticalValue = false;
    m_xOnlyHorizontalValue = false;
    KRVCreationLoop loop(*this, view, KRVPolygon::className());
    m_newObject = std::dynamic_pointer_cast<KRVPolygon>(loop.shape());
    if (!m_newObject)
        return;
    // Every return from here on drops the line, so a value typed between runs changes the panel
    // alone.
    const auto clear = qScopeGuard([this] { m_newObject.reset(); });
    m_oStart = loop.pointOfEvent(*event);
    loop.setStart(m_oStart);
    m_newObject->outLine()->appendPoint(m_oStart);
    // The start goes in twice because the end is later replaced at index 1, which must exist.
    m_newObject->outLine()->appendPoint(m_oStart);

    KRVCreationLoop::Hooks hooks;
    hooks.mouseMoved = [this](const pf::Event&, KRVPoint point) {
        // Through the panel: a value typed while the line grows holds until the next move.
        setLength(KRVDistanceBetweenPoints(m_oStart, point));
        setAngle(KRVAngleOfLine(m_oStart, point));
        setLastPointToNewObject(*m_newObject);
        m_newObject->makeRealBounds();
        m_newObject->didChangeBounds();
    };
    hooks.rightMouseDown = [this, view](const pf::Event& click, KRVPoint point) {
        rightMouseDown(click, view);
        if (!m_xOnlyVirticalValue && !m_xOnlyHorizontalValue)
            return KRVCreationLoop::Step::Continue;
        // The locked coordinate comes from the start, the other from the click: start (10, 20) and
        // click (13, 50) give (10, 50) for vertical.
        const KRVPoint end{m_xOnlyVirticalValue ? m_oStart.x : point.x,
                           m_xOnlyHorizontalValue ? m_oStart.y : point.y, point.z};
        m_newObject->outLine()->replacePointAtIndex(1, end);
        m_newObject->makeRealBounds();
        m_newObject->didChangeBounds();
        return KRVCreationLoop::Step::Finish;
    };
    if (loop.run(hooks))
        loop.finish();
}

bool KRVCreateLineByMouseCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    if (!control)
        return true;
    const QString key = control->objectName();
    if (key != lineLengthKey && key != lineAngleKey)
        return true;
    const std::optional<double> value = KRVCreationLoop::typedValue(*control);
    // Text that yields no number keeps the field in editing and leaves panel and line untouched.
    if (!value)
        return false;
    if (key == lineLengthKey)
        setLength(*value);
    else
        setAngle(*value);
    // The value not typed keeps its last setting, so a new length extends the line along its
    // current angle.
    if (m_newObject) {
        setLastPointToNewObject(*m_newObject);
        m_newObject->makeRealBounds();
        m_newObject->didChangeBounds();
    }
    return true;
}
