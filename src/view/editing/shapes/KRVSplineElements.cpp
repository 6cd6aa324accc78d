/*
 * Carries out the context menu commands of a spline. Moving, adding and dividing only switch the
 * current tool; the other commands edit anchors at once, inside an undo group, and then report the
 * change. Those take the selection from the curves' index sets, except closing, which works on the
 * outline as a whole. Where anchors are removed, the selection is cleared as well, since indexes
 * and record would no longer fit the curves.
 */
#include "shapes/KRVSpline.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "curves/KRVModelEnvironment.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "view/KRVGraphicView.h"

#include <QMenu>

namespace {

// Coinciding ends of an outline to close: within this in x and in y (single precision).
constexpr float splineCloseTolerance = 0.0001f;

template <void (KRVSpline::*operation)(KRVDrawingView*)>
constexpr auto splineMenuAction = KRVShapeMenuOperation<KRVSpline, operation>;

void splineSwitchToTool(const char* name)
{
    KRVModelEnvironment::shared().changeCurrentCommandFromCommandContextMenuWithName(
        QString::fromLatin1(name));
}

// The cast gives null for other kinds of drawing view and for a null pointer, and the commands
// that ask here then do nothing.
bool splineIsGraphicView(KRVDrawingView* view)
{
    return dynamic_cast<KRVGraphicView*>(view) != nullptr;
}

} // namespace

QMenu* KRVSpline::contextMenu(KRVDrawingView* view) const
{
    static pf::ApplicationOwned<QMenu> kept;
    return KRVShapeContextMenu(
        kept, QStringLiteral("splineContextMenu"),
        {{"editSplineMoveElementByNumber", 0, splineMenuAction<&KRVSpline::moveElementByNumber>},
         {"editSplineMoveElementByMouse", 1, splineMenuAction<&KRVSpline::moveElementByMouse>},
         {"editSplineMoveElementByDistanceAndDirection", 2,
          splineMenuAction<&KRVSpline::moveElementByDistanceAndDirection>},
         {},
         {"editSplineAddElement", 10, splineMenuAction<&KRVSpline::addElement>},
         {},
         // Enabled as the moves are: the manager goes by tag.
         {"editSplineDeleteElement", 2, splineMenuAction<&KRVSpline::deleteElement>},
         {},
         {"editSplineChangeElementToBend", 3, splineMenuAction<&KRVSpline::changeElementToBent>},
         {"editSplineChangeElementToSmooth", 4,
          splineMenuAction<&KRVSpline::changeElementToSmooth>},
         {"editSplineChangeElementToCorner", 5,
          splineMenuAction<&KRVSpline::changeElementToCorner>},
         {"editSplineChangeElementToCurve", 6, splineMenuAction<&KRVSpline::changeElementToCurve>},
         {},
         {"editSplineDivideElement", 7, splineMenuAction<&KRVSpline::divideElement>},
         {"editSplineClose", 12, splineMenuAction<&KRVSpline::closePath>}},
        view);
}

// The moves are the polygon's element tools, which work on splines too.
void KRVSpline::moveElementByNumber(KRVDrawingView* view)
{
    if (splineIsGraphicView(view))
        splineSwitchToTool("editPolygonMoveElementByNumber");
}

void KRVSpline::moveElementByMouse(KRVDrawingView* view)
{
    if (splineIsGraphicView(view))
        splineSwitchToTool("editPolygonMoveElementByMouse");
}

void KRVSpline::moveElementByDistanceAndDirection(KRVDrawingView* view)
{
    if (splineIsGraphicView(view))
        splineSwitchToTool("editPolygonMoveElementByDistanceAndDirection");
}

void KRVSpline::addElement(KRVDrawingView* view)
{
    if (splineIsGraphicView(view))
        splineSwitchToTool("editSplineAddElement");
}

void KRVSpline::divideElement(KRVDrawingView*)
{
    splineSwitchToTool("editSplineDivideElement");
}

void KRVSpline::deleteElement(KRVDrawingView* view)
{
    // If too few anchors remain, the removal of the whole spline joins the same group, so a single
    // undo brings back both.
    const pf::UndoGroup step(undoManager());
    if (!deleteElementWithView(view))
        removeFromSectionItem();
    makeRealBounds();
    didChangeBounds();
}

