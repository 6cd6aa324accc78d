#include "shapes/KRVSpline.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/AffineTransform.h"
#include "platform/UndoManager.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace {

Q_LOGGING_CATEGORY(splineGeometryLog, "tralm.shapes.spline")

bool splineTransformIsFinite(const pf::AffineTransform& transform)
{
    const pf::AffineTransformStruct t = transform.transformStruct();
    for (const double c : {t.m11, t.m12, t.m21, t.m22, t.tX, t.tY}) {
        if (!std::isfinite(c))
            return false;
    }
    return true;
}

} // namespace

void KRVSpline::moveBySize(KRVSize delta)
{
    registerUndo(geometryRestore());
    for (const std::shared_ptr<KRVCurves>& curve : allCurves())
        curve->offsetByX(delta.width, delta.height);
    makeRealBounds();
    didChangeBounds();
}

// The inverse moves back exactly the anchors that moved. Moving back whatever lies in the
// shifted rect would also take anchors that had been there all along.
//
// A list whose curve lies wholly inside the rect leaves the move to its owner (the answer 0
// of KRVCurves::moveElementBySize); here it moves whole. Without that a hole inside the rect,
// or an edited outline whose handles stick out of the rect, stayed where it was. The answer
// is the outline's, except that anchors of holes moving make it 1 rather than 2.
long KRVSpline::moveElementBySize(KRVSize delta, KRVRect rect)
{
    const KRVSize back{-delta.width, -delta.height};
    if (KRVContainsRect(rect, realBounds())) {
        registerUndo([back](KRVShape& shape) { shape.moveBySize(back); });
        {
            const pf::UndoRegistrationPause pause(undoManager());
            moveBySize(delta);
        }
        return KRVMoveElementWhole;
    }

    std::vector<AnchorMove> moves;
    long answer = KRVMoveElementNone;
    for (const std::shared_ptr<KRVCurves>& curve : allCurves()) {
        pf::IndexSet moved;
        const unsigned long listAnswer = curve->moveElementBySize(delta, rect, moved);
        if (listAnswer == 0) {
            curve->offsetByX(delta.width, delta.height);
            moved = pf::IndexSet::fromRange(0, curve->count());
        }
        if (curve == m_outCurve)
            answer = static_cast<long>(listAnswer);
        else if (!moved.isEmpty() && answer == KRVMoveElementNone)
            answer = KRVMoveElementPart;
        if (!moved.isEmpty())
            moves.push_back({curve, std::move(moved)});
    }
    if (!moves.empty()) {
        registerUndo([moves, back](KRVShape& shape) {
            static_cast<KRVSpline&>(shape).moveAnchors(moves, back);
        });
    }
    makeRealBounds();
    didChangeBounds();
    return answer;
}

void KRVSpline::moveAnchors(const std::vector<AnchorMove>& moves, KRVSize delta)
{
    registerUndo([moves, back = KRVSize{-delta.width, -delta.height}](KRVShape& shape) {
        static_cast<KRVSpline&>(shape).moveAnchors(moves, back);
    });
    for (const AnchorMove& move : moves) {
        for (const unsigned long index : move.indexes) {
            if (const std::shared_ptr<KRVAnchor> anchor = move.curve->anchorAtIndex(index))
                anchor->moveBySize(delta);
        }
    }
    makeRealBounds();
    didChangeBounds();
}

void KRVSpline::resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                                     KRVDrawingView& view)
{
    resizeByMouseDraggedInRect(realBounds(), event, nob, view);
}

// The undo puts the very anchors back rather than mapping them through the inverse: a
// transform that flattens the spline (a scale by 0) has none, and a round trip would keep
// its rounding. Registered in every condition: the editing tools transform too.
void KRVSpline::transformate(const pf::AffineTransform& transform, unsigned long)
{
    if (!splineTransformIsFinite(transform)) {
        qCDebug(splineGeometryLog) << "KRVSpline::transformate: a transform that is no finite "
                                      "mapping, ignoring call";
        return;
    }
    registerGeometryRestore();
    for (const std::shared_ptr<KRVCurves>& curve : allCurves())
        curve->usingTransform(transform);
    makeRealBounds();
    didChangeBounds();
}

std::vector<KRVSpline::AnchorPositions> KRVSpline::anchorPositions() const
{
    std::vector<AnchorPositions> positions;
    for (const std::shared_ptr<KRVCurves>& curve : allCurves()) {
        KRVAnchorArray copies;
        copies.reserve(curve->count());
        for (const std::shared_ptr<KRVAnchor>& anchor : curve->curves())
            copies.push_back(anchor->copy());
        positions.push_back({curve, std::move(copies)});
    }
    return positions;
}

KRVShape::GeometryRestore KRVSpline::geometryRestore() const
{
    return [positions = anchorPositions()](KRVShape& shape) {
        static_cast<KRVSpline&>(shape).restoreAnchorPositions(positions);
    };
}

void KRVSpline::restoreAnchorPositions(const std::vector<AnchorPositions>& positions)
{
    registerGeometryRestore();
    for (const AnchorPositions& position : positions) {
        const KRVAnchorArray& anchors = position.curve->curves();
        for (std::size_t i = 0; i < std::min(anchors.size(), position.anchors.size()); ++i)
            anchors[i]->attributeCopy(*position.anchors[i]);
    }
    makeRealBounds();
    didChangeBounds();
}
