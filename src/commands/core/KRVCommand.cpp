#include "commands/core/KRVCommand.h"

#include "annotations/KRVLetter.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandViewController.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "platform/Coding.h"
#include "platform/CursorStack.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QCursor>
#include <QScopeGuard>
#include <QWidget>

namespace {

// Tools that may use the rubber-band rect a selection gesture left blinking.
constexpr long firstRubberBandKeepingTag = 203;
constexpr long lastRubberBandKeepingTag = 205;
constexpr int commandMiddleButtonNumber = 2;

// The shape classes a tool may make by name: those a drawing may hold.
const pf::CodingClasses& commandShapeClasses()
{
    static const pf::CodingClasses classes = [] {
        pf::CodingClasses made;
        KRVAddShapeCodingClasses(made);
        return made;
    }();
    return classes;
}

} // namespace

KRVCommand::KRVCommand() = default;

KRVCommand::~KRVCommand() = default;

bool KRVCommand::hasSomethingToActOnInSelection(const KRVSelectManager&) const
{
    return true;
}

bool KRVCommand::acceptCurrentCommandAtView(KRVDrawingView*)
{
    return true;
}

void KRVCommand::willBecomeCurrentCommandAtView(KRVDrawingView*) {}

void KRVCommand::willLeaveCurrentCommandAtView(KRVDrawingView*) {}

QMenu* KRVCommand::commandContextMenu(KRVDrawingView*)
{
    return nullptr;
}

bool KRVCommand::controlTextShouldEndEditing(QLineEdit*)
{
    return true;
}

pf::EventMask KRVCommand::createCommandMask() const
{
    using pf::eventMask;
    using pf::EventType;
    return eventMask(EventType::LeftMouseDown) | eventMask(EventType::LeftMouseUp) |
           eventMask(EventType::RightMouseDown) | eventMask(EventType::RightMouseUp) |
           eventMask(EventType::MouseMoved) | eventMask(EventType::LeftMouseDragged) |
           eventMask(EventType::KeyDown) | eventMask(EventType::KeyUp) |
           eventMask(EventType::Periodic) | eventMask(EventType::BeginGesture) |
           eventMask(EventType::EndGesture) | eventMask(EventType::ScrollWheel) |
           eventMask(EventType::OtherMouseDown) | eventMask(EventType::OtherMouseUp) |
           eventMask(EventType::Magnify);
}

void KRVCommand::actionInternalCommandMethodWithEvent(const pf::Event*, KRVDrawingView*) {}

void KRVCommand::actionCommandWithEvent(const pf::Event* event, KRVDrawingView* view)
{
    KRVCommandManager& manager = KRVAppDelegate::sharedAppDelegate().commandManager();
    auto* const viewWidget = dynamic_cast<QWidget*>(view);
    // The tool works with the values its fields show: none that a field refused, and never
    // an earlier value in its place.
    KRVCommandViewController& panel = KRVCommandViewController::sharedCommandViewController();
    if (!manager.isRunningCommand() && panel.currentCommand().get() == this &&
        !panel.currentViewHoldsItsValues())
        return;
    {
        const pf::TrackingScope tracking(viewWidget);
        if (view) {
            // A reason given for an earlier run no longer holds.
            if (KRVDrawWindowController* window = view->windowController())
                window->clearStatusMessage();
            const auto section = view->sectionItem();
            setDocument(section ? section->document() : nullptr);
            if (view->isTimerDoing() && (m_commandTag < firstRubberBandKeepingTag ||
                                         m_commandTag > lastRubberBandKeepingTag))
                view->stopTimerToDrawRubberBandRect();
        }
        m_stopAction = false;
        m_actionDoing = true;
        manager.setActionCommand(this);
        manager.commandRunWillBegin();
        // Runs nest (a pan inside a running tool): the inner run leaves no running command
        // behind and the outer tool stays busy.
        const auto done = qScopeGuard([&] {
            manager.commandRunDidEnd();
            manager.setActionCommand(nullptr);
            m_actionDoing = false;
            if (view) {
                setDocument(nullptr);
                if (m_highlightType > 0)
                    view->setHighlightPath(std::nullopt);
            }
        });
        actionInternalCommandMethodWithEvent(event, view);
    }
    if (manager.isRunningCommand())
        return;
    // Typing into the tool's fields was part of the run; the keys are the view's again.
    KRVCommandViewController::sharedCommandViewController().returnFocusToView(viewWidget);
    manager.changeToCommandChosenDuringRun();
}

