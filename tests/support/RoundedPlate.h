#pragma once

#include "commands/modify/KRVCornerTreatment.h"
#include "geometry/KRVPoint.h"

#include <vector>

namespace tralm::test {

// The outline of a plate whose four corners Add Edge has rounded to the radius: each arc
// flattened into chords within 0.1 mm, as the tool's default flatness makes them. Counter-
// clockwise from the bottom left corner's rounding; empty where a corner does not fit.
inline std::vector<KRVPoint> roundedPlateOutline(KRVRect plate, double radius)
{
    const double left = plate.origin.x, bottom = plate.origin.y;
    const double right = left + plate.size.width, top = bottom + plate.size.height;
    const std::vector<KRVPoint> corners{
        {left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}};
    std::vector<KRVPoint> points;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        KRVLineCorner at;
        at.corner = i;
        at.firstFar = corners[(i + 3) % 4];
        at.secondFar = corners[(i + 1) % 4];
        const KRVCornerPoints rounded = KRVRoundCornerPoints(corners[i], at, radius, 0.1);
        if (rounded.fit != KRVCornerFit::Fits)
            return {};
        points.insert(points.end(), rounded.points.begin(), rounded.points.end());
    }
    return points;
}

} // namespace tralm::test
