#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

class BOInsideIndex;
class BOSegment;
class BOVector;
class KRVCurves;
class KRVShape;
class KRVVertexes;
namespace pf {
class AffineTransform;
}

// Two points of an area are equal within this many times its scale factor, in x and in y.
inline constexpr double BOPointTolerancePerScale = 0.002;

// An operand of the BO engine, and after an operation its result: the contours of a polygon,
// a spline or a path, the source they came from (which answers every inside test), and the
// section's scale factor, from which every tolerance of its contours and segments is taken
// (segment bounds carry a margin of scale × 0.001). Held by std::shared_ptr, since contours
// refer back to it without owning it.
//
// An operation changes both operands (their contours are split and their crossings used),
// so each area takes part in one operation only.
class BOArea : public std::enable_shared_from_this<BOArea> {
public:
    using VectorArray = std::vector<std::shared_ptr<BOVector>>;
    // Segments the areas' contours own, listed for the crossing pass.
    using SegmentArray = std::vector<BOSegment*>;
    enum : std::int64_t { Subtract = 0, Add = 1, Intersect = -1, Cutoff = 2 };
    // The choice at a touch where all four pieces belong to the result: go on along the other
    // contour, and so does the walk that comes along it later, so that the result's rings
    // meet there without crossing.
    static constexpr long OverAtTouch = -2;

    // An area without contours or source (a cut-off's cutting line has scale 0).
    explicit BOArea(double scaleFactor) : m_scaleFactor(scaleFactor) {}

    // A polygon gives its outline and then its holes, a spline its outline and then its
    // holes; any other shape no contour. Lists that give no segment give no contour. A scale
    // that is not a positive number, and coordinates that are not finite or that lie beyond
    // what the grid can hold, are refused with KRVBooleanFailure.
    static std::shared_ptr<BOArea> makeWithShape(const std::shared_ptr<KRVShape>& shape,
                                                 double scale);
    // One clockwise contour from the path's first closed sub-path; refused as above.
    static std::shared_ptr<BOArea> makeWithBezierPath(const pf::BezierPath& path, double scale);
    // The area of a cut-off's cutting line at height y: one contour of one line from
    // (-1e8, y) to (1e8, y), type Cutoff, scale 0. It serves one cut: the cut splits it.
    static std::shared_ptr<BOArea> makeForCutoff(double y);

    VectorArray makeVectorsWithShape(const KRVShape& shape);
    // Copies of the contours given to the copy; the same source, scale, cut line and type.
    std::shared_ptr<BOArea> copy() const;
    void transformWithTransform(const pf::AffineTransform& transform);

    const VectorArray& vectors() const { return m_vectors; }
    void setVectors(VectorArray vectors) { m_vectors = std::move(vectors); }
    // 0 for the area of a cutting line.
    double scaleFactor() const noexcept { return m_scaleFactor; }
    void setScaleFactor(double scale) noexcept { m_scaleFactor = scale; }
    // y of the cutting line of a cutting-line area, 0 otherwise.
    double yCod() const noexcept { return m_yCod; }
    // Whether the crossing pass met a corner of this area on the inside of the other's
    // segment, or segments of the two running along each other: only there do the two
    // outlines come within the tolerance, and a lap may cross itself by less.
    void noteNearMeeting() const noexcept { m_nearMeeting = true; }
    bool hadNearMeeting() const noexcept { return m_nearMeeting; }
    void setYCod(double y) noexcept { m_yCod = y; }
    // 1 add, 0 subtract, -1 intersect, 2 cut-off; 0 until an operation sets it.
    std::int64_t boType() const noexcept { return m_boType; }
    void setBoType(std::int64_t type) noexcept { m_boType = type; }
    const std::shared_ptr<KRVShape>& shapeObject() const { return m_shape; }
    const std::optional<pf::BezierPath>& pathObject() const { return m_path; }

