#pragma once

#include "geometry/KRVBezierImplicit.h"
#include "geometry/KRVPoint.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class BOArea;
class BOEdge;
class BOVector;
namespace pf {
class AffineTransform;
}

// A point of a cubic where its tangent is horizontal or vertical, with its parameter.
struct PolePoint {
    double t = 0, x = 0, y = 0;
};

// One crossing found by the search: its parameter on the segment that searched (me) and on
// the other one (you), and its kind: 1 a crossing, 2 a touch, 0 a meeting of two segments of
// the same kind that run along each other there.
struct BOCrossEntry {
    double me = 0, you = 0;
    long crossType = 1;
};
using BOCrossEntries = std::vector<BOCrossEntry>;

// One straight line (segType 0) or cubic Bezier curve (segType 1) of a contour. It keeps the
// points as they came (original points) and the same points rounded to the grid; every
// crossing test works on the grid points, while cut points and pieces come from the original
// points. A cubic also keeps the coefficients of its implicit equation, so that the side of a
// point is one evaluation, and its pole points, so that the box of any stretch is exact from
// at most six points.
//
// The grid is process-wide: its step is 0.001 × gridValue(), read when a segment is made and
// when it is transformed. A line stores its end in the last three points.
//
// Segments live in a contour (std::shared_ptr); the contour, the area behind it and the
// edges' segments are referred to without owning them. A segment's scale is its area's
// scale factor, 0 without one.
class BOSegment : public std::enable_shared_from_this<BOSegment> {
public:
    static constexpr std::uint64_t LineType = 0;
    static constexpr std::uint64_t CurveType = 1;

    // Four points for a curve, two for a line; any other type or too few points fail with
    // KRVBooleanFailure.
    static std::shared_ptr<BOSegment> make(std::span<const KRVPoint> points, std::uint64_t segType);
    static std::shared_ptr<BOSegment> makeLine(KRVPoint start, KRVPoint end);
    static std::shared_ptr<BOSegment> makeCurve(std::span<const KRVPoint, 4> points);
    // A line whose grid points the caller has rounded already (gridPoint of start and of end,
    // under the grid value of now): a contour rounds each vertex once for the two lines that
    // share it.
    static std::shared_ptr<BOSegment> makeLineOnGrid(KRVPoint start, KRVPoint end,
                                                     KRVPoint gridStart, KRVPoint gridEnd);

    // The process-wide grid value, 1 at start. Only a positive finite value is taken; any
    // other fails with KRVBooleanFailure and leaves the value as it was.
    static double gridValue() noexcept;
    static void setGridValue(double value);
    // x and y rounded to the grid, halves away from zero; z 0.
    static KRVPoint gridPoint(KRVPoint p) noexcept;

    BOSegment(const BOSegment&) = delete;
    BOSegment& operator=(const BOSegment&) = delete;
    ~BOSegment();

    // Made afresh from the grid points, then bounds, contour, original points and alive taken
    // over; edges are not copied.
    std::shared_ptr<BOSegment> copy() const;
    // Original points through the transform, grid points rounded afresh from them, pole points
    // and coefficients anew; bounds stay (the contour re-bounds).
    void transformWithTransform(const pf::AffineTransform& transform);
    // A fresh line from the original start to the original end, as makeLine makes it; the
    // grid points are this segment's own ends while the grid value is the one they were
    // rounded with.
    std::shared_ptr<BOSegment> chord() const;
    // Runs the other way: first and last points exchanged (a curve's controls too), in the grid
    // and original points alike, pole points and coefficients anew. Edges stay.
    void reverse();

    std::uint64_t segType() const noexcept { return m_segType; }
    bool isCurve() const noexcept { return m_segType == CurveType; }
    std::span<const KRVPoint, 4> ptr() const noexcept { return m_p; }
    std::span<const KRVPoint, 4> opr() const noexcept { return m_op; }
    // A line's coefficients (x, y and c) come from its grid ends when asked for; a cubic's
    // are worked out when first asked for: most segments are never tested against another
    // one's curve.
    BOCoefficient coeffy() const noexcept
    {
        if (!isCurve())
            return lineCoefficient();
        return curveCoefficient();
    }
    std::span<const PolePoint> polePoints() const noexcept
    {
        if (!m_curve)
            return {};
        return {m_curve->polePoints.data(), m_curve->poleCount};
    }

