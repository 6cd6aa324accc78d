#include "commands/create/KRVCreationLoop.h"

#include "annotations/KRVShapeWithString.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandViewController.h"
#include "geometry/KRVStringHelpers.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShape.h"
#include "view/KRVSnapMark.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The shape's condition once it is a finished member of its section.
constexpr quint32 creationNormalCondition = 32;

bool creationIsEndKey(const pf::Event& event)
{
    return event.keyCode == Qt::Key_Return || event.keyCode == Qt::Key_Enter;
}

} // namespace

KRVCreationLoop::KRVCreationLoop(KRVCommand& command, KRVDrawingView* view,
                                 const QString& shapeClassName)
    : m_command(command), m_view(view)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!section)
        return;
    m_shape = command.createShapeFromClassName(shapeClassName, view);
    if (!m_shape)
        return;
    const std::shared_ptr<KRVDocument> document = section->document();
    // Before the tool's own set-up of the shape: nothing done to it while it is built is
    // undoable, only its insertion at the end.
    m_undoPause.emplace(document ? document->undoManager() : nullptr);
    m_creating = {m_shape};
    view->setCreatingShapes(m_creating);
}

std::shared_ptr<KRVShape> KRVCreationLoop::addShape(const QString& shapeClassName)
{
    if (!isValid() || m_ended)
        return nullptr;
    std::shared_ptr<KRVShape> shape = m_command.createShapeFromClassName(shapeClassName, m_view);
    if (!shape)
        return nullptr;
    m_creating.push_back(shape);
    m_view->setCreatingShapes(m_creating);
    return shape;
}

KRVCreationLoop::~KRVCreationLoop()
{
    end();
}

KRVPoint KRVCreationLoop::innerPointOfEvent(const pf::Event& event, NSPoint* display) const
{
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    if (!section)
        return KRVPoint();
    const NSPoint shown = m_view->convertPointFromWindow(event.locationInWindow);
    if (display)
        *display = shown;
    return section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
}

KRVPoint KRVCreationLoop::pointOfEvent(const pf::Event& event, NSPoint* display) const
{
    const KRVPoint inner = innerPointOfEvent(event, display);
    KRVSnapMark* mark = m_view ? m_view->snapMark() : nullptr;
    return mark ? mark->snappedPointAtPoint(inner, *m_view) : inner;
}

bool KRVCreationLoop::run(const Hooks& hooks)
{
    using pf::EventType;
    if (!isValid() || m_ended)
        return false;
    pf::EventMask mask = m_command.createCommandMask();
    if (hooks.flagsChanged)
        mask |= pf::eventMask(EventType::FlagsChanged);
    for (;;) {
        m_lastEvent = pf::EventPump::shared().nextEventMatchingMask(mask);
        if (!m_lastEvent)
            return false;
        const pf::Event& event = *m_lastEvent;
        NSPoint display;
        const bool unsnapped = (event.modifierFlags & hooks.unsnappingKeys) != 0;
        KRVPoint point =
            unsnapped ? innerPointOfEvent(event, &display) : pointOfEvent(event, &display);
        if (hooks.snapsOnAngle && event.isShiftDown())
            if (const KRVSnapMark* mark = m_view->snapMark())
                point = mark->snapOnAngle(m_start, point);
        Step step = Step::Continue;
        switch (event.type) {
        case EventType::LeftMouseDown:
            ++m_clickCount;
            if (hooks.leftMouseDown)
                step = hooks.leftMouseDown(event, point);
            break;
        case EventType::LeftMouseUp:
            if (hooks.leftMouseUp)
                step = hooks.leftMouseUp(event, point);
            else if (m_clickCount >= hooks.clicksToEnd)
                step = Step::Finish;
            break;
        case EventType::LeftMouseDragged:
            if (hooks.leftMouseDragged)
                hooks.leftMouseDragged(event, point);
            break;
        case EventType::KeyUp:
            if (hooks.keyUp)
                hooks.keyUp(event, point);
            break;
        case EventType::FlagsChanged:
            if (hooks.flagsChanged)
                step = hooks.flagsChanged(event, point);
            break;
        case EventType::MouseMoved:
            if (hooks.mouseMoved)
                hooks.mouseMoved(event, point);
            m_command.occurPeriodicEventsIfNeeded(event, display, m_view);
            break;
        case EventType::KeyDown:
            // The number being typed counts: the field takes it before the key does anything
            // else, and one it refuses stays there for correction.
            if (creationIsEndKey(event) &&
                !KRVCommandViewController::sharedCommandViewController().textFieldShouldEndEditing(
                    event.widget))
                break;
            if (hooks.keyDown) {
                step = hooks.keyDown(event, point);
            } else if (hooks.returnEnds && creationIsEndKey(event)) {
                step = Step::Finish;
            } else {
                m_command.keyDown(event, m_view);
            }
            break;
        case EventType::RightMouseDown:
            if (hooks.rightMouseDown)
                step = hooks.rightMouseDown(event, point);
            else
                m_command.rightMouseDown(event, m_view);
            break;
        case EventType::Periodic:
            m_command.doAutoscrollEventAtView(m_view);
            break;
        case EventType::BeginGesture:
            m_command.beginGestureWithEvent(event, m_view);
            break;
        case EventType::EndGesture:
            m_command.endGestureWithEvent(event, m_view);
            break;
        case EventType::ScrollWheel:
            m_command.scrollWheel(event, m_view);
            break;
        case EventType::OtherMouseDown:
            if (hooks.otherMouseDown)
                step = hooks.otherMouseDown(event, point);
            else
                m_command.otherMouseDown(event, m_view);
            break;
        case EventType::Magnify:
            m_command.magnifyWithEvent(event, m_view);
            break;
        default:
            break;
        }
        if (step == Step::Finish)
            return true;
    }
}

