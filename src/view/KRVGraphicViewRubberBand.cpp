/*
 * Runs the view's modal mouse loops and draws the band they show. Each loop takes events from the
 * shared event pump until a button release or a missing event ends it, or, in the line and rotate
 * loops, a right click. The band's two ends live in view coordinates in m_rubberBandStartPoint and
 * m_rubberBandEndPoint; the loops move them and mark the old and new places for redraw.
 * drawRubberBandInRect paints from the same fields, shown or hidden by m_isRubberBandVisible and
 * shaped by m_isRubberBandRect. The rect loop answers a view rect, while the line and rotate loops
 * hand back section points.
 */
#include "view/KRVGraphicView.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/CursorStack.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSnapMark.h"
#include "view/KRVTabViewItem.h"

#include <QPalette>

#include <array>

namespace {

using pf::EventType;

// An event type missing here never reaches the rect loop. Moves with the button up are left out
// because the rect is dragged with the button held, so drags carry the motion.
constexpr pf::EventMask rubberBandRectMask =
    pf::eventMask(EventType::LeftMouseDown) | pf::eventMask(EventType::LeftMouseUp) |
    pf::eventMask(EventType::LeftMouseDragged) | pf::eventMask(EventType::KeyDown) |
    pf::eventMask(EventType::Periodic) | pf::eventMask(EventType::ScrollWheel) |
    pf::eventMask(EventType::OtherMouseUp);

// Unlike the rect loop, picking goes by clicks with the button up, so MouseMoved is needed here.
// The gesture, Magnify and Periodic types are listed for nextPickEvent, which deals with them
// itself.
constexpr pf::EventMask rubberBandLineMask =
    pf::eventMask(EventType::LeftMouseDown) | pf::eventMask(EventType::LeftMouseUp) |
    pf::eventMask(EventType::RightMouseDown) | pf::eventMask(EventType::MouseMoved) |
    pf::eventMask(EventType::LeftMouseDragged) | pf::eventMask(EventType::KeyDown) |
    pf::eventMask(EventType::Periodic) | pf::eventMask(EventType::BeginGesture) |
    pf::eventMask(EventType::EndGesture) | pf::eventMask(EventType::ScrollWheel) |
    pf::eventMask(EventType::OtherMouseDown) | pf::eventMask(EventType::Magnify);

// Screen points the band's redraw reaches beyond it while it moves, and once it is gone.
constexpr double rubberBandMovingMargin = 4;
// One point wider than the moving margin, so the last redraw covers all that the moving band
// marked around the same rect.
constexpr double rubberBandFinalMargin = 5;
constexpr double rubberBandDash = 5;
// One whole dash period, 5 on and 5 off, in screen points; the two must change together or the
// marching dash will jump when the phase wraps.
constexpr double rubberBandPhases = 10;

bool rubberBandOption(const pf::Event& event)
{
    return event.modifierFlags & pf::AlternateKeyMask;
}

// The moving band's rect, grown, redrawn together with where it was before.
NSRect rubberBandMarkMoved(KRVGraphicView& view, NSRect previous, double zoom)
{
    // Screen points divided by the zoom give view units: at zoom 2 the margin is 4 / 2 = 2 units,
    // still 4 points on the screen.
    const double margin = rubberBandMovingMargin / zoom;
    const NSRect dirty = KRVInsetDisplayRect(view.rubberBandRect(), -margin, -margin);
    // A zero rect stands for no earlier place. The rect returned must be passed in as `previous`
    // on the next move, or the old band stays on the screen.
    view.setNeedsDisplayInRect(previous == NSRect() ? dirty : KRVUnionOfNSRects(dirty, previous));
    return dirty;
}

// The section point of a view point, and back; a view without a section takes them as they are.
KRVPoint rubberBandInner(const std::shared_ptr<KRVSectionItem>& section, NSPoint p)
{
    // The picks are kept in section coordinates and the band in view coordinates; this and
    // rubberBandDisplay are the two ways across, so both must test for the section alike.
    return section ? section->convertPointToInnerFromDisplay(KRVMakePoint(p.x, p.y))
                   : KRVMakePoint(p.x, p.y);
}

NSPoint rubberBandDisplay(const std::shared_ptr<KRVSectionItem>& section, KRVPoint p)
{
    return section ? section->convertPointToDisplayFromInner(p) : NSPoint{p.x, p.y};
}

// The dragging picture at its new place with the band, redrawn together with where they were
// (within the visible rect); answers the rect to redraw next time.
NSRect draggingImageMarkMoved(KRVGraphicView& view, NSRect picture, NSRect previous)
{
    const double margin = rubberBandMovingMargin / view.zoomFactor();
    // The band is joined in as well as the picture, since both move with the pointer and are drawn
    // in the same pass.
    const NSRect dirty = KRVUnionOfDisplayRects(
        picture, KRVInsetDisplayRect(view.rubberBandRect(), -margin, -margin));
    view.setNeedsDisplayInRect(KRVIntersectionOfDisplayRects(
        view.visibleRect(),
        previous == NSRect() ? dirty : KRVUnionOfDisplayRects(dirty, previous)));
    // The rect goes back uncut, though only its visible part was marked, so the next union still
    // knows the picture's full earlier place.
    return dirty;
}

} // namespace

