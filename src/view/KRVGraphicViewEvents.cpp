#include "view/KRVGraphicView.h"

#include "annotations/KRVText.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/core/KRVContextMenuManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/CursorStack.h"
#include "platform/EventPump.h"
#include "platform/ModalLoop.h"
#include "platform/UserDefaults.h"
#include "resources/KRVSectionItem.h"
#include "view/KRVClipView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"
#include "view/KRVTabViewItem.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

constexpr int eventsMiddleButton = 2;
// Screen points of one wheel step, and of one degree of a plain (inherited) scroll: a notch
// of 15 degrees moves as far as a step.
constexpr double eventsWheelStep = 48;
constexpr double eventsDegreesPerNotch = 15;
constexpr double eventsZoomIn = 1.25;
constexpr double eventsZoomOut = 0.8;

const QString eventsSelectCommandClass = QStringLiteral("KRVSelectCommand");

bool eventsIsSelectTool(const KRVCommand* command)
{
    return command && command->commandClassName() == eventsSelectCommandClass;
}

KRVCommandManager& eventsCommands()
{
    return KRVAppDelegate::sharedAppDelegate().commandManager();
}

} // namespace

void KRVGraphicView::mouseDown(const pf::Event& event)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const double real = (section ? section->scaleFactor() : 1.0) *
                        (m_tabViewItem ? m_tabViewItem->recipZoom() : 1.0);
    // While a shape is edited in place every press is the shape's, whatever tool is current.
    if (m_editingShape) {
        if (!continueEditingWithEvent(event))
            endEditing();
        return;
    }
    const NSPoint p = convertPointFromWindow(event.locationInWindow);
    const KRVPoint q =
        section ? section->convertPointToInnerFromDisplay(KRVMakePoint(p.x, p.y)) : KRVPoint();
    // A double click on the selection edits it under any tool; one beside it does nothing.
    if (event.clickCount >= 2 && m_selectManager->isSelectedShapes()) {
        if (m_selectManager->isSelectedShapesUnderPoint(q, real)) {
            if (event.modifierFlags & (pf::ShiftKeyMask | pf::CommandKeyMask))
                startEditingWithEventWithModifierFlags(event);
            else
                startEditingWithEvent(event);
        }
        return;
    }
    KRVCommandManager& commands = eventsCommands();
    const std::shared_ptr<KRVCommand> current = commands.currentCommand();
    if (!eventsIsSelectTool(current.get())) {
        // What lies under the press, not under the last move: the pointer may have come to
        // rest without a move since the tool was chosen.
        pickElementUnderPointer(q, current.get());
        commands.actionCurrentCommandWithEvent(&event, this);
        return;
    }
    mouseDownWithSelectTool(event);
}

void KRVGraphicView::mouseMoved(const pf::Event& event)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const NSPoint p = convertPointFromWindow(event.locationInWindow);
    const KRVPoint q =
        section ? section->convertPointToInnerFromDisplay(KRVMakePoint(p.x, p.y)) : KRVPoint();
    const std::shared_ptr<KRVCommand> command = eventsCommands().currentCommand();
    if (!command)
        return;
    // The snap shows its mark; the pick below still takes the pointer's own position.
    if (command->acceptSnap())
        m_snapMark->snappedPointAtPoint(q, *this);
    pickElementUnderPointer(q, command.get());
}

void KRVGraphicView::pickElementUnderPointer(KRVPoint inner, const KRVCommand* command)
{
    if (command && command->highlightType() > 0)
        m_snapMark->highlightPathAtPoint(inner, *this, quint64(command->highlightType()));
}

void KRVGraphicView::otherMouseDown(const pf::Event& event)
{
    // Back, forward and the further buttons are not the view's.
    if (event.buttonNumber != eventsMiddleButton)
        return;
    if (event.clickCount >= 2) {
        KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(
            QStringLiteral("viewFitToPaperRect"));
        return;
    }
    if (const std::shared_ptr<KRVCommand> base =
            eventsCommands().commandFromName(QStringLiteral("command")))
        base->otherMouseDown(event, this);
}

