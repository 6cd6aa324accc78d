/*
 * Draws a polygon click by click, with the outline's last point serving as a rubber point that
 * follows the mouse. A click turns the rubber point into a fixed one and appends a new one behind
 * it; a double click, a click near the start or a request made during a right click drops it and
 * ends the outline. m_creating gives the context menu's callbacks access to the polygon during the
 * run, and m_canBreak carries a request to end back to the right-click hook.
 */
#include "commands/create/KRVCreatePolygonByMouseCommand.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "commands/create/KRVCreationCloseArea.h"
#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"

#include <QScopeGuard>

namespace {

// Needed after each change of the outline; the bounds are remade first, so that the notice goes
// out with the new ones.
void polygonRefresh(KRVPolygon& polygon)
{
    polygon.makeRealBounds();
    polygon.didChangeBounds();
}

// The rubber point goes when the outline ends: it is where the mouse was, not a point the
// user fixed.
void polygonDropRubberPoint(KRVPolygon& polygon, bool closed)
{
    KRVVertexes& outline = *polygon.outLine();
    if (outline.count() > 0)
        outline.removePointAtIndex(outline.lastIndex());
    outline.setIsPathClosed(closed);
    polygonRefresh(polygon);
}

} // namespace

KRVCreatePolygonByMouseCommand::KRVCreatePolygonByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

KRVCreatePolygonByMouseCommand::~KRVCreatePolygonByMouseCommand() = default;

KRVRect KRVCreatePolygonByMouseCommand::closeRectAroundPoint(KRVPoint start, double scaleFactor,
                                                             double zoomFactor)
{
    // Dividing by the zoom keeps the closing area the same size on screen: a scale of 100 at zoom
    // 2 gives 5 * 50 = 250, and at zoom 4 it gives 125.
    return KRVSquareRectAroundPoint(start, 5.0 * KRVRoundedToFloat(scaleFactor / zoomFactor));
}

QMenu* KRVCreatePolygonByMouseCommand::commandContextMenu(KRVDrawingView*)
{
    if (m_contextMenu.get() || !KRVCanMakeMenus())
        return m_contextMenu.get();
    m_contextMenu.reset(KRVMakePointByPointContextMenu([this] { removeJustBeforePoint(); },
                                                       [this] { finishPolygon(); }));
    return m_contextMenu.get();
}

void KRVCreatePolygonByMouseCommand::removeJustBeforePoint()
{
    // m_creating is empty outside a run, so a late call does nothing.
    if (!m_creating)
        return;
    KRVVertexes& outline = *m_creating->outLine();
    if (outline.count() == 0 || outline.lastIndex() == 0)
        return;
    // Removing the rubber point makes the last fixed point the new rubber point, which the next
    // mouse move carries along: start, A, B, rubber becomes start, A, B, and B now follows the
    // mouse.
    outline.removePointAtIndex(outline.lastIndex());
    polygonRefresh(*m_creating);
}

void KRVCreatePolygonByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                          KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    if (!event)
        return;
    // Clears a request left from an earlier run, which would otherwise end this outline at its
    // first right click.
    m_canBreak = false;
    KRVCreationLoop loop(*this, view, KRVPolygon::className());
    m_creating = std::dynamic_pointer_cast<KRVPolygon>(loop.shape());
    if (!m_creating)
        return;
    const auto clear = qScopeGuard([this] { m_creating.reset(); });
    KRVPolygon& polygon = *m_creating;
    KRVVertexes& outline = *polygon.outLine();

    const KRVPoint start = loop.pointOfEvent(*event);
    // Shift turns each new point about the previous fixed one, which starts as the start.
    loop.setStart(start);
    KRVCreationCloseArea closeArea;
    closeArea.setRect(
        closeRectAroundPoint(start, view->sectionItem()->scaleFactor(), view->zoomFactor()));
    // The first copy is the fixed start, the second the rubber point.
    outline.appendPoint(start);
    outline.appendPoint(start);
    // Points fixed by clicks after the start.
    unsigned long fixed = 0;

    KRVCreationLoop::Hooks hooks;
    hooks.leftMouseDown = [&](const pf::Event& click, KRVPoint point) {
        // The first press of the double click has already fixed a point there, so the second has
        // just the rubber point to drop and the outline stays open.
        if (click.clickCount >= 2) {
            polygonDropRubberPoint(polygon, false);
            return Step::Finish;
        }
        // Two fixed points and the start make a triangle, the least that can be closed; before
        // that, a click near the start is an ordinary point.
        if (fixed >= 2 && closeArea.contains(point)) {
            // The closing click adds no point: the outline runs back from its last fixed
            // point to the start.
            polygonDropRubberPoint(polygon, true);
            return Step::Finish;
        }
        // The rubber point is set to the click's own place first, as the last move may have left
        // it elsewhere, and the new rubber point starts on top of it.
        outline.replacePointAtIndex(outline.lastIndex(), point);
        outline.appendPoint(point);
        polygonRefresh(polygon);
        loop.setStart(point);
        ++fixed;
        return Step::Continue;
    };
    // The outline ends by its clicks above, never by a release.
    hooks.leftMouseUp = [](const pf::Event&, KRVPoint) { return Step::Continue; };
    // Return and Enter end nothing here: every key goes to the keyboard focus.
    hooks.keyDown = [this, view](const pf::Event& key, KRVPoint) {
        keyDown(key, view);
        return Step::Continue;
    };
    hooks.rightMouseDown = [&](const pf::Event& click, KRVPoint) {
        rightMouseDown(click, view);
        // Read only after rightMouseDown returns, so a request to end made during that call takes
        // effect at once.
        if (!m_canBreak)
            return Step::Continue;
        polygonDropRubberPoint(polygon, false);
        return Step::Finish;
    };
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint point) {
        closeArea.judgeClosePoint(point, fixed);
        if (outline.count() > 0)
            outline.replacePointAtIndex(outline.lastIndex(), point);
        polygonRefresh(polygon);
    };
    if (loop.run(hooks))
        loop.finish();
}