NSRect KRVGraphicView::rubberBandRect() const
{
    // Computed from the two ends at each call, so whoever needs the band's old place must have
    // kept its rect before moving an end.
    return KRVNSRectFromPoints(m_rubberBandStartPoint, m_rubberBandEndPoint);
}

// Tracks a drag from the press in `event` to the release and answers the band in view coordinates.
// It returns only when the drag is over; fullContain is always written, so the caller need not set
// it first.
NSRect KRVGraphicView::rectRubberBandWithEvent(const pf::Event& event, bool& fullContain)
{
    m_isRubberBandVisible = true;
    m_isRubberBandRect = true;
    setIsDragging(true);
    const double zoom = zoomFactor();
    // The press itself is never snapped: a rect starts where the user pressed.
    m_rubberBandStartPoint = convertPointFromWindow(event.locationInWindow);
    // Both ends start together, so a press and release on one spot gives a band without width or
    // height, which callers such as zoomUpViewWithEvent must expect.
    m_rubberBandEndPoint = m_rubberBandStartPoint;
    NSRect previous;
    pf::EventPump& pump = pf::EventPump::shared();
    for (bool done = false; !done;) {
        const std::optional<pf::Event> next = pump.nextEventMatchingMask(rubberBandRectMask);
        // Without a further event the loop ends as on a release, with the end point at its last
        // known place.
        if (!next)
            break;
        // Periodic events come from a timer and carry no position of the mouse.
        if (next->type != EventType::Periodic)
            m_rubberBandEndPoint = convertPointFromWindow(next->locationInWindow);
        switch (next->type) {
        case EventType::Periodic:
            doAutoscrollEvent();
            break;
        case EventType::LeftMouseDragged:
            // The end point was moved above, so rubberBandRect() is already the new band here,
            // while `previous` still holds the old one.
            previous = rubberBandMarkMoved(*this, previous, zoom);
            occurPeriodicEventsIfNeeded(*next, m_rubberBandEndPoint);
            break;
        // The release has already set the end point, so the band reaches to where the button went
        // up even if no drag came before it.
        case EventType::LeftMouseUp:
        case EventType::OtherMouseUp:
            done = true;
            break;
        default:
            break;
        }
    }
    // A drag may have started the periodic events; they must not go on scrolling the view once the
    // loop has ended.
    stopPeriodicEvents();
    // Dragged to the right: only what lies wholly inside is taken.
    fullContain = m_rubberBandEndPoint.x > m_rubberBandStartPoint.x;
    // Cleared before the last redraw is marked, so that the drawing it leads to leaves the band
    // out and wipes it away.
    m_isRubberBandVisible = false;
    setIsDragging(false);
    const double margin = rubberBandFinalMargin / zoom;
    const NSRect band = rubberBandRect();
    const NSRect grown = KRVInsetDisplayRect(band, -margin, -margin);
    setNeedsDisplayInRect(previous == NSRect() ? grown : KRVUnionOfNSRects(grown, previous));
    return band;
}

