#pragma once

// The shape of the benchmark sheets that snap: a rectangle filling the bounds given, on the
// layer.

#include "shapes/KRVRectangle.h"

#include <memory>

namespace benchsupport {

inline std::shared_ptr<KRVShape> snappingRectangle(KRVRect bounds,
                                                   const std::shared_ptr<KRVLayerItem>& layer)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setRectangle(bounds);
    shape->setLayerItem(layer);
    shape->makeRealBounds();
    return shape;
}

} // namespace benchsupport
