#pragma once

#include "geometry/KRVPoint.h"
#include "geometry/KRVTolerances.h"

#include <array>

class KRVOutline;
class KRVShape;

// Kinds of element a shape records for crossings and highlighting.
inline constexpr unsigned long KRVSnappedTypeLine = 1;
inline constexpr unsigned long KRVSnappedTypeCircle = 2;
inline constexpr unsigned long KRVSnappedTypeEllipse = 4;
inline constexpr unsigned long KRVSnappedTypeCurve = 8;

// One element a shape recorded during a snap search, with the parameter where the shape found
// the pointer (a Bezier t, or an ellipse parameter in turns). What p holds, by objType:
//   segment  p[0], p[1] its ends; p[3] the point of the segment the shape found
//   circle   p[0] a point on the circle, p[2] its centre, p[3] the point found
//   ellipse  nothing read: the geometry comes from the object's snappingEllipse()
//   curve    p[0] to p[3] start, controls and end
// The object and the outline are not owned: a record is valid during the search that made
// it, or until the next search after a highlight search. An empty record has no object, the
// four points KRVNoPoint, index KRVNotFound and type 0.
struct KRVSnappedShape {
    KRVShape* object = nullptr;
    const KRVOutline* subObject = nullptr;
    std::array<KRVPoint, 4> p{KRVNoPoint, KRVNoPoint, KRVNoPoint, KRVNoPoint};
    double para = 0;
    unsigned long index = static_cast<unsigned long>(KRVNotFound);
    unsigned long objType = 0;
};
