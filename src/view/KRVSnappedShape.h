#pragma once

#include "geometry/KRVPoint.h"

#include <array>

class KRVOutline;
class KRVShape;

// Kinds of element a shape records for crossings and highlighting.
inline constexpr unsigned long KRVSnappedTypeLine = 1;
inline constexpr unsigned long KRVSnappedTypeCircle = 2;
inline constexpr unsigned long KRVSnappedTypeEllipse = 4;
inline constexpr unsigned long KRVSnappedTypeCurve = 8;

// One element a shape recorded during a snap search: a straight segment (p[0] to p[1]), a
// circle or arc, an ellipse or a Bezier segment (p[0] to p[3]), with the curve parameter
// where the shape found the pointer. The object and the outline are not owned: a record is
// valid during the search that made it, or until the next search after a highlight search.
struct KRVSnappedShape {
    KRVShape* object = nullptr;
    const KRVOutline* subObject = nullptr;
    std::array<KRVPoint, 4> p{KRVNoPoint, KRVNoPoint, KRVNoPoint, KRVNoPoint};
    double para = 0;
    unsigned long index = 0;
    unsigned long objType = 0;
};