// Picks two points with a plain line between them. `start` goes in as the caller's point and comes
// back as the one fixed by the first release; both points are in section coordinates.
void KRVGraphicView::lineRubberBandFromStartPoint(KRVPoint& start, KRVPoint& end, bool acceptSnap,
                                                  bool& copyFlag)
{
    pickPointLoop(start, end, acceptSnap, copyFlag, false);
}

// The same loop, but the dragged picture follows the pointer in place of a plain line being picked
// over elements. The difference lies wholly in the last argument.
void KRVGraphicView::lineRubberBandWithDraggingImageFromStartPoint(KRVPoint& start, KRVPoint& end,
                                                                   bool acceptSnap, bool& copyFlag)
{
    pickPointLoop(start, end, acceptSnap, copyFlag, true);
}

std::optional<pf::Event> KRVGraphicView::nextPickEvent()
{
    // Scrolling and pinching are served here and the wait goes on, so the pick loops get only
    // events that can change the pick. An empty answer means that the pump gave nothing, and the
    // callers then leave their loops.
    for (;;) {
        std::optional<pf::Event> next =
            pf::EventPump::shared().nextEventMatchingMask(rubberBandLineMask);
        if (!next)
            return next;
        switch (next->type) {
        // Periodic events come while the mouse is outside: they scroll.
        case EventType::Periodic:
            doAutoscrollEvent();
            break;
        case EventType::BeginGesture:
            beginGestureWithEvent(*next);
            break;
        case EventType::EndGesture:
            endGestureWithEvent(*next);
            break;
        case EventType::Magnify:
            magnifyWithEvent(*next);
            break;
        default:
            return next;
        }
    }
}

bool KRVGraphicView::rightClickEndsPick(const pf::Event& event, KRVCommand* action)
{
    // The menu runs to its end here; one of the tool's items may end the pick.
    rightMouseDown(event);
    // Without a command a right click never ends the pick. The menu must have run first, since
    // stopAction() is asked for the outcome of what was chosen in it.
    return action && action->stopAction();
}

// Shared end of a pick, by release or by right click. `p` must already be snapped and in section
// coordinates, as it is handed back unchanged.
void KRVGraphicView::finishPick(const pf::Event& event, KRVPoint p, KRVPoint& end, bool& copyFlag)
{
    stopPeriodicEvents();
    // The flag is only ever raised, never lowered, so the caller has to clear it before the loop.
    // Option counts at the moment of the ending event, not during the moves.
    if (rubberBandOption(event))
        copyFlag = true;
    end = p;
}

void KRVGraphicView::endDraggingImageLoop()
{
    // The picture and its transform are dropped before the redraw is asked for, so the next
    // drawing no longer finds them. The whole view is marked because no rect of the picture is
    // passed in here.
    setDraggingImage(QImage());
    setDraggingImageTransform(std::nullopt);
    m_isRubberBandVisible = false;
    setIsDragging(false);
    setIsMoving(false);
    m_snapMark->eraseSnapMarkIfNeeded();
    setNeedsDisplay();
}

