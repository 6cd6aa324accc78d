// The bounds of lists of shapes, as the general manager unites them.

#include "resources/KRVGeneralManager.h"

#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"

KRVRect KRVGeneralManager::realBoundsForShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    return unitedRealBounds(shapes, [](const auto& shape) { return shape->realBounds(); });
}

KRVRect
KRVGeneralManager::transformBoundsForShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    return unitedRealBounds(shapes, [](const auto& shape) { return shape->transformBounds(); });
}

NSRect
KRVGeneralManager::drawingBoundsForShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                          const KRVDrawingView* view)
{
    // A null view and a view without a section item end the same way: an empty rect with no margin
    // around it.
    const auto section = view ? view->sectionItem() : nullptr;
    if (!section)
        return {};
    const NSRect r = section->convertRectToDisplayFromInner(realBoundsForShapes(shapes));
    // The margin follows the zoom and is added on all four sides. At scale factor 2 it is 6, so
    // the origin moves by -6 on both axes and width and height grow by 12.
    const double margin = KRVWidenedFloat(3.0f * static_cast<float>(section->scaleFactor()));
    return {{r.origin.x - margin, r.origin.y - margin},
            {r.size.width + 2 * margin, r.size.height + 2 * margin}};
}

KRVRect KRVGeneralManager::unitedRealBounds(KRVRect running, KRVRect bounds)
{
    // A running rect equal to the default one means that nothing has been united yet, so the next
    // bounds replace it. Uniting with it instead would count the default rect as if it were a
    // shape.
    return KRVEqualRects(running, KRVRect{}) ? bounds : KRVUnionRect(running, bounds);
}
