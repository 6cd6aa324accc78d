/*
 * Draws a spline anchor by anchor: a press appends one, a drag pulls its handles, and a press near
 * the first anchor, a double click or the context menu ends the curve. m_creating and m_count are
 * members because the menu's actions change the same curve the loop's hooks are building. m_count
 * is kept equal to the number of anchors, so it is also the index of the next one. The selection
 * follows the newest anchor until the loop ends.
 */
#include "commands/create/KRVCreateBezierPathCommand.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "commands/create/KRVCreationCloseArea.h"
#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVSpline.h"
#include "view/KRVCursor.h"
#include "view/KRVSnapMark.h"

#include <QScopeGuard>

namespace {

// The bounds are recomputed first, so that the change is announced with the new ones.
void bezierRefresh(KRVSpline& spline)
{
    spline.makeRealBounds();
    spline.didChangeBounds();
}

} // namespace

KRVCreateBezierPathCommand::KRVCreateBezierPathCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

KRVCreateBezierPathCommand::~KRVCreateBezierPathCommand() = default;

KRVRect KRVCreateBezierPathCommand::closeRectAroundPoint(KRVPoint first, double scaleFactor,
                                                         double zoomFactor)
{
    // Dividing by the zoom keeps the area's size on screen steady: a scale factor of 1 gives 5 at
    // zoom 1 and 2.5 at zoom 2.
    return KRVSquareRectAroundPoint(first, (KRVRoundedToFloat(scaleFactor) * 5.0) /
                                               KRVRoundedToFloat(zoomFactor));
}

QMenu* KRVCreateBezierPathCommand::commandContextMenu(KRVDrawingView*)
{
    // Returns the menu made earlier, or null as long as menus cannot be made; a later call then
    // tries again.
    if (m_contextMenu.get() || !KRVCanMakeMenus())
        return m_contextMenu.get();
    auto* menu = new QMenu(QStringLiteral("createBezierPathMenu"));
    KRVSetContextMenuFont(*menu);
    KRVAddToolContextMenuItem(*menu, QStringLiteral("remove just before control"),
                              [this] { removeJustBeforeAnchor(); });
    menu->addSeparator();
    KRVAddToolContextMenuItem(*menu, QStringLiteral("finish"), [this] { finishBezierPath(); });
    m_contextMenu.reset(menu);
    return menu;
}

void KRVCreateBezierPathCommand::removeJustBeforeAnchor()
{
    if (!m_creating)
        return;
    const std::shared_ptr<KRVCurves> outline = m_creating->outCurve();
    if (!outline || outline->count() == 0)
        return;
    const unsigned long last = outline->lastIndex();
    // The first anchor stays, because the curve starts there and the closing area was laid around
    // it.
    if (last == 0)
        return;
    outline->removeAnchorAtIndex(last);
    KRVSelected& selected = m_creating->selected();
    selected.firstIndex = last - 1;
    selected.secondIndex = last - 1;
    // Count and selection must follow the removal. With four anchors, index 3 goes, index 2
    // becomes selected and the count drops to 3, the index the next anchor will get.
    m_count = last;
    bezierRefresh(*m_creating);
}

void KRVCreateBezierPathCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                      KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    if (!event)
        return;
    m_count = 0;
    // Cleared for each curve: a value left set would end the new one at its first right click.
    m_canBreak = false;
    KRVCreationLoop loop(*this, view, KRVSpline::className());
    m_creating = std::dynamic_pointer_cast<KRVSpline>(loop.shape());
    const std::shared_ptr<KRVCurves> outline = m_creating ? m_creating->outCurve() : nullptr;
    if (!outline)
        return;
    // Once the action returns, removeJustBeforeAnchor finds no curve and does nothing.
    const auto clear = qScopeGuard([this] { m_creating.reset(); });
    KRVSpline& spline = *m_creating;
    outline->setIsPathClosed(false);

    const KRVPoint first = loop.pointOfEvent(*event);
    KRVCreationCloseArea closeArea;
    closeArea.setRect(
        closeRectAroundPoint(first, view->sectionItem()->scaleFactor(), view->zoomFactor()));
    // The anchor the drag pulls the handles of, and whether its handles mirror each other.
    std::shared_ptr<KRVAnchor> target;
    bool reflect = true;
    const auto addAnchor = [&](KRVPoint point) {
        // A smooth anchor whose handles lie on it until a drag pulls them.
        const std::shared_ptr<KRVAnchor> anchor = KRVAnchor::anchorWithPoint(point);
        anchor->setIsBreak(false);
        outline->appendAnchor(anchor);
        // The view shows the handles of the anchor the selection names.
        spline.selected() = KRVSelected{outline, m_count, m_count};
        // Raised only after the selection is set, which needs the old value as the new anchor's
        // index.
        ++m_count;
        target = anchor;
        reflect = true;
        bezierRefresh(spline);
    };
    addAnchor(first);

    KRVCreationLoop::Hooks hooks;
    // Shift turns a dragged handle about its anchor, not about the first anchor.
    hooks.snapsOnAngle = false;
    hooks.leftMouseDown = [&](const pf::Event& click, KRVPoint point) {
        // The second press of a double click adds nothing; its release ends the curve.
        if (click.clickCount >= 2)
            return Step::Continue;
        // At least two anchors are needed to close, so a second press on the first point adds an
        // anchor instead. The closing press itself adds none.
        if (m_count >= 2 && closeArea.contains(point)) {
            outline->setIsSmoothEnd(true);
            bezierRefresh(spline);
            return Step::Finish;
        }
        addAnchor(point);
        return Step::Continue;
    };
    hooks.leftMouseUp = [this, view](const pf::Event& release, KRVPoint) {
        // Ends the periodic events a drag may have started for autoscrolling, before the click
        // count decides whether the curve is done.
        if (autoscrollEventAtView(view))
            stopPeriodicEventsAtView(view);
        return release.clickCount > 1 ? Step::Finish : Step::Continue;
    };
    hooks.leftMouseDragged = [&](const pf::Event& drag, KRVPoint point) {
        if (!target)
            return;
        // The angle is taken about the anchor being dragged, and only while Shift is down; without
        // a snap mark the point stays as it is.
        if (drag.isShiftDown())
            if (const KRVSnapMark* mark = view->snapMark())
                point = mark->snapOnAngle(target->curveToPoint(), point);
        target->moveControlToPoint(point, 2, reflect);
        bezierRefresh(spline);
        occurPeriodicEventsIfNeeded(drag, view->convertPointFromWindow(drag.locationInWindow),
                                    view);
    };
    hooks.keyUp = [&](const pf::Event& key, KRVPoint) {
        if (!target || key.characters != QLatin1String("b"))
            return;
        // Both flags turn together, so a broken anchor's handles stop mirroring at the next drag.
        // A second press of the key restores both, and each new anchor starts out mirrored.
        reflect = !reflect;
        target->setIsBreak(!target->isBreak());
    };
    hooks.keyDown = [this, view](const pf::Event& key, KRVPoint) {
        keyDown(key, view);
        return Step::Continue;
    };
    hooks.rightMouseDown = [&](const pf::Event& click, KRVPoint) {
        rightMouseDown(click, view);
        // Read after the right click has been handled, so that a finish chosen from the menu ends
        // the loop at once.
        return m_canBreak ? Step::Finish : Step::Continue;
    };
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint point) {
        // No rubber segment: the move only tells whether a click would close the curve.
        closeArea.judgeClosePoint(point, m_count);
    };
    const bool ended = loop.run(hooks);
    // The finished curve shows no handles.
    spline.clearSelected();
    bezierRefresh(spline);
    if (ended)
        loop.finish();
}