// Works by clicks, not by a drag: the first release fixes `start`, moves then show the band or the
// picture, and the second release sets `end`. The release of the very press that started the tool
// can thus be the first one. If the loop ends for want of events, `end` keeps the snapped start
// given below.
void KRVGraphicView::pickPointLoop(KRVPoint& start, KRVPoint& end, bool acceptSnap, bool& copyFlag,
                                   bool withDraggingImage)
{
    // Hidden until the first move after the start is fixed, because the end point is not set
    // before that.
    m_isRubberBandVisible = false;
    m_isRubberBandRect = false;
    if (withDraggingImage)
        setIsMoving(true);
    setIsDragging(true);
    KRVCommand* action = KRVAppDelegate::sharedAppDelegate().commandManager().actionCommand();
    // The plain band follows the mouse with the button up, so the window must send moves; the
    // picture's loop runs under tools that have the window send them already.
    KRVDrawWindowController* window = withDraggingImage ? nullptr : windowController();
    // The window's own setting is remembered and put back after the loop, so that a window which
    // sent no moves before does not go on sending them.
    const bool acceptedMoves = window && window->acceptsMouseMovedEvents();
    if (window)
        window->setAcceptsMouseMovedEvents(true);
    if (withDraggingImage && action && action->commandCursor())
        pf::CursorStack::set(*action->commandCursor());
    const double zoom = zoomFactor();
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const auto toInner = [&](NSPoint p) { return rubberBandInner(section, p); };
    const auto toDisplay = [&](KRVPoint p) { return rubberBandDisplay(section, p); };

    if (acceptSnap)
        start = m_snapMark->snappedPointAtPoint(start, *this);
    // Gives `end` a sound value even if no event ever arrives.
    end = start;
    // The picture moves by the mouse's way from where the loop began, even when a release
    // fixes the start elsewhere.
    const NSPoint startInView = toDisplay(start);
    bool started = false;
    bool pictureBuilt = false;
    NSRect pictureRect;
    NSRect previous;
    // Declared outside the loop because the last place is needed after it for the final redraw.
    NSPoint pv = startInView;
    for (bool done = false; !done;) {
        const std::optional<pf::Event> next = nextPickEvent();
        if (!next)
            break;
        // Where the pointer is: a tool picks the element there, however the point snaps.
        const KRVPoint pointer = toInner(convertPointFromWindow(next->locationInWindow));
        KRVPoint p = pointer;
        if (acceptSnap)
            p = m_snapMark->snappedPointAtPoint(p, *this);
        // Before the start is fixed, against the start the caller passed in.
        if (next->isShiftDown())
            p = m_snapMark->snapOnAngle(start, p);
        pv = toDisplay(p);
        switch (next->type) {
        // For example, release at A, move, release at B: the first sets start = A and `started`,
        // the second sets end = B and leaves the loop.
        case EventType::LeftMouseUp:
            if (!started) {
                start = p;
                if (!withDraggingImage)
                    m_rubberBandStartPoint = pv;
                started = true;
            } else {
                // The element under the release, whether or not the pointer moved onto it.
                pickElementUnderPointer(pointer, action);
                finishPick(*next, p, end, copyFlag);
                done = true;
            }
            break;
        case EventType::RightMouseDown:
            // If the command does not stop, the loop carries on as though the click had not
            // happened. If it does stop before the first release, `start` is still the caller's
            // point.
            done = rightClickEndsPick(*next, action);
            if (done)
                finishPick(*next, p, end, copyFlag);
            break;
        case EventType::MouseMoved:
            if (withDraggingImage) {
                if (!started)
                    break;
                // Built on the first move rather than at the start, and again after scrolling. The
                // call fills pictureRect, whose origin the move below needs, so it must come
                // first.
                if (!pictureBuilt) {
                    makeDraggingImageToRect(pictureRect);
                    pictureBuilt = true;
                }
                // The zoom is read afresh here, since a pinch served by nextPickEvent may have
                // changed it since the loop began.
                const NSRect moved = moveDraggingImageWithCurPoint(pv, pictureRect.origin,
                                                                   startInView, 1 / zoomFactor());
                previous = draggingImageMarkMoved(*this, moved, previous);
                m_isRubberBandVisible = true;
                occurPeriodicEventsIfNeeded(*next, pv);
                break;
            }
            // Done on every move, also before the start is fixed, so the command can respond to
            // elements while the first point is still being chosen.
            pickElementUnderPointer(pointer, action);
            if (started) {
                m_isRubberBandVisible = true;
                m_rubberBandEndPoint = pv;
                previous = rubberBandMarkMoved(*this, previous, zoom);
                occurPeriodicEventsIfNeeded(*next, pv);
            }
            break;
        case EventType::KeyDown:
            // The key goes to the command and the loop itself keeps waiting.
            if (action)
                action->keyDown(*next, this);
            break;
        case EventType::ScrollWheel:
            // The picture is made for what is visible: the next move makes it afresh.
            pictureBuilt = false;
            scrollWheel(*next);
            break;
        case EventType::OtherMouseDown:
            pictureBuilt = false;
            if (action)
                action->otherMouseDown(*next, this);
            break;
        default:
            // Presses and drags: the band moves only with the button up.
            break;
        }
    }
    // The window was not touched in this case, so there is no setting to put back, and the helper
    // redraws the whole view.
    if (withDraggingImage) {
        endDraggingImageLoop();
        return;
    }
    // A release may come at a place no move reported; setting the end here makes the last redraw
    // rect reach it.
    m_rubberBandEndPoint = pv;
    m_isRubberBandVisible = false;
    setIsDragging(false);
    if (window)
        window->setAcceptsMouseMovedEvents(acceptedMoves);
    const double margin = rubberBandFinalMargin / zoom;
    const NSRect grown = KRVInsetDisplayRect(rubberBandRect(), -margin, -margin);
    setNeedsDisplayInRect(grown);
    m_snapMark->eraseSnapMarkIfNeededWithRect(grown);
}

