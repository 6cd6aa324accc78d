/*
 * Picks, drags and deletes polygon vertices and offers their menu commands. A press enters through
 * editWithEvent, which converts the pointer to section coordinates and then either rubber-bands,
 * toggles or picks a vertex; a plain press on a vertex that is already selected goes on into a
 * drag loop. The selection lives in the index sets of the vertex lists, outline and holes alike,
 * so picking, dragging and deleting share it without passing it along. The menu commands other
 * than deletion only switch the current tool, while deletion acts at once on the selected indexes.
 */
#include "shapes/KRVPolygon.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "curves/KRVModelEnvironment.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSelectManager.h"

#include <QMenu>

namespace {

// The pick square of a vertex: five display points at the section's scale and zoom.
constexpr double polygonVertexPickPoints = 5;

template <void (KRVPolygon::*operation)(KRVDrawingView*)>
constexpr auto polygonMenuAction = KRVShapeMenuOperation<KRVPolygon, operation>;

// The name is resolved at run time, so a misspelt one still compiles.
void polygonSwitchToTool(const char* name)
{
    KRVModelEnvironment::shared().changeCurrentCommandFromCommandContextMenuWithName(
        QString::fromLatin1(name));
}

} // namespace

void KRVPolygon::startEditingWithEvent(const pf::Event* event, KRVGraphicView& view)
{
    // A line is edited through the palette and not by its vertices, so this returns before the
    // shape enters the editing condition.
    if (isLine()) {
        startEditingInPalette(view);
        return;
    }
    // Indexes left from an earlier session would make the first press on such a vertex start a
    // drag of them all.
    clearSelectedIndexes();
    KRVShape::startEditingWithEvent(event, view);
}

void KRVPolygon::startEditingSelectionWithEvent(const pf::Event* event, KRVGraphicView& view)
{
    const std::optional<KRVSelectManager::ShapeList>& shapes =
        view.selectManager()->selectedShapes();
    if (!shapes)
        return;
    // One shape that is not a line ends the call with no palette opened, even if the others are
    // lines. An empty list passes the loop and still reaches the base.
    for (const std::shared_ptr<KRVShape>& shape : *shapes) {
        const auto* polygon = dynamic_cast<const KRVPolygon*>(shape.get());
        if (!polygon || !polygon->isLine())
            return;
    }
    KRVShape::startEditingSelectionWithEvent(event, view);
}

bool KRVPolygon::editWithEvent(const pf::Event& event, KRVGraphicView& view)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return false;
    const NSPoint display = view.convertPointFromWindow(event.locationInWindow);
    const KRVPoint p = section->convertPointToInnerFromDisplay(KRVMakePoint(display.x, display.y));
    if (event.modifierFlags & pf::AlternateKeyMask) {
        bool fullContain = false;
        const NSRect rect = view.rectRubberBandWithEvent(event, fullContain);
        // With Shift the rectangle adds to the selection and the answer is true even when it
        // catches nothing. Without Shift it replaces the selection, and the answer tells whether a
        // vertex was caught.
        if (event.isShiftDown()) {
            selectedIndexesInRect(rect);
            didChange();
            return true;
        }
        clearSelectedIndexes();
        const bool caught = selectedIndexesInRect(rect);
        didChange();
        return caught;
    }
    KRVPoint picked;
    // With Shift a vertex is toggled and never dragged, since selectedPoint answers true only when
    // it is not appending.
    if (event.isShiftDown()) {
        selectedPoint(picked, p, true);
        didChange();
        return true;
    }
    // True only for a vertex that was selected before this press, so one press selects and the
    // next one drags. The drag starts from the vertex's own position, not from the pointer.
    if (selectedPoint(picked, p, false))
        return moveSelectedPoint(picked, view);
    didChange();
    // A vertex that has just been selected gives true; a miss has left KRVNoPoint in picked and
    // gives false, with the old selection kept.
    return KRVIsFoundPoint(picked);
}

bool KRVPolygon::selectedPoint(KRVPoint& picked, KRVPoint point, bool appending)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    // Dividing by the zoom keeps the pick square the same size on screen: at scale 100 and zoom 2
    // the range is 5 * 100 / 2 = 250 section units.
    const double range =
        section ? polygonVertexPickPoints * section->scaleFactor() / section->zoomFactor()
                : polygonVertexPickPoints;
    // The first list with a vertex in range wins, so where two lists have vertices at the same
    // place, the one earlier in allLines is picked.
    for (const std::shared_ptr<KRVVertexes>& line : allLines()) {
        const unsigned long index = line->selectedIndexAtPoint(point, range);
        if (index == KRVNotFound)
            continue;
        picked = line->pointAtIndex(index);
        if (line->selectedIndexes().containsIndex(index)) {
            if (!appending)
                return true;
            line->selectedIndexes().removeIndex(index);
            return false;
        }
        if (!appending)
            clearSelectedIndexes();
        line->selectedIndexes().addIndex(index);
        return false;
    }
    picked = KRVNoPoint;
    return false;
}