void KRVCommand::reportInStatusLine(KRVDrawingView* view, const QString& message)
{
    pf::beep();
    if (KRVDrawWindowController* window = view ? view->windowController() : nullptr)
        window->showStatusMessage(message);
}

bool KRVCommand::trackingCancelled()
{
    return pf::EventPump::shared().isTrackingCancelled();
}

void KRVCommand::otherMouseDown(const pf::Event& event, KRVDrawingView* view)
{
    if (event.buttonNumber != commandMiddleButtonNumber)
        return;
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    if (event.clickCount >= 2) {
        delegate.changeCurrentCommandToCommandName(QStringLiteral("viewFitToPaperRect"));
        return;
    }
    const std::shared_ptr<KRVCommand> pan =
        delegate.commandManager().commandFromName(QStringLiteral("grabHandMoveViewOnOtherMouse"));
    const std::optional<QCursor> previous = pf::CursorStack::currentCursor();
    pf::CursorStack::push(QCursor(Qt::OpenHandCursor));
    // The open hand comes off however the pan ends. Only the hand comes off: pushing the
    // previous cursor again, as well, would leave one more entry on the stack for every
    // click, so it is only shown again when popping the hand did not show it.
    const auto restore = qScopeGuard([&] {
        pf::CursorStack::pop();
        const std::optional<QCursor> shown = pf::CursorStack::currentCursor();
        if (previous && !(shown && pf::CursorStack::isSameCursor(*shown, *previous)))
            pf::CursorStack::set(*previous);
    });
    if (pan)
        pan->actionCommandWithEvent(&event, view);
}

void KRVCommand::rightMouseDown(const pf::Event& event, KRVDrawingView* view)
{
    if (view)
        view->rightMouseDown(event);
}

void KRVCommand::keyDown(const pf::Event& event, KRVDrawingView* view)
{
    // The start of a number typed on the sheet while the tool runs is a value for the tool's
    // fields, never a short-cut: it is taken here, before the key is handed back to its
    // widget, because a key handed back is offered to the menus' short-cuts again (the digits
    // choose tools there) and would end the figure instead.
    const QWidget* sheet = dynamic_cast<const QWidget*>(view);
    if ((!event.widget || event.widget == sheet) &&
        KRVCommandViewController::sharedCommandViewController().typeIntoFirstField(event))
        return;
    // Any other key goes where the window's keyboard focus is, which is where it was aimed: a
    // field of the tool's value view takes the typing, the view its short-cuts and Tab. A
    // scripted key aimed nowhere goes to the view.
    if (pf::EventPump::shared().sendEventToWidget(event))
        return;
    if (view)
        view->keyDown(event);
}

void KRVCommand::scrollWheel(const pf::Event& event, KRVDrawingView* view)
{
    if (view)
        view->scrollWheel(event);
}

void KRVCommand::magnifyWithEvent(const pf::Event& event, KRVDrawingView* view)
{
    if (view)
        view->magnifyWithEvent(event);
}

void KRVCommand::beginGestureWithEvent(const pf::Event& event, KRVDrawingView* view)
{
    if (view)
        view->beginGestureWithEvent(event);
}

void KRVCommand::endGestureWithEvent(const pf::Event& event, KRVDrawingView* view)
{
    if (view)
        view->endGestureWithEvent(event);
}

std::optional<pf::Event> KRVCommand::autoscrollEventAtView(KRVDrawingView* view)
{
    return view ? view->autoscrollEvent() : std::nullopt;
}

void KRVCommand::doAutoscrollEventAtView(KRVDrawingView* view)
{
    if (view)
        view->doAutoscrollEvent();
}

void KRVCommand::occurPeriodicEventsIfNeeded(const pf::Event& event, NSPoint point,
                                             KRVDrawingView* view)
{
    if (view)
        view->occurPeriodicEventsIfNeeded(event, point);
}