    // The source's own test: a polygon or a spline inside its outline and outside its holes,
    // a path by its fill; false without a source.
    bool isContainsPoint(KRVPoint p) const;
    // A segment of this area's contours within five point tolerances of m, or none: an
    // inside test of m says nothing sure.
    const BOSegment* segmentNear(KRVPoint m) const;
    // Whether m lies within so many point tolerances of this area's outline, from the inside
    // test's sorted edges where the area has them; elsewhere as segmentNear (five).
    bool isNearOutline(KRVPoint m, double tolerances) const;
    // Whether the point at 0.05 along the contour's first segment lies inside; a contour
    // without segments fails with KRVBooleanFailure.
    bool isInsideVector(const BOVector& vector) const;
    // Within scale × 0.002 (single precision) in x and in y, strictly.
    bool equalPoints(KRVPoint a, KRVPoint b) const;
    bool hasEdgeInCurves(const BOVector& vector) const;
    // Every segment of every contour, larger top first, then larger right side first.
    SegmentArray sortedCurves() const;
    // The same lists of both areas, each with only the segments that may cross one of the
    // other's: those whose bounds meet or touch the box around the other's segments and
    // cover a cell of a coarse grid that one of the other's bounds covers. Two outlines that
    // cross in a few places have most of their segments far from each other.
    static std::pair<SegmentArray, SegmentArray> sortedCurvesNear(const BOArea& a, const BOArea& b);
    std::uint64_t crossTypes() const;

    // The crossing pass: every pair of the two sorted lists whose boxes overlap is searched;
    // the contours of a pair that crosses are marked. The run over b for one segment of a
    // stops at the first segment of b that lies wholly below it.
    static void checkCrossCurveArray(const SegmentArray& a, const SegmentArray& b);
    // The crossing pass of a cut-off: every segment that straddles the cutting line.
    static void checkCrossInVectors(const SegmentArray& a, const BOArea& cut);

    // Appends to vector (a contour of this area) a fresh segment from the original points of
    // segment: as a cubic (a line as a straight cubic) with curve, as its chord without. from,
    // when given, takes the place of the segment's first point.
    void registerSegment(const BOSegment& segment, BOVector& vector, bool curve,
                         std::optional<KRVPoint> from = std::nullopt) const;
    // Uses the crossing at the segment's end on both sides.
    static void adjustEdgeOfSegment(BOSegment& segment);

    // The operations; the result replaces this area's contours. Subtraction takes this area
    // away from the other: the result is other − this.
    void addBooleanOperation(BOArea& other, bool curve);
    void subtractBooleanOperation(BOArea& other, bool curve);
    void intersectBooleanOperation(BOArea& other, bool curve);
    void addOperation(BOArea& other, VectorArray& result, bool curve);
    void subtractOperation(BOArea& other, VectorArray& result, bool curve);
    void intersectOperation(BOArea& other, VectorArray& result, bool curve);

    // The tracing walk over the area's split contours: from the first crossing where the
    // direction choice decides, along the pieces it chooses, back to that crossing; every
    // closed contour goes into result. A lap that does not come back within a bound of
    // steps fails with KRVBooleanFailure. other, when given, is the second operand, whose
    // segments count toward the bound.
    static void booleanOperation(BOArea& area, VectorArray& result, std::int64_t boType, bool curve,
                                 const BOArea* other = nullptr);
    // The direction choice where segment l (being walked) and p (the other operand's) end:
    // -1 go on along p's contour, 1 stay on l's, 0 no decision (stay, and do not start
    // here). A meeting where p's contour comes from and returns to one side of l's answers 0,
    // or OverAtTouch where the result's outline touches itself there and the walk must go
    // over to keep its rings apart.
    long clockwiseCross(const BOSegment& l, const BOSegment& p, std::int64_t boType,
                        bool hasStarted) const;
    // The choice where straight pieces of polygons meet, from whether the pieces about the
    // meeting lie inside the other operand; before the walk has started (hasStarted false),
    // 0 too where neither way in belongs to the result, and where both ways on do; once
    // started, OverAtTouch or 0 there by the pieces' directions. None for curves and pieces
    // that run along each other.
    std::optional<long> choiceByPlace(const BOSegment& l, const BOSegment& la, const BOSegment& p,
                                      const BOSegment& pa, std::int64_t boType,
                                      bool hasStarted) const;
    // The rules of the choice by type, through the segments' equality and their turn.
    long clockwiseCrossLine(const BOSegment& l, const BOSegment& p, std::int64_t boType) const;