QMenu* KRVGraphicView::menuForEvent(const pf::Event& event)
{
    return KRVAppDelegate::sharedAppDelegate().contextMenuManager().contextMenuWithEvent(event,
                                                                                         this);
}

void KRVGraphicView::rightMouseDown(const pf::Event& event)
{
    QMenu* menu = menuForEvent(event);
    if (!menu)
        return;
    const QPointF pixel = mapFrom(window(), event.locationInWindow);
    // Modal: a loop that handed the press here reads the menu's choice when it returns.
    pf::execMenu(*menu, mapToGlobal(pixel.toPoint()), *this);
}

bool KRVGraphicView::takesNumberTypedHere(const pf::Event& key)
{
    KRVCommandManager& commands = eventsCommands();
    const std::shared_ptr<KRVCommand> tool = commands.currentCommand();
    return tool && !commands.isRunningCommand() && tool->takesNumberBeforeItRuns() &&
           KRVCommandViewController::sharedCommandViewController().fieldTypedInto(key);
}

void KRVGraphicView::keyDown(const pf::Event& event)
{
    // Tab belongs to the window (focus chain), never to the short-cut table.
    if (event.keyCode == Qt::Key_Tab || event.keyCode == Qt::Key_Backtab ||
        event.characters.startsWith(QLatin1Char('\t')))
        return;
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    KRVCommandManager& commands = delegate.commandManager();
    // While a tool runs (its loop hands the keys it does not take here), a short-cut ends what
    // the tool was drawing before its tool is chosen.
    const bool running = commands.isRunningCommand();
    if (!running && takesNumberTypedHere(event) &&
        KRVCommandViewController::sharedCommandViewController().typeIntoFirstField(event))
        return;
    const QString name = delegate.shortCutManager().commandNameFromKeyEvent(event, this);
    if (name.isEmpty())
        return;
    if (running)
        commands.changeCurrentCommandAfterRun(name);
    else
        delegate.changeCurrentCommandToCommandName(name);
}

void KRVGraphicView::flagsChanged(const pf::Event& event)
{
    const std::shared_ptr<KRVCommand> command = eventsCommands().currentCommand();
    if (!command)
        return;
    const std::optional<QCursor> alternate = command->alternateCommandCursor();
    if (!alternate)
        return;
    // The top of the stack is the tool's cursor (pushed when it became current): it is
    // replaced, so the stack keeps its depth however often Option goes down and up.
    if (event.modifierFlags & pf::AlternateKeyMask)
        pf::CursorStack::set(*alternate);
    else if (command->commandCursor())
        pf::CursorStack::set(*command->commandCursor());
}

void KRVGraphicView::scrollWheel(const pf::Event& event)
{
    if (handleScrollWheel(event))
        return;
    // The plain scroll of a wheel handed back by a tracking loop.
    KRVClipView* clip = clipView();
    if (!clip)
        return;
    const double step = eventsWheelStep / eventsDegreesPerNotch / zoomFactor();
    clip->translateOriginToPoint({event.deltaX * step, -event.deltaY * step});
    if (m_scrollView)
        m_scrollView->updateScrollBars();
    setNeedsDisplay();
}