bool KRVPolygon::moveSelectedPoint(KRVPoint start, KRVDrawingView& view)
{
    // The flag covers just the drag: trackEditingDrag returns only when its event loop has ended,
    // so the reset below comes after the last move.
    setIgnoreSnap(true);
    KRVPoint last = start;
    trackEditingDrag(view, [&](const pf::Event& event) {
        const std::optional<KRVPoint> snapped = trackedPointOfEvent(event, view);
        // The last position stays as it was, so the next event's delta also covers the skipped
        // movement.
        if (!snapped)
            return;
        // Moving by differences lets all selected vertices keep their places relative to each
        // other. From a vertex at (10, 10), tracked points (12, 10) and (15, 11) give deltas (2,
        // 0) and (3, 1), which bring it exactly to (15, 11).
        const KRVSize delta{snapped->x - last.x, snapped->y - last.y};
        // The index set is copied for the loop, so a change to the selection during the moves
        // cannot upset the iteration.
        for (const std::shared_ptr<KRVVertexes>& line : allLines())
            for (const unsigned long index : pf::IndexSet(line->selectedIndexes()))
                line->movePointAtIndex(index, delta);
        refreshGeometry();
        last = *snapped;
    });
    refreshGeometry();
    setIgnoreSnap(false);
    view.eraseSnapMarkIfNeeded();
    return true;
}

bool KRVPolygon::selectedIndexesInRect(NSRect rect)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return false;
    const KRVRect inner = section->convertRectToInnerFromDisplay(KRVRectFromNSRect(rect));
    bool added = false;
    // The call stands before the ||, so each list is given the rectangle even after another has
    // added vertices; the other way round, later lists would be skipped.
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        added = line->selectedIndexesWithRect(inner) || added;
    return added;
}

void KRVPolygon::clearSelectedIndexes()
{
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        line->clearSelectedIndexes();
}

QMenu* KRVPolygon::contextMenu(KRVDrawingView* view) const
{
    static pf::ApplicationOwned<QMenu> kept;
    // The number in an entry is its tag, not its position: 10 stands before 3, so entries can
    // change places but must keep their numbers.
    return KRVShapeContextMenu(
        kept, QStringLiteral("polygonContextMenu"),
        {{"editPolygonMoveElementByNumber", 0, polygonMenuAction<&KRVPolygon::moveElementByNumber>},
         {"editPolygonMoveElementByMouse", 1, polygonMenuAction<&KRVPolygon::moveElementByMouse>},
         {"editPolygonMoveElementByDistanceAndDirection", 2,
          polygonMenuAction<&KRVPolygon::moveElementByDistanceAndDirection>},
         {},
         {"editPolygonAddElement", 10, polygonMenuAction<&KRVPolygon::addElement>},
         {},
         {"editPolygonDeleteElement", 3, polygonMenuAction<&KRVPolygon::deleteElement>},
         {},
         {"editPolygonDivideElement", 4, polygonMenuAction<&KRVPolygon::divideElement>},
         {"editPolygonClose", 8, polygonMenuAction<&KRVPolygon::closePath>}},
        view);
}

void KRVPolygon::moveElementByNumber(KRVDrawingView*)
{
    polygonSwitchToTool("editPolygonMoveElementByNumber");
}

void KRVPolygon::moveElementByMouse(KRVDrawingView*)
{
    polygonSwitchToTool("editPolygonMoveElementByMouse");
}

void KRVPolygon::moveElementByDistanceAndDirection(KRVDrawingView*)
{
    polygonSwitchToTool("editPolygonMoveElementByDistanceAndDirection");
}

void KRVPolygon::addElement(KRVDrawingView*)
{
    polygonSwitchToTool("editPolygonAddElement");
}

void KRVPolygon::divideElement(KRVDrawingView*)
{
    polygonSwitchToTool("editPolygonDivideElement");
}

void KRVPolygon::closePath(KRVDrawingView*)
{
    polygonSwitchToTool("editPolygonClose");
}

void KRVPolygon::deleteElement(KRVDrawingView* view)
{
    // Vertex deletion and the possible removal of the whole polygon fall into one undo step, which
    // closes when this object leaves scope.
    const pf::UndoGroup step(undoManager());
    if (!deleteElementWithView(view))
        removeFromSectionItem();
    refreshGeometry();
}

// Answers false when too little of the outline is left for a shape, and the caller then removes
// the polygon.
bool KRVPolygon::deleteElementWithView(KRVDrawingView*)
{
    const std::shared_ptr<KRVVertexes>& outline = outLine();
    const unsigned long left = outline->removePointWithIndexSet(outline->selectedIndexes());
    outline->clearSelectedIndexes();
    // Four vertices with three selected leave 1, so the polygon goes; the holes need no work then,
    // as they go with it. Two vertices are enough to stay.
    if (left < 2)
        return false;
    if (m_insideLines) {
        // The copy keeps the iterators valid while removeInsideLine takes holes out of the
        // polygon, and keeps a removed hole alive for the clearing that follows.
        const KRVVertexesArray holes = *m_insideLines;
        for (auto hole = holes.rbegin(); hole != holes.rend(); ++hole) {
            // A hole needs at least three vertices, one more than the outline: a triangular hole
            // that loses one vertex has 2 left and is removed.
            if ((*hole)->removePointWithIndexSet((*hole)->selectedIndexes()) <= 2)
                removeInsideLine(*hole);
            (*hole)->clearSelectedIndexes();
        }
    }
    return true;
}
