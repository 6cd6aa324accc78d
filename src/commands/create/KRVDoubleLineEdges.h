#pragma once

#include "geometry/KRVPoint.h"

// The two parallel edges of a straight double line drawn from an origin to the current point,
// placed by an index: 0 the picked points lie on the first edge and the second lies on the
// right-hand side of the drawing direction (y up), 1 the picked line runs midway between them,
// 2 the picked points lie on the second edge and the first lies on the left-hand side. The
// edges are `width` apart. Only x and y are worked out; z stays 0.
class KRVDoubleLineEdges {
public:
    KRVPoint origin() const { return m_origin; }
    void setOriginPoint(KRVPoint origin) { m_origin = origin; }

    // Places both edges from the origin to c. A c on the origin puts all four points on it;
    // an index outside 0-2 beeps and leaves the points as they were: false.
    bool setDoubleLineEachPointsFromCurPoint(KRVPoint c, long index, double width);
    // All four points and the origin back to (0, 0, 0).
    void reset() { *this = KRVDoubleLineEdges(); }

    KRVPoint sPoint1() const { return m_sPoint1; }
    KRVPoint ePoint1() const { return m_ePoint1; }
    KRVPoint sPoint2() const { return m_sPoint2; }
    KRVPoint ePoint2() const { return m_ePoint2; }

private:
    KRVPoint m_origin;
    KRVPoint m_sPoint1, m_ePoint1;
    KRVPoint m_sPoint2, m_ePoint2;
};
