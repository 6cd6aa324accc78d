#include "shapes/KRVShape.h"

#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "platform/UndoManager.h"

void KRVShape::moveBySize(KRVSize delta)
{
    registerUndo(geometryRestore());
    relativeMoveP(delta);
    makeRealBounds();
    didChangeBounds();
}

void KRVShape::relativeMoveP(KRVSize delta)
{
    for (KRVPoint& point : m_p) {
        point.x += delta.width;
        point.y += delta.height;
    }
}

void KRVShape::usingTransformToP(const pf::AffineTransform& transform)
{
    for (KRVPoint& point : m_p)
        point = KRVTransformPoint(transform, point);
}

// Undo puts the very points back rather than mapping them through the inverse: a transform
// that flattens the shape (a scale by 0) has no inverse, and the undone shape must not
// keep rounding from a round trip. The undo also registers its redo and brings the bounds up
// to date, so undo and redo each leave a finished shape.
void KRVShape::transformate(const pf::AffineTransform& transform, unsigned long)
{
    if (shapeCondition() != KRVShapeConditionNormal)
        registerUndo(KRVShape::geometryRestore());
    usingTransformToP(transform);
    makeRealBounds();
    didChangeBounds();
}

KRVShape::GeometryRestore KRVShape::geometryRestore() const
{
    return [points = m_p](KRVShape& shape) { shape.restorePointsOfTransform(points); };
}

void KRVShape::registerGeometryRestore()
{
    pf::UndoManager* manager = undoManager();
    if (manager && manager->isUndoRegistrationEnabled())
        manager->registerUndo(*this, geometryRestore());
}

void KRVShape::restorePointsOfTransform(const KRVFourPoints& points)
{
    registerUndo(KRVShape::geometryRestore());
    m_p = points;
    makeRealBounds();
    didChangeBounds();
}

bool KRVShape::offsetTransformate(double, KRVPoint)
{
    return false;
}

// The inverse is registered only when the shape moves: registered for a shape that stayed,
// its undo would move whatever lies in the shifted rect by then. It moves this shape back
// whole, which a test of the shifted rect could miss by a rounding at a touching edge.
long KRVShape::moveElementBySize(KRVSize delta, KRVRect rect)
{
    if (!KRVContainsRect(rect, realBounds()))
        return KRVMoveElementNone;
    registerUndo(
        [back = KRVSize{-delta.width, -delta.height}](KRVShape& shape) { shape.moveBySize(back); });
    {
        const pf::UndoRegistrationPause pause(undoManager());
        moveBySize(delta);
    }
    return KRVMoveElementWhole;
}

void KRVShape::swapAt(unsigned long i, unsigned long j)
{
    if (i < m_p.size() && j < m_p.size())
        std::swap(m_p[i], m_p[j]);
}

bool KRVShape::isClockWise() const
{
    return KRVOrientationOfPoints(m_p[0], m_p[1], m_p[2]) < 0;
}
