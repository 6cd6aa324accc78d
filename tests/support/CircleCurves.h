#pragma once

#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"

#include <memory>

namespace tralm::test {

// A circle as the drawing tools make one: four cubic pieces starting at the right, counter-
// clockwise, closed by a curve.
inline std::shared_ptr<KRVCurves> circleCurves(double cx, double cy, double r)
{
    const double k = 0.5522847498 * r;
    auto curves = std::make_shared<KRVCurves>();
    const auto add = [&](KRVPoint c1, KRVPoint p, KRVPoint c2) {
        auto anchor = KRVAnchor::anchorWithPoint(p);
        anchor->setControl1Point(c1);
        anchor->setControl2Point(c2);
        curves->appendAnchor(anchor);
    };
    add({cx + r, cy - k, 0}, {cx + r, cy, 0}, {cx + r, cy + k, 0});
    add({cx + k, cy + r, 0}, {cx, cy + r, 0}, {cx - k, cy + r, 0});
    add({cx - r, cy + k, 0}, {cx - r, cy, 0}, {cx - r, cy - k, 0});
    add({cx - k, cy - r, 0}, {cx, cy - r, 0}, {cx + k, cy - r, 0});
    curves->setIsSmoothEnd(true);
    curves->setIsPathClosed(true);
    return curves;
}

} // namespace tralm::test