// Three clicks in turn give the centre, the point the turn is measured from and the end. A right
// click may end it earlier: points not yet picked then keep what the caller passed in, so `center`
// and `start` need valid values beforehand.
void KRVGraphicView::lineRubberBandForRotateCommandAtCenter(KRVPoint& center, KRVPoint& start,
                                                            KRVPoint& end, bool& copyFlag)
{
    m_isRubberBandVisible = true;
    m_isRubberBandRect = false;
    setIsMoving(true);
    setIsDragging(true);
    const double zoom = zoomFactor();
    KRVCommandManager& commands = KRVAppDelegate::sharedAppDelegate().commandManager();
    // Middle-button panning goes to the command the view itself uses for it.
    const std::shared_ptr<KRVCommand> generic = commands.commandFromName(QStringLiteral("command"));
    KRVCommand* action = commands.actionCommand();
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const auto toInner = [&](NSPoint p) { return rubberBandInner(section, p); };
    const auto toDisplay = [&](KRVPoint p) { return rubberBandDisplay(section, p); };

    // 0: waiting for the centre; 1: the band runs from the centre; 2: the picture turns.
    int stage = 0;
    bool pictureBuilt = false;
    NSRect pictureRect;
    NSRect previous;
    NSPoint centerInView;
    NSPoint firstInView;
    for (bool done = false; !done;) {
        const std::optional<pf::Event> next = nextPickEvent();
        if (!next)
            break;
        KRVPoint p = m_snapMark->snappedPointAtPoint(
            toInner(convertPointFromWindow(next->locationInWindow)), *this);
        // Angles are taken from the centre, so Shift has no meaning until stage 1, when the centre
        // is known.
        if (stage > 0 && next->isShiftDown())
            p = m_snapMark->snapOnAngle(center, p);
        const NSPoint pv = toDisplay(p);
        switch (next->type) {
        case EventType::LeftMouseUp:
            if (stage == 0) {
                // The centre is kept twice: as a section point for the caller and the angle snap,
                // and as a view point for the band and the picture.
                center = p;
                m_rubberBandStartPoint = pv;
                centerInView = pv;
                stage = 1;
            } else if (stage == 1) {
                start = p;
                firstInView = pv;
                stage = 2;
            } else {
                finishPick(*next, p, end, copyFlag);
                done = true;
            }
            break;
        case EventType::RightMouseDown:
            done = rightClickEndsPick(*next, action);
            if (done)
                finishPick(*next, p, end, copyFlag);
            break;
        case EventType::MouseMoved:
            if (stage == 1) {
                m_rubberBandEndPoint = pv;
                // `previous` carries over into stage 2, so the first turned picture also redraws
                // the place the band last held.
                previous = rubberBandMarkMoved(*this, previous, zoom);
            } else if (stage == 2) {
                if (!pictureBuilt) {
                    makeDraggingImageToRect(pictureRect);
                    pictureBuilt = true;
                }
                // The picture turns about centerInView by the way from firstInView to the pointer;
                // the band's end stays where stage 1 left it.
                const NSRect turned = rotateDraggingImageWithCurPoint(
                    pv, pictureRect.origin, firstInView, centerInView, 1 / zoomFactor());
                previous = draggingImageMarkMoved(*this, turned, previous);
                occurPeriodicEventsIfNeeded(*next, pv);
            }
            break;
        case EventType::ScrollWheel:
            // As in pickPointLoop, the picture covers only what was visible, so scrolling calls
            // for a new one at the next move.
            pictureBuilt = false;
            scrollWheel(*next);
            break;
        case EventType::OtherMouseDown:
            // Panning keeps the turning picture: it is drawn in view coordinates.
            if (generic)
                generic->otherMouseDown(*next, this);
            break;
        default:
            // Key-downs, presses and drags are taken and dropped.
            break;
        }
    }
    endDraggingImageLoop();
}

