#pragma once

#include "geometry/KRVPoint.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

class GBArea;
class GBEdge;
class GBVector;
namespace pf {
class AffineTransform;
}

// One piece of a contour of the outline boolean engine: a straight line (p0 → p1), a cubic
// (p0, p1, p2, p3), or a sample piece (three points of a tenth of a cubic, made only while
// two cubics are searched for crossings). It carries the crossings found on it as edges,
// ascending by their parameter, keeps a box grown by a margin for the box tests of the
// crossing pass, and steps to its live neighbours in its contour.
//
// The contour owns its segments and a segment its edges; the segment's link to its contour
// is weak. Everything that needs the contour or the area (walking, the scale of the
// tolerances, the inside test) throws KRVBooleanFailure when it is gone. Segments are made
// through make (edges refer back to them).
class GBSegment : public std::enable_shared_from_this<GBSegment> {
public:
    // A crossing of the cut line of a cut-off: its record on this segment, and whether the
    // contour runs up across the line there (from below to above) or down.
    // The tenths of a cubic for the cubic–cubic search (held by the cubic once sampled).
    struct SampleCache;

    struct CutCrossing {
        std::shared_ptr<GBEdge> edge;
        bool upward;
    };

    enum : long { Line = 0, Curve = 1, SamplePiece = 2 };
    using EdgeArray = std::vector<std::shared_ptr<GBEdge>>;
    using SegmentArray = std::vector<std::shared_ptr<GBSegment>>;

    // Takes 2 points of a line, 4 of a cubic, 3 of any other type, each through the
    // transform when one is given (z 0); the rest stay zero. Alive, no edges, empty bounds.
    GBSegment(std::span<const KRVPoint> points, long lineType,
              const pf::AffineTransform* transform = nullptr);
    static std::shared_ptr<GBSegment> make(std::span<const KRVPoint> points, long lineType,
                                           const pf::AffineTransform* transform = nullptr);
    ~GBSegment();
    // The same points, type, bounds, contour, index and life; no edges.
    std::shared_ptr<GBSegment> copy() const;

    KRVPoint p0() const { return m_p[0]; }
    KRVPoint p1() const { return m_p[1]; }
    KRVPoint p2() const { return m_p[2]; }
    KRVPoint p3() const { return m_p[3]; }
    void setP0(KRVPoint p) { m_p[0] = p; }
    void setP1(KRVPoint p) { m_p[1] = p; }
    void setP2(KRVPoint p) { m_p[2] = p; }
    void setP3(KRVPoint p) { m_p[3] = p; }
    const std::array<KRVPoint, 4>& ptr() const { return m_p; }
    // p1 of a line, p3 of anything else.
    KRVPoint endPoint() const { return m_lineType == Line ? m_p[1] : m_p[3]; }
    void setEndPoint(KRVPoint p) { (m_lineType == Line ? m_p[1] : m_p[3]) = p; }
    // p0 … p3 of a cubic the other way round, p0 and p1 of anything else swapped.
    void reversePoints();

    long lineType() const { return m_lineType; }
    void setLineType(long type) { m_lineType = type; }
    bool isLine() const { return m_lineType == Line; }
    const EdgeArray& edges() const { return m_edges; }
    KRVRect bounds() const { return m_bounds; }
    void setBounds(KRVRect bounds) { m_bounds = bounds; }
    std::shared_ptr<GBVector> myVector() const { return m_myVector.lock(); }
    void setMyVector(const std::weak_ptr<GBVector>& vector)
    {
        m_myVector = vector;
        m_vectorRaw = vector.lock().get();
    }
    // The same, given the contour itself as well (which a contour adding a segment has).
    void setMyVector(std::weak_ptr<GBVector> vector, GBVector* raw)
    {
        m_myVector = std::move(vector);
        m_vectorRaw = raw;
    }
    bool alive() const { return m_alive; }
    void setAlive(bool alive) { m_alive = alive; }
    // Whether a walk that has closed took this piece into its outline.
    bool tracedByWalk() const { return m_traced; }
    void setTracedByWalk() { m_traced = true; }
    unsigned long myIndex() const { return m_myIndex; }
    void setMyIndex(unsigned long index) { m_myIndex = index; }
    // Where the contour last found this segment in its array, so that stepping to a
    // neighbour does not search a long contour every time; only a hint.
    unsigned long slotHint() const { return m_slotHint; }
    void setSlotHint(unsigned long slot) const { m_slotHint = slot; }

