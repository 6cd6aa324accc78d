#include "commands/modify/KRVEditPolygonDivideElementCommand.h"

#include "commands/modify/KRVElementDivision.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"

void KRVEditPolygonDivideElementCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                              KRVDrawingView* view)
{
    const auto polygon =
        std::dynamic_pointer_cast<KRVPolygon>(view ? view->editingShape() : nullptr);
    if (!polygon || polygon->hasInside())
        return;
    const KRVVertexes& outline = *polygon->outLine();
    std::vector<std::shared_ptr<KRVShape>> pieces;
    for (const std::vector<unsigned long>& run :
         KRVDivisionRuns(outline.count(), outline.isPathClosed(), outline.selectedIndexes())) {
        auto piece = std::make_shared<KRVPolygon>();
        // A new shape: only its insertion is undoable.
        for (const unsigned long i : run)
            piece->outLine()->vertexes().push_back(outline.pointAtIndex(i));
        piece->outLine()->setIsPathClosed(false);
        pieces.push_back(std::move(piece));
    }
    KRVReplaceEditedShapeByPieces(*this, *view, polygon, pieces);
}