// The first redraw is asked for at once, so the band does not wait for the first tick.
void KRVGraphicView::startTimerToDrawRubberBandRect()
{
    m_rubberBandTimer.start(rubberBandTimerIntervalMs);
    requestDrawingRubberBandRect();
}

void KRVGraphicView::requestDrawingRubberBandRect()
{
    const double r = KRVWidenedFloat(static_cast<float>(1.0 / zoomFactor()));
    // Grown by one screen point on each side: at zoom 4, 1 / 4 = 0.25 view units.
    setNeedsDisplayInRect(KRVInsetDisplayRect(rubberBandRect(), -r, -r));
}

void KRVGraphicView::stopTimerToDrawRubberBandRect()
{
    m_rubberBandTimer.stop();
    // The flag must fall before repaint(), which draws at once; otherwise the band would be
    // painted once more and stay.
    m_isRubberBandVisible = false;
    const double r = KRVWidenedFloat(static_cast<float>(1.0 / zoomFactor()));
    setNeedsDisplayInRect(KRVInsetDisplayRect(rubberBandRect(), -r, -r));
    repaint();
}

// Undo calls this setter again with the old point, and that call records the value it replaces,
// which gives redo. The mouse loops write the field directly, so tracking a band leaves no undo
// steps.
void KRVGraphicView::setRubberBandStartPoint(NSPoint point)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    pf::UndoManager* undo = section ? section->undoManager() : nullptr;
    if (undo && undo->isUndoRegistrationEnabled())
        undo->registerUndo(*this, [old = m_rubberBandStartPoint](KRVGraphicView& view) {
            view.setRubberBandStartPoint(old);
        });
    m_rubberBandStartPoint = point;
}

// Start and end are recorded as separate undo actions, each restoring only its own point.
void KRVGraphicView::setRubberBandEndPoint(NSPoint point)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    pf::UndoManager* undo = section ? section->undoManager() : nullptr;
    if (undo && undo->isUndoRegistrationEnabled())
        undo->registerUndo(*this, [old = m_rubberBandEndPoint](KRVGraphicView& view) {
            view.setRubberBandEndPoint(old);
        });
    m_rubberBandEndPoint = point;
}

