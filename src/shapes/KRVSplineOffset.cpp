#include "shapes/KRVSpline.h"

#include "curves/KRVOffsetManager.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "platform/UndoManager.h"

#include <cmath>

namespace {

bool splineOffsetPointIsFinite(KRVPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A copy of the list turned by the transform, with no shape: the offset works on it so that
// the spline's own anchors never leave their places.
std::shared_ptr<KRVCurves> splineTurnedCopy(const KRVCurves& curve,
                                            const pf::AffineTransform& transform)
{
    std::shared_ptr<KRVCurves> turned = curve.copy();
    turned->usingTransform(transform);
    return turned;
}

// Copies of the anchors mapped back by the transform: the offset may hand the same anchor
// object out twice (or a shared placeholder), which must not be mapped twice or shared.
KRVAnchorArray splineMappedCopies(const KRVAnchorArray& anchors,
                                  const pf::AffineTransform& transform)
{
    KRVAnchorArray copies;
    copies.reserve(anchors.size());
    for (const std::shared_ptr<KRVAnchor>& anchor : anchors) {
        if (!anchor)
            continue;
        std::shared_ptr<KRVAnchor> copy = anchor->copy();
        copy->transformate(transform);
        copies.push_back(std::move(copy));
    }
    return copies;
}

} // namespace

bool KRVSpline::isLeftSidePoint(KRVPoint point) const
{
    return m_outCurve->isLeftSideThePoint(point);
}

// The offset is worked out on turned copies of the lists (KRVTransformFromCenter), whose
// results are turned back; the spline's own anchors are never moved, so a failure leaves it
// exactly as it was and the undo, one step, gives back the very outline anchors and holes.
//
// A new hole takes the stroke attributes of the list it came from: a loop cut off the
// outline the outline's, a hole's ring that hole's. Holes of fewer than two anchors enclose
// nothing and are dropped; an outline of fewer than two anchors has no offset.
bool KRVSpline::offsetTransformate(double distance, KRVPoint sidePoint)
{
    const std::shared_ptr<KRVCurves> outline = outCurve();
    if (outline->count() < 2 || !std::isfinite(distance) || !splineOffsetPointIsFinite(sidePoint))
        return false;

    bool inside = false;
    bool left = false;
    if (outline->isSmoothEnd()) {
        inside = isContainsPoint(sidePoint);
        left = inside != outline->isClockwise();
    } else {
        inside = left = isLeftSidePoint(sidePoint);
    }

    const KRVRect bounds = realBounds();
    const pf::AffineTransform turn = KRVTransformFromCenter(KRVMakePoint(
        bounds.origin.x + bounds.size.width * 0.5, bounds.origin.y + bounds.size.height * 0.5));
    pf::AffineTransform turnBack = turn;
    turnBack.invert();

    KRVOffsetManager manager;
    manager.setIsLeftSide(left);
    manager.setOffsetRadius(distance);
    manager.setCurrentScale(scaleFactor());
    manager.setIsOutLine(true);

    KRVAnchorArray outlineAnchors;
    std::vector<KRVAnchorArray> insides;
    // The list whose attributes each entry of insides takes.
    KRVCurvesArray insideSources;
    const std::shared_ptr<KRVCurves> turnedOutline = splineTurnedCopy(*outline, turn);
    if (!turnedOutline->offsetCurvesWithManager(manager, outlineAnchors) ||
        !turnedOutline->handleOverlappedAreaWithManager(manager, outlineAnchors, insides))
        return false;
    insideSources.resize(insides.size(), outline);

    if (m_insideCurves && !m_insideCurves->empty()) {
        manager.setIsOutLine(false);
        for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves) {
            if (hole->count() < 2)
                continue;
            manager.setIsLeftSide(inside == hole->isClockwise());
            manager.resetIndexes();
            const std::shared_ptr<KRVCurves> turnedHole = splineTurnedCopy(*hole, turn);
            KRVAnchorArray holeAnchors;
            if (!turnedHole->offsetCurvesWithManager(manager, holeAnchors) ||
                !turnedHole->handleOverlappedAreaWithManager(manager, holeAnchors, insides))
                return false;
            insideSources.resize(insides.size(), hole);
        }
    }
    if (outlineAnchors.empty())
        return false;

    KRVCurvesArray holes;
    for (std::size_t i = 0; i < insides.size(); ++i) {
        auto hole = std::make_shared<KRVCurves>();
        hole->setCurves(splineMappedCopies(insides[i], turnBack));
        hole->setIsSmoothEnd(true);
        const KRVCurves& source = *insideSources[i];
        hole->setStrokeColor(source.strokeColor());
        hole->setLineWidthItem(source.lineWidthItem());
        hole->setDashItem(source.dashItem());
        hole->setCanDrawStroke(source.canDrawStroke());
        holes.push_back(std::move(hole));
    }

    {
        const pf::UndoGroup step(undoManager());
        outline->setCurves(splineMappedCopies(outlineAnchors, turnBack));
        if (m_insideCurves || !holes.empty())
            setInsideCurves(std::move(holes));
    }
    makeRealBounds();
    didChangeBounds();
    return true;
}
