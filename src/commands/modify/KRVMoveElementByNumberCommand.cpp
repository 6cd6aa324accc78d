/*
 * Shifts the selected outline points of the polygon being edited by distances from the move
 * palette. The action checks the edited shape and asks for the distance, and moveSelectedPoints
 * then changes the outline and brings the bounds up to date.
 */
#include "commands/modify/KRVMoveElementByNumberCommand.h"

#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "ui/palettes/KRVMovePaletteController.h"

#include <typeinfo>

void KRVMoveElementByNumberCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                         KRVDrawingView* view)
{
    const std::shared_ptr<KRVShape> edited = view ? view->editingShape() : nullptr;
    // Exactly a polygon: the subclasses keep their points by rules of their own.
    if (!edited || typeid(*edited) != typeid(KRVPolygon)) {
        pf::beep();
        return;
    }
    KRVMovePaletteController& palette = KRVMovePaletteController::sharedMovePaletteController();
    if (palette.runModal() == KRVNumericPaletteController::cancelCode)
        return;
    KRVSize distance;
    int unusedCopies = 0;
    palette.getDistance(distance, unusedCopies);
    // The cast relies on the exact type test above.
    moveSelectedPoints(static_cast<KRVPolygon&>(*edited), distance);
}

void KRVMoveElementByNumberCommand::moveSelectedPoints(KRVPolygon& polygon, KRVSize distance)
{
    const std::shared_ptr<KRVVertexes>& outline = polygon.outLine();
    // A copy of the index set, so replacing points cannot disturb the loop. A point at (3, 4)
    // moved by (10, -2) lands on (13, 2).
    const pf::IndexSet indexes = outline->selectedIndexes();
    for (const unsigned long index : indexes) {
        const KRVPoint point = outline->pointAtIndex(index);
        outline->replacePointAtIndex(
            index, KRVMakePoint(point.x + distance.width, point.y + distance.height));
    }
    // Bounds depend on the final points, so they are rebuilt once after the loop and announced
    // last.
    polygon.makeRealBounds();
    polygon.didChangeBounds();
}