namespace {

// Dashed 5 on, 5 off screen points, in the knob colour, clipped to the dirty rect.
void rubberBandStroke(pf::GraphicsContext& context, pf::BezierPath& path, NSRect band, NSRect dirty,
                      double phase, double r, const QColor& colour)
{
    // `band` serves only for this test; what is stroked comes from `path`.
    if (!KRVDisplayRectsOverlap(dirty, band))
        return;
    // `r` is one screen point in view units, so dashes keep their size at any zoom: at zoom 2, r
    // is 0.5 and a dash is 2.5 units, or 5 screen points.
    const std::array<double, 2> dash{rubberBandDash * r, rubberBandDash * r};
    path.setLineDash(dash.data(), long(dash.size()), phase * r);
    path.setLineWidth(context.shouldAntialias() ? 1.8 * r : 0.6 * r);
    // The clip is set between save and restore, so it does not cut whatever is drawn next in the
    // same context.
    context.saveGraphicsState();
    QPainterPath clip;
    clip.addRect(QRectF(dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height));
    context.clipToPath(clip);
    context.strokePath(path.toQPainterPath(), path.pen(colour));
    context.restoreGraphicsState();
}

} // namespace

void KRVGraphicView::drawRubberBandInRect(pf::GraphicsContext& context, NSRect rect)
{
    if (!m_isRubberBandVisible)
        return;
    if (m_isRubberBandRect)
        drawRubberBandRectInRect(context, rect);
    else
        drawRubberBandLineInRect(context, rect);
}

void KRVGraphicView::drawRubberBandRectInRect(pf::GraphicsContext& context, NSRect rect)
{
    const double r = 1.0 / zoomFactor();
    const NSRect band = rubberBandRect();
    pf::BezierPath path = pf::BezierPath::bezierPathWithRect(
        QRectF(band.origin.x, band.origin.y, band.size.width, band.size.height));
    // The phase runs from 0 to 9. After 9 is drawn it becomes 10, which is set back to 0 here; as
    // the pattern repeats every 10 points, the step from 9 to 0 looks like any other.
    if (m_phase > rubberBandPhases - 1)
        m_phase = 0;
    rubberBandStroke(context, path, band, rect, m_phase, r, palette().color(QPalette::Highlight));
    // The dash marches one step a drawing, drawn or not.
    m_phase += 1;
}

// Uses the phase as it stands without advancing it, so a line's dashes stand still.
void KRVGraphicView::drawRubberBandLineInRect(pf::GraphicsContext& context, NSRect rect)
{
    const double r = 1.0 / zoomFactor();
    NSRect band = rubberBandRect();
    // A level or upright line spans no area; it is seen all the same.
    band.size.width = std::max(band.size.width, 1.0);
    band.size.height = std::max(band.size.height, 1.0);
    pf::BezierPath path;
    path.moveToPoint({m_rubberBandStartPoint.x, m_rubberBandStartPoint.y});
    path.lineToPoint({m_rubberBandEndPoint.x, m_rubberBandEndPoint.y});
    rubberBandStroke(context, path, band, rect, m_phase, r, palette().color(QPalette::Highlight));
}

void KRVGraphicView::zoomUpViewWithEvent(const pf::Event& event)
{
    bool fullContain = false;
    // The loop must run before trackingCancelled() is asked, because the cancelling can only
    // happen while it tracks.
    const NSRect rect = rectRubberBandWithEvent(event, fullContain);
    // A click or a narrow drag is no rect to zoom to; an Escape ends the zoom.
    if (!(rect.size.width > 10 && rect.size.height > 10) || KRVCommand::trackingCancelled())
        return;
    vsibleRectFitToRect(rect);
    setIgnoreDragging(true);
    setNeedsDisplay();
}
