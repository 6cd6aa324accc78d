#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class BOInsideIndex;
class GBSegment;
class GBVector;
class KRVCurves;
class KRVShape;
class KRVVertexes;
namespace pf {
class AffineTransform;
}

// One operand of the outline boolean engine, and after an operation its result: the closed
// contours of a polygon, a spline or a path, and the source they came from, which answers
// every inside test. Tolerances are multiples of the section's scale factor. An area owns
// its contours and is made through its make functions (contours refer back to it).
class GBArea : public std::enable_shared_from_this<GBArea> {
public:
    using VectorArray = std::vector<std::shared_ptr<GBVector>>;
    using SegmentArray = std::vector<std::shared_ptr<GBSegment>>;

    enum : long { Subtract = 0, Add = 1, Intersect = -1, Cutoff = 2 };

    GBArea() = default;
    // The contours of a polygon (its outline, then its holes when it has any) or of a spline
    // (its outline, then every hole list); none of any other shape. A scale that is not a
    // positive number is refused with KRVBooleanFailure, and so are coordinates that are not
    // finite. Lists that give no segment (empty, one point) give no contour.
    static std::shared_ptr<GBArea> makeWithShape(const std::shared_ptr<KRVShape>& shape,
                                                 double scale,
                                                 const pf::AffineTransform* transform = nullptr);
    // One clockwise contour from the path's first subpath.
    static std::shared_ptr<GBArea>
    makeWithBezierPath(const pf::BezierPath& path, double scale,
                       const pf::AffineTransform* transform = nullptr);
    // The cut line of a cut-off: no contours (the crossing pass of the cut gives it the
    // stretches of the line inside the cut area), no source, scale 0.
    static std::shared_ptr<GBArea> makeForCutoff(double y);

    VectorArray makeVectorsWithShape(const KRVShape& shape, const pf::AffineTransform* transform);
    // Copies of the contours; the same source, scale, operation and cut line.
    std::shared_ptr<GBArea> copy() const;

    std::vector<std::shared_ptr<KRVVertexes>> krvVertexesArray() const;
    std::vector<std::shared_ptr<KRVCurves>> krvCurvesArray() const;
    bool hasEdgeInCurves(const GBVector& vector) const;

