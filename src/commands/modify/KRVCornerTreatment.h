#pragma once

#include "geometry/KRVPoint.h"

#include <optional>
#include <vector>

// The geometry of the corner treatments: the corner two segments of one line make, and the
// points that take the corner vertex's place. Points in section millimetres.

// The vertex two segments of a line share, with the far ends of the two edges that meet
// there (the first and the second picked) and which of them comes first in line order.
struct KRVLineCorner {
    unsigned long corner = 0;
    KRVPoint firstFar;
    KRVPoint secondFar;
    bool firstPrecedes = true;
};

// The corner of the segments a0–a1 and b0–b1 (ends found in the points by KRVEqualPoints):
// they must be two different segments of the line sharing exactly one vertex. None for the
// same segment twice, segments that share no vertex (opposite sides) or both.
std::optional<KRVLineCorner> KRVCornerOfSegments(const std::vector<KRVPoint>& points, bool closed,
                                                 KRVPoint a0, KRVPoint a1, KRVPoint b0,
                                                 KRVPoint b1);

enum class KRVCornerFit {
    // The points replace the corner.
    Fits,
    // A distance (or the radius) is not shorter than its edge: nothing is treated.
    TooLarge,
    // The corner has no sound answer: a folded-back or straight corner for a round, tangent
    // points beyond the far ends, or a point that is no finite number.
    Unsound,
};

struct KRVCornerPoints {
    KRVCornerFit fit = KRVCornerFit::Unsound;
    // In line order.
    std::vector<KRVPoint> points;
};

// A straight cut d1 along the first edge and d2 along the second from the corner.
KRVCornerPoints KRVBevelCornerPoints(KRVPoint corner, const KRVLineCorner& at, double d1,
                                     double d2);
// A notch: the bevel's two points and the fourth corner of the parallelogram on the legs.
KRVCornerPoints KRVHollowCornerPoints(KRVPoint corner, const KRVLineCorner& at, double d1,
                                      double d2);
// An arc of the radius tangent to both edges, bulging toward the corner, flattened to chords
// within the flatness, from the tangent point on the preceding edge to the other.
KRVCornerPoints KRVRoundCornerPoints(KRVPoint corner, const KRVLineCorner& at, double radius,
                                     double flatness);
