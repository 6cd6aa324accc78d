#include "annotations/KRVDimensionKinds.h"

#include "annotations/KRVDimensionStyle.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/BezierPath.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

#include <array>
#include <cmath>

bool KRVDimensionIsReplaying(const KRVShape& shape)
{
    const pf::UndoManager* manager = shape.undoManager();
    return manager && (manager->isUndoing() || manager->isRedoing());
}

void KRVFillDimensionHandles(std::initializer_list<KRVPoint> points, double side)
{
    for (const KRVPoint& p : points)
        pf::BezierPath::fillRect(
            KRVQRectF(KRVSquareNSRectAroundPoint(KRVPointToNSPoint(p), static_cast<float>(side))));
}

QList<NSRect> KRVDimensionCursorRects(const KRVShape& shape, std::initializer_list<KRVPoint> points,
                                      double side)
{
    const std::shared_ptr<KRVSectionItem> section = shape.sectionItem();
    QList<NSRect> rects;
    rects.reserve(static_cast<qsizetype>(points.size()));
    for (const KRVPoint& p : points)
        rects.append(section
                         ? section->convertRectToDisplayFromInner(KRVSquareRectAroundPoint(p, side))
                         : NSRect{});
    return rects;
}

bool KRVSnapDimensionPoints(std::initializer_list<KRVPoint> points, KRVRect rect,
                            KRVSnapReceiver& mark)
{
    for (const KRVPoint& p : points) {
        if (KRVPointInRect(p, rect)) {
            mark.setSnappedPoint(p, KRVSnapKindCorner);
            return true;
        }
    }
    return false;
}

bool KRVSnapDimensionSegment(KRVShape& shape, KRVPoint a, KRVPoint b, KRVRect rect,
                             KRVSnapReceiver& mark)
{
    const KRVPoint nearest = KRVNearestPointOfSegmentInRect(a, b, rect);
    if (KRVEqualPoints(nearest, KRVNoPoint))
        return false;
    const std::array<KRVPoint, 4> points{a, b, KRVNoPoint, nearest};
    mark.snappedObject(&shape, nullptr, points.data(), KRVNotFound, 0, rect, KRVSnappedTypeLine);
    mark.setSnappedPoint(KRVNoPoint, KRVSnapKindHighlight);
    return true;
}

void KRVTrackDimensionHandle(KRVShape& shape, KRVDrawingView& view,
                             const std::function<void(KRVPoint, const pf::Event&)>& step)
{
    pf::EventPump& pump = pf::EventPump::shared();
    while (const std::optional<pf::Event> event =
               pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask)) {
        if (const std::optional<KRVPoint> tracked = shape.trackedPointOfEvent(*event, view))
            step(*tracked, *event);
        if (event->type == pf::EventType::LeftMouseUp)
            break;
    }
    view.eraseSnapMarkIfNeeded();
}

double KRVDecodeDimensionDouble(pf::KeyedUnarchiver& coder, const QString& key)
{
    const double value = coder.decodeDouble(key);
    if (std::isfinite(value))
        return value;
    coder.failWithError(QStringLiteral("the %1 of a dimension is no finite number").arg(key));
    return 0.0;
}

void KRVScaleDimensionStyle(KRVDimensionStyle* style, double newSize, double oldSize,
                            unsigned long mode)
{
    const double ratio = newSize / oldSize;
    if (style && std::isfinite(ratio))
        style->transformateWithScale(ratio, mode);
}
