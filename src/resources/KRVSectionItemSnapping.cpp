#include "resources/KRVSectionItem.h"

#include "geometry/KRVRectGeometry.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"

bool KRVSectionItem::snappedPointSnapMask(quint64 mask, KRVSnapReceiver& mark, KRVPoint point) const
{
    if (!m_shapeManager)
        return false;
    const KRVRect range = KRVSquareRectAroundPoint(point, recipZoom() * 3 * scaleFactor());
    constexpr quint32 snappableAndVisible = KRVLayerItem::snapFlag | KRVLayerItem::visibleFlag;
    const auto snaps = [&](const std::shared_ptr<KRVShape>& shape) {
        return shape && KRVRectsOverlapOrTouch(shape->realBounds(), range) &&
               shape->snappedPointAtRect(range, mask, mark);
    };
    for (const std::shared_ptr<KRVShape>& shape :
         m_shapeManager->selectShapesCrossOverRect(range, snappableAndVisible)) {
        if (snaps(shape))
            return true;
    }
    // The shape being resized is drawn from a copy that is in no layer, so that its new
    // corners can be snapped to as well.
    const KRVDrawingView* view = graphicView();
    return view && snaps(view->resizeCopyShape());
}