    // The contour and its area; KRVBooleanFailure when gone.
    std::shared_ptr<GBVector> vectorChecked() const;
    // The contour without taking a share of it (the walk asks for it at every step);
    // KRVBooleanFailure when gone.
    GBVector& vectorRef() const;
    std::shared_ptr<GBArea> areaChecked() const;
    // The area's scale factor, which scales the point tolerances.
    double scale() const;

    // Points and directions. Lines and sample pieces run p0 + (p1 - p0) t, unclamped.
    KRVPoint pointAtPara(double t) const;
    KRVPoint pointFromPara(double t) const { return pointAtPara(t); }
    // Radians; a line's whatever t.
    double tangentAtPara(double t) const;
    KRVPoint middle() const;

    // The tight box (a cubic's by its extreme points, not its control points) grown by m.
    void makeBoundsWithMargin(double m);
    double minX() const { return m_bounds.origin.x; }
    double maxX() const { return m_bounds.origin.x + m_bounds.size.width; }
    double minY() const { return m_bounds.origin.y; }
    double maxY() const { return m_bounds.origin.y + m_bounds.size.height; }

    // Cyclic neighbours of s in this segment's contour; KRVBooleanFailure when s is not in it.
    std::shared_ptr<GBSegment> nextSegment(const GBSegment& s) const;
    std::shared_ptr<GBSegment> beforeSegment(const GBSegment& s) const;
    // The next (previous) live segment, this one itself when no other is alive; after one
    // lap without a live segment, KRVBooleanFailure.
    std::shared_ptr<GBSegment> next() const;
    std::shared_ptr<GBSegment> before() const;

    // Edges. addEdge keeps the list sorted by para (it does not set the edge's segment);
    // removeEdge consumes one pass; deleteEdge takes the edge out.
    void addEdge(const std::shared_ptr<GBEdge>& edge);
    void sortEdges();
    void removeEdge(GBEdge& edge);
    void deleteEdge(const GBEdge& edge);
    // Drops every edge and pass point (a crossing pass run again).
    void clearCrossings()
    {
        m_edges.clear();
        m_passPoints.clear();
    }
    // The first edge with |para - x| < 0.001 (on a line, and within the point tolerance of the
    // point at x), or nullptr.
    std::shared_ptr<GBEdge> edgeAtPara(double x) const;
    // KRVBooleanFailure without edges.
    std::shared_ptr<GBEdge> firstEdge() const;
    std::shared_ptr<GBEdge> lastEdge() const;
    // Edges with passes left (asked of every segment at every step of the walk; most have
    // no edge at all).
    unsigned long edgeCount() const { return m_edges.empty() ? 0 : liveEdgeCount(); }
    // Points of the other operand's corners that touch this line from across it within the
    // point tolerance: the line is cut there, without a crossing, so that it passes through
    // the corner rather than beside it on the wrong side.
    void addPassPoint(KRVPoint p);
    bool hasPassPoints() const { return !m_passPoints.empty(); }

    bool isMyArea(const GBArea& area) const;
    // Whether the segment's own area holds p (asked of its source).
    bool isContainP(KRVPoint p) const;
    bool isParallelTo(const GBSegment& other, bool reverse) const;
    // On which side the other contour leaves the common vertex: the turn code of this
    // segment's next piece's start, a point along it and a point along the other's next
    // piece; negated when reverse.
    int nextClockwise(const GBSegment& other, bool reverse) const;