void KRVCommand::stopPeriodicEventsAtView(KRVDrawingView* view)
{
    if (view)
        view->stopPeriodicEvents();
}

std::shared_ptr<KRVShape> KRVCommand::createShapeFromClassName(const QString& className,
                                                               KRVDrawingView* view)
{
    const pf::CodingClasses::Factory* factory = commandShapeClasses().find(className);
    std::shared_ptr<KRVShape> shape =
        factory ? std::dynamic_pointer_cast<KRVShape>((*factory)()) : nullptr;
    if (!shape)
        return nullptr;
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    const std::shared_ptr<KRVDocument> owner = section ? section->document() : document();
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    shape->setSectionItem(section);
    if (const std::shared_ptr<KRVGeneralManager> general =
            owner ? owner->generalManager() : nullptr)
        general->setCurrentAttribute(*shape);
    shape->setShapeCondition(1);
    return shape;
}

void KRVCommand::setUpShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                             KRVDrawingView* view)
{
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        const std::shared_ptr<KRVSectionItem> section = shape ? shape->sectionItem() : nullptr;
        if (section && section->shapeManager())
            section->shapeManager()->addShape(shape);
    }
    if (!pf::UserDefaults::standardUserDefaults().boolForKey(
            QStringLiteral("isSelectedOnCreateShape")))
        return;
    if (KRVSelectManager* selection = view ? view->selectManager() : nullptr)
        selection->replaceSelectedShapes(shapes);
}

void KRVCommand::removeShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        if (shape)
            shape->removeFromSectionItem();
}

void KRVCommand::applyPropertiesToShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                         const KRVShape& source)
{
    const std::shared_ptr<KRVDocument> owner = document();
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (!shape)
            continue;
        shape->setSectionItem(source.sectionItem());
        shape->applyProperties(KRVShape::keysForAttributeProperties(), source);
        shape->makeRealBounds();
    }
    // A text's colour is its stroke colour; the outlines made from it are filled in it.
    if (dynamic_cast<const KRVLetter*>(&source)) {
        for (const std::shared_ptr<KRVShape>& shape : shapes) {
            if (!shape)
                continue;
            const std::optional<pf::Color> color = source.strokeColor();
            shape->setFillColor(color ? KRVFill(*color) : KRVFill());
            shape->setStrokeColor(std::nullopt);
        }
    }
}

void KRVCommand::changeRectByIndex(quint32 index, KRVRect& rect)
{
    const double w = rect.size.width;
    const double h = rect.size.height;
    const struct {
        double x, y;
    } origins[] = {
        {-w / 2, -h / 2}, {0, 0},      {0, -h},      {-w, -h},     {-w, 0},
        {-w / 2, 0},      {0, -h / 2}, {-w / 2, -h}, {-w, -h / 2},
    };
    if (index >= std::size(origins))
        return;
    rect.origin.x = origins[index].x;
    rect.origin.y = origins[index].y;
}

std::optional<pf::Event> KRVCommand::pointerEventInView(KRVDrawingView* view)
{
    auto* widget = dynamic_cast<QWidget*>(view);
    if (!widget || !widget->window())
        return std::nullopt;
    pf::Event pointer;
    pointer.type = pf::EventType::MouseMoved;
    pointer.locationInWindow = widget->window()->mapFromGlobal(QCursor::pos()).toPointF();
    return pointer;
}

void KRVCommand::postSelectedShapeMoveingDidChange()
{
    pf::NotificationCenter::defaultCenter().post(KRVSelectedShapeMoveingDidChangeNotification,
                                                 pf::ObjectId(this));
}

std::shared_ptr<KRVPolygon> KRVCommand::createNewShapeByMoveElementFromShape(const KRVShape& shape)
{
    auto polygon = std::make_shared<KRVPolygon>();
    {
        const std::shared_ptr<KRVDocument> owner = document();
        const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
        const std::shared_ptr<KRVVertexes>& outline = polygon->outLine();
        for (const KRVPoint& point : shape.p())
            outline->appendPoint(point);
        outline->setIsPathClosed(true);
    }
    applyPropertiesToShapes({polygon}, shape);
    return polygon;
}
