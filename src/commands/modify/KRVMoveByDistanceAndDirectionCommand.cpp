/*
 * Moves or copies the selected shapes along a straight edge the view has snapped to, with the
 * distance coming from a modal palette. A selection is required when the tool is accepted for a
 * view and again at the click. The click then takes one of two paths: while the view's timer runs,
 * the elements inside the selection rectangle are moved, otherwise whole shapes are. Both paths
 * get their vector from askMoveAlongSnappedEdge, and an empty answer ends the command with no
 * shape changed.
 */
#include "commands/modify/KRVMoveByDistanceAndDirectionCommand.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVText.h"
#include "commands/modify/KRVSelectionMoves.h"
#include "geometry/KRVAngles.h"
#include "platform/Alert.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"

#include <cmath>

namespace {

bool isSelectionInView(const KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    return selection && selection->isSelectedShapes();
}

// A straight edge of a polygon, a rectangle or a dimension. Circles and text areas are
// rectangles by class here, but their outlines are no edges to move along.
bool isStraightEdge(const KRVSnappedShape& snapped)
{
    const KRVShape* shape = snapped.object;
    if (!shape || snapped.objType != KRVSnappedTypeLine)
        return false;
    if (dynamic_cast<const KRVCircle*>(shape) || dynamic_cast<const KRVText*>(shape))
        return false;
    return dynamic_cast<const KRVPolygon*>(shape) || dynamic_cast<const KRVRectangle*>(shape) ||
           dynamic_cast<const KRVDimension*>(shape);
}

} // namespace

KRVMoveByDistanceAndDirectionCommand::KRVMoveByDistanceAndDirectionCommand()
{
    setCommandCursor(QCursor(Qt::PointingHandCursor));
}

bool KRVMoveByDistanceAndDirectionCommand::acceptCurrentCommandAtView(KRVDrawingView* view)
{
    if (isSelectionInView(view))
        return true;
    pf::beep();
    return false;
}

std::optional<KRVSize>
KRVMoveByDistanceAndDirectionCommand::askMoveAlongSnappedEdge(KRVDrawingView& view)
{
    const KRVSnapMark* mark = view.snapMark();
    // Only the first snapped shape is looked at, so a second one in the stack has no say in the
    // direction.
    if (!mark || !isStraightEdge(mark->snappedStack().snappedShape1())) {
        reportInStatusLine(&view, KRVNoStraightEdgeUnderPointer);
        return std::nullopt;
    }
    const KRVSnappedShape& edge = mark->snappedStack().snappedShape1();
    return KRVAskMoveAlongDirection(KRVAngleOfLine(edge.p[0], edge.p[1]));
}

void KRVMoveByDistanceAndDirectionCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    // Checked again although acceptance needed a selection, since it may have been cleared after
    // the tool became current.
    if (!isSelectionInView(view)) {
        pf::beep();
        return;
    }
    if (view->isTimerDoing()) {
        moveElementByDistanceAndDirectionWithEvent(event, view);
        return;
    }
    const std::optional<KRVSize> move = askMoveAlongSnappedEdge(*view);
    if (!move)
        return;
    const std::vector<std::shared_ptr<KRVShape>> shapes = KRVSelectedShapesOfView(*view);
    // Without an event there is no Option key to read, so the shapes themselves are moved.
    if (event && (event->modifierFlags & pf::AlternateKeyMask))
        setUpShapes(KRVMovedCopies(shapes, *move, 1, KRVCopyOrder::ShapeByShape), view);
    else
        KRVMoveShapesBySize(shapes, *move);
    postSelectedShapeMoveingDidChange();
}

void KRVMoveByDistanceAndDirectionCommand::moveElementByDistanceAndDirectionWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    if (!view)
        return;
    // Read before the modal palette runs, so the move works on the rectangle as it stood at the
    // click.
    const KRVRect rect = KRVElementRectOfView(*view);
    const std::optional<KRVSize> move = askMoveAlongSnappedEdge(*view);
    if (!move || checkTheDistance() < 0)
        return;
    KRVMoveElementsInRect(*this, *view, *move, rect);
}