    std::shared_ptr<BOVector> myVector() const { return m_myVector.lock(); }
    // The contour without taking a share of it (no atomic count): nullptr once it is gone.
    BOVector* myVectorPointer() const noexcept { return m_myVector.expired() ? nullptr : m_vector; }
    void setMyVector(const std::shared_ptr<BOVector>& vector) { setMyVector(vector, vector.get()); }
    // raw is the contour vector refers to.
    void setMyVector(const std::weak_ptr<BOVector>& vector, BOVector* raw) noexcept;
    bool alive() const noexcept { return m_alive; }
    void setAlive(bool alive) noexcept { m_alive = alive; }
    // Whether a lap of the walk that has closed took this piece into its outline.
    bool tracedByWalk() const noexcept { return m_traced; }
    void setTracedByWalk() noexcept { m_traced = true; }
    double scale() const;
    // Where the segment last stood in its contour's list; the contour checks it before use
    // (beyond four thousand million segments it is wrong, and the contour searches).
    std::size_t indexHint() const noexcept { return m_indexHint; }
    void setIndexHint(std::size_t index) noexcept
    {
        m_indexHint = static_cast<std::uint32_t>(index);
    }
    bool isMyArea(const BOArea* area) const;
    // Marks the area of both segments' contours as having met the other within the
    // tolerance (BOArea::noteNearMeeting).
    void noteNearMeeting(const BOSegment& other) const;
    // The inside test of this segment's area, that is of its source; false without one.
    bool isContainP(KRVPoint p) const;

    KRVRect bounds() const noexcept
    {
        return {{m_bounds.x, m_bounds.y, 0}, {m_bounds.width, m_bounds.height}};
    }
    // Asks the processor to fetch the bounds ahead of a run over segments in no memory order.
    void prefetchBounds() const noexcept { __builtin_prefetch(&m_bounds); }
    void setBounds(KRVRect bounds) noexcept
    {
        m_bounds = {bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height};
    }
    double minX() const noexcept { return m_bounds.x; }
    double maxX() const noexcept { return m_bounds.x + m_bounds.width; }
    double minY() const noexcept { return m_bounds.y; }
    double maxY() const noexcept { return m_bounds.y + m_bounds.height; }

    // On the grid points; z 0.
    KRVPoint pointAtPara(double t) const noexcept;
    KRVPoint originalPointAtPara(double t) const noexcept;
    // A curve's inverse parameter; for a line -1 behind its start, else the distance ratio.
    double paraAtPoint(KRVPoint p) const noexcept;
    // Radians; a line's direction whatever t.
    double tangentAtPara(double t) const noexcept;
    // The same on the original points: a piece a grid step or two long keeps its true
    // direction, which rounding its ends to the grid can turn by whole degrees.
    double originalTangentAtPara(double t) const noexcept;
    // The sum of 20 chords of the grid curve.
    double length() const noexcept;
    // To the foot of the perpendicular (a curve) or the infinite line (a line); 100 when it
    // cannot be measured.
    double distanceFromPoint(KRVPoint p) const noexcept;
    // Close to 0 when p lies on the segment, 100000 when no usable parameter reaches it. A
    // curve: the smallest gap between a parameter where x(t) = p.x and one where y(t) = p.y.
    // A line: p's distance from it over its length, when p's parameter along the line's longer
    // axis lies in [0, 1].
    double nearingAtPoint(KRVPoint p) const noexcept;

    // Anew from the grid points: a cubic's when next asked for (a line's are always read
    // from its ends).
    void setCoefficient() noexcept;
    double coeffyAtPoint(KRVPoint p) const noexcept;

    // The pole points anew from the grid points (none for a line); answers their count.
    std::size_t makePolePoints();
    // The box of the points at t0 and t1 and of the pole points in [t0, t1]; count receives
    // how many points made it.
    KRVRect boundsFrom(double t0, double t1, long& count) const noexcept;
    void makeBoundsWithMargin(double margin) noexcept;

    // The two cover the same stretch, in the same direction or (reverse) the opposite one.
    bool isEqualTo(const BOSegment& other, bool reverse) const noexcept;
    // The two lie on one line (a line receiver: the other's ends at the same signed distance)
    // or one implicit curve (a curve receiver: proportional coefficients).
    bool isParallelTo(const BOSegment& other) const noexcept;