    // The parameter of p on the cubic, -1 when the search fails.
    static double newCurve(std::span<const KRVPoint, 4> curve, KRVPoint p);

    // The pieces that replace this segment once its crossings are known, from its start to
    // its end: each ends at one crossing and holds its edge, which then names the piece as
    // its segment (the edge stays listed here too); a line is cut at its pass points as well,
    // into pieces without edges. A segment without edges that count or pass points is
    // returned itself. A crossing whose parameter cannot be found on what is left of a
    // cubic goes to no piece. Sample pieces give nothing.
    SegmentArray adjustmentForCross();
    SegmentArray adjustmentForCrossInLine();
    SegmentArray adjustmentForCrossInCurve();
    // Of a contour's pieces in order: a line that ends at a meeting just past its own end
    // (see adjustmentForCrossInLine) has the line after it start there, its box remade.
    static void joinPieces(const SegmentArray& pieces);

    // Crossing search between segments of two different areas. Each finds the crossings of
    // the two, records every one as a pair of partner edges and answers whether it recorded
    // anything (a crossing or a touch at an end).
    bool newCheckCross(GBSegment& other);
    bool newCheckLineCrossWithLine(GBSegment& other);
    bool newCheckLineCrossWithCurve(GBSegment& curve);
    bool newCheckCurveCrossWithCurve(GBSegment& other);
    bool crossNearSharedEnds(GBSegment& other);
    void crossBesideCorner(GBSegment& s, double x);
    static void crossBesideCrossing(GBSegment& a, GBSegment& b, double t1, double t2);
    // Whether a crossing lies apart from this segment's own point at its parameter (an end
    // point taken to lie on a cubic), rather than refined onto it.
    bool placedApartFrom(double para, KRVPoint cross) const;
    static void dropTouchesBeside(GBSegment& a, GBSegment& b, KRVPoint cross);
    static bool hasCrossingBeside(GBSegment& a, GBSegment& b, KRVPoint p);
    bool newCheckSegCrossWithSeg(GBSegment& other);
    // The crossings of this segment with the cut line of a cut-off (the horizontal line at
    // the cut area's y), each recorded as an edge without partner that the cut-off's walk
    // may pass twice: once into the line and once out of it. A crossing at a vertex belongs
    // to the segment that ends there; where the contour runs along the line, to the vertex
    // where it leaves it. A contour that only touches the line crosses nothing there.
    std::vector<CutCrossing> newCheckCrossWithArea(const GBArea& cut);
    // The four chord pairs of the i-th tenth of cubic a (its three points) and the j-th of
    // cubic b: every pair that crosses starts a refinement of a crossing of a and b.
    static bool crossSampleChords(GBSegment& a, const std::array<KRVPoint, 3>& mine,
                                  unsigned long i, GBSegment& b,
                                  const std::array<KRVPoint, 3>& theirs, unsigned long j);
    // Refines a crossing of the cubics a and b from para (on a, on b) and records it.
    static bool newCalcCross(GBSegment& a, GBSegment& b, std::span<double, 2> para);

    // End points on segments: 2 when both ends meet and a pair was made, 1 when an end lies
    // on the other segment and a pair was made, 0 otherwise.
    long newCheckPointOnTheLine(GBSegment& other);
    // Whether p lies on this segment (a line: on the infinite line, seen from its nearer
    // end), with its parameter in t.
    bool isPoint(double& t, KRVPoint p) const;
    // The parameter of the foot of p on this line (drawn on past its ends).
    double paraOfFoot(KRVPoint p) const;
    // Whether p lies on this segment within its box, with its parameter in t.
    bool holdsPoint(double& t, KRVPoint p) const;
    // This segment's end lies on s at x: crossing or touch, recorded by the operation's rule.
    bool newCreateEdgeOnTheLineWithSeg(GBSegment& s, double x);
    // Whether two cubics that meet at an end run along each other.
    bool checkParallel(const GBSegment& other, long k) const;