    const VectorArray& vectors() const { return m_vectors; }
    void setVectors(VectorArray vectors);
    const std::shared_ptr<KRVShape>& shapeObject() const { return m_shape; }
    const std::optional<pf::BezierPath>& pathObject() const { return m_path; }
    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double scale) { m_scaleFactor = scale; }
    long opType() const { return m_opType; }
    void setOpType(long type) { m_opType = type; }
    double yCod() const { return m_yCod; }
    void setYCod(double y) { m_yCod = y; }
    // Whether the crossing pass met a vertex of this area within the point tolerance of the
    // other's outline; see the walk.
    void noteVertexMeeting() { m_vertexMeeting = true; }
    bool hadVertexMeeting() const { return m_vertexMeeting; }
    // The crossing pass found a vertex of the other operand within the point tolerance of
    // both sides of a corner of this area's contour (in ends at the corner, out leaves it),
    // and could give it a meeting with one side only: a vertex holds one meeting.
    void notePinch(KRVPoint vertex, std::shared_ptr<GBSegment> in, std::shared_ptr<GBSegment> out);

    // Asks the source: a polygon or a spline its own test, a path its fill; NO without one.
    bool isContainsPoint(KRVPoint p) const;
    // Whether the point at 0.05 along the contour's first segment lies inside this area.
    bool isInsideVector(const GBVector& vector) const;
    // Whether some pieces of the contour lie clearly inside this area and others clearly
    // outside it, judged at a few pieces spread along it: the contour crosses the outline.
    bool straddlesVector(const GBVector& vector) const;
    // Whether points a little way off the middle of the piece, on either side, lie inside
    // this area; nothing where the two sides disagree (the piece runs along the outline).
    std::optional<bool> sideOfPiece(const GBSegment& piece) const;
    // Whether the point lies clearly off this area's outline, more than twice the point
    // tolerance away, as far as the merging of points can move a piece; only a polygon's
    // sorted edges can tell, so elsewhere NO.
    bool isClearOfOutline(KRVPoint p) const;

    // Every segment of every contour, larger top first.
    SegmentArray sortedCurves() const;
    // Sorts in that order (by KRVCompareGBSegmentsByTop), keeping the order of equals.
    static void sortByTop(SegmentArray& segments);
    // The crossing pass: every pair of segments of the two sorted arrays whose boxes overlap
    // is tested, and both contours of a pair that records something are marked as crossed.
    // The scan for one segment of a stops at the first of b that lies wholly below it.
    static void newCheckCrossCurveArray(const SegmentArray& a, const SegmentArray* b);
    // The crossing pass of a cut-off: the crossings of the segments with the cut line, each
    // paired with the stretch of the line inside the area that leads from it to the next
    // crossing; the stretches become the cut area's contours.
    static void checkCrossInVectors(const SegmentArray& a, GBArea& cut);

    // The operations: this area becomes the result. Subtraction takes this area away from
    // b (this area is the cutter). An area serves in one operation only: both operands
    // are changed by it, and a second operation on either raises KRVBooleanFailure, as
    // does any inconsistency the walk meets. The curve flag writes every result piece as
    // a cubic (YES) or as a straight line (NO).
    void addBooleanOperation(GBArea& b, bool curve);
    void subtractBooleanOperation(GBArea& b, bool curve);
    void intersectBooleanOperation(GBArea& b, bool curve);
    // Cuts along the cut area's line (made by makeForCutoff): the pieces on either side of
    // it, each closed by the stretch of the line between two crossings and running
    // clockwise, and the contours the line misses as they are (holes stay holes).
    void cutoffBooleanOperation(GBArea& cut, bool curve);
    void addOperation(GBArea& b, VectorArray& result, bool curve);
    void subtractOperation(GBArea& b, VectorArray& result, bool curve);
    void intersectOperation(GBArea& b, VectorArray& result, bool curve);
    void cutoffOperation(GBArea& cut, VectorArray& result, bool curve);
    bool isSpent() const { return m_spent; }

    // The walk over the area's split contours: from a crossing that the decision test
    // does not call a touch, along the pieces it chooses, back to that crossing; each
    // closed contour goes into result. other, when given, is the second operand, whose
    // segments count toward the bound on the steps of one walk.
    static void booleanOperation(GBArea& area, VectorArray& result, long gbType, bool curve,
                                 const GBArea* other = nullptr);
    // The decision at a crossing where s (being walked) and t (the other operand's) end:
    // -1 go on along t's contour, 1 go on along s's (a real crossing), 0 go on along s's
    // (a touch or an overlap).
    long clockwiseCross(const GBSegment& s, const GBSegment& t, long gbType, bool curve) const;
    long clockwiseCrossLineWithLine(const GBSegment& s, const GBSegment& t, long gbType) const;
    long clockwiseCrossCurveWithCurve(const GBSegment& s, const GBSegment& t, long gbType) const;
    long clockwiseCrossLineWithCurve(const GBSegment& s, const GBSegment& t, long gbType) const;
    long clockwiseCrossCurveWithLine(const GBSegment& s, const GBSegment& t, long gbType) const;
    bool equalPoints(KRVPoint a, KRVPoint b) const;
    static bool hasStarted(KRVPoint start);
    // Appends a copy of s to the result contour, as a cubic or as its chord.
    void curveOfSegment(const GBSegment& s, GBVector& vector, bool curve) const;
    // Closes a result contour with s.
    void endOfSegment(GBSegment& s, GBVector& vector, bool curve) const;
    // Uses the crossing at s's end (both of its edges) and marks s for removal.
    static void adjustmentCurCv(GBSegment& s);
    // Uses the crossing at the end of s and of the segment before (when given).
    static void moveOfSegment(GBSegment& s, GBSegment* before, GBVector* vector);

private:
    enum class Keep { Inside, Outside };
    // The steps shared by the three operations.
    void runOperation(GBArea& b, VectorArray& result, bool curve, long gbType, Keep keepOfMine,
                      Keep keepOfOther);
    void requireFresh(GBArea& b);
    // Moves the corner of each pinch noted onto the vertex that pinches it, where the tip
    // beyond the vertex meets nothing else and is no wider than its sides may lie apart at
    // the vertex; whether any moved.
    bool cutPinchedTips();
    // Mixed and two-cubic decisions, by the relations of the neighbouring pieces.
    // Whether s, coming into the crossing where it meets t, lies inside t's area; read at
    // the crossing, or (byPlaceWhereMoved) where the piece lies when the crossing moved its
    // end.
    bool insideOther(const GBSegment& s, const GBSegment& t, bool byPlaceWhereMoved = false) const;
    long clockwiseCrossByPieces(const GBSegment& s, const GBSegment& t, long gbType,
                                bool twoCurves) const;

    VectorArray m_vectors;
    std::shared_ptr<KRVShape> m_shape;
    std::optional<pf::BezierPath> m_path;
    double m_scaleFactor = 0;
    long m_opType = 0;
    double m_yCod = 0;
    bool m_spent = false;
    bool m_vertexMeeting = false;
    struct Pinch {
        KRVPoint vertex;
        std::shared_ptr<GBSegment> in, out;
    };
    std::vector<Pinch> m_pinches;
    // The source polygon's edges sorted for its inside test, made after a few tests.
    mutable std::shared_ptr<BOInsideIndex> m_insideIndex;
    mutable unsigned m_insideTests = 0;
    // The contours the last walk took pieces from.
    mutable std::unordered_set<const GBVector*> m_tracedContours;
    mutable const GBVector* m_lastTraced = nullptr;
};