    // The crossing search. checkCross records every crossing of this segment and the other as
    // a pair of partner edges (count 2 for a touch) and answers whether it found any.
    bool checkCross(BOSegment& other);
    // The entries of this segment (me) and the other (you); a line and a cubic are searched
    // from the cubic and the entries turned back.
    long crossWithSeg(const BOSegment& other, BOCrossEntries& entries) const;
    // The dispatcher: parallel pairs by their end points only, a shared end point or an end
    // point on the other's inside, then lines, a cubic and a line, or two cubics. swap turns
    // the entries round at the end.
    unsigned long checkCrossWithSeg(const BOSegment& other, BOCrossEntries& entries,
                                    bool swap) const;
    static void changeParasAtArray(BOCrossEntries& entries);
    // Where the other, parallel to this one, ends on it and its next segment leaves it.
    std::optional<BOCrossEntry> checkDegemeracyCrossWithSeg(const BOSegment& other) const;
    // The kind of the meeting where the other segment's end lies on this one at t: -1 the
    // other runs along this one (no crossing), 0 it meets it running along it, 1 it crosses,
    // 2 it touches and goes back. Angles are compared modulo a full turn.
    long checkCrossTypeWithSeg(const BOSegment& other, double t) const;
    // Bisection along s from t0 to t1 for a sign change of this segment's implicit value; a
    // start on the curve is the answer itself, no sign change closes on t1.
    double paraOfCrossWithSeg(const BOSegment& s, double t0, double t1) const;
    void checkLinesCrossWithSeg(const BOSegment& other, BOCrossEntries& entries) const;
    void checkCurveAndLineCrossWithSeg(const BOSegment& line, BOCrossEntries& entries) const;
    void divideConquer(BOCrossEntries& entries, double t0, double t1, const BOSegment& other,
                       double u0, double u1) const;
    // The crossings with the cutting line of a cut-off area, as partner edges of count 2.
    bool checkCutoffCrossWithArea(const BOArea& cut);
    // Parameters at which the stretch [t0, t1] of this cubic reaches the height y.
    void divideConquerAtYCod(std::vector<double>& cuts, double t0, double t1, double y) const;
    // The turn from the other segment's start direction to this one's, both starting at this
    // one's start: for add the turn (1 left, -1 right), for subtract and intersect its
    // opposite; the same direction answers 1 (-1 for a line against a cubic under subtract
    // and intersect, for a cubic against a line under add). Any other type answers itself.
    // When the segment arriving there is given and the two directions enclose the way back
    // along it in their smaller angle, the turn is read the other way round.
    long clockwiseWithSeg(const BOSegment& other, long boType,
                          const BOSegment* arriving = nullptr) const;

    // Cyclic over the contour, dead segments included. A segment that is not in this one's
    // contour, or a segment without contour, fails with KRVBooleanFailure.
    std::shared_ptr<BOSegment> nextSegment(const BOSegment& segment) const;
    std::shared_ptr<BOSegment> beforeSegment(const BOSegment& segment) const;
    // The next (previous) alive segment, this one when it is the only one; KRVBooleanFailure
    // when none of the contour is alive.
    std::shared_ptr<BOSegment> next() const;
    std::shared_ptr<BOSegment> before() const;

    // The crossings on this segment, in ascending order of para after every addEdge.
    const std::vector<std::shared_ptr<BOEdge>>& edges() const noexcept
    {
        return m_edges ? *m_edges : noEdges();
    }
    void addEdge(const std::shared_ptr<BOEdge>& edge);
    void sortEdges();
    void sortEdgesByXCod();
    // Lowers the edge's count by one, never below 0; the edge stays in its list.
    static void removeEdge(BOEdge& edge) noexcept;
    void deleteEdge(const BOEdge& edge);
    std::shared_ptr<BOEdge> firstEdge() const;
    std::shared_ptr<BOEdge> lastEdge() const;
    // The first edge whose count is not 0; nullptr when none counts.
    std::shared_ptr<BOEdge> firstCountingEdge() const;
    // The edges whose count is not 0; most segments have none, so that answer is inline.
    long edgeCount() const noexcept { return m_edges ? countingEdges() : 0; }

