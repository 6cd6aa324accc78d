#include "commands/modify/KRVEditSplineDivideElementCommand.h"

#include "commands/modify/KRVElementDivision.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVSpline.h"

void KRVEditSplineDivideElementCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                             KRVDrawingView* view)
{
    const auto spline = std::dynamic_pointer_cast<KRVSpline>(view ? view->editingShape() : nullptr);
    if (!spline || spline->hasInside())
        return;
    const KRVCurves& curve = *spline->outCurve();
    std::vector<std::shared_ptr<KRVShape>> pieces;
    {
        // New shapes: only their insertion is undoable.
        const pf::UndoRegistrationPause pause(spline->undoManager());
        for (const std::vector<unsigned long>& run :
             KRVDivisionRuns(curve.count(), curve.isSmoothEnd(), curve.selectedIndexes())) {
            auto piece = std::make_shared<KRVSpline>();
            for (const unsigned long i : run)
                piece->outCurve()->appendAnchor(curve.anchorAtIndex(i)->copy());
            piece->outCurve()->setIsPathClosed(false);
            piece->outCurve()->setIsSmoothEnd(false);
            pieces.push_back(std::move(piece));
        }
    }
    KRVReplaceEditedShapeByPieces(*this, *view, spline, pieces);
}
