#include "commands/modify/KRVEditedElementMoves.h"

#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

void KRVMoveEditedElements(KRVDrawingView& view, KRVSize offset)
{
    const std::shared_ptr<KRVShape> edited = view.editingShape();
    if (const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(edited)) {
        const auto move = [offset](KRVVertexes& line) {
            const pf::IndexSet selected = line.selectedIndexes();
            line.movePointWithIndexSet(selected, offset);
        };
        move(*polygon->outLine());
        if (polygon->hasInside())
            for (const std::shared_ptr<KRVVertexes>& line : *polygon->insideLines())
                move(*line);
    } else if (const auto spline = std::dynamic_pointer_cast<KRVSpline>(edited)) {
        const auto move = [offset](KRVCurves& curve) {
            const pf::IndexSet selected = curve.selectedIndexes();
            curve.moveAnchorWithIndexSet(selected, offset);
        };
        move(*spline->outCurve());
        if (spline->hasInside())
            for (const std::shared_ptr<KRVCurves>& curve : spline->insideCurves())
                move(*curve);
    } else {
        return;
    }
    edited->makeRealBounds();
    edited->didChangeBounds();
}
