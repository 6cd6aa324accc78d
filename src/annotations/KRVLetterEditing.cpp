#include "annotations/KRVLetter.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingView.h"

bool KRVLetter::isUnderPoint(KRVPoint point, double range)
{
    const KRVPoint local = KRVTransformPoint(invertStringTransform(), point);
    return KRVPointInRect(local, KRVInsetRect(stringRect(), -range, -range));
}

bool KRVLetter::isElementUnderPoint(KRVPoint point, double range, QVariantMap& record)
{
    if (!isUnderPoint(point, range))
        return false;
    record.insert(KRVElementShapeTypeKey, KRVElementShapeTypeObject);
    record.insert(KRVElementObjectKey, pf::objectVariant(sharedShape()));
    return true;
}

bool KRVLetter::isElementInRect(KRVRect rect, QVariantMap& record)
{
    return isWholeShapeInRect(rect, record, KRVElementShapeTypeObject);
}

bool KRVLetter::isElementOverRect(KRVRect rect)
{
    if (!KRVEqualDoubles(stringAngle(), 0))
        return KRVQuadIntersectsRect(p(), rect);
    const KRVRect r = stringRect();
    return KRVRectsOverlapOrTouch(rect, {KRVTransformPoint(stringTransform(), r.origin), r.size});
}

void KRVLetter::moveBySize(KRVSize delta)
{
    registerUndo(geometryRestore());
    KRVPoint moved = origin();
    moved.x += delta.width;
    moved.y += delta.height;
    {
        const pf::UndoRegistrationPause pause(undoManager());
        setOrigin(moved);
    }
    clearCacheStringRect();
    clearCacheValue();
    makeRealBounds();
    didChangeBounds();
}

// The undo puts the origin, size, angle and points back as they were rather than mapping
// through the inverse: a transform that flattens the text has none.
void KRVLetter::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    registerGeometryRestore();
    const KRVRect r = stringRect();
    const double minX = r.origin.x, minY = r.origin.y;
    const pf::AffineTransform& placed = stringTransform();
    KRVFourPoints points{KRVTransformPoint(placed, KRVMakePoint(minX, minY)),
                         KRVTransformPoint(placed, KRVMakePoint(minX + r.size.width, minY)),
                         KRVTransformPoint(placed, KRVMakePoint(minX, minY + r.size.height)),
                         origin()};
    setP(points);
    usingTransformToP(transform);
    // A move keeps the size and the angle as they were set: measured again from the moved
    // corners they would come back a rounding away.
    if (mode == KRVTransformModeTranslation) {
        const double z = m_origin.z;
        m_origin = p()[3];
        m_origin.z = z;
    } else {
        // Kept by a turn or a mirror: a size a rounding away would be measured again a step of
        // the font's metrics away.
        fitStringRectToPoints(p(), KRVTransformModeKeepsLengths(mode) ? 0 : r.size.height);
    }
    clearCacheValue();
    clearCacheStringRect();
    clearCacheStringSize();
    makeRealBounds();
    didChangeBounds();
}

// An empty line has no height to scale by: its size stays, as a dimension's does for a zero
// width.
//
// The corners come as a copy and the origin is stored as it is. The origin's setter, while
// Undo or Redo runs (a group's transform replayed), makes the bounds, which puts the corners of
// the old frame into the points: read through a reference to them, the corners after it gave
// the text the angle of its height and the size of its diagonal.
void KRVLetter::fitStringRectToPoints(KRVFourPoints points, double oldHeight)
{
    const double z = m_origin.z;
    m_origin = points[3];
    m_origin.z = z;
    // In double precision: a size or angle rounded to single precision here would change a
    // typed 11 into 10.9999997 at every turn or scale.
    if (oldHeight != 0)
        storeFontSize(fontSize() * KRVDistanceBetweenPoints(points[0], points[2]) / oldHeight);
    storeStringAngle(KRVAngleOfLine(points[0], points[1]));
}

KRVShape::GeometryRestore KRVLetter::geometryRestore() const
{
    return [origin = origin(), size = fontSize(), angle = stringAngle(),
            points = p()](KRVShape& shape) {
        static_cast<KRVLetter&>(shape).restoreTransformed(origin, size, angle, points);
    };
}

void KRVLetter::restoreTransformed(KRVPoint origin, double fontSize, double angle,
                                   const KRVFourPoints& points)
{
    registerGeometryRestore();
    {
        const pf::UndoRegistrationPause pause(undoManager());
        setOrigin(origin);
    }
    storeFontSize(fontSize);
    storeStringAngle(angle);
    setP(points);
    clearCacheValue();
    clearCacheStringRect();
    clearCacheStringSize();
    makeRealBounds();
    didChangeBounds();
}

unsigned long KRVLetter::nobAtInnerPoint(KRVPoint point, double side)
{
    return KRVPointInRect(origin(), KRVSquareRectAroundPoint(point, side)) ? KRVNobMinXMaxY
                                                                           : KRVNobNone;
}

// The text turns about its centre, which stays in place: the handle on the origin goes round
// the centre with the pointer, at the distance it had, and the angle turns by as much as the
// pointer's direction from the centre did. A text whose origin is its centre (placement 5)
// takes the pointer's direction as its angle. Every pass goes through the undoable setters;
// the pump keeps the whole drag in the undo group of the mouse-down.
void KRVLetter::resizeByMouseDragged(const pf::Event&, unsigned long nob, KRVDrawingView& view)
{
    const KRVPoint centre = centerKRVPoint();
    const double startAngle = stringAngle();
    const double radius = KRVDistanceBetweenPoints(centre, origin());
    const double handleAngle =
        KRVEqualPoints(centre, origin()) ? startAngle : KRVAngleOfLine(centre, origin());

    pf::EventPump& pump = pf::EventPump::shared();
    while (const std::optional<pf::Event> event =
               pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask)) {
        const std::optional<KRVPoint> pointer = trackedPointOfEvent(*event, view);
        if (pointer && nob == KRVNobMinXMaxY && !KRVEqualPoints(*pointer, centre)) {
            const double direction = KRVAngleOfLine(centre, *pointer);
            setStringAngle(KRVNormalizeAngle(startAngle + direction - handleAngle));
            KRVPoint turned = KRVPointAtDistanceAndAngle(radius, direction, centre);
            turned.z = origin().z;
            setOrigin(turned);
            clearCacheValue();
            clearCacheStringRect();
            makeRealBounds();
            didChangeBounds();
        }
        if (event->type == pf::EventType::LeftMouseUp)
            break;
    }
    view.eraseSnapMarkIfNeeded();
}