bool KRVCreationLoop::hasExtent(const KRVShape& shape, Extent needed)
{
    // The shape's own extent, as the display scale rounds it, not that of the rect covering
    // it on a turned sheet: a flat rectangle has no height at any turn.
    const std::shared_ptr<KRVSectionItem> section = shape.sectionItem();
    const NSSize shown =
        section ? section->convertSizeToDisplayFromInner(shape.realBounds().size) : NSSize();
    const bool wide = shown.width > 0;
    const bool high = shown.height > 0;
    return needed == Extent::WidthAndHeight ? wide && high : wide || high;
}

bool KRVCreationLoop::finish(Extent needed)
{
    if (!isValid() || m_ended)
        return false;
    if (hasExtent(*m_shape, needed))
        return finishAdding({m_shape});
    return finishAdding({});
}

bool KRVCreationLoop::finishAdding(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    if (!isValid() || m_ended)
        return false;
    m_command.stopPeriodicEventsAtView(m_view);
    m_undoPause.reset();
    const bool added = !shapes.empty();
    if (added) {
        for (const std::shared_ptr<KRVShape>& shape : shapes)
            shape->setShapeCondition(creationNormalCondition);
        m_command.setUpShapes(shapes, m_view);
    }
    end();
    return added;
}

void KRVCreationLoop::end()
{
    if (m_ended || !isValid())
        return;
    m_ended = true;
    // The view stops autoscrolling whichever way the loop ended: the tool that asked for
    // the periodic events is idle from here on.
    m_command.stopPeriodicEventsAtView(m_view);
    m_undoPause.reset();
    m_view->setCreatingShapes(std::nullopt);
}

void KRVCreationLoop::refreshShape(KRVShape& shape)
{
    shape.clearCacheValue();
    // A text laid out along the geometry (a dimension's figure, a leader's note) moves with it.
    if (auto* text = dynamic_cast<KRVShapeWithString*>(&shape)) {
        text->clearCacheStringSize();
        text->clearCacheStringRect();
    }
    if (auto* rectangle = dynamic_cast<KRVRectangle*>(&shape))
        rectangle->clearCacheTransform();
    shape.makeRealBounds();
    shape.didChangeBounds();
}

std::optional<double> KRVCreationLoop::typedValue(const QLineEdit& field)
{
    return KRVRealNumberOfString(field.text());
}

bool KRVCreationLoop::keyGoesToText(const pf::Event& key)
{
    const QWidget* target = pf::EventPump::keyReceiver(key);
    return qobject_cast<const QLineEdit*>(target) || qobject_cast<const QTextEdit*>(target) ||
           qobject_cast<const QPlainTextEdit*>(target);
}