    // The pieces of this segment cut at its crossings: every piece but the last ends at one
    // crossing and holds its edge, the last holds none; no edges that count: this segment
    // alone. No piece is shorter than the grid step: a crossing at the far end closes the
    // piece that reaches it and nothing remains; a crossing on the near end of what is left
    // goes to the piece before, and at the segment's own start into atStart (the contour gives
    // it to the piece that ends there).
    std::vector<std::shared_ptr<BOSegment>>
    adjustmentWithEdges(std::vector<std::shared_ptr<BOEdge>>& atStart) const;
    // The same with a crossing on the segment's start held by its first piece.
    std::vector<std::shared_ptr<BOSegment>> adjustmentWithEdges() const;
    // The cutting line (on the x axis from the origin) cut at the x of its crossings, with a
    // last piece 100 long ended by an edge of its own; appended to pieces.
    void addjustForCutoff(std::vector<std::shared_ptr<BOSegment>>& pieces);

private:
    long countingEdges() const noexcept;
    static const std::vector<std::shared_ptr<BOEdge>>& noEdges() noexcept;

    // Only make() names it: segments are made shared, object and count in one allocation
    // from the segment pool.
    struct MadeHere {
        explicit MadeHere() = default;
    };

public:
    BOSegment(MadeHere, std::span<const KRVPoint> points, std::uint64_t segType);
    BOSegment(MadeHere, KRVPoint start, KRVPoint end, KRVPoint gridStart, KRVPoint gridEnd);

private:
    void roundToGrid() noexcept;
    BOCoefficient lineCoefficient() const noexcept
    {
        BOCoefficient f;
        f.x = m_p[0].y - m_p[3].y;
        f.y = m_p[3].x - m_p[0].x;
        f.c = m_p[0].x * m_p[3].y - m_p[3].x * m_p[0].y;
        return f;
    }
    const BOCoefficient& curveCoefficient() const noexcept;
    std::shared_ptr<BOSegment> makePiece(std::span<const KRVPoint> points, double margin) const;
    // Where a crossing falls on what is left of the segment: on its near end, on its far end,
    // or inside, where the cutter fills the piece up to it and keeps the rest.
    enum class CutPlace { NearEnd, FarEnd, Inside };
    using Cutter = std::function<CutPlace(const BOEdge&, std::vector<KRVPoint>& piece)>;
    std::vector<std::shared_ptr<BOSegment>>
    splitAtEdges(std::vector<std::shared_ptr<BOEdge>>& atStart, const Cutter& cut,
                 const std::vector<KRVPoint>& rest) const;
    std::vector<std::shared_ptr<BOSegment>>
    adjustmentWithEdgesInLineType(std::vector<std::shared_ptr<BOEdge>>& atStart) const;
    std::vector<std::shared_ptr<BOSegment>>
    adjustmentWithEdgesInCurveType(std::vector<std::shared_ptr<BOEdge>>& atStart) const;
    std::size_t indexInContour(const BOVector& vector, const BOSegment& segment) const;
    // The contour, KRVBooleanFailure without one.
    const BOVector& contour() const;
    void takeContourOf(const BOSegment& segment) noexcept;
    std::shared_ptr<BOSegment> nextAlive(bool forwards) const;

    // What only a cubic has, apart, so that the many lines of a polygon stay small.
    struct CurveForm {
        BOCoefficient coeffy;
        bool coeffyMade = false;
        // At most two where the tangent is level and two where it is upright.
        std::array<PolePoint, 4> polePoints{};
        std::size_t poleCount = 0;
    };
    // From the segment pool: a curve operation makes and drops one with every cubic.
    struct DropCurveForm {
        void operator()(CurveForm* form) const noexcept;
    };

    // The passes over every segment (bounds, contour, crossings, alive) read the first
    // members; they are packed so that a segment takes few cache lines.
    // Made with the first crossing: most segments have none.
    std::unique_ptr<std::vector<std::shared_ptr<BOEdge>>> m_edges;
    // The box, without the z a KRVRect carries.
    struct Box {
        double x = 0, y = 0, width = 0, height = 0;
    } m_bounds;
    // What m_myVector refers to, read while it lives without locking it.
    BOVector* m_vector = nullptr;
    std::uint32_t m_indexHint = 0;
    std::uint8_t m_segType = LineType;
    bool m_alive = true;
    bool m_traced = false;
    std::weak_ptr<BOVector> m_myVector;
    // Which setting of the grid value the grid points were rounded under (see chord).
    std::uint64_t m_gridSetting = 0;
    std::unique_ptr<CurveForm, DropCurveForm> m_curve;
    std::array<KRVPoint, 4> m_p{};
    std::array<KRVPoint, 4> m_op{};
};
