/*
 * Keeps the figure being drawn and the panel's two size values in step, in both directions. A
 * mouse move writes the quadrant and the size, and gives the shape the spanned rectangle; a typed
 * size goes to the panel and reaches the shape through makeRectangle, which relies on the quadrant
 * of the last move. Both paths change m_creatingShape, which is set only while a creation runs.
 * Subclasses choose the shape's class, its set-up, the snapping and the handling of the end keys.
 */
#include "commands/create/KRVCreateInRectByMouseCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVCursor.h"

#include <QLineEdit>
#include <QScopeGuard>

#include <cmath>

namespace {

KRVCommandViewController& inRectValues()
{
    return KRVCommandViewController::sharedCommandViewController();
}

} // namespace

KRVCreateInRectByMouseCommand::KRVCreateInRectByMouseCommand(QString widthKey, QString heightKey)
    : m_widthKey(std::move(widthKey)), m_heightKey(std::move(heightKey))
{
    setCommandCursor(KRVCursor::creationCursor());
}

double KRVCreateInRectByMouseCommand::rectWidth() const
{
    return inRectValues().doubleForKey(m_widthKey);
}

void KRVCreateInRectByMouseCommand::setRectWidth(double width)
{
    inRectValues().setDouble(width, m_widthKey);
}

double KRVCreateInRectByMouseCommand::rectHeight() const
{
    return inRectValues().doubleForKey(m_heightKey);
}

void KRVCreateInRectByMouseCommand::setRectHeight(double height)
{
    inRectValues().setDouble(height, m_heightKey);
}

void KRVCreateInRectByMouseCommand::willBecomeCurrentCommandAtView(KRVDrawingView*)
{
    setRectWidth(0);
    setRectHeight(0);
}

// The absolute values lose the direction, so m_quad has to be set with them for makeRectangle to
// lay a typed size on the same side.
void KRVCreateInRectByMouseCommand::setValueToFieldsStart(KRVPoint start, KRVPoint end)
{
    m_quad = KRVQuadrantOfPoint(start, end);
    setRectWidth(std::abs(start.x - end.x));
    setRectHeight(std::abs(start.y - end.y));
}

// With the start at (100, 100) and a size of 50 by 20, quadrant 2 gives the origin (50, 100),
// quadrant 3 gives (50, 80) and quadrant 4 gives (100, 80). A quadrant of 0 takes the default
// branch as well.
KRVRect KRVCreateInRectByMouseCommand::makeRectangle() const
{
    const double w = rectWidth();
    const double h = rectHeight();
    KRVPoint origin = m_start;
    switch (m_quad) {
    case 1:
        break;
    case 2:
        origin.x -= w;
        break;
    case 3:
        origin.x -= w;
        origin.y -= h;
        break;
    default:
        origin.y -= h;
        break;
    }
    return {KRVMakePoint(origin.x, origin.y), {w, h}};
}

void KRVCreateInRectByMouseCommand::updateCreatingShape(KRVPoint end)
{
    setValueToFieldsStart(m_start, end);
    m_creatingShape->setRectangle(KRVRectFromPoints(m_start, end));
    KRVCreationLoop::refreshShape(*m_creatingShape);
}

void KRVCreateInRectByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                         KRVDrawingView* view)
{
    if (!event)
        return;
    KRVCreationLoop loop(*this, view, shapeClassName());
    m_creatingShape = std::dynamic_pointer_cast<KRVRectangle>(loop.shape());
    if (!m_creatingShape)
        return;
    // Clears the member on each return from here on, so that a value typed between creations finds
    // no shape to reshape.
    const auto clear = qScopeGuard([this] { m_creatingShape.reset(); });
    setUpShape(*m_creatingShape);
    m_start = snapsStartAndAngle() ? loop.pointOfEvent(*event) : loop.innerPointOfEvent(*event);
    loop.setStart(m_start);

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = snapsStartAndAngle();
    hooks.mouseMoved = [this](const pf::Event&, KRVPoint point) { updateCreatingShape(point); };
    hooks.keyDown = [this, view](const pf::Event& key, KRVPoint) {
        const bool ends = key.keyCode == Qt::Key_Return || key.keyCode == Qt::Key_Enter;
        // The key is passed on before the loop ends, while m_creatingShape is still set, so a
        // field that takes its value on Return can still reshape this figure.
        if (!ends || passesEndKeyOn())
            keyDown(key, view);
        return ends ? KRVCreationLoop::Step::Finish : KRVCreationLoop::Step::Continue;
    };
    if (!loop.run(hooks))
        return;
    const std::shared_ptr<KRVRectangle> shape = m_creatingShape;
    const bool added = loop.finish(needsWidthAndHeight() ? KRVCreationLoop::Extent::WidthAndHeight
                                                         : KRVCreationLoop::Extent::WidthOrHeight);
    if (added && loop.lastEvent())
        didAddShape(shape, *loop.lastEvent(), view);
}

bool KRVCreateInRectByMouseCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    if (!control)
        return true;
    const std::optional<double> value = KRVCreationLoop::typedValue(*control);
    // A text that is no finite number, or a negative size, changes neither the field nor
    // the figure.
    if (!value || *value < 0)
        return false;
    // A field is matched by its object name, which must equal the panel key. The next mouse move
    // replaces a typed size, because updateCreatingShape writes both sizes again.
    const QString key = control->objectName();
    if (key == m_widthKey)
        setRectWidth(*value);
    else if (key == m_heightKey)
        setRectHeight(*value);
    else
        applyTypedValue(key, *value);
    if (m_creatingShape) {
        m_creatingShape->setRectangle(makeRectangle());
        KRVCreationLoop::refreshShape(*m_creatingShape);
    }
    return true;
}
