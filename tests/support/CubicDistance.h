#pragma once

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The distance of a point from cubic pieces, to well below the tolerances offsets are checked
// with: the nearest of a few samples of a piece, then a narrowing search about it. Pieces
// whose points' box lies further off than the nearest found so far are passed over.

namespace tralm::test {

// How far p lies from the box of the piece's four points, which holds the piece.
inline double distanceFromControlBox(const KRVBezierSegment& piece, KRVPoint p)
{
    const KRVRect box = KRVBoundsOfPoints(piece.data(), 4);
    const double right = box.origin.x + box.size.width, top = box.origin.y + box.size.height;
    return std::hypot(std::max({box.origin.x - p.x, 0.0, p.x - right}),
                      std::max({box.origin.y - p.y, 0.0, p.y - top}));
}

// The parameter of the piece's point nearest p.
inline double nearestParameter(const KRVBezierSegment& piece, KRVPoint p)
{
    const auto away = [&](double t) {
        return KRVDistanceBetweenPoints(p, KRVCurvePointAtParameter(piece, t));
    };
    constexpr int samples = 16;
    int best = 0;
    for (int k = 1; k <= samples; ++k)
        if (away(k / double(samples)) < away(best / double(samples)))
            best = k;
    double low = std::max(0.0, (best - 1) / double(samples));
    double high = std::min(1.0, (best + 1) / double(samples));
    for (int step = 0; step < 32; ++step) {
        const double a = low + (high - low) / 3, b = high - (high - low) / 3;
        if (away(a) < away(b))
            high = b;
        else
            low = a;
    }
    const double t = (low + high) / 2;
    return away(t) <= away(best / double(samples)) ? t : best / double(samples);
}

struct NearestOnPieces {
    double distance = std::numeric_limits<double>::infinity();
    KRVPoint point;
};

inline NearestOnPieces nearestOnPieces(const std::vector<KRVBezierSegment>& pieces, KRVPoint p)
{
    NearestOnPieces nearest;
    for (const KRVBezierSegment& piece : pieces) {
        if (distanceFromControlBox(piece, p) >= nearest.distance)
            continue;
        const KRVPoint q = KRVCurvePointAtParameter(piece, nearestParameter(piece, p));
        if (const double d = KRVDistanceBetweenPoints(p, q); d < nearest.distance)
            nearest = {d, q};
    }
    return nearest;
}

} // namespace tralm::test