    // The local shape of a meeting point m of two contours, read from points along the
    // pieces that meet there (half-way along lines; on curves, a small part of the shortest
    // piece), so that it holds for pieces however short, and for curves whose tangents agree
    // there.
    // A point along s from para `from`, back toward its start when `backward`.
    static KRVPoint pointAlong(const GBSegment& s, double from, bool backward, double distance);
    static double meetingDistance(std::initializer_list<const GBSegment*> pieces);
    // Whether the second contour (in on sIn, reaching m at sAt; out on sOut from sOutAt)
    // passes from one side of the first (in on rIn at rAt, out on rOut from 0) to the
    // other; pieces that run along each other count as passing.
    static bool passesAcross(KRVPoint m, const GBSegment& rIn, double rAt, const GBSegment& rOut,
                             const GBSegment& sIn, double sAt, const GBSegment& sOut,
                             double sOutAt);
    // Whether piece, leaving m from para `at` (backward or forward), runs into the area
    // whose contour comes into m on otherIn and leaves on otherOut (the area lies to the
    // right of its contour).
    static bool liesInside(KRVPoint m, const GBSegment& piece, double at, bool backward,
                           const GBSegment& otherIn, const GBSegment& otherOut);

private:
    unsigned long liveEdgeCount() const;
    // The tenths of this cubic for the cubic–cubic search, sorted as a sample contour.
    const SampleCache& samples(double margin) const;
    // The box margin of pieces: their ends were computed.
    double pieceMargin() const;
    // A piece of this segment's type and contour, holding the edge when one is given.
    std::shared_ptr<GBSegment> makePiece(std::span<const KRVPoint> points,
                                         const std::shared_ptr<GBEdge>& edge) const;
    std::shared_ptr<GBSegment> neighbourSegment(const GBSegment& s, bool forward) const;
    std::shared_ptr<GBSegment> liveNeighbour(bool forward) const;
    // Adds a new partner pair at (myPara, otherPara) with the crossing point, unless the
    // crossing is already recorded there (false then). A crossing that cannot have been
    // found before (seenBefore false) is recorded however near another it lies.
    bool recordPair(GBSegment& other, double myPara, double otherPara, KRVPoint cross,
                    unsigned long long refCount = 1, bool seenBefore = true);
    // Whether this segment or a neighbour holds an edge at p whose partner lies on other or
    // a neighbour of other: within the point tolerance, or within the wide tolerance of an
    // end point on a cubic when either crossing is approximate (placed apart from its
    // segment's point at its parameter).
    bool hasCrossingNear(const GBSegment& other, KRVPoint p, bool approximate) const;
    // Whether this segment has an edge at para whose partner lies on other at otherPara.
    bool hasPairAt(const GBSegment& other, double para, double otherPara) const;

    std::array<KRVPoint, 4> m_p{};
    long m_lineType = Line;
    EdgeArray m_edges;
    std::vector<KRVPoint> m_passPoints;
    KRVRect m_bounds{};
    std::weak_ptr<GBVector> m_myVector;
    GBVector* m_vectorRaw = nullptr;
    bool m_alive = true;
    bool m_traced = false;
    unsigned long m_myIndex = 0;
    mutable unsigned long m_slotHint = 0;
    mutable std::unique_ptr<SampleCache> m_sampleCache;
};

// Two points of an area are equal within this many times its scale factor, in x and in y.
inline constexpr double GBPointTolerancePerScale = 0.002;
// The boxes of the segments of a contour are grown by this many times the scale factor.
inline constexpr double GBMarginPerScale = 0.001;
// A thin tip that a vertex of the other operand pinches is cut at it when it is made of at
// most this many lines.
inline constexpr int gbPinchedTipLines = 8;
// An end point lies on a cubic within this many times the scale factor.
inline constexpr double GBOnCubicTolerancePerScale = 0.02;

// The order of the crossing pass: larger top (maxY) first, then larger right side (maxX).
bool KRVCompareGBSegmentsByTop(const GBSegment& a, const GBSegment& b) noexcept;