bool KRVGraphicView::handleScrollWheel(const pf::Event& event)
{
    // The next draw is a full one.
    setIgnoreDragging(true);
    if (m_beginGesture || event.momentumPhase != 0)
        return false;
    const NSPoint p = convertPointFromWindow(event.locationInWindow);
    if (m_editingShape && dynamic_cast<const KRVText*>(m_editingShape.get()) &&
        !(event.modifierFlags & pf::CommandKeyMask) &&
        KRVNSPointInNSRect(p, m_editingShape->bounds()))
        return false; // the text scrolls
    KRVClipView* clip = clipView();
    if (!clip || !m_tabViewItem)
        return true;
    const double zoom = KRVWidenedFloat(static_cast<float>(m_tabViewItem->zoomFactor()));
    const bool speedy =
        pf::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("speedyLiveMagnify"));
    if (speedy)
        freezeForLiveMagnify();
    if (event.modifierFlags & pf::AlternateKeyMask) {
        // Option: upright steps only; no zoom, no sideways step.
        if (event.deltaY == 0)
            return true;
        clip->translateOriginToPoint({0, (event.deltaY < 0 ? 1 : -1) * eventsWheelStep / zoom});
        if (m_scrollView)
            m_scrollView->updateScrollBars();
        setNeedsDisplay();
        return true;
    }
    // Only a mouse wheel zooms; a touchpad's upright swipe does not.
    if (event.deltaY != 0 && event.subtype == 0) {
        if (!speedy)
            keepSheetForZoomSteps();
        // The point under the pointer keeps its pixel.
        zoomKeepingPoint(event.deltaY > 0 ? eventsZoomIn : eventsZoomOut, p);
        restartZoomPause(speedy);
    }
    if (event.deltaX > 0)
        clip->translateOriginToPoint({eventsWheelStep / zoom, 0});
    else if (event.deltaX < 0)
        clip->translateOriginToPoint({-eventsWheelStep / zoom, 0});
    if (m_scrollView)
        m_scrollView->updateScrollBars();
    setNeedsDisplay();
    return true;
}

bool KRVGraphicView::dispatchInput(QEvent& qtEvent)
{
    const std::optional<pf::Event> event = pf::EventPump::eventFromQEvent(qtEvent, this);
    if (!event)
        return false;
    switch (event->type) {
    case pf::EventType::LeftMouseDown:
        mouseDown(*event);
        break;
    case pf::EventType::RightMouseDown:
        rightMouseDown(*event);
        break;
    case pf::EventType::OtherMouseDown:
        otherMouseDown(*event);
        break;
    case pf::EventType::MouseMoved: {
        updateCursorAtPoint(convertPointFromWindow(event->locationInWindow));
        // Tracking stays on for the cursor rects; the tool hears of moves only while the
        // window takes them.
        const KRVDrawWindowController* window = windowController();
        if (window && window->acceptsMouseMovedEvents())
            mouseMoved(*event);
        break;
    }
    case pf::EventType::KeyDown:
        keyDown(*event);
        break;
    case pf::EventType::FlagsChanged:
        flagsChanged(*event);
        break;
    case pf::EventType::BeginGesture:
        beginGestureWithEvent(*event);
        break;
    case pf::EventType::EndGesture:
        endGestureWithEvent(*event);
        break;
    case pf::EventType::Magnify:
        magnifyWithEvent(*event);
        break;
    default:
        break;
    }
    return true;
}

// A double click comes here too (QWidget's own handler), converted with its click count.
void KRVGraphicView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    dispatchInput(*event);
}

void KRVGraphicView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    dispatchInput(*event);
}

// Releases belong to the tracking loops (they read them through the pump); one that comes
// here ends nothing and is not passed up either.
void KRVGraphicView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void KRVGraphicView::wheelEvent(QWheelEvent* event)
{
    const std::optional<pf::Event> converted = pf::EventPump::eventFromQEvent(*event, this);
    if (converted && handleScrollWheel(*converted))
        event->accept();
    else
        event->ignore(); // up to the scroll view, which scrolls plainly
}

bool KRVGraphicView::takesShortcutOverride(QKeyEvent& event)
{
    // The digits are short-cuts of the menus as well: a number for the waiting tool's field
    // is claimed before any of them fires, and comes as a key press.
    const QKeyEvent asPress(QEvent::KeyPress, event.key(), event.modifiers(), event.text());
    const std::optional<pf::Event> press = pf::EventPump::eventFromQEvent(asPress, this);
    if (!press || !takesNumberTypedHere(*press))
        return false;
    event.accept();
    return true;
}

void KRVGraphicView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    dispatchInput(*event);
}

void KRVGraphicView::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    dispatchInput(*event); // a modifier's release is a change of flags
}

void KRVGraphicView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu was shown by the right press already.
    event->accept();
}