bool KRVSpline::deleteElementWithView(KRVDrawingView*)
{
    const std::shared_ptr<KRVCurves> outline = outCurve();
    const unsigned long left = outline->removeAnchorWithIndexSet(outline->selectedIndexes());
    outline->clearSelectedIndexes();
    // The holes are left alone here, because the caller removes the whole spline on false. An
    // outline of three anchors with two selected leaves 1 and ends this way; with one selected it
    // stays.
    if (left < 2)
        return false;
    // Held as a separate list, so that removeInsideCurve can take holes out of the spline while
    // the loop runs over them.
    const KRVCurvesArray holes = insideCurves();
    for (auto hole = holes.rbegin(); hole != holes.rend(); ++hole) {
        // Two anchors are enough for a hole, as two curved segments can still enclose an area:
        // three anchors less one leave 2 and the hole stays, less two leave 1 and it goes.
        if ((*hole)->removeAnchorWithIndexSet((*hole)->selectedIndexes()) < 2)
            removeInsideCurve(*hole);
        (*hole)->clearSelectedIndexes();
    }
    // The record may name indexes that no longer exist, and drawEditHandlesInView relies on it
    // naming anchors that do.
    clearSelected();
    return true;
}

// Runs the change for each selected anchor of each curve, in one undo step. The change gets the
// curve and the index in place of the anchor, because turning an anchor into a curve is an
// operation of the curve; the index set is copied so that the loop does not depend on it staying
// unchanged.
void KRVSpline::changeSelectedAnchors(const std::function<void(KRVCurves&, unsigned long)>& change)
{
    const pf::UndoGroup step(undoManager());
    for (const std::shared_ptr<KRVCurves>& curve : allCurves()) {
        for (const unsigned long index : pf::IndexSet(curve->selectedIndexes()))
            curve->changeAnchorAtIndex(index, [&](KRVAnchor&) { change(*curve, index); });
    }
}

void KRVSpline::changeElementToBent(KRVDrawingView*)
{
    // Only the break flag changes and no point moves, so reporting the change is enough and the
    // bounds can stay; the same holds for making an anchor smooth.
    changeSelectedAnchors([](KRVCurves& curve, unsigned long index) {
        curve.anchorAtIndex(index)->setIsBreak(true);
    });
    didChange();
}

void KRVSpline::changeElementToSmooth(KRVDrawingView*)
{
    changeSelectedAnchors([](KRVCurves& curve, unsigned long index) {
        curve.anchorAtIndex(index)->setIsBreak(false);
    });
    didChange();
}

void KRVSpline::changeElementToCorner(KRVDrawingView*)
{
    // Unlike the break flag, this can alter the form of the segments on both sides, so the bounds
    // are worked out again afterwards.
    changeSelectedAnchors(
        [](KRVCurves& curve, unsigned long index) { curve.anchorAtIndex(index)->makeCorner(); });
    makeRealBounds();
    didChangeBounds();
}

void KRVSpline::changeElementToCurve(KRVDrawingView*)
{
    changeSelectedAnchors(
        [](KRVCurves& curve, unsigned long index) { curve.makeCurveAtIndex(index); });
    makeRealBounds();
    didChangeBounds();
}

// Refuses with a beep, changing nothing, if the outline is already closed, if the spline has holes
// or if there are fewer than two anchors. Otherwise it either merges coinciding ends or joins
// separate ones with a new segment.
void KRVSpline::closePath(KRVDrawingView*)
{
    const std::shared_ptr<KRVCurves> outline = outCurve();
    // A single anchor has no second end to close to.
    if (outline->isSmoothEnd() || hasInside() || outline->count() < 2) {
        pf::beep();
        return;
    }
    const pf::UndoGroup step(undoManager());
    const unsigned long last = outline->lastIndex();
    const std::shared_ptr<KRVAnchor> first = outline->anchorAtIndex(0);
    const std::shared_ptr<KRVAnchor> end = outline->anchorAtIndex(last);
    // Ends at (0, 0) and (0.00005, 0) count as one point, so four anchors become three. With the
    // last at (0.001, 0) all four stay, and a short segment closes the gap.
    if (KRVEqualPointsWithTolerance(splineCloseTolerance, first->curveToPoint(),
                                    end->curveToPoint())) {
        // The last anchor merges into the first, which takes its incoming handle.
        const KRVPoint incoming = end->control1Point();
        // Without this the last segment would lose its bend at the end, since its handle goes away
        // with the anchor removed next.
        outline->changeAnchorAtIndex(0, [incoming](KRVAnchor& a) { a.setControl1Point(incoming); });
        outline->removeAnchorAtIndex(last);
        // Set through the undoable setter, so undoing the step opens the outline again along with
        // bringing back the anchor.
        outline->setIsSmoothEndUndoably(true);
        // The removed anchor may have been selected, and its index now lies past the end. The
        // other branch removes nothing, so the selection can stay there.
        clearSelected();
        clearSelectedIndexes();
    } else {
        // The closing segment starts straight: both its handles lie on their anchors.
        outline->changeAnchorAtIndex(0, [](KRVAnchor& a) { a.setControl1Point(a.curveToPoint()); });
        outline->changeAnchorAtIndex(last,
                                     [](KRVAnchor& a) { a.setControl2Point(a.curveToPoint()); });
        outline->setIsSmoothEndUndoably(true);
    }
    makeRealBounds();
    didChangeBounds();
}
