#pragma once

#include "geometry/KRVPoint.h"
#include "platform/IndexSet.h"

#include <QVariantMap>

#include <cmath>

class KRVVertexes;

// The parameters of one offset: distance, side, the scale that sizes the geometric
// tolerances, the corner type, and the record of the offset points made at inner corners,
// each with the un-offset point it belongs to. A shape makes one for each offset request and
// hands it to the offset of its outline, then (with isOutLine cleared) to that of each inner
// line; the offsets and the overlap removal after them read their parameters only here.
class KRVOffsetManager {
public:
    KRVOffsetManager();

    // Offset distance in section units (millimetres).
    double offsetRadius() const { return m_offsetRadius; }
    void setOffsetRadius(double radius) { m_offsetRadius = radius; }
    // The section's scale factor: a piece counts as straight, and a fitted offset piece as
    // good enough, by tolerances that grow with it.
    double currentScale() const { return m_currentScale; }
    void setCurrentScale(double scale) { m_currentScale = scale; }
    // The offset lies left of the direction of travel (y up) when set, right when clear.
    bool isLeftSide() const { return m_isLeftSide; }
    void setIsLeftSide(bool left) { m_isLeftSide = left; }
    // The distance and side the offsets work with: a negative radius offsets by its size to
    // the other side, so that a polyline and a curve outline agree on where a negative
    // distance goes and their corners are judged on the side the pieces really lie.
    double offsetDistance() const { return std::abs(m_offsetRadius); }
    bool isOffsetLeft() const { return m_isLeftSide != (m_offsetRadius < 0); }
    // Degrees from the direction of travel to the offset side: 90 left, -90 right.
    double offsetSideAngle() const { return isOffsetLeft() ? 90 : -90; }
    // The scale the tolerances grow with; one that is not a positive number counts as 1.
    double toleranceScale() const
    {
        return std::isfinite(m_currentScale) && m_currentScale > 0 ? m_currentScale : 1.0;
    }
    // Set while the shape's outline is offset, clear while one of its inner lines is.
    bool isOutLine() const { return m_isOutLine; }
    void setIsOutLine(bool outLine) { m_isOutLine = outLine; }

    // 0 miter, 1 round, 2 bevel: the command panel's "lineJoinStyle" at the moment of asking,
    // so that every corner takes the user's current choice. The stored value is kept for
    // scripts that set it but plays no part in an offset.
    unsigned long cornerType() const;
    void setCornerType(unsigned long type) { m_cornerType = type; }

    // The inner-corner record: key "%ld" of an index into the curve offset's flat point list,
    // value the boxed un-offset point. The setter keeps the dictionary it is given.
    const QVariantMap& originalPointDic() const { return m_originalPointDic; }
    void setOriginalPointDic(QVariantMap dictionary) { m_originalPointDic = std::move(dictionary); }
    // Stores the point for the index, replacing an earlier one.
    void setIndex(long index, KRVPoint point);
    // The point stored for the index; KRVNoPoint when none.
    KRVPoint originalPointAtIndex(long index) const;
    bool containIndex(long index) const;
    // Every recorded index.
    pf::IndexSet indexSet() const;
    void resetIndexes() { m_originalPointDic.clear(); }

    // Whether a sub-path of that orientation is kept: for a clockwise list isLeftSide or
    // the flag, otherwise neither.
    bool aceptSubPathVertex(const KRVVertexes& vertexes, bool clockwize) const;

private:
    double m_offsetRadius = 0;
    double m_currentScale = 1.0;
    bool m_isLeftSide = true;
    bool m_isOutLine = true;
    unsigned long m_cornerType = 0;
    QVariantMap m_originalPointDic;
};