    // The cut-off along the cutting line of line (made by makeForCutoff): with open, the
    // first contour is an open run (its closing segment taken off) cut into runs; otherwise
    // the area falls into closed pieces on either side. Above 0 the result replaces this
    // area's contours; -1 when the line misses it (its contours are left split).
    std::int64_t cutoffBooleanOperation(BOArea& line, bool curve, bool open);
    // The closed cut: the contours the line misses (unchanged, first), then the pieces in the
    // order they close. Answers how many contours the line crossed, -1 for none.
    std::int64_t cutoffOperation(BOArea& line, VectorArray& result, bool curve);
    // The open cut: the runs between crossings in the run's order; answers the number of
    // crossings, -1 for none.
    std::int64_t cutoffOperationOpendShape(BOArea& line, VectorArray& result, bool curve);
    // The walk of the closed cut: along each crossed contour from a crossing, across the
    // stretch of the line inside the area to the next crossing, on along the contour, until
    // the first crossing comes round again. A lap that meets no crossing drops the segments
    // it passed; a walk that does not come back within a bound of steps, or a stretch with no
    // crossing at its far end, fails with KRVBooleanFailure.
    static void booleanOperationAtCutoff(BOArea& area, BOArea& line, VectorArray& result,
                                         bool curve);
    // Of the cutting line's area: appends to vector the stretch of the line from where
    // segment (of the cut area) ends on it to the neighbouring crossing on the right of the
    // segment's direction there (a straight cubic with curve), and answers the line's piece
    // that ends at that crossing. No such crossing fails with KRVBooleanFailure.
    std::shared_ptr<BOSegment> cutoffRegisterSegment(const BOSegment& segment, BOVector& vector,
                                                     bool curve) const;

    std::vector<std::shared_ptr<KRVVertexes>> krvVertexesArray() const;
    std::vector<std::shared_ptr<KRVCurves>> krvCurvesArray() const;

    // One operation as the boolean commands run it. An operand is a polygon or a spline, or
    // any other closed shape's outline as a path. The grid value is set to gridValue (the
    // section's scale factor), both areas are built with it as their scale, and the receiver
    // takes the operation with the argument: for Subtract the result is argument − receiver.
    // The result contours come back as anchor lists with curve, as point lists without; an
    // empty result is no failure. Bad input and a walk that finds no way on fail with
    // KRVBooleanFailure.
    using Operand = std::variant<std::shared_ptr<KRVShape>, pf::BezierPath>;
    struct Result {
        std::vector<std::shared_ptr<KRVCurves>> curves;
        std::vector<std::shared_ptr<KRVVertexes>> vertexes;
    };
    static Result operate(const Operand& receiver, const Operand& argument, std::int64_t boType,
                          double gridValue, bool curve);

private:
    enum class Keep { Inside, Outside };
    void runOperation(BOArea& other, VectorArray& result, bool curve, std::int64_t boType,
                      Keep keepOfMine, Keep keepOfOther);
    void requireFresh(BOArea& other);
    void requireUsableInput() const;
    // Where a contour that was not traced lies against this area: judged at the first point
    // of it that is not on this area's contours; a contour on them all the way round runs
    // along one of them, the same way round or the other.
    enum class Place { Inside, Outside, AlongSameWay, AlongOtherWay };
    Place placeOfVector(const BOVector& vector) const;
    // Whether some pieces of the contour lie clearly inside this area and others clearly
    // outside it, judged at a few pieces spread along it: the contour crosses the outline.
    bool straddlesVector(const BOVector& vector) const;

    VectorArray m_vectors;
    std::shared_ptr<KRVShape> m_shape;
    std::optional<pf::BezierPath> m_path;
    double m_scaleFactor = 0;
    double m_yCod = 0;
    std::int64_t m_boType = 0;
    bool m_spent = false;
    // The source polygon's edges sorted for its inside test, made after a few tests.
    mutable std::shared_ptr<BOInsideIndex> m_insideIndex;
    mutable unsigned m_insideTests = 0;
    mutable bool m_nearMeeting = false;
    // The contours the last walk took pieces from.
    mutable std::unordered_set<const BOVector*> m_tracedContours;
    mutable const BOVector* m_lastTraced = nullptr;
};
